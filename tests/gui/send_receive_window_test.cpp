// The send/receive window as a user drives it: the file choice it opens at
// once, its layouts and settings row, "&Setup", and whole transfers through
// a cable in memory to this program's own receiver and sender at the other
// end, with the action button turned into Cancel, the controls disabled and
// the close box ignored while they run; the command-line send that closes
// the window and ends the program.

#include "app/gui_registry.h"
#include "comm/ascii_transfer.h"
#include "comm/comm_setup.h"
#include "comm/comm_state.h"
#include "comm/comm_test_support.h"
#include "comm/extension_number_dialog.h"
#include "comm/send_receive_window.h"
#include "comm/transfer_naming.h"
#include "comm/transfer_results.h"
#include "comm/xmodem.h"
#include "common/commands.h"
#include "common/directories.h"
#include "common/shell_state.h"
#include "gui_test_helpers.h"
#include "shell/main_window.h"
#include "widgets/qt_number_edit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <map>
#include <memory>
#include <thread>

namespace kovra {
namespace {

using test::pattern_bytes;

// A program file's bytes that no receiver mistakes for a stated size: the
// kind letter slot holds no kind letter.
std::vector<std::uint8_t> file_bytes(std::size_t size, unsigned seed)
{
    std::vector<std::uint8_t> v = pattern_bytes(size, seed);
    if (v.size() > 4)
        v[4] = 'x';
    return v;
}

// Calls back for every window that is shown while it lives.
class ShowWatcher : public QObject {
public:
    explicit ShowWatcher(std::function<void(QWidget*)> shown) : shown_(std::move(shown))
    {
        qApp->installEventFilter(this);
    }
    ~ShowWatcher() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            shown_(static_cast<QWidget*>(watched));
        return false;
    }

private:
    std::function<void(QWidget*)> shown_;
};

class SendReceiveGui : public test::CommTest {
protected:
    SendReceiveGui()
    {
        comm_hooks.make_device = [this] { return line->device(0); };
    }
    ~SendReceiveGui() override { test::close_modals(); }

    // Runs the window's side on this thread and a peer on end 1 of the
    // cable. The line's time moves only while both wait, so the peer stands
    // still while the window handles its events; once the window's side is
    // over it leaves the line to the peer.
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

    QStringList shown_labels(SendReceiveWindow& w) const
    {
        QStringList out;
        for (int i = 0; i < 6; ++i)
            if (!w.row_label(i)->isHidden())
                out << w.row_label(i)->text();
        return out;
    }
    QStringList settings_row(SendReceiveWindow& w) const
    {
        QStringList out;
        for (int i = 0; i < 6; ++i)
            out << w.setting(i)->text();
        return out;
    }

    // What the window looked like while its transfer ran.
    struct DuringTransfer {
        bool seen = false;
        QString action;
        bool action_enabled = false;
        bool exit_enabled = true;
        bool browse_enabled = true;
        bool setup_enabled = true;
        bool visible_after_close = false;
    };
    // Looks once, when the status first reads `status`, and tries to close
    // the window then by its close box and by Escape.
    void watch(SendReceiveWindow& w, DuringTransfer& seen, const QString& status)
    {
        QObject::connect(&w, &SendReceiveWindow::value_shown,
                         [&w, &seen, status](const QString& label, const QString& text) {
                             if (seen.seen || label != "Status:" || text != status)
                                 return;
                             seen.seen = true;
                             seen.action = w.action_button()->text();
                             seen.action_enabled = w.action_button()->isEnabled();
                             seen.exit_enabled = w.exit_button()->isEnabled();
                             seen.browse_enabled = w.browse_button()->isEnabled();
                             seen.setup_enabled = w.setup_action()->isEnabled();
                             w.close();
                             QTest::keyClick(&w, Qt::Key_Escape);
                             seen.visible_after_close = w.isVisible();
                         });
    }

    test::ScriptedFileDialogs dialogs;
};

TEST_F(SendReceiveGui, ASendWindowOffersTheOpenDialogAtOnceAndCancelLeavesItWaiting)
{
    directories.send_directory = dir.path() + "/";
    SendReceiveWindow w(sendreceive_send);
    dialogs.answer(std::nullopt);
    w.start();
    QApplication::processEvents();
    ASSERT_EQ(dialogs.requests().size(), 1u);
    const FileDialogRequest& r = dialogs.requests()[0];
    EXPECT_FALSE(dialogs.was_save()[0]);
    EXPECT_EQ(r.title, "Enter Filename To Send");
    EXPECT_EQ(r.start_dir, dir.path() + "/");
    EXPECT_TRUE(r.file_must_exist);
    ASSERT_EQ(r.filters.size(), 8u);
    EXPECT_EQ(r.filters[0].description, "Kovra Files(*.PGK;*.LKK;*.CFK;*.LBK;*.DAT;*.TXT)");
    EXPECT_EQ(r.initial_filter, 0);
    EXPECT_EQ(w.windowTitle(), "Send File");
    EXPECT_EQ(w.action_button()->text(), "Send");
    EXPECT_FALSE(w.action_button()->isEnabled());
    EXPECT_TRUE(w.filename_field()->text().isEmpty());
    // Only the action button is a default button.
    EXPECT_TRUE(w.action_button()->isDefault());
    EXPECT_FALSE(w.exit_button()->autoDefault());
    EXPECT_FALSE(w.browse_button()->autoDefault());
}

TEST_F(SendReceiveGui, TheRowsFollowTheDirectionAndTheProtocol)
{
    struct Case {
        int action_flag;
        std::uint32_t protocol;
        QStringList labels;
    };
    const Case cases[] = {
        {sendreceive_send,
         1,
         {"Filesize:", "Blocks:", "Blocks Sent:", "Bytes Sent:", "Errors:", "Status:"}},
        {sendreceive_send, 0, {"Filesize:", "Bytes Sent:", "Status:"}},
        {sendreceive_receive, 1, {"Block Count:", "Byte Count:", "Errors:", "Status:"}},
        {sendreceive_receive, 0, {"Byte Count:", "Status:"}},
    };
    for (const Case& c : cases) {
        comm_setup.protocol = c.protocol;
        SendReceiveWindow w(c.action_flag);
        EXPECT_EQ(shown_labels(w), c.labels) << c.action_flag << " " << c.protocol;
    }
}

TEST_F(SendReceiveGui, TitlesAndTheSettingsRow)
{
    SendReceiveWindow defaults(sendreceive_receive);
    EXPECT_EQ(defaults.windowTitle(), "Receive File");
    EXPECT_EQ(defaults.action_button()->text(), "Receive");
    EXPECT_EQ(settings_row(defaults),
              (QStringList{"DIRECT", "9600", "N81", "COM1", "XMODEM", "APPEND"}));

    comm_setup = COMM_SETUP{2, 19200, 7, 2, 2, 0, 1, 10, 1, 1, 0, "ATZ"};
    auto_receive_flag = 1;
    SendReceiveWindow w(sendreceive_receive);
    EXPECT_EQ(w.windowTitle(), "Auto Receive File");
    EXPECT_EQ(settings_row(w), (QStringList{"MODEM", "19200", "E72", "COM2", "NONE", "INCREMENT"}));
    comm_setup.parity = 1;
    comm_setup.databits = 8;
    comm_setup.stopbits = 1;
    w.update_sendreceive_status();
    EXPECT_EQ(w.setting(2)->text(), "O81");
}

TEST_F(SendReceiveGui, SetupWithOkLaysTheRowsOutAgainAndValuesStayWithTheirLabels)
{
    comm_setup.protocol = 0;
    dir.write("ORDERS.PGK", file_bytes(300, 3));
    SendReceiveWindow w(sendreceive_send);
    dialogs.answer(dir.file("ORDERS.PGK"));
    w.browse();
    EXPECT_EQ(w.filename_field()->text(), "ORDERS.PGK");
    EXPECT_EQ(w.value("Filesize:"), "300");
    EXPECT_TRUE(w.action_button()->isEnabled());

    test::when_modal([](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Communication Setup");
        test::child<QComboBox>(d, "protocol")->setCurrentIndex(1);
        test::child<QPushButton>(d, "cancel")->click();
    });
    w.setup_action()->trigger();
    EXPECT_EQ(shown_labels(w).size(), 3);
    EXPECT_EQ(w.setting(4)->text(), "NONE");

    test::when_modal([](QWidget* d) {
        test::child<QComboBox>(d, "protocol")->setCurrentIndex(1);
        test::child<QPushButton>(d, "ok")->click();
    });
    w.setup_action()->trigger();
    EXPECT_EQ(comm_setup.protocol, 1u);
    EXPECT_EQ(shown_labels(w).size(), 6);
    EXPECT_EQ(w.setting(4)->text(), "XMODEM");
    EXPECT_EQ(w.value("Filesize:"), "300");
    EXPECT_EQ(w.value("Blocks:"), ""); // until a file is chosen again
    EXPECT_EQ(w.filename_field()->text(), "ORDERS.PGK");

    dialogs.answer(dir.file("ORDERS.PGK"));
    w.browse();
    EXPECT_EQ(w.value("Blocks:"), "3");
}

TEST_F(SendReceiveGui, SendsAFileToOurReceiverAndReceivesItBack)
{
    const auto data = file_bytes(1000, 5);
    dir.write("ORDERS.PGK", data);
    {
        SendReceiveWindow w(sendreceive_send);
        w.show();
        dialogs.answer(dir.file("ORDERS.PGK"));
        w.browse();
        EXPECT_EQ(w.value("Filesize:"), "1000");
        EXPECT_EQ(w.value("Blocks:"), "8");
        DuringTransfer seen;
        watch(w, seen, "Sending");
        int peer_result = 99;
        with_peer([&] { QTest::mouseClick(w.action_button(), Qt::LeftButton); },
                  [&](SerialDevice& port) {
                      HeadlessTransferView view;
                      peer_result = xmodem_receive_file(view, port, dir.file("got.pgk"));
                  });
        ASSERT_TRUE(seen.seen);
        EXPECT_EQ(seen.action, "Cancel");
        EXPECT_TRUE(seen.action_enabled);
        EXPECT_FALSE(seen.exit_enabled);
        EXPECT_FALSE(seen.browse_enabled);
        EXPECT_FALSE(seen.setup_enabled);
        EXPECT_TRUE(seen.visible_after_close);

        EXPECT_EQ(peer_result, transfer_completed);
        EXPECT_EQ(dir.read_bytes("got.pgk"), data);
        EXPECT_EQ(w.value("Status:"), "Completed");
        EXPECT_EQ(w.value("Blocks Sent:"), "8");
        EXPECT_EQ(w.value("Bytes Sent:"), "1024");
        EXPECT_EQ(w.value("Errors:"), "0");
        EXPECT_EQ(w.action_button()->text(), "Send");
        EXPECT_TRUE(w.exit_button()->isEnabled());
        EXPECT_TRUE(w.browse_button()->isEnabled());
        EXPECT_TRUE(w.setup_action()->isEnabled());
        EXPECT_FALSE(w.transferring());
        EXPECT_GE(prompts.beeps(), 1);
        EXPECT_TRUE(w.isVisible());
        w.close();
        EXPECT_FALSE(w.isVisible()); // closes once the transfer is over
    }
    fresh_line();
    {
        SendReceiveWindow w(sendreceive_receive);
        w.show();
        // Typed without an extension, with the program files' filter.
        dialogs.answer(dir.file("BACK"), 2);
        w.browse();
        ASSERT_EQ(dialogs.requests().size(), 2u);
        EXPECT_TRUE(dialogs.was_save()[1]);
        EXPECT_EQ(dialogs.requests()[1].title, "Enter Filename To Receive");
        EXPECT_EQ(w.filename_field()->text(), "BACK.PGK");
        EXPECT_EQ(w.chosen_path(), dir.file("BACK.PGK"));
        DuringTransfer seen;
        watch(w, seen, "Receiving");
        int peer_result = 99;
        with_peer([&] { QTest::mouseClick(w.action_button(), Qt::LeftButton); },
                  [&](SerialDevice& port) {
                      HeadlessTransferView view;
                      peer_result = xmodem_send_file(view, port, dir.file("got.pgk"));
                  });
        ASSERT_TRUE(seen.seen);
        EXPECT_EQ(seen.action, "Cancel");
        EXPECT_FALSE(seen.exit_enabled);
        EXPECT_FALSE(seen.browse_enabled);
        EXPECT_FALSE(seen.setup_enabled);
        EXPECT_TRUE(seen.visible_after_close);
        EXPECT_EQ(peer_result, transfer_completed);
        EXPECT_EQ(dir.read_bytes("BACK.PGK"), data);
        EXPECT_EQ(w.value("Status:"), "Completed");
        EXPECT_EQ(w.value("Block Count:"), "8");
        EXPECT_EQ(w.value("Byte Count:"), "1024");
        EXPECT_EQ(w.action_button()->text(), "Receive");
        EXPECT_TRUE(w.exit_button()->isEnabled());
    }
}

TEST_F(SendReceiveGui, ThePlainTransferGoesBothWaysToo)
{
    comm_setup.protocol = 0;
    const auto data = file_bytes(700, 9);
    dir.write("ITEMS.TXT", data);
    SendReceiveWindow w(sendreceive_send);
    dialogs.answer(dir.file("ITEMS.TXT"));
    w.browse();
    int peer_result = 99;
    with_peer([&] { w.action_button()->click(); },
              [&](SerialDevice& port) {
                  HeadlessTransferView view;
                  peer_result = ascii_receive_file(view, port, dir.file("got.txt"));
              });
    EXPECT_EQ(w.value("Status:"), "Completed");
    EXPECT_EQ(w.value("Bytes Sent:"), "700");
    EXPECT_EQ(peer_result, transfer_completed);
    EXPECT_EQ(dir.read_bytes("got.txt"), data);
}

TEST_F(SendReceiveGui, CancelStopsASendAndTheSameFileCanBeSentAgain)
{
    const auto data = file_bytes(64 * 1024, 11);
    dir.write("BIG.LBK", data);
    SendReceiveWindow w(sendreceive_send);
    dialogs.answer(dir.file("BIG.LBK"));
    w.browse();
    QObject::connect(&w, &SendReceiveWindow::value_shown, [&w](const QString& l, const QString& t) {
        if (l == "Blocks Sent:" && t == "3")
            QTest::mouseClick(w.action_button(), Qt::LeftButton);
    });
    int peer_result = 99;
    with_peer([&] { w.action_button()->click(); },
              [&](SerialDevice& port) {
                  HeadlessTransferView view;
                  peer_result = xmodem_receive_file(view, port, dir.file("got.lbk"));
              });
    EXPECT_EQ(w.value("Status:"), "User Abort");
    EXPECT_EQ(peer_result, transfer_user_abort);
    EXPECT_LT(dir.read_bytes("got.lbk").size(), data.size());
    EXPECT_EQ(w.action_button()->text(), "Send");
    EXPECT_TRUE(w.exit_button()->isEnabled());

    // The same file again, this time to the end.
    fresh_line();
    QObject::disconnect(&w, &SendReceiveWindow::value_shown, nullptr, nullptr);
    with_peer([&] { w.action_button()->click(); },
              [&](SerialDevice& port) {
                  HeadlessTransferView view;
                  peer_result = xmodem_receive_file(view, port, dir.file("got.lbk"));
              });
    EXPECT_EQ(w.value("Status:"), "Completed");
    EXPECT_EQ(dir.read_bytes("got.lbk"), data);
}

TEST_F(SendReceiveGui, TheNoteBesideTheStatusTellsWhatTheStatusDoesNot)
{
    using namespace xmodem;
    const auto beside_status = [](SendReceiveWindow& w) {
        w.layout()->activate();
        const QRect note = w.note_label()->geometry();
        for (int i = 0; i < 6; ++i) {
            if (w.row_label(i)->text() == "Status:")
                return w.note_label()->isVisibleTo(&w) &&
                       std::abs(note.center().y() - w.row_value(i)->geometry().center().y()) < 6 &&
                       note.left() >= w.row_value(i)->geometry().right();
        }
        return false;
    };
    // A receiver that never answers the EOT: the file arrived all the same.
    dir.write("SHORT.PGK", file_bytes(200, 5));
    {
        SendReceiveWindow w(sendreceive_send);
        w.show();
        dialogs.answer(dir.file("SHORT.PGK"));
        w.browse();
        with_peer([&] { w.action_button()->click(); },
                  [&](SerialDevice& port) {
                      test::Peer p(port);
                      p.send('C');
                      for (int block = 0; block < 2; ++block) {
                          ASSERT_TRUE(p.expect(SOH, 6000));
                          for (int i = 1; i < 133; ++i)
                              p.next(1000);
                          p.send(ACK);
                      }
                      while (p.next(3000) >= 0) {
                      }
                  });
        EXPECT_EQ(w.value("Status:"), "Completed");
        EXPECT_EQ(w.note_label()->text(), "The receiver did not confirm the end.");
        EXPECT_TRUE(beside_status(w));
        // The next transfer starts without it.
        fresh_line();
        with_peer([&] { w.action_button()->click(); },
                  [&](SerialDevice& port) {
                      HeadlessTransferView view;
                      xmodem_receive_file(view, port, dir.file("again.pgk"));
                  });
        EXPECT_EQ(w.value("Status:"), "Completed");
        EXPECT_FALSE(w.note_label()->isVisibleTo(&w));
    }
    // A receive that the sender cancels after one block.
    fresh_line();
    {
        SendReceiveWindow w(sendreceive_receive);
        w.show();
        dialogs.answer(dir.file("BACK.PGK"), 3);
        w.browse();
        with_peer([&] { w.action_button()->click(); },
                  [&](SerialDevice& port) {
                      test::Peer p(port);
                      ASSERT_TRUE(p.expect('C', 3000));
                      p.send(test::crc_packet(1, file_bytes(128, 6)));
                      ASSERT_EQ(p.next(3000), ACK);
                      p.send({CAN, CAN});
                      p.next(3000);
                  });
        EXPECT_EQ(w.value("Status:"), "User Abort");
        EXPECT_EQ(w.note_label()->text(), "Incomplete file kept as BACK.PGK.partial");
        EXPECT_TRUE(beside_status(w));
        EXPECT_FALSE(dir.exists("BACK.PGK"));
        EXPECT_EQ(dir.read_bytes("BACK.PGK.partial"), file_bytes(128, 6));
    }
    // The adapter unplugged after the second block of a receive.
    fresh_line();
    {
        SendReceiveWindow w(sendreceive_receive);
        w.show();
        dialogs.answer(dir.file("GONE.PGK"), 3);
        w.browse();
        with_peer([&] { w.action_button()->click(); },
                  [&](SerialDevice& port) {
                      test::Peer p(port);
                      ASSERT_TRUE(p.expect('C', 3000));
                      for (std::uint32_t n = 1; n <= 2; ++n) {
                          p.send(test::crc_packet(n, file_bytes(128, 6 + n)));
                          ASSERT_EQ(p.next(3000), ACK);
                      }
                      line->hang_up(0);
                  });
        EXPECT_EQ(w.value("Status:"), "Transmit Error");
        EXPECT_EQ(w.note_label()->text(), "The serial device /dev/ttyS0 has gone: was it "
                                          "unplugged? Incomplete file kept as GONE.PGK.partial");
        EXPECT_TRUE(beside_status(w));
        EXPECT_FALSE(dir.exists("GONE.PGK"));
    }
}

TEST_F(SendReceiveGui, CancelEndsAPlainReceiveThatNothingArrivesFor)
{
    comm_setup.protocol = 0;
    SendReceiveWindow w(sendreceive_receive);
    dialogs.answer(dir.file("NOTHING.TXT"));
    w.browse();
    // What the field shows a while into the wait: the window repaints its
    // fields during a transfer, a few times a second.
    QString shown_while_waiting;
    QObject::connect(&w, &SendReceiveWindow::value_shown,
                     [&w, &shown_while_waiting](const QString& l, const QString& t) {
                         if (l == "Status:" && t == "Waiting")
                             QTimer::singleShot(250, &w, [&w, &shown_while_waiting] {
                                 shown_while_waiting = w.value("Status:");
                                 w.action_button()->click();
                             });
                     });
    // The terminal never sends; only Cancel can end this.
    line->set_participants(1);
    auto d1 = line->device(1);
    ASSERT_TRUE(d1->open("silent"));
    w.action_button()->click();
    // The time waited so far, and no limit: only Cancel ends this wait.
    EXPECT_TRUE(
        QRegularExpression("^Waiting [0-9]+:[0-5][0-9]$").match(shown_while_waiting).hasMatch())
        << shown_while_waiting.toStdString();
    EXPECT_EQ(w.value("Status:"), "User Abort");
    EXPECT_EQ(w.action_button()->text(), "Receive");
    EXPECT_FALSE(w.transferring());
}

TEST_F(SendReceiveGui, APortThatCannotBeOpenedLeavesTheWindowReady)
{
    dir.write("ORDERS.PGK", file_bytes(200, 2));
    SendReceiveWindow w(sendreceive_send);
    dialogs.answer(dir.file("ORDERS.PGK"));
    w.browse();
    // A transfer that went well first: its "Completed" must not stay.
    with_peer([&] { w.action_button()->click(); },
              [&](SerialDevice& port) {
                  HeadlessTransferView view;
                  xmodem_receive_file(view, port, dir.file("got.pgk"));
              });
    ASSERT_EQ(w.value("Status:"), "Completed");
    line->refuse_open(true);
    prompts.answer(Answer::Ok);
    w.action_button()->click();
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, "Error Opening Com Port.");
    EXPECT_EQ(prompts.boxes()[0].caption, "Kovra Programmer");
    EXPECT_EQ(w.action_button()->text(), "Send");
    EXPECT_TRUE(w.action_button()->isEnabled());
    EXPECT_TRUE(w.exit_button()->isEnabled());
    EXPECT_EQ(w.value("Status:"), "Error Opening Com Port.");
    EXPECT_EQ(w.value("Blocks Sent:"), "");
    EXPECT_EQ(w.value("Filesize:"), "200");
    w.show();
    w.exit_button()->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), 1);
}

// Every text the status field shows, in order.
std::shared_ptr<QStringList> record_status(SendReceiveWindow& w)
{
    auto texts = std::make_shared<QStringList>();
    for (int i = 0; i < 6; ++i) {
        if (w.row_label(i)->text() == "Status:")
            QObject::connect(w.row_value(i), &QLineEdit::textChanged,
                             [texts](const QString& t) { texts->append(t); });
    }
    return texts;
}

// The seconds of the waiting texts, which must count up one by one from 0
// and each name the limit; -1 when a text breaks the pattern.
std::vector<int> waited_seconds(const QStringList& texts, const QString& limit)
{
    const QRegularExpression waiting("^Waiting ([0-9]+):([0-5][0-9])" +
                                     (limit.isEmpty() ? QString() : " of " + limit) + "$");
    std::vector<int> seconds;
    for (const QString& t : texts) {
        if (!t.startsWith("Waiting"))
            continue;
        const QRegularExpressionMatch m = waiting.match(t);
        seconds.push_back(m.hasMatch() ? m.captured(1).toInt() * 60 + m.captured(2).toInt() : -1);
    }
    return seconds;
}

void expect_counting_up(const std::vector<int>& seconds, int last_at_least, int last_at_most,
                        const std::string& what)
{
    ASSERT_FALSE(seconds.empty()) << what;
    for (std::size_t i = 0; i < seconds.size(); ++i)
        EXPECT_EQ(seconds[i], static_cast<int>(i)) << what << ", text " << i;
    EXPECT_GE(seconds.back(), last_at_least) << what;
    EXPECT_LE(seconds.back(), last_at_most) << what;
}

// A second press of the action button starts from empty counters: the
// last transfer's blocks are not this one's, least of all while it waits.
TEST_F(SendReceiveGui, ANewTransferStartsWithEmptyCounters)
{
    const auto data = file_bytes(1000, 3);
    dir.write("ORDERS.PGK", data);
    for (const int action : {sendreceive_send, sendreceive_receive}) {
        const bool sending = action == sendreceive_send;
        const std::string what = sending ? "send" : "receive";
        fresh_line();
        SendReceiveWindow w(action);
        dialogs.answer(dir.file(sending ? "ORDERS.PGK" : "BACK.PGK"), 2);
        w.browse();
        with_peer([&] { w.action_button()->click(); },
                  [&](SerialDevice& port) {
                      HeadlessTransferView view;
                      if (sending)
                          xmodem_receive_file(view, port, dir.file("got.pgk"));
                      else
                          xmodem_send_file(view, port, dir.file("ORDERS.PGK"));
                  });
        ASSERT_EQ(w.value("Status:"), "Completed") << what;
        ASSERT_EQ(w.value(sending ? "Blocks Sent:" : "Block Count:"), "8") << what;

        // Again, to a terminal that never answers.
        fresh_line();
        auto silent = line->device(1);
        ASSERT_TRUE(silent->open("silent"));
        std::map<std::string, QString> at_wait;
        const std::vector<std::string> counters =
            sending ? std::vector<std::string>{"Blocks Sent:", "Bytes Sent:", "Errors:"}
                    : std::vector<std::string>{"Block Count:", "Byte Count:", "Errors:"};
        QObject::connect(&w, &SendReceiveWindow::value_shown,
                         [&](const QString& l, const QString& t) {
                             if (l == "Status:" && t == "Waiting" && at_wait.empty())
                                 for (const std::string& c : counters)
                                     at_wait[c] = w.value(c);
                         });
        w.action_button()->click();
        for (const std::string& c : counters)
            EXPECT_EQ(at_wait[c], "") << what << " " << c;
        EXPECT_EQ(w.value("Status:"), "Timeout Error") << what;
        EXPECT_EQ(w.value(sending ? "Blocks Sent:" : "Block Count:"), "") << what;
        EXPECT_EQ(w.value(sending ? "Bytes Sent:" : "Byte Count:"), "") << what;
        if (sending) {
            // What describes the file stays.
            EXPECT_EQ(w.value("Filesize:"), "1000");
            EXPECT_EQ(w.value("Blocks:"), "8");
        }
    }
}

// While the terminal has not started, the status counts the seconds waited
// and names the longest wait; the count ends where the transfer gives up,
// or where the terminal starts.
TEST_F(SendReceiveGui, TheWaitForTheTerminalIsCountedSecondBySecond)
{
    const auto data = file_bytes(300, 8);
    dir.write("ITEMS.LKK", data);
    struct Case {
        const char* what;
        int action;
        std::uint32_t protocol;
        std::uint32_t terminal_starts_ms; // 0: never
        QString limit;
        int last_at_least, last_at_most;
        const char* outcome;
    };
    const Case cases[] = {
        {"send, silent terminal", sendreceive_send, 1, 0, "1:00", 59, 60, "Timeout Error"},
        {"receive, silent terminal", sendreceive_receive, 1, 0, "1:02", 61, 62, "Timeout Error"},
        {"send, terminal starts late", sendreceive_send, 1, 12500, "1:00", 12, 14, "Completed"},
        {"receive, terminal starts late", sendreceive_receive, 1, 4500, "1:02", 4, 7, "Completed"},
        {"plain receive, terminal starts late", sendreceive_receive, 0, 3500, "", 3, 4,
         "Completed"},
    };
    for (const Case& c : cases) {
        fresh_line();
        comm_setup.protocol = c.protocol;
        SendReceiveWindow w(c.action);
        const bool sending = c.action == sendreceive_send;
        dialogs.answer(dir.file(sending ? "ITEMS.LKK" : "BACK.LKK"), 3);
        w.browse();
        const auto texts = record_status(w);
        if (c.terminal_starts_ms == 0) {
            auto silent = line->device(1);
            ASSERT_TRUE(silent->open("silent"));
            w.action_button()->click();
        } else {
            with_peer([&] { w.action_button()->click(); },
                      [&](SerialDevice& port) {
                          line->clock().delay(c.terminal_starts_ms);
                          HeadlessTransferView view;
                          if (sending)
                              xmodem_receive_file(view, port, dir.file("got.lkk"));
                          else if (c.protocol == 1)
                              xmodem_send_file(view, port, dir.file("ITEMS.LKK"));
                          else
                              ascii_send_file(view, port, dir.file("ITEMS.LKK"));
                      });
        }
        ASSERT_FALSE(texts->isEmpty()) << c.what;
        expect_counting_up(waited_seconds(*texts, c.limit), c.last_at_least, c.last_at_most,
                           c.what);
        EXPECT_EQ(texts->back(), c.outcome) << c.what;
        EXPECT_EQ(w.value("Status:"), c.outcome) << c.what;
    }
}

// A send over the cable in memory to a terminal that takes 140 ms over
// each block: the bar moves up with the blocks, the rate settles and the
// time left falls to 0:00 while the counters show what they always show.
TEST_F(SendReceiveGui, TheProgressBarMovesAndTheTimeLeftFalls)
{
    const auto data = file_bytes(128 * 40, 4);
    dir.write("ITEMS.LKK", data);
    SendReceiveWindow w(sendreceive_send);
    w.show();
    dialogs.answer(dir.file("ITEMS.LKK"));
    w.browse();
    EXPECT_EQ(w.progress_bar()->value(), 0);
    EXPECT_TRUE(w.rate_label()->text().isEmpty());
    struct Shown {
        int permille;
        QString rate;
        QString left;
    };
    std::vector<Shown> shown;
    QObject::connect(&w, &SendReceiveWindow::progress_shown,
                     [&](int permille, const QString& rate, const QString& left) {
                         shown.push_back({permille, rate, left});
                     });
    with_peer([&] { w.action_button()->click(); },
              [&](SerialDevice& port) {
                  test::Peer p(port);
                  p.send('C');
                  for (;;) {
                      const int first = p.next(5000);
                      if (first == xmodem::EOT) {
                          p.send(xmodem::ACK);
                          break;
                      }
                      if (first != xmodem::SOH)
                          break;
                      for (int i = 0; i < 132; ++i)
                          p.next(1000);
                      clock_source().delay(140);
                      p.send(xmodem::ACK);
                  }
              });
    ASSERT_EQ(w.value("Status:"), "Completed");
    EXPECT_EQ(w.value("Bytes Sent:"), "5120");
    EXPECT_EQ(w.value("Blocks Sent:"), "40");
    ASSERT_GE(shown.size(), 10u);
    // The bar never goes back and reaches the end.
    for (std::size_t i = 1; i < shown.size(); ++i)
        EXPECT_GE(shown[i].permille, shown[i - 1].permille) << i;
    EXPECT_EQ(shown.back().permille, 1000);
    EXPECT_EQ(w.progress_bar()->value(), 1000);
    // The rate is that of a block each 140 ms; the time left falls, from
    // about the 5.6 s of the whole transfer, to nothing.
    const QRegularExpression left_form("^(\\d+):(\\d\\d) left$");
    std::vector<int> lefts;
    for (const Shown& s : shown) {
        const auto m = left_form.match(s.left);
        if (m.hasMatch())
            lefts.push_back(m.captured(1).toInt() * 60 + m.captured(2).toInt());
    }
    ASSERT_GE(lefts.size(), 5u);
    EXPECT_LE(lefts.front(), 5);
    EXPECT_GE(lefts.front(), 3);
    for (std::size_t i = 1; i < lefts.size(); ++i)
        EXPECT_LE(lefts[i], lefts[i - 1]) << i;
    EXPECT_EQ(lefts.back(), 0);
    EXPECT_EQ(w.time_left_label()->text(), "0:00 left");
    const QRegularExpression rate_form("^(\\d+) bytes/s$");
    const auto m = rate_form.match(w.rate_label()->text());
    ASSERT_TRUE(m.hasMatch()) << w.rate_label()->text().toStdString();
    EXPECT_NEAR(m.captured(1).toInt(), 128 * 1000 / 140, 40);

    // A receive: a busy bar while the bytes arrive, no time left, and a
    // whole bar when it completed.
    fresh_line();
    SendReceiveWindow r(sendreceive_receive);
    r.show();
    dialogs.answer(dir.file("BACK.LKK"), 3);
    r.browse();
    std::vector<Shown> received;
    QObject::connect(&r, &SendReceiveWindow::progress_shown,
                     [&](int permille, const QString& rate, const QString& left) {
                         received.push_back({permille, rate, left});
                     });
    with_peer([&] { r.action_button()->click(); },
              [&](SerialDevice& port) {
                  HeadlessTransferView view;
                  xmodem_send_file(view, port, dir.file("ITEMS.LKK"));
              });
    ASSERT_EQ(r.value("Status:"), "Completed");
    ASSERT_GE(received.size(), 2u);
    EXPECT_EQ(received.front().permille, -1);
    for (const Shown& s : received)
        EXPECT_TRUE(s.left.isEmpty());
    EXPECT_EQ(r.progress_bar()->value(), 1000);
    EXPECT_EQ(r.progress_bar()->maximum(), 1000);
}

// A new transfer starts the figures again, and one that failed shows no
// time left.
TEST_F(SendReceiveGui, AFailedTransferLeavesNoTimeLeft)
{
    dir.write("ITEMS.LKK", file_bytes(128 * 20, 6));
    SendReceiveWindow w(sendreceive_send);
    dialogs.answer(dir.file("ITEMS.LKK"));
    w.browse();
    with_peer([&] { w.action_button()->click(); },
              [&](SerialDevice& port) {
                  test::Peer p(port);
                  p.send('C');
                  for (int block = 0; block < 12; ++block) {
                      if (!p.expect(xmodem::SOH, 5000))
                          return;
                      for (int i = 0; i < 132; ++i)
                          p.next(1000);
                      clock_source().delay(140);
                      p.send(xmodem::ACK);
                  }
                  // The terminal stops and cancels.
                  p.send({xmodem::CAN, xmodem::CAN, xmodem::CAN});
              });
    EXPECT_NE(w.value("Status:"), "Completed");
    EXPECT_GT(w.progress_bar()->value(), 0);
    EXPECT_LT(w.progress_bar()->value(), 1000);
    EXPECT_TRUE(w.time_left_label()->text().isEmpty());
    EXPECT_FALSE(w.rate_label()->text().isEmpty());

    line->refuse_open(true);
    prompts.answer(Answer::Ok);
    w.action_button()->click();
    EXPECT_EQ(w.progress_bar()->value(), 0);
    EXPECT_TRUE(w.rate_label()->text().isEmpty());
}

TEST_F(SendReceiveGui, ACommandLineSendStartsAtOnceClosesTheWindowAndEndsTheProgram)
{
    const auto data = file_bytes(500, 7);
    dir.write("ORDERS.DAT", data);
    register_all_commands();
    MainWindow main;
    main.show();
    shell.command_line_options_flag = 1;
    shell.command_line_string = dir.file("ORDERS.DAT");
    // The window is up only for as long as the transfer runs: look at it
    // as it is shown.
    QString shown_name;
    ShowWatcher watcher([&shown_name](QWidget* w) {
        if (auto* srw = qobject_cast<SendReceiveWindow*>(w))
            shown_name = srw->filename_field()->text();
    });
    int peer_result = 99;
    with_peer([&] { main.dispatch(cmd_send_file); },
              [&](SerialDevice& port) {
                  HeadlessTransferView view;
                  peer_result = xmodem_receive_file(view, port, dir.file("got.dat"));
              });
    EXPECT_TRUE(dialogs.requests().empty()); // no file dialog
    EXPECT_EQ(shown_name, "ORDERS");         // the bare name without extension
    EXPECT_EQ(peer_result, transfer_completed);
    EXPECT_EQ(dir.read_bytes("got.dat"), data);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr); // the window closed itself
    EXPECT_EQ(shell.command_line_options_flag, 1);
    QApplication::processEvents();
    EXPECT_FALSE(main.isVisible()); // and the program ends
}

TEST_F(SendReceiveGui, ACommandLineReceiveTakesTheNameAsItStands)
{
    register_all_commands();
    MainWindow main;
    main.show();
    shell.command_line_options_flag = 1;
    shell.command_line_string = dir.file("IN");
    const auto data = file_bytes(260, 4);
    dir.write("out.dat", data);
    int peer_result = 99;
    with_peer([&] { main.dispatch(cmd_receive_file); },
              [&](SerialDevice& port) {
                  HeadlessTransferView view;
                  peer_result = xmodem_send_file(view, port, dir.file("out.dat"));
              });
    EXPECT_TRUE(dialogs.requests().empty());
    EXPECT_EQ(peer_result, transfer_completed);
    EXPECT_EQ(dir.read_bytes("IN"), data); // no extension added
    QApplication::processEvents();
    EXPECT_FALSE(main.isVisible());
}

TEST_F(SendReceiveGui, AnIncrementAutoReceiveAsksForTheStartingNumber)
{
    auto_receive_flag = 1;
    comm_setup.filemode = 1;
    incr_file_ext = 5;
    SendReceiveWindow w(sendreceive_receive);
    EXPECT_EQ(w.windowTitle(), "Auto Receive File");
    EXPECT_EQ(incr_file_ext, 0); // every opening starts from 0
    dialogs.answer(dir.file("NAME"));
    test::when_modal([](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Extension Starting Number");
        auto* field = test::child<QLineEdit>(d, "starting_number");
        EXPECT_EQ(field->text(), "0");
        EXPECT_TRUE(field->isReadOnly());
        for (int i = 0; i < 7; ++i)
            test::child<QToolButton>(d, "starting_number_up")->click();
        EXPECT_EQ(field->text(), "7");
        test::child<QPushButton>(d, "ok")->click();
    });
    w.browse();
    ASSERT_EQ(dialogs.requests().size(), 1u);
    EXPECT_EQ(dialogs.requests()[0].title, "Enter Filename Without Extension To Receive");
    ASSERT_EQ(dialogs.requests()[0].filters.size(), 1u);
    EXPECT_EQ(dialogs.requests()[0].filters[0].description, "Increment File Name(*.)");
    EXPECT_EQ(incr_file_ext, 7);
    EXPECT_EQ(w.filename_field()->text(), "NAME.007");
    EXPECT_TRUE(w.action_button()->isEnabled());
}

TEST_F(SendReceiveGui, TheStartingNumberStopsAtOneAndAtNineHundredNinetyNine)
{
    ExtensionStartDialog high(998);
    high.arrows()->up_arrow()->click();
    EXPECT_EQ(high.number(), 999);
    high.arrows()->up_arrow()->click();
    EXPECT_EQ(high.number(), 999);
    EXPECT_EQ(high.number_field()->text(), "999");
    EXPECT_EQ(prompts.beeps(), 1);
    ExtensionStartDialog low(2);
    low.arrows()->down_arrow()->click();
    EXPECT_EQ(low.number(), 1);
    low.arrows()->down_arrow()->click();
    EXPECT_EQ(low.number(), 1);
    EXPECT_EQ(prompts.beeps(), 2);
    // The close box keeps the number shown, as OK does.
    test::when_modal([](QWidget* d) {
        test::child<QToolButton>(d, "starting_number_up")->click();
        d->close();
    });
    EXPECT_EQ(EXTENSIONPROC(nullptr, 41), 42);
}

} // namespace
} // namespace kovra
