#include "comm/serial_port.h"

#include "comm/comm_state.h"
#include "comm/transfer_view.h"
#include "platform/clock.h"
#include "platform/port_paths.h"
#include "platform/posix_serial_device.h"
#include "platform/prompts.h"
#include "platform/serial_access.h"

#include <cstdio>

namespace kovra {

std::string comm_mode_text(const COMM_SETUP& setup)
{
    const char letters[] = {'n', 'o', 'e'};
    const char parity = setup.parity < 3 ? letters[setup.parity] : '?';
    char text[96];
    std::snprintf(text, sizeof text, "COM%u:9600,%c,%u,%u", static_cast<unsigned>(setup.port),
                  parity, static_cast<unsigned>(setup.databits),
                  static_cast<unsigned>(setup.stopbits));
    return text;
}

bool build_comm_dcb(const std::string& mode_text, LineSettings& settings)
{
    return line_settings_from_mode(mode_text, settings);
}

LineSettings transfer_line_settings(const COMM_SETUP& setup, const LineSettings& from_mode,
                                    int send_receive_mode)
{
    LineSettings s = from_mode;
    s.baud_rate = setup.baudrate;
    s.xon_limit = 256;
    s.xoff_limit = 256;
    // Software flow control only for the plain transfer, and only in the
    // direction that protects the receiving side: a send obeys the
    // terminal's XOFF, a receive sends XOFF to it. XMODEM carries every
    // byte value as data and never uses it.
    const bool xon_xoff = setup.flow_control == 1 && setup.protocol == 0;
    s.obey_xon_xoff = xon_xoff && send_receive_mode == comm_mode_send;
    s.send_xon_xoff = xon_xoff && send_receive_mode == comm_mode_receive;
    s.rts_cts = setup.flow_control == 2;
    return s;
}

std::string comm_device_path(const COMM_SETUP& setup)
{
    return !comm_transfer.device_override.empty() ? comm_transfer.device_override
                                                  : port_device_path(setup.port);
}

std::string open_failure_text(std::uint32_t port, const std::string& path, int error)
{
    std::string text = "Error Opening Com Port.";
    const std::string reason =
        path.empty() ? "COM" + std::to_string(port) +
                           " stands for no device: name one for it in [PORTS] of RURORO.INI "
                           "(Communications > Setup does this for COM1 to COM4)."
                     : open_failure_reason(path, error);
    if (!reason.empty())
        text += "\n\n" + reason;
    return text;
}

std::string device_gone_note(const std::string& path)
{
    return "The serial device " + path + " has gone: was it unplugged?";
}

void comm_stop_box(const std::string& text)
{
    prompts().message_box(text, "Kovra Programmer", Icon::Stop, Buttons::Ok);
}

PortHandle comm_initialize(int send_receive_mode, bool show_failure)
{
    const auto fail = [show_failure](const char* text) {
        if (show_failure)
            comm_stop_box(text);
        return nullptr;
    };
    const COMM_SETUP setup = comm_setup;
    LineSettings from_mode;
    if (!build_comm_dcb(comm_mode_text(setup), from_mode))
        return fail("Error Creating DCB");
    const LineSettings settings = transfer_line_settings(setup, from_mode, send_receive_mode);
    comm_transfer.comm_dcb = settings;

    PortHandle port =
        comm_hooks.make_device ? comm_hooks.make_device() : std::make_unique<PosixSerialDevice>();
    const std::string path = comm_device_path(setup);
    if (!port || !port->open(path)) {
        if (show_failure)
            comm_stop_box(open_failure_text(setup.port, path, port ? port->open_error() : 0));
        return nullptr;
    }
    if (!port->configure(settings) || !port->set_write_limit(comm_write_limit_ms)) {
        port->close();
        return fail("Error Initializing Com Port.");
    }
    return port;
}

int carrier_detect(SerialDevice& port)
{
    if (comm_setup.interface_mode == 0)
        return 1;
    return port.carrier_detect() ? 1 : 0;
}

void delay(std::uint32_t ms)
{
    clock_source().delay(ms);
}

int is_cancel_button_pressed(TransferView& dialog)
{
    return dialog.cancel_pressed() ? 1 : 0;
}

LineState wait_for_clear_line(SerialDevice& port)
{
    Clock& clock = clock_source();
    const std::uint32_t start = clock.tick_count();
    for (int queries = 0;; ++queries) {
        const PortStatus st = port.query_status();
        if (!carrier_detect(port))
            return LineState::no_carrier;
        if (st.errors == 0)
            return LineState::clear;
        if (clock.tick_count() - start >= line_noise_limit_ms)
            return LineState::noisy;
        // The query clears an error, so a second one normally finds the
        // line clear; errors that keep coming are waited out a little.
        if (queries > 0)
            clock.delay(1);
    }
}

} // namespace kovra
