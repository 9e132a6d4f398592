#include "convert/luvan_program.h"

#include "convert/compressed_field.h"
#include "convert/luvan_frame.h"
#include "convert/luvan_strings.h"
#include "platform/prompts.h"
#include "platform/temp_file.h"

#include <cctype>
#include <optional>
#include <vector>

namespace kovra {

namespace {

// Descriptor bytes: the fixed part every field has, and the bytes that give
// the source and the bar-code bits when the descriptor is long enough.
constexpr std::size_t descriptor_min_size = 6;
constexpr std::size_t descriptor_source_at = 14;
constexpr std::size_t descriptor_barcode_at = 15;

std::uint8_t byte_at(const std::string& s, std::size_t i)
{
    return static_cast<std::uint8_t>(s[i]);
}

bool skip_field(LUVAN_FILE& file)
{
    COMPRESSED_FIELD field;
    return read_compressed_field(file, field) >= 0 && field_is_complete(field);
}

// One field of the program, read into f. False when the file ends inside it
// or its descriptor is too short to place it.
bool read_field(LUVAN_FILE& file, FIELD_DEFINITION& f, bool first, PROGRAM_HEADER& header)
{
    std::string d;
    if (!read_luvan_value(file, d, compressed_text_max_length) || d.size() < descriptor_min_size)
        return false;
    f.bit_values1 = byte_at(d, 0);
    if (first)
        f.bit_values1 |= BV1_NEW_SCREEN;
    f.input_type = byte_at(d, 1);
    const bool exhibit_header = (f.bit_values1 & BV1_HEADER_INPUT) && f.input_type == 'E';
    if (exhibit_header) {
        f.input_type = INPUT_DATA;
        header.stored_headers = 1;
        header.interactive_headers = 1;
    }
    f.start_row = static_cast<std::uint8_t>(byte_at(d, 2) >> 5);
    f.start_col = static_cast<std::uint8_t>(byte_at(d, 2) & 0x1F);
    f.end_row = static_cast<std::uint8_t>(byte_at(d, 3) >> 5);
    f.end_col = static_cast<std::uint8_t>(byte_at(d, 3) & 0x1F);
    f.max_input = byte_at(d, 4);
    f.min_input = byte_at(d, 5);
    // A short descriptor names no source and no bar-code types: such a field
    // takes bar codes of every type, with Bar Code Auto Advance. Nothing is
    // taken from bytes the descriptor does not hold.
    f.input_source = SOURCE_BAR_CODE;
    f.barcode_bit_values = BC_ALL | BC_AUTO_ADVANCE;
    if (d.size() > descriptor_min_size) {
        if (d.size() > descriptor_source_at) {
            const std::uint8_t source = byte_at(d, descriptor_source_at);
            f.input_source = (source == 'X' || source == 'S') ? SOURCE_BAR_CODE : source;
        }
        if (d.size() > descriptor_barcode_at + 1)
            f.barcode_bit_values = static_cast<std::uint16_t>(
                (byte_at(d, descriptor_barcode_at) << 8) | byte_at(d, descriptor_barcode_at + 1));
    }

    std::string prompt;
    if (!read_string_data(file, prompt))
        return false;
    if (prompt.size() == 16) {
        prompt += "    ";
        f.end_col = 19;
    }
    if (exhibit_header) {
        if (prompt.size() == 19 || prompt.size() == 20)
            prompt.resize(18);
        prompt += '\r';
        f.default_data_handle = prompt;
    } else {
        f.prompt_string_handle = prompt;
    }

    std::string pattern, mask;
    if (!read_string_data(file, pattern) || !read_string_data(file, mask))
        return false;
    if (f.input_type == INPUT_STAMP) {
        f.display_pattern_handle = convert_stamp_displaypattern(f.prompt_string_handle);
        f.input_mask_handle = convert_stamp_inputmask(f.prompt_string_handle);
    } else {
        f.display_pattern_handle = pattern;
        if (!mask.empty()) {
            const int last = std::toupper(static_cast<unsigned char>(mask.back()));
            if (last == 'F' || last == 'I')
                mask += 'A';
        }
        f.input_mask_handle = mask;
    }

    std::string default_data;
    if (!read_string_data(file, default_data) || !skip_field(file))
        return false;
    if (!exhibit_header)
        f.default_data_handle = default_data;

    std::string lookup, transmit, format;
    if (!read_string_data(file, lookup) || !read_luvan_value(file, transmit) ||
        !read_luvan_value(file, format))
        return false;
    convert_lookup_string(lookup);
    f.lookup_filename_handle = lookup;
    if (!transmit.empty() && transmit[0] == 'Y')
        f.bit_values1 |= BV1_INPUT_TRANSMIT;
    f.output_format = format.empty() ? 0 : byte_at(format, 0);

    std::string prefix_delay, suffix_delay;
    if (!read_string_data(file, f.prefix_text_handle) || !read_luvan_value(file, prefix_delay) ||
        !read_string_data(file, f.suffix_text_handle) || !read_luvan_value(file, suffix_delay))
        return false;
    f.prefix_delay = luvan_delay_value(prefix_delay);
    f.suffix_delay = luvan_delay_value(suffix_delay);
    return true;
}

} // namespace

int convert_luvan_program_bytes(std::span<const std::uint8_t> bytes, PROGRAM_STATE& state)
{
    LUVAN_FILE file{bytes};
    if (read_luvan_frame(file) != luvan_program_kind)
        return 0;
    PROGRAM_HEADER& h = state.program_header;
    h.file_type = 'I';

    std::string name;
    if (!read_luvan_value(file, name))
        return 0;
    set_program_name(h, name);

    std::string c;
    if (!read_luvan_value(file, c) || c.size() < 7)
        return 0;
    const int fields = int{byte_at(c, 0)} + int{byte_at(c, 3)};
    if (fields > max_fields)
        return 0; // more than the terminal holds: not a program it could run
    h.header_count = byte_at(c, 0);
    h.stored_headers = byte_at(c, 1);
    h.interactive_headers = byte_at(c, 2);
    h.record_count = byte_at(c, 3);
    h.stored_records = byte_at(c, 4);
    h.interactive_records = byte_at(c, 5);
    const std::uint8_t c6 = byte_at(c, 6);
    h.bit_values = 0;
    if (c6 & 0x80)
        h.bit_values |= 0x80;
    if (c6 & 0x40)
        h.bit_values |= 0x40;
    if (!(c6 & 0x20))
        h.bit_values |= 0x20;

    std::string sof_delay, eof_delay;
    if (!read_string_data(file, h.sof_text_handle) || !read_luvan_value(file, sof_delay) ||
        !read_string_data(file, h.eof_text_handle) || !read_luvan_value(file, eof_delay))
        return 0;
    h.sof_delay = luvan_delay_value(sof_delay);
    h.eof_delay = luvan_delay_value(eof_delay);

    // The list count follows the fields actually converted, so the model
    // stays consistent when the file ends early; it reaches the counts'
    // sum plus one when all are there.
    state.field_list_total = state.fields.count() + 1;
    for (int n = 0; n < fields; ++n) {
        FIELD_DEFINITION f;
        if (!read_field(file, f, state.fields.empty(), h))
            return 0;
        if (state.lookup_string.empty() && !f.lookup_filename_handle.empty())
            state.lookup_string = f.lookup_filename_handle.substr(0, lookup_string_capacity);
        if (!state.fields.append(std::move(f)))
            return 0;
        state.field_list_total = state.fields.count() + 1;
    }
    return 1;
}

int open_luvan_program_file(const std::string& path)
{
    const std::optional<std::vector<std::uint8_t>> bytes = read_whole_file(path);
    if (!bytes) {
        prompts().message_box("Cannot Open Program File!", "Open File", Icon::Exclamation,
                              Buttons::Ok);
        return 0;
    }
    return convert_luvan_program_bytes(*bytes, program);
}

} // namespace kovra
