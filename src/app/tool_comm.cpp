// send, receive and upgrade-flash in kovra-tool: a transfer with the [COMM]
// settings of RURORO.INI, any of them overridden on the command line,
// through the same drivers as the send/receive and upgrade windows. The
// status text ends the run; only "Completed" exits with 0.

#include "app/tool_line_options.h"
#include "app/tool_registry.h"
#include "comm/comm_setup.h"
#include "comm/comm_state.h"
#include "comm/flash_upgrade.h"
#include "comm/modem.h"
#include "comm/transfer_drivers.h"
#include "comm/transfer_progress.h"
#include "comm/transfer_results.h"
#include "comm/transfer_view.h"
#include "platform/clock.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kovra::tool {

namespace {

std::atomic<bool> interrupted{false};

void on_interrupt(int)
{
    interrupted = true;
}

struct TransferOptions : LineOptions {
    std::string file;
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
    add_line_options(command, o);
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
    apply_line_options(o);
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

// The window's fields as one line on a terminal: the progress bar, the
// rate and the time left, then what the transfer shows (blocks, bytes,
// errors, status), rewritten in place and cut to the terminal's width.
class ConsoleTransferView : public TransferView {
public:
    ConsoleTransferView(bool show, std::uint64_t total, std::string number)
        : show_(show), number_(std::move(number))
    {
        progress_.start(total);
        if (show_) {
            winsize ws{};
            if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col >= 20)
                width_ = ws.ws_col - 1;
        }
    }
    ~ConsoleTransferView() override
    {
        if (shown_)
            std::fputc('\n', stderr);
    }
    void show_value(const std::string& label, const std::string& text) override
    {
        values_[label] = text;
        if (label == label_status)
            status_ = text;
        progress_.observe(label, text, clock_source().tick_count());
        redraw();
    }
    void set_action_text(const std::string&) override {}
    bool cancel_pressed() override
    {
        // The rate and the time left move between the counts too.
        const std::uint32_t now = clock_source().tick_count();
        if (show_ && now - drawn_at_ >= redraw_ms)
            redraw();
        return interrupted.exchange(false);
    }
    void show_note(const std::string& text) override { note_ = text; }
    const std::string& note() const { return note_; }
    const std::string& status() const { return status_; }
    // --dial stands for the Phone Number dialog.
    int ask_phone_number(std::string& number) override
    {
        if (number_.empty())
            return 0;
        number = number_;
        return 1;
    }

private:
    static constexpr std::uint32_t redraw_ms = 250;

    void redraw()
    {
        if (!show_)
            return;
        drawn_at_ = clock_source().tick_count();
        std::string line = progress_line_text(progress_, drawn_at_);
        const auto add = [&line](const std::string& label, const std::string& value) {
            if (!value.empty())
                line += (line.empty() ? "" : "  ") + label + " " + value;
        };
        // The status first: on a narrow terminal the counters are cut, not it.
        if (const auto it = values_.find(label_status); it != values_.end())
            add(it->first, it->second);
        for (const auto& [l, v] : values_)
            if (l != label_status)
                add(l, v);
        if (line.size() > width_)
            line.resize(width_);
        line.resize(width_, ' ');
        std::fprintf(stderr, "\r%s", line.c_str());
        std::fflush(stderr);
        shown_ = true;
    }

    bool show_;
    std::string number_;
    bool shown_ = false;
    std::size_t width_ = 79;
    std::uint32_t drawn_at_ = 0;
    TransferProgress progress_;
    std::map<std::string, std::string> values_;
    std::string status_;
    std::string note_;
};

// The size of the file to send, for the progress bar; 0 (not known) for a
// receive or a file that cannot be looked at.
std::uint64_t size_to_send(bool send, const std::string& file)
{
    struct stat st {};
    if (!send || ::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

// Runs a transfer with Ctrl+C (and SIGTERM) as its Cancel and a progress
// line on a terminal, prints its status text and any note, and gives the
// exit status: 0 only for "Completed". With shown_status, what the
// transfer last showed in "Status:" is printed where it showed one (a
// refused upgrade file: "Flash Error"). total is the size to send, for the
// progress bar (0: not known); number answers the Phone Number dialog
// (--dial).
int run_transfer(const std::function<int(TransferView&)>& transfer, std::uint64_t total,
                 bool shown_status = false, const std::string& number = {})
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
        ConsoleTransferView view(::isatty(STDERR_FILENO) != 0, total, number);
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
        "On a terminal a progress line shows on standard error: a bar with the share\n"
        "sent, the rate in bytes a second and the time left (a receive, whose size\n"
        "nobody knows beforehand, shows the bytes and the rate), then the counters.\n"
        "Ctrl+C cancels the transfer. The final status text is printed; the exit\n"
        "status is 0 only for \"Completed\". A note goes to standard error when a send\n"
        "completed but the receiver did not confirm the end, when the serial device\n"
        "went away during the transfer (an adapter unplugged), and when a receive\n"
        "did not complete: the file received into is then left as it was and what\n"
        "arrived is kept as FILE.partial (XMODEM). A device the user may not open\n"
        "is named with the group to join (dialout on Debian).\n\n"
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
                return run_transfer(
                    [&](TransferView& view) {
                        std::string file = o->file;
                        return send ? send_file(view, file) : receive_file(view, file);
                    },
                    size_to_send(send, o->file), false, o->dial);
            };
        }};
}

struct FlashOptions : PortOptions {
    std::string file;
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
            add_port_options(command, *o);
            command.add_option("--flow", o->flow, "none (the default) or rtscts")
                ->check(CLI::IsMember({"none", "rtscts"}));
            return [o] {
                read_com_setup();
                apply_port_options(*o);
                const FlashLineSettings forced;
                if (o->flow == "rtscts")
                    comm_setup.flow_control = 2;
                return run_transfer(
                    [&](TransferView& view) { return upgrade_flash(view, o->file); },
                    size_to_send(true, o->file), true);
            };
        }};
}

} // namespace

Subcommand ports_command(); // tool_ports.cpp

void register_comm_commands()
{
    add_subcommand(transfer_command("send", "send a file to the terminal", true));
    add_subcommand(transfer_command("receive", "receive a file from the terminal", false));
    add_subcommand(upgrade_flash_command());
    add_subcommand(ports_command());
}

} // namespace kovra::tool
