#include "convert/luvan_frame.h"
#include "convert/luvan_program.h"
#include "luvan_builder.h"
#include "program/program_file.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kovra {
namespace {

using test::Bytes;

// One Luvan field as its thirteen items, each already a compressed field.
struct LuvanField {
    Bytes descriptor;
    Bytes prompt = test::empty_text();
    Bytes pattern = test::empty_text();
    Bytes mask = test::empty_text();
    Bytes default_data = test::empty_text();
    Bytes unused = test::empty_text();
    Bytes lookup = test::empty_text();
    Bytes transmit = test::single('N');
    Bytes format = test::single('V');
    Bytes prefix = test::empty_text();
    Bytes prefix_delay = test::single('0');
    Bytes suffix = test::empty_text();
    Bytes suffix_delay = test::single('0');

    Bytes bytes() const
    {
        return descriptor + prompt + pattern + mask + default_data + unused + lookup + transmit +
               format + prefix + prefix_delay + suffix + suffix_delay;
    }
};

// A descriptor: switches, type, start and end places, sizes, and (when
// given) the source and bar-code bits at bytes 14 to 16.
Bytes descriptor(std::uint8_t switches, char type, unsigned row, unsigned col, unsigned end_row,
                 unsigned end_col, std::uint8_t max, std::uint8_t min, char source = 0,
                 std::uint16_t barcode = 0)
{
    std::vector<std::uint8_t> d{switches,
                                static_cast<std::uint8_t>(type),
                                static_cast<std::uint8_t>((row << 5) | col),
                                static_cast<std::uint8_t>((end_row << 5) | end_col),
                                max,
                                min};
    if (source) {
        d.resize(14, 0x00);
        d.push_back(static_cast<std::uint8_t>(source));
        d.push_back(static_cast<std::uint8_t>(barcode >> 8));
        d.push_back(static_cast<std::uint8_t>(barcode & 0xFF));
    }
    Bytes out{static_cast<std::uint8_t>(0x80 + d.size())};
    return out + d;
}

Bytes program_file(const Bytes& name, const std::vector<std::uint8_t>& counters,
                   const std::vector<LuvanField>& fields, const Bytes& texts = {})
{
    Bytes body = name;
    Bytes c{static_cast<std::uint8_t>(0x80 + counters.size())};
    body = body + c + Bytes(counters.begin(), counters.end());
    body = body + (texts.empty() ? test::empty_text() + test::single('0') + test::empty_text() +
                                       test::single('0')
                                 : texts);
    for (const LuvanField& f : fields)
        body = body + f.bytes();
    return test::luvan_file(test::single('I'), body);
}

// STOCK: an exhibit header with a 16-character text, a date stamp, and a
// bar-code field with a lookup file, a transmit flag and prefix and suffix.
Bytes stock_program()
{
    LuvanField exhibit;
    exhibit.descriptor = descriptor(0x04, 'E', 0, 0, 0, 15, 16, 0, 'K', 0x4000);
    exhibit.prompt = test::plain("WAREHOUSE COUNT:");
    exhibit.default_data = test::plain("dropped");

    LuvanField stamp;
    stamp.descriptor = descriptor(0x42, 'S', 1, 0, 1, 9, 10, 10);
    stamp.prompt = test::plain("M/D/Y");
    stamp.pattern = test::plain("dropped");
    stamp.mask = test::plain("dropped");

    LuvanField item;
    item.descriptor = descriptor(0xC2, 'D', 2, 0, 3, 19, 20, 1, 'X', 0x4001);
    item.prompt = test::packed_HELLO;
    item.pattern = test::plain("____");
    item.mask = test::plain("NNf");
    item.default_data = test::plain("@");
    item.unused = test::plain("xyz");
    item.lookup = test::plain("F,ITEMS?NOT FOUND");
    item.transmit = test::plain("YES");
    item.format = test::single('R');
    item.prefix = test::plain("P");
    item.prefix_delay = test::single('3');
    item.suffix = test::plain("\r\n");
    item.suffix_delay = test::plain("150");

    const Bytes texts =
        test::plain("START") + test::single('5') + test::empty_text() + test::packed_123;
    return program_file(test::plain("stock"), {1, 0, 0, 2, 2, 1, 0x40}, {exhibit, stamp, item},
                        texts);
}

class LuvanProgram : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset()
    {
        program = PROGRAM_STATE{};
        init_programming();
    }

    int convert(const Bytes& bytes)
    {
        reset();
        return convert_luvan_program_bytes(bytes);
    }

    test::ScriptedPrompts prompts_;
    test::TempDir dir_;
};

TEST_F(LuvanProgram, ConvertsAProgramIntoTheModel)
{
    dir_.write("STOCK.PRG", stock_program());
    ASSERT_EQ(open_luvan_program_file(dir_.file("STOCK.PRG")), 1);
    EXPECT_TRUE(prompts_.boxes().empty());

    const PROGRAM_HEADER& h = program.program_header;
    EXPECT_EQ(h.file_type, 'I');
    EXPECT_EQ(program_name(h), "STOCK");
    EXPECT_EQ(h.header_count, 1);
    EXPECT_EQ(h.stored_headers, 1); // the exhibit header made them 1
    EXPECT_EQ(h.interactive_headers, 1);
    EXPECT_EQ(h.record_count, 2);
    EXPECT_EQ(h.stored_records, 2);
    EXPECT_EQ(h.interactive_records, 1);
    EXPECT_EQ(h.bit_values, 0x40 | 0x20); // bit 6 given, bit 5 clear
    EXPECT_EQ(h.sof_text_handle, "START");
    EXPECT_EQ(h.sof_delay, 5);
    EXPECT_EQ(h.eof_text_handle, "");
    EXPECT_EQ(h.eof_delay, 99);
    ASSERT_EQ(program.fields.count(), 3);
    EXPECT_EQ(program.field_list_total, 4);
    EXPECT_EQ(program.lookup_string, "F,ITEMS,1,1,1,1,1,?NOT FOUND");

    FIELD_DEFINITION exhibit;
    exhibit.bit_values1 = 0x04 | BV1_NEW_SCREEN;
    exhibit.input_type = INPUT_DATA;
    exhibit.end_col = 19;
    exhibit.max_input = 16;
    exhibit.input_source = SOURCE_KEYBOARD;
    exhibit.barcode_bit_values = 0x4000;
    exhibit.default_data_handle = "WAREHOUSE COUNT:  \r";
    exhibit.output_format = 'V';
    EXPECT_EQ(*program.fields.at(1), exhibit);

    FIELD_DEFINITION stamp;
    stamp.bit_values1 = 0x42;
    stamp.input_type = INPUT_STAMP;
    stamp.start_row = 1;
    stamp.end_row = 1;
    stamp.end_col = 9;
    stamp.max_input = 10;
    stamp.min_input = 10;
    stamp.input_source = SOURCE_BAR_CODE;
    stamp.barcode_bit_values = 0x8001;
    stamp.prompt_string_handle = "M/D/Y";
    stamp.display_pattern_handle = "__/__/____";
    stamp.input_mask_handle = "AAIAAIAAAA";
    stamp.output_format = 'V';
    EXPECT_EQ(*program.fields.at(2), stamp);

    FIELD_DEFINITION item;
    item.bit_values1 = 0xC2 | BV1_INPUT_TRANSMIT;
    item.input_type = INPUT_DATA;
    item.start_row = 2;
    item.end_row = 3;
    item.end_col = 19;
    item.max_input = 20;
    item.min_input = 1;
    item.input_source = SOURCE_BAR_CODE; // X became B
    item.barcode_bit_values = 0x4001;
    item.prompt_string_handle = "HELLO";
    item.display_pattern_handle = "____";
    item.input_mask_handle = "NNfA";
    item.default_data_handle = "@";
    item.lookup_filename_handle = "F,ITEMS,1,1,1,1,1,?NOT FOUND";
    item.output_format = 'R';
    item.prefix_text_handle = "P";
    item.prefix_delay = 3;
    item.suffix_text_handle = "\r\n";
    item.suffix_delay = 99;
    EXPECT_EQ(*program.fields.at(3), item);

    // What the conversion made is one of this system's own programs.
    const Bytes image = build_program_image();
    EXPECT_TRUE(is_own_system_file(image));
    EXPECT_FALSE(is_luvan_program_file(image));
}

TEST_F(LuvanProgram, ExhibitHeaderTextsBecomeDefaultDataOfEighteenCharactersAndCR)
{
    struct Case {
        std::string text;
        std::string default_data;
        std::uint8_t end_col;
    };
    const Case cases[] = {
        {"0123456789ABCDEF", "0123456789ABCDEF  \r", 19},
        {"0123456789ABCDEFGHI", "0123456789ABCDEFGH\r", 15},
        {"0123456789ABCDEFGHIJ", "0123456789ABCDEFGH\r", 15},
        {"0123456789ABCDEFGHIJK", "0123456789ABCDEFGHIJK\r", 15},
        {"SHORT", "SHORT\r", 15},
    };
    for (const Case& c : cases) {
        LuvanField f;
        f.descriptor = descriptor(0x04, 'E', 0, 0, 0, 15, 1, 0);
        f.prompt = test::plain(c.text);
        ASSERT_EQ(convert(program_file(test::plain("P"), {1, 0, 0, 0, 0, 0, 0x20}, {f})), 1);
        const FIELD_DEFINITION& got = *program.fields.at(1);
        EXPECT_EQ(got.input_type, INPUT_DATA) << c.text;
        EXPECT_EQ(got.prompt_string_handle, "") << c.text;
        EXPECT_EQ(got.default_data_handle, c.default_data) << c.text;
        EXPECT_EQ(got.end_col, c.end_col) << c.text;
    }

    // An exhibit record field stays an exhibit field with its prompt.
    LuvanField record;
    record.descriptor = descriptor(0x00, 'E', 0, 0, 0, 15, 1, 0);
    record.prompt = test::plain("0123456789ABCDEF");
    record.default_data = test::plain("kept");
    ASSERT_EQ(convert(program_file(test::plain("P"), {0, 0, 0, 1, 0, 0, 0x20}, {record})), 1);
    EXPECT_EQ(program.fields.at(1)->input_type, INPUT_EXHIBIT);
    EXPECT_EQ(program.fields.at(1)->prompt_string_handle, "0123456789ABCDEF    ");
    EXPECT_EQ(program.fields.at(1)->default_data_handle, "kept");
    EXPECT_EQ(program.program_header.stored_headers, 0);
}

TEST_F(LuvanProgram, ShortDescriptorsGiveEveryBarCodeTypeWithAutoAdvance)
{
    struct Case {
        std::size_t size;
        std::uint8_t source;
        std::uint16_t barcode;
    };
    // d14 is the source and d15/d16 the bar-code bits only where the
    // descriptor holds them.
    const Case cases[] = {{6, 'B', 0x8001},  {7, 'B', 0x8001},  {14, 'B', 0x8001},
                          {15, 'K', 0x8001}, {16, 'K', 0x8001}, {17, 'K', 0x1234},
                          {20, 'K', 0x1234}};
    for (const Case& c : cases) {
        Bytes d{0x02, 'D', 0x00, 0x13, 0x05, 0x01};
        const Bytes tail{0, 0, 0, 0, 0, 0, 0, 0, 'K', 0x12, 0x34, 0xAA, 0xBB, 0xCC};
        for (std::size_t i = 6; i < c.size; ++i)
            d.push_back(tail[i - 6]);
        LuvanField f;
        f.descriptor = Bytes{static_cast<std::uint8_t>(0x80 + d.size())} + d;
        ASSERT_EQ(convert(program_file(test::plain("P"), {0, 0, 0, 1, 1, 1, 0x20}, {f})), 1)
            << c.size;
        EXPECT_EQ(program.fields.at(1)->input_source, c.source) << c.size;
        EXPECT_EQ(program.fields.at(1)->barcode_bit_values, c.barcode) << c.size;
    }

    // Fewer than six bytes cannot place the field: the file is refused.
    LuvanField f;
    f.descriptor = test::plain_bytes({0x02, 'D', 0x00, 0x13, 0x05});
    EXPECT_EQ(convert(program_file(test::plain("P"), {0, 0, 0, 1, 1, 1, 0x20}, {f})), 0);
    EXPECT_EQ(program.fields.count(), 0);
    EXPECT_EQ(program.field_list_total, 1);
}

TEST_F(LuvanProgram, MasksEndingInFOrIGetAnA)
{
    const std::pair<std::string, std::string> cases[] = {
        {"NNF", "NNFA"}, {"NNf", "NNfA"}, {"AI", "AIA"}, {"Ai", "AiA"},
        {"ND", "ND"},    {"", ""},        {"FA", "FA"},
    };
    for (const auto& [mask, converted] : cases) {
        LuvanField f;
        f.descriptor = descriptor(0x02, 'D', 0, 0, 0, 19, 5, 1);
        f.mask = test::plain(mask);
        ASSERT_EQ(convert(program_file(test::plain("P"), {0, 0, 0, 1, 1, 1, 0x20}, {f})), 1);
        EXPECT_EQ(program.fields.at(1)->input_mask_handle, converted) << mask;
    }
}

TEST_F(LuvanProgram, MarkerTextsAreEmptyAndTheFirstFieldStartsAScreen)
{
    LuvanField a, b;
    a.descriptor = descriptor(0x02, 'D', 0, 0, 0, 19, 5, 1);
    a.default_data = test::plain("\xFD"
                                 "abc");
    a.prompt = test::plain("\xFE");
    b.descriptor = descriptor(0x02, 'D', 1, 0, 1, 19, 5, 1);
    b.transmit = test::plain("NY");
    b.format = test::empty_text();
    ASSERT_EQ(convert(program_file(test::plain("P"), {0, 0, 0, 2, 2, 2, 0x20}, {a, b})), 1);
    EXPECT_EQ(program.fields.at(1)->default_data_handle, "");
    EXPECT_EQ(program.fields.at(1)->prompt_string_handle, "");
    EXPECT_EQ(program.fields.at(1)->bit_values1, 0x02 | BV1_NEW_SCREEN);
    EXPECT_EQ(program.fields.at(2)->bit_values1, 0x02); // "NY" does not begin with Y
    EXPECT_EQ(program.fields.at(2)->output_format, 0);
}

TEST_F(LuvanProgram, NamesAndSwitches)
{
    const std::pair<std::uint8_t, std::uint8_t> switches[] = {
        {0x00, 0x20}, {0x20, 0x00}, {0x80, 0xA0}, {0x40, 0x60}, {0xFF, 0xC0}, {0x1F, 0x20}};
    for (const auto& [c6, bit_values] : switches) {
        ASSERT_EQ(convert(program_file(test::plain("averyLONGname"), {0, 0, 0, 0, 0, 0, c6}, {})),
                  1);
        EXPECT_EQ(program.program_header.bit_values, bit_values) << int{c6};
        EXPECT_EQ(program_name(program.program_header), "AVERYLONG");
        EXPECT_EQ(program.field_list_total, 1);
    }
}

TEST_F(LuvanProgram, FilesThatAreNotLuvanProgramsGiveZero)
{
    prompts_.answer(Answer::Ok);
    EXPECT_EQ(open_luvan_program_file(dir_.file("MISSING.PRG")), 0);
    ASSERT_EQ(prompts_.boxes().size(), 1u);
    EXPECT_EQ(prompts_.boxes()[0].text, "Cannot Open Program File!");
    EXPECT_EQ(prompts_.boxes()[0].caption, "Open File");
    EXPECT_EQ(prompts_.boxes()[0].icon, Icon::Exclamation);
    prompts_.clear();

    Bytes wrong_length = stock_program();
    wrong_length.push_back(0);
    Bytes wrong_kind = stock_program();
    wrong_kind[2] = test::single_status('S');
    const Bytes few_counters = program_file(test::plain("P"), {0, 0, 0, 0, 0, 0}, {});
    // 200 header and 51 record fields: more than a program holds.
    const Bytes too_many = program_file(test::plain("P"), {200, 0, 0, 51, 0, 0, 0}, {});
    for (const Bytes& bad : {wrong_length, wrong_kind, few_counters, too_many, Bytes{}}) {
        EXPECT_EQ(convert(bad), 0);
        EXPECT_EQ(program.fields.count(), 0);
    }
    EXPECT_TRUE(prompts_.boxes().empty()) << "the programming window reports these";
}

TEST_F(LuvanProgram, EveryTruncatedProgramGivesAnAnswerWithinTheModelsLimits)
{
    const Bytes whole = stock_program();
    for (std::size_t n = 0; n < whole.size(); ++n) {
        const Bytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        for (const Bytes& cut : {prefix, test::reframed(prefix)}) {
            EXPECT_EQ(convert(cut), 0) << n;
            EXPECT_LE(program.fields.count(), 3);
            EXPECT_EQ(program.field_list_total, program.fields.count() + 1);
        }
    }
    EXPECT_TRUE(prompts_.boxes().empty());
}

} // namespace
} // namespace kovra
