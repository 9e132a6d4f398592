#include "convert/luvan_setup.h"
#include "luvan_builder.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace kovra {
namespace {

using test::Bytes;
using Record = std::array<std::uint8_t, luvan_setup_record_size>;

std::uint8_t SETUP_OPTIONS::*option(const std::string& name)
{
    for (const SETUP_OPTION& o : setup_option_table)
        if (name == o.name)
            return o.member;
    ADD_FAILURE() << "no option " << name;
    return &SETUP_OPTIONS::C39FLAGS;
}

SETUP_OPTIONS converted(const Record& record, SETUP_OPTIONS start = SETUP_OPTIONS{})
{
    convert_luvan_setup_data(LUVAN_SETUP_RECORD(record), start);
    return start;
}

void expect_same(const SETUP_OPTIONS& expected, const SETUP_OPTIONS& actual)
{
    for (const SETUP_OPTION& o : setup_option_table)
        EXPECT_EQ(int{expected.*o.member}, int{actual.*o.member}) << o.name;
    for (const SETUP_TEXT& t : setup_text_table)
        EXPECT_EQ(expected.*t.member, actual.*t.member) << t.name;
}

class LuvanSetup : public ::testing::Test {
protected:
    void SetUp() override { setup = SETUP_OPTIONS{}; }
    void TearDown() override { setup = SETUP_OPTIONS{}; }

    void expect_one_box(const std::string& text, Icon icon = Icon::Exclamation,
                        const std::string& caption = "Open File")
    {
        ASSERT_EQ(prompts_.boxes().size(), 1u);
        EXPECT_EQ(prompts_.boxes()[0].text, text);
        EXPECT_EQ(prompts_.boxes()[0].caption, caption);
        EXPECT_EQ(prompts_.boxes()[0].icon, icon);
        EXPECT_EQ(prompts_.boxes()[0].buttons, Buttons::Ok);
    }

    test::ScriptedPrompts prompts_;
    test::TempDir dir_;
};

// ------------------------------------------------------------ bit table

// What a record of zero bytes gives: flag bytes 0, the values the table
// fixes, and the rows whose zero means something else.
TEST_F(LuvanSetup, AZeroRecordGivesTheFixedValues)
{
    const SETUP_OPTIONS s = converted(Record{});
    SETUP_OPTIONS expected;
    for (const SETUP_OPTION& o : setup_option_table)
        expected.*o.member = 0;
    expected.TRIGGER_MODE = 1; // neither trigger bit: Pulse
    expected.DATABX = 1;       // bit clear: 7 data bits
    expected.key_click_flag = 1;
    expected.lcd_contrast = 50;
    expected.PREAMBLEB = expected.POSTAMBLEB = expected.PHONENUM = "";
    expected.MODEMINIT = "AT&F&C1";
    // The transmit file gives these; the record leaves them as they were.
    expected.SOT_TEXT = s.SOT_TEXT;
    expected.EOT_TEXT = s.EOT_TEXT;
    expected.SOT_DELAY = s.SOT_DELAY;
    expected.EOT_DELAY = s.EOT_DELAY;
    expect_same(expected, s);
    EXPECT_TRUE(prompts_.boxes().empty());
}

TEST_F(LuvanSetup, EveryOptionButTheTransmitValuesComesFromTheRecord)
{
    // Whatever was in memory before, the same record gives the same setup.
    Record record{};
    for (std::size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<std::uint8_t>(i * 37 + 11);
    record[13] &= 0xF9; // no marked parity, so no message
    SETUP_OPTIONS other;
    for (const SETUP_OPTION& o : setup_option_table)
        other.*o.member = 0xEE;
    other.PREAMBLEB = other.POSTAMBLEB = other.PHONENUM = other.MODEMINIT = "old";
    SETUP_OPTIONS a = converted(record);
    SETUP_OPTIONS b = converted(record, other);
    b.SOT_DELAY = a.SOT_DELAY;
    b.EOT_DELAY = a.EOT_DELAY;
    b.SOT_TEXT = a.SOT_TEXT;
    b.EOT_TEXT = a.EOT_TEXT;
    expect_same(a, b);
}

struct BitRow {
    std::size_t byte;
    std::uint8_t value;
    std::vector<std::pair<const char*, std::uint8_t>> gives; // options that differ from zero's
};

class SetupBitTable : public ::testing::TestWithParam<BitRow> {};

TEST_P(SetupBitTable, RecordBitsSetExactlyTheirOptions)
{
    const BitRow& row = GetParam();
    test::ScriptedPrompts prompts;
    const SETUP_OPTIONS zero = converted(Record{});
    Record record{};
    record[row.byte] = row.value;
    const SETUP_OPTIONS s = converted(record);
    SETUP_OPTIONS expected = zero;
    for (const auto& [name, value] : row.gives)
        expected.*option(name) = value;
    SCOPED_TRACE(testing::Message()
                 << "byte " << row.byte << " = 0x" << std::hex << int{row.value});
    expect_same(expected, s);
    EXPECT_TRUE(prompts.boxes().empty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, SetupBitTable, ::testing::Values(
    // byte 0: the Allow Decode bits
    BitRow{0, 0x80, {{"C39FLAGS", 0x01}}}, BitRow{0, 0x40, {{"I25FLAGS", 0x01}}},
    BitRow{0, 0x20, {{"CDBRFLAGS", 0x01}}}, BitRow{0, 0x10, {{"UPCFLAGS", 0x01}}},
    BitRow{0, 0x08, {{"EANFLAGS", 0x01}}}, BitRow{0, 0x04, {{"C93FLAGS", 0x01}}},
    BitRow{0, 0x02, {{"C128FLAGS", 0x01}}}, BitRow{0, 0x01, {{"MSIFLAGS", 0x01}}},
    // byte 1
    BitRow{1, 0x80, {{"C11FLAGS", 0x01}}}, BitRow{1, 0x40, {{"SUPFLAGS", 0x01}}},
    BitRow{1, 0x20, {{"SPCLKEY", 1}}}, BitRow{1, 0x10, {{"CAPLCK", 1}}},
    BitRow{1, 0x08, {{"BEEPTN", 2}}}, BitRow{1, 0x04, {{"BEEPTN", 1}}},
    BitRow{1, 0x0C, {{"BEEPTN", 3}}}, BitRow{1, 0x02, {{"BEEPTM", 2}}},
    BitRow{1, 0x01, {{"BEEPTM", 1}, {"NUMLCK", 1}}},
    // byte 2
    BitRow{2, 0x04, {{"BEDIT", 1}}}, BitRow{2, 0x02, {{"LIDENT", 1}}},
    BitRow{2, 0xF9, {}},
    // byte 3: keyboard speed, code id, function keys, trigger mode
    BitRow{3, 0x80, {{"KBDSPD", 2}}}, BitRow{3, 0x40, {{"KBDSPD", 1}}},
    BitRow{3, 0x20, {{"CODEID", 1}}}, BitRow{3, 0x10, {{"FKEYS", 1}}},
    BitRow{3, 0x08, {{"TRIGGER_MODE", 3}}}, BitRow{3, 0x04, {{"TRIGGER_MODE", 0}}},
    BitRow{3, 0x0C, {{"TRIGGER_MODE", 2}}}, BitRow{3, 0x03, {}},
    // byte 4
    BitRow{4, 0x20, {{"AUTOD", 1}}}, BitRow{4, 0x10, {{"SCAN3", 1}}}, BitRow{4, 0xCF, {}},
    // byte 13: transmission
    BitRow{13, 0x80, {{"DIALMOD", 1}}}, BitRow{13, 0x40, {{"XMITDMODE", 1}}},
    BitRow{13, 0x20, {{"STPBITSX", 1}}}, BitRow{13, 0x10, {{"SERFMTX", 1}}},
    BitRow{13, 0x08, {{"SERDUPX", 1}}}, BitRow{13, 0x04, {{"PARITYX", 2}}},
    BitRow{13, 0x02, {{"PARITYX", 1}}}, BitRow{13, 0x01, {{"DATABX", 0}}},
    // byte 14
    BitRow{14, 0x20, {{"AUTOI", 1}, {"AUTOF", 1}}}, BitRow{14, 0x10, {{"BARONLY", 1}}},
    BitRow{14, 0x08, {{"SPCSTRP", 1}, {"AUTOF", 1}}}, BitRow{14, 0x01, {{"PASSWD", 1}}},
    BitRow{14, 0xC6, {}},
    // byte 15: halt on error and the modem time-out share bit 2
    BitRow{15, 0x10, {{"WEJKBD", 1}}}, BitRow{15, 0x04, {{"USRHALT", 1}, {"MDMTIMOUT", 1}}},
    BitRow{15, 0x02, {{"OVERW", 1}}}, BitRow{15, 0xE9, {}},
    // byte 24: keyboard type and laser time-out
    BitRow{24, 0x5A, {{"KBDTYPE", 5}, {"LSRTIME", 0x0A}}},
    BitRow{25, 0x8C, {{"USRTERM", 0x8C}}},
    // byte 26: add-on lengths, the highest bit set wins
    BitRow{26, 0x80, {{"SUPFLAGS", 0x38}}}, BitRow{26, 0x40, {{"SUPFLAGS", 0x20}}},
    BitRow{26, 0x20, {{"SUPFLAGS", 0x10}}}, BitRow{26, 0x10, {{"SUPFLAGS", 0x08}}},
    BitRow{26, 0xF0, {{"SUPFLAGS", 0x38}}}, BitRow{26, 0x70, {{"SUPFLAGS", 0x20}}},
    BitRow{26, 0x30, {{"SUPFLAGS", 0x10}}}, BitRow{26, 0x0F, {}},
    BitRow{31, 7, {{"DSPDLY", 7}}},
    // byte 32: Code 39
    BitRow{32, 0x80, {{"C39FLAGS", 0x08}}}, BitRow{32, 0x40, {{"C39FLAGS", 0x02}}},
    BitRow{32, 0x20, {{"C39FLAGS", 0x04}}}, BitRow{32, 0x10, {{"C39FLAGS", 0x10}}},
    BitRow{32, 0x0F, {}},
    // byte 33: UPC, and two EAN bits
    BitRow{33, 0x80, {{"UPCFLAGS", 0x02}}}, BitRow{33, 0x40, {{"UPCFLAGS", 0x08}}},
    BitRow{33, 0x20, {{"UPCFLAGS", 0x04}}}, BitRow{33, 0x10, {{"UPCFLAGS", 0x10}}},
    BitRow{33, 0x08, {{"UPCFLAGS", 0x20}}}, BitRow{33, 0x04, {{"UPCFLAGS", 0x40}}},
    BitRow{33, 0x02, {{"EANFLAGS", 0x20}}}, BitRow{33, 0x01, {{"EANFLAGS", 0x02}}},
    // byte 34: EAN and add-ons
    BitRow{34, 0x80, {{"EANFLAGS", 0x08}}}, BitRow{34, 0x40, {{"EANFLAGS", 0x04}}},
    BitRow{34, 0x20, {{"EANFLAGS", 0x10}}}, BitRow{34, 0x10, {{"SUPFLAGS", 0x02}}},
    BitRow{34, 0x08, {{"SUPFLAGS", 0x04}}}, BitRow{34, 0x04, {}},
    BitRow{34, 0x02, {{"SUPFLAGS", 0x40}}}, BitRow{34, 0x01, {{"EANFLAGS", 0x40}}},
    // byte 36: Interleaved 2 of 5; the OPCC check digit excludes the USS one
    BitRow{36, 0x80, {{"I25FLAGS", 0x08}}}, BitRow{36, 0x40, {{"I25FLAGS", 0x02}}},
    BitRow{36, 0xC0, {{"I25FLAGS", 0x08}}}, BitRow{36, 0x20, {{"I25FLAGS", 0x04}}},
    BitRow{36, 0x10, {{"I25FLAGS", 0x10}}}, BitRow{36, 0x0F, {}},
    // bytes 37 to 41
    BitRow{37, 0x80, {{"CDBRFLAGS", 0x04}}}, BitRow{37, 0x40, {{"CDBRFLAGS", 0x10}}},
    BitRow{37, 0x20, {{"CDBRFLAGS", 0x08}}}, BitRow{37, 0x1F, {}},
    BitRow{38, 0x80, {{"C128FLAGS", 0x02}}}, BitRow{38, 0x40, {{"C128FLAGS", 0x04}}},
    BitRow{38, 0x3F, {}},
    BitRow{39, 0x80, {{"C93FLAGS", 0x10}}}, BitRow{39, 0x7F, {}},
    BitRow{40, 0x80, {{"MSIFLAGS", 0x02}}}, BitRow{40, 0x40, {{"MSIFLAGS", 0x04}}},
    BitRow{40, 0x20, {{"MSIFLAGS", 0x08}}}, BitRow{40, 0x10, {{"MSIFLAGS", 0x10}}},
    BitRow{40, 0x08, {{"MSIFLAGS", 0x20}}}, BitRow{40, 0x07, {}},
    BitRow{41, 0x80, {{"C11FLAGS", 0x02}}}, BitRow{41, 0x40, {{"C11FLAGS", 0x08}}},
    BitRow{41, 0x20, {{"C11FLAGS", 0x10}}}, BitRow{41, 0x1F, {}},
    // whole bytes
    BitRow{42, 12, {{"I25_FL_1", 12}}}, BitRow{43, 14, {{"I25_FL_2", 14}}},
    BitRow{44, 25, {{"READDLY", 25}}}, BitRow{45, 9, {{"PREAMBLEBD", 9}}},
    BitRow{79, 8, {{"POSTAMBLEBD", 8}}}, BitRow{114, 40, {{"SERTIMEX", 40}}},
    BitRow{115, 3, {{"LSTRIP", 3}}}, BitRow{116, 4, {{"TSTRIP", 4}}},
    BitRow{117, 6, {{"EDITTYPE", 6}}},
    BitRow{118, 1, {{"DEFMODE", 1}}}, BitRow{118, 2, {{"DEFMODE", 1}}},
    BitRow{118, 3, {{"DEFMODE", 3}}},
    BitRow{121, 6, {{"BAUDRATEX", 6}}},
    BitRow{122, 1, {{"FLOW_CONTROL", 1}}}, BitRow{122, 2, {{"PROTOCOLX", 1}}},
    BitRow{122, 3, {}},
    BitRow{123, 2, {{"PCTYPEID", 2}}}, BitRow{124, 5, {{"BTERM", 5}}},
    BitRow{125, 30, {{"OFFTIME", 30}}}, BitRow{126, 3, {{"XMITMODE", 3}}},
    // bytes the conversion does not read
    BitRow{5, 0xFF, {}}, BitRow{8, 0xFF, {}}, BitRow{12, 0xFF, {}}, BitRow{16, 0xFF, {}},
    BitRow{20, 0xFF, {}}, BitRow{23, 0xFF, {}}, BitRow{27, 0xFF, {}}, BitRow{30, 0xFF, {}},
    BitRow{35, 0xFF, {}}, BitRow{119, 0xFF, {}}, BitRow{120, 0xFF, {}}));
// clang-format on

TEST_F(LuvanSetup, MarkedParityBecomesNoParityWithOneMessage)
{
    Record record{};
    record[13] = 0x06;
    prompts_.answer(Answer::Ok);
    const SETUP_OPTIONS s = converted(record);
    EXPECT_EQ(s.PARITYX, 0);
    expect_one_box("Marked Parity not supported on Kovra.\rChanging Option to No Parity.",
                   Icon::Information, "Luvan Setup Conversion");
}

TEST_F(LuvanSetup, TextsAreCopiedUpToTheirLengthCapacityAndZeroByte)
{
    Record record{};
    const std::string pre = "/0DPRE";
    record[46] = static_cast<std::uint8_t>(pre.size());
    std::copy(pre.begin(), pre.end(), record.begin() + 47);
    record[80] = 5; // a zero byte inside ends the postamble
    const std::string post("AB\0CD", 5);
    std::copy(post.begin(), post.end(), record.begin() + 81);
    record[127] = 7;
    const std::string phone = "5550100xx";
    std::copy(phone.begin(), phone.end(), record.begin() + 128);
    SETUP_OPTIONS s = converted(record);
    EXPECT_EQ(s.PREAMBLEB, "/0DPRE");
    EXPECT_EQ(s.POSTAMBLEB, "AB");
    EXPECT_EQ(s.PHONENUM, "5550100");

    // Lengths past the capacities (32, 32, 29) and past the record's end.
    for (std::size_t i = 47; i < record.size(); ++i)
        record[i] = 'x';
    record[80] = 'x';
    record[127] = 0xFF;
    record[46] = 0xFF;
    s = converted(record);
    EXPECT_EQ(s.PREAMBLEB, std::string(32, 'x'));
    EXPECT_EQ(s.POSTAMBLEB, std::string(32, 'x'));
    EXPECT_EQ(s.PHONENUM, std::string(29, 'x'));
    EXPECT_EQ(int{s.POSTAMBLEBD}, 'x');
}

// --------------------------------------------------------------- files

Bytes record_bytes(const Record& r)
{
    return Bytes(r.begin(), r.end());
}

Bytes setup_file(const Record& r)
{
    return test::luvan_file(test::single('S'), record_bytes(r));
}

Bytes transmit_file(const Bytes& start, const Bytes& start_delay, const Bytes& end,
                    const Bytes& end_delay)
{
    return test::luvan_file(test::single('X'), start + start_delay + end + end_delay);
}

Record sample_record()
{
    Record r{};
    r[0] = 0x80;  // Code 39 allowed
    r[13] = 0x09; // full duplex, 8 data bits
    r[122] = 2;   // XMODEM
    r[124] = 4;   // CR+LF
    return r;
}

TEST_F(LuvanSetup, ConvertsASetupAndTheTransmitFileBesideIt)
{
    dir_.write("STORE.CFG", setup_file(sample_record()));
    dir_.write("STORE.XMT", transmit_file(test::plain("\x02HDR"), test::packed_123,
                                          test::plain("END\r\n"), test::single('7')));
    ASSERT_EQ(open_luvan_setup_file(dir_.file("STORE.CFG")), 1);
    EXPECT_TRUE(prompts_.boxes().empty());
    EXPECT_EQ(setup.C39FLAGS, 1);
    EXPECT_EQ(setup.SERDUPX, 1);
    EXPECT_EQ(setup.DATABX, 0);
    EXPECT_EQ(setup.PROTOCOLX, 1);
    EXPECT_EQ(setup.FLOW_CONTROL, 0);
    EXPECT_EQ(setup.BTERM, 4);
    EXPECT_EQ(setup.TRIGGER_MODE, 1);
    EXPECT_EQ(setup.SOT_TEXT, "\x02HDR");
    EXPECT_EQ(setup.SOT_DELAY, 99); // 123 is past the longest delay
    EXPECT_EQ(setup.EOT_TEXT, "END\r\n");
    EXPECT_EQ(setup.EOT_DELAY, 7);
    EXPECT_EQ(setup.MODEMINIT, "AT&F&C1");
}

TEST_F(LuvanSetup, AMissingTransmitFileLeavesTheTextsEmpty)
{
    setup.SOT_TEXT = "old";
    setup.EOT_DELAY = 5;
    dir_.write("STORE.CFG", setup_file(sample_record()));
    ASSERT_EQ(open_luvan_setup_file(dir_.file("STORE.CFG")), 1);
    EXPECT_TRUE(prompts_.boxes().empty());
    EXPECT_EQ(setup.SOT_TEXT, "");
    EXPECT_EQ(setup.EOT_TEXT, "");
    EXPECT_EQ(setup.SOT_DELAY, 0);
    EXPECT_EQ(setup.EOT_DELAY, 0);
    EXPECT_EQ(setup.C39FLAGS, 1);
}

TEST_F(LuvanSetup, TheTransmitPathChangesOnlyTheFilesOwnExtension)
{
    EXPECT_EQ(luvan_transmit_path("/old/STORE.CFG"), "/old/STORE.XMT");
    EXPECT_EQ(luvan_transmit_path("/data/v1.2/STORE.CFG"), "/data/v1.2/STORE.XMT");
    EXPECT_EQ(luvan_transmit_path("/data/v1.2/STORE"), "/data/v1.2/STORE.XMT");
    EXPECT_EQ(luvan_transmit_path("STORE.OLD.CFG"), "STORE.XMT");
    EXPECT_EQ(luvan_transmit_path("STORE"), "STORE.XMT");

    // And the conversion reads it there.
    std::filesystem::create_directory(dir_.file("old.files"));
    dir_.write("old.files/STORE.CFG", setup_file(sample_record()));
    dir_.write("old.files/STORE.XMT", transmit_file(test::plain("S"), test::single('1'),
                                                    test::plain("E"), test::single('2')));
    ASSERT_EQ(open_luvan_setup_file(dir_.file("old.files/STORE.CFG")), 1);
    EXPECT_EQ(setup.SOT_TEXT, "S");
    EXPECT_EQ(setup.EOT_DELAY, 2);
}

TEST_F(LuvanSetup, ALowerCaseTransmitFileIsFoundToo)
{
    dir_.write("store.cfg", setup_file(sample_record()));
    dir_.write("store.xmt", transmit_file(test::plain("lower"), test::single('3'),
                                          test::empty_text(), test::single('4')));
    ASSERT_EQ(open_luvan_setup_file(dir_.file("store.cfg")), 1);
    EXPECT_EQ(setup.SOT_TEXT, "lower");
    EXPECT_EQ(setup.SOT_DELAY, 3);
    EXPECT_EQ(setup.EOT_TEXT, "");
}

TEST_F(LuvanSetup, ZeroBytesEndTheTransmitTexts)
{
    dir_.write("Z.CFG", setup_file(sample_record()));
    dir_.write("Z.XMT", transmit_file(test::plain(std::string("AB\0CD", 5)), test::single('1'),
                                      test::plain(std::string("\0X", 2)), test::single('2')));
    ASSERT_EQ(open_luvan_setup_file(dir_.file("Z.CFG")), 1);
    EXPECT_EQ(setup.SOT_TEXT, "AB");
    EXPECT_EQ(setup.EOT_TEXT, "");
    EXPECT_EQ(setup.EOT_DELAY, 2);
}

TEST_F(LuvanSetup, ATransmitFileOfAnotherKindIsReportedAndIgnored)
{
    dir_.write("K.CFG", setup_file(sample_record()));
    dir_.write("K.XMT", test::luvan_file(test::single('S'), test::plain("T")));
    prompts_.answer(Answer::Ok);
    ASSERT_EQ(open_luvan_setup_file(dir_.file("K.CFG")), 1);
    expect_one_box("Not a Valid Luvan Transmit File!");
    EXPECT_EQ(setup.SOT_TEXT, "");
    EXPECT_EQ(setup.C39FLAGS, 1);
}

TEST_F(LuvanSetup, ATransmitFileThatEndsInsideItsFieldsGivesNothing)
{
    SETUP_OPTIONS s;
    const Bytes whole = transmit_file(test::plain("START"), test::single('1'), test::plain("END"),
                                      test::single('2'));
    ASSERT_EQ(read_xmit_data(whole, s), 1);
    EXPECT_EQ(s.EOT_DELAY, 2);
    for (std::size_t n = 0; n < whole.size(); ++n) {
        const Bytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        for (const Bytes& cut : {prefix, test::reframed(prefix)}) {
            // Only a frame without its kind field is of another kind than X.
            const bool no_kind = cut.size() == 2 && cut[0] == 1;
            if (no_kind)
                prompts_.answer(Answer::Ok);
            s.SOT_TEXT = "old";
            s.EOT_DELAY = 9;
            EXPECT_EQ(read_xmit_data(cut, s), 0) << n;
            EXPECT_EQ(s.SOT_TEXT, "");
            EXPECT_EQ(s.EOT_DELAY, 0);
            EXPECT_EQ(prompts_.boxes().size(), no_kind ? 1u : 0u) << n;
            prompts_.clear();
        }
    }
}

TEST_F(LuvanSetup, FilesThatAreNotLuvanSetupsLeaveTheSetupAlone)
{
    const SETUP_OPTIONS before = setup;
    prompts_.answer(Answer::Ok);
    EXPECT_EQ(open_luvan_setup_file(dir_.file("MISSING.CFG")), 0);
    expect_one_box("Cannot Open Setup File!");
    prompts_.clear();

    Bytes wrong_length = setup_file(sample_record());
    wrong_length.push_back(0);
    const Bytes wrong_kind = test::luvan_file(test::single('I'), record_bytes(sample_record()));
    const Bytes good = setup_file(sample_record());
    const Bytes short_record(good.begin(), good.end() - 1);
    for (const Bytes& bad : {wrong_length, wrong_kind, test::reframed(short_record)}) {
        prompts_.answer(Answer::Ok);
        dir_.write("BAD.CFG", bad);
        EXPECT_EQ(open_luvan_setup_file(dir_.file("BAD.CFG")), 0);
        expect_one_box("Not a Valid Luvan Setup File!");
        prompts_.clear();
        expect_same(before, setup);
    }
}

TEST_F(LuvanSetup, EveryTruncatedSetupFileGivesAnAnswer)
{
    Record r = sample_record();
    r[13] = 0x06; // marked parity: a message only when the record is whole
    const Bytes whole = setup_file(r);
    for (std::size_t n = 0; n <= whole.size(); ++n) {
        const Bytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        for (const Bytes& cut : {prefix, test::reframed(prefix)}) {
            SETUP_OPTIONS s;
            const bool whole_record = n == whole.size();
            prompts_.answer(Answer::Ok);
            const int result = convert_luvan_setup_bytes(cut, s);
            EXPECT_EQ(result, whole_record ? 1 : 0) << n;
            ASSERT_EQ(prompts_.boxes().size(), 1u);
            EXPECT_EQ(prompts_.boxes()[0].text, whole_record
                                                    ? "Marked Parity not supported on Kovra.\r"
                                                      "Changing Option to No Parity."
                                                    : "Not a Valid Luvan Setup File!");
            prompts_.clear();
        }
    }
}

} // namespace
} // namespace kovra
