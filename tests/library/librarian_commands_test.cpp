#include "library/librarian_commands.h"
#include "library_fixtures.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

using test::Bytes;
using test::lookup_file;
using test::program_file;
using test::setup_file;
using test::operator+;

class Librarian : public test::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        directories.lib_directory = dir_.path() + "/";
        librarian_opened();
        dir_.write("ALPHA.PGK", program_file("ALPHA"));
        dir_.write("BETA.LKK", lookup_file("BETA", {"x"}));
        dir_.write("PLANT.CFK", setup_file());
    }

    // Add through the dialog, answered with the named file of the folder.
    void add(const std::string& name)
    {
        dialogs_.answer(dir_.file(name));
        ASSERT_TRUE(librarian_add());
    }
    void expect_buttons(bool insert_delete, bool save)
    {
        const LIBRARIAN_BUTTONS b = librarian_buttons();
        EXPECT_EQ(b.insert_enabled, insert_delete);
        EXPECT_EQ(b.delete_enabled, insert_delete);
        EXPECT_EQ(b.save_enabled, save);
    }
    const test::ShownBox& last_box() const { return prompts_.boxes().back(); }

    test::ScriptedFileDialogs dialogs_;
};

TEST_F(Librarian, OpensEmptyWithEverythingButAddDisabled)
{
    EXPECT_EQ(library_list_lines(), std::vector<std::string>{"<<END OF LIST>>"});
    EXPECT_EQ(library.library_name, "");
    EXPECT_FALSE(library.file_changed);
    expect_buttons(false, false);
}

TEST_F(Librarian, AddOffersTheKovraFilesFromTheLibraryFolder)
{
    dialogs_.answer(dir_.file("ALPHA.PGK"));
    ASSERT_TRUE(librarian_add());
    const FileDialogRequest& r = dialogs_.requests().at(0);
    EXPECT_EQ(r.title, "Add");
    ASSERT_EQ(r.filters.size(), 5u);
    EXPECT_EQ(r.filters[0].description, "Kovra Files(*.PGK;*.LKK;*.CFK)");
    EXPECT_EQ(r.filters[0].pattern, "*.pgk;*.lkk;*.cfk");
    EXPECT_EQ(r.filters[1].description, "Program Files(*.PGK)");
    EXPECT_EQ(r.filters[2].description, "Lookup Files(*.LKK)");
    EXPECT_EQ(r.filters[3].description, "Setup Files(*.CFK)");
    EXPECT_EQ(r.filters[4].description, "All Files(*.*)");
    EXPECT_EQ(r.start_dir, dir_.path() + "/");
    EXPECT_TRUE(r.file_must_exist);
    EXPECT_EQ(library.library_files, std::vector<std::string>{dir_.file("ALPHA.PGK")});
    EXPECT_EQ(library.library_list_selection, 0);
    EXPECT_TRUE(library.file_changed);
    expect_buttons(true, true);

    // Cancel changes nothing.
    dialogs_.answer(std::nullopt);
    EXPECT_FALSE(librarian_add());
    EXPECT_EQ(library_file_count(), 1);
}

TEST_F(Librarian, TheFolderOfTheChosenFileIsRemembered)
{
    dir_.write("other/X.PGK", program_file("X"));
    dialogs_.answer(dir_.file("other/X.PGK"));
    ASSERT_TRUE(librarian_add());
    EXPECT_EQ(directories.lib_directory, dir_.file("other/"));
}

TEST_F(Librarian, InsertPutsTheFileBeforeTheSelectedOne)
{
    add("ALPHA.PGK");
    add("BETA.LKK");
    librarian_select(0);
    dialogs_.answer(dir_.file("PLANT.CFK"));
    ASSERT_TRUE(librarian_insert());
    EXPECT_EQ(library.library_files,
              (std::vector<std::string>{dir_.file("PLANT.CFK"), dir_.file("ALPHA.PGK"),
                                        dir_.file("BETA.LKK")}));
    EXPECT_EQ(library.library_list_selection, 0);
}

TEST_F(Librarian, TwoHundredFilesAreTheLimitForAddAndInsert)
{
    for (int i = 0; i < max_library_files; ++i)
        library_list_add(dir_.file("ALPHA.PGK"));
    librarian_select(5);
    for (bool (*command)() : {&librarian_add, &librarian_insert, &librarian_insert_key}) {
        prompts_.answer(Answer::Ok);
        EXPECT_FALSE(command());
        EXPECT_EQ(last_box().text, "Maximum number of files allowed is 200.");
        EXPECT_EQ(last_box().caption, "Librarian");
        EXPECT_EQ(last_box().icon, Icon::Stop);
        EXPECT_EQ(library_file_count(), 200);
    }
    // No file dialog was offered.
    EXPECT_TRUE(dialogs_.requests().empty());
}

TEST_F(Librarian, DeletingTheOnlyFileDisablesSave)
{
    add("ALPHA.PGK");
    library.file_changed = false;
    prompts_.answer(Answer::No);
    EXPECT_FALSE(librarian_delete());
    EXPECT_EQ(library_file_count(), 1);
    EXPECT_FALSE(library.file_changed);
    expect_buttons(true, true);

    prompts_.answer(Answer::Yes);
    EXPECT_TRUE(librarian_delete());
    EXPECT_EQ(library_file_count(), 0);
    EXPECT_TRUE(library.file_changed);
    expect_buttons(false, false);
    EXPECT_EQ(last_box().text, "Delete File from Library?");
}

TEST_F(Librarian, ListKeysAndDoubleClicks)
{
    add("ALPHA.PGK");
    // A double click on the end marker adds, on a file inserts before it.
    dialogs_.answer(dir_.file("BETA.LKK"));
    ASSERT_TRUE(librarian_double_click(1));
    dialogs_.answer(dir_.file("PLANT.CFK"));
    ASSERT_TRUE(librarian_double_click(0));
    EXPECT_EQ(library.library_files,
              (std::vector<std::string>{dir_.file("PLANT.CFK"), dir_.file("ALPHA.PGK"),
                                        dir_.file("BETA.LKK")}));
    // Delete on the end marker does nothing and asks nothing.
    librarian_select(3);
    EXPECT_FALSE(librarian_delete_key());
    expect_buttons(false, true);
    librarian_select(1);
    prompts_.answer(Answer::Yes);
    EXPECT_TRUE(librarian_delete_key());
    EXPECT_EQ(library.library_files,
              (std::vector<std::string>{dir_.file("PLANT.CFK"), dir_.file("BETA.LKK")}));
    EXPECT_EQ(prompts_.boxes().size(), 1u);
}

TEST_F(Librarian, NewAsksAndEmptiesTheList)
{
    add("ALPHA.PGK");
    prompts_.answer(Answer::No);
    EXPECT_FALSE(librarian_new());
    EXPECT_EQ(library_file_count(), 1);
    prompts_.answer(Answer::Yes);
    EXPECT_TRUE(librarian_new());
    EXPECT_EQ(prompts_.boxes().back().text, "Create a new library file?");
    EXPECT_EQ(prompts_.boxes().back().caption, "Kovra Programmer V1.17");
    EXPECT_EQ(library_file_count(), 0);
    EXPECT_FALSE(library.file_changed);
    expect_buttons(false, false);
}

TEST_F(Librarian, ProposedSaveName)
{
    struct Case {
        std::string shown, proposed;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"/home/u/Documents/Kovra Utilities/MY PLANT", "MYPLANT.lbk"},
        {"/home/u/Documents/Kovra Utilities/MY PLANT.LBK", "MYPLANT.LBK"},
        {"store.v2", "store.v2"},
        {"   ", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(proposed_library_name(c.shown), c.proposed) << c.shown;
}

TEST_F(Librarian, SaveChecksTheListThenWritesTheLibrary)
{
    add("ALPHA.PGK");
    add("BETA.LKK");
    dialogs_.answer(dir_.file("NEW"));
    ASSERT_TRUE(librarian_save());
    const FileDialogRequest& r = dialogs_.requests().back();
    EXPECT_TRUE(dialogs_.was_save().back());
    EXPECT_EQ(r.filters.at(0).description, "Library Files(*.LBK)");
    EXPECT_EQ(r.filters.at(0).pattern, "*.lbk");
    EXPECT_TRUE(r.confirm_overwrite);
    EXPECT_EQ(r.initial_name, "");
    EXPECT_EQ(library.library_name, dir_.file("NEW.lbk"));
    EXPECT_FALSE(library.file_changed);
    EXPECT_EQ(dir_.read_bytes("NEW.lbk"), program_file("ALPHA") + lookup_file("BETA", {"x"}));

    // The next save proposes the name shown.
    dialogs_.answer(std::nullopt);
    EXPECT_FALSE(librarian_save());
    EXPECT_EQ(dialogs_.requests().back().initial_name, "NEW.lbk");
}

TEST_F(Librarian, SavingARemovedFileNamesItAndWritesNothing)
{
    add("ALPHA.PGK");
    add("BETA.LKK");
    std::remove(dir_.file("BETA.LKK").c_str());
    dialogs_.answer(dir_.file("OUT.LBK"));
    prompts_.answer(Answer::Ok);
    EXPECT_FALSE(librarian_save());
    EXPECT_EQ(last_box().text,
              "The file " + dir_.file("BETA.LKK") + " not found. Could not add to Library!");
    EXPECT_EQ(last_box().caption, "File Not Found");
    EXPECT_FALSE(dir_.exists("OUT.LBK"));
    EXPECT_TRUE(library.file_changed);
}

TEST_F(Librarian, SavingATextFileIsRefused)
{
    dir_.write("NOTES.TXT", std::string("just some text\r\n"));
    add("NOTES.TXT");
    dialogs_.answer(dir_.file("OUT.LBK"));
    prompts_.answer(Answer::Ok);
    EXPECT_FALSE(librarian_save());
    EXPECT_EQ(last_box().text,
              "The file " + dir_.file("NOTES.TXT") + " is not a Valid System File!");
    EXPECT_EQ(last_box().caption, "Invalid System File");
    EXPECT_FALSE(dir_.exists("OUT.LBK"));
}

TEST_F(Librarian, AWriteThatFailsIsReported)
{
    add("ALPHA.PGK");
    dialogs_.answer(dir_.file("no/such/folder/OUT.LBK"));
    prompts_.answer(Answer::Ok);
    EXPECT_FALSE(librarian_save());
    EXPECT_EQ(last_box().text, "Could not Save Library File!");
    EXPECT_EQ(last_box().caption, "File Error");
    EXPECT_TRUE(library.file_changed);
}

TEST_F(Librarian, OpenRebuildsTheListAndSelectsTheFirstFile)
{
    dir_.write("PLANT.LBK", program_file("ALPHA") + lookup_file("BETA", {"x"}) + setup_file());
    add("BETA.LKK");
    dialogs_.answer(dir_.file("PLANT.LBK"));
    ASSERT_TRUE(librarian_open());
    const FileDialogRequest& r = dialogs_.requests().back();
    EXPECT_EQ(r.filters.at(0).description, "Library Files(*.LBK)");
    EXPECT_EQ(r.filters.at(1).description, "All Files(*.*)");
    EXPECT_TRUE(r.file_must_exist);
    EXPECT_EQ(library.library_files,
              (std::vector<std::string>{"ALPHA.PGK", "BETA.LKK", "PLANT.CFK"}));
    EXPECT_EQ(library.library_list_selection, 0);
    EXPECT_EQ(library.library_name, dir_.file("PLANT.LBK"));
    EXPECT_FALSE(library.file_changed);
    expect_buttons(true, true);
    EXPECT_TRUE(prompts_.boxes().empty());
}

// The rule keeps a member out of the list when its file is not in the
// library's folder; a save would then drop it, so Open names every one.
TEST_F(Librarian, OpenNamesTheMembersLeftOutOfTheList)
{
    struct Case {
        const char* what;
        Bytes library;
        std::vector<std::string> listed;
        std::string message; // empty: no box
    };
    const std::string lead = "The following files are not in the folder and were left out: ";
    const Case cases[] = {
        {"all at hand",
         program_file("ALPHA") + lookup_file("BETA", {"x"}),
         {"ALPHA.PGK", "BETA.LKK"},
         ""},
        {"found under another case",
         program_file("alpha") + lookup_file("beta", {"x"}),
         {"ALPHA.PGK", "BETA.LKK"},
         ""},
        {"one missing between two",
         program_file("ALPHA") + program_file("GAMMA") + lookup_file("BETA", {"x"}),
         {"ALPHA.PGK", "BETA.LKK"},
         lead + "GAMMA.PGK"},
        {"every kind missing, one twice",
         program_file("DELTA") + lookup_file("EPS", {"y"}) + setup_file() + program_file("DELTA"),
         {},
         lead + "DELTA.PGK, EPS.LKK, STORE.CFK, DELTA.PGK"},
        {"a member found twice, then one missing",
         program_file("ALPHA") + program_file("ALPHA") + lookup_file("ZETA", {"z"}),
         {"ALPHA.PGK", "ALPHA.PGK"},
         lead + "ZETA.LKK"},
    };
    for (const Case& c : cases) {
        dir_.write("STORE.LBK", c.library);
        dialogs_.answer(dir_.file("STORE.LBK"));
        const std::size_t boxes_before = prompts_.boxes().size();
        if (!c.message.empty())
            prompts_.answer(Answer::Ok);
        ASSERT_TRUE(librarian_open()) << c.what;
        EXPECT_EQ(library.library_files, c.listed) << c.what;
        if (c.message.empty()) {
            EXPECT_EQ(prompts_.boxes().size(), boxes_before) << c.what;
        } else {
            ASSERT_EQ(prompts_.boxes().size(), boxes_before + 1) << c.what;
            EXPECT_EQ(last_box().text, c.message) << c.what;
            EXPECT_EQ(last_box().caption, "Librarian") << c.what;
        }
        EXPECT_FALSE(library.file_changed) << c.what;
    }
}

TEST_F(Librarian, ALongListOfLeftOutMembersIsCut)
{
    Bytes lib;
    std::string expected = "The following files are not in the folder and were left out: ";
    for (int i = 0; i < 25; ++i) {
        const std::string name = "P" + std::to_string(i);
        lib = lib + program_file(name);
        if (i < 20)
            expected += (i > 0 ? ", " : "") + name + ".PGK";
    }
    expected += ", and 5 more";
    dir_.write("MANY.LBK", lib);
    dialogs_.answer(dir_.file("MANY.LBK"));
    prompts_.answer(Answer::Ok);
    ASSERT_TRUE(librarian_open());
    EXPECT_TRUE(library.library_files.empty());
    EXPECT_EQ(last_box().text, expected);
}

TEST_F(Librarian, ACorruptLibraryIsReportedAndKeepsWhatWasFound)
{
    Bytes bad = setup_file();
    bad[4] = 'X';
    dir_.write("OLD.LBK", program_file("ALPHA"));
    dialogs_.answer(dir_.file("OLD.LBK"));
    ASSERT_TRUE(librarian_open());
    dir_.write("BAD.LBK", program_file("ALPHA") + bad);
    dialogs_.answer(dir_.file("BAD.LBK"));
    prompts_.answer(Answer::Ok);
    EXPECT_FALSE(librarian_open());
    EXPECT_EQ(last_box().text, "Invalid/Corrupt Library File!");
    EXPECT_EQ(last_box().caption, "Invalid/Corrupt");
    EXPECT_EQ(library.library_files, std::vector<std::string>{"ALPHA.PGK"});
    // Not the library shown before, nor the broken one: a save asks anew.
    EXPECT_EQ(library.library_name, "");
    EXPECT_TRUE(library.file_changed);
}

TEST_F(Librarian, ExitAsksOnlyAfterChanges)
{
    EXPECT_TRUE(librarian_exit());
    add("ALPHA.PGK");
    prompts_.answer(Answer::Cancel);
    EXPECT_FALSE(librarian_exit());
    EXPECT_EQ(last_box().text, "Save Library Changes?");
    EXPECT_EQ(last_box().buttons, Buttons::YesNoCancel);
    prompts_.answer(Answer::No);
    EXPECT_TRUE(librarian_exit());
}

TEST_F(Librarian, ExitWithYesClosesOnlyWhenTheSaveSucceeded)
{
    add("ALPHA.PGK");
    // The save dialog is cancelled: the window stays with its changes.
    prompts_.answer(Answer::Yes);
    dialogs_.answer(std::nullopt);
    EXPECT_FALSE(librarian_exit());
    EXPECT_TRUE(library.file_changed);

    prompts_.answer(Answer::Yes);
    dialogs_.answer(dir_.file("DONE.LBK"));
    EXPECT_TRUE(librarian_exit());
    EXPECT_EQ(dir_.read_bytes("DONE.LBK"), program_file("ALPHA"));
}

} // namespace
} // namespace kovra
