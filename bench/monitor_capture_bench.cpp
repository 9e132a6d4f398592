// The monitor's capture over a real pseudo-terminal pair (socat), through
// kovra-tool monitor: a 57600-baud line (5,760 bytes a second, paced in
// 10 ms pieces) and a burst of 1 MiB written at once. For each: whether the
// printed lines are exactly the translation of what was sent (no byte
// lost), and the tool's processor time (getrusage of the child) against
// the wall time. Also the translation and line building alone, in bytes a
// second. bench/monitor_line.sh runs it and prints the figures.

#include "monitor/key_translation.h"
#include "monitor/monitor_lines.h"
#include "monitor/monitor_settings.h"

#include "../tests/interop/interop_support.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

using namespace kovra;
using Clock = std::chrono::steady_clock;

struct Scratch {
    std::string dir;
    Scratch()
    {
        char t[] = "/tmp/kovra-bench-XXXXXX";
        dir = ::mkdtemp(t) ? t : "/tmp";
    }
    ~Scratch() { std::system(("rm -rf '" + dir + "'").c_str()); }
    std::string file(const std::string& n) const { return dir + "/" + n; }
};

std::vector<std::uint8_t> line_bytes(std::size_t size)
{
    // Every byte value, in an order that mixes texts of every length; a CR
    // now and then, as a terminal ends its records.
    std::vector<std::uint8_t> v(size);
    std::uint32_t x = 12345;
    for (std::size_t i = 0; i < size; ++i) {
        x = x * 1664525u + 1013904223u;
        v[i] = i % 37 == 36 ? 0x0D : static_cast<std::uint8_t>(x >> 24);
    }
    return v;
}

// What kovra-tool monitor prints for the bytes with the default settings.
std::string expected_output(const std::vector<std::uint8_t>& bytes)
{
    reset_monitor_state();
    MonitorLines lines;
    for (std::uint8_t b : bytes)
        write_serkey(lines, b);
    std::string out;
    for (const std::string& l : lines.lines())
        if (!l.empty())
            out += l + "\n";
    return out;
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct ToolRun {
    pid_t pid = -1;
    bool start(const std::string& dir, const std::string& device)
    {
        pid = ::fork();
        if (pid == 0) {
            ::setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
            const int out = ::open((dir + "/out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 1);
            const int err = ::open("/dev/null", O_WRONLY);
            ::dup2(err, 2);
            ::execl(KOVRA_TOOL_PATH, KOVRA_TOOL_PATH, "monitor", "--device", device.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return pid > 0;
    }
    // Waits until the tool holds the device open.
    bool listening(const std::string& device)
    {
        char real[PATH_MAX];
        if (!::realpath(device.c_str(), real))
            return false;
        const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
        for (int i = 0; i < 500; ++i) {
            if (DIR* d = ::opendir(fds.c_str())) {
                bool found = false;
                while (dirent* e = ::readdir(d)) {
                    char target[PATH_MAX];
                    const ssize_t n =
                        ::readlink((fds + "/" + e->d_name).c_str(), target, sizeof target - 1);
                    found = found || (n > 0 && std::string(target, n) == real);
                }
                ::closedir(d);
                if (found) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // SIGTERM, then the child's processor time in seconds (-1 on failure).
    double stop(int* status)
    {
        ::kill(pid, SIGTERM);
        rusage ru{};
        int st = 0;
        if (::wait4(pid, &st, 0, &ru) != pid)
            return -1;
        *status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        pid = -1;
        return ru.ru_utime.tv_sec + ru.ru_utime.tv_usec / 1e6 + ru.ru_stime.tv_sec +
               ru.ru_stime.tv_usec / 1e6;
    }
    ~ToolRun()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

// Sends bytes to the cable's far end in pieces of `piece` bytes every
// `every` (zero: all at once), runs the tool on the near end, and reports
// whether its output is the translation and its processor share.
void run_capture(benchmark::State& state, std::size_t size, std::size_t piece,
                 std::chrono::milliseconds every)
{
    if (!test::have_program("socat")) {
        state.SkipWithError("socat missing");
        return;
    }
    const std::vector<std::uint8_t> bytes = line_bytes(size);
    const std::string want = expected_output(bytes);
    for (auto _ : state) {
        Scratch scratch;
        test::SocatCable cable(scratch.dir);
        ToolRun tool;
        if (!cable.ok() || !tool.start(scratch.dir, cable.a()) || !tool.listening(cable.a())) {
            state.SkipWithError("no cable or no tool");
            return;
        }
        const int fd = ::open(cable.b().c_str(), O_RDWR | O_NOCTTY);
        const auto t0 = Clock::now();
        auto next = t0;
        std::size_t done = 0;
        while (done < size) {
            const std::size_t n = piece ? std::min(piece, size - done) : size - done;
            const ssize_t w = ::write(fd, bytes.data() + done, n);
            if (w <= 0)
                break;
            done += static_cast<std::size_t>(w);
            if (piece) {
                next += every;
                std::this_thread::sleep_until(next);
            }
        }
        // The tool has everything once it printed every finished line (the
        // one still forming follows when it stops).
        const std::size_t last_start =
            want.size() < 2 ? std::string::npos : want.rfind('\n', want.size() - 2);
        const std::size_t finished = last_start == std::string::npos ? 0 : last_start + 1;
        const auto limit = Clock::now() + std::chrono::seconds(60);
        struct stat st {};
        while ((::stat(scratch.file("out.txt").c_str(), &st) != 0 ||
                static_cast<std::size_t>(st.st_size) < finished) &&
               Clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        ::close(fd);
        int status = -1;
        const double cpu = tool.stop(&status);
        const bool same = read_file(scratch.file("out.txt")) == want;
        state.SetIterationTime(wall);
        state.counters["output_matches"] = same ? 1 : 0;
        state.counters["exit_status"] = status;
        state.counters["cpu_s"] = cpu;
        state.counters["wall_s"] = wall;
        state.counters["cpu_share"] = cpu / wall;
        // The same processor time against what a 57600-baud line needs to
        // carry the bytes.
        state.counters["cpu_share_of_57600_line"] = cpu / (static_cast<double>(size) / 5760.0);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(size) * state.iterations());
}

void BM_monitor_paced_57600(benchmark::State& state)
{
    // 5,760 bytes a second in pieces of 58 bytes every 10 ms.
    run_capture(state, static_cast<std::size_t>(state.range(0)) * 5760, 58,
                std::chrono::milliseconds(10));
}

void BM_monitor_burst(benchmark::State& state)
{
    run_capture(state, static_cast<std::size_t>(state.range(0)), 0, std::chrono::milliseconds(0));
}

// The translation and line building alone, as the capture pump runs them.
void BM_translate_and_build(benchmark::State& state)
{
    const std::vector<std::uint8_t> bytes = line_bytes(1 << 20);
    reset_monitor_state();
    for (auto _ : state) {
        MonitorLines lines;
        for (std::uint8_t b : bytes)
            write_serkey(lines, b);
        benchmark::DoNotOptimize(lines.count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes.size()) * state.iterations());
}

} // namespace

BENCHMARK(BM_monitor_paced_57600)
    ->Arg(10)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_monitor_burst)
    ->Arg(1 << 20)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_translate_and_build)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
