#include "program/program_model.h"

#include "common/notation.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace kovra {

PROGRAM_STATE program;

const std::array<FIELD_TEXT, 11> field_texts = {{
    {"prompt_string_handle", &FIELD_DEFINITION::prompt_string_handle, prompt_max_length},
    {"display_pattern_handle", &FIELD_DEFINITION::display_pattern_handle, prompt_max_length},
    {"input_mask_handle", &FIELD_DEFINITION::input_mask_handle, prompt_max_length},
    {"default_data_handle", &FIELD_DEFINITION::default_data_handle, prompt_max_length},
    {"lookup_filename_handle", &FIELD_DEFINITION::lookup_filename_handle, long_text_max_length},
    {"prefix_text_handle", &FIELD_DEFINITION::prefix_text_handle, long_text_max_length},
    {"suffix_text_handle", &FIELD_DEFINITION::suffix_text_handle, long_text_max_length},
    {"data_manip_condition_handle", &FIELD_DEFINITION::data_manip_condition_handle, 0},
    {"transmit_condition_handle", &FIELD_DEFINITION::transmit_condition_handle, 0},
    {"calculated_field_handle", &FIELD_DEFINITION::calculated_field_handle, 0},
    {"branch_condition_handle", &FIELD_DEFINITION::branch_condition_handle, 0},
}};

std::string program_name(const PROGRAM_HEADER& header)
{
    std::string out;
    for (std::uint8_t b : header.name) {
        if (b == 0)
            break;
        out.push_back(static_cast<char>(b));
    }
    return out;
}

void set_program_name(PROGRAM_HEADER& header, const std::string& name)
{
    header.name.fill(0);
    for (std::size_t i = 0; i < name.size() && i < name_length; ++i) {
        if (name[i] == '\0')
            break;
        header.name[i] =
            static_cast<std::uint8_t>(std::toupper(static_cast<unsigned char>(name[i])));
    }
}

// ------------------------------------------------------------ FIELD_LIST

FIELD_DEFINITION* FIELD_LIST::at(int position) const
{
    if (position < 1 || position > count())
        return nullptr;
    return fields_[static_cast<std::size_t>(position - 1)].get();
}

int FIELD_LIST::position_of(const FIELD_DEFINITION* f) const
{
    if (f == nullptr)
        return 0;
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].get() == f)
            return static_cast<int>(i) + 1;
    return 0;
}

FIELD_DEFINITION* FIELD_LIST::previous(const FIELD_DEFINITION* f) const
{
    int pos = position_of(f);
    return pos > 1 ? at(pos - 1) : nullptr;
}

FIELD_DEFINITION* FIELD_LIST::next(const FIELD_DEFINITION* f) const
{
    int pos = position_of(f);
    return pos >= 1 ? at(pos + 1) : nullptr;
}

FIELD_DEFINITION* FIELD_LIST::insert_before(int position, FIELD_DEFINITION field)
{
    if (position < 1 || position > count() + 1 || count() >= max_fields)
        return nullptr;
    auto it = fields_.insert(fields_.begin() + (position - 1),
                             std::make_unique<FIELD_DEFINITION>(std::move(field)));
    return it->get();
}

FIELD_DEFINITION* FIELD_LIST::append(FIELD_DEFINITION field)
{
    return insert_before(count() + 1, std::move(field));
}

bool FIELD_LIST::remove(int position)
{
    if (position < 1 || position > count())
        return false;
    fields_.erase(fields_.begin() + (position - 1));
    return true;
}

// ------------------------------------------------------------ operations

void init_programming()
{
    program.program_header = PROGRAM_HEADER{};
    program.fields.clear();
    program.current_field = nullptr;
    program.temp_field = nullptr;
    program.data_options = GLOBAL_DATA_OPTIONS{};
    program.data_options.mult_field_operator = 1;
}

void init_field(FIELD_DEFINITION& field)
{
    field.bit_values1 = new_field_bit_values1;
    field.input_type = INPUT_DATA;
    field.start_row = 0;
    field.end_row = 0;
    field.start_col = 0;
    field.end_col = 19;
    field.max_input = 250;
    field.min_input = 1;
    field.input_source = SOURCE_BAR_CODE;
    field.output_format = FORMAT_VARIABLE;
    field.barcode_bit_values = new_field_barcode_bit_values;
    field.input_mask_handle = "A";
    field.suffix_text_handle = std::string("\r\n");
}

void free_prog_memory()
{
    program.program_header.sof_text_handle.clear();
    program.program_header.eof_text_handle.clear();
    program.fields.clear();
    program.current_field = nullptr;
    program.temp_field = nullptr;
}

ENCODE_NOTES encode_global_data_options()
{
    const GLOBAL_DATA_OPTIONS& o = program.data_options;
    ENCODE_NOTES notes;
    unsigned n = 0;
    for (FIELD_DEFINITION& f : program.fields) {
        ++n;
        f.data_manip_source &= static_cast<std::uint8_t>(~(DMS_COMPARE | DMS_NO_DUP_WARNING));
        f.bit_values2 &= static_cast<std::uint8_t>(~BV2_AUTO_INCREMENT);
        if (n == o.field_compare) {
            notes.compare_found = true;
            f.data_manip_source |= DMS_COMPARE;
            f.bit_values1 |= BV1_NO_DUPLICATES;
            if (!o.dup_warning)
                f.data_manip_source |= DMS_NO_DUP_WARNING;
        } else if (n == o.field_to_inc) {
            notes.increment_found = true;
            f.bit_values2 |= BV2_AUTO_INCREMENT;
            std::size_t len = std::max<std::size_t>(1, f.input_mask_handle.size());
            f.input_mask_handle.assign(len, 'D');
            char digits[16];
            std::snprintf(digits, sizeof digits, "%04u", o.amount_to_inc);
            f.data_manip_condition_handle = digits;
        }
        f.data_manip_source &= static_cast<std::uint8_t>(~0xFCu);
        if (n == o.mult_field_1) {
            f.data_manip_source |= DMS_MULT_FIELD_1;
            notes.mult_field_1_found = true;
        } else if (n == o.mult_field_2) {
            f.data_manip_source |= DMS_MULT_FIELD_2;
            notes.mult_field_2_found = true;
            switch (o.mult_field_operator) {
            case 2:
                f.data_manip_source |= DMS_OP_SUBTRACT;
                break;
            case 3:
                f.data_manip_source |= DMS_OP_MULTIPLY;
                break;
            case 4:
                break;
            default: // 1 and anything unknown add
                f.data_manip_source |= DMS_OP_ADD;
                break;
            }
        } else if (n == o.mult_field_result) {
            f.data_manip_source |= DMS_MULT_RESULT;
            notes.mult_result_found = true;
        }
    }
    return notes;
}

namespace {

// The leading decimal value of a text, as a C reader would take it: blanks
// skipped, an optional sign, then digits; 0 when there are none. Clamped so
// a long run of digits cannot overflow.
unsigned decimal_value(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    unsigned long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
        if (value > 0xFFFFFFFFul)
            value = 0xFFFFFFFFul;
    }
    if (negative)
        return 0;
    return static_cast<unsigned>(value);
}

} // namespace

void decode_global_data_options(bool reset)
{
    GLOBAL_DATA_OPTIONS& o = program.data_options;
    if (reset)
        o = GLOBAL_DATA_OPTIONS{0, 0, 0, false, 0, 0, 0, 0};
    unsigned n = 0;
    for (const FIELD_DEFINITION& f : program.fields) {
        ++n;
        if (f.data_manip_source & DMS_COMPARE) {
            o.field_compare = n;
            o.dup_warning = (f.data_manip_source & DMS_NO_DUP_WARNING) == 0;
        }
        if (f.bit_values2 & BV2_AUTO_INCREMENT) {
            o.field_to_inc = n;
            if (f.data_manip_condition_handle.empty())
                o.amount_to_inc = 1;
            else
                o.amount_to_inc =
                    decimal_value(translate_hex_to_string(f.data_manip_condition_handle));
        }
        if (f.data_manip_source & DMS_MULT_FIELD_1) {
            o.mult_field_1 = n;
        } else if (f.data_manip_source & DMS_MULT_FIELD_2) {
            o.mult_field_2 = n;
            if (f.data_manip_source & DMS_OP_ADD)
                o.mult_field_operator = 1;
            else if (f.data_manip_source & DMS_OP_SUBTRACT)
                o.mult_field_operator = 2;
            else if (f.data_manip_source & DMS_OP_MULTIPLY)
                o.mult_field_operator = 3;
            else
                o.mult_field_operator = 4;
        } else if (f.data_manip_source & DMS_MULT_RESULT) {
            o.mult_field_result = n;
        }
    }
}

void count_header_and_record_fields()
{
    PROGRAM_HEADER& h = program.program_header;
    h.file_type = 'I';
    h.header_count = h.stored_headers = h.interactive_headers = 0;
    h.record_count = h.stored_records = h.interactive_records = 0;
    h.bit_values &= static_cast<std::uint8_t>(~PROG_CONVERTED);
    for (const FIELD_DEFINITION& f : program.fields) {
        bool exhibit = f.input_type == INPUT_EXHIBIT;
        bool stamp = f.input_type == INPUT_STAMP;
        if (f.bit_values1 & BV1_HEADER_INPUT) {
            ++h.header_count;
            if (!exhibit)
                ++h.stored_headers;
            if (!exhibit && !stamp)
                ++h.interactive_headers;
        } else {
            ++h.record_count;
            if (!exhibit)
                ++h.stored_records;
            if (!exhibit && !stamp)
                ++h.interactive_records;
        }
    }
}

} // namespace kovra
