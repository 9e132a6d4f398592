// monitor in kovra-tool: the comm monitor's translation of the serial line,
// printed as lines. It opens the monitor's port with the [MONITOR] settings
// of RURORO.INI (any of them overridden on the command line), prints each
// line on standard output once it is finished, and runs until SIGINT or
// SIGTERM. Nothing else goes to standard output; the port's messages go to
// standard error.

#include "app/tool_registry.h"
#include "monitor/capture_file.h"
#include "monitor/monitor_lines.h"
#include "monitor/monitor_port.h"
#include "monitor/monitor_settings.h"
#include "platform/temp_file.h"

#include <atomic>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>

namespace kovra::tool {

namespace {

std::atomic<bool> stop_requested{false};

void on_stop(int)
{
    stop_requested = true;
}

struct MonitorOptions {
    std::uint32_t port = 0;
    std::string device;
    std::uint32_t baud = 0;
    std::uint32_t data_bits = 0;
    std::string parity;
    std::uint32_t stop_bits = 0;
    std::string xon_xoff;
    std::string function_keys;
    std::string special_keys;
    std::string translate_cr;
    std::string capture;
};

void add_monitor_options(CLI::App& command, MonitorOptions& o)
{
    command.add_option("--port", o.port, "COM port number (its device from [PORTS])")
        ->check(CLI::Range(1, 99));
    command.add_option("--device", o.device, "the serial device itself, e.g. /dev/ttyUSB0")
        ->excludes("--port");
    command.add_option("--baud", o.baud, "the line's rate")
        ->check(
            CLI::IsMember({300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200}));
    command.add_option("--data-bits", o.data_bits, "7 or 8")->check(CLI::IsMember({7, 8}));
    command.add_option("--parity", o.parity, "none, even or odd")
        ->check(CLI::IsMember({"none", "even", "odd"}));
    command.add_option("--stop-bits", o.stop_bits, "1 or 2")->check(CLI::IsMember({1, 2}));
    command
        .add_option("--xon-xoff", o.xon_xoff,
                    "yes: ask the terminal to pause only when the input would overflow")
        ->check(CLI::IsMember({"yes", "no"}));
    command
        .add_option("--function-keys", o.function_keys,
                    "how the terminal sends F1 to F10: none, dc1-sub, 81h-8ah or both")
        ->check(CLI::IsMember({"none", "dc1-sub", "81h-8ah", "both"}, CLI::ignore_case));
    command
        .add_option("--special-keys", o.special_keys,
                    "how it sends the special keys: none, 01h-1fh, 8ch-9bh or both")
        ->check(CLI::IsMember({"none", "01h-1fh", "8ch-9bh", "both"}, CLI::ignore_case));
    command.add_option("--translate-cr", o.translate_cr, "yes: a {CR} ends its line")
        ->check(CLI::IsMember({"yes", "no"}));
    command.add_option("--capture", o.capture,
                       "also save the lines to this capture file when the monitor stops");
}

std::uint32_t key_encoding(const std::string& name)
{
    std::string n;
    for (char c : name)
        n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (n == "none")
        return 0;
    if (n == "dc1-sub" || n == "01h-1fh")
        return 1;
    if (n == "81h-8ah" || n == "8ch-9bh")
        return 2;
    return 3;
}

void apply(const MonitorOptions& o)
{
    initialize_com_settings();
    MON_COM_SETUP& s = mon_com_setup;
    if (o.port)
        s.port = o.port;
    monitor_port_hooks.device_override = o.device;
    if (o.baud)
        s.baudrate = o.baud;
    if (o.data_bits)
        s.databits = o.data_bits;
    if (!o.parity.empty())
        s.parity = o.parity == "none" ? 0 : o.parity == "even" ? 1 : 2;
    if (o.stop_bits)
        s.stopbits = o.stop_bits;
    if (!o.xon_xoff.empty())
        s.xon_flag = o.xon_xoff == "yes" ? 1 : 0;
    if (!o.function_keys.empty())
        s.func_keys = key_encoding(o.function_keys);
    if (!o.special_keys.empty())
        s.special_keys = key_encoding(o.special_keys);
    if (!o.translate_cr.empty())
        translate_cr = o.translate_cr == "yes" ? 1 : 0;
}

// Prints each line once it is finished and appends it to the capture file
// being written.
class LinePrinter : public LineListener {
public:
    LinePrinter(MonitorLines& lines, AtomicFileWriter* capture) : lines_(lines), capture_(capture)
    {
    }
    void line_begun(std::size_t index) override
    {
        if (index > 1)
            finished(lines_.line(index - 1));
    }
    void text_appended(std::size_t, std::size_t, std::string_view) override {}

    // The line still forming when the monitor stops: printed when it holds
    // something, saved whatever it holds, as the window saves every line.
    void last(const std::string& line)
    {
        if (!line.empty())
            out(line);
        save(line);
    }
    // False once standard output cannot be written (a closed pipe).
    bool flush() { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

private:
    void finished(const std::string& line)
    {
        out(line);
        save(line);
    }
    void out(const std::string& line)
    {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
    void save(const std::string& line)
    {
        if (capture_) {
            capture_->append(line.data(), line.size());
            capture_->append("\n", 1);
        }
    }

    MonitorLines& lines_;
    AtomicFileWriter* capture_;
};

// How long one pass waits for the line before it looks at the stop flag
// again; a signal ends the wait at once anyway.
constexpr unsigned pass_wait_ms = 200;

int run_monitor(const MonitorOptions& o)
{
    apply(o);
    if (mon_com_setup.port == 0 && o.device.empty()) {
        error("no port to listen on: the monitor's port is None (M_PORT of [MONITOR] in "
              "RURORO.INI); give --port N or --device PATH");
        return exit_usage;
    }
    std::optional<AtomicFileWriter> capture;
    if (!o.capture.empty()) {
        capture.emplace(o.capture);
        if (!capture->is_open()) {
            error("cannot write " + o.capture);
            return exit_invalid;
        }
    }

    stop_requested = false;
    struct sigaction sa {};
    sa.sa_handler = on_stop;
    sigemptyset(&sa.sa_mask);
    // No SA_RESTART: the wait on the line ends at once.
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    MonitorPort port = mon_comm_initialize();
    if (!port)
        return exit_invalid;

    // A capture starts with the terminal's modifiers off.
    monitor.serial_ctrl_on = 0;
    monitor.serial_alt_on = 0;
    MonitorLines lines;
    LinePrinter printer(lines, capture ? &*capture : nullptr);
    lines.set_listener(&printer);
    int status = exit_ok;
    while (!stop_requested) {
        const PumpResult r = pump_capture(*port, lines, pass_wait_ms);
        // Printed lines are not needed again: a capture that runs for days
        // keeps only the line still forming.
        lines.forget_before(lines.count());
        if (!printer.flush()) {
            status = exit_invalid;
            break;
        }
        if (r.hung_up) {
            error("the serial device went away");
            status = exit_invalid;
            break;
        }
    }
    // The port's own settings go back before anything else can fail.
    port.reset();
    if (!lines.empty())
        printer.last(lines.last_line());
    lines.set_listener(nullptr);
    if (!printer.flush())
        status = exit_invalid;
    if (capture && !capture->commit()) {
        error("cannot write " + o.capture);
        status = exit_invalid;
    }
    return status;
}

} // namespace

void register_monitor_command()
{
    add_subcommand(Subcommand{
        "monitor", "print what the terminal sends, translated as the monitor shows it",
        "Listens on the monitor's port with the [MONITOR] settings of RURORO.INI unless\n"
        "overridden; --port picks COMn (its device from [PORTS], default /dev/ttyS<n-1>),\n"
        "--device names the device itself. Each line of at most 40 characters is printed\n"
        "on standard output as soon as it is finished, in the monitor's notation ({CR},\n"
        "{F1}, {Ctrl A}, {1BH}, ...), and nothing else. The monitor sends nothing to the\n"
        "terminal (with --xon-xoff yes only an XOFF when its input would overflow).\n"
        "SIGINT (Ctrl+C) or SIGTERM stop it: the line still forming is printed, the port\n"
        "gets its settings back, and the exit status is 0. --capture FILE also saves\n"
        "every line, that one included, as the monitor window's Save Data does; the file\n"
        "is replaced only once it is complete. Exit status 1 when the port cannot be\n"
        "opened, the device goes away or the capture file cannot be written; 2 for wrong\n"
        "usage, and when no port is set ([MONITOR] M_PORT 0) and none is given.",
        [](CLI::App& command) -> Runner {
            auto o = std::make_shared<MonitorOptions>();
            add_monitor_options(command, *o);
            return [o] { return run_monitor(*o); };
        }});
}

} // namespace kovra::tool
