// The file editor's New, Open, Save and Exit: their questions, the file
// dialogs and the working directory, the program name rule, the messages.

#include "common/app_name.h"
#include "common/directories.h"
#include "records/edit_file.h"
#include "records/file_editor.h"
#include "records/file_editor_files.h"
#include "records/record_file_state.h"
#include "records/record_store.h"
#include "records/records_test_support.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

namespace kovra {
namespace {

using test::store_texts;

const std::string parts_lookup = "L\r\nPARTS\r\n\r\nabc\r\nhello world\r\n\r\n";

class EditorFilesTest : public ::testing::Test {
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
        file_editor_closed();
        file_editor_hooks = saved_editor_hooks_;
        record_file_hooks = saved_file_hooks_;
        reset_record_store_state();
    }
    void open_editor(int file_type) { ASSERT_TRUE(file_editor_opened(file_type)); }
    void load(const std::vector<std::string>& texts)
    {
        for (const std::string& t : texts)
            ASSERT_TRUE(add_record_entry(t));
        file_editor.record_entry_total = record_entry_count();
        file_editor.data_exists = true;
        file_editor.file_changed_flag = true;
        file_editor.repeat_enabled = true;
    }
    const test::ShownBox& box(std::size_t i) const { return prompts_.boxes().at(i); }

    test::TempDir dir_;
    test::ScriptedPrompts prompts_;
    test::ScriptedFileDialogs dialogs_;

private:
    FILE_EDITOR_HOOKS saved_editor_hooks_;
    RECORD_FILE_HOOKS saved_file_hooks_;
};

TEST_F(EditorFilesTest, NewAsksBeforeDiscardingData)
{
    open_editor(data_file_type);
    load({"a", "b"});
    record_file.sys_file_name = "ORDERS1";
    record_file.data_program_name = "ORDERS";
    prompts_.answer(Answer::No);
    EXPECT_FALSE(editor_new());
    EXPECT_EQ(box(0).text, "Overwrite Current Data?");
    EXPECT_EQ(box(0).caption, appName);
    EXPECT_EQ(box(0).buttons, Buttons::YesNo);
    EXPECT_EQ(record_entry_count(), 2u);
    prompts_.answer(Answer::Yes);
    EXPECT_TRUE(editor_new());
    EXPECT_EQ(record_entry_count(), 0u);
    EXPECT_EQ(file_editor.record_entry_total, 0u);
    EXPECT_EQ(file_editor.record_index_base, 1u);
    EXPECT_FALSE(file_editor.data_exists);
    EXPECT_FALSE(file_editor.file_changed_flag);
    EXPECT_FALSE(file_editor.repeat_enabled);
    EXPECT_EQ(record_file.sys_file_name, "");
    EXPECT_EQ(record_file.data_program_name, "");
    // Without data nothing is asked.
    EXPECT_TRUE(editor_new());
    EXPECT_EQ(prompts_.boxes().size(), 2u);
}

TEST_F(EditorFilesTest, OpenFiltersOfEachKind)
{
    auto descriptions = [](int file_type) {
        std::vector<std::string> out;
        for (const FileFilter& f : editor_open_filters(file_type))
            out.push_back(f.description + " " + f.pattern);
        return out;
    };
    EXPECT_EQ(descriptions(lookup_file_type),
              (std::vector<std::string>{"Lookup Files(*.LKK) *.lkk", "Library Files(*.LBK) *.lbk",
                                        "Dbase Files(*.DBF) *.dbf", "Ascii Text Files(*.TXT) *.txt",
                                        "Luvan Lookup Files(*.LKP) *.lkp", "All Files(*.*) *"}));
    EXPECT_EQ(descriptions(data_file_type),
              (std::vector<std::string>{"Data Files(*.DAT) *.dat", "Dbase Files(*.DBF) *.dbf",
                                        "Ascii Text Files(*.TXT) *.txt", "All Files(*.*) *"}));
}

TEST_F(EditorFilesTest, OpenReadsTheFileAndRemembersItsFolder)
{
    open_editor(lookup_file_type);
    std::filesystem::create_directories(dir_.file("sub"));
    dir_.write("sub/PARTS.TXT", parts_lookup);
    dialogs_.answer(dir_.file("sub/PARTS.TXT"));
    EXPECT_TRUE(editor_open());
    ASSERT_EQ(dialogs_.requests().size(), 1u);
    const FileDialogRequest& r = dialogs_.requests()[0];
    EXPECT_EQ(r.start_dir, dir_.path() + "/");
    EXPECT_TRUE(r.file_must_exist);
    EXPECT_EQ(r.filters.size(), 6u);
    EXPECT_EQ(store_texts(), (std::vector<std::string>{"abc", "hello world", ""}));
    EXPECT_EQ(file_editor.record_entry_total, 3u);
    EXPECT_TRUE(file_editor.data_exists);
    EXPECT_TRUE(file_editor.repeat_enabled);
    EXPECT_FALSE(file_editor.file_changed_flag);
    EXPECT_EQ(record_file.sys_file_name, "PARTS");
    EXPECT_EQ(directories.data_directory, dir_.file("sub/"));
    EXPECT_EQ(file_editor.szFile, dir_.file("sub/PARTS.TXT"));
    EXPECT_EQ(file_editor.szFileTitle, "PARTS");
    EXPECT_EQ(editor_proposed_name(), "PARTS.lkk");
}

TEST_F(EditorFilesTest, OpenAsksBeforeDiscardingAndCancelKeepsEverything)
{
    open_editor(lookup_file_type);
    load({"keep"});
    prompts_.answer(Answer::No);
    EXPECT_FALSE(editor_open());
    EXPECT_TRUE(dialogs_.requests().empty());
    prompts_.answer(Answer::Yes);
    dialogs_.answer(std::nullopt);
    EXPECT_FALSE(editor_open());
    EXPECT_EQ(store_texts(), std::vector<std::string>{"keep"});
    EXPECT_TRUE(file_editor.file_changed_flag);
}

TEST_F(EditorFilesTest, AnInvalidFileLeavesAnEmptyList)
{
    open_editor(data_file_type);
    load({"old"});
    // A Kovra ASCII data file whose name line is nine characters long.
    dir_.write("BAD.DAT", std::string("D\r\nNINECHARS\r\nP\r\nx\r\n"));
    prompts_.answer(Answer::Yes);
    prompts_.answer(Answer::Ok);
    dialogs_.answer(dir_.file("BAD.DAT"));
    EXPECT_TRUE(editor_open());
    ASSERT_EQ(prompts_.boxes().size(), 2u);
    EXPECT_EQ(box(1).text, "Invalid Data File!");
    EXPECT_EQ(box(1).caption, "Invalid/Corrupt");
    EXPECT_EQ(record_entry_count(), 0u);
    EXPECT_EQ(file_editor.record_entry_total, 0u);
    EXPECT_FALSE(file_editor.data_exists);
    EXPECT_FALSE(file_editor.repeat_enabled);
    EXPECT_FALSE(file_editor.file_changed_flag);
}

TEST_F(EditorFilesTest, AnEmptyLookupFileIsReportedInvalid)
{
    open_editor(lookup_file_type);
    dir_.write("EMPTY.TXT", std::string("L\r\nEMPTY\r\n\r\n"));
    prompts_.answer(Answer::Ok);
    dialogs_.answer(dir_.file("EMPTY.TXT"));
    EXPECT_TRUE(editor_open());
    ASSERT_EQ(prompts_.boxes().size(), 1u);
    EXPECT_EQ(box(0).text, "Invalid Lookup File!");
}

TEST_F(EditorFilesTest, ImportsGoThroughTheTranslateHook)
{
    open_editor(data_file_type);
    dir_.write("ITEMS.TXT", std::string("a,b,c\r\nd,e\r\nf,g,h,i\r\n"));
    int asked = 0;
    file_editor_hooks.translate = [&asked](std::vector<FIELD_DESCRIPTOR>& table, IMPORT_SWITCHES&) {
        ++asked;
        if (table.size() != 3)
            return false;
        table[1].import_field = true;
        return true;
    };
    dialogs_.answer(dir_.file("ITEMS.TXT"));
    EXPECT_TRUE(editor_open());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(store_texts(), (std::vector<std::string>{"b", "e", "g"}));
    EXPECT_EQ(file_editor.record_entry_total, 3u);
}

TEST_F(EditorFilesTest, CancellingTheTranslateDialogLeavesAnEmptyListWithoutAMessage)
{
    open_editor(lookup_file_type);
    dir_.write("ITEMS.TXT", std::string("a,b\r\n"));
    file_editor_hooks.translate = [](std::vector<FIELD_DESCRIPTOR>&, IMPORT_SWITCHES&) {
        return false;
    };
    dialogs_.answer(dir_.file("ITEMS.TXT"));
    EXPECT_TRUE(editor_open());
    EXPECT_TRUE(prompts_.boxes().empty());
    EXPECT_EQ(record_entry_count(), 0u);
    EXPECT_FALSE(file_editor.data_exists);
}

TEST_F(EditorFilesTest, DataFileWithoutProgramNameIsNotSaved)
{
    open_editor(data_file_type);
    load({"1234"});
    dir_.write("COUNTS.DAT", std::string("old bytes"));
    prompts_.answer(Answer::Ok);
    dialogs_.answer(dir_.file("COUNTS.DAT"));
    EXPECT_FALSE(editor_save({"COUNTS", ""}));
    ASSERT_EQ(prompts_.boxes().size(), 1u);
    EXPECT_EQ(box(0).text, "Data File Missing Associated Program Name!");
    EXPECT_EQ(box(0).caption, "Data File");
    EXPECT_EQ(dir_.read("COUNTS.DAT"), "old bytes");
    EXPECT_TRUE(file_editor.file_changed_flag);
}

TEST_F(EditorFilesTest, DataFileSavesWithItsNamesAndTheExtensionAdded)
{
    open_editor(data_file_type);
    load({"1234", "", "ABC DEF"});
    dialogs_.answer(dir_.file("COUNTS"));
    EXPECT_TRUE(editor_save({"COUNTS", "STOCK"}));
    ASSERT_EQ(dialogs_.requests().size(), 1u);
    const FileDialogRequest& r = dialogs_.requests()[0];
    ASSERT_EQ(r.filters.size(), 1u);
    EXPECT_EQ(r.filters[0].description, "Data Files(*.DAT)");
    EXPECT_TRUE(r.confirm_overwrite);
    EXPECT_EQ(r.start_dir, dir_.path() + "/");
    EXPECT_EQ(dir_.read("COUNTS.dat"), "D\r\nCOUNTS\r\nSTOCK\r\n1234\r\n\r\nABC DEF\r\n");
    EXPECT_FALSE(file_editor.file_changed_flag);
    EXPECT_EQ(file_editor.szFileTitle, "COUNTS");
    EXPECT_EQ(editor_proposed_name(), "COUNTS.dat");
}

TEST_F(EditorFilesTest, LookupSaveTakesTheChosenFormAndReopens)
{
    open_editor(lookup_file_type);
    load({"abc", "hello world", ""});
    record_file.data_program_name = "LEFTOVER";
    record_file_hooks.choose_lookup_save_form = [] { return LookupSaveForm::system_file; };
    dialogs_.answer(dir_.file("PARTS.LKK"));
    EXPECT_TRUE(editor_save({"PARTS", ""}));
    EXPECT_EQ(record_file.data_program_name, "");
    EXPECT_EQ(dir_.read_bytes("PARTS.LKK").size(), 45u);

    prompts_.answer(Answer::Yes);
    dialogs_.answer(dir_.file("PARTS.LKK"));
    EXPECT_TRUE(editor_open());
    EXPECT_EQ(store_texts(), (std::vector<std::string>{"abc", "hello world", ""}));
    EXPECT_EQ(record_file.sys_file_name, "PARTS");
}

TEST_F(EditorFilesTest, ACancelledSaveChoiceWritesNothing)
{
    open_editor(lookup_file_type);
    load({"abc"});
    dir_.write("PARTS.LKK", std::string("old"));
    record_file_hooks.choose_lookup_save_form = [] { return LookupSaveForm::cancelled; };
    dialogs_.answer(dir_.file("PARTS.LKK"));
    EXPECT_FALSE(editor_save({"PARTS", ""}));
    EXPECT_EQ(dir_.read("PARTS.LKK"), "old");
    EXPECT_TRUE(file_editor.file_changed_flag);
}

TEST_F(EditorFilesTest, AFileThatCannotBeCreatedKeepsTheChanges)
{
    open_editor(data_file_type);
    load({"a"});
    prompts_.answer(Answer::Ok);
    dialogs_.answer(dir_.file("no/such/folder/X.DAT"));
    EXPECT_FALSE(editor_save({"X", "P"}));
    ASSERT_EQ(prompts_.boxes().size(), 1u);
    EXPECT_EQ(box(0).text, "Cannot Save File.\nFile Creation Error!");
    EXPECT_TRUE(file_editor.file_changed_flag);
}

TEST_F(EditorFilesTest, ExitAsksAboutChanges)
{
    open_editor(data_file_type);
    EXPECT_TRUE(editor_exit({"", ""}));
    EXPECT_TRUE(prompts_.boxes().empty());
    load({"a"});
    prompts_.answer(Answer::Cancel);
    EXPECT_FALSE(editor_exit({"X", "P"}));
    EXPECT_EQ(box(0).text, "Save File Changes?");
    EXPECT_EQ(box(0).caption, appName);
    EXPECT_EQ(box(0).buttons, Buttons::YesNoCancel);
    prompts_.answer(Answer::No);
    EXPECT_TRUE(editor_exit({"X", "P"}));
    // Yes with the save dialog cancelled keeps the window and the changes.
    prompts_.answer(Answer::Yes);
    dialogs_.answer(std::nullopt);
    EXPECT_FALSE(editor_exit({"X", "P"}));
    prompts_.answer(Answer::Yes);
    dialogs_.answer(dir_.file("X.DAT"));
    EXPECT_TRUE(editor_exit({"X", "P"}));
    EXPECT_EQ(dir_.read("X.DAT"), "D\r\nX\r\nP\r\na\r\n");
}

} // namespace
} // namespace kovra
