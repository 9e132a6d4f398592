// The monitor window capturing from a pseudo-terminal with its lines being
// painted (offscreen platform): a burst of 1 MiB written at once, and a
// line paced as a 57600-baud cable carries it (5,760 bytes a second).
// Counters: bytes_lost (must be 0), gui_cpu_share (processor time of the
// window's thread over the time the bytes take on the line, 1.0 = one whole
// core), and for the burst the processor time of the window's thread.
//
//   QT_QPA_PLATFORM=offscreen build/bench/monitor_window_bench

#include "monitor/monitor_lines.h"
#include "monitor/monitor_port.h"
#include "monitor/monitor_settings.h"
#include "monitor/monitor_window.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace kovra;
using Clock = std::chrono::steady_clock;

constexpr std::size_t one_mib = 1 << 20;
constexpr double line_bytes_per_second = 5760.0; // 57600 baud, 10 bits a byte

double thread_cpu_seconds()
{
    rusage u{};
    ::getrusage(RUSAGE_THREAD, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

class Pty {
public:
    Pty()
    {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
            path_ = ::ptsname(master_);
    }
    ~Pty()
    {
        if (master_ >= 0)
            ::close(master_);
    }
    const std::string& path() const { return path_; }
    bool send(const char* data, std::size_t size) const
    {
        while (size > 0) {
            const ssize_t n = ::write(master_, data, size);
            if (n <= 0)
                return false;
            data += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }

private:
    int master_ = -1;
    std::string path_;
};

std::string printable(std::size_t size)
{
    std::string s(size, ' ');
    for (std::size_t i = 0; i < size; ++i)
        s[i] = static_cast<char>('A' + i % 26);
    return s;
}

// Printable bytes only: every line but the last holds 40 of them.
std::size_t characters_shown(const MonitorLines& lines)
{
    if (lines.count() == 0)
        return 0;
    return (lines.count() - 1) * mon_line_width + lines.last_line().size();
}

// Runs the event loop, sleeping when there is nothing to do, until done()
// holds or the limit has passed; looks every 5 ms.
template <class Done> void run_until(Done done, std::chrono::seconds limit)
{
    const auto until = Clock::now() + limit;
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (done() || Clock::now() > until)
            loop.quit();
    });
    look.start(5);
    loop.exec();
}

struct Capture {
    Pty pty;
    MonitorWindow* window = nullptr;
    bool start()
    {
        reset_monitor_state();
        monitor_port_hooks.device_override = pty.path();
        window = new MonitorWindow;
        window->show();
        mon_com_setup.port = 1;
        window->toggle_capture();
        return window->port_open();
    }
    ~Capture()
    {
        delete window;
        monitor_port_hooks.device_override.clear();
    }
};

void BM_window_burst_1MiB(benchmark::State& state)
{
    const std::string bytes = printable(one_mib);
    for (auto _ : state) {
        Capture c;
        if (!c.start()) {
            state.SkipWithError("the pseudo-terminal could not be opened");
            return;
        }
        const double cpu0 = thread_cpu_seconds();
        std::thread writer([&] { c.pty.send(bytes.data(), bytes.size()); });
        run_until([&] { return characters_shown(c.window->lines()) >= bytes.size(); },
                  std::chrono::seconds(60));
        writer.join();
        const double cpu = thread_cpu_seconds() - cpu0;
        state.counters["bytes_lost"] =
            static_cast<double>(bytes.size() - characters_shown(c.window->lines()));
        state.counters["gui_cpu_ms"] = cpu * 1000.0;
        state.counters["gui_cpu_share"] =
            cpu / (static_cast<double>(bytes.size()) / line_bytes_per_second);
    }
}
BENCHMARK(BM_window_burst_1MiB)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_window_paced_57600(benchmark::State& state)
{
    // Three seconds of a 57600-baud line: 58 bytes every 10 ms.
    const std::size_t chunk = 58;
    const int chunks = 300;
    const std::string bytes = printable(chunk * chunks);
    for (auto _ : state) {
        Capture c;
        if (!c.start()) {
            state.SkipWithError("the pseudo-terminal could not be opened");
            return;
        }
        const double cpu0 = thread_cpu_seconds();
        const auto t0 = Clock::now();
        std::thread writer([&] {
            for (int i = 0; i < chunks; ++i) {
                c.pty.send(bytes.data() + i * chunk, chunk);
                std::this_thread::sleep_until(t0 + std::chrono::milliseconds(10 * (i + 1)));
            }
        });
        run_until([&] { return characters_shown(c.window->lines()) >= bytes.size(); },
                  std::chrono::seconds(30));
        writer.join();
        const double cpu = thread_cpu_seconds() - cpu0;
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        state.counters["bytes_lost"] =
            static_cast<double>(bytes.size() - characters_shown(c.window->lines()));
        state.counters["gui_cpu_share"] = cpu / wall;
    }
}
BENCHMARK(BM_window_paced_57600)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // A settings file of its own: the window writes its [MONITOR] keys.
    char config[] = "/tmp/kovra-bench-XXXXXX";
    if (::mkdtemp(config))
        setenv("XDG_CONFIG_HOME", config, 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(config);
    return 0;
}
