// The Lookup File Definition dialog: opening on a definition, the boxes,
// the lookup file chooser, the checks of OK with their messages, the target
// field and the program's "Disable View Lookup" switch.

#include "common/directories.h"
#include "gui_test_helpers.h"
#include "program/lookup/lookup_dialog_state.h"
#include "program/lookup/lookup_file_dialog.h"
#include "program/lookup/qt_lookup_definition.h"
#include "program/program_model.h"
#include "support/scripted_prompts.h"
#include "widgets/qt_lcd_preview.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace kovra {
namespace {

using test::child;
using test::focus_widget;

class FileDialog : public ::testing::Test {
protected:
    test::ScriptedPrompts prompts;
    test::ScriptedFileDialogs files;
    PROGRAM_STATE prog;
    std::unique_ptr<LookupFileDialog> d;
    DIRECTORIES saved_directories = directories;

    void TearDown() override
    {
        d.reset();
        lookup_dialogs = LOOKUP_DIALOG_STATE{};
        directories = saved_directories;
    }

    void open(const std::string& definition, bool new_lookup = false)
    {
        d.reset();
        lookup_dialogs = LOOKUP_DIALOG_STATE{};
        lookup_dialogs.build_string = definition;
        lookup_dialogs.new_lookup = new_lookup;
        d = std::make_unique<LookupFileDialog>(prog);
        d->show();
        d->activateWindow();
        QApplication::processEvents();
    }

    QLineEdit* edit(const char* name) const { return child<QLineEdit>(d.get(), name); }
    QCheckBox* check(const char* name) const { return child<QCheckBox>(d.get(), name); }
    std::string text(const char* name) const { return edit(name)->text().toStdString(); }

    void set(const char* name, const QString& value)
    {
        QLineEdit* e = edit(name);
        focus_widget(e);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, value);
    }

    int ok()
    {
        QTest::mouseClick(child<QPushButton>(d.get(), "ok"), Qt::LeftButton);
        QApplication::processEvents();
        return d->isVisible() ? -1 : d->result();
    }

    void add_field(std::uint8_t source)
    {
        FIELD_DEFINITION* f = prog.fields.append();
        init_field(*f);
        f->input_source = source;
    }
};

TEST_F(FileDialog, OpensOnTheDefinition)
{
    prog.program_header.bit_values = PROG_DISABLE_VIEW_LOOKUP;
    open("FD5SA,PARTS,3,1,2,1,3,?Part not on file");
    EXPECT_EQ(d->windowTitle().toStdString(), "Lookup File Definition");
    EXPECT_TRUE(check("accept_mismatches")->isChecked());
    EXPECT_FALSE(check("partial_matches")->isChecked());
    EXPECT_FALSE(check("file_optional")->isChecked());
    EXPECT_TRUE(check("add_display_field")->isChecked());
    EXPECT_TRUE(check("auto_advance")->isChecked());
    EXPECT_TRUE(check("disable_view_lookup")->isChecked());
    EXPECT_EQ(text("file_name"), "PARTS");
    EXPECT_EQ(text("fields_per_record"), "3");
    EXPECT_EQ(text("compare_field"), "1");
    EXPECT_EQ(text("display_field"), "2");
    EXPECT_EQ(text("start_row"), "1");
    EXPECT_EQ(text("end_row"), "3");
    EXPECT_EQ(text("target_field"), "5");
    EXPECT_EQ(text("error_message"), "Part not on file");
    EXPECT_EQ(prog.target, 5u) << "the target comes from the definition's D number";
    EXPECT_EQ(edit("error_message")->maxLength(), 40);

    open("fa,x");
    EXPECT_EQ(text("file_name"), "x");
    EXPECT_TRUE(check("accept_mismatches")->isChecked());
    EXPECT_EQ(text("fields_per_record"), "1");
    EXPECT_EQ(text("target_field"), "");
    EXPECT_FALSE(check("add_display_field")->isChecked());
}

TEST_F(FileDialog, NewDefinitionFromTheNameAlone)
{
    open("");
    EXPECT_EQ(text("file_name"), "");
    for (const char* n :
         {"fields_per_record", "compare_field", "display_field", "start_row", "end_row"})
        EXPECT_EQ(text(n), "1") << n;
    set("file_name", "PARTS");
    for (const char* n :
         {"fields_per_record", "compare_field", "display_field", "start_row", "end_row"})
        set(n, "");
    EXPECT_EQ(ok(), 1);
    EXPECT_EQ(d->definition(), "F,PARTS,1,1,1,1,1");
    EXPECT_TRUE(prompts.boxes().empty());
}

TEST_F(FileDialog, OkWithoutChangesChangesNothing)
{
    prog.program_header.bit_values = 0;
    open("F,PARTS,1,1,1,1,1");
    EXPECT_EQ(ok(), 0);
    open("", true);
    EXPECT_EQ(ok(), 1) << "reached through Lookup Choice it always counts";
    EXPECT_EQ(d->definition(), "F,,1,1,1,1,1");
}

TEST_F(FileDialog, RowChecksKeepTheDialogOpenWithTheInput)
{
    open("F,PARTS,1,1,1,1,1");
    set("start_row", "2");
    set("end_row", "1");
    prompts.answer(Answer::Ok);
    EXPECT_EQ(ok(), -1);
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, "Start Row is Greater than End Row");
    EXPECT_EQ(prompts.boxes()[0].caption, "Lookup File Definition");
    EXPECT_EQ(text("start_row"), "2");

    set("end_row", "4");
    prompts.answer(Answer::Ok);
    EXPECT_EQ(ok(), -1);
    EXPECT_EQ(prompts.boxes().back().text, "Start Row/End Row Greater than 3");
    EXPECT_EQ(prompts.boxes().back().caption, "Lookup File Definition");

    set("start_row", "0");
    set("end_row", "3");
    EXPECT_EQ(ok(), 1);
    EXPECT_EQ(d->definition(), "F,PARTS,1,1,1,0,3");
}

TEST_F(FileDialog, TargetFieldChecks)
{
    add_field(SOURCE_LOOKUP_FILE);
    open("F,PARTS,1,1,1,1,1");
    check("add_display_field")->click();
    prompts.answer(Answer::Ok);
    EXPECT_EQ(ok(), -1);
    EXPECT_EQ(prompts.boxes().back().text,
              "If Add Display Field is selected,\nTarget Field must be entered.");
    EXPECT_EQ(prompts.boxes().back().caption, "Target Field");

    set("target_field", "100");
    prompts.answer(Answer::Ok);
    EXPECT_EQ(ok(), -1);
    EXPECT_EQ(prompts.boxes().back().text, "Valid Target Field value is 0-99");
    EXPECT_EQ(prompts.boxes().back().caption, "Target Field Error");
    EXPECT_EQ(prog.target, 0u);

    set("target_field", "3");
    check("auto_advance")->click();
    EXPECT_EQ(ok(), 1);
    EXPECT_EQ(d->definition(), "FD3S,PARTS,1,1,1,1,1");
    EXPECT_EQ(prog.target, 3u);
    EXPECT_FALSE(prog.no_lookup_target);
    EXPECT_EQ(prompts.boxes().size(), 2u);
}

TEST_F(FileDialog, WarnsWhenNoFieldTakesTheLookupData)
{
    add_field(SOURCE_KEYBOARD);
    open("FD2,PARTS,1,1,1,1,1");
    check("partial_matches")->click();
    prompts.answer(Answer::Ok);
    EXPECT_EQ(ok(), 1);
    EXPECT_EQ(d->definition(), "FD2P,PARTS,1,1,1,1,1");
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, "Target field to accept Lookup data does not exist,\n"
                                       "be sure to create target field for lookup data\n"
                                       "before saving program.");
    EXPECT_EQ(prompts.boxes()[0].caption, "Target Field");
    EXPECT_TRUE(prog.no_lookup_target);
}

TEST_F(FileDialog, NumberBoxesTakeDigitsOnly)
{
    open("");
    focus_widget(edit("fields_per_record"));
    edit("fields_per_record")->selectAll();
    QTest::keyClicks(edit("fields_per_record"), "4x2");
    EXPECT_EQ(text("fields_per_record"), "42");
    EXPECT_EQ(prompts.beeps(), 1);
    QTest::keyClick(edit("fields_per_record"), Qt::Key_Backspace);
    EXPECT_EQ(text("fields_per_record"), "4");
    EXPECT_EQ(prompts.beeps(), 1);
}

TEST_F(FileDialog, FileNameTakesNothingThatWouldBreakTheDefinition)
{
    open("");
    focus_widget(edit("file_name"));
    QTest::keyClicks(edit("file_name"), "A,B?C/DEFGHIJ");
    EXPECT_EQ(text("file_name"), "ABCDEFGH");
    // Three characters that would break it and two past the eighth.
    EXPECT_EQ(prompts.beeps(), 5);
    // Over a selection the name takes what is typed.
    edit("file_name")->setSelection(6, 2);
    QTest::keyClicks(edit("file_name"), "X");
    EXPECT_EQ(text("file_name"), "ABCDEFX");
    EXPECT_EQ(prompts.beeps(), 5);
}

TEST_F(FileDialog, ANameLongerThanTheTerminalTakesIsCutAudiblyAndShownSelected)
{
    open("");
    // Pasted: cut to eight characters, with a beep, the cut name selected.
    QLineEdit* name = edit("file_name");
    focus_widget(name);
    QApplication::clipboard()->setText("INVENTORY2");
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text("file_name"), "INVENTOR");
    EXPECT_EQ(prompts.beeps(), 1);
    EXPECT_EQ(name->selectedText(), "INVENTOR");

    // Chosen with the button: the same.
    name->deselect();
    files.answer("/data/WAREHOUSE.LKK");
    QTest::mouseClick(child<QPushButton>(d.get(), "lookup_filename"), Qt::LeftButton);
    EXPECT_EQ(text("file_name"), "WAREHOUS");
    EXPECT_EQ(prompts.beeps(), 2);
    EXPECT_EQ(name->selectedText(), "WAREHOUS");

    // A definition typed with a longer name opens with it cut the same way.
    open("F,WAREHOUSE1,1,1,1,1,1");
    EXPECT_EQ(text("file_name"), "WAREHOUS");
    EXPECT_EQ(prompts.beeps(), 3);
    EXPECT_EQ(edit("file_name")->selectedText(), "WAREHOUS");
    name = edit("file_name");

    // A name that fits goes in silently.
    files.answer("/data/SHORT.LKK");
    QTest::mouseClick(child<QPushButton>(d.get(), "lookup_filename"), Qt::LeftButton);
    EXPECT_EQ(text("file_name"), "SHORT");
    EXPECT_EQ(prompts.beeps(), 3);
    EXPECT_EQ(ok(), 1);
    EXPECT_EQ(d->definition(), "F,SHORT,1,1,1,1,1");
}

TEST_F(FileDialog, LookupFilenameButtonChoosesAFile)
{
    directories.data_directory = "/srv/kovra/data/";
    open("F,OLD,1,1,1,1,1");
    files.answer("/home/user/lookups/ORDERS.LKK");
    QTest::mouseClick(child<QPushButton>(d.get(), "lookup_filename"), Qt::LeftButton);
    ASSERT_EQ(files.requests().size(), 1u);
    const FileDialogRequest& r = files.requests()[0];
    EXPECT_FALSE(files.was_save()[0]);
    EXPECT_EQ(r.start_dir, "/srv/kovra/data/");
    EXPECT_TRUE(r.file_must_exist);
    ASSERT_EQ(r.filters.size(), 2u);
    EXPECT_EQ(r.filters[0].description, "Lookup Files(*.LKK)");
    EXPECT_EQ(r.filters[0].pattern, "*.lkk");
    EXPECT_EQ(r.filters[1].description, "All Files(*.*)");
    EXPECT_EQ(r.filters[1].pattern, "*.*");
    EXPECT_EQ(text("file_name"), "ORDERS");
    EXPECT_EQ(directories.data_directory, "/home/user/lookups/");

    // Cancelled: nothing changes.
    files.answer(std::nullopt);
    QTest::mouseClick(child<QPushButton>(d.get(), "lookup_filename"), Qt::LeftButton);
    EXPECT_EQ(text("file_name"), "ORDERS");
    EXPECT_EQ(directories.data_directory, "/home/user/lookups/");

    // The chosen name counts as a change.
    EXPECT_EQ(ok(), 1);
    EXPECT_EQ(d->definition(), "F,ORDERS,1,1,1,1,1");
}

TEST_F(FileDialog, DisableViewLookupOnlyOnConfirm)
{
    prog.program_header.bit_values = 0x40;
    open("F,P,1,1,1,1,1");
    check("disable_view_lookup")->click();
    QTest::mouseClick(child<QPushButton>(d.get(), "cancel"), Qt::LeftButton);
    EXPECT_EQ(d->result(), 0);
    EXPECT_EQ(prog.program_header.bit_values, 0x40);

    open("F,P,1,1,1,1,1");
    check("disable_view_lookup")->click();
    EXPECT_EQ(ok(), 1);
    EXPECT_EQ(prog.program_header.bit_values, 0x42);
    EXPECT_EQ(d->definition(), "F,P,1,1,1,1,1");

    open("F,P,1,1,1,1,1");
    EXPECT_TRUE(check("disable_view_lookup")->isChecked());
    check("disable_view_lookup")->click();
    EXPECT_EQ(ok(), 1);
    EXPECT_EQ(prog.program_header.bit_values, 0x40);
}

TEST_F(FileDialog, ErrorPreviewShowsTheFileDefault)
{
    open("");
    const QString e = QString(QChar(lcd_empty_glyph));
    EXPECT_EQ(d->error_lines()->line_text(0), "Input Not Found In  ");
    EXPECT_EQ(d->error_lines()->line_text(1), "Lookup File" + e.repeated(9));
    set("error_message", "Not on file");
    EXPECT_EQ(d->error_lines()->line_text(0), "Not on file" + e.repeated(9));
    EXPECT_EQ(ok(), 1);
    EXPECT_EQ(d->definition(), "F,,1,1,1,1,1,?Not on file");
}

} // namespace
} // namespace kovra
