#include "program/field_list_view.h"

#include <cstdio>

namespace kovra {

const std::array<std::string, 8>& field_list_headings()
{
    static const std::array<std::string, 8> headings = {
        "Input\n#", "Record\nType",  "Input\nType",   "Prompt/Stamp Commands", "Input\nMax Min",
        "",         "Input\nSource", "Output\nFormat"};
    return headings;
}

std::string input_type_list_text(std::uint8_t input_type)
{
    switch (input_type) {
    case INPUT_DATA:
        return "Data";
    case INPUT_STAMP:
        return "Stamp";
    case INPUT_YES_NO:
        return "Yes/No";
    case INPUT_EXHIBIT:
        return "Exhibit";
    case INPUT_NO_EDIT:
        return "No Edit";
    default:
        return "Unknown";
    }
}

std::string input_source_list_text(std::uint8_t input_source)
{
    switch (input_source) {
    case SOURCE_KEYBOARD:
        return "   Keyboard";
    case SOURCE_BAR_CODE:
        return "    Barcode";
    case SOURCE_SERIAL:
        return "     Serial";
    case SOURCE_LOOKUP_FILE:
        return "Lookup File";
    default:
        // A code no editor writes: the list keeps its column without a text.
        return "";
    }
}

std::string output_format_list_text(std::uint8_t output_format)
{
    switch (output_format) {
    case FORMAT_VARIABLE:
        return "   Variable";
    case FORMAT_LEFT_JUSTIFY:
        return " Left Justify";
    case FORMAT_RIGHT_JUSTIFY:
        return "Right Justify";
    default:
        return "Unknown";
    }
}

namespace {

std::string three_places(int value)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%3d", value);
    return buf;
}

} // namespace

std::array<std::string, 8> field_list_columns(int number, const FIELD_DEFINITION& field)
{
    return {three_places(number),
            (field.bit_values1 & BV1_HEADER_INPUT) ? "Header" : "Record",
            input_type_list_text(field.input_type),
            field.prompt_string_handle.substr(0, 30),
            three_places(field.max_input),
            three_places(field.min_input),
            input_source_list_text(field.input_source),
            output_format_list_text(field.output_format)};
}

std::string field_list_line(int number, const FIELD_DEFINITION& field)
{
    const auto columns = field_list_columns(number, field);
    std::string line = columns[0];
    for (std::size_t i = 1; i < columns.size(); ++i)
        line += '\t' + columns[i];
    return line;
}

std::vector<std::string> update_field_list(bool reset)
{
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(program.fields.count()) + 1);
    int number = 1;
    for (const FIELD_DEFINITION& f : program.fields) {
        lines.push_back(field_list_line(number++, f));
        if (f.input_source == SOURCE_LOOKUP_FILE)
            program.no_lookup_target = false;
    }
    program.field_list_total = program.fields.count() + 1;
    if (program.field_list_selection < 0 ||
        program.field_list_selection >= program.field_list_total)
        program.field_list_selection = program.field_list_total - 1;
    program.current_field = program.fields.at(program.field_list_selection + 1);
    decode_global_data_options(reset);
    lines.push_back(end_of_program_line);
    return lines;
}

} // namespace kovra
