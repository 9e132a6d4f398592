// The flash upgrade window as a user drives it: the warning first, the
// file choice that takes only a sound upgrade file, the upgrade's line
// settings shown and in force while it is open with "&Setup" greyed, a whole
// upgrade to a terminal on the cable in memory, and the user's own settings
// back, in memory and in the Communication Setup dialog, on every way the
// window closes.

#include "app/gui_registry.h"
#include "comm/comm_setup.h"
#include "comm/comm_setup_dialog.h"
#include "comm/comm_state.h"
#include "comm/comm_test_support.h"
#include "comm/flash_terminal.h"
#include "comm/flash_upgrade.h"
#include "comm/flash_upgrade_window.h"
#include "comm/transfer_results.h"
#include "common/commands.h"
#include "common/directories.h"
#include "gui_test_helpers.h"
#include "shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <thread>

namespace kovra {
namespace {

using test::FlashTerminal;
using test::upgrade_file_bytes;

// The user's settings: nothing the upgrade would choose.
const COMM_SETUP user_settings{2, 9600, 7, 2, 1, 0, 2, 12, 1, 1, 1, "ATZ"};

class FlashUpgradeGui : public test::CommTest {
protected:
    FlashUpgradeGui()
    {
        comm_setup = user_settings;
        comm_hooks.make_device = [this] { return line->device(0); };
        directories.upgrade_directory = dir.path() + "/";
    }
    ~FlashUpgradeGui() override { test::close_modals(); }

    QStringList settings_row(SendReceiveWindow& w) const
    {
        QStringList out;
        for (int i = 0; i < 6; ++i)
            out << w.setting(i)->text();
        return out;
    }
    QStringList shown_labels(SendReceiveWindow& w) const
    {
        QStringList out;
        for (int i = 0; i < 6; ++i)
            if (!w.row_label(i)->isHidden())
                out << w.row_label(i)->text();
        return out;
    }
    // The Communication Setup dialog's lists as it opens now.
    std::map<std::string, QString> setup_dialog_shows()
    {
        std::map<std::string, QString> shown;
        test::when_modal([&](QWidget* d) {
            for (const char* name :
                 {"port", "baudrate", "databits", "stopbits", "parity", "protocol", "flow_control"})
                shown[name] = test::child<QComboBox>(d, name)->currentText();
            test::child<QPushButton>(d, "cancel")->click();
        });
        SETUPPROC(nullptr);
        return shown;
    }
    const std::map<std::string, QString> users_dialog = {
        {"port", "COM2"},  {"baudrate", "9600"}, {"databits", "7"},          {"stopbits", "2"},
        {"parity", "Odd"}, {"protocol", "NONE"}, {"flow_control", "RTS/CTS"}};

    // Runs the window's side here and the terminal on end 1.
    void with_terminal(const std::function<void()>& window_side, FlashTerminal& terminal)
    {
        auto d1 = line->device(1);
        ASSERT_TRUE(d1->open("terminal"));
        line->set_participants(2);
        std::thread t([&] {
            test::Peer p(*d1);
            terminal.run(p);
            line->leave();
        });
        window_side();
        line->leave();
        t.join();
        line->set_participants(1);
    }

    test::ScriptedFileDialogs dialogs;
};

TEST_F(FlashUpgradeGui, NoToTheWarningClosesTheWindowWithTheUsersSettingsBack)
{
    // The main window's "Upgrade Flash" command.
    register_all_commands();
    MainWindow main;
    main.show();
    prompts.answer(Answer::No);
    main.dispatch(cmd_upgrade_flash);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the window closed";
    ASSERT_EQ(prompts.boxes().size(), 1u);
    const auto& box = prompts.boxes()[0];
    EXPECT_EQ(box.text, "WARNING: The Kovra Portable will lose all program and data files.\n"
                        "Options will be reset to factory defaults. Continue?");
    EXPECT_EQ(box.caption, "Upgrade Flash");
    EXPECT_EQ(box.icon, Icon::Stop);
    EXPECT_EQ(box.buttons, Buttons::YesNo);
    EXPECT_TRUE(dialogs.requests().empty()) << "no file choice after No";
    EXPECT_EQ(comm_setup, user_settings);
    EXPECT_EQ(setup_dialog_shows(), users_dialog);
}

TEST_F(FlashUpgradeGui, WhileOpenTheUpgradesSettingsAreInForceAndSetupIsGreyed)
{
    FlashUpgradeWindow w;
    EXPECT_EQ(w.windowTitle(), "Upgrade Flash");
    EXPECT_EQ(w.action_button()->text(), "Send");
    EXPECT_FALSE(w.action_button()->isEnabled());
    EXPECT_TRUE(w.filename_field()->text().isEmpty());
    EXPECT_FALSE(w.setup_action()->isEnabled());
    EXPECT_EQ(w.setup_action()->text(), "&Setup");
    EXPECT_EQ(settings_row(w),
              (QStringList{"DIRECT", "38400", "N81", "COM2", "XMODEM", "INCREMENT"}));
    EXPECT_EQ(
        shown_labels(w),
        (QStringList{"Filesize:", "Blocks:", "Blocks Sent:", "Bytes Sent:", "Errors:", "Status:"}))
        << "the send-with-XMODEM layout, though the user's protocol is NONE";
    EXPECT_EQ(comm_setup.baudrate, 38400u);
    EXPECT_EQ(comm_setup.flow_control, 0u);
    EXPECT_EQ(comm_setup.xmodem_retries, 12u) << "the user's retries stay";
    EXPECT_EQ(backup_comm_setup, user_settings);
}

TEST_F(FlashUpgradeGui, YesOpensTheChoiceWhichTakesOnlyASoundFile)
{
    dir.write("KV117.UPG", upgrade_file_bytes(2049 - 6));
    auto bad = upgrade_file_bytes(3000);
    bad[10] ^= 1;
    dir.write("BAD.UPG", bad);
    FlashUpgradeWindow w;
    w.show();

    // The first choice is refused: nothing can be sent.
    prompts.answer(Answer::Yes);
    prompts.answer(Answer::Ok);
    dialogs.answer(dir.file("BAD.UPG"));
    w.warn();
    ASSERT_EQ(dialogs.requests().size(), 1u);
    const FileDialogRequest& r = dialogs.requests()[0];
    EXPECT_FALSE(dialogs.was_save()[0]);
    EXPECT_EQ(r.title, "Enter Filename To Send");
    ASSERT_EQ(r.filters.size(), 1u);
    EXPECT_EQ(r.filters[0].description, "Flash Upgrade Files(*.UPG)");
    EXPECT_EQ(r.filters[0].pattern, "*.upg");
    EXPECT_EQ(r.start_dir, dir.path() + "/");
    EXPECT_TRUE(r.file_must_exist);
    EXPECT_TRUE(r.path_must_exist);
    ASSERT_EQ(prompts.boxes().size(), 2u);
    EXPECT_EQ(prompts.boxes()[1].text, "Invalid Upgrade File");
    EXPECT_EQ(prompts.boxes()[1].caption, "Kovra Programmer");
    EXPECT_EQ(prompts.boxes()[1].icon, Icon::Stop);
    EXPECT_EQ(w.value("Status:"), "Flash Error");
    EXPECT_FALSE(w.action_button()->isEnabled());
    EXPECT_TRUE(w.filename_field()->text().isEmpty());

    // A sound file: its size, its 1024-byte blocks rounded up, "File OK".
    dialogs.answer(dir.file("KV117.UPG"));
    QTest::mouseClick(w.browse_button(), Qt::LeftButton);
    EXPECT_EQ(w.filename_field()->text(), "KV117.UPG");
    EXPECT_EQ(w.value("Filesize:"), "2049");
    EXPECT_EQ(w.value("Blocks:"), "3");
    EXPECT_EQ(w.value("Status:"), "File OK");
    EXPECT_TRUE(w.action_button()->isEnabled());
    EXPECT_EQ(w.chosen_path(), dir.file("KV117.UPG"));

    // A refused file after it leaves the sound one to be sent.
    prompts.answer(Answer::Ok);
    dialogs.answer(dir.file("BAD.UPG"));
    w.browse();
    EXPECT_EQ(w.value("Status:"), "Flash Error");
    EXPECT_EQ(w.chosen_path(), dir.file("KV117.UPG"));
    EXPECT_EQ(w.filename_field()->text(), "KV117.UPG");
    EXPECT_TRUE(w.action_button()->isEnabled());

    // Cancel in the dialog changes nothing.
    dialogs.answer(std::nullopt);
    w.browse();
    EXPECT_EQ(w.value("Status:"), "Flash Error");
    EXPECT_EQ(w.chosen_path(), dir.file("KV117.UPG"));
}

TEST_F(FlashUpgradeGui, SendsTheFileAndTheCloseBoxWaitsForTheEnd)
{
    const auto file = upgrade_file_bytes(5000);
    dir.write("KV117.UPG", file);
    FlashUpgradeWindow w;
    w.show();
    dialogs.answer(dir.file("KV117.UPG"));
    w.browse();
    ASSERT_TRUE(w.action_button()->isEnabled());

    struct {
        bool seen = false;
        QString action;
        bool exit_enabled = true, browse_enabled = true, setup_enabled = true;
        bool visible_after_close = false;
    } during;
    QObject::connect(&w, &SendReceiveWindow::value_shown,
                     [&](const QString& label, const QString& text) {
                         if (during.seen || label != "Status:" || text != "Sending")
                             return;
                         during.seen = true;
                         during.action = w.action_button()->text();
                         during.exit_enabled = w.exit_button()->isEnabled();
                         during.browse_enabled = w.browse_button()->isEnabled();
                         during.setup_enabled = w.setup_action()->isEnabled();
                         w.close();
                         QTest::keyClick(&w, Qt::Key_Escape);
                         during.visible_after_close = w.isVisible();
                     });
    FlashTerminal terminal;
    with_terminal([&] { QTest::mouseClick(w.action_button(), Qt::LeftButton); }, terminal);
    ASSERT_TRUE(during.seen);
    EXPECT_EQ(during.action, "Cancel");
    EXPECT_FALSE(during.exit_enabled);
    EXPECT_FALSE(during.browse_enabled);
    EXPECT_FALSE(during.setup_enabled);
    EXPECT_TRUE(during.visible_after_close) << "the close box is ignored during the transfer";
    EXPECT_EQ(comm_setup.baudrate, 38400u) << "the settings stay forced during the transfer";

    EXPECT_EQ(w.value("Status:"), "Completed");
    EXPECT_EQ(w.value("Blocks Sent:"), "5");
    EXPECT_EQ(w.value("Bytes Sent:"), "5120");
    EXPECT_EQ(w.action_button()->text(), "Send");
    EXPECT_TRUE(w.exit_button()->isEnabled());
    EXPECT_FALSE(w.setup_action()->isEnabled()) << "greyed for as long as the window is open";
    ASSERT_EQ(terminal.packets.size(), 5u);
    EXPECT_EQ(std::vector<std::uint8_t>(terminal.image.begin(), terminal.image.begin() + 5006),
              file);
    EXPECT_EQ(line->settings(0).baud_rate, 38400u);
    EXPECT_FALSE(line->settings(0).rts_cts);

    QTest::mouseClick(w.exit_button(), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(comm_setup, user_settings);
    EXPECT_EQ(setup_dialog_shows(), users_dialog);
}

TEST_F(FlashUpgradeGui, EveryWayOfClosingGivesTheUsersSettingsBack)
{
    {
        FlashUpgradeWindow w;
        w.show();
        w.close(); // the close box
        EXPECT_EQ(comm_setup, user_settings) << "close box";
    }
    {
        FlashUpgradeWindow w;
        w.show();
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_EQ(comm_setup, user_settings) << "Escape";
    }
    {
        // The window destroyed without closing, as when the program quits
        // while it is open.
        FlashUpgradeWindow w;
        w.show();
        EXPECT_EQ(comm_setup.baudrate, 38400u);
    }
    EXPECT_EQ(comm_setup, user_settings) << "destroyed";
    {
        // Yes, then Cancel in the file choice, then Exit.
        prompts.answer(Answer::Yes);
        dialogs.answer(std::nullopt);
        test::when_up(
            [this]() -> QWidget* {
                // Once the warning was answered and the choice cancelled.
                QWidget* w = QApplication::activeModalWidget();
                return w && w->objectName() == "UPGRADEPROC" && !dialogs.requests().empty()
                           ? w
                           : nullptr;
            },
            [](QWidget* w) { test::child<QPushButton>(w, "exit")->click(); }, "the upgrade window");
        UPGRADEPROC(nullptr);
        EXPECT_EQ(dialogs.requests().size(), 1u);
        EXPECT_EQ(comm_setup, user_settings) << "Exit";
    }
    EXPECT_EQ(setup_dialog_shows(), users_dialog);
}

} // namespace
} // namespace kovra
