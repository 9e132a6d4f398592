// send and receive in kovra-tool: a transfer with the [COMM] settings of
// RURORO.INI, any of them overridden on the command line, through the same
// drivers as the send/receive window. The status text ends the run; only
// "Completed" exits with 0.

#include "app/tool_registry.h"
#include "comm/comm_setup.h"
#include "comm/comm_state.h"
#include "comm/modem.h"
#include "comm/transfer_drivers.h"
#include "comm/transfer_results.h"
#include "comm/transfer_view.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <unistd.h>

namespace kovra::tool {

namespace {

std::atomic<bool> interrupted{false};

void on_interrupt(int)
{
    interrupted = true;
}

struct TransferOptions {
    std::string file;
    std::uint32_t port = 0;
    std::string device;
    std::string protocol;
    std::uint32_t baud = 0;
    std::string flow;
    std::uint32_t retries = 0;
    std::string interface;
    std::string dial; // send only
    std::string dial_method;
    std::optional<std::string> modem_init;
    std::uint32_t modem_time_divisor = 0;
};

void add_transfer_options(CLI::App& command, TransferOptions& o)
{
    command.add_option("FILE", o.file, "the file to send, or to receive into")->required();
    command.add_option("--port", o.port, "COM port number (its device from [PORTS])")
        ->check(CLI::Range(1, 99));
    command.add_option("--device", o.device, "the serial device itself, e.g. /dev/ttyUSB0")
        ->excludes("--port");
    command.add_option("--protocol", o.protocol, "xmodem or ascii")
        ->check(CLI::IsMember({"xmodem", "ascii"}));
    command.add_option("--baud", o.baud, "the line's rate")
        ->check(
            CLI::IsMember({300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200}));
    command.add_option("--flow", o.flow, "none, xonxoff or rtscts")
        ->check(CLI::IsMember({"none", "xonxoff", "rtscts"}));
    command.add_option("--retries", o.retries, "XMODEM retries, 1 to 99")->check(CLI::Range(1, 99));
    command.add_option("--interface", o.interface, "direct (a cable) or modem")
        ->check(CLI::IsMember({"direct", "modem"}));
    command.add_option("--dial-method", o.dial_method, "the modem dials by tone or pulse")
        ->check(CLI::IsMember({"tone", "pulse"}));
    command
        .add_option("--modem-init", o.modem_init,
                    "the modem's initialisation command, without its carriage return")
        ->check(CLI::Validator(
            [](const std::string& text) {
                return text.size() < modem_init_capacity
                           ? std::string()
                           : "at most " + std::to_string(modem_init_capacity - 1) + " characters";
            },
            ""));
    // The tests of the whole tool run the modem's pauses faster; not for
    // users, so not in --help.
    command.add_option("--modem-time-divisor", o.modem_time_divisor)
        ->check(CLI::Range(1, 1000))
        ->group("");
}

void apply(const TransferOptions& o)
{
    read_com_setup();
    if (o.port)
        comm_setup.port = o.port;
    comm_transfer.device_override = o.device;
    if (!o.protocol.empty())
        comm_setup.protocol = o.protocol == "xmodem" ? 1 : 0;
    if (o.baud)
        comm_setup.baudrate = o.baud;
    if (!o.flow.empty())
        comm_setup.flow_control = o.flow == "none" ? 0 : o.flow == "xonxoff" ? 1 : 2;
    if (o.retries)
        comm_setup.xmodem_retries = o.retries;
    if (!o.interface.empty())
        comm_setup.interface_mode = o.interface == "modem" ? 1 : 0;
    if (!o.dial_method.empty())
        comm_setup.dialmethod = o.dial_method == "pulse" ? 1 : 0;
    if (o.modem_init)
        comm_setup.modem_init = *o.modem_init;
    if (o.modem_time_divisor)
        modem_state.time_divisor = o.modem_time_divisor;
}

// The window's fields as one line on a terminal: what the transfer shows
// (blocks, bytes, errors, status), rewritten in place.
class ConsoleTransferView : public TransferView {
public:
    ConsoleTransferView(bool show, std::string number) : show_(show), number_(std::move(number)) {}
    ~ConsoleTransferView() override
    {
        if (shown_)
            std::fputc('\n', stderr);
    }
    void show_value(const std::string& label, const std::string& text) override
    {
        values_[label] = text;
        if (label == "Status:")
            status_ = text;
        if (!show_)
            return;
        std::string line;
        for (const auto& [l, v] : values_)
            if (!v.empty())
                line += (line.empty() ? "" : "  ") + l + " " + v;
        std::fprintf(stderr, "\r%-79.79s", line.c_str());
        std::fflush(stderr);
        shown_ = true;
    }
    void set_action_text(const std::string&) override {}
    bool cancel_pressed() override { return interrupted.exchange(false); }
    void show_note(const std::string& text) override { note_ = text; }
    const std::string& note() const { return note_; }
    // --dial stands for the Phone Number dialog.
    int ask_phone_number(std::string& number) override
    {
        if (number_.empty())
            return 0;
        number = number_;
        return 1;
    }

private:
    bool show_;
    std::string number_;
    bool shown_ = false;
    std::map<std::string, std::string> values_;
    std::string status_;
    std::string note_;
};

Subcommand transfer_command(const char* name, const char* summary, bool send)
{
    return Subcommand{
        name, summary,
        "Uses the [COMM] settings of RURORO.INI unless overridden; --port picks COMn (its\n"
        "device from [PORTS], default /dev/ttyS<n-1>), --device names the device itself.\n"
        "On a terminal a progress line shows on standard error; Ctrl+C cancels the\n"
        "transfer. The final status text is printed; the exit status is 0 only for\n"
        "\"Completed\". A note goes to standard error when a send completed but the\n"
        "receiver did not confirm the end, and when a receive did not complete: the\n"
        "file received into is then left as it was and what arrived is kept as\n"
        "FILE.partial (XMODEM).\n\n"
        "With --interface modem (or INTERFACE=1 in [COMM]) the modem is initialised\n"
        "with --modem-init (default MODEM_INIT, \"AT&F&C1\"); a send dials --dial\n"
        "NUMBER by --dial-method tone or pulse, a receive waits for the terminal's\n"
        "call (the modem must answer by itself, e.g. S0=1 in its init command).\n"
        "Both wait for the carrier until it comes or Ctrl+C, and hang up after the\n"
        "transfer (\"+++\", then \"AT H0\": about 4 s).",
        [send](CLI::App& command) -> Runner {
            auto o = std::make_shared<TransferOptions>();
            add_transfer_options(command, *o);
            if (send)
                command.add_option("--dial", o->dial,
                                   "the number the modem dials (at most 29 characters kept)");
            return [o, send] {
                apply(*o);
                // The number is never stored: a send over a modem needs it.
                if (send && comm_setup.interface_mode != 0 && o->dial.empty()) {
                    std::fprintf(stderr, "A send over a modem needs --dial NUMBER.\n");
                    return exit_usage;
                }
                interrupted = false;
                struct sigaction sa {};
                sa.sa_handler = on_interrupt;
                sigaction(SIGINT, &sa, nullptr);
                sigaction(SIGTERM, &sa, nullptr);
                int result = 0;
                std::string note;
                {
                    ConsoleTransferView view(::isatty(STDERR_FILENO) != 0, o->dial);
                    std::string file = o->file;
                    result = send ? send_file(view, file) : receive_file(view, file);
                    note = view.note();
                }
                print(transfer_status_text(result) + "\n");
                // What the status alone does not tell: a success whose end
                // was not confirmed, where an incomplete file was kept.
                if (!note.empty())
                    std::fprintf(stderr, "%s\n", note.c_str());
                return result == transfer_completed ? exit_ok : exit_invalid;
            };
        }};
}

} // namespace

void register_comm_commands()
{
    add_subcommand(transfer_command("send", "send a file to the terminal", true));
    add_subcommand(transfer_command("receive", "receive a file from the terminal", false));
}

} // namespace kovra::tool
