// The Field Definition dialog driven offscreen through the programming
// window: a whole program written, saved and read back, the enabling rules,
// the spin arrows, the refusals in their order, the walking buttons, the
// Bar Code Types dialog, the information panel and the number boxes.

#include "common/commands.h"
#include "program/bar_code_types_dialog.h"
#include "program/field_list_view.h"
#include "programming_gui_support.h"
#include "support/temp_dir.h"
#include "widgets/qt_lcd_preview.h"
#include "widgets/qt_notation_edit.h"
#include "widgets/qt_number_edit.h"

#include <QLabel>
#include <QLayout>
#include <QRadioButton>
#include <QToolButton>

namespace kovra {
namespace {

using C = FieldControl;
using test::control;

class FieldEditorWindowTest : public test::ProgrammingGuiTest {
protected:
    // Opens the editor on the field of line `row` with Edit and runs body in it.
    void edit(ProgrammingWindow& w, int row, std::function<void(FieldDefinitionDialog*)> body)
    {
        w.field_list()->setCurrentRow(row);
        bool ran = false;
        test::when_editor([&](FieldDefinitionDialog* d) {
            ran = true;
            body(d);
        });
        test::click(w.edit_button());
        EXPECT_TRUE(ran);
    }

    // Appends a field with Insert on the end line and runs body in its editor.
    void append(ProgrammingWindow& w, std::function<void(FieldDefinitionDialog*)> body)
    {
        w.field_list()->setCurrentRow(w.field_list()->count() - 1);
        bool ran = false;
        test::when_editor([&](FieldDefinitionDialog* d) {
            ran = true;
            body(d);
        });
        test::click(w.insert_button());
        EXPECT_TRUE(ran);
    }

    // Done on a new field, answering the question with Yes.
    void done_new(FieldDefinitionDialog* d)
    {
        prompts.answer(Answer::Yes);
        test::click(d->control(C::done));
        EXPECT_FALSE(d->isVisible()) << "refused: " << last_box();
    }

    std::string last_box() const
    {
        return prompts.boxes().empty() ? std::string() : prompts.boxes().back().text;
    }

    // A window with n default record fields.
    void fields(ProgrammingWindow& w, int n)
    {
        for (int i = 0; i < n; ++i) {
            FIELD_DEFINITION* f = program.fields.append();
            init_field(*f);
            f->start_row = f->end_row = static_cast<std::uint8_t>(i % 4);
            f->bit_values1 &= static_cast<std::uint8_t>(~BV1_NEW_SCREEN);
        }
        w.show_program();
    }
};

// Selects a box's text and types over it (the lookup dialog's number boxes
// take no shortcut keys).
void overtype(QLineEdit* e, const char* text)
{
    e->selectAll();
    QTest::keyClicks(e, text);
}

QLineEdit* edit_of(FieldDefinitionDialog* d, C c)
{
    return control<QLineEdit>(d, c);
}

QCheckBox* box_of(FieldDefinitionDialog* d, C c)
{
    return control<QCheckBox>(d, c);
}

TEST_F(FieldEditorWindowTest, ATwoScreenProgramIsWrittenSavedAndReadBackWhole)
{
    ProgrammingWindow w;
    w.show();
    test::retype(w.sof_text(), "BEGIN/0d");
    test::retype(w.sof_delay(), "3");
    test::retype(w.eof_text(), "END/FB");
    test::retype(w.eof_delay(), "4");
    test::click(w.received_only());

    // 1: a header field typed on the keyboard.
    append(w, [&](FieldDefinitionDialog* d) {
        test::click(box_of(d, C::header_input));
        EXPECT_FALSE(box_of(d, C::allow_duplicates)->isEnabled());
        test::choose(control<QComboBox>(d, C::input_source), 0);
        EXPECT_FALSE(d->control(C::barcode_types)->isEnabled());
        test::choose(control<QComboBox>(d, C::output_format), 1);
        test::retype(edit_of(d, C::prompt), "OPERATOR:");
        test::retype(edit_of(d, C::input_max), "10");
        test::retype(edit_of(d, C::input_min), "2");
        test::click(box_of(d, C::shift_upper_case));
        done_new(d);
    });
    // 2: a header stamp on row 1.
    append(w, [&](FieldDefinitionDialog* d) {
        EXPECT_TRUE(box_of(d, C::header_input)->isEnabled());
        test::click(box_of(d, C::header_input));
        test::retype(edit_of(d, C::start_row), "1");
        test::retype(edit_of(d, C::end_row), "1");
        test::click(box_of(d, C::new_screen)); // off: same screen as field 1
        test::choose(control<QComboBox>(d, C::input_type), 1);
        EXPECT_EQ(d->prompt_label()->text(), "Stamp Commands:");
        EXPECT_FALSE(edit_of(d, C::start_row)->isEnabled());
        test::retype(edit_of(d, C::prompt), "m//d//y");
        EXPECT_EQ(edit_of(d, C::input_mask)->text(), "AAIAAIAAAA");
        EXPECT_EQ(edit_of(d, C::display_pattern)->text(), "__//__//____");
        done_new(d);
    });
    // 3: a record field starting the second screen, with a lookup table.
    append(w, [&](FieldDefinitionDialog* d) {
        EXPECT_TRUE(box_of(d, C::header_input)->isEnabled());
        EXPECT_TRUE(box_of(d, C::new_screen)->isChecked());
        test::retype(edit_of(d, C::prompt), "SIZE:");
        test::retype(edit_of(d, C::display_pattern), "__");
        test::retype(edit_of(d, C::input_max), "2");
        test::retype(edit_of(d, C::input_mask), "nn");
        EXPECT_EQ(edit_of(d, C::input_mask)->text(), "NN");
        test::retype(edit_of(d, C::lookup), "ta,10,20,?not a size");
        test::retype(edit_of(d, C::default_data), "@");
        test::click(box_of(d, C::barcode_append));
        EXPECT_FALSE(box_of(d, C::barcode_auto_advance)->isEnabled());
        done_new(d);
    });
    // 4: a record field on row 1 from a lookup file defined with Define.
    append(w, [&](FieldDefinitionDialog* d) {
        EXPECT_FALSE(box_of(d, C::header_input)->isEnabled());
        test::click(box_of(d, C::new_screen));
        test::retype(edit_of(d, C::start_row), "1");
        test::retype(edit_of(d, C::end_row), "1");
        test::retype(edit_of(d, C::prompt), "PART:");
        test::choose(control<QComboBox>(d, C::input_source), 3);
        EXPECT_TRUE(box_of(d, C::allow_duplicates)->isChecked());
        EXPECT_FALSE(box_of(d, C::require_input)->isChecked());
        test::when_named("lookup_choice", [this](QWidget* choice) {
            EXPECT_TRUE(test::child<QRadioButton>(choice, "choice_file")->isChecked());
            test::when_named("lookup_file_definition", [this](QWidget* f) {
                test::click(test::child<QCheckBox>(f, "accept_mismatches"));
                QTest::keyClicks(test::child<QLineEdit>(f, "file_name"), "PARTS");
                overtype(test::child<QLineEdit>(f, "fields_per_record"), "3");
                overtype(test::child<QLineEdit>(f, "display_field"), "2");
                overtype(test::child<QLineEdit>(f, "end_row"), "3");
                QTest::keyClicks(test::child<QLineEdit>(f, "error_message"), "No such part");
                test::click(test::child<QPushButton>(f, "ok"));
                EXPECT_FALSE(f->isVisible()) << last_box();
            });
            test::click(test::child<QPushButton>(choice, "ok"));
        });
        test::click(d->control(C::define));
        EXPECT_EQ(edit_of(d, C::lookup)->text(), "FA,PARTS,3,1,2,1,3,?No such part");
        EXPECT_EQ(program.lookup_string, "FA,PARTS,3,1,2,1,3,?No such part");
        test::retype(edit_of(d, C::prefix), "P=");
        test::retype(edit_of(d, C::prefix_delay), "7");
        test::retype(edit_of(d, C::suffix_delay), "300"); // the low 8 bits: 44
        done_new(d);
    });
    // 5: an exhibit on the last row.
    append(w, [&](FieldDefinitionDialog* d) {
        test::click(box_of(d, C::new_screen));
        test::retype(edit_of(d, C::start_row), "3");
        test::retype(edit_of(d, C::end_row), "3");
        test::choose(control<QComboBox>(d, C::input_type), 3);
        EXPECT_EQ(d->prompt_label()->text(), "Exhibit Text:");
        EXPECT_FALSE(box_of(d, C::header_input)->isEnabled());
        EXPECT_FALSE(edit_of(d, C::prefix)->isEnabled());
        test::retype(edit_of(d, C::prompt), "THANK YOU & BYE");
        EXPECT_EQ(d->preview()->line_text(3).left(15), "THANK YOU & BYE");
        done_new(d);
    });
    ASSERT_EQ(program.fields.count(), 5);
    EXPECT_TRUE(program.file_changed);
    const std::vector<std::string> lines = test::list_lines(w);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "  1\tHeader\tData\tOPERATOR:\t 10\t  2\t   Keyboard\t Left Justify");
    EXPECT_EQ(lines[1], "  2\tHeader\tStamp\tm/d/y\t250\t  1\t    Barcode\t   Variable");
    EXPECT_EQ(lines[3], "  4\tRecord\tData\tPART:\t250\t  1\tLookup File\t   Variable");
    EXPECT_EQ(lines[4],
              "  5\tRecord\tExhibit\tTHANK YOU & BYE\t250\t  1\t    Barcode\t   Variable");

    std::vector<FIELD_DEFINITION> written;
    for (const FIELD_DEFINITION& f : program.fields)
        written.push_back(f);
    EXPECT_EQ(written[1].input_mask_handle, "AAIAAIAAAA");
    EXPECT_EQ(written[2].lookup_filename_handle, "TA,10,20,?NOT A SIZE");
    EXPECT_EQ(written[3].suffix_delay, 44);

    dialogs.answer(dir.file("delivery"));
    w.command(cmd_file_save);
    ASSERT_TRUE(dir.exists("delivery.pgk")) << last_box();
    EXPECT_EQ(w.windowTitle().toStdString(), "Programming (DELIVERY)");
    EXPECT_FALSE(program.file_changed);
    // The file the window wrote passes every rule of the command-line check.
    const test::CommandResult checked =
        test::run_command(test::shell_quote(KOVRA_TOOL_PATH) + " check " +
                          test::shell_quote(dir.file("delivery.pgk")));
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err;

    prompts.answer(Answer::Yes);
    w.command(cmd_file_new);
    ASSERT_TRUE(program.fields.empty());
    dialogs.answer(dir.file("delivery.pgk"));
    w.command(cmd_file_open);
    EXPECT_EQ(w.windowTitle().toStdString(), "Programming (DELIVERY)");
    EXPECT_EQ(w.sof_text()->text(), "BEGIN/0D");
    EXPECT_EQ(w.eof_text()->text(), "END/FB");
    EXPECT_EQ(w.sof_delay()->text(), "3");
    EXPECT_EQ(w.eof_delay()->text(), "4");
    EXPECT_TRUE(w.received_only()->isChecked());
    EXPECT_TRUE(w.allow_append()->isEnabled());
    EXPECT_TRUE(w.allow_append()->isChecked());
    EXPECT_TRUE(w.auto_alpha()->isChecked());
    EXPECT_EQ(test::list_lines(w), lines);
    ASSERT_EQ(program.fields.count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(*program.fields.at(i + 1), written[static_cast<std::size_t>(i)]) << i + 1;
    EXPECT_EQ(program.program_header.header_count, 2);
    EXPECT_EQ(program.program_header.interactive_headers, 1);
    EXPECT_EQ(program.program_header.stored_records, 2);

    // The editor shows the values again.
    edit(w, 3, [&](FieldDefinitionDialog* d) {
        EXPECT_EQ(d->windowTitle().toStdString(), "Field Definition #4");
        EXPECT_EQ(edit_of(d, C::lookup)->text(), "FA,PARTS,3,1,2,1,3,?No such part");
        EXPECT_EQ(edit_of(d, C::prefix)->text(), "P=");
        EXPECT_EQ(edit_of(d, C::suffix_delay)->text(), "44");
        EXPECT_EQ(control<QComboBox>(d, C::input_source)->currentText(), "Lookup File");
        EXPECT_EQ(edit_of(d, C::suffix)->text(), "/0D/0A");
        EXPECT_EQ(d->preview()->line_text(0).left(7), "SIZE:__");
        EXPECT_EQ(d->preview()->line_text(1).left(5), "PART:");
        EXPECT_EQ(d->preview()->line_text(3).left(9), "THANK YOU");
        test::click(d->control(C::cancel));
    });
    EXPECT_TRUE(prompts.boxes().empty() || prompts.boxes().back().caption != "Field Definition");
}

TEST_F(FieldEditorWindowTest, SpinArrowsWrapAroundAndCount)
{
    ProgrammingWindow w;
    w.show();
    fields(w, 1);
    edit(w, 0, [&](FieldDefinitionDialog* d) {
        test::retype(edit_of(d, C::start_row), "3");
        field_editor.field_changed = false;
        d->arrows(C::start_row)->up_arrow()->click();
        EXPECT_EQ(edit_of(d, C::start_row)->text(), "0");
        EXPECT_TRUE(field_editor.field_changed);
        d->arrows(C::start_row)->down_arrow()->click();
        EXPECT_EQ(edit_of(d, C::start_row)->text(), "3");
        d->arrows(C::end_col)->up_arrow()->click(); // 19
        EXPECT_EQ(edit_of(d, C::end_col)->text(), "0");
        d->arrows(C::input_max)->up_arrow()->click(); // 250
        EXPECT_EQ(edit_of(d, C::input_max)->text(), "0");
        d->arrows(C::input_min)->down_arrow()->click(); // 1
        EXPECT_EQ(edit_of(d, C::input_min)->text(), "0");
        d->arrows(C::input_min)->down_arrow()->click();
        EXPECT_EQ(edit_of(d, C::input_min)->text(), "250");
        // A Yes/No field has no size arrows.
        test::choose(control<QComboBox>(d, C::input_type), 2);
        EXPECT_FALSE(d->arrows(C::input_max)->isEnabled());
        prompts.answer(Answer::Yes);
        test::click(d->control(C::cancel));
    });
    EXPECT_EQ(program.fields.at(1)->start_row, 0);
}

TEST_F(FieldEditorWindowTest, DoneRefusesInTheOrderOfTheRules)
{
    ProgrammingWindow w;
    w.show();
    append(w, [&](FieldDefinitionDialog* d) {
        auto set = [&](C c, const char* text) { test::retype(edit_of(d, c), text); };
        set(C::input_max, "10");
        set(C::input_min, "20");
        set(C::start_row, "5");
        set(C::end_row, "1");
        set(C::start_col, "25");
        set(C::input_mask, "AXF");
        set(C::prompt, std::string(40, 'P').c_str());
        struct Step {
            std::function<void()> fix;
            const char* message;
        };
        const Step steps[] = {
            {[] {}, "Max Input Value less than Min Input Value"},
            {[&] { set(C::input_max, "30"); }, "End Row less than Start Row"},
            {[&] { set(C::end_row, "6"); }, "Start Row Greater Than 3"},
            {[&] { set(C::start_row, "2"); }, "End Row Greater Than 3"},
            {[&] { set(C::end_row, "3"); }, "Start Col Greater Than 19"},
            // Rows 2 to 3, columns 0 to 19: 40 positions, one kept for data.
            {[&] { set(C::start_col, "0"); },
             "Prompt and data will not fit within start/end range"},
            {[&] { set(C::prompt, std::string(39, 'P').c_str()); },
             "Minimum Input value is greater than input allowed from Input Mask field."},
            {[&] { set(C::input_min, "2"); },
             "Input Mask field can only contain the letters 'A', 'D', 'F', 'I', and 'N'."},
            {[&] {
                 test::click(box_of(d, C::allow_calculation));
                 EXPECT_EQ(edit_of(d, C::input_mask)->text(), "D");
                 set(C::input_mask, "DDN");
             },
             "When Allow Calculation is ON\nInput Mask must be Decimal."},
        };
        for (const Step& s : steps) {
            s.fix();
            prompts.answer(Answer::Yes); // save the new field
            prompts.answer(Answer::Ok);  // the refusal
            test::click(d->control(C::done));
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(last_box(), s.message);
        }
        EXPECT_EQ(prompts.boxes().back().caption, "Input Mask Error");
        test::retype(edit_of(d, C::input_mask), "DDD");
        done_new(d);
    });
    ASSERT_EQ(program.fields.count(), 1);
    const FIELD_DEFINITION& f = *program.fields.at(1);
    EXPECT_EQ(f.max_input, 30);
    EXPECT_EQ(f.start_row, 2);
    EXPECT_EQ(f.end_row, 3);
    EXPECT_EQ(f.input_mask_handle, "DDD");
    EXPECT_TRUE(f.bit_values2 & BV2_ALLOW_CALCULATION);
}

TEST_F(FieldEditorWindowTest, NextRefusedStaysOnTheFieldAndCancelStillAsks)
{
    ProgrammingWindow w;
    w.show();
    fields(w, 2);
    edit(w, 0, [&](FieldDefinitionDialog* d) {
        EXPECT_FALSE(d->control(C::previous)->isEnabled());
        test::retype(edit_of(d, C::end_row), "5");
        prompts.answer(Answer::Yes); // save the changes
        prompts.answer(Answer::Ok);  // the refusal
        test::click(d->control(C::next));
        EXPECT_EQ(last_box(), "End Row Greater Than 3");
        EXPECT_EQ(prompts.boxes().back().caption, "Field Definition");
        EXPECT_EQ(d->windowTitle().toStdString(), "Field Definition #1");
        EXPECT_EQ(edit_of(d, C::end_row)->text(), "5");
        prompts.answer(Answer::No); // do not cancel
        test::click(d->control(C::cancel));
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(last_box(), "Cancel Current Definition Changes?");
        prompts.answer(Answer::Yes);
        test::click(d->control(C::cancel));
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(program.fields.at(1)->end_row, 0);
    EXPECT_FALSE(program.file_changed);
}

TEST_F(FieldEditorWindowTest, NextAndPreviousWalkAndTheListFollows)
{
    ProgrammingWindow w;
    w.show();
    fields(w, 3);
    edit(w, 0, [&](FieldDefinitionDialog* d) {
        test::retype(edit_of(d, C::prompt), "ONE");
        prompts.answer(Answer::Yes);
        test::click(d->control(C::next));
        EXPECT_EQ(d->windowTitle().toStdString(), "Field Definition #2");
        EXPECT_TRUE(d->control(C::previous)->isEnabled());
        test::click(d->control(C::next)); // unchanged: no question
        EXPECT_EQ(d->windowTitle().toStdString(), "Field Definition #3");
        EXPECT_FALSE(d->control(C::next)->isEnabled());
        EXPECT_EQ(d->info_panel()->text(), "Goto Next\nInput Definition");
        test::click(d->control(C::previous));
        EXPECT_EQ(d->windowTitle().toStdString(), "Field Definition #2");
        test::click(d->control(C::cancel));
    });
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, "Save Changed Field Definition?");
    EXPECT_EQ(program.fields.at(1)->prompt_string_handle, "ONE");
    EXPECT_TRUE(program.file_changed);
    // The list shows the change and selects the field last shown.
    EXPECT_EQ(w.field_list()->currentRow(), 1);
    EXPECT_EQ(test::list_lines(w)[0].substr(0, 20), "  1\tRecord\tData\tONE\t");
}

TEST_F(FieldEditorWindowTest, ExhibitIsRefusedForAHeaderField)
{
    ProgrammingWindow w;
    w.show();
    fields(w, 1);
    edit(w, 0, [&](FieldDefinitionDialog* d) {
        test::click(box_of(d, C::header_input));
        field_editor.field_changed = false;
        prompts.answer(Answer::Ok);
        test::choose(control<QComboBox>(d, C::input_type), 3);
        EXPECT_EQ(last_box(), "Header Input can not be\nof Input Type EXHIBIT.");
        EXPECT_EQ(prompts.boxes().back().caption, "Field Definition Error");
        EXPECT_EQ(control<QComboBox>(d, C::input_type)->currentText(), "Data");
        EXPECT_TRUE(edit_of(d, C::prefix)->isEnabled());
        EXPECT_FALSE(field_editor.field_changed);
        test::click(d->control(C::cancel)); // nothing to ask about
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(prompts.boxes().size(), 1u);
}

TEST_F(FieldEditorWindowTest, TheFirstFieldStartsAScreenAndHeadersComeFirst)
{
    ProgrammingWindow w;
    w.show();
    fields(w, 3);
    program.fields.at(2)->bit_values1 |= BV1_HEADER_INPUT; // out of order on purpose
    edit(w, 0, [&](FieldDefinitionDialog* d) {
        EXPECT_TRUE(box_of(d, C::new_screen)->isChecked());
        EXPECT_FALSE(box_of(d, C::new_screen)->isEnabled());
        EXPECT_FALSE(box_of(d, C::header_input)->isEnabled()); // a header follows
        test::click(d->control(C::next));
        // Field 2 follows a record field.
        EXPECT_FALSE(box_of(d, C::header_input)->isEnabled());
        test::click(d->control(C::cancel));
    });
    EXPECT_TRUE(program.fields.at(1)->bit_values1 & BV1_NEW_SCREEN);
}

TEST_F(FieldEditorWindowTest, LookupFileSourceSetsItsSwitchesAndKeyboardDropsTheBarCodes)
{
    ProgrammingWindow w;
    w.show();
    fields(w, 1);
    edit(w, 0, [&](FieldDefinitionDialog* d) {
        test::choose(control<QComboBox>(d, C::input_type), 4); // No Edit
        test::click(box_of(d, C::allow_calculation));
        test::choose(control<QComboBox>(d, C::input_source), 3);
        EXPECT_EQ(control<QComboBox>(d, C::input_type)->currentText(), "Data");
        for (C c : {C::allow_calculation, C::header_input, C::require_input, C::shift_upper_case,
                    C::barcode_append, C::barcode_auto_advance}) {
            EXPECT_FALSE(box_of(d, c)->isChecked()) << index_of(c);
            EXPECT_FALSE(box_of(d, c)->isEnabled()) << index_of(c);
        }
        EXPECT_TRUE(box_of(d, C::allow_duplicates)->isChecked());
        EXPECT_FALSE(box_of(d, C::allow_duplicates)->isEnabled());
        EXPECT_FALSE(d->control(C::barcode_types)->isEnabled());
        test::choose(control<QComboBox>(d, C::input_source), 0);
        EXPECT_TRUE(box_of(d, C::require_input)->isChecked());
        EXPECT_FALSE(box_of(d, C::barcode_append)->isEnabled());
        EXPECT_FALSE(d->control(C::barcode_types)->isEnabled());
        prompts.answer(Answer::Yes);
        test::click(d->control(C::done));
    });
    const FIELD_DEFINITION& f = *program.fields.at(1);
    EXPECT_EQ(f.input_source, SOURCE_KEYBOARD);
    EXPECT_EQ(f.input_type, INPUT_DATA);
    EXPECT_EQ(f.input_mask_handle, "D"); // from Allow Calculation
}

TEST_F(FieldEditorWindowTest, NumberBoxesTakeDigitsOnlyAndBeep)
{
    ProgrammingWindow w;
    w.show();
    fields(w, 1);
    edit(w, 0, [&](FieldDefinitionDialog* d) {
        test::retype(edit_of(d, C::start_col), "");
        QTest::keyClicks(edit_of(d, C::start_col), "1a2");
        EXPECT_EQ(edit_of(d, C::start_col)->text(), "12");
        QTest::keyClicks(edit_of(d, C::start_col), "3"); // two digits at most
        EXPECT_EQ(edit_of(d, C::start_col)->text(), "12");
        QTest::keyClicks(edit_of(d, C::prefix_delay), "-");
        QTest::keyClick(edit_of(d, C::start_col), Qt::Key_Backspace);
        EXPECT_EQ(edit_of(d, C::start_col)->text(), "1");
        prompts.answer(Answer::Yes);
        test::click(d->control(C::cancel));
    });
    EXPECT_EQ(prompts.beeps(), 2);
}

TEST_F(FieldEditorWindowTest, BarCodeTypesAreEditedAndStoredWithTheField)
{
    ProgrammingWindow w;
    w.show();
    fields(w, 1);
    edit(w, 0, [&](FieldDefinitionDialog* d) {
        // Opened and left without a click: no change.
        test::when_named("BARTYPESPROC", [](QWidget* m) { m->close(); });
        test::click(d->control(C::barcode_types));
        EXPECT_FALSE(field_editor.field_changed);

        test::when_named("BARTYPESPROC", [](QWidget* m) {
            auto* b = qobject_cast<BarCodeTypesDialog*>(m);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->windowTitle().toStdString(), "Bar Code Types");
            EXPECT_EQ(b->box(0)->text().toStdString(), "All");
            EXPECT_TRUE(b->box(0)->isChecked());
            for (int i = 1; i < 12; ++i)
                EXPECT_FALSE(b->box(i)->isEnabled()) << i;
            test::click(b->box(0));
            for (int i = 1; i < 12; ++i)
                EXPECT_TRUE(b->box(i)->isEnabled()) << i;
            EXPECT_EQ(b->box(1)->text().toStdString(), "Code 39");
            test::click(b->box(1));
            EXPECT_EQ(b->box(11)->text().toStdString(), "Code 11");
            test::click(b->box(11));
            test::click(b->exit_button());
        });
        test::click(d->control(C::barcode_types));
        EXPECT_TRUE(field_editor.field_changed);
        EXPECT_EQ(program.current_barcode_bit_values, BC_AUTO_ADVANCE | BC_CODE_39 | BC_CODE_11);
        prompts.answer(Answer::Yes); // save the changes
        test::click(d->control(C::done));
    });
    EXPECT_EQ(program.fields.at(1)->barcode_bit_values, BC_AUTO_ADVANCE | BC_CODE_39 | BC_CODE_11);
}

TEST_F(FieldEditorWindowTest, EnterInATextBoxPressesNoButton)
{
    ProgrammingWindow w;
    w.show();
    fields(w, 1);
    edit(w, 0, [&](FieldDefinitionDialog* d) {
        // "Bar Code Types..." and "Define" would open a dialog over this one:
        // any that opens is noted and closed so that the run goes on.
        QStringList opened;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* m = QApplication::activeModalWidget();
            if (m && m != d) {
                opened << m->objectName();
                m->close();
            }
        });
        watch.start(5);
        int edits = 0;
        for (QLineEdit* e : d->findChildren<QLineEdit*>()) {
            if (!e->isEnabled() || !e->isVisible())
                continue;
            ++edits;
            QTest::keyClick(e, Qt::Key_Return);
            QTest::keyClick(e, Qt::Key_Enter);
            QApplication::processEvents();
        }
        watch.stop();
        EXPECT_GT(edits, 5);
        EXPECT_TRUE(opened.isEmpty()) << opened.join(' ').toStdString();
        EXPECT_TRUE(d->isVisible());
        test::click(d->control(C::cancel));
    });
}

TEST_F(FieldEditorWindowTest, TheInformationPanelFollowsTheFocus)
{
    ProgrammingWindow w;
    w.show();
    fields(w, 1);
    edit(w, 0, [&](FieldDefinitionDialog* d) {
        EXPECT_EQ(d->info_panel()->text(), "Is This a\nHeader Input?\n\nYes\nNo");
        test::enter(edit_of(d, C::input_mask));
        EXPECT_EQ(d->info_panel()->text(),
                  "Valid Mask\nCharacters\nAre:\n\nA - Alphanumeric\nN - Numeric\nD - "
                  "Decimal\nF - Fixed\nI - Include");
        test::enter(edit_of(d, C::prompt));
        EXPECT_EQ(d->info_panel()->text(), "Enter Prompt\nInformation");
        test::choose(control<QComboBox>(d, C::input_type), 1);
        test::enter(edit_of(d, C::prompt));
        EXPECT_TRUE(d->info_panel()->text().startsWith("Stamp Commands:\n \n\nM - Month\n"));
        test::enter(d->control(C::suffix_delay));
        EXPECT_EQ(d->info_panel()->text(), "Enter Delay\nTime After\nSuffix Transmit");
        prompts.answer(Answer::Yes);
        test::click(d->control(C::cancel));
    });
}

TEST_F(FieldEditorWindowTest, TheInformationPanelShowsEveryHelpTextWhole)
{
    ProgrammingWindow w;
    w.show();
    fields(w, 1);
    edit(w, 0, [&](FieldDefinitionDialog* d) {
        QLabel* panel = d->info_panel();
        const QSize room = panel->contentsRect().size();
        for (bool stamp : {false, true}) {
            test::choose(control<QComboBox>(d, C::input_type), stamp ? 1 : 0);
            for (std::size_t i = 0; i < field_control_count; ++i) {
                const auto c = static_cast<C>(i);
                if (!d->control(c)->isEnabled())
                    continue;
                test::enter(d->control(c));
                const QSize text = panel->fontMetrics().size(0, panel->text());
                EXPECT_LE(text.height(), room.height()) << index_of(c);
                EXPECT_LE(text.width(), room.width()) << index_of(c);
                // The panel keeps its size as the help changes.
                EXPECT_EQ(panel->contentsRect().size(), room) << index_of(c);
            }
        }
        test::enter(d->control(C::barcode_types));
        EXPECT_TRUE(panel->text().endsWith("\nCode 11")) << panel->text().toStdString();
        prompts.answer(Answer::Yes); // drop the changes
        test::click(d->control(C::cancel));
    });
}

TEST_F(FieldEditorWindowTest, TheTextBoxesStayInPlaceWhenThePromptLabelChanges)
{
    ProgrammingWindow w;
    w.show();
    fields(w, 1);
    edit(w, 0, [&](FieldDefinitionDialog* d) {
        auto* label = d->findChild<QLabel*>("prompt_label");
        ASSERT_NE(label, nullptr);
        const int left = edit_of(d, C::prompt)->x();
        const int pattern_left = edit_of(d, C::display_pattern)->x();
        for (int type : {1, 3, 0}) { // Stamp, Exhibit, Data
            test::choose(control<QComboBox>(d, C::input_type), type);
            d->layout()->activate();
            EXPECT_EQ(edit_of(d, C::prompt)->x(), left) << label->text().toStdString();
            EXPECT_EQ(edit_of(d, C::display_pattern)->x(), pattern_left);
        }
        prompts.answer(Answer::Yes); // drop the changes
        test::click(d->control(C::cancel));
    });
}

TEST_F(FieldEditorWindowTest, LeavingATextBoxNormalisesItWithoutCountingAsAChange)
{
    ProgrammingWindow w;
    w.show();
    fields(w, 1);
    program.fields.at(1)->prompt_string_handle = "A/B";
    edit(w, 0, [&](FieldDefinitionDialog* d) {
        EXPECT_EQ(edit_of(d, C::prompt)->text(), "A//B");
        test::leave(edit_of(d, C::prompt));
        EXPECT_FALSE(field_editor.field_changed);
        QTest::keyClicks(edit_of(d, C::prefix), "/0d/41");
        test::leave(edit_of(d, C::prefix));
        EXPECT_EQ(edit_of(d, C::prefix)->text(), "/0DA");
        EXPECT_TRUE(field_editor.field_changed);
        prompts.answer(Answer::Yes); // save changed
        test::click(d->control(C::done));
    });
    EXPECT_EQ(program.fields.at(1)->prefix_text_handle, "\rA");
    EXPECT_EQ(program.fields.at(1)->prompt_string_handle, "A/B");
}

TEST_F(FieldEditorWindowTest, TextBoxesTakeTheirLengthsAndALongPrefixIsStoredWhole)
{
    ProgrammingWindow w;
    w.show();
    fields(w, 1);
    edit(w, 0, [&](FieldDefinitionDialog* d) {
        QTest::keyClicks(edit_of(d, C::prefix), QString(251, 'x'));
        EXPECT_EQ(edit_of(d, C::prefix)->text().size(), 250);
        QTest::keyClicks(edit_of(d, C::default_data), QString(81, 'y'));
        EXPECT_EQ(edit_of(d, C::default_data)->text().size(), 80);
        test::retype(edit_of(d, C::start_row), "123");
        EXPECT_EQ(edit_of(d, C::start_row)->text(), "12");
        test::retype(edit_of(d, C::start_row), "0");
        prompts.answer(Answer::Yes);
        test::click(d->control(C::done));
        EXPECT_FALSE(d->isVisible()) << last_box();
    });
    EXPECT_EQ(program.fields.at(1)->prefix_text_handle, std::string(250, 'x'));
    EXPECT_EQ(program.fields.at(1)->default_data_handle, std::string(80, 'y'));
}

TEST_F(FieldEditorWindowTest, ACancelledLookupChoiceChangesNothing)
{
    ProgrammingWindow w;
    w.show();
    fields(w, 1);
    program.lookup_string = "T,OLD";
    edit(w, 0, [&](FieldDefinitionDialog* d) {
        test::when_named("lookup_choice",
                         [](QWidget* c) { test::click(test::child<QPushButton>(c, "cancel")); });
        test::click(d->control(C::define));
        EXPECT_TRUE(edit_of(d, C::lookup)->text().isEmpty());
        EXPECT_TRUE(program.lookup_string.empty());
        EXPECT_FALSE(field_editor.field_changed);
        test::click(d->control(C::cancel));
    });
    EXPECT_TRUE(prompts.boxes().empty());
}

} // namespace
} // namespace kovra
