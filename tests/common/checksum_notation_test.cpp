#include "common/byte_order.h"
#include "common/checksum.h"
#include "common/crc16.h"
#include "common/notation.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>
#include <set>

namespace kovra {
namespace {

TEST(Crc16, IsCrc16Xmodem)
{
    std::uint16_t crc = 0;
    for (char c : std::string("123456789"))
        crc = crc_16(static_cast<std::uint8_t>(c), crc);
    EXPECT_EQ(crc, 0x31C3);
}

TEST(Crc16, WholeFileSumsAgreeWithTheByteRoutine)
{
    // compute_checksum runs through a table; it must give what folding
    // every covered byte with crc_16 gives, across run boundaries.
    std::vector<std::uint8_t> data(200000);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
    for (int type : {0, 1, 2}) {
        std::uint16_t expected = 0;
        for (std::size_t i = 0; i < data.size(); ++i) {
            const bool skipped =
                (type == 0 && i < 5) || (type == 2 && (i == 4 || i == 20 || i == 21));
            if (!skipped)
                expected = crc_16(data[i], expected);
        }
        EXPECT_EQ(compute_checksum(data.data(), data.size(), data.size(), type), expected) << type;
    }
}

TEST(Crc16, CombinedPartsGiveTheWholeRunsCrc)
{
    // Every split of a buffer, empty parts and long second parts included,
    // joins to the CRC of the whole.
    std::vector<std::uint8_t> data(70000);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 11);
    const std::uint16_t whole = crc_16_run(0, data.data(), data.size());
    for (std::size_t cut : {0u, 1u, 7u, 8u, 9u, 300u, 65536u, 69999u, 70000u}) {
        const std::uint16_t a = crc_16_run(0, data.data(), cut);
        const std::uint16_t b = crc_16_run(0, data.data() + cut, data.size() - cut);
        EXPECT_EQ(crc_16_combine(a, b, data.size() - cut), whole) << cut;
    }
    // Three parts joined left to right.
    const std::uint16_t a = crc_16_run(0, data.data(), 1000);
    const std::uint16_t b = crc_16_run(0, data.data() + 1000, 20000);
    const std::uint16_t c = crc_16_run(0, data.data() + 21000, data.size() - 21000);
    EXPECT_EQ(crc_16_combine(crc_16_combine(a, b, 20000), c, data.size() - 21000), whole);
}

TEST(Swap, ReversesByteOrder)
{
    std::uint16_t w = 0x1234;
    swap_word(w);
    EXPECT_EQ(w, 0x3412);
    std::uint32_t l = 0x0000003B;
    swap_long(l);
    EXPECT_EQ(l, 0x3B000000u);
}

std::vector<std::uint8_t> image_of(const std::string& s)
{
    return {s.begin(), s.end()};
}

TEST(Checksum, ModesCoverTheirBytes)
{
    // A 30-byte image with L = 30 in front.
    std::vector<std::uint8_t> base(30);
    for (std::size_t i = 0; i < base.size(); ++i)
        base[i] = static_cast<std::uint8_t>(i * 7 + 1);
    base[0] = 0, base[1] = 0, base[2] = 0, base[3] = 30;

    // Bytes 0 to 3 hold L and are left alone; the others are changed one at
    // a time. Bytes 20 and 21 hold the header-slot checksum itself.
    struct Case {
        int type;
        std::set<std::size_t> ignored; // bytes whose change keeps the check
    };
    const Case cases[] = {
        {checksum_program, {4}},
        {checksum_whole_file, {}},
        {checksum_header_slot, {4}},
    };
    test::ScriptedPrompts prompts;
    for (const Case& c : cases) {
        std::vector<std::uint8_t> img = base;
        ASSERT_TRUE(append_checksum(img, c.type));
        EXPECT_TRUE(isvalid_checksum(img, c.type)) << c.type;
        for (std::size_t i = 4; i < img.size(); ++i) {
            std::vector<std::uint8_t> bad = img;
            bad[i] ^= 0x40;
            EXPECT_EQ(isvalid_checksum(bad, c.type), c.ignored.count(i) != 0)
                << "mode " << c.type << " byte " << i;
        }
    }
}

TEST(Checksum, ShortOrLyingFilesAreInvalid)
{
    test::ScriptedPrompts prompts;
    EXPECT_FALSE(isvalid_checksum({}, checksum_program));
    EXPECT_FALSE(isvalid_checksum({0, 0, 0}, checksum_program));
    // L larger than the file.
    EXPECT_FALSE(isvalid_checksum({0, 0, 1, 0, 'I', 0, 0}, checksum_program));
    // L fits but no room for the stored checksum.
    EXPECT_FALSE(isvalid_checksum({0, 0, 0, 6, 'I', 1}, checksum_program));
    // Header slot needs 22 bytes.
    EXPECT_FALSE(isvalid_checksum({0, 0, 0, 5, 'R'}, checksum_header_slot));
    std::vector<std::uint8_t> small = {0, 0, 0, 5, 'R'};
    EXPECT_FALSE(append_checksum(small, checksum_header_slot));
    // Every failure above still closed its progress window (checked by the
    // double when it goes).
}

TEST(Checksum, ShowsItsProgressWindow)
{
    test::ScriptedPrompts prompts;
    std::vector<std::uint8_t> img = image_of(std::string("\0\0\0\x08Iabc", 8));
    ASSERT_TRUE(append_checksum(img, checksum_program));
    EXPECT_TRUE(isvalid_checksum(img, checksum_program));
    ASSERT_FALSE(prompts.progress().empty());
    EXPECT_EQ(prompts.progress().front().caption, "Open File Checksum");
    EXPECT_EQ(prompts.progress().front().label, "Verifying Checksum");
    EXPECT_EQ(prompts.progress().front().value, 8);
    EXPECT_EQ(prompts.progress().back().kind, test::ProgressEvent::Close);
}

struct NotationCase {
    std::string notation;
    std::string stored;
    std::string shown;
};

TEST(Notation, BothDirections)
{
    const NotationCase cases[] = {
        {"ab//cd", "ab/cd", "ab//cd"},
        {"/0d/0A", "\r\n", "/0D/0A"},
        {"/00", "\xff", "/00"},
        {"/FF", "\xff", "/00"},
        {"/41BC", "ABC", "ABC"},
        {"x/G1y", "xy", "xy"},
        {"x/", "x", "x"},
        {"x/1", "x", "x"},
        {"/1G", "", ""},
        {"", "", ""},
        {"/09", "\t", "/09"},
        {"/e9", "\xe9", "/E9"},
        {"a\x7f", "a\x7f", "a/7F"},
        {"//", "/", "//"},
        {"///", "/", "//"}, // "//" then a lone '/' that ends the text
        {"/1/x", "x", "x"}, // "/1/" is malformed and goes whole
    };
    for (const NotationCase& c : cases) {
        EXPECT_EQ(translate_string_to_hex(c.notation), c.stored) << c.notation;
        EXPECT_EQ(translate_hex_to_string(c.stored), c.shown) << c.notation;
        EXPECT_EQ(normalise_notation(c.notation), c.shown) << c.notation;
    }
}

TEST(Notation, EveryByteSurvivesTheRoundTrip)
{
    for (int b = 1; b < 256; ++b) {
        const std::string stored(1, static_cast<char>(b));
        EXPECT_EQ(translate_string_to_hex(translate_hex_to_string(stored)), stored) << b;
    }
}

TEST(Notation, LabelText)
{
    EXPECT_EQ(convert_ampersands_and_nonascii("A&B"), "A&&B");
    EXPECT_EQ(convert_ampersands_and_nonascii(std::string("\r\xc8", 2)), "\x7f\x7f");
    EXPECT_EQ(convert_ampersands_and_nonascii("~\x7f"), "~\x7f");
}

TEST(CharTable, EightyEntriesInOrder)
{
    ASSERT_EQ(char_table.size(), 80u);
    EXPECT_STREQ(char_table[0].hex_string, "/00");
    EXPECT_STREQ(char_table[13].ascii_def, "CR");
    EXPECT_STREQ(char_table[13].output, "Carriage Return");
    EXPECT_STREQ(char_table[31].ascii_def, "US");
    EXPECT_STREQ(char_table[32].hex_string, "/8C");
    EXPECT_STREQ(char_table[79].hex_string, "/FC");
    EXPECT_STREQ(char_table[79].output, "Immediate Transmit (Suffix Only)");
    std::set<std::string> codes;
    for (const CHAR_TABLE& e : char_table) {
        codes.insert(e.hex_string);
        // Each code is its own notation: stored as one byte.
        EXPECT_EQ(translate_string_to_hex(e.hex_string).size(), 1u) << e.hex_string;
        EXPECT_EQ(std::string(e.hex_string),
                  translate_hex_to_string(translate_string_to_hex(e.hex_string)));
    }
    EXPECT_EQ(codes.size(), 80u);
}

} // namespace
} // namespace kovra
