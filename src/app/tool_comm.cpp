// send, receive and upgrade-flash in kovra-tool: a transfer with the [COMM]
// settings of RURORO.INI, any of them overridden on the command line,
// through the same drivers as the send/receive and upgrade windows. The
// status text ends the run; only "Completed" exits with 0.

#include "app/tool_registry.h"
#include "comm/comm_setup.h"
#include "comm/comm_state.h"
#include "comm/flash_upgrade.h"
#include "comm/transfer_drivers.h"
#include "comm/transfer_results.h"
#include "comm/transfer_view.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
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
    // The command line's transfer: no modem steps, a direct cable.
    comm_setup.interface_mode = 0;
}

// The window's fields as one line on a terminal: what the transfer shows
// (blocks, bytes, errors, status), rewritten in place.
class ConsoleTransferView : public TransferView {
public:
    explicit ConsoleTransferView(bool show) : show_(show) {}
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
    const std::string& status() const { return status_; }

private:
    bool show_;
    bool shown_ = false;
    std::map<std::string, std::string> values_;
    std::string status_;
    std::string note_;
};

// Runs a transfer with Ctrl+C (and SIGTERM) as its Cancel and a progress
// line on a terminal, prints its status text and any note, and gives the
// exit status: 0 only for "Completed". With shown_status, what the
// transfer last showed in "Status:" is printed where it showed one (a
// refused upgrade file: "Flash Error").
int run_transfer(const std::function<int(TransferView&)>& transfer, bool shown_status = false)
{
    interrupted = false;
    struct sigaction sa {};
    sa.sa_handler = on_interrupt;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    int result = 0;
    std::string note;
    std::string status;
    {
        ConsoleTransferView view(::isatty(STDERR_FILENO) != 0);
        result = transfer(view);
        note = view.note();
        status = view.status();
    }
    print((shown_status && !status.empty() ? status : transfer_status_text(result)) + "\n");
    // What the status alone does not tell: a success whose end was not
    // confirmed, where an incomplete file was kept.
    if (!note.empty())
        std::fprintf(stderr, "%s\n", note.c_str());
    return result == transfer_completed ? exit_ok : exit_invalid;
}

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
        "FILE.partial (XMODEM).",
        [send](CLI::App& command) -> Runner {
            auto o = std::make_shared<TransferOptions>();
            add_transfer_options(command, *o);
            return [o, send] {
                apply(*o);
                return run_transfer([&](TransferView& view) {
                    std::string file = o->file;
                    return send ? send_file(view, file) : receive_file(view, file);
                });
            };
        }};
}

struct FlashOptions {
    std::string file;
    std::uint32_t port = 0;
    std::string device;
    std::string flow;
};

Subcommand upgrade_flash_command()
{
    return Subcommand{
        "upgrade-flash", "send a firmware upgrade file (.UPG) to the terminal",
        "Replaces the terminal's firmware: its program and data files are lost and its\n"
        "options go back to the factory's. The file is checked first: one whose CRC\n"
        "does not match its image, or whose image is empty, is refused with \"Invalid\n"
        "Upgrade File\" and nothing at all is sent. It then goes out with XMODEM in\n"
        "blocks of 1024 bytes at 38400 baud, 8N1, over a direct cable; the port and the\n"
        "retries come from the [COMM] settings of RURORO.INI, --port picks COMn (its\n"
        "device from [PORTS], default /dev/ttyS<n-1>), --device names the device\n"
        "itself; --flow rtscts uses the hardware handshake. The settings file is not\n"
        "changed. On a terminal a progress line shows on standard error; Ctrl+C cancels.\n"
        "The final status text is printed (\"Flash Error\" for a refused file); the exit\n"
        "status is 0 only for \"Completed\", 1 for every other result.",
        [](CLI::App& command) -> Runner {
            auto o = std::make_shared<FlashOptions>();
            command.add_option("FILE", o->file, "the upgrade file to send")->required();
            command.add_option("--port", o->port, "COM port number (its device from [PORTS])")
                ->check(CLI::Range(1, 99));
            command
                .add_option("--device", o->device, "the serial device itself, e.g. /dev/ttyUSB0")
                ->excludes("--port");
            command.add_option("--flow", o->flow, "none (the default) or rtscts")
                ->check(CLI::IsMember({"none", "rtscts"}));
            return [o] {
                read_com_setup();
                if (o->port)
                    comm_setup.port = o->port;
                comm_transfer.device_override = o->device;
                const FlashLineSettings forced;
                if (o->flow == "rtscts")
                    comm_setup.flow_control = 2;
                return run_transfer(
                    [&](TransferView& view) { return upgrade_flash(view, o->file); }, true);
            };
        }};
}

} // namespace

void register_comm_commands()
{
    add_subcommand(transfer_command("send", "send a file to the terminal", true));
    add_subcommand(transfer_command("receive", "receive a file from the terminal", false));
    add_subcommand(upgrade_flash_command());
}

} // namespace kovra::tool
