// The Lookup and Data File Editors and their dialogs, driven as a user
// would: the layout and its texts, typing and the keys of the record lines,
// the scroll bar, the repeat dialogs, an import through "Translate Database
// File", a lookup save through "Save Lookup File Choice", and the main
// window's commands 102 and 103.

#include "app/gui_registry.h"
#include "common/commands.h"
#include "common/directories.h"
#include "gui_test_helpers.h"
#include "records/file_editor.h"
#include "records/file_editor_window.h"
#include "records/qt_records_module.h"
#include "records/record_file_state.h"
#include "records/record_store.h"
#include "records/repeat_dialog.h"
#include "records/save_choice_dialog.h"
#include "records/translate_dialog.h"
#include "shell/main_window.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"
#include "widgets/qt_number_edit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kovra {
namespace {

class FileEditorGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_editor_hooks_ = file_editor_hooks;
        saved_file_hooks_ = record_file_hooks;
        file_editor_hooks = FILE_EDITOR_HOOKS{};
        directories.data_directory = dir_.path() + "/";
    }
    void TearDown() override
    {
        test::close_modals();
        file_editor_hooks = saved_editor_hooks_;
        record_file_hooks = saved_file_hooks_;
        reset_file_editor_state();
        reset_record_store_state();
    }
    // The window's list as after opening a file of these records.
    void load(FileEditorWindow& w, const std::vector<std::string>& texts)
    {
        for (const std::string& t : texts)
            ASSERT_TRUE(add_record_entry(t));
        file_editor.record_entry_total = record_entry_count();
        file_editor.data_exists = true;
        file_editor.repeat_enabled = true;
        w.show_page();
    }
    void load_numbered(FileEditorWindow& w, int n)
    {
        std::vector<std::string> texts;
        for (int i = 1; i <= n; ++i)
            texts.push_back("r" + std::to_string(i));
        load(w, texts);
    }
    std::vector<std::string> records() const
    {
        std::vector<std::string> out;
        for (RECORD_POS p = goto_first_record(); !is_end_position(p); p = goto_next_record(p))
            out.push_back(record_text(p));
        return out;
    }
    QStringList numbers(FileEditorWindow& w) const
    {
        QStringList out;
        for (int i = 0; i < editor_page_lines; ++i)
            out << w.line_number(i)->text();
        return out;
    }

    test::TempDir dir_;
    test::ScriptedPrompts prompts_;
    test::ScriptedFileDialogs dialogs_;

private:
    FILE_EDITOR_HOOKS saved_editor_hooks_;
    RECORD_FILE_HOOKS saved_file_hooks_;
};

TEST_F(FileEditorGui, LookupEditorLayout)
{
    FileEditorWindow w(lookup_file_type);
    ASSERT_TRUE(w.opened());
    EXPECT_EQ(w.windowTitle(), "Lookup File Editor");

    QStringList entries;
    QMenu* file = w.menu()->actions().at(0)->menu();
    EXPECT_EQ(w.menu()->actions().at(0)->text(), "&File");
    for (QAction* a : file->actions())
        entries << a->text() + "=" + a->shortcut().toString();
    EXPECT_EQ(entries.join("|"), "New=Ctrl+N|Open=Ctrl+O|Save=Ctrl+S|=|Exit=");
    QStringList tips;
    for (QAction* a : w.toolbar()->actions())
        tips << QString::number(a->data().toInt()) + "=" + a->toolTip();
    EXPECT_EQ(tips.join("|"), "154=New|153=Open|152=Save|106=Exit");

    QStringList labels;
    for (QLabel* l : w.findChildren<QLabel*>())
        if (!l->text().isEmpty())
            labels << l->text();
    EXPECT_TRUE(labels.contains("Lookup Filename:"));
    EXPECT_TRUE(labels.contains("Line #"));
    EXPECT_TRUE(labels.contains("Lookup Records"));
    EXPECT_FALSE(labels.contains("Program Name:"));
    EXPECT_EQ(w.program_box(), nullptr);
    EXPECT_EQ(w.name_box()->maxLength(), 8);

    const int ids[] = {cmd_editor_add,        cmd_editor_insert,        cmd_editor_delete,
                       cmd_editor_repeat_add, cmd_editor_repeat_insert, cmd_editor_repeat_delete};
    QStringList buttons;
    for (int id : ids) {
        QPushButton* b = w.button(id);
        buttons << b->text() + (b->isEnabled() ? "" : "(off)");
        EXPECT_FALSE(b->autoDefault()) << b->text().toStdString();
        EXPECT_FALSE(b->isDefault());
    }
    EXPECT_EQ(buttons.join("|"),
              "Add|Insert(off)|Delete(off)|Rep. Add|Rep. Insert(off)|Rep. Delete(off)");

    EXPECT_EQ(w.record_line(0)->text(), "< End of Entries >");
    EXPECT_FALSE(w.record_line(0)->isEnabled());
    EXPECT_EQ(w.line_number(0)->text(), "");
    EXPECT_EQ(w.record_line(0)->maxLength(), 80);
    EXPECT_EQ(w.scroll_bar()->minimum(), 1);
    EXPECT_EQ(w.scroll_bar()->maximum(), 1);
}

TEST_F(FileEditorGui, DataEditorHasTheProgramNameBoxAnd250CharacterLines)
{
    FileEditorWindow w(data_file_type);
    EXPECT_EQ(w.windowTitle(), "Data File Editor");
    ASSERT_NE(w.program_box(), nullptr);
    EXPECT_EQ(w.program_box()->maxLength(), 8);
    QStringList labels;
    for (QLabel* l : w.findChildren<QLabel*>())
        labels << l->text();
    EXPECT_TRUE(labels.contains("Data Filename:"));
    EXPECT_TRUE(labels.contains("Program Name:"));
    EXPECT_TRUE(labels.contains("Data Records"));
    EXPECT_EQ(w.record_line(5)->maxLength(), 250);
}

TEST_F(FileEditorGui, AddThreeTimesThenTheEndLine)
{
    FileEditorWindow w(lookup_file_type);
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(w.button(cmd_editor_add), Qt::LeftButton);
    EXPECT_EQ(numbers(w).mid(0, 4), (QStringList{"1", "2", "3", ""}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(w.record_line(i)->isEnabled());
        EXPECT_EQ(w.record_line(i)->text(), "");
    }
    EXPECT_EQ(w.record_line(3)->text(), "< End of Entries >");
    EXPECT_FALSE(w.record_line(3)->isEnabled());
    EXPECT_FALSE(w.record_line(4)->isEnabled());
    EXPECT_TRUE(w.button(cmd_editor_repeat_insert)->isEnabled());
    EXPECT_TRUE(w.button(cmd_editor_repeat_delete)->isEnabled());
    EXPECT_FALSE(w.button(cmd_editor_insert)->isEnabled());
    // Entering a line enables Insert and Delete; Insert puts a record before it.
    w.enter_line(1);
    EXPECT_TRUE(w.button(cmd_editor_insert)->isEnabled());
    QTest::keyClicks(w.record_line(1), "two");
    QTest::mouseClick(w.button(cmd_editor_insert), Qt::LeftButton);
    EXPECT_EQ(records(), (std::vector<std::string>{"", "", "two", ""}));
    EXPECT_FALSE(w.button(cmd_editor_insert)->isEnabled());
}

TEST_F(FileEditorGui, TypingThenExitAsksToSave)
{
    FileEditorWindow w(data_file_type);
    w.show();
    QTest::mouseClick(w.button(cmd_editor_add), Qt::LeftButton);
    file_editor.file_changed_flag = false;
    w.enter_line(0);
    QTest::keyClicks(w.record_line(0), "4711,12");
    prompts_.answer(Answer::Cancel);
    w.command(cmd_exit);
    ASSERT_EQ(prompts_.boxes().size(), 1u);
    EXPECT_EQ(prompts_.boxes()[0].text, "Save File Changes?");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(records(), std::vector<std::string>{"4711,12"});
    prompts_.answer(Answer::No);
    w.command(cmd_exit);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(FileEditorGui, NameBoxesTurnTypingToUpperCaseAndCountAsAChange)
{
    FileEditorWindow w(data_file_type);
    QTest::keyClicks(w.name_box(), "orders1x");
    QTest::keyClicks(w.program_box(), "orders");
    EXPECT_EQ(w.name_box()->text(), "ORDERS1X");
    EXPECT_EQ(w.program_box()->text(), "ORDERS");
    EXPECT_TRUE(file_editor.file_changed_flag);
}

TEST_F(FileEditorGui, PageDownOnThe13thLineOf30Records)
{
    FileEditorWindow w(lookup_file_type);
    load_numbered(w, 30);
    w.enter_line(12);
    QTest::keyClick(w.record_line(12), Qt::Key_PageDown);
    EXPECT_EQ(w.line_number(0)->text(), "14");
    EXPECT_EQ(w.record_line(12)->text(), "r26");
    EXPECT_EQ(w.scroll_bar()->value(), 14);
    QTest::keyClick(w.record_line(12), Qt::Key_PageDown);
    EXPECT_EQ(w.line_number(0)->text(), "18");
    EXPECT_EQ(w.line_number(12)->text(), "30");
    EXPECT_EQ(prompts_.beeps(), 0);
    QTest::keyClick(w.record_line(12), Qt::Key_PageDown);
    EXPECT_EQ(prompts_.beeps(), 1);
    EXPECT_EQ(w.line_number(0)->text(), "18");
    QTest::keyClick(w.record_line(0), Qt::Key_PageUp);
    EXPECT_EQ(w.line_number(0)->text(), "5");
}

TEST_F(FileEditorGui, AnEditedLineIsKeptWhenTheKeysMoveThePage)
{
    FileEditorWindow w(lookup_file_type);
    load_numbered(w, 20);
    w.enter_line(12);
    w.record_line(12)->selectAll();
    QTest::keyClicks(w.record_line(12), "changed");
    QTest::keyClick(w.record_line(12), Qt::Key_Down);
    EXPECT_EQ(w.line_number(0)->text(), "2");
    EXPECT_EQ(w.record_line(11)->text(), "changed");
    EXPECT_EQ(records().at(12), "changed");
}

TEST_F(FileEditorGui, EnterOnTheLastRecordOfAFullPageAddsARecord)
{
    FileEditorWindow w(lookup_file_type);
    load_numbered(w, 13);
    w.enter_line(12);
    QTest::keyClick(w.record_line(12), Qt::Key_Return);
    EXPECT_EQ(file_editor.record_entry_total, 14u);
    EXPECT_EQ(w.line_number(0)->text(), "2");
    EXPECT_EQ(w.line_number(12)->text(), "14");
    EXPECT_EQ(w.record_line(12)->text(), "");
    EXPECT_TRUE(w.record_line(12)->isEnabled());
    EXPECT_TRUE(file_editor.file_changed_flag);
}

TEST_F(FileEditorGui, ScrollBarMovesThePage)
{
    FileEditorWindow w(lookup_file_type);
    load_numbered(w, 30);
    EXPECT_EQ(w.scroll_bar()->maximum(), 18);
    EXPECT_EQ(w.scroll_bar()->pageStep(), 13);
    w.scroll_bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(w.line_number(0)->text(), "14");
    EXPECT_EQ(w.scroll_bar()->value(), 14);
    w.scroll_bar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(w.line_number(0)->text(), "13");
    w.scroll_bar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(w.line_number(0)->text(), "1");
}

TEST_F(FileEditorGui, ALongImportedRecordIsShownWholeAndNotCutByLeavingIt)
{
    FileEditorWindow w(lookup_file_type);
    const std::string long_record(120, 'L');
    load(w, {long_record, "b"});
    EXPECT_EQ(w.record_line(0)->text().size(), 120);
    w.enter_line(0);
    w.enter_line(1);
    EXPECT_EQ(records().at(0), long_record);
    EXPECT_FALSE(file_editor.file_changed_flag);
}

TEST_F(FileEditorGui, RepAddDialogAppendsAndRefuses65536)
{
    FileEditorWindow w(lookup_file_type);
    bool checked = false;
    test::when_modal([&](QWidget* d) {
        auto* dialog = qobject_cast<RepeatDialog*>(d);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Repetitive Field Insert");
        EXPECT_EQ(dialog->count_box()->text(), "1");
        EXPECT_EQ(dialog->data_box()->maxLength(), 249);
        QTest::mouseClick(dialog->arrows()->down_arrow(), Qt::LeftButton);
        EXPECT_EQ(dialog->count_box()->text(), "65535");
        QTest::mouseClick(dialog->arrows()->up_arrow(), Qt::LeftButton);
        EXPECT_EQ(dialog->count_box()->text(), "1");
        dialog->count_box()->setText("65536");
        prompts_.answer(Answer::Ok);
        QTest::mouseClick(dialog->ok_button(), Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible());
        dialog->count_box()->setText("3");
        QTest::keyClicks(dialog->data_box(), "q");
        checked = true;
        QTest::mouseClick(dialog->ok_button(), Qt::LeftButton);
    });
    w.command(cmd_editor_repeat_add);
    EXPECT_TRUE(checked);
    ASSERT_EQ(prompts_.boxes().size(), 1u);
    EXPECT_EQ(prompts_.boxes()[0].text, "Add 65536 fields greater than 65535.");
    EXPECT_EQ(records(), (std::vector<std::string>{"q", "q", "q"}));
    EXPECT_EQ(w.record_line(2)->text(), "q");
    EXPECT_TRUE(w.button(cmd_editor_repeat_delete)->isEnabled());
}

TEST_F(FileEditorGui, RepInsertDialogListsTheIntervalsAndInsertsEvery2nd)
{
    FileEditorWindow w(lookup_file_type);
    load(w, {"a", "b", "c", "d", "e"});
    QStringList intervals;
    test::when_modal([&](QWidget* d) {
        auto* dialog = qobject_cast<RepeatDialog*>(d);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Repetitive Field Insert");
        for (int i = 0; i < dialog->interval_list()->count(); ++i)
            intervals << dialog->interval_list()->itemText(i);
        EXPECT_EQ(dialog->interval_list()->currentIndex(), 0);
        QTest::mouseClick(dialog->arrows()->down_arrow(), Qt::LeftButton);
        EXPECT_EQ(dialog->start_box()->text(), "5");
        QTest::mouseClick(dialog->arrows()->up_arrow(), Qt::LeftButton);
        EXPECT_EQ(dialog->start_box()->text(), "1");
        dialog->interval_list()->setCurrentIndex(1);
        QTest::keyClicks(dialog->data_box(), "x");
        QTest::mouseClick(dialog->ok_button(), Qt::LeftButton);
    });
    w.command(cmd_editor_repeat_insert);
    EXPECT_EQ(intervals,
              (QStringList{"every", "every 2nd", "every 3rd", "every 4th", "every 5th"}));
    EXPECT_EQ(records(), (std::vector<std::string>{"x", "a", "b", "x", "c", "d", "x", "e"}));
    EXPECT_EQ(w.line_number(7)->text(), "8");
}

TEST_F(FileEditorGui, RepDeleteDialogRefusesALineOutOfRangeThenDeletesEvery3rd)
{
    FileEditorWindow w(lookup_file_type);
    load(w, {"a", "b", "c", "d", "e", "f", "g"});
    test::when_modal([&](QWidget* d) {
        auto* dialog = qobject_cast<RepeatDialog*>(d);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Repetitive Field Delete");
        EXPECT_EQ(dialog->data_box(), nullptr);
        dialog->start_box()->setText("8");
        prompts_.answer(Answer::Ok);
        QTest::mouseClick(dialog->ok_button(), Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible());
        dialog->start_box()->setText("2");
        dialog->interval_list()->setCurrentIndex(2);
        QTest::mouseClick(dialog->ok_button(), Qt::LeftButton);
    });
    w.command(cmd_editor_repeat_delete);
    ASSERT_EQ(prompts_.boxes().size(), 1u);
    EXPECT_EQ(prompts_.boxes()[0].text, "Starting with line# 8 out of range.");
    EXPECT_EQ(records(), (std::vector<std::string>{"a", "c", "d", "f", "g"}));
}

TEST_F(FileEditorGui, ARepeatDialogCancelledChangesNothing)
{
    FileEditorWindow w(lookup_file_type);
    load(w, {"a"});
    file_editor.file_changed_flag = false;
    test::when_modal([](QWidget* d) { d->close(); });
    w.command(cmd_editor_repeat_delete);
    EXPECT_EQ(records(), std::vector<std::string>{"a"});
    EXPECT_FALSE(file_editor.file_changed_flag);
}

TEST_F(FileEditorGui, OpenImportsATextFileThroughTheTranslateDialog)
{
    use_records_dialogs();
    FileEditorWindow w(data_file_type);
    dir_.write("ITEMS.TXT", std::string("code,name\r\n 007 , bolt \r\n"));
    dialogs_.answer(dir_.file("ITEMS.TXT"));
    QStringList lines;
    test::when_modal([&](QWidget* d) {
        auto* dialog = qobject_cast<TranslateDialog*>(d);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Translate Database File");
        for (int i = 0; i < dialog->field_list()->count(); ++i)
            lines << dialog->field_list()->item(i)->text();
        EXPECT_TRUE(dialog->strip_leading()->isChecked());
        EXPECT_TRUE(dialog->strip_trailing()->isChecked());
        EXPECT_FALSE(dialog->strip_zeroes()->isChecked());
        EXPECT_FALSE(dialog->truncate()->isChecked());
        EXPECT_TRUE(dialog->translate_button()->isDefault());
        // Enter toggles the selected field; the end line does not toggle.
        dialog->field_list()->setCurrentRow(0);
        QTest::keyClick(dialog->field_list(), Qt::Key_Return);
        EXPECT_EQ(dialog->field_list()->item(0)->text().left(5), "\tYes\t");
        dialog->toggle(2);
        EXPECT_EQ(dialog->field_list()->item(2)->text(), "<End Of Fields>");
        dialog->strip_zeroes()->setChecked(true);
        QTest::mouseClick(dialog->translate_button(), Qt::LeftButton);
    });
    w.command(cmd_file_open);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "\tNo\tcode               ");
    EXPECT_EQ(lines[1], "\tNo\tname               ");
    EXPECT_EQ(lines[2], "<End Of Fields>");
    EXPECT_EQ(records(), (std::vector<std::string>{"code", "7"}));
    EXPECT_EQ(w.line_number(1)->text(), "2");
    EXPECT_EQ(w.record_line(1)->text(), "7");
}

TEST_F(FileEditorGui, LookupSaveAsksForTheFormAndWritesTheAsciiForm)
{
    use_records_dialogs();
    FileEditorWindow w(lookup_file_type);
    load(w, {"abc"});
    QTest::keyClicks(w.name_box(), "parts");
    dialogs_.answer(dir_.file("PARTS.LKK"));
    test::when_modal([](QWidget* d) {
        auto* dialog = qobject_cast<SaveChoiceDialog*>(d);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Save Lookup File Choice");
        EXPECT_TRUE(dialog->system_file()->isChecked());
        EXPECT_EQ(dialog->ascii_file()->text(), "Lookup Ascii File");
        dialog->ascii_file()->setChecked(true);
        auto* ok = dialog->findChild<QPushButton*>("ok");
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(ok->isDefault());
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    w.command(cmd_file_save);
    EXPECT_EQ(dir_.read("PARTS.LKK"), "L\r\nPARTS\r\n\r\nabc\r\n");
    EXPECT_FALSE(file_editor.file_changed_flag);
}

TEST_F(FileEditorGui, OpenShowsTheNamesAndAFailedOpenEmptiesTheWindow)
{
    FileEditorWindow w(data_file_type);
    dir_.write("COUNTS.DAT", std::string("D\r\nCOUNTS\r\nSTOCK\r\n1\r\n2\r\n"));
    dialogs_.answer(dir_.file("COUNTS.DAT"));
    w.command(cmd_file_open);
    EXPECT_EQ(w.name_box()->text(), "COUNTS");
    EXPECT_EQ(w.program_box()->text(), "STOCK");
    EXPECT_EQ(w.record_line(1)->text(), "2");
    EXPECT_TRUE(w.button(cmd_editor_repeat_insert)->isEnabled());

    dir_.write("BAD.DAT", std::string("D\r\nTOOLONGNAME\r\n\r\n"));
    prompts_.answer(Answer::Yes);
    prompts_.answer(Answer::Ok);
    dialogs_.answer(dir_.file("BAD.DAT"));
    w.command(cmd_file_open);
    ASSERT_EQ(prompts_.boxes().size(), 2u);
    EXPECT_EQ(prompts_.boxes()[0].text, "Overwrite Current Data?");
    EXPECT_EQ(prompts_.boxes()[1].text, "Invalid Data File!");
    EXPECT_EQ(w.record_line(0)->text(), "< End of Entries >");
    EXPECT_FALSE(w.button(cmd_editor_repeat_insert)->isEnabled());
}

TEST_F(FileEditorGui, MainWindowCommandsOpenEachEditor)
{
    test::FreshSettings fresh;
    register_all_commands();
    MainWindow main;
    main.show();
    for (const auto& [command, title] : {std::pair{cmd_lookup_file_editor, "Lookup File Editor"},
                                         std::pair{cmd_data_file_editor, "Data File Editor"}}) {
        QString shown;
        test::when_modal([&shown](QWidget* d) {
            shown = d->windowTitle();
            d->close();
        });
        main.dispatch(command);
        EXPECT_EQ(shown, title);
        EXPECT_FALSE(record_store_present()) << "the store lives while the window is open";
    }
}

} // namespace
} // namespace kovra
