// The programming window's New, Open and Save on the model, with
// scripted questions and file dialogs, and the Global Data Options
// warnings.

#include "common/directories.h"
#include "common/shell_state.h"
#include "program/field_list_view.h"
#include "program/global_data_check.h"
#include "program/program_file.h"
#include "program/program_fixtures.h"
#include "program/programming_commands.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

class ProgrammingCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::reset_program();
        programming_window_opened();
        directories = DIRECTORIES{};
        directories.prog_directory = dir.path() + "/";
        shell = SHELL_STATE{};
    }
    void TearDown() override
    {
        test::reset_program();
        directories = DIRECTORIES{};
        shell = SHELL_STATE{};
    }

    // A program of two fields saved as name (returns its path).
    std::string save_two_field_program(const std::string& name)
    {
        test::add_default_field().prompt_string_handle = "ONE";
        test::add_field_at(1, 0, 19).prompt_string_handle = "TWO";
        dialogs.answer(dir.file(name));
        std::string title = "Programming (Untitled)";
        EXPECT_TRUE(programming_save(title, boxes));
        return dir.file(name);
    }

    test::TempDir dir;
    test::ScriptedPrompts prompts;
    test::ScriptedFileDialogs dialogs;
    ProgramBoxes boxes{"SOF/0D", "EOF", "5", "12"};
};

TEST_F(ProgrammingCommandsTest, AnOpenedWindowHoldsAnEmptyProgramWithItsSwitches)
{
    EXPECT_EQ(program.program_header.file_type, 'I');
    EXPECT_EQ(program.program_header.bit_values, PROG_ALLOW_APPEND);
    EXPECT_EQ(program.field_list_total, 1);
    EXPECT_EQ(program.field_list_selection, 0);
    EXPECT_FALSE(program.file_changed);
    EXPECT_EQ(program.data_options.mult_field_operator, 1u);
}

TEST_F(ProgrammingCommandsTest, SaveProposesTheTitleNameAndUpperCasesTheProgramName)
{
    const std::string path = save_two_field_program("orders");
    ASSERT_EQ(dialogs.requests().size(), 1u);
    const FileDialogRequest& r = dialogs.requests()[0];
    EXPECT_EQ(r.initial_name, "Untitled.pgk");
    ASSERT_EQ(r.filters.size(), 1u);
    EXPECT_EQ(r.filters[0].description, "Kovra Files(*.PGK)");
    EXPECT_EQ(r.filters[0].pattern, "*.pgk");
    EXPECT_EQ(r.start_dir, dir.path() + "/");
    EXPECT_TRUE(r.confirm_overwrite);
    EXPECT_TRUE(dir.exists("orders.pgk"));
    EXPECT_EQ(program_name(program.program_header), "ORDERS");
    EXPECT_EQ(program.program_header.sof_text_handle, "SOF\r");
    EXPECT_EQ(program.program_header.sof_delay, 5);
    EXPECT_EQ(program.program_header.eof_delay, 12);
    EXPECT_FALSE(program.file_changed);
}

TEST_F(ProgrammingCommandsTest, SaveRefusesATenCharacterNameAndAsksAgain)
{
    test::add_default_field();
    program.file_changed = true;
    dialogs.answer(dir.file("ABCDEFGHIJ.pgk"));
    dialogs.answer(dir.file("ABCDEFGHI.pgk"));
    prompts.answer(Answer::Ok); // the name is too long
    std::string title = "Programming (OLD)";
    EXPECT_TRUE(programming_save(title, boxes));
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text,
              "The Kovra can only display filenames up to 9 characters.\nPlease reenter using a "
              "9 character filename.");
    EXPECT_EQ(prompts.boxes()[0].caption, "Filename Size Error");
    EXPECT_EQ(dialogs.requests()[0].initial_name, "OLD.pgk");
    EXPECT_EQ(title, "Programming (ABCDEFGHI)");
    EXPECT_FALSE(dir.exists("ABCDEFGHIJ.pgk"));
    EXPECT_TRUE(dir.exists("ABCDEFGHI.pgk"));
}

TEST_F(ProgrammingCommandsTest, SaveAsksBeforeReplacingTheFileTheExtensionNames)
{
    test::add_default_field();
    dir.write("ORDERS.pgk", "old");
    prompts.answer(Answer::No);
    dialogs.answer(dir.file("ORDERS"));
    std::string title = "Programming (Untitled)";
    EXPECT_FALSE(programming_save(title, boxes));
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, "ORDERS.pgk already exists.\nDo you want to replace it?");
    EXPECT_EQ(prompts.boxes()[0].caption, "Save File");
    EXPECT_EQ(dir.read("ORDERS.pgk"), "old");

    prompts.answer(Answer::Yes);
    dialogs.answer(dir.file("ORDERS"));
    EXPECT_TRUE(programming_save(title, boxes));
    EXPECT_NE(dir.read("ORDERS.pgk"), "old");
}

TEST_F(ProgrammingCommandsTest, ARefusedSaveKeepsTheNewNameAndTheChangedMark)
{
    program.file_changed = true; // no fields: refused
    dialogs.answer(dir.file("EMPTY"));
    prompts.answer(Answer::Ok);
    std::string title = "Programming (Untitled)";
    EXPECT_FALSE(programming_save(title, boxes));
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes().back().text,
              "Cannot Save Program File.\nNo User Input Fields Defined!");
    EXPECT_EQ(prompts.boxes().back().caption, "Save File");
    EXPECT_EQ(title, "Programming (EMPTY)");
    EXPECT_TRUE(program.file_changed);
    EXPECT_FALSE(dir.exists("EMPTY.pgk"));
}

TEST_F(ProgrammingCommandsTest, ANameEmptyBeforeItsExtensionIsRefusedAndAskedAgain)
{
    test::add_default_field();
    program.file_changed = true;
    for (const char* typed : {".pgk", ".", ""}) {
        dialogs.answer(dir.path() + "/" + typed);
        prompts.answer(Answer::Ok);
    }
    dialogs.answer(dir.file("GOOD"));
    std::string title = "Programming (Untitled)";
    EXPECT_TRUE(programming_save(title, boxes));
    // Each refusal says why, and the dialog comes again.
    ASSERT_EQ(prompts.boxes().size(), 3u);
    for (const auto& box : prompts.boxes()) {
        EXPECT_EQ(box.text, "A file name needs at least one character before its extension.");
        EXPECT_EQ(box.caption, "Save File");
    }
    EXPECT_EQ(dialogs.requests().size(), 4u);
    EXPECT_EQ(dialogs.requests().back().initial_name, "Untitled.pgk");
    EXPECT_FALSE(dir.exists(".pgk"));
    EXPECT_TRUE(dir.exists("GOOD.pgk"));
    EXPECT_EQ(title, "Programming (GOOD)");
}

TEST_F(ProgrammingCommandsTest, CancelledSaveChangesNothing)
{
    dialogs.answer(std::nullopt);
    std::string title = "Programming (Untitled)";
    EXPECT_FALSE(programming_save(title, boxes));
    EXPECT_EQ(title, "Programming (Untitled)");
    EXPECT_TRUE(program.program_header.sof_text_handle.empty());
}

TEST_F(ProgrammingCommandsTest, SaveKeepsAStartTextWhoseNotationIsLongerThanTheBox)
{
    // 100 carriage returns read from a file are shown whole as 300
    // characters of notation; saving them untouched must not cut them.
    test::add_default_field();
    const std::string codes(100, '\r');
    std::string shown;
    for (int i = 0; i < 100; ++i)
        shown += "/0D";
    ProgramBoxes long_boxes{shown, shown + "X", "0", "0"};
    dialogs.answer(dir.file("LONG"));
    std::string title = "Programming (LONG)";
    ASSERT_TRUE(programming_save(title, long_boxes));
    EXPECT_EQ(program.program_header.sof_text_handle, codes);
    EXPECT_EQ(program.program_header.eof_text_handle, codes + "X");
}

TEST_F(ProgrammingCommandsTest, OpenReadsAProgramAndRemembersTheFolder)
{
    const std::string path = save_two_field_program("TWO.pgk");
    directories.prog_directory = "/elsewhere/";
    test::reset_program();
    programming_window_opened();
    program.field_list_selection = 0;

    dialogs.answer(path);
    const OpenOutcome o = programming_open();
    EXPECT_TRUE(o.released);
    EXPECT_EQ(o.result, 1);
    const FileDialogRequest& r = dialogs.requests().back();
    ASSERT_EQ(r.filters.size(), 4u);
    EXPECT_EQ(r.filters[0].description, "Kovra Files(*.PGK)");
    EXPECT_EQ(r.filters[1].description, "Library Files(*.LBK)");
    EXPECT_EQ(r.filters[2].description, "Luvan Files(*.PRG)");
    EXPECT_EQ(r.filters[3].description, "All Files(*.*)");
    EXPECT_EQ(r.filters[3].pattern, "*.*");
    EXPECT_EQ(r.start_dir, "/elsewhere/");
    EXPECT_TRUE(r.file_must_exist);
    EXPECT_EQ(directories.prog_directory, dir.path() + "/");
    EXPECT_EQ(program.fields.count(), 2);
    EXPECT_EQ(program.field_list_total, 3);
    EXPECT_EQ(program_name(program.program_header), "TWO");
    EXPECT_EQ(program.current_field, program.fields.at(1));
    EXPECT_FALSE(program.file_changed);
}

TEST_F(ProgrammingCommandsTest, AProgramWithALookupTargetCanBeSavedAgainAfterOpen)
{
    // One header field, then a field that takes the lookup data as record
    // field 2 (field 3 of the program), and the field with the lookup file.
    FIELD_DEFINITION& header = test::add_field_at(0, 0, 19);
    header.bit_values1 |= BV1_HEADER_INPUT;
    test::add_field_at(1, 0, 19).input_source = SOURCE_LOOKUP_FILE;
    test::add_field_at(2, 0, 19).lookup_filename_handle = "FD1S,PARTS,3,1,2,1,3,?Not on file";
    program.lookup_string = "FD1S,PARTS,3,1,2,1,3,?Not on file";
    program.target = 1;
    const std::string path = dir.file("LOOK.pgk");
    dialogs.answer(path);
    std::string title = "Programming (Untitled)";
    ASSERT_TRUE(programming_save(title, boxes));

    test::reset_program();
    programming_window_opened();
    dialogs.answer(path);
    ASSERT_EQ(programming_open().result, 1);
    EXPECT_EQ(program.target, 1u);
    // Saved again without touching the lookup dialog: no refusal.
    dialogs.answer(dir.file("LOOK2.pgk"));
    title = "Programming (LOOK)";
    EXPECT_TRUE(programming_save(title, boxes));
    EXPECT_TRUE(prompts.boxes().empty()) << prompts.boxes().front().text;
}

TEST_F(ProgrammingCommandsTest, CancelledOpenKeepsTheProgram)
{
    test::add_default_field();
    program.file_changed = true;
    dialogs.answer(std::nullopt);
    const OpenOutcome o = programming_open();
    EXPECT_FALSE(o.released);
    EXPECT_EQ(program.fields.count(), 1);
    EXPECT_TRUE(program.file_changed);
}

TEST_F(ProgrammingCommandsTest, OpenWithALongNameAsksAgainAndAnAbandonedRetryLeavesAnEmptyProgram)
{
    test::add_default_field();
    dir.write("ABCDEFGHIJ.pgk", test::test_program_bytes);
    dialogs.answer(dir.file("ABCDEFGHIJ.pgk"));
    dialogs.answer(std::nullopt);
    prompts.answer(Answer::Ok); // the name is too long
    const OpenOutcome o = programming_open();
    EXPECT_TRUE(o.released);
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].caption, "Filename Size Error");
    EXPECT_EQ(dialogs.requests().size(), 2u);
    EXPECT_TRUE(program.fields.empty());
    EXPECT_EQ(program.field_list_total, 1);
    EXPECT_EQ(program.program_header.bit_values, PROG_ALLOW_APPEND);
    EXPECT_EQ(program.program_header.file_type, 'I');
}

TEST_F(ProgrammingCommandsTest, AnInvalidFileIsReportedAndLeavesAnEmptyProgram)
{
    test::add_default_field();
    // A lookup file's kind letter at the right length: not a program.
    std::vector<std::uint8_t> bytes = test::test_program_bytes;
    bytes[4] = 'R';
    dir.write("LOOKUP.lkk", bytes);
    dialogs.answer(dir.file("LOOKUP.lkk"));
    prompts.answer(Answer::Ok);
    const OpenOutcome o = programming_open();
    EXPECT_EQ(o.result, 0);
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, "Invalid/Corrupt Program File!");
    EXPECT_EQ(prompts.boxes()[0].caption, "Invalid/Corrupt");
    EXPECT_EQ(prompts.boxes()[0].icon, Icon::Exclamation);
    EXPECT_TRUE(program.fields.empty());
}

TEST_F(ProgrammingCommandsTest, ATruncatedFileLeavesNoHalfReadProgram)
{
    const std::string path = save_two_field_program("CUT.pgk");
    std::string bytes = dir.read("CUT.pgk");
    dir.write("CUT.pgk", bytes.substr(0, bytes.size() - 20));
    test::reset_program();
    programming_window_opened();
    dialogs.answer(path);
    prompts.answer(Answer::Ok);
    const OpenOutcome o = programming_open();
    EXPECT_NE(o.result, 1);
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, "Invalid/Corrupt Program File!");
    EXPECT_TRUE(program.fields.empty());
    EXPECT_EQ(program.field_list_total, 1);
}

TEST_F(ProgrammingCommandsTest, AChecksumFailureKeepsTheProgramReadOnShow)
{
    std::vector<std::uint8_t> bytes = test::test_program_bytes;
    bytes[bytes.size() - 1] ^= 0xFF;
    dir.write("TEST.pgk", bytes);
    dialogs.answer(dir.file("TEST.pgk"));
    prompts.answer(Answer::Ok);
    const OpenOutcome o = programming_open();
    EXPECT_EQ(o.result, -1);
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].caption, "Invalid Checksum");
    EXPECT_EQ(program.fields.count(), 1);
    EXPECT_EQ(program_name(program.program_header), "TEST");
}

TEST_F(ProgrammingCommandsTest, AStartUpFileOpensWithoutTheDialogOnce)
{
    dir.write("TEST.pgk", test::test_program_bytes);
    shell.command_line_string = dir.file("TEST.pgk");
    shell.command_line_options_flag = 1;
    directories.prog_directory = "/kept/";
    const std::string name = take_startup_program_file();
    EXPECT_EQ(name, dir.file("TEST.pgk"));
    EXPECT_EQ(shell.command_line_options_flag, 0);
    EXPECT_TRUE(take_startup_program_file().empty());
    const OpenOutcome o = programming_open(name);
    EXPECT_EQ(o.result, 1);
    EXPECT_TRUE(dialogs.requests().empty());
    EXPECT_EQ(directories.prog_directory, "/kept/");
    EXPECT_EQ(program.fields.count(), 1);
}

TEST_F(ProgrammingCommandsTest, NewAsksAndEmptiesTheProgram)
{
    test::add_default_field().data_manip_source = DMS_MULT_FIELD_1;
    program.program_header.bit_values = PROG_NO_AUTO_ALPHA | PROG_RECEIVED_FILES_ONLY;
    program.program_header.sof_text_handle = "X";
    program.file_changed = true;
    prompts.answer(Answer::No);
    EXPECT_FALSE(programming_new());
    EXPECT_EQ(program.fields.count(), 1);

    prompts.answer(Answer::Yes);
    EXPECT_TRUE(programming_new());
    EXPECT_EQ(prompts.boxes().back().text, "Create a new program file?");
    EXPECT_EQ(prompts.boxes().back().caption, "Kovra Programmer V1.17");
    EXPECT_TRUE(program.fields.empty());
    EXPECT_EQ(program.program_header.bit_values, PROG_ALLOW_APPEND);
    EXPECT_TRUE(program.program_header.sof_text_handle.empty());
    EXPECT_FALSE(program.file_changed);
    EXPECT_EQ(program.data_options.mult_field_operator, 0u); // the rebuild with reset
}

TEST(GlobalDataOptionsWarnings, HalfFilledOptionsAreWarnedAbout)
{
    struct Case {
        GLOBAL_DATA_OPTIONS o;
        bool autoincrement_warned;
        bool calculation_warned;
    };
    auto opts = [](unsigned cmp, unsigned inc, unsigned amount, unsigned f1, unsigned f2,
                   unsigned res) {
        GLOBAL_DATA_OPTIONS o;
        o.field_compare = cmp;
        o.field_to_inc = inc;
        o.amount_to_inc = amount;
        o.mult_field_1 = f1;
        o.mult_field_2 = f2;
        o.mult_field_result = res;
        return o;
    };
    const Case cases[] = {
        {opts(0, 0, 0, 0, 0, 0), false, false}, {opts(1, 2, 1, 0, 0, 0), false, false},
        {opts(1, 0, 1, 0, 0, 0), true, false},  {opts(0, 2, 5, 0, 0, 0), true, false},
        {opts(1, 2, 0, 0, 0, 0), true, false},  {opts(0, 0, 0, 1, 2, 3), false, false},
        {opts(0, 0, 0, 1, 2, 0), false, true},  {opts(0, 0, 0, 0, 2, 3), false, true},
        {opts(0, 0, 0, 0, 0, 3), false, true},  {opts(0, 0, 0, 1, 0, 0), false, true},
        {opts(3, 0, 0, 0, 0, 3), true, true},
    };
    for (const Case& c : cases) {
        test::ScriptedPrompts prompts;
        for (int k = 0; k < int(c.autoincrement_warned) + int(c.calculation_warned); ++k)
            prompts.answer(Answer::Ok);
        const int shown = warn_incomplete_global_data_options(c.o);
        EXPECT_EQ(shown, int(c.autoincrement_warned) + int(c.calculation_warned));
        std::size_t i = 0;
        if (c.autoincrement_warned) {
            ASSERT_GT(prompts.boxes().size(), i);
            EXPECT_EQ(prompts.boxes()[i].text, "You must have a compare field\nand an increment "
                                               "field\nand an increment amount\nfor this option "
                                               "to work.");
            EXPECT_EQ(prompts.boxes()[i].caption, "Autoincrement Options");
            ++i;
        }
        if (c.calculation_warned) {
            ASSERT_GT(prompts.boxes().size(), i);
            EXPECT_EQ(prompts.boxes()[i].text,
                      "All fields must have data\nfor this option to work.");
            EXPECT_EQ(prompts.boxes()[i].caption, "Multiple Field Calculation Option");
        }
    }
}

} // namespace
} // namespace kovra
