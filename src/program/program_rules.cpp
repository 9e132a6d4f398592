#include "program/program_rules.h"

#include "common/notation.h"

#include <array>
#include <cstdio>

namespace kovra {

const char* const save_caption = "Save File";
const char* const file_creation_error_text = "Cannot Save Program File.\nFile Creation Error!";

FIELD_EDITOR_VALUES editor_values_of(const FIELD_DEFINITION& field)
{
    FIELD_EDITOR_VALUES v;
    v.start_row = field.start_row;
    v.end_row = field.end_row;
    v.start_col = field.start_col;
    v.end_col = field.end_col;
    v.min_input = field.min_input;
    v.max_input = field.max_input;
    v.prompt = translate_hex_to_string(field.prompt_string_handle);
    v.input_mask = translate_hex_to_string(field.input_mask_handle);
    v.allow_calculation = (field.bit_values2 & BV2_ALLOW_CALCULATION) != 0;
    return v;
}

int input_number_from_mask(const std::string& mask)
{
    if (!mask.empty() && mask.back() != 'F' && mask.back() != 'I')
        return 251;
    int letters = 0;
    for (char c : mask)
        if (c != 'F' && c != 'I')
            ++letters;
    return letters;
}

bool valid_inputmask(const std::string& mask)
{
    if (mask.empty())
        return false;
    for (char c : mask)
        if (c != 'A' && c != 'D' && c != 'F' && c != 'I' && c != 'N')
            return false;
    return true;
}

bool check_for_decimal_inputmask(const std::string& mask)
{
    if (mask.empty())
        return false;
    for (char c : mask)
        if (c != 'D')
            return false;
    return true;
}

std::vector<RULE_FAILURE> field_rule_failures(const FIELD_EDITOR_VALUES& v)
{
    constexpr const char* caption = "Field Definition";
    // Signed arithmetic: with the rows or columns the wrong way round the
    // area of rule 11 is negative, which must not wrap to a huge number.
    const long long sr = v.start_row, er = v.end_row, sc = v.start_col, ec = v.end_col;
    const long long mn = v.min_input, mx = v.max_input;
    const long long area = (er - sr) * 20 + (ec - sc) + 1;
    const long long prompt_length = static_cast<long long>(v.prompt.size());

    struct Rule {
        bool fails;
        const char* message;
        const char* caption;
    };
    const std::array<Rule, 14> rules = {{
        {mx < mn, "Max Input Value less than Min Input Value", caption},
        {mn >= 251, "Min Input Greater Than 250", caption},
        {mx >= 251, "Max Input Greater Than 250", caption},
        {mx < 1, "Max Input Less Than 1", caption},
        {sr > er, "End Row less than Start Row", caption},
        {sr == er && sc > ec, "End Col less than Start Col", caption},
        {sr >= 4, "Start Row Greater Than 3", caption},
        {er >= 4, "End Row Greater Than 3", caption},
        {sc >= 20, "Start Col Greater Than 19", caption},
        {ec >= 20, "End Col Greater Than 19", caption},
        {prompt_length >= area, "Prompt and data will not fit within start/end range", caption},
        {input_number_from_mask(v.input_mask) < mn,
         "Minimum Input value is greater than input allowed from Input Mask field.", caption},
        {!valid_inputmask(v.input_mask),
         "Input Mask field can only contain the letters 'A', 'D', 'F', 'I', and 'N'.", caption},
        {v.allow_calculation && !check_for_decimal_inputmask(v.input_mask),
         "When Allow Calculation is ON\nInput Mask must be Decimal.", "Input Mask Error"},
    }};
    std::vector<RULE_FAILURE> out;
    for (std::size_t i = 0; i < rules.size(); ++i)
        if (rules[i].fails)
            out.push_back(
                {static_cast<int>(i) + 1, rules[i].message, rules[i].caption, Icon::Stop});
    return out;
}

bool valid_fields(const FIELD_EDITOR_VALUES& values)
{
    const std::vector<RULE_FAILURE> failures = field_rule_failures(values);
    if (failures.empty())
        return true;
    prompts().message_box(failures.front().message, failures.front().caption, Icon::Stop,
                          Buttons::Ok);
    return false;
}

bool overlapped_fields(int& field_number)
{
    std::array<std::uint8_t, max_fields> end_rows{};
    std::array<std::uint8_t, max_fields> end_cols{};
    int screen_start = 0; // index of the field that began the current screen
    int n = 0;
    for (const FIELD_DEFINITION& f : program.fields) {
        if (n >= max_fields)
            break;
        const int i = n++;
        end_rows[static_cast<std::size_t>(i)] = f.end_row;
        end_cols[static_cast<std::size_t>(i)] = f.end_col;
        if (f.input_type == INPUT_STAMP)
            continue;
        if (f.bit_values1 & BV1_NEW_SCREEN) {
            screen_start = i;
            continue;
        }
        if (f.bit_values1 & BV1_HEADER_INPUT)
            continue;
        for (int j = screen_start; j < i; ++j) {
            if (f.start_row == end_rows[static_cast<std::size_t>(j)] &&
                f.start_col <= end_cols[static_cast<std::size_t>(j)]) {
                field_number = n;
                return true;
            }
        }
    }
    return false;
}

namespace {

int header_field_count()
{
    int headers = 0;
    for (const FIELD_DEFINITION& f : program.fields)
        if (f.bit_values1 & BV1_HEADER_INPUT)
            ++headers;
    return headers;
}

constexpr const char* dump_target_text =
    "Cannot Save Program File.\nLookup Data Dump Target Field\nis not the same field number as "
    "the\nfield designated to receive lookup data.\n\nAdjust target field number to exclude any "
    "header fields.";

} // namespace

bool lookup_data_dump_target_matches()
{
    const int headers = header_field_count();
    if (headers == 0 || program.lookup_string.size() < 2 || program.lookup_string[1] != 'D')
        return true;
    int n = 0;
    for (const FIELD_DEFINITION& f : program.fields) {
        ++n;
        if (f.input_source == SOURCE_LOOKUP_FILE)
            return n - headers == static_cast<long long>(program.target);
    }
    return true;
}

bool CheckLookupDataDumpField()
{
    if (lookup_data_dump_target_matches())
        return true;
    prompts().message_box(dump_target_text, save_caption, Icon::Exclamation, Buttons::Ok);
    return false;
}

std::vector<RULE_FAILURE> all_save_refusals_before_encoding()
{
    std::vector<RULE_FAILURE> out;
    if (program.fields.empty())
        out.push_back({1, "Cannot Save Program File.\nNo User Input Fields Defined!", save_caption,
                       Icon::Exclamation});
    int n = 0;
    if (overlapped_fields(n)) {
        char text[96];
        std::snprintf(text, sizeof text,
                      "Cannot Save Program File.\nOverlapping fields at Field #%d!", n);
        out.push_back({2, text, save_caption, Icon::Exclamation});
    }
    if (program.no_lookup_target)
        out.push_back({3, "Cannot Save Program File.\nNo Field for Lookup Data defined!",
                       save_caption, Icon::Exclamation});
    if (!lookup_data_dump_target_matches())
        out.push_back({4, dump_target_text, save_caption, Icon::Exclamation});
    return out;
}

std::vector<RULE_FAILURE> all_save_refusals_after_encoding(const ENCODE_NOTES& notes)
{
    std::vector<RULE_FAILURE> out;
    const GLOBAL_DATA_OPTIONS& o = program.data_options;
    if ((o.field_compare > 0 || o.field_to_inc > 0) &&
        (!notes.compare_found || !notes.increment_found || o.amount_to_inc == 0))
        out.push_back({5,
                       "Cannot Save Program File.\nGlobal Data Options >>\nAutoincrement Fields "
                       "not Complete.",
                       save_caption, Icon::Exclamation});
    const int found = int{notes.mult_field_1_found} + int{notes.mult_field_2_found} +
                      int{notes.mult_result_found};
    if (found > 0 && found < 3)
        out.push_back({6,
                       "Cannot Save Program File.\nMultiple Field Calculation Option>>\nAll Fields "
                       "not Complete.",
                       save_caption, Icon::Exclamation});
    return out;
}

std::optional<RULE_FAILURE> save_refusal_before_encoding()
{
    std::vector<RULE_FAILURE> all = all_save_refusals_before_encoding();
    if (all.empty())
        return std::nullopt;
    return all.front();
}

std::optional<RULE_FAILURE> save_refusal_after_encoding(const ENCODE_NOTES& notes)
{
    std::vector<RULE_FAILURE> all = all_save_refusals_after_encoding(notes);
    if (all.empty())
        return std::nullopt;
    return all.front();
}

} // namespace kovra
