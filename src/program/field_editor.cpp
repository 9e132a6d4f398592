#include "program/field_editor.h"

#include "common/notation.h"
#include "common/number_box.h"
#include "platform/prompts.h"
#include "program/field_help.h"
#include "program/field_preview_link.h"

#include <cstdio>
#include <initializer_list>

namespace kovra {

FIELD_EDITOR_STATE field_editor;

using C = FieldControl;

namespace {

void set_enabled(FieldEditorView& view, std::initializer_list<C> controls, bool enabled)
{
    for (C c : controls)
        view[c].enabled = enabled;
}

// The controls each input type disables (table A); the two size boxes
// carry their spin arrows with them.
constexpr std::initializer_list<C> stamp_disabled = {
    C::allow_duplicates, C::auto_advance,    C::allow_calculation, C::transmit_total,
    C::shift_upper_case, C::require_input,   C::barcode_append,    C::barcode_auto_advance,
    C::barcode_types,    C::start_row,       C::end_row,           C::start_col,
    C::end_col,          C::input_max,       C::input_min,         C::input_source,
    C::output_format,    C::display_pattern, C::input_mask,        C::default_data,
    C::lookup,           C::define};

constexpr std::initializer_list<C> exhibit_disabled = {
    C::allow_duplicates, C::auto_advance,   C::allow_calculation,
    C::enable_transmit,  C::transmit_total, C::shift_upper_case,
    C::require_input,    C::barcode_append, C::barcode_auto_advance,
    C::barcode_types,    C::input_max,      C::input_min,
    C::input_source,     C::output_format,  C::display_pattern,
    C::input_mask,       C::default_data,   C::lookup,
    C::define,           C::prefix,         C::suffix,
    C::prefix_delay,     C::suffix_delay};

template <std::size_t N>
int index_of_code(const std::array<std::uint8_t, N>& codes, std::uint8_t code)
{
    for (std::size_t i = 0; i < N; ++i)
        if (codes[i] == code)
            return static_cast<int>(i);
    return -1;
}

template <std::size_t N>
std::uint8_t code_at(const std::array<std::uint8_t, N>& codes, int index, std::uint8_t keep)
{
    if (index < 0 || static_cast<std::size_t>(index) >= N)
        return keep;
    return codes[static_cast<std::size_t>(index)];
}

std::string number_text(unsigned value)
{
    return std::to_string(value);
}

// Header fields come first in the list: a field may be a header field only
// when nothing before it is a record field and nothing after it a header.
bool header_input_allowed()
{
    const FIELD_DEFINITION* f = program.current_field;
    const FIELD_DEFINITION* prev = program.fields.previous(f);
    const FIELD_DEFINITION* next = program.fields.next(f);
    if (prev && !(prev->bit_values1 & BV1_HEADER_INPUT))
        return false;
    if (next && (next->bit_values1 & BV1_HEADER_INPUT))
        return false;
    return true;
}

void mark_changed()
{
    if (!field_editor.initdialog_flag)
        field_editor.field_changed = true;
}

void set_bit(std::uint8_t& bits, std::uint8_t mask, bool on)
{
    bits = static_cast<std::uint8_t>(on ? (bits | mask) : (bits & ~mask));
}

void set_bit16(std::uint16_t& bits, std::uint16_t mask, bool on)
{
    bits = static_cast<std::uint16_t>(on ? (bits | mask) : (bits & ~mask));
}

void copy_lookup_string(const std::string& text)
{
    program.lookup_string = text.substr(0, lookup_string_capacity);
}

// The number boxes and text boxes and the field members they show; opening
// and saving go through the same lists, so the two cannot drift apart.
struct NumberBox {
    C control;
    std::uint8_t FIELD_DEFINITION::*value;
};
constexpr NumberBox number_boxes[] = {
    {C::start_row, &FIELD_DEFINITION::start_row},
    {C::end_row, &FIELD_DEFINITION::end_row},
    {C::start_col, &FIELD_DEFINITION::start_col},
    {C::end_col, &FIELD_DEFINITION::end_col},
    {C::input_max, &FIELD_DEFINITION::max_input},
    {C::input_min, &FIELD_DEFINITION::min_input},
    {C::prefix_delay, &FIELD_DEFINITION::prefix_delay},
    {C::suffix_delay, &FIELD_DEFINITION::suffix_delay},
};

struct TextBox {
    C control;
    std::string FIELD_DEFINITION::*handle;
};
constexpr TextBox text_boxes[] = {
    {C::prompt, &FIELD_DEFINITION::prompt_string_handle},
    {C::display_pattern, &FIELD_DEFINITION::display_pattern_handle},
    {C::input_mask, &FIELD_DEFINITION::input_mask_handle},
    {C::default_data, &FIELD_DEFINITION::default_data_handle},
    {C::lookup, &FIELD_DEFINITION::lookup_filename_handle},
    {C::prefix, &FIELD_DEFINITION::prefix_text_handle},
    {C::suffix, &FIELD_DEFINITION::suffix_text_handle},
};

} // namespace

std::string prompt_label_for(std::uint8_t input_type)
{
    if (input_type == INPUT_STAMP)
        return "Stamp Commands:";
    if (input_type == INPUT_EXHIBIT)
        return "Exhibit Text:";
    return "Prompt Text:";
}

int field_control_max_length(FieldControl c)
{
    switch (c) {
    case C::start_row:
    case C::end_row:
    case C::start_col:
    case C::end_col:
        return 2;
    case C::input_max:
    case C::input_min:
    case C::prefix_delay:
    case C::suffix_delay:
        return 3;
    case C::prompt:
    case C::display_pattern:
    case C::input_mask:
    case C::default_data:
        return static_cast<int>(prompt_max_length);
    case C::lookup:
    case C::prefix:
    case C::suffix:
        return static_cast<int>(long_text_max_length);
    default:
        return 0;
    }
}

bool has_spin_arrows(FieldControl c)
{
    switch (c) {
    case C::start_row:
    case C::end_row:
    case C::start_col:
    case C::end_col:
    case C::input_max:
    case C::input_min:
        return true;
    default:
        return false;
    }
}

SpinRange spin_range(FieldControl c)
{
    switch (c) {
    case C::start_row:
    case C::end_row:
        return {0, 3};
    case C::start_col:
    case C::end_col:
        return {0, 19};
    default:
        return {0, 250};
    }
}

void enable_all_fielddefprog(FieldEditorView& view)
{
    for (std::size_t i = 0; i < field_control_count; ++i)
        if (is_option_control(static_cast<C>(i)))
            view.controls[i].enabled = true;
}

std::uint8_t selected_input_type(const FieldEditorView& view)
{
    return code_at(input_type_codes, view[C::input_type].index, 0);
}

void apply_input_type_shown(FieldEditorView& view, std::uint8_t input_type)
{
    switch (input_type) {
    case INPUT_YES_NO:
        set_enabled(view, {C::input_max, C::input_min, C::allow_calculation, C::transmit_total},
                    false);
        break;
    case INPUT_STAMP:
        set_enabled(view, stamp_disabled, false);
        break;
    case INPUT_EXHIBIT:
        set_enabled(view, exhibit_disabled, false);
        break;
    default:
        break;
    }
    view.prompt_label = prompt_label_for(input_type);
}

void apply_input_type_chosen(FieldEditorView& view)
{
    const std::uint8_t type = selected_input_type(view);
    switch (type) {
    case INPUT_STAMP:
        set_enabled(view, stamp_disabled, false);
        break;
    case INPUT_EXHIBIT:
        set_enabled(view, exhibit_disabled, false);
        view[C::header_input].checked = false;
        view[C::header_input].enabled = false;
        break;
    default:
        // Data, No Edit and Yes/No open every option control again. Header
        // Input stays bound to its neighbours: enabling it regardless would
        // let a header field follow a record field, and the program file
        // relies on header fields coming first.
        enable_all_fielddefprog(view);
        view[C::header_input].enabled = header_input_allowed();
        // The first field always starts a screen, as showing it says.
        view[C::new_screen].enabled = program.fields.previous(program.current_field) != nullptr;
        view[C::barcode_auto_advance].enabled = !view[C::barcode_append].checked;
        if (type == INPUT_YES_NO)
            set_enabled(view, {C::input_max, C::input_min, C::auto_advance}, false);
        break;
    }
    view.prompt_label = prompt_label_for(type == 0 ? INPUT_DATA : type);
}

void init_fielddefproc(FieldEditorView& view)
{
    field_editor.initdialog_flag = true;
    FIELD_DEFINITION* f = program.current_field;
    // 1. Everything enabled; the title names the line.
    enable_all_fielddefprog(view);
    char title[48];
    std::snprintf(title, sizeof title, "Field Definition #%d", program.field_list_selection + 1);
    view.title = title;
    if (!f) {
        field_editor.initdialog_flag = false;
        return;
    }
    const FIELD_DEFINITION* prev = program.fields.previous(f);
    const FIELD_DEFINITION* next = program.fields.next(f);

    // 2. Check boxes from the bits.
    const std::uint8_t b1 = f->bit_values1;
    view[C::header_input].checked = b1 & BV1_HEADER_INPUT;
    view[C::new_screen].checked = b1 & BV1_NEW_SCREEN;
    view[C::require_input].checked = b1 & BV1_REQUIRE_INPUT;
    view[C::auto_advance].checked = b1 & BV1_AUTO_ADVANCE;
    view[C::shift_upper_case].checked = b1 & BV1_UPPER_CASE;
    view[C::allow_duplicates].checked = !(b1 & BV1_NO_DUPLICATES);
    view[C::enable_transmit].checked = b1 & BV1_INPUT_TRANSMIT;
    view[C::allow_calculation].checked = f->bit_values2 & BV2_ALLOW_CALCULATION;
    view[C::transmit_total].checked = f->bit_values2 & BV2_TRANSMIT_TOTAL;
    view[C::barcode_append].checked = f->barcode_bit_values & BC_APPEND;
    view[C::barcode_auto_advance].checked = f->barcode_bit_values & BC_AUTO_ADVANCE;
    view[C::header_input].enabled = header_input_allowed();
    if (view[C::header_input].checked)
        view[C::allow_duplicates].enabled = false;
    if (!prev) {
        // The first field always starts a screen.
        f->bit_values1 |= BV1_NEW_SCREEN;
        view[C::new_screen].checked = true;
        view[C::new_screen].enabled = false;
    }
    if (view[C::barcode_append].checked)
        view[C::barcode_auto_advance].enabled = false;

    // 3. Number boxes (the delays among them) and lists.
    for (const NumberBox& n : number_boxes)
        view[n.control].text = number_text(f->*n.value);
    view[C::input_type].index = index_of_code(input_type_codes, f->input_type);
    view[C::input_source].index = index_of_code(input_source_codes, f->input_source);
    view[C::output_format].index = index_of_code(output_format_codes, f->output_format);

    // 4. The input type.
    apply_input_type_shown(view, f->input_type);

    // 5. The input source.
    if (f->input_source == SOURCE_KEYBOARD)
        set_enabled(view, {C::barcode_types, C::barcode_append, C::barcode_auto_advance}, false);
    else if (f->input_source == SOURCE_LOOKUP_FILE)
        program.no_lookup_target = false;

    // 6. Texts in notation.
    for (const TextBox& t : text_boxes)
        view[t.control].text = translate_hex_to_string(f->*t.handle);
    if (!view[C::lookup].text.empty())
        copy_lookup_string(view[C::lookup].text);

    // 7. The walking buttons.
    view[C::previous].enabled = prev != nullptr;
    view[C::next].enabled = next != nullptr;

    // 8. The bar-code types being edited, and the preview.
    program.current_barcode_bit_values = f->barcode_bit_values;
    draw_field_preview(view);
    field_editor.initdialog_flag = false;
}

void fielddef_input_type_selected(FieldEditorView& view)
{
    if (field_editor.initdialog_flag)
        return;
    if (view[C::header_input].checked && selected_input_type(view) == INPUT_EXHIBIT) {
        prompts().message_box("Header Input can not be\nof Input Type EXHIBIT.",
                              "Field Definition Error", Icon::Stop, Buttons::Ok);
        view[C::input_type].index = 0; // Data
        return;
    }
    apply_input_type_chosen(view);
    mark_changed();
    draw_field_preview(view);
}

void fielddef_input_source_selected(FieldEditorView& view)
{
    if (field_editor.initdialog_flag)
        return;
    view[C::allow_calculation].enabled = true;
    // As for the input type: Header Input only where its neighbours allow.
    view[C::header_input].enabled = header_input_allowed();
    for (C c : {C::require_input, C::allow_duplicates, C::auto_advance}) {
        view[c].checked = true;
        view[c].enabled = true;
    }
    set_enabled(view,
                {C::shift_upper_case, C::barcode_auto_advance, C::barcode_append, C::barcode_types},
                true);
    const std::uint8_t source = code_at(input_source_codes, view[C::input_source].index, 0);
    if (source == SOURCE_KEYBOARD) {
        set_enabled(view, {C::barcode_types, C::barcode_append, C::barcode_auto_advance}, false);
    } else if (source == SOURCE_LOOKUP_FILE) {
        view[C::input_type].index = 0; // Data, the selection only
        for (C c : {C::allow_calculation, C::header_input, C::require_input, C::shift_upper_case,
                    C::barcode_append, C::barcode_auto_advance}) {
            view[c].checked = false;
            view[c].enabled = false;
        }
        view[C::allow_duplicates].checked = true;
        view[C::allow_duplicates].enabled = false;
        view[C::barcode_types].enabled = false;
    }
    mark_changed();
}

void fielddef_check_box_clicked(FieldEditorView& view, FieldControl box)
{
    if (field_editor.initdialog_flag)
        return;
    switch (box) {
    case C::header_input:
        view[C::allow_duplicates].enabled = !view[C::header_input].checked;
        break;
    case C::barcode_append:
        view[C::barcode_auto_advance].enabled = !view[C::barcode_append].checked;
        break;
    case C::allow_calculation:
        view[C::input_mask].text = view[C::allow_calculation].checked ? "D" : "A";
        break;
    case C::new_screen:
        draw_field_preview(view);
        break;
    default:
        break;
    }
    mark_changed();
}

void fielddef_output_format_selected(FieldEditorView&)
{
    mark_changed();
}

void fielddef_text_changed(FieldEditorView& view, FieldControl box)
{
    if (field_editor.initdialog_flag)
        return;
    mark_changed();
    switch (box) {
    case C::prompt:
        if (selected_input_type(view) == INPUT_STAMP)
            rebuild_stamp_boxes(view);
        draw_field_preview(view);
        break;
    case C::display_pattern:
    case C::start_row:
    case C::end_row:
    case C::start_col:
    case C::end_col:
        draw_field_preview(view);
        break;
    default:
        break;
    }
}

void fielddef_spin(FieldEditorView& view, FieldControl box, bool up)
{
    if (!has_spin_arrows(box) || !view[box].enabled)
        return;
    const SpinRange r = spin_range(box);
    const unsigned shown = number_box_value(view[box].text);
    // A value too large for an int is outside every range.
    const int value = shown > 100000 ? r.maximum + 1 : static_cast<int>(shown);
    const int next =
        up ? spin_up(value, r.minimum, r.maximum) : spin_down(value, r.minimum, r.maximum);
    view[box].text = std::to_string(next);
    fielddef_text_changed(view, box);
}

void fielddef_barcode_types_closed(FieldEditorView&, bool changed)
{
    if (changed)
        mark_changed();
}

void fielddef_lookup_defined(FieldEditorView& view, bool confirmed, const std::string& result)
{
    copy_lookup_string(result);
    if (confirmed) {
        view[C::lookup].text = result;
        mark_changed();
    }
}

FIELD_EDITOR_VALUES fielddef_values(const FieldEditorView& view)
{
    FIELD_EDITOR_VALUES v;
    v.start_row = number_box_value(view[C::start_row].text);
    v.end_row = number_box_value(view[C::end_row].text);
    v.start_col = number_box_value(view[C::start_col].text);
    v.end_col = number_box_value(view[C::end_col].text);
    v.min_input = number_box_value(view[C::input_min].text);
    v.max_input = number_box_value(view[C::input_max].text);
    v.prompt = view[C::prompt].text.substr(0, prompt_max_length);
    v.input_mask = view[C::input_mask].text.substr(0, prompt_max_length);
    v.allow_calculation = view[C::allow_calculation].checked;
    return v;
}

void save_fielddefproc(const FieldEditorView& view, FIELD_DEFINITION& f)
{
    // 1. Check boxes into their bits; the bar-code types from the working copy.
    std::uint8_t b1 = f.bit_values1;
    set_bit(b1, BV1_HEADER_INPUT, view[C::header_input].checked);
    set_bit(b1, BV1_NEW_SCREEN, view[C::new_screen].checked);
    set_bit(b1, BV1_REQUIRE_INPUT, view[C::require_input].checked);
    set_bit(b1, BV1_AUTO_ADVANCE, view[C::auto_advance].checked);
    set_bit(b1, BV1_UPPER_CASE, view[C::shift_upper_case].checked);
    set_bit(b1, BV1_NO_DUPLICATES, !view[C::allow_duplicates].checked);
    set_bit(b1, BV1_INPUT_TRANSMIT, view[C::enable_transmit].checked);
    f.bit_values1 = b1;
    set_bit(f.bit_values2, BV2_ALLOW_CALCULATION, view[C::allow_calculation].checked);
    set_bit(f.bit_values2, BV2_TRANSMIT_TOTAL, view[C::transmit_total].checked);
    f.barcode_bit_values = program.current_barcode_bit_values;
    set_bit16(f.barcode_bit_values, BC_AUTO_ADVANCE, view[C::barcode_auto_advance].checked);
    set_bit16(f.barcode_bit_values, BC_APPEND, view[C::barcode_append].checked);

    // 2. Numbers, the low 8 bits of what was typed.
    for (const NumberBox& n : number_boxes)
        f.*n.value = number_box_byte(view[n.control].text);

    // 3. The codes of the lists; a code no list entry shows stays as it was.
    f.input_type = code_at(input_type_codes, view[C::input_type].index, f.input_type);
    f.input_source = code_at(input_source_codes, view[C::input_source].index, f.input_source);
    f.output_format = code_at(output_format_codes, view[C::output_format].index, f.output_format);
    if (f.input_source == SOURCE_LOOKUP_FILE)
        program.no_lookup_target = false;

    // 4. Texts in stored form; an empty box removes the text.
    for (const TextBox& t : text_boxes)
        f.*t.handle = translate_string_to_hex(view[t.control].text);
    if (!view[C::lookup].text.empty())
        copy_lookup_string(view[C::lookup].text);
}

} // namespace kovra
