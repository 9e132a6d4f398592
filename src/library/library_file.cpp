#include "library/library_file.h"

#include "common/byte_order.h"
#include "common/paths.h"
#include "platform/temp_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <unistd.h>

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
std::string name_in_member(const LibraryBytes& bytes, const LIBRARY_MEMBER& m,
                           std::size_t name_offset)
{
    std::uint8_t field[member_name_size] = {};
    std::uint64_t n = 0;
    if (name_offset < m.length)
        n = std::min<std::uint64_t>(member_name_size, m.length - name_offset);
    if (!bytes.read(m.offset + name_offset, field, static_cast<std::size_t>(n)))
        return std::string();
    std::string name;
    for (std::size_t i = 0; i < n && field[i] != 0; ++i)
        name.push_back(static_cast<char>(field[i]));
    return name;
}

bool all_zero(const std::uint8_t* data, std::size_t from, std::size_t size)
{
    for (std::size_t i = from; i < size; ++i)
        if (data[i] != 0)
            return false;
    return true;
}

// A library image in memory.
class MemoryBytes : public LibraryBytes {
public:
    MemoryBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint64_t size() const override { return size_; }
    bool read(std::uint64_t offset, std::uint8_t* dest, std::size_t n) const override
    {
        if (offset > size_ || n > size_ - offset)
            return false;
        std::copy(data_ + offset, data_ + offset + n, dest);
        return true;
    }
    bool zero_from(std::uint64_t offset) const override
    {
        return offset <= size_ && all_zero(data_, static_cast<std::size_t>(offset), size_);
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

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

LibraryFileBytes::LibraryFileBytes(const std::string& path) : fd_(open_regular_file(path, &size_))
{
}

LibraryFileBytes::~LibraryFileBytes()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool LibraryFileBytes::read(std::uint64_t offset, std::uint8_t* dest, std::size_t n) const
{
    if (fd_ < 0 || offset > size_ || n > size_ - offset)
        return false;
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(fd_, dest + done, n - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

bool LibraryFileBytes::zero_from(std::uint64_t offset) const
{
    std::vector<std::uint8_t> block(64 * 1024);
    while (offset < size_) {
        const auto n =
            static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), size_ - offset));
        if (!read(offset, block.data(), n))
            return false;
        if (!all_zero(block.data(), 0, n))
            return false;
        offset += n;
    }
    return true;
}

bool LibraryFileBytes::copy_to(int fd, std::uint64_t offset, std::uint64_t length) const
{
    std::vector<std::uint8_t> block(64 * 1024);
    while (length > 0) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), length));
        if (!read(offset, block.data(), n))
            return false;
        for (std::size_t done = 0; done < n;) {
            const ssize_t w = ::write(fd, block.data() + done, n - done);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return false;
            done += static_cast<std::size_t>(w);
        }
        offset += n;
        length -= n;
    }
    return true;
}

LIBRARY_WALK walk_library(const std::uint8_t* data, std::size_t size, KindLetters letters)
{
    return walk_library(MemoryBytes(data, size), letters);
}

LIBRARY_WALK walk_library(const LibraryBytes& bytes, KindLetters letters)
{
    const std::uint64_t size = bytes.size();
    LIBRARY_WALK walk;
    std::uint64_t at = 0;
    for (;;) {
        walk.end_offset = at;
        std::uint8_t header[system_header_size] = {};
        if (size - at < 4 || !bytes.read(at, header, 4)) {
            walk.end = LibraryEnd::end_of_file;
            return walk;
        }
        const std::uint32_t stated = read_be32(header);
        if (stated == 0) {
            walk.end = bytes.zero_from(at) ? LibraryEnd::padding : LibraryEnd::zero_size;
            return walk;
        }
        if (size - at < system_header_size ||
            !bytes.read(at + kind_letter_offset, header + kind_letter_offset, 1)) {
            walk.end = LibraryEnd::truncated;
            return walk;
        }
        const char letter = static_cast<char>(header[kind_letter_offset]);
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
            m.name = name_in_member(bytes, m, program_name_offset);
        else if (m.kind() == 'R')
            m.name = name_in_member(bytes, m, lookup_name_offset);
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
