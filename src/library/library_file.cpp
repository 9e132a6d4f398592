#include "library/library_file.h"

#include "common/byte_order.h"
#include "common/paths.h"

#include <cctype>

namespace kovra {

namespace {

char upper(char c)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool is_kind_letter(char c, KindLetters letters)
{
    const char k = letters == KindLetters::either_case ? upper(c) : c;
    return k == 'I' || k == 'R' || k == 'S';
}

// The name field at name_offset within the member, up to its first zero
// byte; only bytes inside the member are read.
std::string name_in_member(const std::uint8_t* data, const LIBRARY_MEMBER& m,
                           std::size_t name_offset)
{
    std::string name;
    for (std::size_t i = 0; i < member_name_size; ++i) {
        const std::uint64_t at = name_offset + i;
        if (at >= m.length)
            break;
        const std::uint8_t c = data[m.offset + at];
        if (c == 0)
            break;
        name.push_back(static_cast<char>(c));
    }
    return name;
}

bool all_zero(const std::uint8_t* data, std::size_t from, std::size_t size)
{
    for (std::size_t i = from; i < size; ++i)
        if (data[i] != 0)
            return false;
    return true;
}

} // namespace

char LIBRARY_MEMBER::kind() const
{
    return upper(type_letter);
}

std::uint64_t LIBRARY_WALK::members_end() const
{
    if (members.empty())
        return 0;
    return members.back().offset + members.back().length;
}

std::uint64_t member_length(char type_letter, std::uint32_t stated_size)
{
    switch (upper(type_letter)) {
    case 'I':
    case 'S':
        return std::uint64_t{stated_size} + 2;
    case 'R':
        return stated_size;
    default:
        return 0;
    }
}

LIBRARY_WALK walk_library(const std::uint8_t* data, std::size_t size, KindLetters letters)
{
    LIBRARY_WALK walk;
    std::uint64_t at = 0;
    for (;;) {
        walk.end_offset = at;
        if (size - at < 4) {
            walk.end = LibraryEnd::end_of_file;
            return walk;
        }
        const std::uint32_t stated = read_be32(data + at);
        if (stated == 0) {
            walk.end = all_zero(data, static_cast<std::size_t>(at), size) ? LibraryEnd::padding
                                                                          : LibraryEnd::zero_size;
            return walk;
        }
        if (size - at < system_header_size) {
            walk.end = LibraryEnd::truncated;
            return walk;
        }
        const char letter = static_cast<char>(data[at + kind_letter_offset]);
        if (!is_kind_letter(letter, letters)) {
            walk.end = LibraryEnd::bad_type;
            return walk;
        }
        LIBRARY_MEMBER m;
        m.offset = at;
        m.type_letter = letter;
        m.length = member_length(letter, stated);
        // A member shorter than its own header would make the next one start
        // inside it: nothing a writer of these files produces.
        if (m.length < system_header_size) {
            walk.end = LibraryEnd::too_short;
            return walk;
        }
        if (m.length > size - at) {
            walk.end = LibraryEnd::truncated;
            return walk;
        }
        if (m.kind() == 'I')
            m.name = name_in_member(data, m, program_name_offset);
        else if (m.kind() == 'R')
            m.name = name_in_member(data, m, lookup_name_offset);
        walk.members.push_back(std::move(m));
        at += walk.members.back().length;
    }
}

LIBRARY_WALK walk_library(const std::vector<std::uint8_t>& bytes, KindLetters letters)
{
    return walk_library(bytes.data(), bytes.size(), letters);
}

bool is_null_padded(const std::vector<std::uint8_t>& bytes, std::uint64_t position)
{
    if (position >= bytes.size())
        return false;
    return all_zero(bytes.data(), static_cast<std::size_t>(position), bytes.size());
}

const char* member_kind_name(const LIBRARY_MEMBER& member)
{
    switch (member.kind()) {
    case 'I':
        return "program";
    case 'R':
        return "lookup";
    default:
        return "setup";
    }
}

std::string member_file_name(const LIBRARY_MEMBER& member, const std::string& library_path)
{
    switch (member.kind()) {
    case 'I':
        return member.name + ".PGK";
    case 'R':
        return member.name + ".LKK";
    default: {
        std::string base = bare_name(library_path);
        const auto dot = base.find_last_of('.');
        if (dot != std::string::npos)
            base.erase(dot);
        return base + ".CFK";
    }
    }
}

} // namespace kovra
