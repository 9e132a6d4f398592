#pragma once
// The library file (.LBK): program, lookup and setup files back to back,
// each starting with the header they all share (a big-endian stated size and
// a kind letter). There is no directory: a member's length follows from its
// stated size and its kind, and the walk from one member to the next is all
// there is to find them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kovra {

// Offsets of the header every system file shares, and of the names the
// program and lookup kinds carry.
constexpr std::size_t system_header_size = 5; // stated size + kind letter
constexpr std::size_t kind_letter_offset = 4;
constexpr std::size_t program_name_offset = 11;
constexpr std::size_t lookup_name_offset = 5;
constexpr std::size_t member_name_size = 9;

// Whether the walk takes the kind letters only in upper case (the
// librarian, which rebuilds its list from them) or in either case (the
// member chooser of the readers).
enum class KindLetters { upper_case, either_case };

struct LIBRARY_MEMBER {
    std::uint64_t offset = 0; // from the start of the library
    std::uint64_t length = 0;
    char type_letter = 0; // as the file holds it
    std::string name;     // program or lookup name, empty for a setup
    // 'I', 'R' or 'S': the kind letter in upper case.
    char kind() const;
};

// How a walk ended. Only the first two are the end of a sound library.
enum class LibraryEnd {
    end_of_file, // fewer than four bytes left after the last member
    padding,     // a stated size of 0 with nothing but zero bytes after it
    zero_size,   // a stated size of 0 followed by other data: unreachable
    bad_type,    // a kind letter that is none of the three
    truncated,   // a member whose length runs past the end of the file
    too_short,   // a member too short to hold its own header
};

struct LIBRARY_WALK {
    std::vector<LIBRARY_MEMBER> members;
    LibraryEnd end = LibraryEnd::end_of_file;
    std::uint64_t end_offset = 0; // where the walk stopped
    bool sound() const { return end == LibraryEnd::end_of_file || end == LibraryEnd::padding; }
    // The end of the last member: every byte before it belongs to one.
    std::uint64_t members_end() const;
};

// The member's length for a kind letter (either case) and stated size:
// S + 2 for programs and setups (their checksum follows), S for lookup
// files (theirs lies inside the header); 0 for any other letter.
std::uint64_t member_length(char type_letter, std::uint32_t stated_size);

// The bytes of a library as a walk reads them: a few at a time, so that a
// large library on disk is walked without being read whole.
class LibraryBytes {
public:
    virtual ~LibraryBytes() = default;
    virtual std::uint64_t size() const = 0;
    // The n bytes at offset into dest; false when they are not all there
    // or cannot be read.
    virtual bool read(std::uint64_t offset, std::uint8_t* dest, std::size_t n) const = 0;
    // True when every byte from offset to the end is zero.
    virtual bool zero_from(std::uint64_t offset) const = 0;
};

// A library on disk, read a few bytes at a time: a walk reads the members'
// headers and names only, so that a large library is never read whole. The
// file is opened without waiting (a FIFO is no library).
class LibraryFileBytes : public LibraryBytes {
public:
    explicit LibraryFileBytes(const std::string& path);
    ~LibraryFileBytes() override;
    LibraryFileBytes(const LibraryFileBytes&) = delete;
    LibraryFileBytes& operator=(const LibraryFileBytes&) = delete;
    // False when the file cannot be opened or is not a regular file.
    bool is_open() const { return fd_ >= 0; }
    std::uint64_t size() const override { return size_; }
    bool read(std::uint64_t offset, std::uint8_t* dest, std::size_t n) const override;
    bool zero_from(std::uint64_t offset) const override;
    // The bytes [offset, offset + length) written to fd, in blocks.
    bool copy_to(int fd, std::uint64_t offset, std::uint64_t length) const;

private:
    std::uint64_t size_ = 0;
    int fd_ = -1;
};

// Walks the library from offset 0, as walk_library below.
LIBRARY_WALK walk_library(const LibraryBytes& bytes, KindLetters letters);

// Walks the library image from offset 0. Every read is bounded by size; a
// member is listed only when all of its bytes are there.
LIBRARY_WALK walk_library(const std::uint8_t* data, std::size_t size, KindLetters letters);
LIBRARY_WALK walk_library(const std::vector<std::uint8_t>& bytes, KindLetters letters);

// True when at least one byte follows position and every byte from
// position to the end is zero: padding a block transfer added after a
// single file, as opposed to the next member of a library.
bool is_null_padded(const std::vector<std::uint8_t>& bytes, std::uint64_t position);

// "program", "lookup" or "setup": how kovra-tool names a member's kind.
const char* member_kind_name(const LIBRARY_MEMBER& member);

// The name a member file has in a library's folder: the program name with
// ".PGK", the lookup name with ".LKK", the library's own base name (no
// folder, no extension) with ".CFK" for a setup.
std::string member_file_name(const LIBRARY_MEMBER& member, const std::string& library_path);

} // namespace kovra
