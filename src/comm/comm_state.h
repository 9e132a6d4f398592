#pragma once
// The process-wide values of the transfers and the points where the
// windows, the modem steps and the receive log plug in.

#include "platform/serial_device.h"
#include "platform/serial_ports.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kovra {

class TransferView;

struct COMM_TRANSFER_STATE {
    // 1 while the main window runs an auto receive.
    std::uint8_t auto_receive_flag = 0;
    // The numbered extension of auto receive with the increment file mode.
    std::uint16_t incr_file_ext = 0;
    // The line settings last built for the send/receive port.
    LineSettings comm_dcb;
    // A device path that replaces the [PORTS] mapping (kovra-tool --device).
    std::string device_override;
};

extern COMM_TRANSFER_STATE comm_transfer;
inline std::uint8_t& auto_receive_flag = comm_transfer.auto_receive_flag;
inline std::uint16_t& incr_file_ext = comm_transfer.incr_file_ext;

// The modem steps left empty work as a direct cable. The receive log's
// start as the real log (receive_log.h); tests put their own in place.
struct COMM_HOOKS {
    // The device comm_initialize opens; empty: a termios device.
    std::function<std::unique_ptr<SerialDevice>()> make_device;
    // The serial devices the Communication Setup dialog offers; empty:
    // those present on this computer.
    std::function<std::vector<SerialPortInfo>()> list_ports;

    // The modem steps (modem.h from the start; a test may put its own).
    // The drivers use them only with the modem interface and only when
    // they are set; without them every line is a direct one.
    std::function<int(TransferView&, SerialDevice&)> send_modem;
    std::function<int(TransferView&, SerialDevice&)> receive_modem;
    std::function<void(TransferView&, SerialDevice&)> disconnect_modem;

    // The auto receive log: opened once per auto receive in the folder of
    // the received file, a record per reception, a line per record. What
    // goes wrong with the log itself is told to the view.
    std::function<void(TransferView&, const std::string& received_path)> open_receive_log;
    // Fills the file name, baud rate, flow control and protocol columns.
    std::function<void(const std::string& logged_name)> fill_log_record;
    std::function<void()> autoreceive_start; // date and connect time
    std::function<void()> autoreceive_stop;  // disconnect time
    std::function<void(const std::string& size)> set_log_size;
    std::function<void(int result)> note_log_result;
    std::function<void(TransferView&)> append_log_line;
    std::function<void()> close_receive_log;
};

extern COMM_HOOKS comm_hooks;

// The serial devices present (or those the list_ports hook gives).
std::vector<SerialPortInfo> serial_ports_present();

// Start values of the transfer state and of the hooks.
void reset_comm_transfer_state();
// Everything of the communications code: settings, transfer state, hooks.
void reset_comm_state();

// A byte count as the log's size column shows it: decimal, filled with
// blanks to 6 characters. A longer number is kept whole, never cut: the
// columns after it move right, the count stays true.
std::string log_size_text(std::uint64_t count);

// True when the modem steps are to run for this direction (send: dialling;
// receive: answering).
bool modem_in_use(bool sending);

} // namespace kovra
