// The programming window driven offscreen: its opening state, the switches,
// the list and its keys, Insert and Delete, New, Open, Save, Exit, the
// start-up file and the Global Data Options dialog.

#include "common/commands.h"
#include "program/field_list_view.h"
#include "program/global_data_dialog.h"
#include "program/program_file.h"
#include "programming_gui_support.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QToolBar>

namespace kovra {
namespace {

using test::ProgrammingGuiTest;

class ProgrammingWindowTest : public ProgrammingGuiTest {};

// A program of n default fields in the model, shown by the window.
void show_fields(ProgrammingWindow& w, int n)
{
    for (int i = 0; i < n; ++i) {
        FIELD_DEFINITION* f = program.fields.append();
        init_field(*f);
        f->max_input = static_cast<std::uint8_t>(i + 1);
        f->start_row = f->end_row = static_cast<std::uint8_t>(i % 4);
        f->bit_values1 &= static_cast<std::uint8_t>(~BV1_NEW_SCREEN);
    }
    w.show_program();
}

TEST_F(ProgrammingWindowTest, AFreshWindowShowsAnEmptyProgram)
{
    program.fields.append(); // left from an earlier opening
    ProgrammingWindow w;
    w.show();
    EXPECT_EQ(w.windowTitle().toStdString(), "Programming (Untitled)");
    ASSERT_EQ(w.menu_bar()->actions().size(), 1);
    EXPECT_EQ(w.menu_bar()->actions()[0]->text().toStdString(), "&File");
    QStringList entries;
    for (QAction* a : w.menu_bar()->actions()[0]->menu()->actions())
        entries << (a->isSeparator() ? "-" : a->text() + "=" + QString::number(a->data().toInt()));
    EXPECT_EQ(entries.join("|").toStdString(), "New=154|Open=153|Save=152|-|Exit=106");
    QStringList tips;
    for (QAction* a : w.toolbar()->actions())
        tips << QString::number(a->data().toInt()) + "=" + a->toolTip();
    EXPECT_EQ(tips.join("|").toStdString(), "154=New|153=Open|152=Save|106=Exit");

    EXPECT_TRUE(w.allow_append()->isChecked());
    EXPECT_FALSE(w.allow_append()->isEnabled());
    EXPECT_TRUE(w.auto_alpha()->isChecked());
    EXPECT_FALSE(w.received_only()->isChecked());
    EXPECT_EQ(w.sof_delay()->text(), "0");
    EXPECT_EQ(w.eof_delay()->text(), "0");
    EXPECT_EQ(test::list_lines(w), std::vector<std::string>{"<<END OF PROGRAM>>"});
    EXPECT_EQ(w.field_list()->currentRow(), 0);
    EXPECT_FALSE(w.edit_button()->isEnabled());
    EXPECT_FALSE(w.delete_button()->isEnabled());
    EXPECT_TRUE(program.fields.empty());
    EXPECT_EQ(program.program_header.file_type, 'I');
    EXPECT_EQ(program.program_header.bit_values, PROG_ALLOW_APPEND);
    EXPECT_FALSE(program.file_changed);
}

TEST_F(ProgrammingWindowTest, AllowAppendCanChangeOnlyWhileReceivedFilesOnlyIsChecked)
{
    ProgrammingWindow w;
    w.show();
    test::click(w.received_only());
    EXPECT_TRUE(w.allow_append()->isEnabled());
    EXPECT_EQ(program.program_header.bit_values, PROG_ALLOW_APPEND | PROG_RECEIVED_FILES_ONLY);
    EXPECT_TRUE(program.file_changed);
    test::click(w.allow_append());
    EXPECT_EQ(program.program_header.bit_values, PROG_RECEIVED_FILES_ONLY);
    test::click(w.received_only());
    EXPECT_FALSE(w.allow_append()->isEnabled());
    EXPECT_FALSE(w.allow_append()->isChecked());
    test::click(w.auto_alpha());
    EXPECT_EQ(program.program_header.bit_values, PROG_NO_AUTO_ALPHA);
}

TEST_F(ProgrammingWindowTest, StartAndEndTextsReachTheProgramWhenLeftAndAreShownNormalised)
{
    ProgrammingWindow w;
    w.show();
    test::enter(w.sof_text());
    QTest::keyClicks(w.sof_text(), "go/0d/41");
    EXPECT_TRUE(program.file_changed);
    program.file_changed = false;
    test::leave(w.sof_text());
    EXPECT_EQ(program.program_header.sof_text_handle, "go\rA");
    EXPECT_EQ(w.sof_text()->text(), "go/0DA");
    EXPECT_FALSE(program.file_changed); // the normalisation is no change
    // An emptied box removes the text.
    test::retype(w.sof_text(), "");
    test::leave(w.sof_text());
    EXPECT_TRUE(program.program_header.sof_text_handle.empty());

    program.file_changed = false;
    QTest::keyClicks(w.eof_delay(), "7");
    EXPECT_TRUE(program.file_changed);
}

TEST_F(ProgrammingWindowTest, DelayBoxesTakeTwoDigitsOnly)
{
    ProgrammingWindow w;
    w.show();
    test::retype(w.sof_delay(), "");
    QTest::keyClicks(w.sof_delay(), "4x5-6");
    EXPECT_EQ(w.sof_delay()->text(), "45");
    EXPECT_EQ(prompts.beeps(), 2);
}

TEST_F(ProgrammingWindowTest, SelectingLinesEnablesEditAndDelete)
{
    ProgrammingWindow w;
    w.show();
    show_fields(w, 3);
    w.field_list()->setCurrentRow(1);
    EXPECT_EQ(program.field_list_selection, 1);
    EXPECT_EQ(program.current_field, program.fields.at(2));
    EXPECT_TRUE(w.edit_button()->isEnabled());
    EXPECT_TRUE(w.delete_button()->isEnabled());
    w.field_list()->setCurrentRow(3);
    EXPECT_EQ(program.current_field, nullptr);
    EXPECT_FALSE(w.edit_button()->isEnabled());
    EXPECT_FALSE(w.delete_button()->isEnabled());
}

TEST_F(ProgrammingWindowTest, DeleteKeyAsksAndRemovesTheSelectedField)
{
    ProgrammingWindow w;
    w.show();
    show_fields(w, 3);
    program.fields.at(3)->data_manip_source = DMS_COMPARE;
    w.show_program();
    w.field_list()->setCurrentRow(1);
    prompts.answer(Answer::Yes);
    QTest::keyClick(w.field_list(), Qt::Key_Delete);
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, "Delete Field Definition #2?");
    EXPECT_EQ(program.fields.count(), 2);
    const auto lines = test::list_lines(w);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].substr(0, 4), "  2\t");
    EXPECT_EQ(w.field_list()->currentRow(), 1);
    EXPECT_EQ(program.current_field->max_input, 3); // the former field 3
    EXPECT_EQ(program.data_options.field_compare, 2u);
    EXPECT_TRUE(program.file_changed);

    // On the end line the key does nothing.
    w.field_list()->setCurrentRow(2);
    QTest::keyClick(w.field_list(), Qt::Key_Delete);
    EXPECT_EQ(prompts.boxes().size(), 1u);
}

TEST_F(ProgrammingWindowTest, InsertOnTheEndLineAppendsAndCancelLeavesTheProgramAsBefore)
{
    ProgrammingWindow w;
    w.show();
    show_fields(w, 2);
    const FIELD_DEFINITION first = *program.fields.at(1);
    const FIELD_DEFINITION second = *program.fields.at(2);
    const auto lines_before = test::list_lines(w);
    w.field_list()->setCurrentRow(1);

    std::string title;
    test::when_editor([&](FieldDefinitionDialog* d) {
        title = d->windowTitle().toStdString();
        test::retype(test::control<QLineEdit>(d, FieldControl::prompt), "NEW ONE");
        prompts.answer(Answer::Yes); // cancel the changes
        test::click(d->control(FieldControl::cancel));
    });
    prompts.answer(Answer::Yes); // insert before #2
    test::click(w.insert_button());
    EXPECT_EQ(title, "Field Definition #2");
    ASSERT_EQ(prompts.boxes().size(), 2u);
    EXPECT_EQ(prompts.boxes()[0].text, "Insert New Field Definition Before Field Definition #2?");
    EXPECT_EQ(prompts.boxes()[1].text, "Cancel Current Definition Changes?");
    ASSERT_EQ(program.fields.count(), 2);
    EXPECT_EQ(*program.fields.at(1), first);
    EXPECT_EQ(*program.fields.at(2), second);
    EXPECT_EQ(test::list_lines(w), lines_before);
    EXPECT_FALSE(program.file_changed);
    EXPECT_FALSE(program.new_field);

    // The Insert key on the end line appends without a question.
    w.field_list()->setCurrentRow(2);
    test::when_editor([&](FieldDefinitionDialog* d) {
        title = d->windowTitle().toStdString();
        prompts.answer(Answer::Yes); // save the new field
        test::click(d->control(FieldControl::done));
    });
    QTest::keyClick(w.field_list(), Qt::Key_Insert);
    EXPECT_EQ(title, "Field Definition #3");
    EXPECT_EQ(prompts.boxes().back().text, "Save New Field Definition?");
    EXPECT_EQ(program.fields.count(), 3);
    EXPECT_TRUE(program.file_changed);
    EXPECT_EQ(w.field_list()->currentRow(), 2);
    EXPECT_TRUE(w.edit_button()->isEnabled());
}

TEST_F(ProgrammingWindowTest, DoubleClickEditsAFieldAndInsertsOnTheEndLine)
{
    ProgrammingWindow w;
    w.show();
    show_fields(w, 1);
    std::string title;
    test::when_editor([&](FieldDefinitionDialog* d) {
        title = d->windowTitle().toStdString();
        test::click(d->control(FieldControl::cancel));
    });
    emit w.field_list()->itemDoubleClicked(w.field_list()->item(0));
    EXPECT_EQ(title, "Field Definition #1");
    EXPECT_TRUE(prompts.boxes().empty());

    test::when_editor([&](FieldDefinitionDialog* d) {
        title = d->windowTitle().toStdString();
        prompts.answer(Answer::Yes);
        test::click(d->control(FieldControl::cancel));
    });
    emit w.field_list()->itemDoubleClicked(w.field_list()->item(1));
    EXPECT_EQ(title, "Field Definition #2");
    EXPECT_EQ(program.fields.count(), 1);
}

TEST_F(ProgrammingWindowTest, The251stFieldIsRefused)
{
    ProgrammingWindow w;
    w.show();
    show_fields(w, max_fields);
    EXPECT_EQ(w.field_list()->count(), max_fields + 1);
    w.field_list()->setCurrentRow(max_fields);
    prompts.answer(Answer::Ok);
    test::click(w.insert_button());
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, "Maximum number of Field Definitions allowed is 250.");
    EXPECT_EQ(program.fields.count(), max_fields);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ProgrammingWindowTest, NewAsksAboutUnsavedWorkFirstAndEmptiesEverything)
{
    ProgrammingWindow w;
    w.show();
    show_fields(w, 2);
    test::click(w.received_only());
    test::retype(w.sof_text(), "HELLO");
    test::retype(w.sof_delay(), "9");
    ASSERT_TRUE(program.file_changed);

    // Cancel keeps the work and asks nothing more.
    prompts.answer(Answer::Cancel);
    w.command(cmd_file_new);
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, "Save File Changes?");
    EXPECT_EQ(program.fields.count(), 2);
    EXPECT_TRUE(program.file_changed);

    // No to saving, then No to a new program: still the same program.
    prompts.answer(Answer::No);
    prompts.answer(Answer::No);
    w.command(cmd_file_new);
    ASSERT_EQ(prompts.boxes().size(), 3u);
    EXPECT_EQ(prompts.boxes()[1].text, "Save File Changes?");
    EXPECT_EQ(prompts.boxes()[2].text, "Create a new program file?");
    EXPECT_EQ(program.fields.count(), 2);

    // Yes to saving writes the program before it goes.
    prompts.answer(Answer::Yes);
    dialogs.answer(dir.file("KEPT"));
    prompts.answer(Answer::Yes);
    w.command(cmd_file_new);
    EXPECT_TRUE(dir.exists("KEPT.pgk"));
    EXPECT_EQ(prompts.boxes().back().text, "Create a new program file?");
    EXPECT_TRUE(program.fields.empty());
    EXPECT_EQ(w.windowTitle().toStdString(), "Programming (Untitled)");
    EXPECT_TRUE(w.sof_text()->text().isEmpty());
    EXPECT_EQ(w.sof_delay()->text(), "0");
    EXPECT_FALSE(w.received_only()->isChecked());
    EXPECT_TRUE(w.allow_append()->isChecked());
    EXPECT_FALSE(w.allow_append()->isEnabled());
    EXPECT_EQ(test::list_lines(w).size(), 1u);
    EXPECT_FALSE(w.edit_button()->isEnabled());
    EXPECT_FALSE(program.file_changed);

    // Without changes only the program question is asked.
    const std::size_t asked = prompts.boxes().size();
    prompts.answer(Answer::Yes);
    w.command(cmd_file_new);
    ASSERT_EQ(prompts.boxes().size(), asked + 1);
    EXPECT_EQ(prompts.boxes().back().text, "Create a new program file?");
}

TEST_F(ProgrammingWindowTest, NewStaysWhenTheSaveOfTheChangesIsRefused)
{
    ProgrammingWindow w;
    w.show();
    test::retype(w.sof_text(), "HELLO"); // no fields: the save is refused
    prompts.answer(Answer::Yes);
    dialogs.answer(dir.file("NONE"));
    prompts.answer(Answer::Ok); // the refusal
    w.command(cmd_file_new);
    EXPECT_EQ(prompts.boxes().back().text,
              "Cannot Save Program File.\nNo User Input Fields Defined!");
    EXPECT_EQ(w.sof_text()->text(), "HELLO");
    EXPECT_TRUE(program.file_changed);
}

TEST_F(ProgrammingWindowTest, CtrlNCtrlOAndCtrlSRunNewOpenAndSave)
{
    ProgrammingWindow w;
    w.show();
    QApplication::setActiveWindow(&w);
    show_fields(w, 1);

    prompts.answer(Answer::No);
    QTest::keyClick(w.sof_text(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, "Create a new program file?");

    dialogs.answer(dir.file("KEYS"));
    QTest::keyClick(w.field_list(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(dir.exists("KEYS.pgk"));

    dialogs.answer(std::nullopt);
    QTest::keyClick(w.sof_delay(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(dialogs.requests().size(), 2u);
    EXPECT_EQ(dialogs.requests()[1].title, "Open");
}

TEST_F(ProgrammingWindowTest, SaveRefusesANameWithNothingBeforeTheExtension)
{
    ProgrammingWindow w;
    w.show();
    show_fields(w, 1);
    dialogs.answer(dir.path() + "/.pgk");
    prompts.answer(Answer::Ok);
    dialogs.answer(dir.file("named"));
    w.command(cmd_file_save);
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text,
              "A file name needs at least one character before its extension.");
    EXPECT_EQ(dialogs.requests().size(), 2u);
    EXPECT_FALSE(dir.exists(".pgk"));
    EXPECT_TRUE(dir.exists("named.pgk"));
    EXPECT_EQ(w.windowTitle().toStdString(), "Programming (NAMED)");
}

TEST_F(ProgrammingWindowTest, SaveRefusesALongNameAndNamesTheProgramInUpperCase)
{
    ProgrammingWindow w;
    w.show();
    show_fields(w, 1);
    dialogs.answer(dir.file("ABCDEFGHIJ"));
    dialogs.answer(dir.file("abcdefghi"));
    prompts.answer(Answer::Ok); // the name is too long
    w.command(cmd_file_save);
    ASSERT_EQ(dialogs.requests().size(), 2u);
    EXPECT_EQ(dialogs.requests()[0].initial_name, "Untitled.pgk");
    EXPECT_EQ(prompts.boxes().at(0).caption, "Filename Size Error");
    EXPECT_EQ(w.windowTitle().toStdString(), "Programming (ABCDEFGHI)");
    EXPECT_TRUE(dir.exists("abcdefghi.pgk"));
    EXPECT_EQ(program_name(program.program_header), "ABCDEFGHI");
    // The next save proposes the new name.
    dialogs.answer(std::nullopt);
    w.command(cmd_file_save);
    EXPECT_EQ(dialogs.requests().back().initial_name, "ABCDEFGHI.pgk");
}

TEST_F(ProgrammingWindowTest, OpeningAnInvalidFileLeavesAnEmptyWindow)
{
    ProgrammingWindow w;
    w.show();
    show_fields(w, 3);
    w.field_list()->setCurrentRow(2);
    dir.write("BAD.pgk", std::string("not a program file at all"));
    dialogs.answer(dir.file("BAD.pgk"));
    prompts.answer(Answer::Ok);
    w.command(cmd_file_open);
    EXPECT_EQ(prompts.boxes().back().text, "Invalid/Corrupt Program File!");
    EXPECT_EQ(prompts.boxes().back().caption, "Invalid/Corrupt");
    EXPECT_EQ(test::list_lines(w), std::vector<std::string>{"<<END OF PROGRAM>>"});
    EXPECT_FALSE(w.edit_button()->isEnabled());
    EXPECT_FALSE(w.delete_button()->isEnabled());
    EXPECT_EQ(w.windowTitle().toStdString(), "Programming (Untitled)");
}

TEST_F(ProgrammingWindowTest, AStartUpFileIsOpenedOnceWithoutTheDialog)
{
    // Write a program through the model, then start the window as -F= does.
    FIELD_DEFINITION* f = program.fields.append();
    init_field(*f);
    f->prompt_string_handle = "PART";
    set_program_name(program.program_header, "START");
    ASSERT_EQ(save_program_file(dir.file("START.PGK")), 1);
    test::ProgrammingGuiTest::reset();
    directories.prog_directory = "/unchanged/";
    shell.command_line_string = dir.file("START.PGK");
    shell.command_line_options_flag = 1;

    ProgrammingWindow w;
    w.show();
    QTest::qWait(20);
    EXPECT_EQ(shell.command_line_options_flag, 0);
    EXPECT_TRUE(dialogs.requests().empty());
    EXPECT_EQ(w.windowTitle().toStdString(), "Programming (START)");
    ASSERT_EQ(test::list_lines(w).size(), 2u);
    EXPECT_EQ(test::list_lines(w)[0].substr(0, 20), "  1\tRecord\tData\tPART");
    EXPECT_EQ(directories.prog_directory, "/unchanged/");
}

TEST_F(ProgrammingWindowTest, ExitAsksAboutChangesAndStaysAfterARefusedSave)
{
    ProgrammingWindow w;
    w.show();
    test::click(w.auto_alpha());
    prompts.answer(Answer::Cancel);
    w.command(cmd_exit);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(prompts.boxes().back().text, "Save File Changes?");
    EXPECT_EQ(prompts.boxes().back().caption, "Kovra Programmer V1.17");

    // Yes: the save is refused (no fields); the window stays with the work.
    prompts.answer(Answer::Yes);
    prompts.answer(Answer::Ok); // the refusal
    dialogs.answer(dir.file("EMPTY"));
    w.command(cmd_exit);
    EXPECT_EQ(prompts.boxes().back().text,
              "Cannot Save Program File.\nNo User Input Fields Defined!");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle().toStdString(), "Programming (EMPTY)");

    prompts.answer(Answer::No);
    w.command(cmd_exit);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(ProgrammingWindowTest, OpenAsksBeforeDroppingUnsavedWork)
{
    ProgrammingWindow w;
    w.show();
    show_fields(w, 2);
    program.file_changed = true;
    prompts.answer(Answer::Cancel);
    w.command(cmd_file_open);
    EXPECT_EQ(prompts.boxes().back().text, "Save File Changes?");
    EXPECT_TRUE(dialogs.requests().empty());
    EXPECT_EQ(program.fields.count(), 2);

    prompts.answer(Answer::No);
    dialogs.answer(std::nullopt);
    w.command(cmd_file_open);
    EXPECT_EQ(dialogs.requests().size(), 1u);
    EXPECT_EQ(program.fields.count(), 2); // the dialog was cancelled
}

TEST_F(ProgrammingWindowTest, TheCloseBoxIsExit)
{
    ProgrammingWindow w;
    w.show();
    test::click(w.auto_alpha());
    prompts.answer(Answer::No);
    w.close();
    EXPECT_EQ(prompts.boxes().back().text, "Save File Changes?");
    EXPECT_FALSE(w.isVisible());
}

TEST_F(ProgrammingWindowTest, GlobalDataOptionsOkMarksChangedAndCancelRestores)
{
    ProgrammingWindow w;
    w.show();
    test::when_modal([&](QWidget* m) {
        auto* d = qobject_cast<GlobalDataDialog*>(m);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle().toStdString(), "Global Data Options");
        EXPECT_EQ(d->compare_box()->text(), "0");
        EXPECT_TRUE(d->operator_button(0)->isChecked());
        test::click(d->ok_button());
    });
    test::click(w.global_data_button());
    EXPECT_TRUE(program.file_changed);
    EXPECT_TRUE(prompts.boxes().empty());

    program.file_changed = false;
    test::when_modal([&](QWidget* m) {
        auto* d = qobject_cast<GlobalDataDialog*>(m);
        ASSERT_NE(d, nullptr);
        test::retype(d->compare_box(), "2");
        test::retype(d->field_two_box(), "4");
        test::click(d->operator_button(3));
        test::click(d->cancel_button());
    });
    test::click(w.global_data_button());
    EXPECT_FALSE(program.file_changed);
    EXPECT_EQ(program.data_options.field_compare, 0u);
    EXPECT_EQ(program.data_options.mult_field_2, 0u);
    EXPECT_EQ(program.data_options.mult_field_operator, 1u);

    // OK keeps half-filled options as entered, with both warnings.
    test::when_modal([&](QWidget* m) {
        auto* d = qobject_cast<GlobalDataDialog*>(m);
        ASSERT_NE(d, nullptr);
        test::retype(d->compare_box(), "2");
        test::retype(d->result_box(), "3");
        test::click(d->operator_button(3));
        QTest::keyClicks(d->amount_box(), "x");
        prompts.answer(Answer::Ok);
        prompts.answer(Answer::Ok);
        test::click(d->ok_button());
    });
    test::click(w.global_data_button());
    ASSERT_EQ(prompts.boxes().size(), 2u);
    EXPECT_EQ(prompts.boxes()[0].caption, "Autoincrement Options");
    EXPECT_EQ(prompts.boxes()[1].caption, "Multiple Field Calculation Option");
    EXPECT_EQ(prompts.beeps(), 1);
    EXPECT_EQ(program.data_options.field_compare, 2u);
    EXPECT_EQ(program.data_options.mult_field_result, 3u);
    EXPECT_EQ(program.data_options.mult_field_operator, 4u);
}

TEST_F(ProgrammingWindowTest, NoOperatorIsCheckedForOperatorZero)
{
    program.data_options.mult_field_operator = 0;
    GlobalDataDialog d;
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(d.operator_button(i)->isChecked()) << i;
    d.accept();
    EXPECT_EQ(program.data_options.mult_field_operator, 0u);
}

} // namespace
} // namespace kovra
