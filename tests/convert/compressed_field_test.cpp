#include "convert/compressed_field.h"
#include "luvan_builder.h"

#include <gtest/gtest.h>

#include <string>

namespace kovra {
namespace {

using test::Bytes;

struct Decoded {
    int read_result;
    std::string text;
    std::uint16_t count;
    std::size_t position; // where the file's position stands after the read
};

Decoded decode(const Bytes& bytes, std::size_t capacity = compressed_text_max_length)
{
    LUVAN_FILE file{bytes};
    COMPRESSED_FIELD field;
    Decoded d;
    d.read_result = read_compressed_field(file, field);
    d.count = decompress_string(&d.text, field, capacity);
    d.position = file.pos;
    // Counting without a text must agree with decoding into one.
    EXPECT_EQ(decompress_string(nullptr, field, capacity), d.count);
    return d;
}

struct Example {
    const char* name;
    Bytes bytes;
    int read_result;
    std::string text;
    std::uint16_t count;
};

class DecodingExample : public ::testing::TestWithParam<Example> {};

TEST_P(DecodingExample, DecodesToItsText)
{
    const Example& e = GetParam();
    const Decoded d = decode(e.bytes);
    EXPECT_EQ(d.read_result, e.read_result);
    EXPECT_EQ(d.text, e.text);
    EXPECT_EQ(d.count, e.count);
    EXPECT_EQ(d.position, e.bytes.size()) << "the reader reads exactly the field";
}

INSTANTIATE_TEST_SUITE_P(
    Examples, DecodingExample,
    ::testing::Values(Example{"S", {0x7C}, 2, "S", 2}, Example{"X", {0xA2}, 2, "X", 2},
                      Example{"I", {0x72}, 2, "I", 2}, Example{"R", {0x7B}, 2, "R", 2},
                      Example{"Blank", {0xBF}, 2, " ", 2}, Example{"EmptyE0", {0xE0}, 1, "", 2},
                      Example{"EmptyFF", {0xFF}, 1, "", 2},
                      // Table 1: 1, 2, 3, then 15 whose escaped code does not fit.
                      Example{"Digits", test::packed_123, 2, "123", 4},
                      // Table 3 with seven fill bits at the end.
                      Example{"Hello", test::packed_HELLO, 4, "HELLO", 6},
                      // Table 3, switch to 2, switch to 1.
                      Example{"SwitchTwice", test::packed_Ab1, 3, "Ab1", 4},
                      // An escape to table 4 for the hyphen leaves table 3 current.
                      Example{"EscapeKeepsTable", test::packed_A_1, 3, "A-1", 4},
                      Example{"Plain", {0x82, 0x41, 0x42}, 2, "AB", 3},
                      Example{"PlainEmpty", {0x80}, 0, "", 1},
                      Example{"PlainWithLengthByte", {0xA0, 0x03, 'a', 'b', 'c'}, 3, "abc", 4},
                      Example{"PackedWithLengthByte", {0x10, 0x02, 0x12, 0x3F}, 2, "123", 4},
                      // Table 5 from the start: 'A' and one fill bit.
                      Example{"SevenBit", {0xC1, 0x83}, 1, "A", 2},
                      // 127 read in table 5 as the current table is skipped.
                      Example{"SevenBitSkips127", {0xC2, 0xFF, 0x07}, 2, "A", 2},
                      // Table 1 escapes to table 5 for '#'.
                      Example{"EscapeToSevenBit", {0x02, 0x1F, 0x47}, 2, "1#", 3},
                      // Table 1 escapes to table 4 for '!' (code 0).
                      Example{"EscapeToPunctuation", {0x02, 0xE0, 0x7F}, 2, "!", 2},
                      // Table 1 switches to table 2 for 'a'.
                      Example{"SwitchToLowerCase", {0x02, 0xC0, 0x7F}, 2, "a", 2},
                      // Table 2 from the start: 'b', blank, '.'.
                      Example{"LowerCaseTable", {0x42, 0x0E, 0xB7}, 2, "b .", 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SingleCharacterCode, EveryStatusHasItsCharacter)
{
    const std::string first = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
    for (unsigned s = 0x60; s <= 0x7F; ++s)
        EXPECT_EQ(expand_char(0, s), first[s - 0x60]) << std::hex << s;
    const std::string second = "WXYZabcdefghijklmnopqrstuvwxyz ";
    for (unsigned s = 0xA1; s <= 0xBF; ++s)
        EXPECT_EQ(expand_char(0, s), second[s - 0xA1]) << std::hex << s;
    for (unsigned s : {0x00u, 0x5Fu, 0x80u, 0xA0u, 0xC0u, 0xFFu})
        EXPECT_EQ(expand_char(0, s), 0) << std::hex << s;
}

TEST(CharacterTables, WidthsSwitchesEscapesAndCharacters)
{
    EXPECT_EQ(get_width(0), 8);
    EXPECT_EQ(get_width(1), 4);
    EXPECT_EQ(get_width(2), 5);
    EXPECT_EQ(get_width(3), 5);
    EXPECT_EQ(get_width(4), 5);
    EXPECT_EQ(get_width(5), 7);
    EXPECT_EQ(get_width(6), 0);
    EXPECT_EQ(get_width(-1), 0);

    struct Code {
        int table;
        unsigned code;
        int switch_to, escape_to;
        std::uint8_t character;
    };
    const Code codes[] = {
        {1, 0, 0, 0, '0'}, {1, 9, 0, 0, '9'},  {1, 10, 0, 0, ' '},  {1, 11, 0, 0, '.'},
        {1, 12, 2, 0, 0},  {1, 13, 3, 0, 0},   {1, 14, 0, 4, 0},    {1, 15, 0, 5, 0},
        {2, 0, 0, 0, 'a'}, {2, 25, 0, 0, 'z'}, {2, 26, 0, 0, ' '},  {2, 27, 0, 0, '.'},
        {2, 28, 3, 0, 0},  {2, 29, 1, 0, 0},   {2, 30, 0, 4, 0},    {2, 31, 0, 5, 0},
        {3, 0, 0, 0, 'A'}, {3, 25, 0, 0, 'Z'}, {3, 26, 0, 0, ' '},  {3, 27, 0, 0, '.'},
        {3, 28, 1, 0, 0},  {3, 29, 2, 0, 0},   {3, 30, 0, 4, 0},    {3, 31, 0, 5, 0},
        {4, 0, 0, 0, '!'}, {4, 12, 0, 0, '-'}, {4, 30, 0, 0, '?'},  {4, 31, 0, 0, '@'},
        {5, 0, 0, 0, 0},   {5, 65, 0, 0, 'A'}, {5, 126, 0, 0, '~'}, {5, 127, 0, 0, 127},
        {6, 0, 0, 0, 0},   {1, 16, 0, 0, 0},   {4, 32, 0, 0, 0},    {5, 128, 0, 0, 0},
    };
    for (const Code& c : codes) {
        SCOPED_TRACE(testing::Message() << "table " << c.table << " code " << c.code);
        EXPECT_EQ(is_switch_char(c.table, c.code), c.switch_to);
        EXPECT_EQ(is_escape_char(c.table, c.code), c.escape_to);
        EXPECT_EQ(expand_char(c.table, c.code), c.character);
    }
    // Tables 4 and 5 have neither switches nor escapes.
    for (unsigned code = 0; code < 128; ++code) {
        EXPECT_EQ(is_switch_char(4, code) + is_switch_char(5, code), 0);
        EXPECT_EQ(is_escape_char(4, code) + is_escape_char(5, code), 0);
    }
}

TEST(CopyBits, CopiesARunAcrossBytesAndLeavesTheRest)
{
    const std::uint8_t src[] = {0b1011'0110, 0b0101'1100};
    std::uint8_t dest[] = {0b0000'0000, 0b1111'1111};
    // Bits 5 to 11 of src (1 1 0 0 1 0 1) to bits 3 to 9 of dest.
    copy_bits(dest, 3, src, 5, 7);
    EXPECT_EQ(dest[0], 0b0001'1001);
    EXPECT_EQ(dest[1], 0b0111'1111);

    std::uint8_t all_ones[] = {0xFF};
    const std::uint8_t zero[] = {0x00};
    copy_bits(all_ones, 2, zero, 0, 3);
    EXPECT_EQ(all_ones[0], 0b1100'0111);
    copy_bits(all_ones, 0, zero, 0, 0); // an empty run changes nothing
    EXPECT_EQ(all_ones[0], 0b1100'0111);
}

TEST(Decoder, StopsAtTheCallersCapacity)
{
    // 127 bytes of table 1 zeros: 254 digits, the longest text there is.
    Bytes field{0x10, 0x7F};
    field.resize(2 + 127, 0x00);
    const Decoded whole = decode(field);
    EXPECT_EQ(whole.text, std::string(254, '0'));
    EXPECT_EQ(whole.count, 255);

    const Decoded cut = decode(field, 10);
    EXPECT_EQ(cut.text, std::string(10, '0'));
    EXPECT_EQ(cut.count, 11);

    EXPECT_EQ(decode(test::plain("ABCDEF"), 3).text, "ABC");
    EXPECT_EQ(decode(test::single('Q'), 0).text, "");
}

TEST(Reader, ReadsAtMost127DataBytes)
{
    Bytes longest{0xA0, 0x7F};
    longest.resize(2 + 127, 'x');
    longest.push_back(0x7C); // the next field
    LUVAN_FILE file{longest};
    COMPRESSED_FIELD field;
    EXPECT_EQ(read_compressed_field(file, field), 127);
    EXPECT_TRUE(field_is_complete(field));
    EXPECT_EQ(read_compressed_field(file, field), 2);

    // A length byte of 128 or more lies outside the format: the field is
    // refused and the rest of the file reads as its end.
    for (const std::uint8_t status : {std::uint8_t{0xA0}, std::uint8_t{0x10}}) {
        Bytes over{status, 0x80};
        over.resize(2 + 200, 'y');
        LUVAN_FILE f{over};
        EXPECT_EQ(read_compressed_field(f, field), -1);
        EXPECT_TRUE(f.at_end());
        EXPECT_EQ(read_compressed_field(f, field), -1);
    }
}

TEST(Reader, EndOfFileAndMissingLengthByte)
{
    LUVAN_FILE empty{};
    COMPRESSED_FIELD field;
    EXPECT_EQ(read_compressed_field(empty, field), -1);
    EXPECT_FALSE(field_is_complete(field));

    const Bytes packed_without_length{0x10};
    LUVAN_FILE a{packed_without_length};
    EXPECT_EQ(read_compressed_field(a, field), -1);

    const Bytes plain_without_length{0xA0};
    LUVAN_FILE b{plain_without_length};
    EXPECT_EQ(read_compressed_field(b, field), -1);
}

TEST(Reader, EveryTruncatedFieldGivesWhatCouldBeRead)
{
    const Bytes fields[] = {test::packed_HELLO, test::packed_A_1, test::plain("ABCDEFGH"),
                            Bytes{0xA0, 0x05, 'a', 'b', 'c', 'd', 'e'},
                            Bytes{0x10, 0x02, 0x12, 0x3F}};
    for (const Bytes& whole : fields) {
        for (std::size_t n = 0; n < whole.size(); ++n) {
            const Bytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
            LUVAN_FILE file{prefix};
            COMPRESSED_FIELD field;
            const int result = read_compressed_field(file, field);
            EXPECT_LE(file.pos, prefix.size());
            EXPECT_FALSE(field_is_complete(field)) << "prefix of " << n << " bytes";
            std::string text;
            decompress_string(&text, field);
            EXPECT_LE(text.size(), 2 * n);
            if (result >= 0) {
                EXPECT_EQ(read_compressed_field(file, field), -1) << "then the end of the file";
            }
        }
    }
    // The three bytes of a five-byte HELLO decode to what they hold.
    EXPECT_EQ(decode({0x24, 0x39, 0x16}).text, "HEL");
}

TEST(ReadStringData, MarkerBytesGiveTheEmptyTextAndAZeroEndsIt)
{
    struct Case {
        Bytes field;
        std::string text;
    };
    const Case cases[] = {
        {{0x82, 0xFD, 'A'}, ""},       {{0x82, 0xFE, 'A'}, ""}, {{0x82, 'A', 0xFD}, "A\xFD"},
        {{0x83, 'A', 0x00, 'B'}, "A"}, {{0x82, 0x00, 'B'}, ""}, {test::packed_HELLO, "HELLO"},
        {{0xC2, 0x00, 0x00}, ""}, // a 7-bit code 0 ends the text as well
    };
    for (const Case& c : cases) {
        LUVAN_FILE file{c.field};
        std::string text = "old";
        EXPECT_TRUE(read_string_data(file, text));
        EXPECT_EQ(text, c.text);
    }

    // A field cut short is no text at all.
    const Bytes cut{0x84, 'A', 'B'};
    LUVAN_FILE file{cut};
    std::string text = "old";
    EXPECT_FALSE(read_string_data(file, text));
    EXPECT_EQ(text, "");
}

} // namespace
} // namespace kovra
