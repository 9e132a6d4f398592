// Naming of received files and the file choices of the send/receive window.

#include "comm/transfer_naming.h"
#include "comm_test_support.h"
#include "common/directories.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

using namespace test;

TEST(TransferNaming, NumberedExtensions)
{
    EXPECT_EQ(numbered_extension(0), ".000");
    EXPECT_EQ(numbered_extension(7), ".007");
    EXPECT_EQ(numbered_extension(1000), ".1000");
    EXPECT_EQ(with_numbered_extension("/r/NAME", 7), "/r/NAME.007");
    EXPECT_EQ(with_numbered_extension("/r/NAME.008", 9), "/r/NAME.009");
    EXPECT_EQ(with_numbered_extension("/r/NAME.999", 1000), "/r/NAME.1000");
    EXPECT_EQ(with_numbered_extension("/r/NAME.tar.gz", 1), "/r/NAME.001");
    EXPECT_EQ(with_numbered_extension("/home/IN.BOX/ORDERS", 3), "/home/IN.BOX/ORDERS.003");
    EXPECT_EQ(with_numbered_extension("ORDERS", 3), "ORDERS.003");
    EXPECT_EQ(name_without_extension("/home/IN.BOX/ORDERS.004"), "ORDERS");
}

TEST(TransferNaming, ReceivedNameTakesTheFilterExtension)
{
    EXPECT_EQ(received_name_with_filter("/r/ORDERS", 1), "/r/ORDERS.DAT");
    EXPECT_EQ(received_name_with_filter("/r/ORDERS.", 1), "/r/ORDERS.DAT");
    EXPECT_EQ(received_name_with_filter("/r/ORDERS.TXT", 1), "/r/ORDERS.TXT");
    EXPECT_EQ(received_name_with_filter("/r/PROG", 2), "/r/PROG.PGK");
    EXPECT_EQ(received_name_with_filter("/r/IN.BOX/ORDERS", 5), "/r/IN.BOX/ORDERS.LBK");
}

TEST(TransferNaming, ExtensionSpinnerLimits)
{
    std::uint16_t n = 998;
    EXPECT_TRUE(spin_extension_number(n, true));
    EXPECT_EQ(n, 999);
    EXPECT_FALSE(spin_extension_number(n, true));
    EXPECT_EQ(n, 999);
    n = 2;
    EXPECT_TRUE(spin_extension_number(n, false));
    EXPECT_FALSE(spin_extension_number(n, false));
    EXPECT_EQ(n, 1);
}

TEST(TransferNaming, RowsOfEachLayout)
{
    EXPECT_EQ(sendreceive_rows(true, 1).size(), 6u);
    EXPECT_EQ(sendreceive_rows(true, 0),
              (std::vector<std::string>{"Filesize:", "Bytes Sent:", "Status:"}));
    EXPECT_EQ(sendreceive_rows(false, 1),
              (std::vector<std::string>{"Block Count:", "Byte Count:", "Errors:", "Status:"}));
    EXPECT_EQ(sendreceive_rows(false, 0), (std::vector<std::string>{"Byte Count:", "Status:"}));
}

TEST(TransferNaming, SettingsRowTexts)
{
    COMM_SETUP s;
    EXPECT_EQ(sendreceive_status_texts(s),
              (std::vector<std::string>{"DIRECT", "9600", "N81", "COM1", "XMODEM", "APPEND"}));
    s = COMM_SETUP{3, 57600, 7, 2, 2, 0, 1, 10, 1, 1, 0, ""};
    EXPECT_EQ(sendreceive_status_texts(s),
              (std::vector<std::string>{"MODEM", "57600", "E72", "COM3", "NONE", "INCREMENT"}));
    s.parity = 1;
    EXPECT_EQ(sendreceive_status_texts(s)[2], "O72");
    s.parity = 9;
    s.filemode = 4;
    EXPECT_EQ(sendreceive_status_texts(s)[2], "?72");
    EXPECT_EQ(sendreceive_status_texts(s)[5], "4");
}

class FileChoice : public CommTest {
protected:
    ScriptedFileDialogs dialogs;
    RecordingView view;
};

TEST_F(FileChoice, SendChoiceFillsTheFieldsAndRemembersTheFolder)
{
    dir.write("PROG.PGK", std::string(300, 'x'));
    directories.send_directory = "/start/";
    dialogs.answer(dir.file("PROG.PGK"));
    const auto chosen = choose_file_to_send(view);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->path, dir.file("PROG.PGK"));
    EXPECT_EQ(view.last(label_filename), "PROG.PGK");
    EXPECT_EQ(view.last(label_filesize), "300");
    EXPECT_EQ(view.last(label_blocks), "3");
    EXPECT_EQ(directories.send_directory, dir.path() + "/");
    const FileDialogRequest& r = dialogs.requests().at(0);
    EXPECT_EQ(r.title, "Enter Filename To Send");
    EXPECT_EQ(r.start_dir, "/start/");
    EXPECT_TRUE(r.file_must_exist);
    EXPECT_EQ(r.filters.size(), 8u);
    EXPECT_EQ(r.filters[0].description, "Kovra Files(*.PGK;*.LKK;*.CFK;*.LBK;*.DAT;*.TXT)");
}

TEST_F(FileChoice, CancelChangesNothing)
{
    directories.send_directory = "/start/";
    dialogs.answer(std::nullopt);
    EXPECT_FALSE(choose_file_to_send(view));
    EXPECT_EQ(directories.send_directory, "/start/");
    EXPECT_TRUE(view.values.empty());
}

TEST_F(FileChoice, ReceiveChoiceAddsTheFilterExtension)
{
    dialogs.answer(dir.file("ORDERS"), 1);
    const auto chosen = choose_file_to_receive(view, nullptr);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->path, dir.file("ORDERS.DAT"));
    EXPECT_EQ(view.last(label_filename), "ORDERS.DAT");
    const FileDialogRequest& r = dialogs.requests().at(0);
    EXPECT_EQ(r.title, "Enter Filename To Receive");
    EXPECT_TRUE(r.confirm_overwrite);
    EXPECT_EQ(r.filters.size(), 6u);
}

TEST_F(FileChoice, ACompletedNameThatExistsIsAskedAbout)
{
    dir.write("ORDERS.DAT", "old");
    dialogs.answer(dir.file("ORDERS"), 1);
    prompts.answer(Answer::No);
    EXPECT_FALSE(choose_file_to_receive(view, nullptr));
    EXPECT_EQ(prompts.boxes().at(0).text, "ORDERS.DAT already exists.\nDo you want to replace it?");
}

TEST_F(FileChoice, IncrementModeAsksForTheStartingNumber)
{
    auto_receive_flag = 1;
    comm_setup.filemode = 1;
    dialogs.answer(dir.file("BATCH"));
    std::uint16_t shown = 99;
    const auto chosen = choose_file_to_receive(view, [&](std::uint16_t n) {
        shown = n;
        return std::uint16_t{7};
    });
    ASSERT_TRUE(chosen);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(incr_file_ext, 7);
    EXPECT_EQ(chosen->path, dir.file("BATCH"));
    EXPECT_EQ(view.last(label_filename), "BATCH.007");
    const FileDialogRequest& r = dialogs.requests().at(0);
    EXPECT_EQ(r.title, "Enter Filename Without Extension To Receive");
    ASSERT_EQ(r.filters.size(), 1u);
    EXPECT_EQ(r.filters[0].description, "Increment File Name(*.)");
}

} // namespace
} // namespace kovra
