#include "records/repeat_dialog.h"

#include "platform/qt_prompts.h"
#include "records/file_editor.h"
#include "records/file_editor_repeat.h"
#include "widgets/qt_center.h"
#include "widgets/qt_dialog_buttons.h"
#include "widgets/qt_number_edit.h"

#include <QAbstractListModel>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovra {

namespace {

// The intervals "every" to "every <total>th", made as they are shown: a
// list of a million records must not build a million texts first.
class IntervalModel : public QAbstractListModel {
public:
    IntervalModel(int rows, QObject* parent) : QAbstractListModel(parent), rows_(rows) {}
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : rows_;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return QVariant();
        return QString::fromStdString(
            repeat_interval_text(static_cast<std::uint32_t>(index.row()) + 1));
    }

private:
    int rows_;
};

std::string bytes_of(const QString& text)
{
    return text.toLatin1().toStdString();
}

int shown_total()
{
    return static_cast<int>(std::min<std::uint32_t>(file_editor.record_entry_total, 0x7fffffff));
}

} // namespace

RepeatDialog::RepeatDialog(RepeatKind kind, QWidget* parent) : QDialog(parent), kind_(kind)
{
    const char* names[] = {"REPEATADDPROC", "REPEATINSERTPROC", "REPEATDELETEPROC"};
    setObjectName(names[static_cast<int>(kind)]);
    setWindowTitle(kind == RepeatKind::remove ? "Repetitive Field Delete"
                                              : "Repetitive Field Insert");
    auto* root = new QVBoxLayout(this);

    auto* first = new QHBoxLayout;
    if (kind == RepeatKind::add) {
        first->addWidget(new QLabel("Add", this));
        count_ = new QLineEdit("1", this);
        count_->setObjectName("count");
        INTPROC(count_, repeat_count_digits);
        count_->setFixedWidth(count_->fontMetrics().horizontalAdvance('0') * 7 + 10);
        first->addWidget(count_);
        arrows_ = new SpinArrows("count", this);
        first->addWidget(arrows_);
    } else {
        first->addWidget(new QLabel(kind == RepeatKind::insert ? "Insert field" : "Delete", this));
        choice_ = new QComboBox(this);
        choice_->setObjectName("interval");
        // Sized by a typical entry, never by measuring every entry.
        choice_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        choice_->setMinimumContentsLength(14);
        if (auto* view = qobject_cast<QListView*>(choice_->view()))
            view->setUniformItemSizes(true);
        choice_->setModel(new IntervalModel(shown_total(), choice_));
        choice_->setCurrentIndex(0);
        first->addWidget(choice_);
    }
    first->addWidget(new QLabel("field(s).", this));
    first->addStretch();
    root->addLayout(first);

    if (kind != RepeatKind::add) {
        auto* second = new QHBoxLayout;
        second->addWidget(new QLabel("Starting with line #", this));
        start_ = new QLineEdit("1", this);
        start_->setObjectName("start_line");
        INTPROC(start_, 10);
        start_->setFixedWidth(start_->fontMetrics().horizontalAdvance('0') * 11 + 10);
        second->addWidget(start_);
        arrows_ = new SpinArrows("start_line", this);
        second->addWidget(arrows_);
        second->addStretch();
        root->addLayout(second);
    }
    connect(arrows_, &SpinArrows::stepped, this, &RepeatDialog::step);

    if (kind != RepeatKind::remove) {
        auto* third = new QHBoxLayout;
        third->addWidget(new QLabel("Default Data:", this));
        data_ = new QLineEdit(this);
        data_->setObjectName("default_data");
        data_->setMaxLength(static_cast<int>(repeat_data_length));
        data_->setMinimumWidth(data_->fontMetrics().horizontalAdvance('M') * 24);
        third->addWidget(data_, 1);
        root->addLayout(third);
    }

    const OkCancelButtons b = make_ok_cancel_buttons(this);
    ok_ = b.ok;
    connect(b.ok, &QPushButton::clicked, this, &RepeatDialog::accept);
    connect(b.cancel, &QPushButton::clicked, this, &QDialog::reject);
    add_button_row(root, {b.ok, b.cancel});
    settle_default_button(this);
}

void RepeatDialog::step(bool up)
{
    QLineEdit* box = count_ ? count_ : start_;
    const std::uint32_t maximum =
        count_ ? repeat_add_limit : std::max<std::uint32_t>(file_editor.record_entry_total, 1);
    const std::uint32_t value = repeat_box_value(bytes_of(box->text()));
    box->setText(QString::number(repeat_spin_step(value, up, maximum)));
}

void RepeatDialog::accept()
{
    const std::string data = data_ ? bytes_of(data_->text()) : std::string();
    RepeatResult r = RepeatResult::refused;
    switch (kind_) {
    case RepeatKind::add:
        r = repeat_add(bytes_of(count_->text()), data);
        break;
    case RepeatKind::insert:
        r = repeat_insert(choice_->currentIndex(), bytes_of(start_->text()), data);
        break;
    case RepeatKind::remove:
        r = repeat_delete(choice_->currentIndex(), bytes_of(start_->text()));
        break;
    }
    if (r == RepeatResult::done)
        QDialog::accept();
}

namespace {

int run(RepeatKind kind, QWidget* owner)
{
    RepeatDialog d(kind, owner);
    d.adjustSize();
    center_window(&d);
    return exec_modal(d) == QDialog::Accepted ? 1 : 0;
}

} // namespace

int REPEATADDPROC(QWidget* owner)
{
    return run(RepeatKind::add, owner);
}

int REPEATINSERTPROC(QWidget* owner)
{
    return run(RepeatKind::insert, owner);
}

int REPEATDELETEPROC(QWidget* owner)
{
    return run(RepeatKind::remove, owner);
}

} // namespace kovra
