#pragma once
// The controls of the Field Definition dialog, named once so that the
// dialog, its enabling rules and its information panel speak of the same
// thing. The order is the dialog's tab order.

#include <cstddef>

namespace kovra {

enum class FieldControl : int {
    header_input,
    new_screen,
    require_input,
    auto_advance,
    shift_upper_case,
    allow_duplicates,
    enable_transmit,
    allow_calculation,
    transmit_total,
    start_row,
    end_row,
    start_col,
    end_col,
    input_max,
    input_min,
    input_type,
    input_source,
    output_format,
    barcode_append,
    barcode_auto_advance,
    barcode_types,
    prompt,
    display_pattern,
    input_mask,
    default_data,
    lookup,
    define,
    prefix,
    prefix_delay,
    suffix,
    suffix_delay,
    previous,
    next,
    done,
    cancel,
};

constexpr std::size_t field_control_count = static_cast<std::size_t>(FieldControl::cancel) + 1;

constexpr std::size_t index_of(FieldControl c)
{
    return static_cast<std::size_t>(c);
}

// The option controls are the ones the enabling rules switch; the four
// buttons at the bottom are not among them.
constexpr bool is_option_control(FieldControl c)
{
    return index_of(c) < index_of(FieldControl::previous);
}

constexpr bool is_check_box(FieldControl c)
{
    switch (c) {
    case FieldControl::header_input:
    case FieldControl::new_screen:
    case FieldControl::require_input:
    case FieldControl::auto_advance:
    case FieldControl::shift_upper_case:
    case FieldControl::allow_duplicates:
    case FieldControl::enable_transmit:
    case FieldControl::allow_calculation:
    case FieldControl::transmit_total:
    case FieldControl::barcode_append:
    case FieldControl::barcode_auto_advance:
        return true;
    default:
        return false;
    }
}

// Number boxes: the four position boxes and the two sizes have spin arrows,
// the two delays do not.
constexpr bool is_number_box(FieldControl c)
{
    switch (c) {
    case FieldControl::start_row:
    case FieldControl::end_row:
    case FieldControl::start_col:
    case FieldControl::end_col:
    case FieldControl::input_max:
    case FieldControl::input_min:
    case FieldControl::prefix_delay:
    case FieldControl::suffix_delay:
        return true;
    default:
        return false;
    }
}

constexpr bool is_text_box(FieldControl c)
{
    switch (c) {
    case FieldControl::prompt:
    case FieldControl::display_pattern:
    case FieldControl::input_mask:
    case FieldControl::default_data:
    case FieldControl::lookup:
    case FieldControl::prefix:
    case FieldControl::suffix:
        return true;
    default:
        return false;
    }
}

constexpr bool is_drop_down(FieldControl c)
{
    return c == FieldControl::input_type || c == FieldControl::input_source ||
           c == FieldControl::output_format;
}

} // namespace kovra
