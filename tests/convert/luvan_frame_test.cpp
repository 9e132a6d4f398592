#include "common/byte_order.h"
#include "common/checksum.h"
#include "convert/luvan_frame.h"
#include "luvan_builder.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

using test::Bytes;

// The smallest program file of this system: TEST, one default record field.
const Bytes kovra_test_program = {
    0x00, 0x00, 0x00, 0x3B, 0x49, 0x00, 0x00, 0x00, 0x01, 0x01, 0x01, 0x54, 0x45, 0x53, 0x54, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x80, 0x01, 0x00, 0x00, 0xDA, 0x44, 0x00,
    0x00, 0x00, 0x13, 0xFA, 0x01, 0x42, 0x56, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x41,
    0x00, 0x00, 0x00, 0x00, 0x0D, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x27, 0xCD};

// A lookup file of this system: PARTS with abc, hello world and an empty record.
const Bytes kovra_parts_lookup = {
    0x00, 0x00, 0x00, 0x2D, 0x52, 0x50, 0x41, 0x52, 0x54, 0x53, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x03, 0x83, 0xAE, 0xFF, 0x28, 0x03, 0x61, 0x62, 0x63, 0xFF, 0x66,
    0x0B, 0x68, 0x65, 0x6C, 0x6C, 0x6F, 0x20, 0x77, 0x6F, 0x72, 0x6C, 0x64, 0xFF, 0xFF, 0x00};

TEST(LuvanFrame, LengthIsTheFileLengthMinusOneLowByteFirst)
{
    const Bytes file = test::luvan_file(test::single('S'), Bytes(300, 0));
    ASSERT_EQ(file.size(), 303u);
    EXPECT_EQ(file[0], 0x2E);
    EXPECT_EQ(file[1], 0x01);
    EXPECT_TRUE(luvan_frame_length_matches(file));

    Bytes longer = file;
    longer.push_back(0);
    EXPECT_FALSE(luvan_frame_length_matches(longer));
    EXPECT_FALSE(luvan_frame_length_matches(Bytes{}));
    EXPECT_FALSE(luvan_frame_length_matches(Bytes{0x00}));
    EXPECT_TRUE(luvan_frame_length_matches(Bytes{0x01, 0x00}));

    // The length is taken to 16 bits: 65,536 bytes more match as well.
    Bytes big = file;
    big.resize(file.size() + 65536, 0);
    EXPECT_TRUE(luvan_frame_length_matches(big));
}

TEST(LuvanFrame, KindOfEachFile)
{
    EXPECT_EQ(luvan_file_kind(test::luvan_file(test::single('I'), {})), 'I');
    EXPECT_EQ(luvan_file_kind(test::luvan_file(test::single('S'), {})), 'S');
    EXPECT_EQ(luvan_file_kind(test::luvan_file(test::single('X'), {})), 'X');
    EXPECT_EQ(luvan_file_kind(test::luvan_file(test::single('R'), {})), 'R');
    // The kind may be any field whose text begins with the letter.
    EXPECT_EQ(luvan_file_kind(test::luvan_file(test::plain("RL"), {})), 'R');
    EXPECT_EQ(luvan_file_kind(test::luvan_file(test::single('Q'), {})), 0);
    EXPECT_EQ(luvan_file_kind(test::luvan_file(test::empty_text(), {})), 0);
    // A kind field cut short, or a frame that does not match, is no kind.
    EXPECT_EQ(luvan_file_kind(test::luvan_file({0x83, 'I'}, {})), 0);
    Bytes wrong = test::luvan_file(test::single('I'), {0x00});
    wrong[0] ^= 1;
    EXPECT_EQ(luvan_file_kind(wrong), 0);
}

TEST(LuvanFrame, KindNames)
{
    EXPECT_STREQ(luvan_kind_name('I'), "older-model program");
    EXPECT_STREQ(luvan_kind_name('S'), "older-model setup");
    EXPECT_STREQ(luvan_kind_name('X'), "older-model transmit");
    EXPECT_STREQ(luvan_kind_name('R'), "older-model lookup");
    EXPECT_EQ(luvan_kind_name(0), nullptr);
    EXPECT_EQ(luvan_kind_name('D'), nullptr);
}

TEST(LuvanFrame, DelaysAreTheLeadingDigitsUpTo99)
{
    EXPECT_EQ(luvan_delay_value(""), 0);
    EXPECT_EQ(luvan_delay_value("7"), 7);
    EXPECT_EQ(luvan_delay_value("12s"), 12);
    EXPECT_EQ(luvan_delay_value("x12"), 0);
    EXPECT_EQ(luvan_delay_value("99"), 99);
    EXPECT_EQ(luvan_delay_value("150"), 99);
    EXPECT_EQ(luvan_delay_value(std::string(31, '9')), 99);
}

// Older-model files whose bytes meet the other rules of this system's
// readers are still recognised by their frame.
TEST(OlderModelRecognition, FilesTheReadersOwnRulesWouldMisplace)
{
    // A program whose name begins with I: byte 4 is the letter I.
    const Bytes inventory = test::luvan_file(test::single('I'), test::plain("INVENTORY"));
    ASSERT_EQ(inventory[4], 'I');
    EXPECT_TRUE(is_luvan_program_file(inventory));
    EXPECT_FALSE(is_luvan_setup_file(inventory));
    EXPECT_FALSE(is_luvan_lookup_file(inventory));

    // A lookup of 260 bytes: its first byte is 0x03, a dBase version byte.
    Bytes body = test::plain("PARTS") + test::empty_text(0xFD);
    while (body.size() < 257)
        body = body + test::single('A');
    const Bytes dbase_like = test::luvan_file(test::single('R'), body);
    ASSERT_EQ(dbase_like.size(), 260u);
    ASSERT_EQ(dbase_like[0], 0x03);
    EXPECT_TRUE(is_luvan_lookup_file(dbase_like));

    // A lookup whose kind field is not the single byte 0x7B.
    const Bytes plain_kind = test::luvan_file(test::plain("R"), test::plain("P") + Bytes{0xFD});
    ASSERT_NE(plain_kind[2], 0x7B);
    EXPECT_TRUE(is_luvan_lookup_file(plain_kind));

    // A setup whose byte 4 is one of this system's kind letters.
    const Bytes setup_like = test::luvan_file(test::single('S'), Bytes{0x00, 'R'} + Bytes(158, 0));
    ASSERT_EQ(setup_like[4], 'R');
    EXPECT_TRUE(is_luvan_setup_file(setup_like));
}

TEST(OlderModelRecognition, ThisSystemsOwnFilesAreNotOlderModelFiles)
{
    EXPECT_TRUE(is_own_system_file(kovra_test_program));
    EXPECT_TRUE(is_own_system_file(kovra_parts_lookup));
    EXPECT_FALSE(is_luvan_program_file(kovra_test_program));
    EXPECT_FALSE(is_luvan_lookup_file(kovra_parts_lookup));

    Bytes broken = kovra_test_program;
    broken[30] ^= 0x01;
    EXPECT_FALSE(is_own_system_file(broken));
    Bytes short_one(kovra_test_program.begin(), kovra_test_program.end() - 1);
    EXPECT_FALSE(is_own_system_file(short_one));
    EXPECT_FALSE(is_own_system_file(Bytes{0, 0, 0, 3, 'I'}));
    EXPECT_FALSE(is_own_system_file(Bytes{}));
}

// A setup file of this system whose stated size makes its first bytes a
// Luvan frame of kind S as well: only at sizes of about 25 megabytes. The
// checksum decides.
TEST(OlderModelRecognition, WhereBothFramesMeetTheChecksumDecides)
{
    const std::uint32_t L = 0x017C7C00; // bytes 0..3: 01 7C 7C 00
    Bytes file(L, 0);
    file[0] = 0x01;
    file[1] = 0x7C;
    file[2] = 0x7C;
    file[3] = 0x00;
    file[4] = 'S';
    ASSERT_TRUE(append_checksum(file, checksum_whole_file));
    ASSERT_EQ(file.size(), std::size_t{L} + 2);
    ASSERT_TRUE(luvan_frame_length_matches(file));
    ASSERT_EQ(luvan_kind_of(file), 'S');

    EXPECT_TRUE(is_own_system_file(file));
    EXPECT_FALSE(is_luvan_setup_file(file));
    file[L] ^= 0xFF; // the checksum no longer holds
    EXPECT_TRUE(is_luvan_setup_file(file));
}

} // namespace
} // namespace kovra
