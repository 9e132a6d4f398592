// The OK steps of the lookup dialogs: refusals with their messages, the
// target field and the "no target field" flag the program keeps, the
// "Disable View Lookup" switch, and the entry boxes' scrolling.

#include "program/lookup/lookup_dialog_state.h"
#include "program/program_model.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

class ConfirmFile : public ::testing::Test {
protected:
    PROGRAM_STATE prog;
    test::ScriptedPrompts prompts;
    LOOKUP_FILE_FORM form;

    void SetUp() override { form.file_name = "PARTS"; }

    void add_field(std::uint8_t source)
    {
        FIELD_DEFINITION* f = prog.fields.append();
        init_field(*f);
        f->input_source = source;
    }
};

TEST_F(ConfirmFile, PlainDefinitionSetsTheViewSwitch)
{
    prog.program_header.bit_values = 0x21;
    const auto text = confirm_lookup_file(form, true, prog);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "F,PARTS,1,1,1,1,1");
    EXPECT_EQ(prog.program_header.bit_values, 0x23);
    EXPECT_TRUE(prompts.boxes().empty());

    ASSERT_TRUE(confirm_lookup_file(form, false, prog));
    EXPECT_EQ(prog.program_header.bit_values, 0x21) << "only bit 0x02 changes";
}

struct FileRefusalCase {
    const char* start_row;
    const char* end_row;
    const char* target;
    bool add_display;
    const char* text;
    const char* caption;
};

class ConfirmFileRefused : public ConfirmFile,
                           public ::testing::WithParamInterface<FileRefusalCase> {};

TEST_P(ConfirmFileRefused, ShowsTheMessageAndLeavesTheHeader)
{
    const FileRefusalCase& c = GetParam();
    form.start_row = c.start_row;
    form.end_row = c.end_row;
    form.target_field = c.target;
    form.add_display_field = c.add_display;
    prog.program_header.bit_values = 0x02;
    prog.target = 7;
    prompts.answer(Answer::Ok);
    EXPECT_FALSE(confirm_lookup_file(form, false, prog));
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, c.text);
    EXPECT_EQ(prompts.boxes()[0].caption, c.caption);
    EXPECT_EQ(prompts.boxes()[0].buttons, Buttons::Ok);
    EXPECT_EQ(prog.program_header.bit_values, 0x02);
    EXPECT_FALSE(prog.no_lookup_target);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfirmFileRefused,
    ::testing::Values(FileRefusalCase{"2", "1", "", false, "Start Row is Greater than End Row",
                                      "Lookup File Definition"},
                      FileRefusalCase{"0", "4", "", false, "Start Row/End Row Greater than 3",
                                      "Lookup File Definition"},
                      FileRefusalCase{"1", "1", "100", true, "Valid Target Field value is 0-99",
                                      "Target Field Error"},
                      FileRefusalCase{
                          "1", "1", "", true,
                          "If Add Display Field is selected,\nTarget Field must be entered.",
                          "Target Field"}));

TEST_F(ConfirmFile, TargetFieldIsTakenPastTheRowChecks)
{
    // A refused row check leaves the target alone.
    prog.target = 7;
    form.start_row = "3";
    form.end_row = "2";
    form.target_field = "12";
    prompts.answer(Answer::Ok);
    EXPECT_FALSE(confirm_lookup_file(form, false, prog));
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, "Start Row is Greater than End Row");
    EXPECT_EQ(prog.target, 7u);

    // A refused value leaves 0.
    form.start_row = form.end_row = "1";
    form.target_field = "100";
    prompts.answer(Answer::Ok);
    EXPECT_FALSE(confirm_lookup_file(form, false, prog));
    ASSERT_EQ(prompts.boxes().size(), 2u);
    EXPECT_EQ(prompts.boxes()[1].text, "Valid Target Field value is 0-99");
    EXPECT_EQ(prog.target, 0u);

    // Without "Add Display Field" the box is still read.
    form.target_field = "12";
    EXPECT_TRUE(confirm_lookup_file(form, false, prog));
    EXPECT_EQ(prog.target, 12u);
}

TEST_F(ConfirmFile, WarnsAndFlagsWhenNoFieldTakesTheLookupData)
{
    add_field(SOURCE_BAR_CODE);
    form.add_display_field = true;
    form.auto_advance = true;
    form.target_field = "2";
    prompts.answer(Answer::Ok);
    const auto text = confirm_lookup_file(form, false, prog);
    ASSERT_TRUE(text) << "the warning does not stop the dialog";
    EXPECT_EQ(*text, "FD2S,PARTS,1,1,1,1,1");
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, "Target field to accept Lookup data does not exist,\n"
                                       "be sure to create target field for lookup data\n"
                                       "before saving program.");
    EXPECT_EQ(prompts.boxes()[0].caption, "Target Field");
    EXPECT_TRUE(prog.no_lookup_target);
    EXPECT_EQ(prog.target, 2u);

    // With a Lookup File field the flag is cleared and nothing is said.
    prompts.clear();
    add_field(SOURCE_LOOKUP_FILE);
    ASSERT_TRUE(confirm_lookup_file(form, false, prog));
    EXPECT_TRUE(prompts.boxes().empty());
    EXPECT_FALSE(prog.no_lookup_target);

    // A definition that adds nothing to the data leaves the flag alone.
    prog.no_lookup_target = true;
    form.add_display_field = false;
    ASSERT_TRUE(confirm_lookup_file(form, false, prog));
    EXPECT_TRUE(prog.no_lookup_target);
}

TEST_F(ConfirmFile, ResultIsNormalisedNotation)
{
    form.file_name = "P";
    form.message = "/41b/0dc/G1";
    const auto text = confirm_lookup_file(form, false, prog);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "F,P,1,1,1,1,1,?Ab/0Dc");
}

TEST(ConfirmTable, RebuildsNormalisesAndRefusesWhatDoesNotFit)
{
    test::ScriptedPrompts prompts;
    auto text = confirm_lookup_table("T,/41,b", true, false, "/3f");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "TA,A,b,??");

    // 248 characters of entries plus a message: more than 250.
    const std::string big = "T," + std::string(246, 'x');
    prompts.answer(Answer::Ok);
    EXPECT_FALSE(confirm_lookup_table(big, false, false, "too long"));
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, lookup_too_long_text);
    EXPECT_EQ(prompts.boxes()[0].caption, "Lookup Table Definition");

    text = confirm_lookup_table(big, false, false, "");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->size(), 248u);
}

struct ScrollCase {
    int base;
    int total;
    LookupScroll action;
    int drag;
    int expected;
};

class TableScroll : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(TableScroll, FirstShownEntry)
{
    const ScrollCase& c = GetParam();
    EXPECT_EQ(scroll_lookup_table(c.base, c.total, c.action, c.drag), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TableScroll,
                         ::testing::Values(ScrollCase{1, 10, LookupScroll::line_up, 0, 1},
                                           ScrollCase{4, 10, LookupScroll::line_up, 0, 3},
                                           ScrollCase{5, 10, LookupScroll::line_down, 0, 6},
                                           ScrollCase{6, 10, LookupScroll::line_down, 0, 6},
                                           ScrollCase{1, 3, LookupScroll::line_down, 0, 1},
                                           ScrollCase{5, 10, LookupScroll::page_up, 0, 1},
                                           ScrollCase{9, 20, LookupScroll::page_up, 0, 3},
                                           ScrollCase{1, 6, LookupScroll::page_down, 0, 1},
                                           ScrollCase{1, 20, LookupScroll::page_down, 0, 7},
                                           ScrollCase{10, 12, LookupScroll::page_down, 0, 7},
                                           ScrollCase{3, 20, LookupScroll::drag, 9, 9},
                                           ScrollCase{3, 20, LookupScroll::drag, 0, 1}));

} // namespace
} // namespace kovra
