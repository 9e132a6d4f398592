// The Communication Setup dialog as a user drives it: the lists and fields
// show the settings in force, OK takes every control into them and stores
// them, Cancel keeps what the spinner and Defaults already did, and the
// device behind each port is shown; the Phone Number dialog keeps 29
// characters.

#include "comm/comm_setup.h"
#include "comm/comm_setup_dialog.h"
#include "comm/comm_state.h"
#include "comm/phone_number_dialog.h"
#include "gui_test_helpers.h"
#include "support/fake_serial_tree.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"
#include "widgets/qt_number_edit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace kovra {
namespace {

class CommSetupDialogGui : public ::testing::Test {
protected:
    CommSetupDialogGui() { reset_comm_state(); }
    ~CommSetupDialogGui() override
    {
        test::close_modals();
        reset_comm_state();
    }
    QStringList entries(QComboBox* list) const
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->itemText(i);
        return out;
    }
    test::FreshSettings settings;
    test::ScriptedPrompts prompts;
};

TEST_F(CommSetupDialogGui, ListsOfferTheChoicesInOrderAndShowTheSettingsInForce)
{
    comm_setup = COMM_SETUP{3, 38400, 7, 2, 1, 0, 1, 42, 1, 1, 1, "ATZ"};
    CommSetupDialog d;
    EXPECT_EQ(d.windowTitle(), "Communication Setup");
    struct Case {
        QComboBox* list;
        QStringList entries;
        QString shown;
    };
    const Case cases[] = {
        {d.port_list(), {"COM1", "COM2", "COM3", "COM4"}, "COM3"},
        {d.baud_list(),
         {"300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400", "57600"},
         "38400"},
        {d.databits_list(), {"7", "8"}, "7"},
        {d.stopbits_list(), {"1", "2"}, "2"},
        {d.parity_list(), {"None", "Odd", "Even"}, "Odd"},
        {d.protocol_list(), {"NONE", "XMODEM"}, "NONE"},
        {d.flow_list(), {"NONE", "XON/XOFF", "RTS/CTS"}, "XON/XOFF"},
        {d.interface_list(), {"DIRECT", "MODEM"}, "MODEM"},
        {d.filemode_list(), {"APPEND", "INCREMENT"}, "INCREMENT"},
        {d.dialing_list(), {"TONE", "PULSE"}, "PULSE"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(entries(c.list), c.entries) << c.list->objectName().toStdString();
        EXPECT_EQ(c.list->currentText(), c.shown) << c.list->objectName().toStdString();
    }
    EXPECT_EQ(d.retries_field()->text(), "42");
    EXPECT_EQ(d.modem_init_field()->text(), "ATZ");
    EXPECT_EQ(d.modem_init_field()->maxLength(), 251);
    EXPECT_EQ(d.retries_field()->maxLength(), 2);
    EXPECT_EQ(d.port_device()->text(), "/dev/ttyS2");
    // Only OK is a default button.
    EXPECT_TRUE(d.ok_button()->isDefault());
    EXPECT_FALSE(d.defaults_button()->autoDefault());
    EXPECT_FALSE(d.cancel_button()->autoDefault());
}

TEST_F(CommSetupDialogGui, TheDeviceBesideThePortFollowsTheChoiceAndThePortsSection)
{
    settings.set_ini_text("[PORTS]\nCOM2=/dev/ttyUSB0\n");
    CommSetupDialog d;
    EXPECT_EQ(d.port_device()->text(), "/dev/ttyS0");
    d.port_list()->setCurrentIndex(1);
    EXPECT_EQ(d.port_device()->text(), "/dev/ttyUSB0");
    d.port_list()->setCurrentIndex(3);
    EXPECT_EQ(d.port_device()->text(), "/dev/ttyS3");
}

// The devices present, from a fake /dev and /sys with a USB adapter and a
// by-id link to a pseudo-terminal: the selected port's device is shown
// selected, a device chosen makes that port stand for it, and OK stores the
// choice in [PORTS] (only for the ports that changed); Cancel stores none.
TEST_F(CommSetupDialogGui, TheDevicesPresentAreOfferedAndTheChoiceIsStoredWithOk)
{
    test::FakeSerialTree tree;
    ASSERT_FALSE(tree.pty().empty());
    comm_hooks.list_ports = [&tree] { return list_serial_ports(tree.roots()); };
    settings.set_ini_text("[PORTS]\nCOM2=" + tree.dev("ttyUSB0") + "\n");
    CommSetupDialog d;
    QComboBox* devices = d.device_list();
    // COM1's built-in /dev/ttyS0 is not in the fake tree.
    const QStringList listed = entries(devices);
    ASSERT_EQ(listed.size(), 7);
    EXPECT_EQ(listed[0], "/dev/ttyS0 (not present)");
    EXPECT_EQ(devices->currentIndex(), 0);
    EXPECT_EQ(listed[1], QString::fromStdString(tree.dev("ttyACM0") + " (Kovra Cradle)"));
    EXPECT_EQ(listed[5], QString::fromStdString("usb-FTDI_FT232R_USB_UART_A9XYZ123-if00-port0 (" +
                                                tree.dev("ttyUSB0") + ", FTDI FT232R USB UART)"));
    EXPECT_TRUE(listed[6].startsWith("usb-Kovra_Terminal_0001-if00 (/dev/pts/"));

    // COM2 is mapped to the adapter by its device name: its entry is
    // selected and keeps that name.
    d.port_list()->setCurrentIndex(1);
    EXPECT_EQ(devices->count(), 6) << "no entry for a device that is missing";
    EXPECT_EQ(devices->currentIndex(), 4);
    EXPECT_EQ(d.chosen_device(), tree.dev("ttyUSB0"));

    // COM1 becomes the terminal behind the pseudo-terminal, by its by-id name.
    d.port_list()->setCurrentIndex(0);
    devices->setCurrentIndex(6);
    emit devices->activated(6);
    EXPECT_EQ(d.chosen_device(), tree.pty_by_id());
    // Shortened beside the port list, whole in its tooltip.
    EXPECT_TRUE(d.port_device()->toolTip().endsWith(QString::fromStdString(tree.pty_by_id())));
    EXPECT_TRUE(d.port_device()->text().endsWith("-if00")) << d.port_device()->text().toStdString();
    EXPECT_LT(d.port_device()->text().size(), static_cast<int>(tree.pty_by_id().size()));
    d.port_list()->setCurrentIndex(1);
    d.port_list()->setCurrentIndex(0);
    EXPECT_EQ(devices->currentIndex(), 5) << "the choice stays with COM1";
    EXPECT_EQ(settings.ini_text(), "[PORTS]\nCOM2=" + tree.dev("ttyUSB0") + "\n")
        << "nothing is written before OK";

    QTest::mouseClick(d.ok_button(), Qt::LeftButton);
    EXPECT_EQ(port_device_path(1), tree.pty_by_id());
    EXPECT_EQ(port_device_path(2), tree.dev("ttyUSB0"));
    EXPECT_EQ(settings.ini_text().find("COM3"), std::string::npos);

    CommSetupDialog again;
    again.device_list()->setCurrentIndex(1);
    emit again.device_list()->activated(1);
    QTest::mouseClick(again.cancel_button(), Qt::LeftButton);
    EXPECT_EQ(port_device_path(1), tree.pty_by_id());
}

// The list is read again each time it opens: an adapter unplugged while the
// dialog is open disappears, and the port that stood for it says so.
TEST_F(CommSetupDialogGui, TheDeviceListIsReadAgainWhenItOpens)
{
    test::FakeSerialTree tree;
    comm_hooks.list_ports = [&tree] { return list_serial_ports(tree.roots()); };
    settings.set_ini_text("[PORTS]\nCOM1=" + tree.adapter_by_id() + "\n");
    CommSetupDialog d;
    QComboBox* devices = d.device_list();
    const int before = devices->count();
    EXPECT_TRUE(devices->currentText().startsWith("usb-FTDI_FT232R_USB_UART_A9XYZ123"));
    tree.unplug_adapter();
    EXPECT_EQ(devices->count(), before) << "not read again until it opens";
    devices->showPopup();
    devices->hidePopup();
    EXPECT_EQ(devices->count(), before);
    EXPECT_EQ(devices->currentIndex(), 0);
    EXPECT_EQ(devices->currentText(),
              QString::fromStdString(tree.adapter_by_id() + " (not present)"));
    for (int i = 1; i < devices->count(); ++i)
        EXPECT_FALSE(devices->itemText(i).contains("FTDI")) << i;
}

TEST_F(CommSetupDialogGui, OkTakesEveryControlAndStoresEverything)
{
    CommSetupDialog d;
    d.port_list()->setCurrentIndex(1);
    d.baud_list()->setCurrentIndex(9);
    d.databits_list()->setCurrentIndex(0);
    d.stopbits_list()->setCurrentIndex(1);
    d.parity_list()->setCurrentIndex(2);
    d.protocol_list()->setCurrentIndex(0);
    d.flow_list()->setCurrentIndex(1);
    d.interface_list()->setCurrentIndex(1);
    d.filemode_list()->setCurrentIndex(1);
    d.dialing_list()->setCurrentIndex(1);
    d.retries_field()->setText("33");
    d.modem_init_field()->setText("ATZ&C1");
    QTest::mouseClick(d.ok_button(), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const COMM_SETUP want{2, 57600, 7, 2, 2, 0, 1, 33, 1, 1, 1, "ATZ&C1"};
    EXPECT_EQ(comm_setup, want);
    reset_com_setups();
    read_com_setup();
    EXPECT_EQ(comm_setup, want);
}

TEST_F(CommSetupDialogGui, AnEmptyOrZeroRetriesFieldStoresOne)
{
    for (const char* text : {"", "0"}) {
        CommSetupDialog d;
        d.retries_field()->setText(text);
        QTest::mouseClick(d.ok_button(), Qt::LeftButton);
        EXPECT_EQ(comm_setup.xmodem_retries, 1u) << text;
    }
}

TEST_F(CommSetupDialogGui, LettersInTheRetriesFieldOnlyBeep)
{
    CommSetupDialog d;
    d.retries_field()->clear();
    QTest::keyClicks(d.retries_field(), "a5");
    EXPECT_EQ(d.retries_field()->text(), "5");
    EXPECT_EQ(prompts.beeps(), 1);
}

TEST_F(CommSetupDialogGui, TheSpinnerWorksOnTheSettingAndStopsAtOneAndNinetyNine)
{
    CommSetupDialog d;
    // The typed number is taken first, then stepped.
    d.retries_field()->setText("98");
    d.retries_arrows()->up_arrow()->click();
    EXPECT_EQ(comm_setup.xmodem_retries, 99u);
    EXPECT_EQ(d.retries_field()->text(), "99");
    EXPECT_EQ(prompts.beeps(), 0);
    d.retries_arrows()->up_arrow()->click();
    EXPECT_EQ(comm_setup.xmodem_retries, 99u);
    EXPECT_EQ(prompts.beeps(), 1);

    d.retries_field()->setText("2");
    d.retries_arrows()->down_arrow()->click();
    EXPECT_EQ(d.retries_field()->text(), "1");
    d.retries_arrows()->down_arrow()->click();
    EXPECT_EQ(d.retries_field()->text(), "1");
    EXPECT_EQ(comm_setup.xmodem_retries, 1u);
    EXPECT_EQ(prompts.beeps(), 2);
}

TEST_F(CommSetupDialogGui, CancelKeepsASpunNumberForTheRunButNotInTheFile)
{
    write_com_setup();
    const std::string stored = settings.ini_text();
    CommSetupDialog d;
    d.port_list()->setCurrentIndex(2);
    d.retries_arrows()->up_arrow()->click();
    QTest::mouseClick(d.cancel_button(), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(comm_setup.xmodem_retries, 11u);
    EXPECT_EQ(comm_setup.port, 1u); // the list is only taken by OK
    EXPECT_EQ(settings.ini_text(), stored);
}

TEST_F(CommSetupDialogGui, DefaultsAsksAndOnYesPutsTheDefaultsInForceWithoutWriting)
{
    comm_setup = COMM_SETUP{4, 300, 7, 2, 2, 0, 0, 5, 1, 1, 1, "ATZ"};
    write_com_setup();
    const std::string stored = settings.ini_text();
    CommSetupDialog d;

    prompts.answer(Answer::No);
    QTest::mouseClick(d.defaults_button(), Qt::LeftButton);
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, "Reset to Default Settings?");
    EXPECT_EQ(prompts.boxes()[0].caption, "Communication Setup");
    EXPECT_EQ(prompts.boxes()[0].buttons, Buttons::YesNo);
    EXPECT_EQ(comm_setup.port, 4u);
    EXPECT_EQ(d.port_list()->currentText(), "COM4");

    prompts.answer(Answer::Yes);
    QTest::mouseClick(d.defaults_button(), Qt::LeftButton);
    EXPECT_EQ(comm_setup, COMM_SETUP{});
    EXPECT_EQ(d.port_list()->currentText(), "COM1");
    EXPECT_EQ(d.baud_list()->currentText(), "9600");
    EXPECT_EQ(d.flow_list()->currentText(), "RTS/CTS");
    EXPECT_EQ(d.retries_field()->text(), "10");
    EXPECT_EQ(d.modem_init_field()->text(), "AT&F&C1");
    EXPECT_EQ(settings.ini_text(), stored);

    QTest::mouseClick(d.cancel_button(), Qt::LeftButton);
    EXPECT_EQ(comm_setup, COMM_SETUP{}); // in force for the run
    EXPECT_EQ(settings.ini_text(), stored);
}

TEST_F(CommSetupDialogGui, ValuesOutsideTheListsShowNoSelectionAndOkKeepsThem)
{
    comm_setup.baudrate = 115200;
    comm_setup.port = 7;
    comm_setup.parity = 9;
    CommSetupDialog d;
    EXPECT_EQ(d.baud_list()->currentIndex(), -1);
    EXPECT_EQ(d.port_list()->currentIndex(), -1);
    EXPECT_EQ(d.parity_list()->currentIndex(), -1);
    EXPECT_EQ(d.port_device()->text(), "(no device)");
    QTest::mouseClick(d.ok_button(), Qt::LeftButton);
    EXPECT_EQ(comm_setup.baudrate, 115200u);
    EXPECT_EQ(comm_setup.port, 7u);
    EXPECT_EQ(comm_setup.parity, 9u);
}

TEST_F(CommSetupDialogGui, SetupProcAnswersOneForOkAndZeroForCancelAndTheCloseBox)
{
    test::when_modal([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Communication Setup");
        test::child<QPushButton>(w, "ok")->click();
    });
    EXPECT_EQ(SETUPPROC(nullptr), 1);
    test::when_modal([](QWidget* w) { test::child<QPushButton>(w, "cancel")->click(); });
    EXPECT_EQ(SETUPPROC(nullptr), 0);
    test::when_modal([](QWidget* w) { w->close(); });
    EXPECT_EQ(SETUPPROC(nullptr), 0);
}

TEST_F(CommSetupDialogGui, PhoneNumberKeepsTwentyNineCharactersOnOkAndNothingOnCancel)
{
    dial_string = "555-0100";
    const std::string typed(40, '7');
    test::when_modal([&typed](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Phone Number");
        auto* field = test::child<QLineEdit>(w, "phone_number");
        EXPECT_EQ(field->text(), "555-0100");
        field->setText(QString::fromStdString(typed));
        test::child<QPushButton>(w, "ok")->click();
    });
    EXPECT_EQ(PHONENUMPROC(nullptr, dial_string), 1);
    EXPECT_EQ(dial_string, std::string(29, '7'));

    test::when_modal([](QWidget* w) {
        test::child<QLineEdit>(w, "phone_number")->setText("123");
        test::child<QPushButton>(w, "cancel")->click();
    });
    EXPECT_EQ(PHONENUMPROC(nullptr, dial_string), 0);
    EXPECT_EQ(dial_string, std::string(29, '7'));

    test::when_modal([](QWidget* w) { w->close(); });
    EXPECT_EQ(PHONENUMPROC(nullptr, dial_string), 0);
    EXPECT_EQ(dial_string, std::string(29, '7'));
}

} // namespace
} // namespace kovra
