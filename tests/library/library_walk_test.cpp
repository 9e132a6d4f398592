#include "library/library_file.h"
#include "library_fixtures.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

using test::Bytes;
using test::lookup_file;
using test::lookup_file_of_size;
using test::program_file;
using test::setup_file;
using test::zeros;
using test::operator+;

TEST(LibraryFixtures, LookupBuilderMakesTheKnownPartsFile)
{
    // The lookup file PARTS with the records abc, hello world and an empty
    // one, as the terminal's software knows it.
    const Bytes parts = {0x00, 0x00, 0x00, 0x2D, 0x52, 0x50, 0x41, 0x52, 0x54, 0x53, 0x00, 0x00,
                         0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x83, 0xAE, 0xFF, 0x28,
                         0x03, 0x61, 0x62, 0x63, 0xFF, 0x66, 0x0B, 0x68, 0x65, 0x6C, 0x6C, 0x6F,
                         0x20, 0x77, 0x6F, 0x72, 0x6C, 0x64, 0xFF, 0xFF, 0x00};
    EXPECT_EQ(lookup_file("PARTS", {"abc", "hello world", ""}), parts);
    EXPECT_EQ(lookup_file_of_size("SIZED", 300).size(), 300u);
    EXPECT_EQ(program_file("SIZED", 500).size(), 502u);
    EXPECT_EQ(setup_file().size(), 88u); // the shape of the default setup
}

TEST(LibraryWalk, LookupThenProgramIsTheEightHundredTwoByteLibrary)
{
    const Bytes lib = lookup_file_of_size("STOCK", 300) + program_file("COUNT", 500);
    ASSERT_EQ(lib.size(), 802u);
    for (KindLetters letters : {KindLetters::upper_case, KindLetters::either_case}) {
        const LIBRARY_WALK walk = walk_library(lib, letters);
        ASSERT_EQ(walk.members.size(), 2u);
        EXPECT_EQ(walk.members[0].offset, 0u);
        EXPECT_EQ(walk.members[0].length, 300u);
        EXPECT_EQ(walk.members[0].kind(), 'R');
        EXPECT_EQ(walk.members[0].name, "STOCK");
        EXPECT_EQ(walk.members[1].offset, 300u);
        EXPECT_EQ(walk.members[1].length, 502u);
        EXPECT_EQ(walk.members[1].kind(), 'I');
        EXPECT_EQ(walk.members[1].name, "COUNT");
        EXPECT_EQ(walk.end, LibraryEnd::end_of_file);
        EXPECT_TRUE(walk.sound());
        EXPECT_EQ(walk.members_end(), 802u);
    }
}

TEST(LibraryWalk, MemberLengthFollowsTheKind)
{
    EXPECT_EQ(member_length('I', 500), 502u);
    EXPECT_EQ(member_length('s', 86), 88u);
    EXPECT_EQ(member_length('R', 300), 300u);
    EXPECT_EQ(member_length('X', 300), 0u);
    // The largest stated size does not wrap around.
    EXPECT_EQ(member_length('I', 0xFFFFFFFFu), 0x100000001u);
}

TEST(LibraryWalk, NamesAreReadUpToTheirZeroAndWithinNineBytes)
{
    Bytes p = program_file("NINECHARS");
    EXPECT_EQ(walk_library(p, KindLetters::upper_case).members.at(0).name, "NINECHARS");
    // A lookup name field without a zero ends after nine bytes.
    Bytes l = lookup_file("ABCDEFGH", {"x"});
    l[13] = 'Z';
    EXPECT_EQ(walk_library(l, KindLetters::upper_case).members.at(0).name, "ABCDEFGHZ");
    EXPECT_EQ(walk_library(setup_file(), KindLetters::upper_case).members.at(0).name, "");
}

struct WalkCase {
    const char* what;
    Bytes library;
    KindLetters letters;
    std::size_t members;
    LibraryEnd end;
    std::uint64_t end_offset;
};

Bytes with_stated_size(Bytes b, std::uint32_t size)
{
    test::put_be32(b, 0, size);
    return b;
}

Bytes with_letter(Bytes b, char letter)
{
    b[4] = static_cast<std::uint8_t>(letter);
    return b;
}

std::vector<WalkCase> walk_cases()
{
    const Bytes p = program_file("ONE");
    const Bytes l = lookup_file("TWO", {"abc"});
    const Bytes s = setup_file();
    const std::uint64_t pl = p.size();
    return {
        {"empty file", {}, KindLetters::upper_case, 0, LibraryEnd::end_of_file, 0},
        {"three members", p + l + s, KindLetters::upper_case, 3, LibraryEnd::end_of_file,
         p.size() + l.size() + s.size()},
        {"second member X", p + with_letter(l, 'X'), KindLetters::upper_case, 1,
         LibraryEnd::bad_type, pl},
        {"lower case, librarian", p + with_letter(l, 'r'), KindLetters::upper_case, 1,
         LibraryEnd::bad_type, pl},
        {"lower case, chooser", p + with_letter(l, 'r'), KindLetters::either_case, 2,
         LibraryEnd::end_of_file, pl + l.size()},
        {"stated size past the end", p + with_stated_size(l, 100000), KindLetters::upper_case, 1,
         LibraryEnd::truncated, pl},
        {"largest stated size", with_stated_size(p, 0xFFFFFFFFu), KindLetters::either_case, 0,
         LibraryEnd::truncated, 0},
        {"size 0 in the middle", p + zeros(4) + l, KindLetters::upper_case, 1,
         LibraryEnd::zero_size, pl},
        {"zero padding at the end", p + l + zeros(128), KindLetters::upper_case, 2,
         LibraryEnd::padding, pl + l.size()},
        {"padding after a member", p + zeros(61) + l, KindLetters::upper_case, 1,
         LibraryEnd::zero_size, pl},
        {"three bytes left", p + Bytes{1, 2, 3}, KindLetters::upper_case, 1,
         LibraryEnd::end_of_file, pl},
        {"size without its letter", p + Bytes{0, 0, 0, 9}, KindLetters::upper_case, 1,
         LibraryEnd::truncated, pl},
        {"lookup shorter than its header", p + Bytes{0, 0, 0, 4, 'R'}, KindLetters::upper_case, 1,
         LibraryEnd::too_short, pl},
        {"program of stated size 1", Bytes{0, 0, 0, 1, 'I'} + p, KindLetters::upper_case, 0,
         LibraryEnd::too_short, 0},
    };
}

TEST(LibraryWalk, EveryShapeOfLibraryGivesAnAnswer)
{
    for (const WalkCase& c : walk_cases()) {
        SCOPED_TRACE(c.what);
        const LIBRARY_WALK walk = walk_library(c.library, c.letters);
        EXPECT_EQ(walk.members.size(), c.members);
        EXPECT_EQ(static_cast<int>(walk.end), static_cast<int>(c.end));
        EXPECT_EQ(walk.end_offset, c.end_offset);
    }
}

TEST(LibraryWalk, ManyTinyMembersAreAllFound)
{
    // Lookup members of five bytes: the smallest a member can be.
    const Bytes tiny = {0, 0, 0, 5, 'R'};
    Bytes lib;
    for (int i = 0; i < 50000; ++i)
        lib = std::move(lib) + tiny;
    const LIBRARY_WALK walk = walk_library(lib, KindLetters::upper_case);
    EXPECT_EQ(walk.members.size(), 50000u);
    EXPECT_TRUE(walk.sound());
    EXPECT_EQ(walk.members.back().offset, 5u * 49999u);
    EXPECT_EQ(walk.members.back().name, "");
}

// Every member lies inside the file, they follow each other from offset 0,
// and the walk stops where the last one ends (or at the first byte it
// could not take).
void expect_consistent(const Bytes& lib, const LIBRARY_WALK& walk)
{
    std::uint64_t at = 0;
    for (const LIBRARY_MEMBER& m : walk.members) {
        EXPECT_EQ(m.offset, at);
        EXPECT_GE(m.length, system_header_size);
        EXPECT_LE(m.offset + m.length, lib.size());
        at = m.offset + m.length;
    }
    EXPECT_EQ(walk.end_offset, at);
    EXPECT_LE(walk.end_offset, lib.size());
}

TEST(LibraryWalk, EveryTruncatedPrefixOfEveryFixtureGivesAnAnswer)
{
    std::vector<Bytes> fixtures;
    for (const WalkCase& c : walk_cases())
        fixtures.push_back(c.library);
    fixtures.push_back(lookup_file_of_size("STOCK", 300) + program_file("COUNT", 500));
    for (const Bytes& whole : fixtures) {
        const std::size_t full = walk_library(whole, KindLetters::either_case).members.size();
        for (std::size_t n = 0; n <= whole.size(); ++n) {
            const Bytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
            for (KindLetters letters : {KindLetters::upper_case, KindLetters::either_case}) {
                const LIBRARY_WALK walk = walk_library(prefix, letters);
                expect_consistent(prefix, walk);
                EXPECT_LE(walk.members.size(), full);
            }
        }
    }
}

TEST(LibraryWalk, ACutInsideAMemberIsNotTheEndOfASoundLibrary)
{
    const Bytes lib = program_file("ONE") + lookup_file("TWO", {"abc"});
    const Bytes cut(lib.begin(), lib.end() - 1);
    const LIBRARY_WALK walk = walk_library(cut, KindLetters::upper_case);
    EXPECT_EQ(walk.members.size(), 1u);
    EXPECT_EQ(walk.end, LibraryEnd::truncated);
    EXPECT_FALSE(walk.sound());
}

struct PaddingCase {
    const char* what;
    Bytes bytes;
    std::uint64_t position;
    bool padded;
};

TEST(LibraryPadding, OnlyZeroBytesAfterThePositionArePadding)
{
    const Bytes l = lookup_file("PARTS", {"abc"});
    const std::vector<PaddingCase> cases = {
        {"128 zero bytes", l + zeros(128), l.size(), true},
        {"one zero byte", l + zeros(1), l.size(), true},
        {"nothing after it", l, l.size(), false},
        {"position past the end", l, l.size() + 10, false},
        {"a non-zero byte last", l + zeros(127) + Bytes{1}, l.size(), false},
        {"another member", l + l, l.size(), false},
        {"empty file", {}, 0, false},
    };
    for (const PaddingCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(is_null_padded(c.bytes, c.position), c.padded);
    }
}

TEST(LibraryNames, MembersAreNamedByKind)
{
    const Bytes lib = program_file("ALPHA") + lookup_file("BETA", {"x"}) + setup_file();
    const LIBRARY_WALK walk = walk_library(lib, KindLetters::upper_case);
    ASSERT_EQ(walk.members.size(), 3u);
    EXPECT_EQ(member_file_name(walk.members[0], "/data/PLANT.LBK"), "ALPHA.PGK");
    EXPECT_EQ(member_file_name(walk.members[1], "/data/PLANT.LBK"), "BETA.LKK");
    EXPECT_EQ(member_file_name(walk.members[2], "/data/PLANT.LBK"), "PLANT.CFK");
    EXPECT_EQ(member_file_name(walk.members[2], "PLANT.LBK"), "PLANT.CFK");
    EXPECT_EQ(member_file_name(walk.members[2], "/my.data/store.v2.lbk"), "store.v2.CFK");
    EXPECT_EQ(member_file_name(walk.members[2], "/data/NOEXT"), "NOEXT.CFK");
}

} // namespace
} // namespace kovra
