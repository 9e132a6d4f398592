// auto-receive in kovra-tool: the unattended auto receive of the desktop
// program, file after file until it is stopped, with its receive log
// LOG.TXT. Each reception's log line is also printed on standard output as
// it is written, so a service's journal keeps the same record.

#include "app/tool_line_options.h"
#include "app/tool_registry.h"
#include "comm/comm_setup.h"
#include "comm/comm_state.h"
#include "comm/transfer_drivers.h"
#include "comm/transfer_results.h"
#include "comm/transfer_view.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/stat.h>

namespace kovra::tool {

namespace {

// Set by SIGINT and SIGTERM, and kept: from then on every Cancel poll of
// the auto receive says Cancel.
std::atomic<bool> stop_requested{false};

void on_stop(int)
{
    stop_requested = true;
}

struct AutoReceiveOptions : LineOptions {
    std::string name = "RECEIVED.DAT";
    std::string dir;
    std::string interface_name;
    std::string mode;
    int start = -1;
};

// What an auto receive shows, as a service's output: the log lines on
// standard output, the rest (the receive log's trouble, the notes beside
// the status) on standard error. The counts of each block are not shown.
class ServiceView : public TransferView {
public:
    void show_value(const std::string&, const std::string&) override {}
    void set_action_text(const std::string&) override {}
    bool cancel_pressed() override { return stop_requested.load(); }
    void show_note(const std::string& text) override
    {
        if (!text.empty())
            error(text);
    }
    void show_log_line(const std::string& line) override
    {
        print(line + "\n");
        std::fflush(stdout);
    }
    void show_log_problem(const std::string& text) override { error(text); }
};

bool is_folder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int run_auto_receive(const AutoReceiveOptions& o)
{
    read_com_setup();
    apply_line_options(o);
    if (!o.interface_name.empty())
        comm_setup.interface_mode = o.interface_name == "modem" ? 1 : 0;
    if (!o.mode.empty())
        comm_setup.filemode = o.mode == "increment" ? 1 : 0;
    if (o.start >= 0 && comm_setup.filemode != 1) {
        error("--start numbers the files of the increment mode; the file mode is append");
        return exit_usage;
    }
    if (o.name.empty() || o.name.back() == '/') {
        error("NAME needs a file name");
        return exit_usage;
    }
    std::string path = o.name;
    if (!o.dir.empty()) {
        if (o.name.find('/') != std::string::npos) {
            error("NAME names a folder of its own; give either --dir or a path");
            return exit_usage;
        }
        if (!is_folder(o.dir)) {
            error("no such folder: " + o.dir);
            return exit_invalid;
        }
        path = o.dir + (o.dir.back() == '/' ? "" : "/") + o.name;
    }

    auto_receive_flag = 1;
    incr_file_ext = static_cast<std::uint16_t>(o.start >= 0 ? o.start : 0);
    stop_requested = false;
    struct sigaction sa {};
    sa.sa_handler = on_stop;
    // No SA_RESTART: a write waiting for room on the line ends at the
    // signal, so the cancel sequence goes out at once.
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    ServiceView view;
    const int result = receive_file(view, path);
    auto_receive_flag = 0;
    if (result == transfer_error && !stop_requested)
        return exit_invalid; // the port could not be opened; its message is out
    return exit_ok;
}

} // namespace

void register_auto_receive_command()
{
    add_subcommand(Subcommand{
        "auto-receive", "receive file after file until stopped, with the receive log",
        "Receives file after file, as the desktop program's Auto Receive does, until it\n"
        "is stopped with Ctrl+C, SIGINT or SIGTERM (the reception then under way is\n"
        "given up and not logged; the exit status is 0). Each reception adds a line to\n"
        "LOG.TXT in the files' folder (created with its heading when it is new) and is\n"
        "printed on standard output as the log records it. The append mode adds every\n"
        "reception to NAME; the increment mode puts a number on NAME instead of its\n"
        "extension: NAME.007, NAME.008, ... from --start (default 0). A reception that\n"
        "fails is logged and the next one begins; a failure that would come back at\n"
        "once (the file, the device) is tried again after a pause of 1 s, growing to\n"
        "30 s while it lasts. A receive log that cannot be opened or written is told\n"
        "once on standard error; the files are received all the same.\n"
        "Uses the [COMM] settings of RURORO.INI unless overridden; --port picks COMn\n"
        "(its device from [PORTS], default /dev/ttyS<n-1>), --device names the device\n"
        "itself. Exit status 1 when the port or the folder is not there at the start, 2\n"
        "for a wrong command line.",
        [](CLI::App& command) -> Runner {
            auto o = std::make_shared<AutoReceiveOptions>();
            command.add_option("NAME", o->name, "the file to receive into (default RECEIVED.DAT)");
            add_line_options(command, *o);
            command.add_option("--dir", o->dir,
                               "the folder of the received files and of LOG.TXT (default: the "
                               "folder NAME names, else the current one)");
            command.add_option("--interface", o->interface_name, "direct (a cable) or modem")
                ->check(CLI::IsMember({"direct", "modem"}));
            command.add_option("--mode", o->mode, "append or increment")
                ->check(CLI::IsMember({"append", "increment"}));
            command.add_option("--start", o->start, "the first number of the increment mode")
                ->check(CLI::Range(0, 999));
            return [o] { return run_auto_receive(*o); };
        }});
}

} // namespace kovra::tool
