#include "common/directories.h"
#include "common/shell_state.h"
#include "setup/setup_file_commands.h"
#include "setup/setup_test_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace kovra {
namespace {

class SetupFileCommands : public test::SetupStateTest {
protected:
    void SetUp() override
    {
        SetupStateTest::SetUp();
        saved_dirs_ = directories;
        directories.config_directory = dir_.path() + "/";
    }
    void TearDown() override
    {
        directories = saved_dirs_;
        SetupStateTest::TearDown();
    }

    SetTitle title_setter()
    {
        return [this](const std::string& t) { title_ = t; };
    }

    test::ScriptedFileDialogs dialogs_;
    std::optional<std::string> title_;
    DIRECTORIES saved_dirs_;
};

TEST(SetupSavePath, CfkIsAppendedOnlyWhenThePathHasNoPoint)
{
    EXPECT_EQ(setup_save_path("/home/u/SETUPS/STORE1"), "/home/u/SETUPS/STORE1.cfk");
    EXPECT_EQ(setup_save_path("/home/u/SET.UPS/STORE1"), "/home/u/SET.UPS/STORE1");
    EXPECT_EQ(setup_save_path("/home/u/STORE1.CFK"), "/home/u/STORE1.CFK");
    EXPECT_EQ(setup_save_path("/home/u/STORE1."), "/home/u/STORE1.");
}

TEST_F(SetupFileCommands, OpenAsksInTheSetupFolderWithThreeFilters)
{
    dialogs_.answer(std::nullopt);
    EXPECT_FALSE(open_setup_command(title_setter()));
    ASSERT_EQ(dialogs_.requests().size(), 1u);
    const FileDialogRequest& r = dialogs_.requests()[0];
    EXPECT_FALSE(dialogs_.was_save()[0]);
    ASSERT_EQ(r.filters.size(), 3u);
    EXPECT_EQ(r.filters[0].description, "Kovra Setup Files(*.CFK)");
    EXPECT_EQ(r.filters[0].pattern, "*.cfk");
    EXPECT_EQ(r.filters[1].description, "Luvan Setup Files(*.CFG)");
    EXPECT_EQ(r.filters[1].pattern, "*.cfg");
    EXPECT_EQ(r.filters[2].description, "All Files(*.*)");
    EXPECT_EQ(r.initial_filter, 0);
    EXPECT_EQ(r.start_dir, dir_.path() + "/");
    EXPECT_TRUE(r.file_must_exist);
    EXPECT_TRUE(r.path_must_exist);
    // Cancel: nothing at all happens.
    EXPECT_FALSE(title_);
    EXPECT_TRUE(prompts_.boxes().empty());
}

TEST_F(SetupFileCommands, OpenSetsTheTitleOnlyWhenTheLoadSucceeds)
{
    SETUP_OPTIONS wanted = test::unusual_setup();
    setup = wanted;
    const std::vector<std::uint8_t> image = setup_file_image();
    setup = SETUP_OPTIONS{};
    std::filesystem::create_directories(dir_.file("sub"));
    dir_.write("sub/STORE1.CFK", image);

    dialogs_.answer(dir_.file("sub/STORE1.CFK"));
    EXPECT_TRUE(open_setup_command(title_setter()));
    ASSERT_TRUE(title_);
    EXPECT_EQ(*title_, "Kovra Programmer V1.17 (STORE1.CFK)");
    EXPECT_EQ(directories.config_directory, dir_.file("sub/"));
    test::expect_same_setup(wanted, setup);

    // An invalid file: its message, and the title stays.
    title_.reset();
    std::vector<std::uint8_t> bad = image;
    bad[4] = 'I';
    dir_.write("PROG.CFK", bad);
    dialogs_.answer(dir_.file("PROG.CFK"));
    prompts_.answer(Answer::Ok);
    EXPECT_FALSE(open_setup_command(title_setter()));
    EXPECT_FALSE(title_);
    ASSERT_EQ(prompts_.boxes().size(), 1u);
    EXPECT_EQ(prompts_.boxes()[0].text, "Not a Valid Setup File!");
    EXPECT_EQ(prompts_.boxes()[0].caption, "Open File");
    // The folder is remembered all the same.
    EXPECT_EQ(directories.config_directory, dir_.path() + "/");

    // A checksum failure loads the values yet is no success.
    prompts_.clear();
    std::vector<std::uint8_t> damaged = image;
    damaged[10] ^= 0x01;
    dir_.write("DAMAGED.CFK", damaged);
    dialogs_.answer(dir_.file("DAMAGED.CFK"));
    prompts_.answer(Answer::Ok);
    EXPECT_FALSE(open_setup_command(title_setter()));
    EXPECT_FALSE(title_);
    ASSERT_EQ(prompts_.boxes().size(), 1u);
    EXPECT_EQ(prompts_.boxes()[0].text, "Invalid Checksum in Setup File!");
    EXPECT_EQ(prompts_.boxes()[0].caption, "Invalid Checksum");
}

TEST_F(SetupFileCommands, SaveAppendsCfkToANameWithoutAPoint)
{
    setup.C39FLAGS = 0x1F;
    dialogs_.answer(dir_.file("STORE1"));
    EXPECT_TRUE(save_setup_command(title_setter()));
    const FileDialogRequest& r = dialogs_.requests().at(0);
    EXPECT_TRUE(dialogs_.was_save()[0]);
    ASSERT_EQ(r.filters.size(), 1u);
    EXPECT_EQ(r.filters[0].description, "Setup Files(*.CFK)");
    EXPECT_EQ(r.filters[0].pattern, "*.cfk");
    EXPECT_TRUE(r.confirm_overwrite);
    EXPECT_TRUE(r.path_must_exist);
    EXPECT_EQ(r.start_dir, dir_.path() + "/");

    EXPECT_TRUE(dir_.exists("STORE1.cfk"));
    EXPECT_FALSE(dir_.exists("STORE1"));
    EXPECT_EQ(dir_.read_bytes("STORE1.cfk"), setup_file_image());
    ASSERT_TRUE(title_);
    EXPECT_EQ(*title_, "Kovra Programmer V1.17 (STORE1)");
}

TEST_F(SetupFileCommands, SaveRefusesANameWithNothingBeforeTheExtension)
{
    dialogs_.answer(dir_.path() + "/.cfk");
    prompts_.answer(Answer::Ok);
    dialogs_.answer(dir_.file("STORE2"));
    EXPECT_TRUE(save_setup_command(title_setter()));
    ASSERT_EQ(prompts_.boxes().size(), 1u);
    EXPECT_EQ(prompts_.boxes()[0].text,
              "A file name needs at least one character before its extension.");
    EXPECT_EQ(prompts_.boxes()[0].caption, "Save Setup");
    EXPECT_EQ(dialogs_.requests().size(), 2u);
    EXPECT_FALSE(dir_.exists(".cfk"));
    EXPECT_TRUE(dir_.exists("STORE2.cfk"));
}

TEST_F(SetupFileCommands, SaveAsksBeforeReplacingTheFileTheExtensionNames)
{
    // The dialog confirmed "STORE1", which does not exist; the file really
    // written, STORE1.cfk, does.
    dir_.write("STORE1.cfk", "old");
    prompts_.answer(Answer::No);
    dialogs_.answer(dir_.file("STORE1"));
    EXPECT_FALSE(save_setup_command(title_setter()));
    ASSERT_EQ(prompts_.boxes().size(), 1u);
    EXPECT_EQ(prompts_.boxes()[0].text, "STORE1.cfk already exists.\nDo you want to replace it?");
    EXPECT_EQ(prompts_.boxes()[0].caption, "Save Setup");
    EXPECT_EQ(dir_.read("STORE1.cfk"), "old");
    EXPECT_FALSE(title_);

    prompts_.answer(Answer::Yes);
    dialogs_.answer(dir_.file("STORE1"));
    EXPECT_TRUE(save_setup_command(title_setter()));
    EXPECT_EQ(dir_.read_bytes("STORE1.cfk"), setup_file_image());
}

TEST_F(SetupFileCommands, SaveKeepsTheNameWhenAFolderHoldsAPoint)
{
    std::filesystem::create_directories(dir_.file("SET.UPS"));
    dialogs_.answer(dir_.file("SET.UPS/STORE1"));
    EXPECT_TRUE(save_setup_command(title_setter()));
    EXPECT_TRUE(dir_.exists("SET.UPS/STORE1"));
    EXPECT_FALSE(dir_.exists("SET.UPS/STORE1.cfk"));
    EXPECT_EQ(directories.config_directory, dir_.file("SET.UPS/"));
    EXPECT_EQ(*title_, "Kovra Programmer V1.17 (STORE1)");
}

TEST_F(SetupFileCommands, FailedSaveIsReportedAndKeepsTheTitle)
{
    dialogs_.answer(dir_.file("missing/STORE1.CFK"));
    prompts_.answer(Answer::Ok);
    EXPECT_FALSE(save_setup_command(title_setter()));
    EXPECT_FALSE(title_);
    ASSERT_EQ(prompts_.boxes().size(), 1u);
    EXPECT_EQ(prompts_.boxes()[0].text, "Cannot Save Setup File.\nFile Creation Error!");
    EXPECT_EQ(prompts_.boxes()[0].caption, "Save File");
}

TEST_F(SetupFileCommands, CancelledSaveWritesNothing)
{
    dialogs_.answer(std::nullopt);
    const std::string before = directories.config_directory;
    EXPECT_FALSE(save_setup_command(title_setter()));
    EXPECT_FALSE(title_);
    EXPECT_EQ(directories.config_directory, before);
    EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
}

TEST_F(SetupFileCommands, ResetAsksAndOnNoChangesNothing)
{
    setup = test::unusual_setup();
    prompts_.answer(Answer::No);
    EXPECT_FALSE(reset_setup_command(title_setter()));
    EXPECT_FALSE(title_);
    test::expect_same_setup(test::unusual_setup(), setup);
    ASSERT_EQ(prompts_.boxes().size(), 1u);
    EXPECT_EQ(prompts_.boxes()[0].text, "Reset Setup to Defaults?");
    EXPECT_EQ(prompts_.boxes()[0].caption, "Reset Setups");
    EXPECT_EQ(prompts_.boxes()[0].buttons, Buttons::YesNo);
}

TEST_F(SetupFileCommands, ResetOnYesRestoresDefaultsThenConfirms)
{
    setup = test::unusual_setup();
    prompts_.answer(Answer::Yes);
    prompts_.answer(Answer::Ok); // the confirmation
    std::size_t boxes_when_titled = 0;
    EXPECT_TRUE(reset_setup_command([&](const std::string& t) {
        title_ = t;
        boxes_when_titled = prompts_.boxes().size();
    }));
    EXPECT_EQ(*title_, "Kovra Programmer V1.17 (Default)");
    test::expect_same_setup(SETUP_OPTIONS{}, setup);
    ASSERT_EQ(prompts_.boxes().size(), 2u);
    EXPECT_EQ(boxes_when_titled, 1u) << "the title changes before the confirmation";
    EXPECT_EQ(prompts_.boxes()[1].text, "Setup Reset to Defaults.");
    EXPECT_EQ(prompts_.boxes()[1].caption, "Reset Setups");
    EXPECT_EQ(prompts_.boxes()[1].icon, Icon::Information);
}

} // namespace
} // namespace kovra
