#include "setup/setup_dialog.h"

#include "common/notation.h"
#include "platform/qt_prompts.h"
#include "widgets/qt_center.h"
#include "widgets/qt_dialog_buttons.h"
#include "widgets/qt_notation_edit.h"
#include "widgets/qt_number_field.h"
#include "widgets/qt_text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace kovra {

namespace {

// Titles, labels and list entries of the table: the program's own text.
QString q(const std::string& s)
{
    return utf8_to_qstring(s);
}

QString widget_name(const SetupControl& c)
{
    if (c.kind == SetupControlKind::flag_bit)
        return q(c.option) + "." + QString::number(c.bit);
    return q(c.option);
}

// Width of a text field: room for what is usually typed, capped so the
// 250-character start and end texts do not make the dialog huge.
int text_field_width(const QWidget* w, std::size_t max_chars)
{
    const int chars = static_cast<int>(std::min<std::size_t>(max_chars, 36));
    return QFontMetrics(w->font()).averageCharWidth() * chars + 12;
}

} // namespace

NotationField* POSTPREEDITPROC(NotationGroup& group, QLineEdit* edit, int max_length)
{
    return group.attach(edit, max_length);
}

NotationField* TRANSMITEDITPROC(NotationGroup& group, QLineEdit* edit, int max_length)
{
    return group.attach(edit, max_length);
}

SetupDialog::SetupDialog(const SetupDialogSpec& desc, QWidget* parent)
    : QDialog(parent), spec_(desc), widgets_(desc.controls.size(), nullptr),
      notation_fields_(desc.controls.size(), nullptr), notation_(new NotationGroup(this))
{
    setObjectName(q(desc.handler));
    setWindowTitle(q(desc.title));

    auto* outer = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns);
    QGridLayout* grid = nullptr;
    int row = 0;
    for (std::size_t i = 0; i < desc.controls.size(); ++i) {
        if (!grid || (desc.second_column != 0 && i == desc.second_column)) {
            grid = new QGridLayout;
            grid->setColumnStretch(1, 1);
            columns->addLayout(grid);
            row = 0;
        }
        const SetupControl& c = desc.controls[i];
        QWidget* w = build_control(i, this);
        widgets_[i] = w;
        switch (c.kind) {
        case SetupControlKind::flag_bit:
        case SetupControlKind::check:
        case SetupControlKind::radio:
            grid->addWidget(w, row, 0, 1, 2);
            break;
        default: {
            auto* label = new QLabel(q(c.label), this);
            label->setBuddy(w);
            grid->addWidget(label, row, 0);
            grid->addWidget(w, row, 1);
            break;
        }
        }
        ++row;
    }
    for (int i = 0; i < columns->count(); ++i)
        if (auto* g = qobject_cast<QGridLayout*>(columns->itemAt(i)->layout()))
            g->setRowStretch(g->rowCount(), 1);

    const auto [ok, cancel] = make_ok_cancel_buttons(this);
    connect(ok, &QPushButton::clicked, this, &SetupDialog::confirm);
    // Cancel, Escape and the close box end the dialog with 0 and change
    // nothing: the setup is written only by confirm().
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
    add_button_row(outer, {ok, cancel}, ButtonRowAlign::right);

    show_values(shown_values(spec_, setup));
    settle_default_button(this);
    adjustSize();
}

QWidget* SetupDialog::build_control(std::size_t index, QWidget* parent)
{
    const SetupControl& c = spec_.controls[index];
    switch (c.kind) {
    case SetupControlKind::flag_bit:
    case SetupControlKind::check: {
        auto* box = new QCheckBox(q(c.label), parent);
        box->setObjectName(widget_name(c));
        connect(box, &QCheckBox::clicked, this,
                [this, index](bool checked) { check_clicked(index, checked); });
        return box;
    }
    case SetupControlKind::list: {
        auto* list = new QComboBox(parent);
        list->setObjectName(widget_name(c));
        for (const std::string& e : c.entries)
            list->addItem(q(e));
        return list;
    }
    case SetupControlKind::radio: {
        QWidget* holder = nullptr;
        QVBoxLayout* layout = nullptr;
        if (c.label.empty()) {
            holder = new QWidget(parent);
            layout = new QVBoxLayout(holder);
            layout->setContentsMargins(0, 0, 0, 0);
        } else {
            auto* box = new QGroupBox(q(c.label), parent);
            holder = box;
            layout = new QVBoxLayout(box);
        }
        holder->setObjectName(widget_name(c));
        auto* group = new QButtonGroup(holder);
        group->setObjectName("buttons");
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            auto* b = new QRadioButton(q(c.entries[i]), holder);
            b->setObjectName(widget_name(c) + "." + QString::number(i));
            group->addButton(b, static_cast<int>(i));
            layout->addWidget(b);
        }
        return holder;
    }
    case SetupControlKind::number: {
        auto* field = new NumberField(c.number, parent);
        field->setObjectName(widget_name(c));
        return field;
    }
    case SetupControlKind::text: {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(widget_name(c));
        edit->setMinimumWidth(text_field_width(edit, c.max_chars));
        const int max = static_cast<int>(c.max_chars);
        if (c.special_menu) {
            notation_fields_[index] = spec_.handler == "PRE_POST_AMBLEPROC"
                                          ? POSTPREEDITPROC(*notation_, edit, max)
                                          : TRANSMITEDITPROC(*notation_, edit, max);
        } else {
            edit->setMaxLength(max);
            if (c.normalise)
                edit->installEventFilter(this);
        }
        return edit;
    }
    }
    return nullptr;
}

std::vector<ControlValue> SetupDialog::values() const
{
    std::vector<ControlValue> out(spec_.controls.size());
    for (std::size_t i = 0; i < spec_.controls.size(); ++i) {
        const SetupControl& c = spec_.controls[i];
        QWidget* w = widgets_[i];
        ControlValue& v = out[i];
        switch (c.kind) {
        case SetupControlKind::flag_bit:
        case SetupControlKind::check:
            v.number = static_cast<QCheckBox*>(w)->isChecked() ? 1 : 0;
            break;
        case SetupControlKind::list:
            v.number = static_cast<QComboBox*>(w)->currentIndex();
            break;
        case SetupControlKind::radio:
            v.number = w->findChild<QButtonGroup*>("buttons")->checkedId();
            break;
        case SetupControlKind::number:
            v.number = static_cast<NumberField*>(w)->value();
            break;
        case SetupControlKind::text:
            v.text = qstring_to_stored(static_cast<QLineEdit*>(w)->text());
            break;
        }
    }
    return out;
}

void SetupDialog::show_values(const std::vector<ControlValue>& values)
{
    NotationGroup::Quiet quiet(*notation_);
    for (std::size_t i = 0; i < spec_.controls.size() && i < values.size(); ++i) {
        const SetupControl& c = spec_.controls[i];
        QWidget* w = widgets_[i];
        const ControlValue& v = values[i];
        switch (c.kind) {
        case SetupControlKind::flag_bit:
        case SetupControlKind::check:
            static_cast<QCheckBox*>(w)->setChecked(v.number != 0);
            break;
        case SetupControlKind::list:
            static_cast<QComboBox*>(w)->setCurrentIndex(v.number);
            break;
        case SetupControlKind::radio: {
            auto* group = w->findChild<QButtonGroup*>("buttons");
            if (QAbstractButton* b = group->button(v.number)) {
                b->setChecked(true);
            } else if (QAbstractButton* on = group->checkedButton()) {
                // A value no button stands for: none is selected.
                group->setExclusive(false);
                on->setChecked(false);
                group->setExclusive(true);
            }
            break;
        }
        case SetupControlKind::number:
            static_cast<NumberField*>(w)->set_value(v.number);
            break;
        case SetupControlKind::text: {
            const QString text = stored_to_qstring(v.text);
            if (NotationField* f = notation_fields_[i]) {
                f->set_notation(text);
            } else {
                auto* edit = static_cast<QLineEdit*>(w);
                // A longer text from a file is shown whole, never cut.
                edit->setMaxLength(static_cast<int>(text_field_limit(c, v.text)));
                edit->setText(text);
            }
            break;
        }
        }
    }
}

void SetupDialog::check_clicked(std::size_t index, bool checked)
{
    std::vector<ControlValue> now = values();
    set_check(spec_, now, index, checked);
    for (std::size_t i = 0; i < spec_.controls.size(); ++i) {
        const SetupControlKind k = spec_.controls[i].kind;
        if (k == SetupControlKind::flag_bit || k == SetupControlKind::check)
            static_cast<QCheckBox*>(widgets_[i])->setChecked(now[i].number != 0);
    }
}

void SetupDialog::confirm()
{
    store_values(spec_, values(), setup);
    done(1);
}

bool SetupDialog::eventFilter(QObject* watched, QEvent* event)
{
    // "Modem Init:" is normalised when it loses the focus, like the fields
    // with the special-character menu.
    // A popup (the field's own menu) takes the focus only for a moment.
    if (event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
            const std::string now = qstring_to_stored(edit->text());
            const std::string normal = normalise_notation(now);
            if (normal != now) {
                // Normalising can lengthen the text ("é" becomes /E9); the
                // field shows it whole, as it shows a long stored text.
                const int length = static_cast<int>(normal.size());
                if (edit->maxLength() < length)
                    edit->setMaxLength(length);
                edit->setText(stored_to_qstring(normal));
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SetupDialog::showEvent(QShowEvent* event)
{
    if (!centred_) {
        centred_ = true;
        center_window(this);
    }
    QDialog::showEvent(event);
}

SetupDialog* make_setup_dialog(int command, QWidget* parent)
{
    const SetupDialogSpec* desc = find_setup_dialog(command);
    return desc ? new SetupDialog(*desc, parent) : nullptr;
}

int run_setup_dialog(int command, QWidget* parent)
{
    std::unique_ptr<SetupDialog> d(make_setup_dialog(command, parent));
    if (!d)
        return 0;
    return exec_modal(*d) == 1 ? 1 : 0;
}

namespace {

int run_handler(const char* handler, QWidget* parent)
{
    const SetupDialogSpec* desc = find_setup_dialog(std::string(handler));
    return desc ? run_setup_dialog(desc->command, parent) : 0;
}

} // namespace

int NONPORTPROC(QWidget* parent)
{
    return run_handler("NONPORTPROC", parent);
}
int KEYBOARDWEDGEPROC(QWidget* parent)
{
    return run_handler("KEYBOARDWEDGEPROC", parent);
}
int CODE39PROC(QWidget* parent)
{
    return run_handler("CODE39PROC", parent);
}
int UPCPROC(QWidget* parent)
{
    return run_handler("UPCPROC", parent);
}
int EANPROC(QWidget* parent)
{
    return run_handler("EANPROC", parent);
}
int SUPPROC(QWidget* parent)
{
    return run_handler("SUPPROC", parent);
}
int I2OF5PROC(QWidget* parent)
{
    return run_handler("I2OF5PROC", parent);
}
int CODABARPROC(QWidget* parent)
{
    return run_handler("CODABARPROC", parent);
}
int CODE128PROC(QWidget* parent)
{
    return run_handler("CODE128PROC", parent);
}
int CODE93PROC(QWidget* parent)
{
    return run_handler("CODE93PROC", parent);
}
int MSIPLESSEYPROC(QWidget* parent)
{
    return run_handler("MSIPLESSEYPROC", parent);
}
int CODE11PROC(QWidget* parent)
{
    return run_handler("CODE11PROC", parent);
}
int TERMCHARPROC(QWidget* parent)
{
    return run_handler("TERMCHARPROC", parent);
}
int PRE_POST_AMBLEPROC(QWidget* parent)
{
    return run_handler("PRE_POST_AMBLEPROC", parent);
}
int BAREDITPROC(QWidget* parent)
{
    return run_handler("BAREDITPROC", parent);
}
int BARBEEPPROC(QWidget* parent)
{
    return run_handler("BARBEEPPROC", parent);
}
int LASERCCDPROC(QWidget* parent)
{
    return run_handler("LASERCCDPROC", parent);
}
int BAROTHERPROC(QWidget* parent)
{
    return run_handler("BAROTHERPROC", parent);
}
int TRANSMITPROC(QWidget* parent)
{
    return run_handler("TRANSMITPROC", parent);
}
int OTHERPROC(QWidget* parent)
{
    return run_handler("OTHERPROC", parent);
}

} // namespace kovra
