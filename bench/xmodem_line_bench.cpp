// XMODEM over real pseudo-terminals: throughput without a rate limit (ours
// at both ends, and lrzsz's sx to rx, in the same run), throughput over a
// simulated 57600-baud cable against what that cable itself carries, and
// the processor time of a receive that waits for a terminal that is silent.
// Run with --benchmark_repetitions=N; bench/xmodem_line.sh reports medians
// and ratios.

#include "comm/ascii_transfer.h"
#include "comm/comm_setup.h"
#include "comm/comm_state.h"
#include "comm/transfer_view.h"
#include "comm/xmodem.h"
#include "platform/clock.h"
#include "platform/posix_serial_device.h"
#include "platform/temp_file.h"

#include "../tests/interop/interop_support.h"
#include "../tests/interop/line_relay.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

using namespace kovra;
using Clock = std::chrono::steady_clock;

constexpr std::size_t one_mib = 1 << 20;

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

void write_random(const std::string& path, std::size_t size)
{
    std::vector<std::uint8_t> v(size);
    std::uint32_t x = 12345;
    for (auto& b : v) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(x >> 24);
    }
    v.back() = 0x55;
    write_file_atomically(path, v);
}

bool open_line(PosixSerialDevice& d, const std::string& path)
{
    LineSettings s;
    s.baud_rate = 57600;
    return d.open(path) && d.configure(s) && d.set_write_limit(2000);
}

// Our sender on one pseudo-terminal, our receiver on the other.
double ours_both_ends(const std::string& a, const std::string& b, const Scratch& s,
                      std::size_t size, bool& ok)
{
    PosixSerialDevice rx_port, tx_port;
    ok = open_line(rx_port, a) && open_line(tx_port, b);
    if (!ok)
        return 0;
    int received = 99;
    Clock::time_point received_at;
    std::thread receiver([&] {
        HeadlessTransferView v;
        received = xmodem_receive_file(v, rx_port, s.file("in.bin"));
        received_at = Clock::now();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // its first "C" is out
    const auto t0 = Clock::now();
    HeadlessTransferView v;
    const int sent = xmodem_send_file(v, tx_port, s.file("out.bin"));
    const auto sent_at = Clock::now();
    receiver.join();
    // Until both ends are done: the receiver with the file, the sender with
    // the ACK of its EOT.
    const auto t1 = std::max(sent_at, received_at);
    const auto got = read_whole_file(s.file("in.bin"));
    ok = sent == 0 && received == 0 && got && got->size() == size;
    return std::chrono::duration<double>(t1 - t0).count();
}

void BM_xmodem_crc_pty_ours(benchmark::State& state)
{
    reset_comm_state();
    set_clock(nullptr);
    if (!test::have_program("socat")) {
        state.SkipWithError("socat missing");
        return;
    }
    for (auto _ : state) {
        Scratch s;
        write_random(s.file("out.bin"), one_mib);
        test::SocatCable cable(s.dir);
        bool ok = cable.ok();
        const double t = ok ? ours_both_ends(cable.a(), cable.b(), s, one_mib, ok) : 0;
        if (!ok) {
            state.SkipWithError("transfer failed");
            return;
        }
        state.SetIterationTime(t);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * one_mib));
}

void BM_xmodem_crc_pty_lrzsz(benchmark::State& state)
{
    if (!test::have_program("socat") || !test::have_program("sx") || !test::have_program("rx")) {
        state.SkipWithError("socat or lrzsz missing");
        return;
    }
    for (auto _ : state) {
        Scratch s;
        write_random(s.file("out.bin"), one_mib);
        ::mkdir(s.file("rx").c_str(), 0755);
        test::SocatCable cable(s.dir);
        if (!cable.ok()) {
            state.SkipWithError("no pseudo-terminals");
            return;
        }
        // rx first, given time for its first "C" (it waits about a second
        // before it), then sx; the time runs from sx's start until rx has
        // the file and ends. sx itself may wait on: rx empties its output
        // as it ends and its last ACK is often lost.
        test::Child rx, sx;
        rx.start({"rx", "-q", "-b", "-c", "in.bin"}, s.file("rx"), cable.a());
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        const auto t0 = Clock::now();
        sx.start({"sx", "-q", "-b", s.file("out.bin")}, s.dir, cable.b());
        const int rx_status = rx.wait(30000);
        const auto t1 = Clock::now();
        sx.wait(100);
        sx.stop();
        struct stat st {};
        if (rx_status != 0 || ::stat(s.file("rx/in.bin").c_str(), &st) != 0 ||
            static_cast<std::size_t>(st.st_size) < one_mib) {
            state.SkipWithError("sx to rx failed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * one_mib));
}

constexpr unsigned sim_baud = 57600;
constexpr double line_bytes_per_s = sim_baud / 10.0;
constexpr std::size_t relay_file = 64 * 1024;

// The relay alone: a stream of bytes written as fast as the relay takes
// them, the fraction of the line rate that arrives.
void BM_relay_alone_57600(benchmark::State& state)
{
    for (auto _ : state) {
        test::LineRelay relay(sim_baud);
        if (!relay.ok()) {
            state.SkipWithError("no pseudo-terminals");
            return;
        }
        relay.start();
        PosixSerialDevice tx, rx;
        if (!open_line(tx, relay.path(0)) || !open_line(rx, relay.path(1))) {
            state.SkipWithError("open failed");
            return;
        }
        const std::size_t n = 16 * 1024;
        std::vector<std::uint8_t> data(n, 0x55);
        std::size_t got = 0;
        std::size_t first_chunk = 0;
        std::uint8_t buf[4096];
        std::thread writer([&] { tx.write(data.data(), data.size()); });
        // From the first arrival to the last: the bytes after the first
        // read took this long to come.
        auto first = Clock::now();
        auto last = first;
        while (got < n && rx.wait_readable(2000)) {
            const std::size_t k = rx.read(buf, sizeof buf);
            if (k == 0)
                continue;
            if (got == 0) {
                first = Clock::now();
                first_chunk = k;
            }
            got += k;
            last = Clock::now();
        }
        writer.join();
        relay.stop();
        const double secs = std::chrono::duration<double>(last - first).count();
        state.SetIterationTime(secs);
        got -= first_chunk;
        state.counters["of_line_rate"] = static_cast<double>(got) / secs / line_bytes_per_s;
    }
}

// What the relay itself allows of the protocol: endpoints that answer at
// once (a 133-byte packet out, one byte back, and again), with nothing of
// ours in between. Our transfer is measured against this.
void BM_relay_alone_57600_packets(benchmark::State& state)
{
    const std::size_t blocks = relay_file / 128;
    for (auto _ : state) {
        test::LineRelay relay(sim_baud);
        if (!relay.ok()) {
            state.SkipWithError("no pseudo-terminals");
            return;
        }
        relay.start();
        PosixSerialDevice tx, rx;
        if (!open_line(tx, relay.path(0)) || !open_line(rx, relay.path(1))) {
            state.SkipWithError("open failed");
            return;
        }
        std::thread answerer([&] {
            std::uint8_t buf[512];
            for (std::size_t b = 0; b < blocks; ++b) {
                std::size_t have = 0;
                while (have < 133 && rx.wait_readable(2000))
                    have += rx.read(buf, 133 - have);
                const std::uint8_t ack = 0x06;
                rx.write(&ack, 1);
            }
        });
        std::vector<std::uint8_t> packet(133, 0x55);
        const auto t0 = Clock::now();
        for (std::size_t b = 0; b < blocks; ++b) {
            tx.write(packet.data(), packet.size());
            std::uint8_t ack = 0;
            while (tx.read(&ack, 1) == 0 && tx.wait_readable(2000)) {
            }
        }
        const auto t1 = Clock::now();
        answerer.join();
        relay.stop();
        const double t = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(t);
        const double limit = line_bytes_per_s * 128.0 / 134.0;
        state.counters["of_protocol_limit"] = static_cast<double>(blocks * 128) / t / limit;
    }
}

void BM_xmodem_crc_relay_57600_ours(benchmark::State& state)
{
    reset_comm_state();
    set_clock(nullptr);
    comm_setup.baudrate = sim_baud;
    for (auto _ : state) {
        Scratch s;
        write_random(s.file("out.bin"), relay_file);
        test::LineRelay relay(sim_baud);
        if (!relay.ok()) {
            state.SkipWithError("no pseudo-terminals");
            return;
        }
        relay.start();
        bool ok = true;
        const double t = ours_both_ends(relay.path(0), relay.path(1), s, relay_file, ok);
        relay.stop();
        if (!ok) {
            state.SkipWithError("transfer failed");
            return;
        }
        state.SetIterationTime(t);
        // The protocol's limit: 128 data bytes for every 133 + 1 bytes.
        const double limit = line_bytes_per_s * 128.0 / 134.0;
        state.counters["of_protocol_limit"] = static_cast<double>(relay_file) / t / limit;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * relay_file));
}

double thread_cpu_seconds()
{
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// A receive waiting for a terminal that never sends, for three seconds:
// the processor time it takes, as a share of one core.
void BM_idle_receive_cpu(benchmark::State& state)
{
    reset_comm_state();
    set_clock(nullptr);
    const bool xmodem = state.range(0) != 0;
    for (auto _ : state) {
        Scratch s;
        test::LineRelay relay(0);
        PosixSerialDevice port;
        if (!relay.ok() || !open_line(port, relay.path(0))) {
            state.SkipWithError("no pseudo-terminals");
            return;
        }
        HeadlessTransferView view;
        const auto until = Clock::now() + std::chrono::seconds(3);
        view.on_cancel_poll = [&] { return Clock::now() >= until; };
        const auto t0 = Clock::now();
        const double c0 = thread_cpu_seconds();
        if (xmodem)
            xmodem_receive_file(view, port, s.file("in.bin"));
        else
            ascii_receive_file(view, port, s.file("in.bin"));
        const double c1 = thread_cpu_seconds();
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(wall);
        state.counters["cpu_share"] = (c1 - c0) / wall;
    }
}

} // namespace

BENCHMARK(BM_xmodem_crc_pty_ours)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_xmodem_crc_pty_lrzsz)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_relay_alone_57600)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_relay_alone_57600_packets)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_xmodem_crc_relay_57600_ours)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_idle_receive_cpu)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
