#pragma once
// The monitor's own port: opened from mon_com_setup only while a capture
// runs, and read without a protocol. The capture pump reads what is waiting
// and hands each byte to write_serkey; it never blocks for long, so a
// window's event loop and kovra-tool's loop both call it.

#include "monitor/monitor_settings.h"
#include "platform/serial_device.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kovra {

class MonitorLines;

using MonitorPort = std::unique_ptr<SerialDevice>;

// Where mon_comm_initialize gets its device; tests and kovra-tool set them.
struct MONITOR_PORT_HOOKS {
    // The device to open; empty: a termios device.
    std::function<std::unique_ptr<SerialDevice>()> make_device;
    // A device path that replaces the [PORTS] mapping (kovra-tool --device).
    std::string device_override;
};
extern MONITOR_PORT_HOOKS monitor_port_hooks;
void reset_monitor_port_hooks();

// "COM1:9600,n,8,1" with the parity letter of the monitor's values ('n'
// none, 'e' even, 'o' odd; '?' for any other value, which no line takes).
std::string mon_mode_text(const MON_COM_SETUP& setup);
// The line settings of a capture: the mode text's format (false when it is
// not a valid line format) at the setup's rate; never RTS/CTS, never obeys
// XON/XOFF, sends XOFF only with xon_flag 1.
bool mon_line_settings(const MON_COM_SETUP& setup, LineSettings& settings);

// Opens the port of mon_com_setup, or tells why not in a stop box captioned
// "Kovra Programmer" ("Error Creating DCB", "Error Opening Com Port.",
// "Error Initializing Com Port.") and returns nothing.
MonitorPort mon_comm_initialize();

// Querying the port until it reports no error gives up after this long (a
// query clears an error, so a sound line is clear at the second query):
// a line held in break or a bad cable must not hold the capture.
constexpr std::uint32_t mon_clear_line_limit_ms = 20;
// Queries (and so clears) the port's errors until it reports none, within
// mon_clear_line_limit_ms; false when errors kept coming.
bool mon_wait_for_clear_line(SerialDevice& port);

struct PumpResult {
    std::size_t bytes = 0; // bytes handed to write_serkey
    bool hung_up = false;  // the device went away
    bool noisy = false;    // line errors kept arriving
};
// One pass of the capture loop: waits up to wait_ms for input when none is
// there, then reads what is waiting, in blocks, until the line is empty or
// max_bytes were taken (so a flood still lets the caller's loop run), and
// hands every byte to write_serkey.
PumpResult pump_capture(SerialDevice& port, MonitorLines& lines, unsigned wait_ms,
                        std::size_t max_bytes = 64 * 1024);

} // namespace kovra
