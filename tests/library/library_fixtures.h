#pragma once
// System files made from bytes for the library tests: program, lookup and
// setup files with correct byte counts and checksums, of any chosen size,
// and the fixture that resets the library's state around every test.

#include "common/byte_order.h"
#include "common/checksum.h"
#include "common/directories.h"
#include "library/library_extract.h"
#include "library/library_list.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace kovra::test {

using Bytes = std::vector<std::uint8_t>;

inline void put_be32(Bytes& b, std::size_t at, std::uint32_t v)
{
    b[at] = static_cast<std::uint8_t>(v >> 24);
    b[at + 1] = static_cast<std::uint8_t>(v >> 16);
    b[at + 2] = static_cast<std::uint8_t>(v >> 8);
    b[at + 3] = static_cast<std::uint8_t>(v);
}

inline Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Bytes zeros(std::size_t n)
{
    return Bytes(n, 0);
}

// A program without fields whose start and end texts fill it to the stated
// size (at least 25: the header and two empty texts), checksum appended.
inline Bytes program_file(const std::string& name, std::uint32_t stated_size = 25)
{
    Bytes b(23, 0);
    b[4] = 'I';
    for (std::size_t i = 0; i < name.size() && i < 9; ++i)
        b[11 + i] = static_cast<std::uint8_t>(name[i]);
    b[22] = 0x20;
    // Texts of printable bytes, each at most 250 long, to reach the size.
    std::size_t text_bytes = stated_size - 25;
    const std::size_t first = text_bytes > 250 ? 250 : text_bytes;
    b.insert(b.end(), first, 'a');
    b.push_back(0);
    b.insert(b.end(), text_bytes - first, 'b');
    b.push_back(0);
    put_be32(b, 0, static_cast<std::uint32_t>(b.size()));
    append_checksum(b, checksum_program);
    return b;
}

// A lookup system file: the header, then the records, file size = length.
inline Bytes lookup_file(const std::string& name, const std::vector<std::string>& records)
{
    Bytes b(22, 0);
    b[4] = 'R';
    for (std::size_t i = 0; i < name.size() && i < 8; ++i)
        b[5 + i] = static_cast<std::uint8_t>(name[i]);
    for (const std::string& r : records) {
        std::uint8_t sum = static_cast<std::uint8_t>(255 + r.size());
        for (char c : r)
            sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(c));
        b.push_back(255);
        b.push_back(sum);
        b.push_back(static_cast<std::uint8_t>(r.size()));
        b.insert(b.end(), r.begin(), r.end());
    }
    put_be32(b, 0, static_cast<std::uint32_t>(b.size()));
    put_be32(b, 16, static_cast<std::uint32_t>(records.size()));
    append_checksum(b, checksum_header_slot);
    return b;
}

// A lookup file of exactly the given size (at least 25): records of up to
// 80 characters fill it.
inline Bytes lookup_file_of_size(const std::string& name, std::size_t size)
{
    std::vector<std::string> records;
    std::size_t left = size - 22;
    while (left > 0) {
        // A record takes 3 bytes besides its text; never leave 1 or 2.
        std::size_t text = left <= 83 ? left - 3 : 80;
        if (left > 83 && left - 83 < 3)
            text = 77;
        records.push_back(std::string(text, static_cast<char>('A' + records.size() % 26)));
        left -= text + 3;
    }
    return lookup_file(name, records);
}

// A setup file: 68 option bytes, six empty texts but the modem string,
// checksum over the whole file appended.
inline Bytes setup_file(std::uint8_t option_fill = 1)
{
    Bytes b(5, 0);
    b[4] = 'S';
    b.insert(b.end(), 68, option_fill);
    const std::string texts[6] = {"", "", "", "AT&F&C1", "", ""};
    for (const std::string& t : texts) {
        b.insert(b.end(), t.begin(), t.end());
        b.push_back(0);
    }
    put_be32(b, 0, static_cast<std::uint32_t>(b.size()));
    append_checksum(b, checksum_whole_file);
    return b;
}

inline Bytes slice(const Bytes& b, std::uint64_t offset, std::uint64_t length)
{
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(offset),
                 b.begin() + static_cast<std::ptrdiff_t>(offset + length));
}

// Puts the library's state, the working directories and the member
// chooser back to their start around every test; temporary files go to a
// folder of the test's own, so a test can see none is left behind.
class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_library_state();
        library_hooks = LIBRARY_HOOKS{};
        directories = DIRECTORIES{};
        const char* old = std::getenv("TMPDIR");
        had_tmpdir_ = old != nullptr;
        if (old)
            old_tmpdir_ = old;
        ::setenv("TMPDIR", tmp_.path().c_str(), 1);
    }
    void TearDown() override
    {
        reset_library_state();
        library_hooks = LIBRARY_HOOKS{};
        directories = DIRECTORIES{};
        if (had_tmpdir_)
            ::setenv("TMPDIR", old_tmpdir_.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

    ScriptedPrompts prompts_;
    TempDir dir_;
    TempDir tmp_;

private:
    bool had_tmpdir_ = false;
    std::string old_tmpdir_;
};

} // namespace kovra::test
