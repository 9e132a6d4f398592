// kovra-tool monitor over a socat pseudo-terminal pair: every byte value
// written by a peer comes out as the monitor's lines, through a pipe while
// the tool runs; SIGTERM and SIGINT end it quickly with exit 0, the capture
// file saved and the port's settings given back.

#include "interop_support.h"
#include "monitor/capture_file.h"
#include "monitor/key_translation.h"
#include "monitor/monitor_lines.h"
#include "monitor/monitor_settings.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <dirent.h>
#include <poll.h>
#include <termios.h>

namespace kovra {
namespace {

using test::shell_quote;
using Lines = std::vector<std::string>;

// The tool run in the background with its standard output on a pipe.
class MonitorRun {
public:
    MonitorRun(const std::string& config, const std::vector<std::string>& args,
               const std::string& err_path)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            ::dup2(fds[1], 1);
            const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err >= 0)
                ::dup2(err, 2);
            ::close(fds[0]);
            ::close(fds[1]);
            std::vector<std::string> argv{KOVRA_TOOL_PATH, "monitor"};
            argv.insert(argv.end(), args.begin(), args.end());
            std::vector<char*> p;
            for (auto& a : argv)
                p.push_back(a.data());
            p.push_back(nullptr);
            ::execv(p[0], p.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        out_ = fds[0];
    }
    ~MonitorRun()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0)
            ::close(out_);
    }
    // Reads standard output until it holds n complete lines or ms passed.
    Lines read_lines(std::size_t n, int ms)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (complete_lines() < n && std::chrono::steady_clock::now() < until)
            if (!read_some(20))
                break;
        return lines();
    }
    // Signals the tool and waits at most ms for it to end: its exit status,
    // or -1 when it was still running.
    int stop(int sig, int ms)
    {
        ::kill(pid_, sig);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                while (read_some(0)) {
                }
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (std::chrono::steady_clock::now() > until)
                return -1;
            read_some(5);
        }
    }
    pid_t pid() const { return pid_; }
    const std::string& text() const { return text_; }
    Lines lines() const
    {
        Lines l;
        std::size_t start = 0, end;
        while ((end = text_.find('\n', start)) != std::string::npos) {
            l.push_back(text_.substr(start, end - start));
            start = end + 1;
        }
        return l;
    }

private:
    std::size_t complete_lines() const
    {
        return static_cast<std::size_t>(std::count(text_.begin(), text_.end(), '\n'));
    }
    bool read_some(int ms)
    {
        pollfd p{out_, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0)
            return ms > 0;
        char buf[4096];
        const ssize_t n = ::read(out_, buf, sizeof buf);
        if (n <= 0)
            return false;
        text_.append(buf, static_cast<std::size_t>(n));
        return true;
    }
    pid_t pid_ = -1;
    int out_ = -1;
    std::string text_;
};

// What the monitor makes of bytes, by the core's own translation.
Lines translated(const std::vector<std::uint8_t>& bytes, std::uint32_t fkeys, std::uint32_t skeys,
                 bool cr)
{
    reset_monitor_state();
    mon_com_setup.func_keys = fkeys;
    mon_com_setup.special_keys = skeys;
    translate_cr = cr ? 1 : 0;
    MonitorLines lines;
    for (std::uint8_t b : bytes)
        write_serkey(lines, b);
    return lines.lines();
}

std::vector<std::uint8_t> every_byte()
{
    std::vector<std::uint8_t> b(256);
    for (int i = 0; i < 256; ++i)
        b[i] = static_cast<std::uint8_t>(i);
    return b;
}

class MonitorTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        KOVRA_NEED_PEER(test::have_program("socat"), "socat is needed");
        cable = std::make_unique<test::SocatCable>(dir.path());
        ASSERT_TRUE(cable->ok());
    }
    std::unique_ptr<MonitorRun> start(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"--device", cable->a()});
        return std::make_unique<MonitorRun>(dir.file("config"), args, dir.file("err.txt"));
    }
    // Writes the bytes to the terminal's end of the cable.
    void send(const std::vector<std::uint8_t>& bytes)
    {
        const int fd = ::open(cable->b().c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(fd, 0);
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            ASSERT_GT(n, 0);
            done += static_cast<std::size_t>(n);
        }
        ::tcdrain(fd);
        ::close(fd);
    }
    // Waits until the tool has the port open and set up: a descriptor of
    // the tool leads to the cable's device. Looking does not touch the port,
    // so it cannot get in the way of the tool's exclusive open.
    void wait_until_listening(const MonitorRun& run)
    {
        char real[PATH_MAX];
        ASSERT_NE(::realpath(cable->a().c_str(), real), nullptr);
        const std::string fds = "/proc/" + std::to_string(run.pid()) + "/fd";
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < until) {
            if (DIR* d = ::opendir(fds.c_str())) {
                bool found = false;
                while (dirent* e = ::readdir(d)) {
                    char target[PATH_MAX];
                    const std::string link = fds + "/" + e->d_name;
                    const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
                    if (n > 0 && std::string(target, static_cast<std::size_t>(n)) == real)
                        found = true;
                }
                ::closedir(d);
                if (found) {
                    // Its line settings follow the open at once.
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    return;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        FAIL() << "the tool never opened the port";
    }
    test::TempDir dir;
    std::unique_ptr<test::SocatCable> cable;
};

struct EveryByteCase {
    const char* what;
    std::vector<std::string> args;
    std::uint32_t fkeys, skeys;
    bool cr;
};

TEST_F(MonitorTool, EveryByteValueComesOutTranslated)
{
    const EveryByteCase cases[] = {
        {"the defaults", {}, 3, 3, true},
        {"no key encodings, CR not translated",
         {"--function-keys", "none", "--special-keys", "none", "--translate-cr", "no"},
         0,
         0,
         false},
        {"function keys 81H-8AH, special keys 01H-1FH",
         {"--function-keys", "81h-8ah", "--special-keys", "01h-1fh"},
         2,
         1,
         true},
    };
    for (const EveryByteCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Lines want = translated(every_byte(), c.fkeys, c.skeys, c.cr);
        ASSERT_GE(want.size(), 2u);
        auto run = start(c.args);
        wait_until_listening(*run);
        send(every_byte());
        // Every finished line arrives through the pipe while the tool runs.
        const Lines early = run->read_lines(want.size() - 1, 5000);
        EXPECT_EQ(early, Lines(want.begin(), want.end() - 1));
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_EQ(run->stop(SIGTERM, 2000), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
        // At the end the line still forming is printed too.
        Lines all = want;
        if (all.back().empty())
            all.pop_back();
        EXPECT_EQ(run->lines(), all);
        EXPECT_EQ(run->text().back(), '\n');
    }
    // A few texts spelled out, not taken from the translation itself.
    const Lines plain = translated(every_byte(), 0, 0, false);
    EXPECT_EQ(plain[0].substr(0, 20), "{NUL}{SOH}{STX}{ETX}");
    EXPECT_EQ(plain.back(), "{FEH}{0FFH}");
    EXPECT_TRUE(plain[plain.size() - 2].ends_with("{FCH}{FDH}"));
}

TEST_F(MonitorTool, CaptureSavesEveryLineAsTheWindowDoes)
{
    const std::vector<std::uint8_t> bytes = {'A', 'B', 'C', '\r', 'D', 'E', 'F'};
    std::vector<std::uint8_t> more(100, 'x');
    auto run = start({"--capture", dir.file("day.cap")});
    wait_until_listening(*run);
    send(bytes);
    send(more);
    run->read_lines(3, 5000);
    EXPECT_EQ(run->stop(SIGINT, 2000), 0);
    std::vector<std::uint8_t> all = bytes;
    all.insert(all.end(), more.begin(), more.end());
    const Lines want = translated(all, 3, 3, true);
    EXPECT_EQ(want.front(), "ABC{CR}");
    EXPECT_EQ(run->lines(), want);
    EXPECT_EQ(dir.read("day.cap"), capture_bytes(want));
    Lines loaded;
    ASSERT_EQ(load_capture_file(dir.file("day.cap"), loaded), CaptureLoad::loaded);
    EXPECT_EQ(loaded, want);
    EXPECT_EQ(dir.read("err.txt"), "");
}

TEST_F(MonitorTool, ThePortGetsItsSettingsBack)
{
    // Settings the tool would never choose, put on the port beforehand.
    termios before{};
    {
        const int fd = ::open(cable->a().c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::tcgetattr(fd, &before), 0);
        before.c_iflag |= ICRNL | IXON;
        before.c_lflag |= ICANON | ECHO;
        ::cfsetspeed(&before, B1200);
        ASSERT_EQ(::tcsetattr(fd, TCSANOW, &before), 0);
        ASSERT_EQ(::tcgetattr(fd, &before), 0);
        ::close(fd);
    }
    auto run = start({"--baud", "38400"});
    wait_until_listening(*run);
    send({'o', 'k', '\r'});
    EXPECT_EQ(run->read_lines(1, 5000), Lines{"ok{CR}"});
    EXPECT_EQ(run->stop(SIGINT, 2000), 0);
    termios after{};
    const int fd = ::open(cable->a().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::tcgetattr(fd, &after), 0);
    ::close(fd);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(::cfgetospeed(&after), ::cfgetospeed(&before));
}

TEST_F(MonitorTool, AnIdleMonitorStopsAtOnceAndPrintsNothing)
{
    auto run = start({"--capture", dir.file("idle.cap")});
    wait_until_listening(*run);
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(run->stop(SIGTERM, 2000), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
    EXPECT_EQ(run->text(), "");
    EXPECT_EQ(dir.read("idle.cap"), "");
}

TEST_F(MonitorTool, RefusalsAndWrongUsage)
{
    const std::string tool = "XDG_CONFIG_HOME=" + shell_quote(dir.file("config")) + " " +
                             shell_quote(KOVRA_TOOL_PATH) + " monitor ";
    // The monitor's port is None by default.
    auto r = test::run_command(tool);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--port N or --device PATH"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    r = test::run_command(tool + "--device " + shell_quote(dir.file("no-such-tty")));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Error Opening Com Port."), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    r = test::run_command(tool + "--device " + shell_quote(cable->a()) + " --capture " +
                          shell_quote(dir.file("no/such/dir/x.cap")));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
    r = test::run_command(tool + "--port 2 --device /dev/null");
    EXPECT_EQ(r.status, 2);
    r = test::run_command(tool + "--parity mark --device " + shell_quote(cable->a()));
    EXPECT_EQ(r.status, 2);
    // A stored parity that no line takes.
    ::mkdir(dir.file("config").c_str(), 0700);
    dir.write("config/RURORO.INI", "[MONITOR]\nM_PORT=1\nM_PARITY=5\n");
    r = test::run_command(tool);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Error Creating DCB"), std::string::npos) << r.err;
}

} // namespace
} // namespace kovra
