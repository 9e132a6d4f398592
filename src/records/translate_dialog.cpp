#include "records/translate_dialog.h"

#include "platform/qt_prompts.h"
#include "records/translate_fields.h"
#include "widgets/qt_center.h"
#include "widgets/qt_dialog_buttons.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace kovra {

namespace {

// A dialog unit is a quarter of the average character width; the list's
// tab stops lie at 12 and 60 of them.
int tab_stop(const QFontMetrics& fm, int units)
{
    return units * fm.averageCharWidth() / 4;
}

// Draws a line's tab-separated parts at the list's tab stops.
class TabStopDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        const QStringList parts = text.split('\t');
        const int stops[] = {0, tab_stop(opt.fontMetrics, 12), tab_stop(opt.fontMetrics, 60)};
        painter->save();
        painter->setPen(opt.palette.color(
            opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        const QRect r = opt.rect.adjusted(2, 0, -2, 0);
        for (int i = 0; i < parts.size(); ++i) {
            const int x = i < 3 ? stops[i] : stops[2] + (i - 2) * tab_stop(opt.fontMetrics, 12);
            painter->drawText(r.adjusted(x, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, parts[i]);
        }
        painter->restore();
    }
};

QString shown(const std::string& bytes)
{
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace

TranslateDialog::TranslateDialog(std::vector<FIELD_DESCRIPTOR>& fd_table, IMPORT_SWITCHES& switches,
                                 QWidget* parent)
    : QDialog(parent), fd_table_(fd_table), switches_(switches)
{
    setObjectName("EXTRACTDBASEPROC");
    setWindowTitle("Translate Database File");
    auto* root = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    list_ = new QListWidget(this);
    list_->setObjectName("field_list");
    list_->setItemDelegate(new TabStopDelegate(list_));
    const QFontMetrics fm(list_->font());
    auto* headings = new QHBoxLayout;
    headings->setSpacing(0);
    headings->addSpacing(tab_stop(fm, 12) + list_->frameWidth() + 2);
    auto* import_heading = new QLabel("Import", this);
    import_heading->setFixedWidth(tab_stop(fm, 60) - tab_stop(fm, 12));
    headings->addWidget(import_heading);
    headings->addWidget(new QLabel("Database Fields", this));
    headings->addStretch();
    left->addLayout(headings);
    for (const std::string& line : translate_field_lines(fd_table_))
        list_->addItem(shown(line));
    list_->setCurrentRow(0);
    list_->setMinimumSize(tab_stop(fm, 60) + fm.horizontalAdvance('W') * 20, 200);
    list_->installEventFilter(this);
    connect(list_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { toggle(list_->row(item)); });
    left->addWidget(list_);
    root->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    auto* group = new QGroupBox("Stripping Options", this);
    auto* options = new QVBoxLayout(group);
    auto make_check = [&](const char* text, const char* name, bool checked) {
        auto* c = new QCheckBox(text, group);
        c->setObjectName(name);
        c->setChecked(checked);
        options->addWidget(c);
        return c;
    };
    lead_ = make_check("Strip Leading Spaces", "strip_leading", switches_.strip_lead_spaces);
    trail_ = make_check("Strip Trailing Spaces", "strip_trailing", switches_.strip_trail_spaces);
    zeroes_ = make_check("Strip Leading Zeroes", "strip_zeroes", switches_.strip_zeroes);
    trunc_ = make_check("Truncate to 20 Chars.", "truncate", switches_.strip_trunc);
    right->addWidget(group);
    right->addStretch();
    translate_ = new QPushButton("Translate", this);
    translate_->setObjectName("translate");
    translate_->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cancel");
    cancel->setAutoDefault(false);
    connect(translate_, &QPushButton::clicked, this, &TranslateDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    right->addWidget(translate_);
    right->addWidget(cancel);
    root->addLayout(right);
    settle_default_button(this);
}

void TranslateDialog::toggle(int line)
{
    if (!toggle_translate_field(fd_table_, line))
        return;
    list_->item(line)->setText(
        shown(translate_field_line(fd_table_[static_cast<std::size_t>(line)])));
    list_->setCurrentRow(line);
}

void TranslateDialog::accept()
{
    switches_.strip_lead_spaces = lead_->isChecked();
    switches_.strip_trail_spaces = trail_->isChecked();
    switches_.strip_zeroes = zeroes_->isChecked();
    switches_.strip_trunc = trunc_->isChecked();
    QDialog::accept();
}

bool TranslateDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            toggle(list_->currentRow());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool EXTRACTDBASEPROC(std::vector<FIELD_DESCRIPTOR>& fd_table, IMPORT_SWITCHES& switches)
{
    // The choice is taken only on Translate: a cancelled dialog leaves the
    // table and the switches as they were.
    std::vector<FIELD_DESCRIPTOR> table = fd_table;
    IMPORT_SWITCHES chosen = switches;
    TranslateDialog d(table, chosen, prompt_owner());
    d.adjustSize();
    center_window(&d);
    // The file is read under the wait cursor; the question is not.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int answer = exec_modal(d);
    QApplication::restoreOverrideCursor();
    if (answer != QDialog::Accepted)
        return false;
    fd_table = std::move(table);
    switches = chosen;
    return true;
}

} // namespace kovra
