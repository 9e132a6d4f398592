// The dBase and text importers: the splitting table, the cleaning switches
// in their order, the two passes and their messages, dBase records and the
// descriptor terminator, tables written by shapelib's tools, and every
// truncated prefix of the fixtures.

#include "dbase_builder.h"
#include "records/edit_file.h"
#include "records_test_support.h"
#include "support/need_peer.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

#include <cstdlib>

namespace kovra::test {
namespace {

// ------------------------------------------------------------ splitting

struct SplitCase {
    std::string line;
    std::vector<std::string> fields;
};

class ParseBufferTable : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ParseBufferTable, SplitsTheLine)
{
    bool fits = false;
    EXPECT_EQ(split_ascii_line(GetParam().line, &fits), GetParam().fields);
    EXPECT_TRUE(fits);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ParseBufferTable,
    ::testing::Values(
        SplitCase{"a,b,c", {"a", "b", "c"}}, SplitCase{"\"a,b\",c", {"a,b", "c"}},
        SplitCase{"a,,c", {"a", "", "c"}}, SplitCase{"a,b,", {"a", "b"}},
        SplitCase{"a,b,,", {"a", "b", ""}}, SplitCase{"\"ab\"c,d", {"ab", "c", "d"}},
        SplitCase{"a, \"b\"", {"a", " \"b\""}}, SplitCase{"x y , z ", {"x y ", " z "}},
        // Beyond the examples: the rules they come from.
        SplitCase{",", {"", ""}}, SplitCase{",,", {"", ""}}, SplitCase{",a", {"", "a"}},
        SplitCase{"\"open, to the end", {"open, to the end"}},
        SplitCase{"\"a\"\"b\",c", {"a", "\"b\"", "c"}}, SplitCase{"\"\",x", {"", "x"}},
        SplitCase{"a\"b,c", {"a\"b", "c"}}, SplitCase{"t\tab,\x01x\x7F", {"tab", "x"}}));

TEST(ParseBuffer, FieldsMustFitTheRecordBuffer)
{
    bool fits = false;
    EXPECT_EQ(split_ascii_line(std::string(1022, 'x'), &fits).at(0).size(), 1022u);
    EXPECT_TRUE(fits);
    split_ascii_line(std::string(1023, 'x'), &fits);
    EXPECT_FALSE(fits);
    // Each field takes one byte more than its text: 511 + 1 + 511 + 1.
    split_ascii_line(std::string(511, 'a') + "," + std::string(511, 'b'), &fits);
    EXPECT_FALSE(fits);
    split_ascii_line(std::string(510, 'a') + "," + std::string(511, 'b'), &fits);
    EXPECT_TRUE(fits);
}

// ------------------------------------------------------------ cleaning

struct CleanCase {
    std::string in;
    IMPORT_SWITCHES switches;
    std::string out;
};

class CleaningTable : public ::testing::TestWithParam<CleanCase> {};

TEST_P(CleaningTable, StepsInOrder)
{
    EXPECT_EQ(std::string(clean_field(GetParam().in, GetParam().switches)), GetParam().out);
}

constexpr IMPORT_SWITCHES none{false, false, false, false};
constexpr IMPORT_SWITCHES start{true, true, false, false};
constexpr IMPORT_SWITCHES zeros{true, true, true, false};
constexpr IMPORT_SWITCHES trunc{false, false, false, true};
constexpr IMPORT_SWITCHES all{true, true, true, true};

INSTANTIATE_TEST_SUITE_P(
    Switches, CleaningTable,
    ::testing::Values(CleanCase{"  ab  ", none, "  ab  "}, CleanCase{"  ab  ", start, "ab"},
                      CleanCase{"   ", start, ""}, CleanCase{"", all, ""},
                      CleanCase{"007", zeros, "7"}, CleanCase{"0", zeros, ""},
                      CleanCase{"000", zeros, ""},
                      // Blanks go before zeros are looked at.
                      CleanCase{"  007  ", zeros, "7"}, CleanCase{"0 7", zeros, " 7"},
                      CleanCase{std::string(30, 'q'), trunc, std::string(20, 'q')},
                      // Truncation comes last: after the blanks went.
                      CleanCase{"     " + std::string(25, 'r'), all, std::string(20, 'r')},
                      CleanCase{std::string(18, 's') + "    ", trunc,
                                std::string(18, 's') + "  "}));

TEST(Cleaning, InPlaceHelpers)
{
    std::string t = "  a b  ";
    strip_lead_space(t);
    EXPECT_EQ(t, "a b  ");
    strip_trail_space(t);
    EXPECT_EQ(t, "a b");
    strip_all_spaces(t);
    EXPECT_EQ(t, "ab");
    t = "0010";
    strip_zero(t);
    EXPECT_EQ(t, "10");
    EXPECT_TRUE(blank_line(""));
    EXPECT_TRUE(blank_line("   "));
    EXPECT_FALSE(blank_line(" \t "));
    char buf[] = "a\tb\x7F\x1F"
                 "c";
    EXPECT_EQ(filter_ascii_string(buf, buf, 6), 3u);
    EXPECT_EQ(std::string(buf, 3), "abc");
}

// ------------------------------------------------------------ text import

class ImportTest : public RecordsTest {
protected:
    TempDir dir;
    ScriptedPrompts prompts;

    int import(const std::string& name, const std::string& bytes,
               IMPORT_OPTIONS options = IMPORT_OPTIONS{}, int type = data_file_type)
    {
        dir.write(name, bytes);
        return import_existing(name, options, type);
    }
    int import_existing(const std::string& name, IMPORT_OPTIONS options = IMPORT_OPTIONS{},
                        int type = data_file_type)
    {
        free_memchunks();
        return read_edit_file(dir.file(name), type, preset_translate_choice(options));
    }
    void expect_box(const std::string& text)
    {
        ASSERT_FALSE(prompts.boxes().empty());
        EXPECT_EQ(prompts.boxes().back().text, text);
        EXPECT_EQ(prompts.boxes().back().caption, "Open File");
    }
};

TEST_F(ImportTest, MissingFieldsAreEmptyExtraOnesDropped)
{
    EXPECT_EQ(import("t.txt", "a,b,c\r\nd,e\r\nf,g,h,i\r\n"), 9);
    EXPECT_EQ(store_texts(),
              (std::vector<std::string>{"a", "b", "c", "d", "e", "", "f", "g", "h"}));
}

TEST_F(ImportTest, BlankLinesAreSkipped)
{
    EXPECT_EQ(import("t.txt", "\n   \nx,1\n\n  \ny,2\nz,3"), 6);
    EXPECT_EQ(store_texts(), (std::vector<std::string>{"x", "1", "y", "2", "z", "3"}));
}

TEST_F(ImportTest, ChosenFieldsOnlyAndFirstLineNamesThem)
{
    IMPORT_OPTIONS o;
    o.all_fields = false;
    o.fields = {1, 3, 9};
    std::vector<std::string> names;
    dir.write("t.txt", "code,name,price\n1,bolt,0.10\n");
    free_memchunks();
    const int r = read_edit_file(dir.file("t.txt"), lookup_file_type,
                                 [&](std::vector<FIELD_DESCRIPTOR>& t, IMPORT_SWITCHES& s) {
                                     for (const auto& f : t)
                                         names.push_back(f.field_name);
                                     return preset_translate_choice(o)(t, s);
                                 });
    EXPECT_EQ(r, 4);
    EXPECT_EQ(store_texts(), (std::vector<std::string>{"code", "price", "1", "0.10"}));
    EXPECT_EQ(names, (std::vector<std::string>{"code               ", "name               ",
                                               "price              "}));
}

TEST_F(ImportTest, ControlCharactersAreRemoved)
{
    EXPECT_EQ(import("t.txt", "a\tb,c\x01\n"), 2);
    EXPECT_EQ(store_texts(), (std::vector<std::string>{"ab", "c"}));
}

TEST_F(ImportTest, NoFieldChosenGivesNothingAndNoMessage)
{
    IMPORT_OPTIONS o;
    o.all_fields = false;
    EXPECT_EQ(import("t.txt", "a,b\n", o), 0);
    EXPECT_TRUE(prompts.boxes().empty());
}

TEST_F(ImportTest, CancelGivesMinusOne)
{
    dir.write("t.txt", "a,b\n");
    EXPECT_EQ(
        read_edit_file(dir.file("t.txt"), data_file_type,
                       [](std::vector<FIELD_DESCRIPTOR>&, IMPORT_SWITCHES&) { return false; }),
        -1);
    EXPECT_EQ(record_entry_count(), 0u);
}

bool cancel_translate(std::vector<FIELD_DESCRIPTOR>&, IMPORT_SWITCHES&)
{
    return false;
}
bool second_field_no_stripping(std::vector<FIELD_DESCRIPTOR>& table, IMPORT_SWITCHES& switches)
{
    table.at(1).import_field = true;
    switches = IMPORT_SWITCHES{false, false, false, false};
    return true;
}

TEST_F(ImportTest, TheTranslateHookChoosesWhenNoChoiceIsGiven)
{
    dir.write("t.txt", " a , b \n c , d \n");
    free_memchunks();
    EXPECT_EQ(read_edit_file(dir.file("t.txt"), data_file_type), 4) << "every field, stripped";
    EXPECT_EQ(store_texts(), (std::vector<std::string>{"a", "b", "c", "d"}));
    record_file_hooks.translate_database_file = &second_field_no_stripping;
    free_memchunks();
    EXPECT_EQ(read_edit_file(dir.file("t.txt"), data_file_type), 2);
    EXPECT_EQ(store_texts(), (std::vector<std::string>{" b ", " d "}));
    record_file_hooks.translate_database_file = &cancel_translate;
    free_memchunks();
    EXPECT_EQ(read_edit_file(dir.file("t.txt"), data_file_type), -1);
}

TEST_F(ImportTest, OutOfMemoryStopsTheImport)
{
    std::string text;
    DbaseImage d;
    d.fields = {{"A", 10, 'C'}};
    for (int i = 0; i < 5000; ++i) {
        text += "value " + std::to_string(i) + "\n";
        d.rows.push_back({{"value " + std::to_string(i)}});
    }
    dir.write("m.txt", text);
    dir.write("m.dbf", d.bytes());
    for (const char* name : {"m.txt", "m.dbf"}) {
        free_memchunks();
        record_store.allocations_left = 0;
        prompts.answer(Answer::Ok);
        EXPECT_EQ(read_edit_file(dir.file(name), data_file_type, preset_translate_choice({})), -1)
            << name;
        ASSERT_FALSE(prompts.boxes().empty());
        EXPECT_EQ(prompts.boxes().back().text, "System out of memory!");
        EXPECT_EQ(prompts.boxes().back().caption, "Memory Allocation");
        EXPECT_FALSE(prompts.progress_is_open());
        record_store.allocations_left = -1;
    }
}

TEST_F(ImportTest, EmptyFile)
{
    prompts.answer(Answer::Ok);
    EXPECT_EQ(import("t.txt", "  \r\n\r\n"), 0);
    expect_box("Empty ASCII File.");
}

TEST_F(ImportTest, FieldOf1022ImportsOf1023IsRefused)
{
    EXPECT_EQ(import("t.txt", std::string(1022, 'x') + "\n"), 1);
    prompts.answer(Answer::Ok);
    EXPECT_EQ(import("u.txt", std::string(1023, 'x') + "\n"), 0);
    expect_box("ASCII file contains lines greater than 1024 chars long");
    prompts.answer(Answer::Ok);
    EXPECT_EQ(import("v.txt", std::string(5000, 'x') + "\n"), 0);
}

TEST_F(ImportTest, LaterLongLineStopsKeepingTheRecordsSoFar)
{
    prompts.answer(Answer::Ok);
    EXPECT_EQ(import("t.txt", "a,b\nc,d\n" + std::string(2000, 'y') + "\ne,f\n"), 4);
    expect_box("ASCII file contains lines greater than 1024 chars long");
    EXPECT_EQ(store_texts(), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(ImportTest, TrailingLineOfBlanksIsAnUnexpectedEnd)
{
    prompts.answer(Answer::Ok);
    EXPECT_EQ(import("t.txt", "a,b\nc,d\n   \n"), 4);
    expect_box("Unexpected End of ASCII File.");
}

TEST_F(ImportTest, SwitchesReachTheRecords)
{
    IMPORT_OPTIONS o;
    o.switches = IMPORT_SWITCHES{false, false, true, true};
    EXPECT_EQ(import("t.txt", "007,0,  x," + std::string(30, 'z') + "\n", o), 4);
    EXPECT_EQ(store_texts(), (std::vector<std::string>{"7", "", "  x", std::string(20, 'z')}));
    EXPECT_TRUE(record_import.strip_zeroes);
    EXPECT_FALSE(record_import.strip_lead_spaces);
}

TEST_F(ImportTest, ProgressWindowOfTheImport)
{
    EXPECT_EQ(import("t.txt", "a\n"), 1);
    ASSERT_FALSE(prompts.progress().empty());
    EXPECT_EQ(prompts.progress()[0].caption, "Open File Progress");
    EXPECT_EQ(prompts.progress()[0].label, "Progress");
    EXPECT_EQ(prompts.progress()[0].value, 2);
}

// ------------------------------------------------------------ dBase

DbaseImage stock()
{
    DbaseImage d;
    d.fields = {{"CODE", 5, 'C'}, {"NAME", 12, 'C'}, {"QTY", 4, 'N'}};
    d.rows = {{{"A1", "Bolt", "0012"}}, {{"A2", "Gone", "1"}, true}, {{" B7", "Nut, small", "0"}}};
    return d;
}

TEST_F(ImportTest, DbaseLiveRecordsWithTheirPadding)
{
    IMPORT_OPTIONS o;
    o.switches = IMPORT_SWITCHES{false, false, false, false};
    dir.write("stock-table.dbf", stock().bytes());
    EXPECT_EQ(import_existing("stock-table.dbf", o), 6);
    EXPECT_EQ(store_texts(), (std::vector<std::string>{"A1   ", "Bolt        ", "0012", " B7  ",
                                                       "Nut, small  ", "0   "}));
    EXPECT_EQ(record_file.sys_file_name, "stock-ta");
}

TEST_F(ImportTest, DbaseWithTheDialogsSwitchesAndChosenFields)
{
    IMPORT_OPTIONS o;
    o.all_fields = false;
    o.fields = {1, 3};
    o.switches.strip_zeroes = true;
    dir.write("s.dbf", stock().bytes());
    EXPECT_EQ(import_existing("s.dbf", o, lookup_file_type), 4);
    EXPECT_EQ(store_texts(), (std::vector<std::string>{"A1", "12", "B7", ""}));
}

TEST_F(ImportTest, DbaseFieldsEndAtTheTerminator)
{
    // Two fields, then a 32-byte gap that the header's length counts: read
    // by the count it would be a third field of width 0.
    DbaseImage d = stock();
    d.fields.pop_back();
    for (DbaseRow& r : d.rows)
        r.values.pop_back();
    d.gap = 32;
    std::vector<std::string> names;
    dir.write("g.dbf", d.bytes());
    free_memchunks();
    EXPECT_EQ(read_edit_file(dir.file("g.dbf"), data_file_type,
                             [&](std::vector<FIELD_DESCRIPTOR>& t, IMPORT_SWITCHES& s) {
                                 for (const auto& f : t)
                                     names.push_back(f.field_name);
                                 return preset_translate_choice({})(t, s);
                             }),
              4);
    EXPECT_EQ(names.size(), 2u);
    EXPECT_EQ(store_texts(), (std::vector<std::string>{"A1", "Bolt", "B7", "Nut, small"}));
}

TEST_F(ImportTest, DbaseWithoutEndMarkAndEmpty)
{
    DbaseImage d = stock();
    d.end_mark = false;
    dir.write("n.dbf", d.bytes());
    EXPECT_EQ(import_existing("n.dbf"), 6);
    d.rows.clear();
    dir.write("e.dbf", d.bytes());
    EXPECT_EQ(import_existing("e.dbf"), 0);
    EXPECT_TRUE(prompts.boxes().empty());
}

TEST_F(ImportTest, DbaseVersion0x30IsNotTakenForDbase)
{
    DbaseImage d = stock();
    d.version = 0x30;
    dir.write("v.dbf", d.bytes());
    // It falls through to the text import, whatever that makes of it.
    int names = 0;
    free_memchunks();
    read_edit_file(dir.file("v.dbf"), data_file_type,
                   [&](std::vector<FIELD_DESCRIPTOR>& t, IMPORT_SWITCHES&) {
                       names = static_cast<int>(t.size());
                       for (const auto& f : t)
                           EXPECT_NE(f.field_name.rfind("CODE", 0), 0u);
                       return false;
                   });
    EXPECT_GT(names, 0);
}

TEST_F(ImportTest, DamagedDescriptorsAreRefusedWithTheirReason)
{
    const std::string cut = "Invalid dBase File: its field descriptors are cut short.";
    // Width 0 on every field, with a record length of 1: each byte after
    // the header would be a record of empty texts.
    DbaseImage empty_fields;
    empty_fields.fields = {{"A", 0}, {"B", 0}, {"C", 0}};
    std::vector<std::uint8_t> many_empty = empty_fields.bytes();
    many_empty.insert(many_empty.end(), 60000, ' ');
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::string message;
    };
    std::vector<std::uint8_t> narrow = stock().bytes();
    narrow[32 + 32 + 16] = 0; // NAME takes no bytes
    const std::vector<std::uint8_t> whole = stock().bytes();
    const auto prefix = [&](std::size_t n) {
        return std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<long>(n));
    };
    const std::vector<Case> cases = {
        {"cut after the header", prefix(32), cut},
        {"cut inside the first descriptor", prefix(33), cut},
        {"cut inside the second descriptor", prefix(32 + 40), cut},
        {"cut one byte short of the last descriptor", prefix(32 + 3 * 32 - 1), cut},
        {"a field of width 0", narrow, "Invalid dBase File: its field NAME has a width of 0."},
        {"fields of width 0 only", many_empty, "Invalid dBase File: its field A has a width of 0."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("c.dbf", c.bytes);
        prompts.clear();
        prompts.answer(Answer::Ok);
        EXPECT_EQ(import_existing("c.dbf"), -1);
        ASSERT_EQ(prompts.boxes().size(), 1u);
        expect_box(c.message);
        EXPECT_EQ(record_entry_count(), 0u);
        EXPECT_FALSE(prompts.progress_is_open());
    }
    // The terminator right after the header is no damage: a table of no
    // fields gives no records.
    std::vector<std::uint8_t> no_fields = prefix(32);
    no_fields[8] = 33;
    no_fields[9] = 0;
    no_fields.push_back(0x0D);
    dir.write("n.dbf", no_fields);
    prompts.clear();
    EXPECT_EQ(import_existing("n.dbf"), 0);
    EXPECT_TRUE(prompts.boxes().empty());
}

TEST_F(ImportTest, DbaseFieldsWiderThanTheRecordLengthStayInTheBuffer)
{
    std::vector<std::uint8_t> b = stock().bytes();
    b[10] = 2; // record length far below the fields' widths
    b[11] = 0;
    dir.write("w.dbf", b);
    EXPECT_GE(import_existing("w.dbf"), 0);
    EXPECT_TRUE(store_is_sound());
}

TEST_F(ImportTest, EveryPrefixOfTheFixturesGivesAnAnswer)
{
    const std::vector<std::uint8_t> dbf = stock().bytes();
    const std::string txt = "a,\"b,c\",d\r\n\r\ne,f\r\n   \r\n";
    AnyPrompts any;
    for (std::size_t n = 0; n <= dbf.size(); ++n) {
        dir.write("p.dbf", std::vector<std::uint8_t>(dbf.begin(), dbf.begin() + n));
        const int r = import_existing("p.dbf");
        EXPECT_GE(r, -1) << n;
        EXPECT_LE(record_entry_count(), 6u) << n;
        EXPECT_TRUE(store_is_sound());
        EXPECT_EQ(any.open, 0) << "progress window left open";
    }
    for (std::size_t n = 0; n <= txt.size(); ++n) {
        const int r = import("p.txt", txt.substr(0, n));
        EXPECT_GE(r, -1) << n;
        EXPECT_LE(record_entry_count(), 6u) << n;
        EXPECT_EQ(any.open, 0);
    }
}

TEST_F(ImportTest, RecordsAcrossTheInputBuffersEdgeReadWhole)
{
    // 61-byte rows over more than one 64 KiB read: some rows straddle it.
    DbaseImage d;
    d.fields = {{"A", 29, 'C'}, {"B", 31, 'C'}};
    std::vector<std::string> want;
    for (int i = 0; i < 3000; ++i) {
        const std::string a = "a" + std::to_string(i), b = "b" + std::to_string(i * 7);
        d.rows.push_back({{a, b}, i % 11 == 5});
        if (i % 11 != 5) {
            want.push_back(a);
            want.push_back(b);
        }
    }
    dir.write("big.dbf", d.bytes());
    EXPECT_EQ(import_existing("big.dbf"), static_cast<int>(want.size()));
    EXPECT_EQ(store_texts(), want);
}

TEST_F(ImportTest, LinesAcrossTheInputBuffersEdgeReadWhole)
{
    std::string many;
    std::vector<std::string> want;
    for (int i = 0; i < 20000; ++i) {
        many += std::to_string(i) + ",v" + std::to_string(i % 97) + "\n";
        want.push_back(std::to_string(i));
        want.push_back("v" + std::to_string(i % 97));
    }
    EXPECT_EQ(import("many.txt", many), 40000);
    EXPECT_EQ(store_texts(), want);
}

// ------------------------------------------------------------ shapelib

// A table written by shapelib's own tools, a producer nobody here wrote.
TEST_F(ImportTest, TableWrittenByDbfcreate)
{
    KOVRA_NEED_PEER(
        std::system("command -v dbfcreate >/dev/null 2>&1 && command -v dbfadd >/dev/null 2>&1") ==
            0,
        "shapelib's tools are not installed");
    const std::string f = dir.file("parts");
    const std::string q = shell_quote(f);
    ASSERT_EQ(run_command("dbfcreate " + q + " -s CODE 6 -s DESCR 20 -n QTY 5 0").status, 0);
    ASSERT_EQ(run_command("dbfadd " + q + " P100 'Hex bolt' 25").status, 0);
    ASSERT_EQ(run_command("dbfadd " + q + " P200 'Washer, flat' 0").status, 0);
    free_memchunks();
    EXPECT_EQ(read_edit_file(f + ".dbf", lookup_file_type, preset_translate_choice({})), 6);
    EXPECT_EQ(store_texts(),
              (std::vector<std::string>{"P100", "Hex bolt", "25", "P200", "Washer, flat", "0"}));
    EXPECT_EQ(record_file.sys_file_name, "parts");
}

} // namespace
} // namespace kovra::test
