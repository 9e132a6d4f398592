// The Auto Receive command of the main window: the send/receive window in
// its auto-receive form, its file choice with the starting number, files
// received one after another until Cancel, and the receive log shown under
// the rows as LOG.TXT records it, with what keeps it from being written.

#include "app/gui_registry.h"
#include "comm/comm_setup.h"
#include "comm/comm_state.h"
#include "comm/comm_test_support.h"
#include "comm/extension_number_dialog.h"
#include "comm/receive_log.h"
#include "comm/send_receive_window.h"
#include "comm/transfer_results.h"
#include "comm/xmodem.h"
#include "common/commands.h"
#include "gui_test_helpers.h"
#include "shell/main_window.h"
#include "widgets/qt_number_edit.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <sys/stat.h>
#include <thread>

namespace kovra {
namespace {

using test::pattern_bytes;

class AutoReceiveGui : public test::CommTest {
protected:
    AutoReceiveGui()
    {
        comm_hooks.make_device = [this] { return line->device(0); };
    }
    ~AutoReceiveGui() override { test::close_modals(); }

    // The window on this thread, a terminal on end 1 of the cable.
    void with_peer(const std::function<void()>& window_side,
                   const std::function<void(SerialDevice&)>& peer)
    {
        auto d1 = line->device(1);
        ASSERT_TRUE(d1->open("peer"));
        line->set_participants(2);
        std::thread t([&] {
            peer(*d1);
            line->leave();
        });
        window_side();
        line->leave();
        t.join();
        line->set_participants(1);
    }
    // A terminal sending files one after another, as our own sender.
    static void terminal_sends(SerialDevice& port, const std::vector<std::string>& files)
    {
        for (const std::string& f : files) {
            HeadlessTransferView view;
            EXPECT_EQ(xmodem_send_file(view, port, f), transfer_completed) << f;
        }
    }
    // Cancels a while into the wait for the reception after `receptions`,
    // once the window has repainted its fields: what they show then is what
    // the user sees between files.
    void cancel_after(SendReceiveWindow* w, int receptions)
    {
        QObject::connect(w, &SendReceiveWindow::value_shown,
                         [this, w, receptions](const QString& label, const QString& text) {
                             if (label != "Status:" || text != "Waiting" || ++waits <= receptions)
                                 return;
                             QTimer::singleShot(300, w, [this, w] {
                                 counts_between_files =
                                     w->value("Block Count:") + "/" + w->value("Byte Count:");
                                 w->action_button()->click();
                             });
                         });
    }
    QStringList pane_lines(SendReceiveWindow* w) const
    {
        return w->log_pane()->toPlainText().split('\n');
    }

    test::ScriptedFileDialogs dialogs;
    int waits = 0;
    QString counts_between_files = "not looked at";
};

TEST_F(AutoReceiveGui, TheMainWindowsAutoReceiveNumbersFilesUntilCancelAndLogsThem)
{
    comm_setup.filemode = 1;
    dir.write("a.dat", pattern_bytes(300, 1));
    dir.write("b.dat", pattern_bytes(1000, 2));
    register_all_commands();
    MainWindow main;
    main.show();
    dialogs.answer(dir.file("NAME"));
    bool ran = false;
    QStringList pane, flags;
    QString title, problem_shown, filename, status;
    test::when_modal_is<ExtensionStartDialog>([&](ExtensionStartDialog* d) {
        for (int i = 0; i < 7; ++i)
            d->arrows()->up_arrow()->click();
        d->ok_button()->click();
        test::when_modal_is<SendReceiveWindow>([&](SendReceiveWindow* w) {
            ran = true;
            title = w->windowTitle();
            flags << QString::number(auto_receive_flag);
            cancel_after(w, 2);
            w->action_button()->click(); // runs until the click on Cancel
            pane = pane_lines(w);
            problem_shown = w->log_problem_label()->isVisible() ? "shown" : "hidden";
            filename = w->filename_field()->text();
            status = w->value("Status:");
        });
    });
    with_peer([&] { main.dispatch(cmd_auto_receive); },
              [&](SerialDevice& port) {
                  terminal_sends(port, {dir.file("a.dat"), dir.file("b.dat")});
              });
    ASSERT_TRUE(ran);
    EXPECT_EQ(title, "Auto Receive File");
    EXPECT_EQ(flags, QStringList{"1"});
    EXPECT_EQ(auto_receive_flag, 0) << "set back when the window closed";
    EXPECT_EQ(dialogs.requests()[0].title, "Enter Filename Without Extension To Receive");
    EXPECT_EQ(dir.read_bytes("NAME.007"), pattern_bytes(300, 1));
    EXPECT_EQ(dir.read_bytes("NAME.008"), pattern_bytes(1000, 2));
    EXPECT_EQ(filename, "NAME.009");
    EXPECT_EQ(status, "User Abort");
    // The next reception begins with empty counts: the one before is its
    // line.
    EXPECT_EQ(counts_between_files.toStdString(), "/");

    const std::string log = dir.read("LOG.TXT");
    ASSERT_EQ(log.rfind(log_heading(), 0), 0u);
    const QStringList logged =
        QString::fromStdString(log.substr(log_heading().size())).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(logged.size(), 2);
    EXPECT_TRUE(logged[0].endsWith("NAME.007     384    OK")) << logged[0].toStdString();
    EXPECT_TRUE(logged[1].endsWith("NAME.008     1024   OK")) << logged[1].toStdString();
    // The pane: the log's columns, then its lines as written.
    ASSERT_EQ(pane.size(), 4);
    EXPECT_TRUE(pane[0].startsWith("DATE       CONNECT  DISCONNECT BAUD"));
    EXPECT_TRUE(pane[1].startsWith("---------- -------- ----------"));
    EXPECT_EQ(pane.mid(2), logged);
    EXPECT_EQ(problem_shown, "hidden");
}

TEST_F(AutoReceiveGui, ALogThatCannotBeWrittenIsToldInTheWindowAndTheFilesStillCome)
{
    comm_setup.filemode = 0;
    ASSERT_EQ(::mkdir(dir.file("LOG.TXT").c_str(), 0755), 0);
    dir.write("a.dat", pattern_bytes(200, 3));
    auto_receive_flag = 1;
    SendReceiveWindow w(sendreceive_receive);
    w.show();
    dialogs.answer(dir.file("ALL.DAT"), 1);
    w.browse();
    EXPECT_EQ(dialogs.requests()[0].title, "Enter Filename To Receive");
    EXPECT_EQ(w.filename_field()->text(), "ALL.DAT");
    cancel_after(&w, 2);
    with_peer([&] { w.action_button()->click(); },
              [&](SerialDevice& port) {
                  terminal_sends(port, {dir.file("a.dat"), dir.file("a.dat")});
              });
    auto twice = pattern_bytes(200, 3);
    const auto once = twice;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(dir.read_bytes("ALL.DAT"), twice) << "both appended to the one file";
    EXPECT_TRUE(w.log_problem_label()->isVisible());
    EXPECT_EQ(w.log_problem_label()->text().toStdString(),
              "The receive log " + dir.file("LOG.TXT") +
                  " could not be opened (Is a directory); the files are received all the same.");
    EXPECT_EQ(pane_lines(&w).size(), 4) << "the lines are shown all the same";
    EXPECT_TRUE(prompts.boxes().empty()) << "no message box stops an unattended receive";
    EXPECT_EQ(w.value("Status:"), "User Abort");
    EXPECT_FALSE(w.transferring());
}

TEST_F(AutoReceiveGui, AReceiveWindowHasNoLogPane)
{
    SendReceiveWindow w(sendreceive_receive);
    EXPECT_EQ(w.windowTitle(), "Receive File");
    EXPECT_EQ(w.log_pane(), nullptr);
    EXPECT_EQ(w.findChild<QPlainTextEdit*>(), nullptr);
}

} // namespace
} // namespace kovra
