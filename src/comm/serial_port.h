#pragma once
// Opening the send/receive port from the settings in force, the carrier
// test, fixed pauses, the Cancel poll and the wait for a clear line.

#include "comm/comm_setup.h"
#include "platform/serial_device.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kovra {

class TransferView;

// An open port; the empty handle means that no port is open. Resetting it
// closes the port.
using PortHandle = std::unique_ptr<SerialDevice>;

constexpr int comm_mode_send = 1;
constexpr int comm_mode_receive = 2;
// A write gives up when the line has taken nothing for this long.
constexpr unsigned comm_write_limit_ms = 2000;

// "COM1:9600,n,8,1" for the port, parity letter, data and stop bits; the
// parity letter of a value outside 0 to 2 is '?', which no line accepts.
std::string comm_mode_text(const COMM_SETUP& setup);
// Turns a mode text into line settings at its baud rate, every flow
// control off; false when the text is not a valid line format.
bool build_comm_dcb(const std::string& mode_text, LineSettings& settings);
// The complete line settings of a transfer in this direction.
LineSettings transfer_line_settings(const COMM_SETUP& setup, const LineSettings& from_mode,
                                    int send_receive_mode);

// The device a transfer opens: kovra-tool's --device, else the [PORTS]
// mapping of the setting's COM port.
std::string comm_device_path(const COMM_SETUP& setup);
// "Error Opening Com Port." and, where it helps, why and what to do: the
// group to join for a device the user may not open, a missing device, one
// in use, a COM port that stands for no device.
std::string open_failure_text(std::uint32_t port, const std::string& path, int error);
// The note of a transfer whose device went away under it (an adapter
// unplugged, the far end of a pseudo-terminal closed).
std::string device_gone_note(const std::string& path);

// Opens and configures the port of comm_setup for sending (1) or receiving
// (2), or shows why it cannot (unless told not to: an auto receive waiting
// for its device to come back) and returns the empty handle.
PortHandle comm_initialize(int send_receive_mode, bool show_failure = true);

// 1 with a direct cable; with a modem, 1 while the carrier is on.
int carrier_detect(SerialDevice& port);
// A pause that lets nothing else run.
void delay(std::uint32_t ms);
// 1 when the user has just asked to cancel, else 0.
int is_cancel_button_pressed(TransferView& dialog);
enum class LineState {
    clear,
    no_carrier,
    noisy, // line errors kept arriving (a line held in break, a bad cable)
};
// How long line errors may keep arriving before a wait for a clear line
// gives up.
constexpr std::uint32_t line_noise_limit_ms = 1000;
// Queries (and so clears) the port until it reports no line error: no
// carrier as soon as the carrier is found lost, noisy when errors keep
// arriving for line_noise_limit_ms.
LineState wait_for_clear_line(SerialDevice& port);

// The stop box every transfer failure is told with.
void comm_stop_box(const std::string& text);

} // namespace kovra
