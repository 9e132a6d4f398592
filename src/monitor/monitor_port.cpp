#include "monitor/monitor_port.h"

#include "monitor/key_translation.h"
#include "monitor/monitor_lines.h"
#include "platform/clock.h"
#include "platform/port_paths.h"
#include "platform/posix_serial_device.h"
#include "platform/prompts.h"

#include <algorithm>
#include <cstdio>

namespace kovra {

MONITOR_PORT_HOOKS monitor_port_hooks;

void reset_monitor_port_hooks()
{
    monitor_port_hooks = MONITOR_PORT_HOOKS{};
}

std::string mon_mode_text(const MON_COM_SETUP& setup)
{
    const char letters[] = {'n', 'e', 'o'};
    const char parity = setup.parity < 3 ? letters[setup.parity] : '?';
    char text[96];
    std::snprintf(text, sizeof text, "COM%u:9600,%c,%u,%u", static_cast<unsigned>(setup.port),
                  parity, static_cast<unsigned>(setup.databits),
                  static_cast<unsigned>(setup.stopbits));
    return text;
}

namespace {

void stop_box(const std::string& text)
{
    prompts().message_box(text, "Kovra Programmer", Icon::Stop, Buttons::Ok);
}

} // namespace

bool mon_line_settings(const MON_COM_SETUP& setup, LineSettings& settings)
{
    LineSettings s;
    if (!line_settings_from_mode(mon_mode_text(setup), s) || setup.baudrate == 0)
        return false;
    s.baud_rate = setup.baudrate;
    // A listener: the terminal's XON and XOFF are data to show, never obeyed
    // (the kernel would swallow them), and RTS is simply held on. XOFF goes
    // out only when asked for, and then only when the input is about to
    // overflow because the capture could not read (the kernel's threshold).
    s.send_xon_xoff = setup.xon_flag == 1;
    s.xon_limit = 0;
    s.xoff_limit = 0;
    settings = s;
    return true;
}

MonitorPort mon_comm_initialize()
{
    const MON_COM_SETUP setup = mon_com_setup;
    LineSettings settings;
    if (!mon_line_settings(setup, settings)) {
        stop_box("Error Creating DCB");
        return nullptr;
    }
    MonitorPort port = monitor_port_hooks.make_device ? monitor_port_hooks.make_device()
                                                      : std::make_unique<PosixSerialDevice>();
    const std::string path = !monitor_port_hooks.device_override.empty()
                                 ? monitor_port_hooks.device_override
                                 : com_port_device_path(setup.port);
    if (!port || !port->open(path)) {
        stop_box("Error Opening Com Port.");
        return nullptr;
    }
    // The monitor's writes have no time limit (it writes nothing anyway).
    if (!port->configure(settings) || !port->set_write_limit(0)) {
        stop_box("Error Initializing Com Port.");
        port->close();
        return nullptr;
    }
    return port;
}

bool mon_wait_for_clear_line(SerialDevice& port)
{
    Clock& clock = clock_source();
    const std::uint32_t start = clock.tick_count();
    for (int queries = 0;; ++queries) {
        if (port.query_status().errors == 0)
            return true;
        if (clock.tick_count() - start >= mon_clear_line_limit_ms)
            return false;
        // The query clears an error, so a second one normally finds the
        // line clear; errors that keep coming are waited out a little.
        if (queries > 0)
            clock.delay(1);
    }
}

PumpResult pump_capture(SerialDevice& port, MonitorLines& lines, unsigned wait_ms,
                        std::size_t max_bytes)
{
    PumpResult result;
    // Bytes that arrived with errors are still what the terminal sent: the
    // capture shows them rather than stalling on a noisy line.
    result.noisy = !mon_wait_for_clear_line(port);
    std::uint8_t block[4096];
    bool waited = false;
    while (result.bytes < max_bytes) {
        const std::size_t room = std::min(sizeof block, max_bytes - result.bytes);
        const std::size_t got = port.read(block, room);
        if (got == 0) {
            if (waited || wait_ms == 0 || port.hung_up() || result.bytes > 0)
                break;
            waited = true;
            if (!port.wait_readable(wait_ms))
                break;
            continue;
        }
        for (std::size_t i = 0; i < got; ++i)
            write_serkey(lines, block[i]);
        result.bytes += got;
    }
    result.hung_up = port.hung_up();
    return result;
}

} // namespace kovra
