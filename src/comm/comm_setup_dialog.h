#pragma once
// SETUPPROC: the "Communication Setup" dialog, where the user edits the
// serial-line settings in force (comm_setup) in four groups; OK stores them
// in RURORO.INI. The retries spinner works on the setting itself, so a
// number spun and then cancelled stays in force for the run. Under the port
// list, the serial devices present (read again each time the list opens):
// choosing one makes the selected COM port stand for it, written to [PORTS]
// with OK.

#include "platform/serial_ports.h"

#include <QComboBox>
#include <QDialog>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kovra {

class SpinArrows;

// A drop-down list that calls before_popup each time it opens, so that what
// it lists is read just then.
class RefreshingComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> before_popup;
    void showPopup() override
    {
        if (before_popup)
            before_popup();
        QComboBox::showPopup();
    }
};

class CommSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit CommSetupDialog(QWidget* parent = nullptr);

    // Fills every control from comm_setup.
    void update_setup_dialog();

    QComboBox* port_list() const { return port_; }
    QComboBox* baud_list() const { return baud_; }
    QComboBox* databits_list() const { return databits_; }
    QComboBox* stopbits_list() const { return stopbits_; }
    QComboBox* parity_list() const { return parity_; }
    QComboBox* protocol_list() const { return protocol_; }
    QComboBox* flow_list() const { return flow_; }
    QComboBox* interface_list() const { return interface_; }
    QComboBox* filemode_list() const { return filemode_; }
    QComboBox* dialing_list() const { return dialing_; }
    QLineEdit* retries_field() const { return retries_; }
    SpinArrows* retries_arrows() const { return arrows_; }
    QLineEdit* modem_init_field() const { return modem_init_; }
    // The device the selected COMn stands for on this system.
    QLabel* port_device() const { return device_; }
    // The serial devices present; the entry of the device the selected
    // COMn stands for is selected (an entry "... (not present)" stands for
    // a device that is not there).
    QComboBox* device_list() const { return devices_; }
    // Reads the devices present again and fills the list.
    void refresh_devices();
    // The device the selected COMn stands for, with the choice not yet
    // stored.
    std::string chosen_device() const;
    QPushButton* ok_button() const { return ok_; }
    QPushButton* defaults_button() const { return defaults_; }
    QPushButton* cancel_button() const { return cancel_; }

private:
    void spin_retries(bool up);
    void ask_for_defaults();
    void take_controls();
    void show_port_device();
    void fill_devices();
    void choose_device(int index);
    std::uint32_t selected_port() const;

    QComboBox* port_ = nullptr;
    QComboBox* baud_ = nullptr;
    QComboBox* databits_ = nullptr;
    QComboBox* stopbits_ = nullptr;
    QComboBox* parity_ = nullptr;
    QComboBox* protocol_ = nullptr;
    QComboBox* flow_ = nullptr;
    QComboBox* interface_ = nullptr;
    QComboBox* filemode_ = nullptr;
    QComboBox* dialing_ = nullptr;
    QLineEdit* retries_ = nullptr;
    SpinArrows* arrows_ = nullptr;
    QLineEdit* modem_init_ = nullptr;
    QLabel* device_ = nullptr;
    RefreshingComboBox* devices_ = nullptr;
    std::vector<SerialPortInfo> present_;
    // COM ports given another device in this dialog, until OK stores them.
    std::map<std::uint32_t, std::string> chosen_;
    QPushButton* ok_ = nullptr;
    QPushButton* defaults_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// Opens the dialog modally over parent (nullptr: the active window). 1 when
// the user confirmed with OK, 0 otherwise.
int SETUPPROC(QWidget* parent);

} // namespace kovra
