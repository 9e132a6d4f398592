#include "program/program_file.h"

#include "common/byte_order.h"
#include "common/checksum.h"
#include "common/hand_over.h"
#include "platform/prompts.h"
#include "platform/temp_file.h"
#include "program/program_rules.h"

#include <optional>

namespace kovra {

bool read_string(PROGRAM_FILE_CURSOR& file, std::string& text, std::size_t capacity)
{
    // Look for the terminator first, so a text that runs to the end or past
    // the capacity leaves both the cursor and the text untouched.
    const std::size_t limit = file.end;
    for (std::size_t i = file.pos; i < limit; ++i) {
        if (file.data[i] == 0) {
            const std::size_t length = i - file.pos;
            if (length > capacity)
                return false;
            text.assign(reinterpret_cast<const char*>(file.data + file.pos), length);
            file.pos = i + 1;
            return true;
        }
        if (i - file.pos >= capacity)
            return false;
    }
    return false;
}

namespace {

constexpr const char* open_caption = "Open File";

// Everything in the data region after the header: the two texts and the
// field records. Reads stop at the cursor's end; a record that does not
// fit, or a text without its terminator within the capacity, ends the read
// and marks the file as malformed. Complete records read before that stay.
bool read_program_body(PROGRAM_FILE_CURSOR& cur)
{
    // The caller has emptied the model; make sure no field of an earlier
    // program is left in front of the ones read.
    free_prog_memory();
    PROGRAM_HEADER& h = program.program_header;
    const std::uint8_t* d = cur.data;
    h.file_size = read_be32(d);
    h.file_type = d[4];
    h.header_count = d[5];
    h.stored_headers = d[6];
    h.interactive_headers = d[7];
    h.record_count = d[8];
    h.stored_records = d[9];
    h.interactive_records = d[10];
    for (std::size_t i = 0; i < name_length; ++i)
        h.name[i] = d[11 + i];
    h.sof_delay = d[20];
    h.eof_delay = d[21];
    h.bit_values = d[22];
    cur.pos = program_header_size;

    if (!read_string(cur, h.sof_text_handle) || !read_string(cur, h.eof_text_handle))
        return false;

    const int named = int{h.header_count} + int{h.record_count};
    program.field_list_total = 1;
    const int to_read = named < max_fields ? named : max_fields;
    for (int n = 0; n < to_read; ++n) {
        if (cur.end - cur.pos < field_record_fixed_size)
            return false;
        FIELD_DEFINITION f;
        const std::uint8_t* r = d + cur.pos;
        f.barcode_bit_values = read_be16(r);
        f.manip_barcode_bit_values = read_be16(r + 2);
        f.bit_values1 = r[4];
        f.input_type = r[5];
        f.start_row = r[6];
        f.start_col = r[7];
        f.end_row = r[8];
        f.end_col = r[9];
        f.max_input = r[10];
        f.min_input = r[11];
        f.input_source = r[12];
        f.output_format = r[13];
        f.prefix_delay = r[14];
        f.suffix_delay = r[15];
        f.bit_values2 = r[16];
        f.strip_leading_chars = r[17];
        f.strip_trailing_chars = r[18];
        f.data_manip_source = r[19];
        cur.pos += field_record_fixed_size;
        for (const FIELD_TEXT& t : field_texts)
            if (!read_string(cur, f.*t.member))
                return false;
        if (program.lookup_string.empty() && !f.lookup_filename_handle.empty())
            program.lookup_string = f.lookup_filename_handle.substr(0, lookup_string_capacity);
        program.fields.append(std::move(f));
        program.field_list_total = program.fields.count() + 1;
    }
    // More fields than a program can hold: the first 250 were read, but
    // the file is not one this system or the terminal can use.
    return named <= max_fields;
}

bool padded_with_zeros(const std::vector<std::uint8_t>& bytes, std::uint64_t data_and_checksum)
{
    if (data_and_checksum >= bytes.size())
        return false;
    for (std::size_t i = static_cast<std::size_t>(data_and_checksum); i < bytes.size(); ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

} // namespace

int open_program_file(void* owner, const std::string& file_name)
{
    std::optional<std::vector<std::uint8_t>> file = read_whole_file(file_name);
    if (!file) {
        prompts().message_box("Cannot Open Program File!", open_caption, Icon::Exclamation,
                              Buttons::Ok);
        return 0;
    }
    return open_program_bytes(owner, std::move(*file), file_name);
}

int open_program_bytes(void* owner, std::vector<std::uint8_t> image, const std::string& file_name)
{
    std::optional<std::vector<std::uint8_t>> file = std::move(image);
    program.lookup_string.clear();
    // Too short to hold the byte count and the kind letter: not a file of
    // this system at all, and nothing the older-model conversion could take.
    if (file->size() < 5)
        return 0;

    // An older-model program is known by its own frame first: its bytes 2
    // to 4 are compressed fields that the rules below would misread (a name
    // beginning with I, R or S would pass for a library).
    if (is_older_model_file(*file, 'I'))
        return hand_overs.convert_older_program ? hand_overs.convert_older_program(owner, file_name)
                                                : 0;

    // A library member's temporary copy, removed on every way out.
    std::optional<TempFile> member;
    std::uint64_t L = read_be32(file->data());
    if (L + 2 != file->size() && !padded_with_zeros(*file, L + 2)) {
        const std::uint8_t kind = (*file)[4];
        if (kind != 'I' && kind != 'R' && kind != 'S')
            return hand_overs.convert_older_program
                       ? hand_overs.convert_older_program(owner, file_name)
                       : 0;
        const int chosen = take_library_member(owner, file_name, 'I', member);
        if (chosen != 1)
            return chosen;
        file = read_whole_file(member->path());
        if (!file) {
            prompts().message_box("Cannot Open Program File!", open_caption, Icon::Exclamation,
                                  Buttons::Ok);
            return 0;
        }
        if (file->size() < 5)
            return 0;
        L = read_be32(file->data());
    }

    const std::vector<std::uint8_t>& bytes = *file;
    if (bytes[4] != 'I')
        return 0;
    // The header must lie inside the data the byte count names.
    const std::size_t data_end = L < bytes.size() ? static_cast<std::size_t>(L) : bytes.size();
    if (data_end < program_header_size)
        return 0;

    PROGRAM_FILE_CURSOR cur{bytes.data(), data_end, 0};
    const bool well_formed = read_program_body(cur);

    if (!isvalid_checksum(bytes, checksum_program)) {
        prompts().message_box("Invalid Checksum in Program File!", "Invalid Checksum",
                              Icon::Exclamation, Buttons::Ok);
        return -1;
    }
    if (!well_formed) {
        // The checksum holds over bytes that do not form a program: nothing
        // usable, so leave the model empty as the caller handed it over.
        free_prog_memory();
        init_programming();
        program.lookup_string.clear();
        program.field_list_total = 1;
        return 0;
    }
    return 1;
}

int open_program_file(const std::string& file_name)
{
    return open_program_file(nullptr, file_name);
}

namespace {

// A text as the file holds it: up to its first zero byte (a zero would end
// it for every reader) and at most the reader's capacity, then the zero.
void append_text(std::vector<std::uint8_t>& out, const std::string& text)
{
    std::size_t n = 0;
    while (n < text.size() && n < program_text_capacity && text[n] != '\0')
        ++n;
    out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
    out.push_back(0);
}

} // namespace

std::vector<std::uint8_t> build_program_image()
{
    const PROGRAM_HEADER& h = program.program_header;
    std::vector<std::uint8_t> out;
    out.reserve(1024);
    append_be32(out, 0); // the byte count, filled in below
    out.push_back(h.file_type);
    out.push_back(h.header_count);
    out.push_back(h.stored_headers);
    out.push_back(h.interactive_headers);
    out.push_back(h.record_count);
    out.push_back(h.stored_records);
    out.push_back(h.interactive_records);
    out.insert(out.end(), h.name.begin(), h.name.end());
    out.push_back(h.sof_delay);
    out.push_back(h.eof_delay);
    out.push_back(h.bit_values);
    append_text(out, h.sof_text_handle);
    append_text(out, h.eof_text_handle);
    for (const FIELD_DEFINITION& f : program.fields) {
        append_be16(out, f.barcode_bit_values);
        append_be16(out, f.manip_barcode_bit_values);
        out.push_back(f.bit_values1);
        out.push_back(f.input_type);
        out.push_back(f.start_row);
        out.push_back(f.start_col);
        out.push_back(f.end_row);
        out.push_back(f.end_col);
        out.push_back(f.max_input);
        out.push_back(f.min_input);
        out.push_back(f.input_source);
        out.push_back(f.output_format);
        out.push_back(f.prefix_delay);
        out.push_back(f.suffix_delay);
        out.push_back(f.bit_values2);
        out.push_back(f.strip_leading_chars);
        out.push_back(f.strip_trailing_chars);
        out.push_back(f.data_manip_source);
        for (const FIELD_TEXT& t : field_texts)
            append_text(out, f.*t.member);
    }
    const std::uint32_t L = static_cast<std::uint32_t>(out.size());
    out[0] = static_cast<std::uint8_t>(L >> 24);
    out[1] = static_cast<std::uint8_t>(L >> 16);
    out[2] = static_cast<std::uint8_t>(L >> 8);
    out[3] = static_cast<std::uint8_t>(L);
    append_checksum(out, checksum_program);
    return out;
}

namespace {

int refuse(const RULE_FAILURE& failure)
{
    prompts().message_box(failure.message, failure.caption, Icon::Exclamation, Buttons::Ok);
    return 0;
}

} // namespace

int save_program_file(const std::string& file_name)
{
    if (auto refusal = save_refusal_before_encoding())
        return refuse(*refusal);

    count_header_and_record_fields();
    const ENCODE_NOTES notes = encode_global_data_options();

    if (auto refusal = save_refusal_after_encoding(notes))
        return refuse(*refusal);

    // The whole image, checksum included, is built first and then written
    // in one go through a temporary file: the old file is replaced only
    // after a complete, checked write.
    std::vector<std::uint8_t> image = build_program_image();
    if (!write_file_atomically(file_name, image))
        return refuse({7, file_creation_error_text, save_caption, Icon::Exclamation});
    program.program_header.file_size = static_cast<std::uint32_t>(image.size() - 2);
    return 1;
}

} // namespace kovra
