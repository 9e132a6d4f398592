#include "program/program_rules.h"

#include "program/program_file.h"
#include "program_fixtures.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

// ------------------------------------------------------------ field rules

// A field that passes every rule: rows 0 to 0, columns 0 to 19, sizes 1 to
// 10, mask "A", empty prompt.
FIELD_EDITOR_VALUES good_values()
{
    FIELD_EDITOR_VALUES v;
    v.start_row = 0;
    v.end_row = 0;
    v.start_col = 0;
    v.end_col = 19;
    v.min_input = 1;
    v.max_input = 10;
    v.input_mask = "A";
    return v;
}

struct FieldCase {
    const char* what;
    void (*change)(FIELD_EDITOR_VALUES&);
    const char* message; // nullptr: passes
    const char* caption = "Field Definition";
};

const FieldCase field_cases[] = {
    {"defaults pass", [](FIELD_EDITOR_VALUES&) {}, nullptr},
    {"max 0 min 0", [](FIELD_EDITOR_VALUES& v) { v.max_input = v.min_input = 0; },
     "Max Input Less Than 1"},
    {"max 10 min 20 with bad rows too",
     [](FIELD_EDITOR_VALUES& v) {
         v.max_input = 10;
         v.min_input = 20;
         v.start_row = 5;
         v.end_row = 1;
     },
     "Max Input Value less than Min Input Value"},
    {"min 251", [](FIELD_EDITOR_VALUES& v) { v.min_input = v.max_input = 251; },
     "Min Input Greater Than 250"},
    {"max 251", [](FIELD_EDITOR_VALUES& v) { v.max_input = 251; }, "Max Input Greater Than 250"},
    {"max 250 min 250", [](FIELD_EDITOR_VALUES& v) { v.min_input = v.max_input = 250; }, nullptr},
    {"start row 2 end row 1",
     [](FIELD_EDITOR_VALUES& v) {
         v.start_row = 2;
         v.end_row = 1;
     },
     "End Row less than Start Row"},
    {"start row 5 end row 1",
     [](FIELD_EDITOR_VALUES& v) {
         v.start_row = 5;
         v.end_row = 1;
     },
     "End Row less than Start Row"},
    {"same row, columns reversed",
     [](FIELD_EDITOR_VALUES& v) {
         v.start_col = 10;
         v.end_col = 9;
     },
     "End Col less than Start Col"},
    {"later row, columns reversed pass",
     [](FIELD_EDITOR_VALUES& v) {
         v.end_row = 1;
         v.start_col = 10;
         v.end_col = 9;
     },
     nullptr},
    {"start row 4",
     [](FIELD_EDITOR_VALUES& v) {
         v.start_row = 4;
         v.end_row = 4;
     },
     "Start Row Greater Than 3"},
    {"end row 4", [](FIELD_EDITOR_VALUES& v) { v.end_row = 4; }, "End Row Greater Than 3"},
    {"start col 20",
     [](FIELD_EDITOR_VALUES& v) {
         v.start_col = 20;
         v.end_col = 25;
     },
     "Start Col Greater Than 19"},
    {"end col 20", [](FIELD_EDITOR_VALUES& v) { v.end_col = 20; }, "End Col Greater Than 19"},
    {"area 10, prompt 9",
     [](FIELD_EDITOR_VALUES& v) {
         v.end_col = 9;
         v.prompt = "123456789";
     },
     nullptr},
    {"area 10, prompt 10",
     [](FIELD_EDITOR_VALUES& v) {
         v.end_col = 9;
         v.prompt = "1234567890";
     },
     "Prompt and data will not fit within start/end range"},
    {"a special character counts three",
     [](FIELD_EDITOR_VALUES& v) {
         v.end_col = 9;
         v.prompt = "ABCDEFG/0D";
     },
     "Prompt and data will not fit within start/end range"},
    {"area across rows: 0,19 to 1,0 is two positions",
     [](FIELD_EDITOR_VALUES& v) {
         v.start_col = 19;
         v.end_row = 1;
         v.end_col = 0;
         v.prompt = "P";
     },
     nullptr},
    {"whole display, prompt 79",
     [](FIELD_EDITOR_VALUES& v) {
         v.end_row = 3;
         v.prompt = std::string(79, 'x');
     },
     nullptr},
    {"whole display, prompt 80",
     [](FIELD_EDITOR_VALUES& v) {
         v.end_row = 3;
         v.prompt = std::string(80, 'x');
     },
     "Prompt and data will not fit within start/end range"},
    {"mask DDF min 3",
     [](FIELD_EDITOR_VALUES& v) {
         v.input_mask = "DDF";
         v.min_input = 3;
     },
     "Minimum Input value is greater than input allowed from Input Mask field."},
    {"mask DDF min 2",
     [](FIELD_EDITOR_VALUES& v) {
         v.input_mask = "DDF";
         v.min_input = 2;
     },
     nullptr},
    {"mask AD any length",
     [](FIELD_EDITOR_VALUES& v) {
         v.input_mask = "AD";
         v.min_input = v.max_input = 250;
     },
     nullptr},
    {"empty mask min 0",
     [](FIELD_EDITOR_VALUES& v) {
         v.input_mask = "";
         v.min_input = 0;
     },
     "Input Mask field can only contain the letters 'A', 'D', 'F', 'I', and 'N'."},
    {"empty mask min 1", [](FIELD_EDITOR_VALUES& v) { v.input_mask = ""; },
     "Minimum Input value is greater than input allowed from Input Mask field."},
    {"mask AX", [](FIELD_EDITOR_VALUES& v) { v.input_mask = "AX"; },
     "Input Mask field can only contain the letters 'A', 'D', 'F', 'I', and 'N'."},
    {"lower case mask (not converted here)", [](FIELD_EDITOR_VALUES& v) { v.input_mask = "a"; },
     "Input Mask field can only contain the letters 'A', 'D', 'F', 'I', and 'N'."},
    {"calculation with DDN",
     [](FIELD_EDITOR_VALUES& v) {
         v.allow_calculation = true;
         v.input_mask = "DDN";
     },
     "When Allow Calculation is ON\nInput Mask must be Decimal.", "Input Mask Error"},
    {"calculation with DDD",
     [](FIELD_EDITOR_VALUES& v) {
         v.allow_calculation = true;
         v.input_mask = "DDD";
     },
     nullptr},
};

TEST(FieldRules, FirstFailingRuleIsShownInOrder)
{
    for (const FieldCase& c : field_cases) {
        test::ScriptedPrompts prompts;
        FIELD_EDITOR_VALUES v = good_values();
        c.change(v);
        if (c.message)
            prompts.answer(Answer::Ok);
        const bool ok = valid_fields(v);
        if (!c.message) {
            EXPECT_TRUE(ok) << c.what;
            EXPECT_TRUE(prompts.boxes().empty()) << c.what;
            EXPECT_TRUE(field_rule_failures(v).empty()) << c.what;
            continue;
        }
        EXPECT_FALSE(ok) << c.what;
        ASSERT_EQ(prompts.boxes().size(), 1u) << c.what;
        EXPECT_EQ(prompts.boxes()[0].text, c.message) << c.what;
        EXPECT_EQ(prompts.boxes()[0].caption, c.caption) << c.what;
        EXPECT_EQ(prompts.boxes()[0].icon, Icon::Stop) << c.what;
        EXPECT_EQ(prompts.boxes()[0].buttons, Buttons::Ok) << c.what;
    }
}

TEST(FieldRules, EveryFailingRuleIsListedForTheChecker)
{
    FIELD_EDITOR_VALUES v;
    v.min_input = 300;
    v.max_input = 0;
    v.start_row = 6;
    v.end_row = 5;
    v.start_col = 30;
    v.end_col = 25;
    v.prompt = "x";
    v.input_mask = "Q";
    v.allow_calculation = true;
    std::vector<int> numbers;
    for (const RULE_FAILURE& f : field_rule_failures(v))
        numbers.push_back(f.rule);
    // Rule 6 holds (rows differ), rule 3 too (max 0); the rest fail.
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14}));
}

TEST(FieldRules, EditorValuesOfAStoredField)
{
    FIELD_DEFINITION f;
    init_field(f);
    f.prompt_string_handle = std::string("A/\r", 3);
    f.bit_values2 = BV2_ALLOW_CALCULATION;
    f.start_row = 1;
    f.end_col = 7;
    const FIELD_EDITOR_VALUES v = editor_values_of(f);
    EXPECT_EQ(v.prompt, "A///0D") << "displayed notation: the length the user sees";
    EXPECT_EQ(v.input_mask, "A");
    EXPECT_TRUE(v.allow_calculation);
    EXPECT_EQ(v.start_row, 1u);
    EXPECT_EQ(v.end_col, 7u);
    EXPECT_EQ(v.max_input, 250u);
    EXPECT_EQ(v.min_input, 1u);
}

TEST(MaskRules, Table)
{
    struct Case {
        const char* mask;
        int number;
        bool valid;
        bool decimal;
    };
    const Case cases[] = {
        {"", 0, false, false},     {"A", 251, true, false},     {"D", 251, true, true},
        {"DDD", 251, true, true},  {"DDF", 2, true, false},     {"AD", 251, true, false},
        {"FI", 0, true, false},    {"ANDFI", 3, true, false},   {"IAF", 1, true, false},
        {"AX", 251, false, false}, {"FX", 251, false, false},   {"XF", 1, false, false},
        {"d", 251, false, false},  {"DD D", 251, false, false}, {"NNNNNI", 5, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(input_number_from_mask(c.mask), c.number) << c.mask;
        EXPECT_EQ(valid_inputmask(c.mask), c.valid) << c.mask;
        EXPECT_EQ(check_for_decimal_inputmask(c.mask), c.decimal) << c.mask;
    }
}

// ------------------------------------------------------------ overlap

class ProgramRules : public ::testing::Test {
protected:
    void SetUp() override { test::reset_program(); }
    void TearDown() override { test::reset_program(); }
};

TEST_F(ProgramRules, OverlapIsStartAgainstEndOfEarlierFieldsOfTheScreen)
{
    struct Case {
        const char* what;
        unsigned second_start_col;
        bool second_new_screen;
        std::uint8_t second_type;
        bool second_header;
        int expected; // 0: no overlap
    };
    const Case cases[] = {
        {"starts on the first's last column", 9, false, INPUT_DATA, false, 2},
        {"starts just after it", 10, false, INPUT_DATA, false, 0},
        {"starts a new screen", 9, true, INPUT_DATA, false, 0},
        {"stamp fields are never judged", 0, false, INPUT_STAMP, false, 0},
        {"header fields are never judged", 0, false, INPUT_DATA, true, 0},
        {"starts before the first", 0, false, INPUT_DATA, false, 2},
    };
    for (const Case& c : cases) {
        test::reset_program();
        test::add_field_at(1, 0, 9, true);
        FIELD_DEFINITION& second =
            test::add_field_at(1, c.second_start_col, 19, c.second_new_screen);
        second.input_type = c.second_type;
        if (c.second_header)
            second.bit_values1 |= BV1_HEADER_INPUT;
        int n = -1;
        EXPECT_EQ(overlapped_fields(n), c.expected != 0) << c.what;
        if (c.expected) {
            EXPECT_EQ(n, c.expected) << c.what;
        }
    }
}

TEST_F(ProgramRules, OnlyFieldsSharingTheRowInThatWayAreCompared)
{
    // The second field covers the first's row entirely but starts on row 0:
    // not compared, so not an overlap.
    test::add_field_at(1, 0, 9, true);
    FIELD_DEFINITION& wide = test::add_field_at(0, 0, 19);
    wide.end_row = 3;
    int n = 0;
    EXPECT_FALSE(overlapped_fields(n));
}

TEST_F(ProgramRules, StampFieldsAreRecordedAndCountInTheScreen)
{
    // A stamp neither begins a screen nor is judged, but later fields are
    // compared with it.
    test::add_field_at(0, 0, 4, true);
    FIELD_DEFINITION& stamp = test::add_field_at(2, 0, 5, true); // its New Screen is ignored
    stamp.input_type = INPUT_STAMP;
    test::add_field_at(0, 3, 8); // compared with field 1 too: overlaps
    int n = 0;
    EXPECT_TRUE(overlapped_fields(n));
    EXPECT_EQ(n, 3);

    test::reset_program();
    test::add_field_at(0, 0, 4, true);
    FIELD_DEFINITION& s = test::add_field_at(2, 0, 5);
    s.input_type = INPUT_STAMP;
    test::add_field_at(2, 5, 9);
    EXPECT_TRUE(overlapped_fields(n));
    EXPECT_EQ(n, 3);
}

TEST_F(ProgramRules, ThirtyFieldsOnOneScreenAreAllCompared)
{
    // Field 1 ends on row 3 at column 5; fields 2 to 29 lie on rows 0 and 1,
    // each starting after the ends of the others on its row. Field 30 is
    // compared with all 29 and meets only the first.
    for (unsigned last_start : {5u, 6u}) {
        test::reset_program();
        test::add_field_at(3, 0, 5, true);
        for (unsigned i = 0; i < 28; ++i)
            test::add_field_at(i % 2, i / 2 + 1, 0);
        test::add_field_at(3, last_start, 19);
        int n = 0;
        EXPECT_EQ(overlapped_fields(n), last_start == 5) << last_start;
        if (last_start == 5) {
            EXPECT_EQ(n, 30);
        }
    }
}

// ------------------------------------------------------------ lookup dump

TEST_F(ProgramRules, LookupDataDumpTargetExcludesHeaderFields)
{
    struct Case {
        const char* what;
        int headers;
        const char* lookup;
        unsigned target;
        bool has_lookup_field;
        bool passes;
    };
    const Case cases[] = {
        {"no header fields", 0, "FD9,X", 9, true, true},
        {"empty lookup string", 2, "", 9, true, true},
        {"display field not added", 2, "FA,X", 9, true, true},
        {"no lookup field", 2, "FD1,X", 9, false, true},
        {"target counts record fields", 2, "FD2,X", 2, true, true},
        {"target counts header fields too", 2, "FD4,X", 4, true, false},
        {"one-character lookup string", 2, "F", 9, true, true},
    };
    for (const Case& c : cases) {
        test::reset_program();
        for (int i = 0; i < c.headers; ++i)
            test::add_default_field().bit_values1 |= BV1_HEADER_INPUT;
        test::add_default_field();
        FIELD_DEFINITION& f = test::add_default_field(); // field headers + 2
        if (c.has_lookup_field)
            f.input_source = SOURCE_LOOKUP_FILE;
        program.lookup_string = c.lookup;
        program.target = c.target;
        test::ScriptedPrompts prompts;
        if (!c.passes)
            prompts.answer(Answer::Ok);
        EXPECT_EQ(CheckLookupDataDumpField(), c.passes) << c.what;
        EXPECT_EQ(prompts.boxes().size(), c.passes ? 0u : 1u) << c.what;
        if (!c.passes) {
            EXPECT_EQ(prompts.boxes()[0].caption, "Save File");
            EXPECT_EQ(prompts.boxes()[0].text,
                      "Cannot Save Program File.\nLookup Data Dump Target Field\nis not the same "
                      "field number as the\nfield designated to receive lookup data.\n\nAdjust "
                      "target field number to exclude any header fields.");
        }
    }
}

// ------------------------------------------------------------ save refusals

struct RefusalCase {
    const char* what;
    void (*build)();
    const char* message; // nullptr: saved
};

void two_record_fields()
{
    test::add_field_at(0, 0, 9, true);
    test::add_field_at(1, 0, 9);
}

const RefusalCase refusal_cases[] = {
    {"no fields", [] {}, "Cannot Save Program File.\nNo User Input Fields Defined!"},
    {"overlap before anything else",
     [] {
         test::add_field_at(1, 0, 9, true);
         test::add_field_at(1, 9, 19);
         program.no_lookup_target = true;
         program.data_options.field_compare = 2;
     },
     "Cannot Save Program File.\nOverlapping fields at Field #2!"},
    {"no lookup target",
     [] {
         two_record_fields();
         program.no_lookup_target = true;
         program.data_options.field_compare = 2;
     },
     "Cannot Save Program File.\nNo Field for Lookup Data defined!"},
    {"lookup dump target",
     [] {
         test::add_default_field().bit_values1 |= BV1_HEADER_INPUT;
         test::add_default_field().input_source = SOURCE_LOOKUP_FILE;
         program.lookup_string = "FD2,PARTS";
         program.target = 2;
         program.data_options.field_compare = 2;
     },
     "Cannot Save Program File.\nLookup Data Dump Target Field\nis not the same field number as "
     "the\nfield designated to receive lookup data.\n\nAdjust target field number to exclude any "
     "header fields."},
    {"compare without increment",
     [] {
         two_record_fields();
         program.data_options.field_compare = 2;
     },
     "Cannot Save Program File.\nGlobal Data Options >>\nAutoincrement Fields not Complete."},
    {"increment without compare",
     [] {
         two_record_fields();
         program.data_options.field_to_inc = 1;
         program.data_options.amount_to_inc = 1;
     },
     "Cannot Save Program File.\nGlobal Data Options >>\nAutoincrement Fields not Complete."},
    {"amount 0",
     [] {
         two_record_fields();
         program.data_options.field_compare = 1;
         program.data_options.field_to_inc = 2;
     },
     "Cannot Save Program File.\nGlobal Data Options >>\nAutoincrement Fields not Complete."},
    {"compare and increment on one field",
     [] {
         two_record_fields();
         program.data_options.field_compare = 2;
         program.data_options.field_to_inc = 2;
         program.data_options.amount_to_inc = 1;
     },
     "Cannot Save Program File.\nGlobal Data Options >>\nAutoincrement Fields not Complete."},
    {"increment field beyond the last",
     [] {
         two_record_fields();
         program.data_options.field_compare = 1;
         program.data_options.field_to_inc = 3;
         program.data_options.amount_to_inc = 1;
     },
     "Cannot Save Program File.\nGlobal Data Options >>\nAutoincrement Fields not Complete."},
    {"auto-increment complete",
     [] {
         two_record_fields();
         program.data_options.field_compare = 1;
         program.data_options.field_to_inc = 2;
         program.data_options.amount_to_inc = 1;
     },
     nullptr},
    {"calculation 1, 2 and 0",
     [] {
         two_record_fields();
         program.data_options.mult_field_1 = 1;
         program.data_options.mult_field_2 = 2;
     },
     "Cannot Save Program File.\nMultiple Field Calculation Option>>\nAll Fields not Complete."},
    {"calculation result beyond the last field",
     [] {
         two_record_fields();
         program.data_options.mult_field_1 = 1;
         program.data_options.mult_field_2 = 2;
         program.data_options.mult_field_result = 3;
     },
     "Cannot Save Program File.\nMultiple Field Calculation Option>>\nAll Fields not Complete."},
    {"no calculation field found is no calculation",
     [] {
         two_record_fields();
         program.data_options.mult_field_1 = 5;
         program.data_options.mult_field_2 = 6;
         program.data_options.mult_field_result = 7;
     },
     nullptr},
    {"autoincrement comes before calculation",
     [] {
         two_record_fields();
         program.data_options.field_compare = 2;
         program.data_options.mult_field_1 = 1;
     },
     "Cannot Save Program File.\nGlobal Data Options >>\nAutoincrement Fields not Complete."},
};

TEST_F(ProgramRules, SaveRefusalsInTheirOrder)
{
    test::TempDir dir;
    for (const RefusalCase& c : refusal_cases) {
        test::reset_program();
        c.build();
        test::ScriptedPrompts prompts;
        if (c.message)
            prompts.answer(Answer::Ok);
        const int result = save_program_file(dir.file("P.PGK"));
        if (!c.message) {
            EXPECT_EQ(result, 1) << c.what;
            EXPECT_TRUE(prompts.boxes().empty()) << c.what;
            EXPECT_TRUE(dir.exists("P.PGK")) << c.what;
            std::remove(dir.file("P.PGK").c_str());
            continue;
        }
        EXPECT_EQ(result, 0) << c.what;
        ASSERT_EQ(prompts.boxes().size(), 1u) << c.what;
        EXPECT_EQ(prompts.boxes()[0].text, c.message) << c.what;
        EXPECT_EQ(prompts.boxes()[0].caption, "Save File") << c.what;
        EXPECT_EQ(prompts.boxes()[0].icon, Icon::Exclamation) << c.what;
        EXPECT_FALSE(dir.exists("P.PGK")) << c.what << ": a refused save creates no file";
    }
}

TEST_F(ProgramRules, EncodingStaysWhenTheSaveIsRefusedAfterIt)
{
    two_record_fields();
    program.data_options.field_compare = 1;
    program.data_options.field_to_inc = 2;
    program.data_options.amount_to_inc = 12;
    program.data_options.mult_field_1 = 1; // incomplete calculation: refusal 6
    test::ScriptedPrompts prompts;
    test::TempDir dir;
    prompts.answer(Answer::Ok);
    EXPECT_EQ(save_program_file(dir.file("P.PGK")), 0);
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text,
              "Cannot Save Program File.\nMultiple Field Calculation Option>>\nAll Fields not "
              "Complete.");
    EXPECT_EQ(program.fields.at(2)->input_mask_handle, "D");
    EXPECT_EQ(program.fields.at(2)->data_manip_condition_handle, "0012");
    EXPECT_EQ(program.fields.at(1)->data_manip_source,
              DMS_COMPARE | DMS_NO_DUP_WARNING | DMS_MULT_FIELD_1);
    EXPECT_EQ(program.program_header.record_count, 2) << "the fields were counted";

    // A refusal before the encoding leaves the fields alone.
    test::reset_program();
    two_record_fields();
    program.no_lookup_target = true;
    program.data_options.field_compare = 1;
    prompts.answer(Answer::Ok);
    EXPECT_EQ(save_program_file(dir.file("P.PGK")), 0);
    ASSERT_EQ(prompts.boxes().size(), 2u);
    EXPECT_EQ(prompts.boxes()[1].text,
              "Cannot Save Program File.\nNo Field for Lookup Data defined!");
    EXPECT_EQ(program.fields.at(1)->data_manip_source, 0);
}

} // namespace
} // namespace kovra
