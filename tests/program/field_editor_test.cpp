// The Field Definition dialog's behaviour on its view: showing a field,
// the enabling rules, the reactions, the spin arrows, storing, and the
// questions of Done, Cancel, Next and Previous.

#include "common/number_box.h"
#include "program/field_editor.h"
#include "program/field_editor_moves.h"
#include "program/field_help.h"
#include "program/field_list_edit.h"
#include "program/program_fixtures.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

using C = FieldControl;

class FieldEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::reset_program();
        field_editor = FIELD_EDITOR_STATE{};
    }
    void TearDown() override { test::reset_program(); }

    // Shows field n (from 1) as the programming window's Edit does.
    void show(int n)
    {
        program.field_list_selection = n - 1;
        program.current_field = program.fields.at(n);
        init_fielddefproc(view);
    }

    FIELD_DEFINITION& field(int n) { return *program.fields.at(n); }

    test::ScriptedPrompts prompts;
    FieldEditorView view;
};

TEST_F(FieldEditorTest, ShowingADefaultFieldFillsEveryControl)
{
    test::add_default_field();
    test::add_default_field();
    show(2);
    EXPECT_EQ(view.title, "Field Definition #2");
    EXPECT_EQ(view.prompt_label, "Prompt Text:");
    EXPECT_TRUE(view[C::new_screen].checked);
    EXPECT_TRUE(view[C::require_input].checked);
    EXPECT_TRUE(view[C::auto_advance].checked);
    EXPECT_TRUE(view[C::enable_transmit].checked);
    EXPECT_TRUE(view[C::allow_duplicates].checked);
    EXPECT_FALSE(view[C::header_input].checked);
    EXPECT_TRUE(view[C::barcode_auto_advance].checked);
    EXPECT_EQ(view[C::start_row].text, "0");
    EXPECT_EQ(view[C::end_col].text, "19");
    EXPECT_EQ(view[C::input_max].text, "250");
    EXPECT_EQ(view[C::input_min].text, "1");
    EXPECT_EQ(view[C::input_type].index, 0);
    EXPECT_EQ(view[C::input_source].index, 1);
    EXPECT_EQ(view[C::output_format].index, 0);
    EXPECT_EQ(view[C::input_mask].text, "A");
    EXPECT_EQ(view[C::suffix].text, "/0D/0A");
    EXPECT_TRUE(view[C::previous].enabled);
    EXPECT_FALSE(view[C::next].enabled);
    EXPECT_EQ(program.current_barcode_bit_values, 0x8001);
    EXPECT_FALSE(field_editor.field_changed);
}

TEST_F(FieldEditorTest, TheFirstFieldAlwaysStartsAScreen)
{
    test::add_default_field().bit_values1 &= static_cast<std::uint8_t>(~BV1_NEW_SCREEN);
    test::add_default_field().bit_values1 &= static_cast<std::uint8_t>(~BV1_NEW_SCREEN);
    show(1);
    EXPECT_TRUE(view[C::new_screen].checked);
    EXPECT_FALSE(view[C::new_screen].enabled);
    EXPECT_TRUE(field(1).bit_values1 & BV1_NEW_SCREEN);
    EXPECT_FALSE(view[C::previous].enabled);
    EXPECT_TRUE(view[C::next].enabled);
    show(2);
    EXPECT_FALSE(view[C::new_screen].checked);
    EXPECT_TRUE(view[C::new_screen].enabled);
}

// Choosing a type that opens every option control again must not open New
// Screen on the first field: it would let the first field be stored
// without the bit.
TEST_F(FieldEditorTest, TheFirstFieldKeepsNewScreenWhateverTypeIsChosen)
{
    for (int type : {0, 2, 4}) { // Data, Yes/No, No Edit
        test::reset_program();
        test::add_default_field().bit_values1 &= static_cast<std::uint8_t>(~BV1_NEW_SCREEN);
        test::add_default_field();
        view = FieldEditorView{};
        show(1);
        view[C::input_type].index = 1; // Stamp first, then back
        fielddef_input_type_selected(view);
        view[C::input_type].index = type;
        fielddef_input_type_selected(view);
        EXPECT_TRUE(view[C::new_screen].checked) << type;
        EXPECT_FALSE(view[C::new_screen].enabled) << type;
        save_fielddefproc(view, field(1));
        EXPECT_TRUE(field(1).bit_values1 & BV1_NEW_SCREEN) << type;

        // Not on a later field, where New Screen is the user's choice.
        view = FieldEditorView{};
        show(2);
        view[C::input_type].index = type;
        fielddef_input_type_selected(view);
        EXPECT_TRUE(view[C::new_screen].enabled) << type;
    }
}

TEST_F(FieldEditorTest, HeaderInputIsOfferedOnlyWhereHeadersComeFirst)
{
    struct Case {
        const char* what;
        std::vector<bool> headers; // the program's fields, true = header
        int shown;
        bool offered;
    };
    const Case cases[] = {
        // Unchecking it here would put a record field between headers.
        {"between two headers", {true, true, true, false}, 2, false},
        {"after a record field", {false, false}, 2, false},
        {"before a header field", {false, true}, 1, false},
        {"alone", {false}, 1, true},
        {"last header before records", {true, true, false}, 2, true},
        {"first record after headers", {true, false, false}, 2, true},
    };
    for (const Case& c : cases) {
        test::reset_program();
        for (bool h : c.headers) {
            FIELD_DEFINITION& f = test::add_default_field();
            if (h)
                f.bit_values1 |= BV1_HEADER_INPUT;
        }
        view = FieldEditorView{};
        show(c.shown);
        EXPECT_EQ(view[C::header_input].enabled, c.offered) << c.what;
    }
}

TEST_F(FieldEditorTest, HeaderAndAppendDisableTheirPartners)
{
    FIELD_DEFINITION& f = test::add_default_field();
    f.bit_values1 |= BV1_HEADER_INPUT;
    f.barcode_bit_values |= BC_APPEND;
    show(1);
    EXPECT_FALSE(view[C::allow_duplicates].enabled);
    EXPECT_FALSE(view[C::barcode_auto_advance].enabled);

    view[C::header_input].checked = false;
    fielddef_check_box_clicked(view, C::header_input);
    EXPECT_TRUE(view[C::allow_duplicates].enabled);
    view[C::barcode_append].checked = false;
    fielddef_check_box_clicked(view, C::barcode_append);
    EXPECT_TRUE(view[C::barcode_auto_advance].enabled);
    EXPECT_TRUE(field_editor.field_changed);
}

// Which option controls a type disables when a field of that type is shown.
TEST_F(FieldEditorTest, InputTypesDisableTheirControlsWhenShown)
{
    struct Case {
        std::uint8_t type;
        std::vector<C> disabled;
        const char* label;
    };
    const Case cases[] = {
        {INPUT_DATA, {}, "Prompt Text:"},
        {INPUT_NO_EDIT, {}, "Prompt Text:"},
        {INPUT_YES_NO,
         {C::input_max, C::input_min, C::allow_calculation, C::transmit_total},
         "Prompt Text:"},
        {INPUT_STAMP,
         {C::allow_duplicates, C::auto_advance,    C::allow_calculation, C::transmit_total,
          C::shift_upper_case, C::require_input,   C::barcode_append,    C::barcode_auto_advance,
          C::barcode_types,    C::start_row,       C::end_row,           C::start_col,
          C::end_col,          C::input_max,       C::input_min,         C::input_source,
          C::output_format,    C::display_pattern, C::input_mask,        C::default_data,
          C::lookup,           C::define},
         "Stamp Commands:"},
        {INPUT_EXHIBIT,
         {C::allow_duplicates, C::auto_advance,   C::allow_calculation,
          C::enable_transmit,  C::transmit_total, C::shift_upper_case,
          C::require_input,    C::barcode_append, C::barcode_auto_advance,
          C::barcode_types,    C::input_max,      C::input_min,
          C::input_source,     C::output_format,  C::display_pattern,
          C::input_mask,       C::default_data,   C::lookup,
          C::define,           C::prefix,         C::suffix,
          C::prefix_delay,     C::suffix_delay},
         "Exhibit Text:"},
    };
    for (const Case& c : cases) {
        test::reset_program();
        // After a header field, so that New Screen and Header Input are
        // both offered.
        test::add_default_field().bit_values1 |= BV1_HEADER_INPUT;
        test::add_default_field().input_type = c.type;
        view = FieldEditorView{};
        show(2);
        EXPECT_EQ(view.prompt_label, c.label);
        for (std::size_t i = 0; i < index_of(C::previous); ++i) {
            const C control = static_cast<C>(i);
            const bool expect_disabled =
                std::find(c.disabled.begin(), c.disabled.end(), control) != c.disabled.end();
            EXPECT_EQ(view[control].enabled, !expect_disabled)
                << "type " << char(c.type) << " control " << i;
        }
    }
}

TEST_F(FieldEditorTest, ChoosingATypeAppliesItsRules)
{
    test::add_default_field().bit_values1 |= BV1_HEADER_INPUT;
    test::add_default_field();
    show(2);
    view[C::input_type].index = 2; // Yes/No
    fielddef_input_type_selected(view);
    EXPECT_FALSE(view[C::input_max].enabled);
    EXPECT_FALSE(view[C::input_min].enabled);
    EXPECT_FALSE(view[C::auto_advance].enabled);
    EXPECT_TRUE(view[C::allow_calculation].enabled); // unlike showing a Yes/No field
    EXPECT_TRUE(field_editor.field_changed);

    view[C::input_type].index = 3; // Exhibit
    fielddef_input_type_selected(view);
    EXPECT_EQ(view.prompt_label, "Exhibit Text:");
    EXPECT_FALSE(view[C::header_input].enabled);
    EXPECT_FALSE(view[C::header_input].checked);
    EXPECT_FALSE(view[C::prefix].enabled);

    view[C::input_type].index = 1; // Stamp: the rest keeps its state
    fielddef_input_type_selected(view);
    EXPECT_EQ(view.prompt_label, "Stamp Commands:");
    EXPECT_FALSE(view[C::start_row].enabled);
    EXPECT_FALSE(view[C::prefix].enabled);

    view[C::input_type].index = 0; // Data: everything back
    fielddef_input_type_selected(view);
    EXPECT_EQ(view.prompt_label, "Prompt Text:");
    for (C c : {C::start_row, C::prefix, C::input_max, C::auto_advance, C::header_input})
        EXPECT_TRUE(view[c].enabled) << index_of(c);
    EXPECT_TRUE(view[C::barcode_auto_advance].enabled);
}

TEST_F(FieldEditorTest, ChoosingDataKeepsHeaderInputBoundToTheNeighbours)
{
    test::add_default_field();
    test::add_default_field();
    show(2); // after a record field: no header
    ASSERT_FALSE(view[C::header_input].enabled);
    view[C::input_type].index = 4; // No Edit
    fielddef_input_type_selected(view);
    EXPECT_FALSE(view[C::header_input].enabled);
    view[C::input_source].index = 2; // Serial
    fielddef_input_source_selected(view);
    EXPECT_FALSE(view[C::header_input].enabled);
}

TEST_F(FieldEditorTest, ExhibitIsRefusedForAHeaderInput)
{
    test::add_default_field().bit_values1 |= BV1_HEADER_INPUT;
    show(1);
    view[C::input_type].index = 3;
    prompts.answer(Answer::Ok);
    fielddef_input_type_selected(view);
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, "Header Input can not be\nof Input Type EXHIBIT.");
    EXPECT_EQ(prompts.boxes()[0].caption, "Field Definition Error");
    EXPECT_EQ(prompts.boxes()[0].icon, Icon::Stop);
    EXPECT_EQ(view[C::input_type].index, 0);
    EXPECT_TRUE(view[C::prefix].enabled);
    EXPECT_FALSE(field_editor.field_changed);
}

TEST_F(FieldEditorTest, LookupFileSourceSetsItsSwitches)
{
    FIELD_DEFINITION& f = test::add_default_field();
    f.input_type = INPUT_NO_EDIT;
    f.bit_values1 |= BV1_HEADER_INPUT | BV1_UPPER_CASE | BV1_NO_DUPLICATES;
    f.bit_values2 |= BV2_ALLOW_CALCULATION;
    show(1);
    view[C::input_source].index = 3;
    fielddef_input_source_selected(view);
    EXPECT_EQ(view[C::input_type].index, 0);
    for (C c : {C::allow_calculation, C::header_input, C::require_input, C::shift_upper_case,
                C::barcode_append, C::barcode_auto_advance}) {
        EXPECT_FALSE(view[c].checked) << index_of(c);
        EXPECT_FALSE(view[c].enabled) << index_of(c);
    }
    EXPECT_TRUE(view[C::allow_duplicates].checked);
    EXPECT_FALSE(view[C::allow_duplicates].enabled);
    EXPECT_FALSE(view[C::barcode_types].enabled);
    EXPECT_TRUE(view[C::auto_advance].checked);
    EXPECT_TRUE(field_editor.field_changed);

    // Keyboard: the bar-code controls go, the rest comes back.
    view[C::input_source].index = 0;
    fielddef_input_source_selected(view);
    EXPECT_TRUE(view[C::require_input].checked);
    EXPECT_TRUE(view[C::require_input].enabled);
    EXPECT_TRUE(view[C::allow_calculation].enabled);
    for (C c : {C::barcode_types, C::barcode_append, C::barcode_auto_advance})
        EXPECT_FALSE(view[c].enabled) << index_of(c);
}

TEST_F(FieldEditorTest, ShowingALookupFileFieldClearsTheMissingTarget)
{
    FIELD_DEFINITION& f = test::add_default_field();
    f.input_source = SOURCE_LOOKUP_FILE;
    f.lookup_filename_handle = "FPARTS,3,1,2,1,3";
    program.no_lookup_target = true;
    show(1);
    EXPECT_FALSE(program.no_lookup_target);
    EXPECT_EQ(program.lookup_string, "FPARTS,3,1,2,1,3");
}

TEST_F(FieldEditorTest, KeyboardFieldHasNoBarCodeControls)
{
    test::add_default_field().input_source = SOURCE_KEYBOARD;
    show(1);
    for (C c : {C::barcode_types, C::barcode_append, C::barcode_auto_advance})
        EXPECT_FALSE(view[c].enabled) << index_of(c);
}

TEST_F(FieldEditorTest, AllowCalculationSetsTheMask)
{
    test::add_default_field();
    show(1);
    view[C::allow_calculation].checked = true;
    fielddef_check_box_clicked(view, C::allow_calculation);
    EXPECT_EQ(view[C::input_mask].text, "D");
    view[C::allow_calculation].checked = false;
    fielddef_check_box_clicked(view, C::allow_calculation);
    EXPECT_EQ(view[C::input_mask].text, "A");
}

TEST(SpinArrows, WrapAtBothEndsAndFromOutsideTheRange)
{
    EXPECT_EQ(spin_up(3, 0, 3), 0);
    EXPECT_EQ(spin_down(0, 0, 3), 3);
    EXPECT_EQ(spin_up(2, 0, 3), 3);
    EXPECT_EQ(spin_down(2, 0, 3), 1);
    EXPECT_EQ(spin_up(250, 0, 250), 0);
    EXPECT_EQ(spin_up(77, 0, 19), 0);
    EXPECT_EQ(spin_down(77, 0, 19), 19);
    EXPECT_EQ(spin_down(-1, 0, 19), 19);
}

TEST_F(FieldEditorTest, SpinArrowsOfEachBoxUseItsRangeAndCount)
{
    test::add_default_field();
    show(1);
    view[C::start_row].text = "3";
    fielddef_spin(view, C::start_row, true);
    EXPECT_EQ(view[C::start_row].text, "0");
    EXPECT_TRUE(field_editor.field_changed);
    fielddef_spin(view, C::start_row, false);
    EXPECT_EQ(view[C::start_row].text, "3");
    view[C::end_col].text = "19";
    fielddef_spin(view, C::end_col, true);
    EXPECT_EQ(view[C::end_col].text, "0");
    fielddef_spin(view, C::input_max, true); // 250
    EXPECT_EQ(view[C::input_max].text, "0");
    view[C::input_min].text = "";
    fielddef_spin(view, C::input_min, false); // empty reads as 0
    EXPECT_EQ(view[C::input_min].text, "250");
    view[C::input_min].text = "99999999999";
    fielddef_spin(view, C::input_min, true);
    EXPECT_EQ(view[C::input_min].text, "0");
}

TEST(NumberBox, DigitsOnlyAndTheLowEightBits)
{
    EXPECT_TRUE(number_box_accepts(U'0'));
    EXPECT_TRUE(number_box_accepts(U'9'));
    EXPECT_TRUE(number_box_accepts(U'\b'));
    for (char32_t c : {U'a', U'-', U' ', U'+', U'.', U'\u0663'})
        EXPECT_FALSE(number_box_accepts(c));
    EXPECT_EQ(number_box_value(""), 0u);
    EXPECT_EQ(number_box_value("42"), 42u);
    EXPECT_EQ(number_box_byte("300"), 44);
    EXPECT_EQ(number_box_value("99999999999999"), 0xFFFFFFFFu);
}

TEST_F(FieldEditorTest, StoringWritesEveryControlAndKeepsWhatNoControlOwns)
{
    FIELD_DEFINITION& f = test::add_default_field();
    f.bit_values2 = 0xE6; // bits no control owns
    f.manip_barcode_bit_values = 0x1234;
    f.strip_leading_chars = 3;
    f.transmit_condition_handle = "T?";
    f.input_type = 'Q'; // no entry of the list
    show(1);
    EXPECT_EQ(view[C::input_type].index, -1);
    view[C::require_input].checked = false;
    view[C::allow_duplicates].checked = false;
    view[C::shift_upper_case].checked = true;
    view[C::transmit_total].checked = true;
    view[C::barcode_append].checked = true;
    view[C::barcode_auto_advance].checked = false;
    program.current_barcode_bit_values = BC_CODE_39 | BC_UPC_A | BC_AUTO_ADVANCE;
    view[C::start_row].text = "1";
    view[C::end_row].text = "2";
    view[C::start_col].text = "5";
    view[C::end_col].text = "7";
    view[C::input_max].text = "12";
    view[C::input_min].text = "";
    view[C::prefix_delay].text = "260";
    view[C::input_source].index = 0;
    view[C::output_format].index = 2;
    view[C::prompt].text = "A//B/0d";
    view[C::display_pattern].text = "";
    view[C::prefix].text = std::string(250, 'p');
    view[C::lookup].text = "TA,X,Y";
    save_fielddefproc(view, f);
    EXPECT_EQ(f.bit_values1, BV1_NEW_SCREEN | BV1_AUTO_ADVANCE | BV1_INPUT_TRANSMIT |
                                 BV1_UPPER_CASE | BV1_NO_DUPLICATES | BV1_NEW_FIELD_MARK);
    EXPECT_EQ(f.bit_values2, 0xE6 | BV2_TRANSMIT_TOTAL);
    EXPECT_EQ(f.barcode_bit_values, BC_CODE_39 | BC_UPC_A | BC_APPEND);
    EXPECT_EQ(f.manip_barcode_bit_values, 0x1234);
    EXPECT_EQ(f.strip_leading_chars, 3);
    EXPECT_EQ(f.transmit_condition_handle, "T?");
    EXPECT_EQ(f.start_row, 1);
    EXPECT_EQ(f.end_row, 2);
    EXPECT_EQ(f.start_col, 5);
    EXPECT_EQ(f.end_col, 7);
    EXPECT_EQ(f.max_input, 12);
    EXPECT_EQ(f.min_input, 0);
    EXPECT_EQ(f.prefix_delay, 4);
    EXPECT_EQ(f.input_type, 'Q');
    EXPECT_EQ(f.input_source, SOURCE_KEYBOARD);
    EXPECT_EQ(f.output_format, FORMAT_RIGHT_JUSTIFY);
    EXPECT_EQ(f.prompt_string_handle, "A/B\r");
    EXPECT_EQ(f.display_pattern_handle, "");
    EXPECT_EQ(f.prefix_text_handle, std::string(250, 'p'));
    EXPECT_EQ(f.lookup_filename_handle, "TA,X,Y");
    EXPECT_EQ(program.lookup_string, "TA,X,Y");
}

TEST_F(FieldEditorTest, StoringALookupFileSourceClearsTheMissingTarget)
{
    test::add_default_field();
    show(1);
    program.no_lookup_target = true;
    view[C::input_source].index = 3;
    save_fielddefproc(view, field(1));
    EXPECT_FALSE(program.no_lookup_target);
}

TEST_F(FieldEditorTest, ChangesWhileFillingAreNotCounted)
{
    test::add_default_field();
    show(1);
    field_editor.initdialog_flag = true;
    fielddef_text_changed(view, C::prompt);
    fielddef_check_box_clicked(view, C::require_input);
    field_editor.initdialog_flag = false;
    EXPECT_FALSE(field_editor.field_changed);
    fielddef_text_changed(view, C::default_data);
    EXPECT_TRUE(field_editor.field_changed);
}

TEST_F(FieldEditorTest, LookupDefinedCountsOnlyWhenConfirmed)
{
    test::add_default_field();
    show(1);
    fielddef_lookup_defined(view, false, "");
    EXPECT_FALSE(field_editor.field_changed);
    EXPECT_EQ(program.lookup_string, "");
    fielddef_lookup_defined(view, true, "T,A,B");
    EXPECT_EQ(view[C::lookup].text, "T,A,B");
    EXPECT_TRUE(field_editor.field_changed);
    EXPECT_EQ(program.lookup_string, "T,A,B");
}

TEST_F(FieldEditorTest, InsertThenCancelWithYesLeavesTheProgramAsBefore)
{
    test::add_default_field().max_input = 9;
    test::add_default_field().max_input = 8;
    const std::vector<FIELD_DEFINITION> before = {field(1), field(2)};
    select_field_line(1);
    prompts.answer(Answer::Yes); // insert before #2
    ASSERT_TRUE(insert_field());
    init_fielddefproc(view);
    view[C::prompt].text = "NEW";
    fielddef_text_changed(view, C::prompt);
    prompts.answer(Answer::Yes); // cancel the changes
    EXPECT_EQ(fielddef_cancel(view), FieldMove::closed);
    EXPECT_EQ(prompts.boxes().back().text, "Cancel Current Definition Changes?");
    ASSERT_EQ(program.fields.count(), 2);
    EXPECT_EQ(field(1), before[0]);
    EXPECT_EQ(field(2), before[1]);
    EXPECT_FALSE(program.file_changed);
    EXPECT_FALSE(program.new_field);
}

TEST_F(FieldEditorTest, CancelOnAnUnchangedFieldAsksNothing)
{
    test::add_default_field();
    show(1);
    EXPECT_EQ(fielddef_cancel(view), FieldMove::closed);
    EXPECT_TRUE(prompts.boxes().empty());
    EXPECT_EQ(view.info, "Exit Without\rSaving\rField Definition");
}

TEST_F(FieldEditorTest, CancelAnsweredNoStays)
{
    test::add_default_field();
    show(1);
    fielddef_text_changed(view, C::prefix);
    prompts.answer(Answer::No);
    EXPECT_EQ(fielddef_cancel(view), FieldMove::stay);
    EXPECT_TRUE(field_editor.field_changed);
}

TEST_F(FieldEditorTest, DoneRefusedThenCancelRemovesTheInsertedField)
{
    test::add_default_field();
    select_field_line(1);
    ASSERT_TRUE(insert_field());
    init_fielddefproc(view);
    view[C::input_min].text = "20";
    view[C::input_max].text = "10";
    prompts.answer(Answer::Yes); // save the new field
    prompts.answer(Answer::Ok);  // the refusal
    EXPECT_EQ(fielddef_done(view), FieldMove::stay);
    ASSERT_EQ(prompts.boxes().size(), 2u);
    EXPECT_EQ(prompts.boxes()[0].text, "Save New Field Definition?");
    EXPECT_EQ(prompts.boxes()[0].caption, "Field Definition");
    EXPECT_EQ(prompts.boxes()[1].text, "Max Input Value less than Min Input Value");
    EXPECT_EQ(prompts.boxes()[1].caption, "Field Definition");
    EXPECT_EQ(prompts.boxes()[1].buttons, Buttons::Ok);
    EXPECT_TRUE(program.new_field);
    EXPECT_EQ(program.fields.count(), 2);

    prompts.answer(Answer::Yes);
    EXPECT_EQ(fielddef_cancel(view), FieldMove::closed);
    EXPECT_EQ(prompts.boxes().back().text, "Cancel Current Definition Changes?");
    EXPECT_EQ(program.fields.count(), 1);
    EXPECT_FALSE(program.file_changed);
}

TEST_F(FieldEditorTest, DoneOnANewFieldAnsweredNoDiscardsIt)
{
    test::add_default_field();
    select_field_line(0);
    prompts.answer(Answer::Yes); // insert before #1
    ASSERT_TRUE(insert_field());
    init_fielddefproc(view);
    prompts.answer(Answer::No);
    EXPECT_EQ(fielddef_done(view), FieldMove::closed);
    EXPECT_EQ(program.fields.count(), 1);
    EXPECT_EQ(program.current_field, program.fields.at(1));
}

TEST_F(FieldEditorTest, DoneStoresAChangedFieldAndMarksTheProgram)
{
    test::add_default_field();
    show(1);
    view[C::prompt].text = "QTY";
    fielddef_text_changed(view, C::prompt);
    prompts.answer(Answer::Yes);
    EXPECT_EQ(fielddef_done(view), FieldMove::closed_stored);
    EXPECT_EQ(prompts.boxes()[0].text, "Save Changed Field Definition?");
    EXPECT_EQ(field(1).prompt_string_handle, "QTY");
    EXPECT_TRUE(program.file_changed);
    EXPECT_FALSE(field_editor.field_changed);
}

TEST_F(FieldEditorTest, DoneAnsweredNoClosesWithoutStoring)
{
    test::add_default_field();
    show(1);
    view[C::prompt].text = "QTY";
    fielddef_text_changed(view, C::prompt);
    prompts.answer(Answer::No);
    EXPECT_EQ(fielddef_done(view), FieldMove::closed);
    EXPECT_EQ(field(1).prompt_string_handle, "");
    EXPECT_FALSE(program.file_changed);
}

TEST_F(FieldEditorTest, DoneOnAnUnchangedFieldThatBreaksARuleIsRefused)
{
    test::add_default_field().max_input = 0;
    program.fields.at(1)->min_input = 0;
    show(1);
    prompts.answer(Answer::Ok);
    EXPECT_EQ(fielddef_done(view), FieldMove::stay);
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, "Max Input Less Than 1");
    EXPECT_EQ(prompts.boxes()[0].caption, "Field Definition");
    EXPECT_FALSE(program.file_changed);
    // Only Cancel leaves it, unchanged and without a question.
    EXPECT_EQ(fielddef_cancel(view), FieldMove::closed);
    EXPECT_EQ(field(1).max_input, 0);
}

TEST_F(FieldEditorTest, NextRefusedByTheCheckStaysAndCancelStillAsks)
{
    test::add_default_field();
    test::add_default_field();
    show(1);
    view[C::end_row].text = "5";
    fielddef_text_changed(view, C::end_row);
    prompts.answer(Answer::Yes);
    prompts.answer(Answer::Ok); // the refusal
    EXPECT_EQ(fielddef_next(view), FieldMove::stay);
    EXPECT_EQ(prompts.boxes().back().text, "End Row Greater Than 3");
    EXPECT_EQ(prompts.boxes().back().caption, "Field Definition");
    EXPECT_EQ(program.field_list_selection, 0);
    EXPECT_EQ(view.title, "Field Definition #1");
    EXPECT_TRUE(field_editor.field_changed);
    prompts.answer(Answer::Yes);
    EXPECT_EQ(fielddef_cancel(view), FieldMove::closed);
    EXPECT_EQ(prompts.boxes().back().text, "Cancel Current Definition Changes?");
    EXPECT_EQ(field(1).end_row, 0);
}

TEST_F(FieldEditorTest, NextAndPreviousStoreAndWalk)
{
    test::add_default_field();
    test::add_default_field().max_input = 30;
    test::add_default_field().max_input = 40;
    show(2);
    view[C::prompt].text = "TWO";
    fielddef_text_changed(view, C::prompt);
    prompts.answer(Answer::Yes);
    EXPECT_EQ(fielddef_next(view), FieldMove::moved);
    EXPECT_EQ(view.info, "Goto Next\rInput Definition");
    EXPECT_EQ(field(2).prompt_string_handle, "TWO");
    EXPECT_EQ(program.field_list_selection, 2);
    EXPECT_EQ(program.current_field, program.fields.at(3));
    EXPECT_EQ(view.title, "Field Definition #3");
    EXPECT_EQ(view[C::input_max].text, "40");
    EXPECT_FALSE(field_editor.field_changed);

    // Unchanged: no question, the check still runs, then the walk.
    EXPECT_EQ(fielddef_previous(view), FieldMove::moved);
    EXPECT_EQ(program.field_list_selection, 1);
    EXPECT_EQ(view[C::prompt].text, "TWO");

    // Changed and answered No: walks without storing.
    view[C::prompt].text = "LOST";
    fielddef_text_changed(view, C::prompt);
    prompts.answer(Answer::No);
    EXPECT_EQ(fielddef_previous(view), FieldMove::moved);
    EXPECT_EQ(field(2).prompt_string_handle, "TWO");
    EXPECT_EQ(program.field_list_selection, 0);
}

TEST_F(FieldEditorTest, NoToANewFieldOnNextOrPreviousShowsTheFieldInItsPlace)
{
    test::add_default_field().max_input = 11;
    test::add_default_field().max_input = 22;
    select_field_line(1);
    prompts.answer(Answer::Yes);
    ASSERT_TRUE(insert_field()); // new #2, before the 22
    init_fielddefproc(view);
    prompts.answer(Answer::No);
    EXPECT_EQ(fielddef_next(view), FieldMove::moved);
    EXPECT_EQ(program.fields.count(), 2);
    EXPECT_EQ(program.field_list_selection, 1);
    EXPECT_EQ(view[C::input_max].text, "22");
    EXPECT_FALSE(program.new_field);

    prompts.answer(Answer::Yes);
    ASSERT_TRUE(insert_field()); // new #2 again
    init_fielddefproc(view);
    prompts.answer(Answer::No);
    EXPECT_EQ(fielddef_previous(view), FieldMove::moved);
    EXPECT_EQ(program.fields.count(), 2);
    EXPECT_EQ(program.field_list_selection, 0);
    EXPECT_EQ(view[C::input_max].text, "11");
}

TEST_F(FieldEditorTest, StampCommandsRebuildMaskAndPattern)
{
    test::add_default_field().input_type = INPUT_STAMP;
    show(1);
    view[C::prompt].text = "M//D//Y";
    fielddef_text_changed(view, C::prompt);
    EXPECT_EQ(view[C::input_mask].text, "AAIAAIAAAA");
    EXPECT_EQ(view[C::display_pattern].text, "__//__//____");
    // Not for other types.
    view[C::input_type].index = 0;
    fielddef_input_type_selected(view);
    view[C::prompt].text = "H:I:S";
    fielddef_text_changed(view, C::prompt);
    EXPECT_EQ(view[C::input_mask].text, "AAIAAIAAAA");
}

TEST_F(FieldEditorTest, PreviewFollowsTheBoxesAndTheScreen)
{
    FIELD_DEFINITION& first = test::add_default_field();
    first.prompt_string_handle = "NAME:";
    first.display_pattern_handle = "____";
    test::add_field_at(1, 0, 4).prompt_string_handle = "QTY";
    show(2);
    const std::string empty(20, '\x7f');
    EXPECT_EQ(view.preview[0], "NAME:____" + std::string(11, '\x7f'));
    EXPECT_EQ(view.preview[1], "QTY" + std::string(17, '\x7f'));
    view[C::prompt].text = "ABCDEFG";
    fielddef_text_changed(view, C::prompt);
    EXPECT_EQ(view.preview[1], "ABCDE" + std::string(15, '\x7f'));
    view[C::new_screen].checked = true;
    fielddef_check_box_clicked(view, C::new_screen);
    EXPECT_EQ(view.preview[0], empty);
    EXPECT_EQ(view.preview[2], empty);
}

TEST(FieldHelp, TextsOfTheInformationPanel)
{
    EXPECT_EQ(field_help_text(C::header_input, false), "Is This a\rHeader Input?\r\rYes\rNo");
    EXPECT_EQ(field_help_text(C::start_row, false), "Starting Row for\rInput Display");
    EXPECT_EQ(field_help_text(C::prompt, false), "Enter Prompt\rInformation");
    EXPECT_EQ(field_help_text(C::prompt, true),
              "Stamp Commands:\r \r\rM - Month\rD - Day of Month\rY - Year\rH - Hour\rI - "
              "Minute\rS - Second\rW - Day of Week");
    EXPECT_EQ(field_help_text(C::lookup, false), field_help_text(C::define, false));
    EXPECT_EQ(field_help_text(C::suffix_delay, false), "Enter Delay\rTime After\rSuffix Transmit");
    EXPECT_EQ(field_help_text(C::done, false), "Exit and Save\rField Definition");
    for (std::size_t i = 0; i < field_control_count; ++i)
        EXPECT_FALSE(field_help_text(static_cast<C>(i), false).empty()) << i;
}

} // namespace
} // namespace kovra
