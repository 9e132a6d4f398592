#include "program/field_definition_dialog.h"

#include "platform/qt_prompts.h"
#include "program/bar_code_types_dialog.h"
#include "program/field_editor_moves.h"
#include "program/field_help.h"
#include "program/lookup/qt_lookup_definition.h"
#include "widgets/qt_center.h"
#include "widgets/qt_dialog_buttons.h"
#include "widgets/qt_lcd_preview.h"
#include "widgets/qt_notation_edit.h"
#include "widgets/qt_number_edit.h"
#include "widgets/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kovra {

using C = FieldControl;

namespace {

struct ControlText {
    const char* name;  // object name
    const char* label; // what the control or its label says
};

// In the order of FieldControl.
const std::array<ControlText, field_control_count> control_texts = {{
    {"header_input", "Header Input"},
    {"new_screen", "New Screen"},
    {"require_input", "Require Input"},
    {"auto_advance", "Auto Advance"},
    {"shift_upper_case", "Shift Input to Upper Case"},
    {"allow_duplicates", "Allow Duplicate Inputs"},
    {"enable_transmit", "Enable Input Transmit"},
    {"allow_calculation", "Allow Calculation"},
    {"transmit_total", "Transmit Total of Field"},
    {"start_row", "Start Row:"},
    {"end_row", "End Row:"},
    {"start_col", "Start Col:"},
    {"end_col", "End Col:"},
    {"input_max", "Input Max:"},
    {"input_min", "Input Min:"},
    {"input_type", "Input Type:"},
    {"input_source", "Input Source:"},
    {"output_format", "Output Format:"},
    {"barcode_append", "Bar Code Append"},
    {"barcode_auto_advance", "Bar Code Auto Advance"},
    {"barcode_types", "Bar Code Types..."},
    {"prompt", "Prompt Text:"},
    {"display_pattern", "Display Pattern:"},
    {"input_mask", "Input Mask:"},
    {"default_data", "Default Data:"},
    {"lookup", "Lookup File/Tbl:"},
    {"define", "Define"},
    {"prefix", "Prefix:"},
    {"prefix_delay", "Delay:"},
    {"suffix", "Suffix:"},
    {"suffix_delay", "Delay:"},
    {"previous", "Previous"},
    {"next", "Next"},
    {"done", "Done"},
    {"cancel", "Cancel"},
}};

QString panel_text(const std::string& help)
{
    QString s = utf8_to_qstring(help);
    s.replace('\r', '\n');
    return s;
}

std::pair<bool, std::string> run_lookup_dialogs(QWidget* parent, const std::string& text)
{
    const LookupDefinitionResult r = run_lookup_definition(parent, text);
    return {r.changed, r.text};
}

} // namespace

FieldDefinitionDialog::FieldDefinitionDialog(QWidget* parent)
    : QDialog(parent), lookup_runner_(run_lookup_dialogs)
{
    setObjectName("FIELDDEFPROC");
    build();
    field_editor.field_changed = false;
    init_fielddefproc(view_);
    push_view();
    // The information panel starts with the help of the first control that
    // takes the focus.
    for (std::size_t i = 0; i < field_control_count; ++i) {
        QWidget* w = widgets_[i];
        if (w->isEnabled() && w->focusPolicy() != Qt::NoFocus) {
            w->setFocus(Qt::OtherFocusReason);
            show_help(static_cast<C>(i));
            break;
        }
    }
}

FieldDefinitionDialog::~FieldDefinitionDialog() = default;

void FieldDefinitionDialog::build()
{
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    root->addLayout(top);

    auto make_check = [this](C c, QWidget* parent) {
        auto* b = new QCheckBox(control_texts[index_of(c)].label, parent);
        widgets_[index_of(c)] = b;
        connect(b, &QCheckBox::clicked, this,
                [this, c] { react([this, c] { fielddef_check_box_clicked(view_, c); }); });
        return b;
    };

    // Field switches.
    auto* switches = new QGroupBox("Input Options", this);
    auto* sl = new QGridLayout(switches);
    const C left[] = {C::header_input, C::new_screen, C::require_input, C::auto_advance,
                      C::shift_upper_case};
    const C right[] = {C::allow_duplicates, C::enable_transmit, C::allow_calculation,
                       C::transmit_total};
    int row = 0;
    for (C c : left)
        sl->addWidget(make_check(c, switches), row++, 0);
    row = 0;
    for (C c : right)
        sl->addWidget(make_check(c, switches), row++, 1);
    top->addWidget(switches);

    // Position and sizes, each with its spin arrows.
    auto* place = new QGroupBox("Input Display", this);
    auto* pl = new QGridLayout(place);
    const C numbers[] = {C::start_row, C::end_row,   C::start_col,
                         C::end_col,   C::input_max, C::input_min};
    row = 0;
    for (C c : numbers) {
        auto* e = new QLineEdit(place);
        INTPROC(e, field_control_max_length(c));
        e->setFixedWidth(e->fontMetrics().horizontalAdvance('0') * 5 + 8);
        widgets_[index_of(c)] = e;
        auto* arrows = new SpinArrows(control_texts[index_of(c)].name, place);
        arrows_[index_of(c)] = arrows;
        arrows->watch_wheel(e);
        connect(e, &QLineEdit::textEdited, this,
                [this, c] { react([this, c] { fielddef_text_changed(view_, c); }); });
        connect(arrows, &SpinArrows::stepped, this, [this, c](bool up) {
            show_help(c);
            react([this, c, up] { fielddef_spin(view_, c, up); });
        });
        // Start and end side by side, row by row, in the order of the tabs.
        const int r = row / 2;
        const int col = (row % 2) * 3;
        pl->addWidget(new QLabel(control_texts[index_of(c)].label, place), r, col);
        pl->addWidget(e, r, col + 1);
        pl->addWidget(arrows, r, col + 2);
        ++row;
    }
    top->addWidget(place);

    preview_ = new LcdPreviewBox(this);
    // The four lines are never squeezed: they are the terminal's display.
    preview_->setMinimumSize(preview_->sizeHint());
    top->addWidget(preview_, 0, Qt::AlignTop);

    // Lists and bar-code options.
    auto* middle = new QHBoxLayout;
    root->addLayout(middle);
    auto* lists = new QGroupBox("Input Format", this);
    auto* ll = new QGridLayout(lists);
    auto make_list = [this, lists, ll](C c, const auto& entries, int r) {
        auto* box = new QComboBox(lists);
        for (const std::string& e : entries)
            box->addItem(utf8_to_qstring(e));
        widgets_[index_of(c)] = box;
        ll->addWidget(new QLabel(control_texts[index_of(c)].label, lists), r, 0);
        ll->addWidget(box, r, 1);
        connect(box, &QComboBox::activated, this, [this, c] {
            react([this, c] {
                if (c == C::input_type)
                    fielddef_input_type_selected(view_);
                else if (c == C::input_source)
                    fielddef_input_source_selected(view_);
                else
                    fielddef_output_format_selected(view_);
            });
        });
    };
    make_list(C::input_type, input_type_entries, 0);
    make_list(C::input_source, input_source_entries, 1);
    make_list(C::output_format, output_format_entries, 2);
    middle->addWidget(lists);

    auto* barcodes = new QGroupBox("Bar Code Options", this);
    auto* bl = new QVBoxLayout(barcodes);
    bl->addWidget(make_check(C::barcode_append, barcodes));
    bl->addWidget(make_check(C::barcode_auto_advance, barcodes));
    auto* types = new QPushButton(control_texts[index_of(C::barcode_types)].label, barcodes);
    widgets_[index_of(C::barcode_types)] = types;
    connect(types, &QPushButton::clicked, this, [this] {
        show_help(C::barcode_types);
        pull_view();
        const int r = BARTYPESPROC(this);
        fielddef_barcode_types_closed(view_, r == 1);
        push_view();
    });
    bl->addWidget(types);
    bl->addStretch();
    middle->addWidget(barcodes);

    info_ = new QLabel(this);
    info_->setObjectName("info_panel");
    info_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    info_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    info_->setWordWrap(false);
    // Room for the largest help text, measured from the texts themselves,
    // so that no line is cut and the dialog keeps its size as the focus
    // moves.
    {
        QSize room;
        for (std::size_t i = 0; i < field_control_count; ++i)
            for (bool stamp : {false, true})
                room = room.expandedTo(info_->fontMetrics().size(
                    0, panel_text(field_help_text(static_cast<C>(i), stamp))));
        const int frame = 2 * info_->frameWidth() + 2 * info_->margin();
        info_->setMinimumSize(room + QSize(frame + 16, frame + 8));
    }
    middle->addWidget(info_, 1);

    // Texts.
    notation_ = new NotationGroup(
        this, {
                  .on_changed =
                      [this](NotationField& f) {
                          bool found = false;
                          const C c = control_of(f.widget(), found);
                          if (found)
                              react([this, c] { fielddef_text_changed(view_, c); });
                      },
                  .on_normalised =
                      [this](NotationField& f) {
                          // Not counted as a change.
                          bool found = false;
                          const C c = control_of(f.widget(), found);
                          if (found)
                              view_[c].text = qstring_to_stored(f.notation());
                      },
                  .on_focus_in = {},
              });
    auto* texts = new QGridLayout;
    root->addLayout(texts);
    auto make_text = [this](C c, bool upper) {
        auto* e = new QLineEdit(this);
        widgets_[index_of(c)] = e;
        notation_->attach(e, field_control_max_length(c), {.upper_case = upper});
        return e;
    };
    // The label column as wide as its widest label, the prompt box's label
    // of every input type included, so that the boxes stay in place when
    // that label changes.
    {
        int widest = 0;
        const QFontMetrics metrics(font());
        for (std::uint8_t type :
             {INPUT_DATA, INPUT_STAMP, INPUT_YES_NO, INPUT_EXHIBIT, INPUT_NO_EDIT})
            widest = std::max(widest,
                              metrics.horizontalAdvance(utf8_to_qstring(prompt_label_for(type))));
        for (C c :
             {C::display_pattern, C::input_mask, C::default_data, C::lookup, C::prefix, C::suffix})
            widest = std::max(widest, metrics.horizontalAdvance(control_texts[index_of(c)].label));
        texts->setColumnMinimumWidth(0, widest + 4);
    }
    row = 0;
    for (C c : {C::prompt, C::display_pattern, C::input_mask, C::default_data}) {
        auto* label = new QLabel(control_texts[index_of(c)].label, this);
        if (c == C::prompt) {
            prompt_label_ = label;
            label->setObjectName("prompt_label");
        }
        texts->addWidget(label, row, 0);
        texts->addWidget(make_text(c, c == C::input_mask), row, 1, 1, 3);
        ++row;
    }
    texts->addWidget(new QLabel(control_texts[index_of(C::lookup)].label, this), row, 0);
    texts->addWidget(make_text(C::lookup, true), row, 1, 1, 2);
    auto* define = new QPushButton(control_texts[index_of(C::define)].label, this);
    widgets_[index_of(C::define)] = define;
    connect(define, &QPushButton::clicked, this, [this] { define_lookup(); });
    texts->addWidget(define, row, 3);
    ++row;
    for (auto [text, delay] :
         {std::pair{C::prefix, C::prefix_delay}, std::pair{C::suffix, C::suffix_delay}}) {
        texts->addWidget(new QLabel(control_texts[index_of(text)].label, this), row, 0);
        texts->addWidget(make_text(text, false), row, 1);
        texts->addWidget(new QLabel(control_texts[index_of(delay)].label, this), row, 2,
                         Qt::AlignRight);
        auto* e = new QLineEdit(this);
        INTPROC(e, field_control_max_length(delay));
        e->setFixedWidth(e->fontMetrics().horizontalAdvance('0') * 5 + 8);
        widgets_[index_of(delay)] = e;
        connect(e, &QLineEdit::textEdited, this,
                [this, delay] { react([this, delay] { fielddef_text_changed(view_, delay); }); });
        texts->addWidget(e, row, 3);
        ++row;
    }

    // The walking and closing buttons.
    auto* buttons = new QHBoxLayout;
    root->addLayout(buttons);
    buttons->addStretch();
    for (C c : {C::previous, C::next, C::done, C::cancel}) {
        auto* b = new QPushButton(control_texts[index_of(c)].label, this);
        widgets_[index_of(c)] = b;
        buttons->addWidget(b);
    }
    connect(static_cast<QPushButton*>(control(C::done)), &QPushButton::clicked, this, [this] {
        pull_view();
        finish_move(static_cast<int>(fielddef_done(view_)));
    });
    connect(static_cast<QPushButton*>(control(C::cancel)), &QPushButton::clicked, this,
            &FieldDefinitionDialog::reject);
    connect(static_cast<QPushButton*>(control(C::next)), &QPushButton::clicked, this, [this] {
        pull_view();
        finish_move(static_cast<int>(fielddef_next(view_)));
    });
    connect(static_cast<QPushButton*>(control(C::previous)), &QPushButton::clicked, this, [this] {
        pull_view();
        finish_move(static_cast<int>(fielddef_previous(view_)));
    });
    buttons->addStretch();

    for (std::size_t i = 0; i < field_control_count; ++i) {
        widgets_[i]->setObjectName(control_texts[i].name);
        widgets_[i]->installEventFilter(this);
    }
    // Tab and Shift+Tab walk the controls in this order.
    for (std::size_t i = 1; i < field_control_count; ++i)
        setTabOrder(widgets_[i - 1], widgets_[i]);
    // No button is the default: Enter in a box presses nothing.
    settle_default_button(this);
    adjustSize();
}

void FieldDefinitionDialog::push_view()
{
    filling_ = true;
    NotationGroup::Quiet quiet(*notation_);
    setWindowTitle(utf8_to_qstring(view_.title));
    prompt_label_->setText(utf8_to_qstring(view_.prompt_label));
    for (std::size_t i = 0; i < field_control_count; ++i) {
        const C c = static_cast<C>(i);
        const FieldControlState& s = view_.controls[i];
        QWidget* w = widgets_[i];
        w->setEnabled(s.enabled);
        if (arrows_[i])
            arrows_[i]->setEnabled(s.enabled);
        if (is_check_box(c)) {
            static_cast<QCheckBox*>(w)->setChecked(s.checked);
        } else if (is_drop_down(c)) {
            static_cast<QComboBox*>(w)->setCurrentIndex(s.index);
        } else if (is_text_box(c)) {
            // Only what differs, so that typing keeps its caret and undo.
            const QString text = stored_to_qstring(s.text);
            NotationField* f = notation_->field(w);
            if (f && f->notation() != text)
                f->set_notation(text);
        } else if (is_number_box(c)) {
            auto* e = static_cast<QLineEdit*>(w);
            const QString text = utf8_to_qstring(s.text); // digits
            if (e->text() != text)
                e->setText(text);
        }
    }
    preview_->set_lines(view_.preview);
    info_->setText(panel_text(view_.info));
    filling_ = false;
}

void FieldDefinitionDialog::pull_view()
{
    for (std::size_t i = 0; i < field_control_count; ++i) {
        const C c = static_cast<C>(i);
        FieldControlState& s = view_.controls[i];
        QWidget* w = widgets_[i];
        if (is_check_box(c))
            s.checked = static_cast<QCheckBox*>(w)->isChecked();
        else if (is_drop_down(c))
            s.index = static_cast<QComboBox*>(w)->currentIndex();
        else if (is_text_box(c))
            s.text = qstring_to_stored(notation_->field(w)->notation());
        else if (is_number_box(c))
            s.text = qstring_to_utf8(static_cast<QLineEdit*>(w)->text());
    }
}

void FieldDefinitionDialog::react(const std::function<void()>& reaction)
{
    if (filling_)
        return;
    pull_view();
    reaction();
    push_view();
}

void FieldDefinitionDialog::show_help(FieldControl c)
{
    view_.info = field_help_text(c, selected_input_type(view_) == INPUT_STAMP);
    info_->setText(panel_text(view_.info));
}

void FieldDefinitionDialog::finish_move(int move)
{
    switch (static_cast<FieldMove>(move)) {
    case FieldMove::closed_stored:
        done(1);
        return;
    case FieldMove::closed:
        done(0);
        return;
    case FieldMove::moved:
    case FieldMove::stay:
        push_view();
        return;
    }
}

void FieldDefinitionDialog::reject()
{
    pull_view();
    finish_move(static_cast<int>(fielddef_cancel(view_)));
}

void FieldDefinitionDialog::define_lookup()
{
    show_help(C::define);
    pull_view();
    const auto [confirmed, text] = lookup_runner_(this, view_[C::lookup].text);
    fielddef_lookup_defined(view_, confirmed, text);
    push_view();
}

FieldControl FieldDefinitionDialog::control_of(const QObject* widget, bool& found) const
{
    found = false;
    for (const QObject* o = widget; o; o = o->parent()) {
        for (std::size_t i = 0; i < field_control_count; ++i) {
            if (widgets_[i] == o) {
                found = true;
                return static_cast<C>(i);
            }
        }
        if (o == this)
            break;
    }
    return C::header_input;
}

bool FieldDefinitionDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The panel follows the focus; a click on a control that takes no focus
    // (a disabled one does not get here) shows its help as well.
    if (event->type() == QEvent::FocusIn) {
        bool found = false;
        const C c = control_of(watched, found);
        if (found)
            show_help(c);
    }
    return QDialog::eventFilter(watched, event);
}

int FIELDDEFPROC(QWidget* parent)
{
    FieldDefinitionDialog d(parent);
    center_window(&d);
    return exec_modal(d);
}

} // namespace kovra
