// A send over a modem in the send/receive window: the Phone Number dialog
// over the window, the modem's steps in "Status:", the wait for a carrier
// that has no limit and ends with Cancel, and a cancelled number that
// sends nothing.

#include "comm/comm_setup.h"
#include "comm/comm_state.h"
#include "comm/comm_test_support.h"
#include "comm/phone_number_dialog.h"
#include "comm/send_receive_window.h"
#include "gui_test_helpers.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <string>

namespace kovra {
namespace {

// Answers the Phone Number dialog when it shows: the number and OK, or
// Cancel when the number is empty.
class PhoneAnswer : public QObject {
public:
    explicit PhoneAnswer(QString number) : number_(std::move(number))
    {
        qApp->installEventFilter(this);
    }
    ~PhoneAnswer() override { qApp->removeEventFilter(this); }
    QString offered; // what the dialog showed when it opened
    QWidget* parent = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* d = qobject_cast<PhoneNumberDialog*>(watched);
        if (!d || event->type() != QEvent::Show)
            return false;
        offered = d->number_field()->text();
        parent = d->parentWidget();
        QTimer::singleShot(0, d, [this, d] {
            if (number_.isEmpty()) {
                d->cancel_button()->click();
                return;
            }
            d->number_field()->setText(number_);
            d->ok_button()->click();
        });
        return false;
    }

private:
    QString number_;
};

class ModemWindow : public test::CommTest {
protected:
    ModemWindow()
    {
        comm_hooks.make_device = [this] { return line->device(0); };
        comm_setup.interface_mode = 1;
        dir.write("ORDERS.PGK", test::pattern_bytes(300));
    }
    ~ModemWindow() override { test::close_modals(); }
    std::string written() const
    {
        const auto w = line->written_by(0);
        return std::string(w.begin(), w.end());
    }
    test::ScriptedFileDialogs dialogs;
};

TEST_F(ModemWindow, TheNumberIsAskedOverTheWindowAndTheCarrierWaitEndsOnlyWithCancel)
{
    dial_string = "555-0100";
    SendReceiveWindow w(sendreceive_send);
    dialogs.answer(dir.file("ORDERS.PGK"));
    w.browse();
    PhoneAnswer phone("5551234");
    QStringList steps;
    QString shown_while_waiting;
    QObject::connect(&w, &SendReceiveWindow::value_shown, [&](const QString& l, const QString& t) {
        if (l != "Status:")
            return;
        steps << t;
        if (t == "Waiting")
            QTimer::singleShot(300, &w, [&] {
                shown_while_waiting = w.value("Status:");
                w.action_button()->click();
            });
    });
    // The number is dialled and never answered: no carrier comes.
    line->set_carrier(0, false);
    auto far = line->device(1);
    ASSERT_TRUE(far->open("modem"));
    line->set_participants(1);
    w.action_button()->click();

    EXPECT_EQ(phone.offered, "555-0100") << "the number typed last is offered";
    EXPECT_EQ(phone.parent, &w);
    EXPECT_EQ(dial_string, "5551234");
    EXPECT_EQ(steps, (QStringList{"Initializing", "Dialing", "Waiting", "User Abort"}));
    // The time waited and no limit: a call may take as long as it takes.
    EXPECT_TRUE(
        QRegularExpression("^Waiting [0-9]+:[0-5][0-9]$").match(shown_while_waiting).hasMatch())
        << shown_while_waiting.toStdString();
    EXPECT_EQ(written(), "AT&F&C1\rATDT5551234\r+++AT H0\r");
    EXPECT_EQ(w.action_button()->text(), "Send");
    EXPECT_FALSE(w.transferring());
}

TEST_F(ModemWindow, ACancelledNumberSendsNothing)
{
    SendReceiveWindow w(sendreceive_send);
    dialogs.answer(dir.file("ORDERS.PGK"));
    w.browse();
    PhoneAnswer phone("");
    line->set_participants(1);
    w.action_button()->click();
    EXPECT_EQ(w.value("Status:"), "Dial Canceled");
    EXPECT_EQ(written(), "");
    EXPECT_EQ(w.action_button()->text(), "Send");
}

} // namespace
} // namespace kovra
