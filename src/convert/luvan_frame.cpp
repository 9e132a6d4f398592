#include "convert/luvan_frame.h"

#include "common/byte_order.h"
#include "common/checksum.h"

namespace kovra {

bool luvan_frame_length_matches(std::span<const std::uint8_t> file)
{
    if (file.size() < 2)
        return false;
    const unsigned stated = unsigned{file[0]} | (unsigned{file[1]} << 8);
    return ((stated + 1) & 0xFFFF) == (file.size() & 0xFFFF);
}

char luvan_kind_of(std::span<const std::uint8_t> file)
{
    LUVAN_FILE cursor{file, 2};
    COMPRESSED_FIELD field;
    if (read_compressed_field(cursor, field) < 0 || !field_is_complete(field))
        return 0;
    std::string kind;
    decompress_string(&kind, field, 1);
    return kind.empty() ? '\0' : kind[0];
}

char luvan_file_kind(std::span<const std::uint8_t> file)
{
    if (!luvan_frame_length_matches(file))
        return 0;
    const char kind = luvan_kind_of(file);
    switch (kind) {
    case luvan_program_kind:
    case luvan_setup_kind:
    case luvan_transmit_kind:
    case luvan_lookup_kind:
        return kind;
    default:
        return 0;
    }
}

const char* luvan_kind_name(char kind)
{
    switch (kind) {
    case luvan_program_kind:
        return "older-model program";
    case luvan_setup_kind:
        return "older-model setup";
    case luvan_transmit_kind:
        return "older-model transmit";
    case luvan_lookup_kind:
        return "older-model lookup";
    default:
        return nullptr;
    }
}

bool is_own_system_file(std::span<const std::uint8_t> file)
{
    if (file.size() < 5)
        return false;
    const std::uint64_t L = read_be32(file.data());
    switch (file[4]) {
    case 'I':
    case 'S': {
        // The checksum follows the L bytes of data.
        if (L < 5 || L + 2 > file.size())
            return false;
        const int mode = file[4] == 'I' ? checksum_program : checksum_whole_file;
        const auto at = static_cast<std::size_t>(L);
        const std::uint16_t stored = read_be16(file.data() + at);
        return compute_checksum(file.data(), file.size(), at, mode) == stored;
    }
    case 'R': {
        // The stated size is the whole file; the checksum sits in the header.
        if (L < 22 || L > file.size())
            return false;
        const std::uint16_t stored = read_be16(file.data() + 20);
        return compute_checksum(file.data(), file.size(), static_cast<std::size_t>(L),
                                checksum_header_slot) == stored;
    }
    default:
        return false;
    }
}

namespace {

bool is_luvan_file_of(std::span<const std::uint8_t> file, char kind)
{
    return luvan_frame_length_matches(file) && luvan_kind_of(file) == kind &&
           !is_own_system_file(file);
}

} // namespace

bool is_luvan_program_file(std::span<const std::uint8_t> file)
{
    return is_luvan_file_of(file, luvan_program_kind);
}

bool is_luvan_setup_file(std::span<const std::uint8_t> file)
{
    return is_luvan_file_of(file, luvan_setup_kind);
}

bool is_luvan_lookup_file(std::span<const std::uint8_t> file)
{
    return is_luvan_file_of(file, luvan_lookup_kind);
}

char read_luvan_frame(LUVAN_FILE& file)
{
    if (!luvan_frame_length_matches(file.data))
        return 0;
    file.pos = 2;
    COMPRESSED_FIELD field;
    if (read_compressed_field(file, field) < 0 || !field_is_complete(field))
        return 0;
    std::string kind;
    decompress_string(&kind, field, 1);
    return kind.empty() ? '\0' : kind[0];
}

bool read_luvan_value(LUVAN_FILE& file, std::string& value, std::size_t capacity)
{
    COMPRESSED_FIELD field;
    value.clear();
    if (read_compressed_field(file, field) < 0 || !field_is_complete(field))
        return false;
    decompress_string(&value, field, capacity);
    return true;
}

std::uint8_t luvan_delay_value(const std::string& value)
{
    unsigned n = 0;
    for (const char c : value) {
        if (c < '0' || c > '9')
            break;
        n = n * 10 + static_cast<unsigned>(c - '0');
        if (n > 99)
            return 99;
    }
    return static_cast<std::uint8_t>(n);
}

} // namespace kovra
