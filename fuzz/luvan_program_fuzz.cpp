// The older-model program conversion on arbitrary bytes: every input must
// give one of its answers and leave the model within its limits, a program
// that converted must make a program file of this system, and the field
// decoder walked over the input must keep to the caller's capacity.

#include "convert/compressed_field.h"
#include "convert/luvan_frame.h"
#include "convert/luvan_program.h"
#include "convert/luvan_strings.h"
#include "program/program_file.h"
#include "program/program_model.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace kovra;

bool model_within_limits()
{
    if (program.fields.count() > max_fields ||
        program.field_list_total != program.fields.count() + 1)
        return false;
    if (program.lookup_string.size() > lookup_string_capacity)
        return false;
    const PROGRAM_HEADER& h = program.program_header;
    if (h.sof_text_handle.size() > program_text_capacity ||
        h.eof_text_handle.size() > program_text_capacity || h.sof_delay > 99 || h.eof_delay > 99)
        return false;
    for (const FIELD_DEFINITION& f : program.fields) {
        for (const FIELD_TEXT& t : field_texts) {
            const std::string& text = f.*t.member;
            if (text.size() > program_text_capacity || text.find('\0') != std::string::npos)
                return false;
        }
        if (f.lookup_filename_handle.size() > luvan_converted_text_max_length ||
            f.prefix_delay > 99 || f.suffix_delay > 99)
            return false;
    }
    return true;
}

// Every field of the input in a row, decoded at a capacity taken from the
// input itself.
void walk_fields(std::span<const std::uint8_t> bytes)
{
    LUVAN_FILE file{bytes};
    COMPRESSED_FIELD field;
    const std::size_t capacity = bytes.empty() ? 0 : bytes[0] % 64;
    while (read_compressed_field(file, field) >= 0) {
        if (field.size > field.bytes.size() || file.pos > bytes.size())
            __builtin_trap();
        std::string text;
        const std::uint16_t count = decompress_string(&text, field, capacity);
        if (text.size() > capacity || decompress_string(nullptr, field, capacity) != count)
            __builtin_trap();
        if (count != text.size() + 1 && count != 2)
            __builtin_trap();
    }
}

// The input with its first two bytes rewritten to state its own length, so
// that mutations which change the size still reach the body.
std::vector<std::uint8_t> reframed(std::span<const std::uint8_t> bytes)
{
    std::vector<std::uint8_t> out(bytes.begin(), bytes.end());
    if (out.size() >= 2) {
        out[0] = static_cast<std::uint8_t>((out.size() - 1) & 0xFF);
        out[1] = static_cast<std::uint8_t>(((out.size() - 1) >> 8) & 0xFF);
    }
    return out;
}

} // namespace

namespace {

void convert_one(std::span<const std::uint8_t> bytes)
{
    (void)is_luvan_program_file(bytes);

    program = PROGRAM_STATE{};
    init_programming();
    const int result = convert_luvan_program_bytes(bytes);
    if (result != 0 && result != 1)
        __builtin_trap();
    if (!model_within_limits())
        __builtin_trap();
    if (result == 1) {
        // What was converted is a program file of this system, never taken
        // for an older-model one.
        const std::vector<std::uint8_t> image = build_program_image();
        if (!is_own_system_file(image) || is_luvan_program_file(image))
            __builtin_trap();
    }
    program = PROGRAM_STATE{};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    walk_fields(bytes);
    convert_one(bytes);
    convert_one(reframed(bytes));
    return 0;
}
