#include "comm/comm_setup_dialog.h"

#include "comm/comm_setup.h"
#include "comm/comm_state.h"
#include "common/number_box.h"
#include "platform/prompts.h"
#include "platform/qt_prompts.h"
#include "platform/serial_access.h"
#include "widgets/qt_center.h"
#include "widgets/qt_dialog_buttons.h"
#include "widgets/qt_number_edit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kovra {

namespace {

QComboBox* make_list(QWidget* parent, const char* name, const QStringList& entries)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->addItems(entries);
    return list;
}

// A list shows the entry its value gives; a value outside the list leaves
// the list without a selection.
void select_position(QComboBox* list, long position)
{
    list->setCurrentIndex(position >= 0 && position < list->count() ? static_cast<int>(position)
                                                                    : -1);
}

// The value a list's selection gives, or the value held when the list has
// no selection (a value from the settings file that the list does not
// offer stays as it was).
std::uint32_t value_of(const QComboBox* list, std::uint32_t offset, std::uint32_t held)
{
    const int i = list->currentIndex();
    return i < 0 ? held : static_cast<std::uint32_t>(i) + offset;
}

const char* const device_tip =
    "The device this port stands for; [PORTS] in RURORO.INI can change it.";
constexpr int device_text_width = 180;

QString number_text(std::uint32_t n)
{
    return QString::number(n);
}

} // namespace

CommSetupDialog::CommSetupDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName("SETUPPROC");
    setWindowTitle("Communication Setup");

    auto* serial = new QGroupBox("Serial Port", this);
    auto* serial_form = new QFormLayout(serial);
    port_ = make_list(serial, "port", {"COM1", "COM2", "COM3", "COM4"});
    device_ = new QLabel(serial);
    device_->setObjectName("port_device");
    device_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    device_->setToolTip(device_tip);
    auto* port_row = new QHBoxLayout;
    port_row->addWidget(port_);
    port_row->addWidget(device_, 1);
    serial_form->addRow("Serial Port:", port_row);
    devices_ = new RefreshingComboBox(serial);
    devices_->setObjectName("devices");
    devices_->setToolTip("The serial devices present on this computer; the one chosen is the "
                         "device of the selected port.");
    // Long by-id names must not widen the dialog; the open list shows them
    // whole.
    devices_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    devices_->setMinimumContentsLength(24);
    devices_->before_popup = [this] { refresh_devices(); };
    serial_form->addRow("Device:", devices_);
    QStringList rates;
    for (const std::uint32_t r : baud_rate_list)
        rates << number_text(r);
    baud_ = make_list(serial, "baudrate", rates);
    serial_form->addRow("Baud Rate:", baud_);
    databits_ = make_list(serial, "databits", {"7", "8"});
    serial_form->addRow("Data Bits:", databits_);
    stopbits_ = make_list(serial, "stopbits", {"1", "2"});
    serial_form->addRow("Stop Bits:", stopbits_);
    parity_ = make_list(serial, "parity", {"None", "Odd", "Even"});
    serial_form->addRow("Parity:", parity_);

    auto* protocol = new QGroupBox("Protocol/Flow Control", this);
    auto* protocol_form = new QFormLayout(protocol);
    protocol_ = make_list(protocol, "protocol", {"NONE", "XMODEM"});
    protocol_form->addRow("Protocol:", protocol_);
    retries_ = new QLineEdit(protocol);
    retries_->setObjectName("xmodem_retries");
    retries_->setMaximumWidth(40);
    INTPROC(retries_, 2);
    arrows_ = new SpinArrows("xmodem_retries", protocol);
    auto* retries_row = new QHBoxLayout;
    retries_row->setSpacing(0);
    retries_row->addWidget(retries_);
    retries_row->addWidget(arrows_);
    retries_row->addStretch();
    protocol_form->addRow("XMODEM Retries:", retries_row);
    flow_ = make_list(protocol, "flow_control", {"NONE", "XON/XOFF", "RTS/CTS"});
    protocol_form->addRow("Flow Control:", flow_);

    auto* autorec = new QGroupBox("Auto Receive", this);
    auto* autorec_form = new QFormLayout(autorec);
    interface_ = make_list(autorec, "interface_mode", {"DIRECT", "MODEM"});
    autorec_form->addRow("Interface:", interface_);
    filemode_ = make_list(autorec, "filemode", {"APPEND", "INCREMENT"});
    autorec_form->addRow("File Mode:", filemode_);

    auto* modem = new QGroupBox("Modem", this);
    auto* modem_form = new QFormLayout(modem);
    dialing_ = make_list(modem, "dialmethod", {"TONE", "PULSE"});
    modem_form->addRow("Dialing:", dialing_);
    modem_init_ = new QLineEdit(modem);
    modem_init_->setObjectName("modem_init");
    modem_init_->setMaxLength(static_cast<int>(modem_init_typed_limit));
    modem_init_->setMinimumWidth(160);
    modem_form->addRow("Modem Init:", modem_init_);

    auto* groups = new QGridLayout;
    groups->addWidget(serial, 0, 0);
    groups->addWidget(protocol, 0, 1);
    groups->addWidget(autorec, 1, 0);
    groups->addWidget(modem, 1, 1);

    const OkCancelButtons b = make_ok_cancel_buttons(this);
    ok_ = b.ok;
    cancel_ = b.cancel;
    defaults_ = new QPushButton("Defaults", this);
    defaults_->setObjectName("defaults");
    defaults_->setAutoDefault(false);

    auto* root = new QVBoxLayout(this);
    root->addLayout(groups);
    add_button_row(root, {ok_, defaults_, cancel_});

    connect(arrows_, &SpinArrows::stepped, this, &CommSetupDialog::spin_retries);
    connect(defaults_, &QPushButton::clicked, this, &CommSetupDialog::ask_for_defaults);
    connect(ok_, &QPushButton::clicked, this, [this] {
        take_controls();
        write_com_setup();
        // Only the ports given another device are written: a port left
        // alone keeps its built-in default without a key of its own.
        for (const auto& [port, path] : chosen_)
            if (path != port_device_path(port))
                write_port_device_path(port, path);
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(port_, &QComboBox::currentIndexChanged, this, [this] {
        show_port_device();
        fill_devices();
    });
    connect(devices_, &QComboBox::activated, this, &CommSetupDialog::choose_device);

    present_ = serial_ports_present();
    update_setup_dialog();
    settle_default_button(this);
}

void CommSetupDialog::update_setup_dialog()
{
    const COMM_SETUP& s = comm_setup;
    select_position(port_, static_cast<long>(s.port) - 1);
    select_position(baud_, baud_rate_position(s.baudrate));
    select_position(databits_, static_cast<long>(s.databits) - 7);
    select_position(stopbits_, static_cast<long>(s.stopbits) - 1);
    select_position(parity_, static_cast<long>(s.parity));
    select_position(protocol_, static_cast<long>(s.protocol));
    select_position(flow_, static_cast<long>(s.flow_control));
    select_position(interface_, static_cast<long>(s.interface_mode));
    select_position(filemode_, static_cast<long>(s.filemode));
    select_position(dialing_, static_cast<long>(s.dialmethod));
    retries_->setText(number_text(s.xmodem_retries));
    modem_init_->setText(QString::fromStdString(s.modem_init));
    show_port_device();
    fill_devices();
}

std::uint32_t CommSetupDialog::selected_port() const
{
    return value_of(port_, 1, comm_setup.port);
}

std::string CommSetupDialog::chosen_device() const
{
    const std::uint32_t port = selected_port();
    const auto it = chosen_.find(port);
    return it != chosen_.end() ? it->second : port_device_path(port);
}

void CommSetupDialog::show_port_device()
{
    const std::string path = chosen_device();
    // A by-id name is long: shown shortened in the middle, whole in the
    // tooltip and in the device list, so that the dialog keeps its width.
    const QString text = path.empty() ? QString("(no device)") : QString::fromStdString(path);
    device_->setText(device_->fontMetrics().elidedText(text, Qt::ElideMiddle, device_text_width));
    device_->setToolTip(QString(device_tip) + (path.empty() ? QString() : "\n" + text));
}

void CommSetupDialog::refresh_devices()
{
    present_ = serial_ports_present();
    fill_devices();
}

void CommSetupDialog::fill_devices()
{
    const std::string path = chosen_device();
    const SerialPortInfo* current = find_serial_port(present_, path);
    QSignalBlocker quiet(devices_);
    devices_->clear();
    int selected = -1;
    // The port's device when it is not there, so that the list always shows
    // what the port stands for.
    if (!current) {
        devices_->addItem(path.empty() ? QString("(no device)")
                                       : QString::fromStdString(path) + " (not present)",
                          QString::fromStdString(path));
        selected = 0;
    }
    for (const SerialPortInfo& p : present_) {
        if (&p == current)
            selected = devices_->count();
        const std::string stored = &p == current ? path : p.stable_name();
        // A device the user may not use says so at once, not only when a
        // transfer fails to open it.
        const std::string remark = access_remark(p.device);
        devices_->addItem(
            QString::fromStdString(p.label() + (remark.empty() ? "" : " - " + remark)),
            QString::fromStdString(stored));
        QString tip = QString::fromStdString(p.device);
        for (const std::string& n : p.by_id)
            tip += "\n" + QString::fromStdString(n);
        for (const std::string& n : p.by_path)
            tip += "\n" + QString::fromStdString(n);
        devices_->setItemData(devices_->count() - 1, tip, Qt::ToolTipRole);
    }
    devices_->setCurrentIndex(selected);
}

void CommSetupDialog::choose_device(int index)
{
    if (index < 0)
        return;
    chosen_[selected_port()] = devices_->itemData(index).toString().toStdString();
    show_port_device();
}

void CommSetupDialog::spin_retries(bool up)
{
    const std::uint32_t typed = number_box_value(retries_->text().toStdString());
    if (!spin_xmodem_retries(comm_setup, typed, up))
        prompts().beep();
    retries_->setText(number_text(comm_setup.xmodem_retries));
}

void CommSetupDialog::ask_for_defaults()
{
    if (prompts().message_box("Reset to Default Settings?", "Communication Setup", Icon::Question,
                              Buttons::YesNo) != Answer::Yes)
        return;
    reset_com_setups();
    update_setup_dialog();
}

void CommSetupDialog::take_controls()
{
    COMM_SETUP& s = comm_setup;
    s.port = value_of(port_, 1, s.port);
    const int rate = baud_->currentIndex();
    if (rate >= 0)
        s.baudrate = baud_rate_list[static_cast<std::size_t>(rate)];
    s.databits = value_of(databits_, 7, s.databits);
    s.stopbits = value_of(stopbits_, 1, s.stopbits);
    s.parity = value_of(parity_, 0, s.parity);
    s.protocol = value_of(protocol_, 0, s.protocol);
    s.flow_control = value_of(flow_, 0, s.flow_control);
    s.xmodem_retries = retries_from_field(retries_->text().toStdString());
    s.interface_mode = value_of(interface_, 0, s.interface_mode);
    s.filemode = value_of(filemode_, 0, s.filemode);
    s.dialmethod = value_of(dialing_, 0, s.dialmethod);
    s.modem_init = modem_init_->text().toStdString();
}

int SETUPPROC(QWidget* parent)
{
    CommSetupDialog d(parent ? parent : prompt_owner());
    d.adjustSize();
    center_window(&d);
    return exec_modal(d) == QDialog::Accepted ? 1 : 0;
}

} // namespace kovra
