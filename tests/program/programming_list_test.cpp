// The programming window's field list without its window: line format,
// rebuild, selection, insert and delete, and the program file names.

#include "program/field_list_edit.h"
#include "program/field_list_view.h"
#include "program/program_file_names.h"
#include "program/program_model.h"

#include "program/program_fixtures.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

TEST(FieldListLine, RecordFieldWithRightJustifiedFormat)
{
    FIELD_DEFINITION f;
    init_field(f);
    f.prompt_string_handle = "QTY";
    f.max_input = 5;
    f.min_input = 1;
    f.input_source = SOURCE_KEYBOARD;
    f.output_format = FORMAT_RIGHT_JUSTIFY;
    EXPECT_EQ(field_list_line(3, f),
              "  3\tRecord\tData\tQTY\t  5\t  1\t   Keyboard\tRight Justify");
}

TEST(FieldListLine, CodesAndTheirTexts)
{
    struct Case {
        std::uint8_t type, source, format;
        const char* type_text;
        const char* source_text;
        const char* format_text;
    };
    const Case cases[] = {
        {INPUT_DATA, SOURCE_KEYBOARD, FORMAT_VARIABLE, "Data", "   Keyboard", "   Variable"},
        {INPUT_STAMP, SOURCE_BAR_CODE, FORMAT_LEFT_JUSTIFY, "Stamp", "    Barcode",
         " Left Justify"},
        {INPUT_YES_NO, SOURCE_SERIAL, FORMAT_RIGHT_JUSTIFY, "Yes/No", "     Serial",
         "Right Justify"},
        {INPUT_EXHIBIT, SOURCE_LOOKUP_FILE, 'X', "Exhibit", "Lookup File", "Unknown"},
        {INPUT_NO_EDIT, SOURCE_KEYBOARD, FORMAT_VARIABLE, "No Edit", "   Keyboard", "   Variable"},
        {'Q', SOURCE_KEYBOARD, 0, "Unknown", "   Keyboard", "Unknown"},
    };
    for (const Case& c : cases) {
        FIELD_DEFINITION f;
        f.input_type = c.type;
        f.input_source = c.source;
        f.output_format = c.format;
        const auto cols = field_list_columns(1, f);
        EXPECT_EQ(cols[2], c.type_text);
        EXPECT_EQ(cols[6], c.source_text);
        EXPECT_EQ(cols[7], c.format_text);
        EXPECT_EQ(cols[6].size(), 11u) << c.source_text;
    }
}

TEST(FieldListLine, HeaderFieldLongPromptAndThreeDigitNumbers)
{
    FIELD_DEFINITION f;
    init_field(f);
    f.bit_values1 |= BV1_HEADER_INPUT;
    f.prompt_string_handle = std::string("0123456789ABCDEFGHIJ0123456789XYZ");
    f.prompt_string_handle[2] = '\x0D'; // stored bytes are listed as they are
    const auto cols = field_list_columns(250, f);
    EXPECT_EQ(cols[0], "250");
    EXPECT_EQ(cols[1], "Header");
    EXPECT_EQ(cols[3], f.prompt_string_handle.substr(0, 30));
    EXPECT_EQ(cols[4], "250");
    EXPECT_EQ(cols[5], "  1");
}

TEST(FieldListHeadings, SevenHeadingsOverEightColumns)
{
    const auto& h = field_list_headings();
    EXPECT_EQ(h[0], "Input\n#");
    EXPECT_EQ(h[1], "Record\nType");
    EXPECT_EQ(h[2], "Input\nType");
    EXPECT_EQ(h[3], "Prompt/Stamp Commands");
    EXPECT_EQ(h[4], "Input\nMax Min");
    EXPECT_EQ(h[6], "Input\nSource");
    EXPECT_EQ(h[7], "Output\nFormat");
    EXPECT_EQ(field_list_tab_stops, (std::array<int, 7>{26, 60, 96, 228, 244, 262, 296}));
}

class FieldListTest : public ::testing::Test {
protected:
    void SetUp() override { test::reset_program(); }
    void TearDown() override { test::reset_program(); }
    test::ScriptedPrompts prompts;
};

TEST_F(FieldListTest, EmptyProgramListsOnlyTheEndMarker)
{
    const auto lines = update_field_list(true);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "<<END OF PROGRAM>>");
    EXPECT_EQ(program.field_list_total, 1);
    EXPECT_EQ(program.current_field, nullptr);
    EXPECT_FALSE(field_line_selected());
}

TEST_F(FieldListTest, RebuildSelectsTheLineAndDecodesOptionsWithAndWithoutReset)
{
    for (int i = 0; i < 3; ++i)
        test::add_default_field();
    program.fields.at(3)->data_manip_source = DMS_COMPARE;
    program.data_options.amount_to_inc = 7; // carried by no field
    program.field_list_selection = 1;
    auto lines = update_field_list(false);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(program.current_field, program.fields.at(2));
    EXPECT_EQ(program.data_options.field_compare, 3u);
    EXPECT_TRUE(program.data_options.dup_warning);
    EXPECT_EQ(program.data_options.amount_to_inc, 7u);
    EXPECT_EQ(program.data_options.mult_field_operator, 1u);

    lines = update_field_list(true);
    EXPECT_EQ(program.data_options.amount_to_inc, 0u);
    EXPECT_EQ(program.data_options.mult_field_operator, 0u);
    EXPECT_EQ(program.data_options.field_compare, 3u);
}

TEST_F(FieldListTest, RebuildBringsASelectionPastTheEndBackToTheMarker)
{
    test::add_default_field();
    program.field_list_selection = 9;
    update_field_list(false);
    EXPECT_EQ(program.field_list_selection, 1);
    EXPECT_EQ(program.current_field, nullptr);
}

TEST_F(FieldListTest, ListingALookupFileFieldClearsTheMissingTarget)
{
    test::add_default_field();
    program.no_lookup_target = true;
    update_field_list(false);
    EXPECT_TRUE(program.no_lookup_target);
    program.fields.at(1)->input_source = SOURCE_LOOKUP_FILE;
    update_field_list(false);
    EXPECT_FALSE(program.no_lookup_target);
}

TEST_F(FieldListTest, InsertOnTheEndMarkerAppendsWithoutAQuestion)
{
    test::add_default_field();
    select_field_line(1);
    ASSERT_TRUE(insert_field());
    EXPECT_TRUE(prompts.boxes().empty());
    EXPECT_EQ(program.fields.count(), 2);
    EXPECT_EQ(program.current_field, program.fields.at(2));
    EXPECT_EQ(program.field_list_selection, 1);
    EXPECT_EQ(program.field_list_total, 3);
    EXPECT_TRUE(program.new_field);
    FIELD_DEFINITION defaults;
    init_field(defaults);
    EXPECT_EQ(*program.current_field, defaults);
}

TEST_F(FieldListTest, InsertBeforeASelectedFieldAsksWithItsNumber)
{
    for (int i = 0; i < 5; ++i)
        test::add_default_field().max_input = static_cast<std::uint8_t>(i + 1);
    select_field_line(3);
    prompts.answer(Answer::No);
    EXPECT_FALSE(insert_field());
    EXPECT_EQ(program.fields.count(), 5);
    EXPECT_FALSE(program.new_field);

    prompts.answer(Answer::Yes);
    ASSERT_TRUE(insert_field());
    ASSERT_EQ(prompts.boxes().size(), 2u);
    EXPECT_EQ(prompts.boxes()[1].text, "Insert New Field Definition Before Field Definition #4?");
    EXPECT_EQ(prompts.boxes()[1].caption, "Kovra Programmer V1.17");
    EXPECT_EQ(prompts.boxes()[1].buttons, Buttons::YesNo);
    EXPECT_EQ(program.fields.position_of(program.current_field), 4);
    EXPECT_EQ(program.fields.at(5)->max_input, 4); // the former field 4
    EXPECT_EQ(program.field_list_selection, 3);
}

TEST_F(FieldListTest, The251stFieldIsRefused)
{
    for (int i = 0; i < max_fields; ++i)
        test::add_default_field();
    select_field_line(max_fields);
    prompts.answer(Answer::Ok);
    EXPECT_FALSE(insert_field());
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, "Maximum number of Field Definitions allowed is 250.");
    EXPECT_EQ(prompts.boxes()[0].caption, "Field Definition");
    EXPECT_EQ(prompts.boxes()[0].icon, Icon::Stop);
    EXPECT_EQ(program.fields.count(), max_fields);

    // One less and the insert goes through.
    program.fields.remove(1);
    ASSERT_TRUE(insert_field());
    EXPECT_EQ(program.fields.count(), max_fields);
}

TEST_F(FieldListTest, DeleteMovesTheOptionsCarriedByLaterFields)
{
    for (int i = 0; i < 3; ++i)
        test::add_default_field().max_input = static_cast<std::uint8_t>(10 + i);
    program.fields.at(3)->data_manip_source = DMS_MULT_RESULT;
    update_field_list(true);
    EXPECT_EQ(program.data_options.mult_field_result, 3u);

    select_field_line(1);
    prompts.answer(Answer::No);
    EXPECT_FALSE(delete_field());
    EXPECT_FALSE(program.file_changed);

    prompts.answer(Answer::Yes);
    ASSERT_TRUE(delete_field());
    EXPECT_EQ(prompts.boxes().back().text, "Delete Field Definition #2?");
    EXPECT_EQ(program.fields.count(), 2);
    EXPECT_EQ(program.current_field->max_input, 12);
    EXPECT_TRUE(program.file_changed);
    update_field_list(false);
    EXPECT_EQ(program.field_list_selection, 1);
    EXPECT_EQ(program.data_options.mult_field_result, 2u);
}

TEST_F(FieldListTest, DeleteOnTheEndMarkerDoesNothing)
{
    test::add_default_field();
    select_field_line(1);
    EXPECT_FALSE(delete_field());
    EXPECT_TRUE(prompts.boxes().empty());
    EXPECT_EQ(program.fields.count(), 1);
}

TEST_F(FieldListTest, DiscardingANewFieldLeavesTheProgramAsBefore)
{
    for (int i = 0; i < 2; ++i)
        test::add_default_field().max_input = static_cast<std::uint8_t>(20 + i);
    select_field_line(1);
    prompts.answer(Answer::Yes);
    ASSERT_TRUE(insert_field());
    discard_new_field();
    EXPECT_EQ(program.fields.count(), 2);
    EXPECT_EQ(program.field_list_total, 3);
    EXPECT_EQ(program.current_field, program.fields.at(2));
    EXPECT_EQ(program.current_field->max_input, 21);
    EXPECT_FALSE(program.new_field);
}

TEST(ProgramFileNames, StemAndTheNineCharacterRule)
{
    EXPECT_EQ(program_file_stem("/data/orders.v2.pgk"), "orders");
    EXPECT_EQ(program_file_stem("/data.dir/ORDERS"), "ORDERS");
    EXPECT_EQ(program_file_stem("ABCDEFGHI.pgk"), "ABCDEFGHI");
    EXPECT_TRUE(stem_fits_terminal("/x/ABCDEFGHI.pgk"));
    EXPECT_FALSE(stem_fits_terminal("/x/ABCDEFGHIJ.pgk"));
    EXPECT_FALSE(stem_fits_terminal("/x/ABCDEFGHIJ"));
    EXPECT_TRUE(stem_fits_terminal("/a-very-long-folder-name/A.pgk"));
}

TEST(ProgramFileNames, TitleProposedNameAndExtension)
{
    EXPECT_EQ(programming_title(""), "Programming (Untitled)");
    EXPECT_EQ(programming_title("ORDERS"), "Programming (ORDERS)");
    EXPECT_EQ(proposed_save_name("Programming (Untitled)"), "Untitled.pgk");
    EXPECT_EQ(proposed_save_name("Programming (ORDERS)"), "ORDERS.pgk");
    EXPECT_EQ(proposed_save_name("Programming"), ".pgk");
    EXPECT_EQ(program_save_path("/tmp/ORDERS"), "/tmp/ORDERS.pgk");
    EXPECT_EQ(program_save_path("/tmp/orders.pgk"), "/tmp/orders.pgk");
    EXPECT_EQ(program_save_path("/tmp/v1.2/ORDERS"), "/tmp/v1.2/ORDERS");
}

} // namespace
} // namespace kovra
