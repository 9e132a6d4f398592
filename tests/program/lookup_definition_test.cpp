// Lookup definitions: reading and writing the table and file syntax, and
// the in-place edits the table dialog makes.

#include "program/lookup/lookup_definition.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace kovra {
namespace {

using Entries = std::vector<std::string>;

std::string entries_text(const Entries& e)
{
    std::string s = "[";
    for (std::size_t i = 0; i < e.size(); ++i)
        s += (i ? "|" : "") + e[i];
    return s + "]";
}

// ------------------------------------------------------------- reading

struct TableCase {
    const char* definition;
    bool accept;
    bool partial;
    Entries entries;
    const char* message;
};

class ReadTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(ReadTable, OptionsEntriesAndMessage)
{
    const TableCase& c = GetParam();
    const LOOKUP_DEFINITION d = parse_lookup_definition(c.definition);
    ASSERT_EQ(d.kind, LookupKind::table);
    EXPECT_EQ(d.table.accept_mismatches, c.accept);
    EXPECT_EQ(d.table.partial_matches, c.partial);
    EXPECT_EQ(entries_text(d.table.entries), entries_text(c.entries));
    EXPECT_EQ(d.table.message, c.message);
    EXPECT_EQ(lookup_table_entry_count(c.definition), static_cast<int>(c.entries.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadTable,
    ::testing::Values(
        TableCase{"TA,RED,GREEN,BLUE", true, false, {"RED", "GREEN", "BLUE"}, ""},
        TableCase{"T,10,20,?Not a valid size", false, false, {"10", "20"}, "Not a valid size"},
        // A comma at the very end adds no entry; a second one
        // adds an empty one.
        TableCase{"T,a,b,", false, false, {"a", "b"}, ""},
        TableCase{"T,a,b,,", false, false, {"a", "b", ""}, ""},
        TableCase{"T,,", false, false, {""}, ""}, TableCase{"T,", false, false, {}, ""},
        TableCase{"T", false, false, {}, ""},
        // Either case, other letters skipped, any order.
        TableCase{"tpxa,x", true, true, {"x"}, ""},
        // The first '?' begins the message, wherever it is.
        TableCase{"T?msg,with,commas", false, false, {}, "msg,with,commas"},
        TableCase{"T,ab?c,d", false, false, {"ab"}, "c,d"},
        TableCase{"T,,?m", false, false, {""}, "m"}, TableCase{"T,?", false, false, {}, ""}));

TEST(ReadFile, EveryOptionAndItem)
{
    const LOOKUP_FILE f = parse_lookup_definition("FD5SA,PARTS,3,1,2,1,3,?Part not on file").file;
    EXPECT_TRUE(f.add_display_field);
    EXPECT_EQ(f.target_field, "5");
    EXPECT_TRUE(f.auto_advance);
    EXPECT_TRUE(f.accept_mismatches);
    EXPECT_FALSE(f.partial_matches);
    EXPECT_FALSE(f.file_optional);
    EXPECT_EQ(f.file_name, "PARTS");
    EXPECT_EQ(f.fields_per_record, "3");
    EXPECT_EQ(f.compare_field, "1");
    EXPECT_EQ(f.display_field, "2");
    EXPECT_EQ(f.start_row, "1");
    EXPECT_EQ(f.end_row, "3");
    EXPECT_EQ(f.message, "Part not on file");
}

struct FileOptionCase {
    const char* definition;
    bool d, s, a, p, o;
    const char* target;
};

class ReadFileOptions : public ::testing::TestWithParam<FileOptionCase> {};

TEST_P(ReadFileOptions, LettersInAnyCaseAndOrder)
{
    const FileOptionCase& c = GetParam();
    const LOOKUP_DEFINITION d = parse_lookup_definition(c.definition);
    ASSERT_EQ(d.kind, LookupKind::file);
    EXPECT_EQ(d.file.add_display_field, c.d);
    EXPECT_EQ(d.file.auto_advance, c.s);
    EXPECT_EQ(d.file.accept_mismatches, c.a);
    EXPECT_EQ(d.file.partial_matches, c.p);
    EXPECT_EQ(d.file.file_optional, c.o);
    EXPECT_EQ(d.file.target_field, c.target);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadFileOptions,
    ::testing::Values(FileOptionCase{"fa,x", false, false, true, false, false, ""},
                      FileOptionCase{"FOPAd12s,x", true, true, true, true, true, "12"},
                      // Only two digits belong to the target.
                      FileOptionCase{"FD123,x", true, false, false, false, false, "12"},
                      // A letter after D is no digit.
                      FileOptionCase{"FDS,x", true, true, false, false, false, ""},
                      FileOptionCase{"FD", true, false, false, false, false, ""},
                      FileOptionCase{"FzD7q", true, false, false, false, false, "7"}));

TEST(ReadFile, MissingAndEmptyItemsTakeTheirDefaults)
{
    for (const char* text : {"F", "F,", "F,,,,,,", "F,,,", "F?msg"}) {
        const LOOKUP_FILE f = parse_lookup_definition(text).file;
        EXPECT_EQ(f.file_name, "") << text;
        for (const std::string* n :
             {&f.fields_per_record, &f.compare_field, &f.display_field, &f.start_row, &f.end_row})
            EXPECT_EQ(*n, "1") << text;
    }
    const LOOKUP_FILE f = parse_lookup_definition("F,P,,7").file;
    EXPECT_EQ(f.file_name, "P");
    EXPECT_EQ(f.fields_per_record, "1");
    EXPECT_EQ(f.compare_field, "7");
    EXPECT_EQ(parse_lookup_definition("F,P?oops").file.file_name, "P");
    EXPECT_EQ(parse_lookup_definition("F,P?oops").file.message, "oops");
}

TEST(ReadKind, FirstCharacterDecides)
{
    EXPECT_EQ(lookup_kind("T,a"), LookupKind::table);
    EXPECT_EQ(lookup_kind("t"), LookupKind::table);
    EXPECT_EQ(lookup_kind("F,x"), LookupKind::file);
    EXPECT_EQ(lookup_kind("f"), LookupKind::file);
    EXPECT_EQ(lookup_kind(""), LookupKind::none);
    EXPECT_EQ(lookup_kind("PARTS"), LookupKind::none);
    EXPECT_EQ(build_lookup_definition(parse_lookup_definition("PARTS")), "");
}

// ------------------------------------------------------------- writing

TEST(Write, CanonicalDefinitionsComeBackAsTheyWere)
{
    for (const char* text :
         {"TA,RED,GREEN,BLUE", "T,10,20,?Not a valid size", "T,a,b,,", "T,,", "TAP,x,,?m", "T",
          "FD5SA,PARTS,3,1,2,1,3,?Part not on file", "F,PARTS,1,1,1,1,1", "FD12APO,,2,3,4,0,3"})
        EXPECT_EQ(build_lookup_definition(parse_lookup_definition(text)), text);
}

TEST(Write, LettersInTheirOrderAutoAdvanceOnlyAfterTheTarget)
{
    EXPECT_EQ(build_lookup_definition(parse_lookup_definition("tpa,a,b,")), "TAP,a,b");
    // Without "D" the auto advance letter is not written.
    EXPECT_EQ(build_lookup_definition(parse_lookup_definition("fSopa,x")), "FAPO,x,1,1,1,1,1");
    EXPECT_EQ(build_lookup_definition(parse_lookup_definition("fsd3,x")), "FD3S,x,1,1,1,1,1");
}

// ------------------------------------------------------- table edits

TEST(TableEdits, TheDialogsTable)
{
    // T, "Add": one empty entry.
    std::string d = "T";
    ASSERT_TRUE(add_lookup_table_entry(d));
    EXPECT_EQ(d, "T,,");
    EXPECT_EQ(lookup_table_entry_count(d), 1);

    // T,, with X typed into the entry, then OK.
    auto e = find_lookup_table_entry(d, 1);
    ASSERT_TRUE(e);
    replace_lookup_table_entry(d, *e, "X");
    EXPECT_EQ(rebuild_lookup_table_definition(d, false, false, ""), "T,X,");

    // T,A,B,?Msg with "Delete" on B, then OK (the message box holds Msg).
    d = "T,A,B,?Msg";
    e = find_lookup_table_entry(d, 2);
    ASSERT_TRUE(e);
    ASSERT_TRUE(delete_lookup_table_entry(d, *e));
    EXPECT_EQ(rebuild_lookup_table_definition(d, false, false, "Msg"), "T,A,?Msg");

    // TA,X,?Old with the message box cleared.
    EXPECT_EQ(rebuild_lookup_table_definition("TA,X,?Old", true, false, ""), "TA,X");

    // T,RED,GREEN with RED shortened to RE.
    d = "T,RED,GREEN";
    e = find_lookup_table_entry(d, 1);
    replace_lookup_table_entry(d, *e, "RE");
    EXPECT_EQ(e->end, 4u);
    EXPECT_EQ(rebuild_lookup_table_definition(d, false, false, ""), "T,RE,GREEN");

    // An empty definition opened and confirmed.
    EXPECT_EQ(rebuild_lookup_table_definition("T", false, false, ""), "T");
}

struct AddCase {
    const char* before;
    const char* after;
};

class TableAdd : public ::testing::TestWithParam<AddCase> {};

TEST_P(TableAdd, AppendsOneEmptyEntryBeforeTheMessage)
{
    std::string d = GetParam().before;
    const int before = lookup_table_entry_count(d);
    ASSERT_TRUE(add_lookup_table_entry(d));
    EXPECT_EQ(d, GetParam().after);
    const LOOKUP_TABLE t = parse_lookup_definition(d).table;
    ASSERT_EQ(static_cast<int>(t.entries.size()), before + 1);
    EXPECT_EQ(t.entries.back(), "");
    EXPECT_EQ(t.message, parse_lookup_definition(GetParam().before).table.message);
}

INSTANTIATE_TEST_SUITE_P(Cases, TableAdd,
                         ::testing::Values(AddCase{"T", "T,,"}, AddCase{"T,", "T,,"},
                                           AddCase{"T,X", "T,X,,"}, AddCase{"T,X,", "T,X,,"},
                                           AddCase{"T,X,,", "T,X,,,"},
                                           AddCase{"TA,X,?m", "TA,X,,?m"}, AddCase{"T,?m", "T,,?m"},
                                           AddCase{"T?m", "T,,?m"}));

TEST(TableEdits, InsertAndDeleteKeepTheOtherEntries)
{
    std::string d = "T,A,B,?m";
    auto b = find_lookup_table_entry(d, 2);
    ASSERT_TRUE(insert_lookup_table_entry(d, *b));
    EXPECT_EQ(d, "T,A,,B,?m");
    auto a = find_lookup_table_entry(d, 1);
    ASSERT_TRUE(insert_lookup_table_entry(d, *a));
    EXPECT_EQ(entries_text(parse_lookup_definition(d).table.entries), "[|A||B]");

    for (int n : {4, 1, 1, 1}) {
        auto e = find_lookup_table_entry(d, n);
        ASSERT_TRUE(e) << d;
        ASSERT_TRUE(delete_lookup_table_entry(d, *e));
    }
    EXPECT_EQ(d, "T,?m");
    EXPECT_EQ(lookup_table_entry_count(d), 0);
    EXPECT_FALSE(delete_lookup_table_entry(d, {2, 2})) << "no entries: nothing to delete";
    EXPECT_EQ(d, "T,?m");

    // An empty last entry is deleted with its comma only.
    d = "T,a,,";
    auto last = find_lookup_table_entry(d, 2);
    ASSERT_TRUE(delete_lookup_table_entry(d, *last));
    EXPECT_EQ(entries_text(parse_lookup_definition(d).table.entries), "[a]");
    EXPECT_FALSE(find_lookup_table_entry(d, 2));
    EXPECT_FALSE(find_lookup_table_entry(d, 0));
}

TEST(TableEdits, AddAndInsertStopTwoShortOf250)
{
    std::string d = "T," + std::string(245, 'x'); // 247 characters
    ASSERT_TRUE(add_lookup_table_entry(d));
    EXPECT_EQ(d.size(), 249u);
    const std::string full = d;
    EXPECT_FALSE(add_lookup_table_entry(d));
    auto e = find_lookup_table_entry(d, 1);
    EXPECT_FALSE(insert_lookup_table_entry(d, *e));
    EXPECT_EQ(d, full);

    d = "T," + std::string(246, 'x'); // 248: 248 + 2 reaches 250
    EXPECT_FALSE(add_lookup_table_entry(d));
}

struct RebuildCase {
    const char* before;
    bool accept;
    bool partial;
    const char* message;
    const char* after;
};

class TableRebuild : public ::testing::TestWithParam<RebuildCase> {};

TEST_P(TableRebuild, KeepsTheEntriesTheDialogShowed)
{
    const RebuildCase& c = GetParam();
    const std::string out =
        rebuild_lookup_table_definition(c.before, c.accept, c.partial, c.message);
    EXPECT_EQ(out, c.after);
    const LOOKUP_TABLE was = parse_lookup_definition(c.before).table;
    const LOOKUP_TABLE now = parse_lookup_definition(out).table;
    EXPECT_EQ(entries_text(now.entries), entries_text(was.entries));
    EXPECT_EQ(now.message, c.message);
    EXPECT_EQ(now.accept_mismatches, c.accept);
    EXPECT_EQ(now.partial_matches, c.partial);
}

INSTANTIATE_TEST_SUITE_P(Cases, TableRebuild,
                         ::testing::Values(RebuildCase{"T,A,?Old", false, false, "New", "T,A,?New"},
                                           RebuildCase{"Tzq,a", true, true, "", "TAP,a"},
                                           RebuildCase{"TAP,a", false, false, "", "T,a"},
                                           RebuildCase{"T,a", false, false, "m", "T,a,?m"},
                                           RebuildCase{"T", false, false, "m", "T,?m"},
                                           RebuildCase{"T,?m", false, false, "", "T"},
                                           // A message added to a text that ends with the comma
                                           // closing its last entry takes no second comma, which
                                           // would add an empty entry.
                                           RebuildCase{"T,X,", false, false, "m", "T,X,?m"},
                                           RebuildCase{"T,a,b,,", false, false, "m", "T,a,b,,?m"},
                                           RebuildCase{"T,", false, false, "m", "T,?m"},
                                           // Cutting a message keeps the comma that holds an
                                           // empty last entry.
                                           RebuildCase{"T,,?m", false, false, "", "T,,"},
                                           RebuildCase{"T,a,,?m", false, false, "", "T,a,,"},
                                           RebuildCase{"T,a,?m", false, false, "", "T,a"}));

TEST(TableRebuild, AnyTextKeepsItsEntries)
{
    // Texts from files may be anything: built from the characters that
    // carry the structure.
    std::mt19937 rng(1234);
    const std::string alphabet = "T,,??ab";
    for (int i = 0; i < 5000; ++i) {
        std::string d = "T";
        const int n = static_cast<int>(rng() % 12);
        for (int k = 0; k < n; ++k)
            d += alphabet[rng() % alphabet.size()];
        const std::string msg = (rng() % 2) ? "" : "x,?y";
        const std::string out = rebuild_lookup_table_definition(d, rng() % 2, rng() % 2, msg);
        const LOOKUP_TABLE was = parse_lookup_definition(d).table;
        const LOOKUP_TABLE now = parse_lookup_definition(out).table;
        ASSERT_EQ(entries_text(now.entries), entries_text(was.entries)) << d << " -> " << out;
        ASSERT_EQ(now.message, msg) << d << " -> " << out;
    }
}

// ---------------------------------------------------------- file boxes

TEST(FileForm, OpensWithTheItemsOrTheDefaults)
{
    LOOKUP_FILE_FORM f = lookup_file_form_from_definition("fa,x");
    EXPECT_EQ(f.file_name, "x");
    EXPECT_TRUE(f.accept_mismatches);
    EXPECT_FALSE(f.add_display_field);

    f = lookup_file_form_from_definition("FD5SA,PARTS,3,1,2,1,3,?Part not on file");
    EXPECT_TRUE(f.add_display_field);
    EXPECT_TRUE(f.auto_advance);
    EXPECT_EQ(f.target_field, "5");
    EXPECT_EQ(f.display_field, "2");
    EXPECT_EQ(f.message, "Part not on file");

    for (const char* other : {"", "T,a,b", "XYZ"}) {
        f = lookup_file_form_from_definition(other);
        EXPECT_EQ(f.file_name, "") << other;
        EXPECT_EQ(f.fields_per_record, "1");
        EXPECT_EQ(f.end_row, "1");
        EXPECT_EQ(f.message, "");
        EXPECT_FALSE(f.accept_mismatches);
    }
}

struct CheckCase {
    const char* start_row;
    const char* end_row;
    const char* target;
    bool add_display;
    LookupFileRefusal refusal;
};

class FileCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(FileCheck, FirstRefusalInOrder)
{
    const CheckCase& c = GetParam();
    LOOKUP_FILE_FORM f;
    f.start_row = c.start_row;
    f.end_row = c.end_row;
    f.target_field = c.target;
    f.add_display_field = c.add_display;
    EXPECT_EQ(check_lookup_file_form(f), c.refusal)
        << c.start_row << " " << c.end_row << " " << c.target;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileCheck,
    ::testing::Values(CheckCase{"0", "3", "", false, LookupFileRefusal::none},
                      CheckCase{"3", "3", "99", true, LookupFileRefusal::none},
                      CheckCase{"4", "1", "100", true, LookupFileRefusal::row_above_3},
                      CheckCase{"1", "10", "", false, LookupFileRefusal::row_above_3},
                      CheckCase{"2", "1", "100", false, LookupFileRefusal::start_row_above_end},
                      CheckCase{"0", "0", "100", true, LookupFileRefusal::target_above_99},
                      CheckCase{"1", "1", "", true, LookupFileRefusal::target_field_not_given},
                      CheckCase{"1", "1", "0", true, LookupFileRefusal::none},
                      // An empty row reads as 0, and is also judged as the 1
                      // written for it: a start left empty is beyond an end
                      // row of 0, and a start of 1 beyond an empty end.
                      CheckCase{"", "", "", false, LookupFileRefusal::none},
                      CheckCase{"", "0", "", false, LookupFileRefusal::start_row_above_end},
                      CheckCase{"0", "", "", false, LookupFileRefusal::none},
                      CheckCase{"", "3", "", false, LookupFileRefusal::none},
                      CheckCase{"1", "", "", false, LookupFileRefusal::start_row_above_end},
                      CheckCase{"3", "", "", false, LookupFileRefusal::start_row_above_end}));

TEST(FileCheck, MessagesAndCaptions)
{
    auto t = lookup_file_refusal_text(LookupFileRefusal::row_above_3);
    EXPECT_STREQ(t.text, "Start Row/End Row Greater than 3");
    EXPECT_STREQ(t.caption, "Lookup File Definition");
    t = lookup_file_refusal_text(LookupFileRefusal::start_row_above_end);
    EXPECT_STREQ(t.text, "Start Row is Greater than End Row");
    EXPECT_STREQ(t.caption, "Lookup File Definition");
    t = lookup_file_refusal_text(LookupFileRefusal::target_above_99);
    EXPECT_STREQ(t.text, "Valid Target Field value is 0-99");
    EXPECT_STREQ(t.caption, "Target Field Error");
    t = lookup_file_refusal_text(LookupFileRefusal::target_field_not_given);
    EXPECT_STREQ(t.text, "If Add Display Field is selected,\nTarget Field must be entered.");
    EXPECT_STREQ(t.caption, "Target Field");
}

TEST(FileBuild, FromTheBoxes)
{
    LOOKUP_FILE_FORM f;
    f.file_name = "PARTS";
    f.fields_per_record = f.compare_field = f.display_field = f.start_row = f.end_row = "";
    EXPECT_EQ(build_lookup_file_definition(f), "F,PARTS,1,1,1,1,1");

    // Counts are written as typed when above 0; rows as typed, 0 included.
    f.fields_per_record = "0";
    f.compare_field = "03";
    f.display_field = "12";
    f.start_row = "0";
    f.end_row = "00";
    EXPECT_EQ(build_lookup_file_definition(f), "F,PARTS,1,03,12,0,00");

    f = LOOKUP_FILE_FORM{};
    f.add_display_field = true;
    f.target_field = "5";
    f.auto_advance = true;
    f.accept_mismatches = true;
    f.file_name = "PARTS";
    f.fields_per_record = "3";
    f.display_field = "2";
    f.end_row = "3";
    f.message = "Part not on file";
    EXPECT_EQ(build_lookup_file_definition(f), "FD5SA,PARTS,3,1,2,1,3,?Part not on file");

    // Auto Advance without Add Display Field is not written.
    f.add_display_field = false;
    f.partial_matches = f.file_optional = true;
    EXPECT_EQ(build_lookup_file_definition(f), "FAPO,PARTS,3,1,2,1,3,?Part not on file");
}

TEST(FileBuild, ATargetWithLeadingZerosIsWrittenSoItReadsBack)
{
    // Only two digits are read after "D": 099 would come back as 9.
    LOOKUP_FILE_FORM f;
    f.add_display_field = true;
    for (const auto& [typed, written] : std::vector<std::pair<std::string, std::string>>{
             {"099", "99"}, {"007", "7"}, {"000", "0"}, {"07", "07"}, {"42", "42"}}) {
        f.target_field = typed;
        const std::string d = build_lookup_file_definition(f);
        EXPECT_EQ(d.substr(0, 1 + 1 + written.size()), "FD" + written) << typed;
        EXPECT_EQ(lookup_number_value(parse_lookup_definition(d).file.target_field),
                  lookup_number_value(typed))
            << typed;
    }
}

// ------------------------------------------------------ error preview

TEST(ErrorPreview, DefaultTextsOnTwoRows)
{
    const std::string e7(8, '\x7f');
    ErrorDisplayLines l = update_error_display("", lookup_table_default_message);
    EXPECT_EQ(l.first, "Input Not Found In  ");
    EXPECT_EQ(l.second, "Lookup Table" + e7);
    l = update_error_display("", lookup_file_default_message);
    EXPECT_EQ(l.first, "Input Not Found In  ");
    EXPECT_EQ(l.second, "Lookup File" + std::string(9, '\x7f'));
}

TEST(ErrorPreview, MessageInStoredFormAtMost40)
{
    ErrorDisplayLines l = update_error_display("Bad/0Dpart", lookup_table_default_message);
    EXPECT_EQ(l.first, "Bad\x7fpart" + std::string(12, '\x7f'));
    EXPECT_EQ(l.second, std::string(20, '\x7f'));

    const std::string long_message = std::string(20, 'a') + std::string(25, 'b');
    l = update_error_display(long_message, lookup_file_default_message);
    EXPECT_EQ(l.first, std::string(20, 'a'));
    EXPECT_EQ(l.second, std::string(20, 'b'));
    EXPECT_EQ(update_error_display("x//y", "").first, "x/y" + std::string(17, '\x7f'));
}

TEST(Numbers, LeadingDigitsOnly)
{
    EXPECT_EQ(lookup_number_value(""), 0u);
    EXPECT_EQ(lookup_number_value("x1"), 0u);
    EXPECT_EQ(lookup_number_value("12a"), 12u);
    EXPECT_EQ(lookup_number_value("0099"), 99u);
    EXPECT_EQ(lookup_number_value(std::string(40, '9')), 9999u);
}

} // namespace
} // namespace kovra
