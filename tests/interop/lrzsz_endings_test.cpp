// How transfers with lrzsz end, over pseudo-terminals: sends to rx, whose
// last ACK is often lost, are never reported failed while rx holds the file;
// Cancel and Ctrl+C stop rx within 2 s; a line that takes nothing ends at
// its bound; a cancelled receive leaves the old file as it was.

#include "comm/comm_setup.h"
#include "comm/comm_state.h"
#include "comm/line_io.h"
#include "comm/transfer_results.h"
#include "comm/transfer_view.h"
#include "comm/xmodem.h"
#include "interop_support.h"
#include "line_relay.h"
#include "platform/clock.h"
#include "platform/posix_serial_device.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

namespace kovra {
namespace {

using namespace test;
using Clock = std::chrono::steady_clock;

std::vector<std::uint8_t> some_bytes(std::size_t size, unsigned seed)
{
    std::vector<std::uint8_t> v(size);
    std::uint32_t x = seed * 2654435761u + 7;
    for (auto& b : v) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(x >> 24);
    }
    v.back() = 0x7E;
    return v;
}

long ms_since(Clock::time_point t)
{
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

class LrzszEndings : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_comm_state();
        set_clock(nullptr);
        if (!have_program("socat") || !have_program("sx") || !have_program("rx"))
            GTEST_SKIP() << "socat or lrzsz (sx, rx) is not installed";
        ::mkdir(dir.file("rx").c_str(), 0755);
    }
    void TearDown() override { reset_comm_state(); }

    // Our sender on `ours`, rx on `theirs`, a file of `size` bytes: rx's
    // status, and our result.
    void send_to_rx(const std::string& ours, const std::string& theirs, std::size_t size,
                    unsigned seed)
    {
        const auto bytes = some_bytes(size, seed);
        dir.write("out.bin", bytes);
        std::remove(dir.file("rx/got.bin").c_str());
        PosixSerialDevice port;
        ASSERT_TRUE(port.open(ours));
        LineSettings s;
        s.baud_rate = 115200;
        ASSERT_TRUE(port.configure(s));
        ASSERT_TRUE(port.set_write_limit(2000));
        Child rx;
        std::remove(dir.file("rx.err").c_str());
        ASSERT_TRUE(
            rx.start({"rx", "-b", "-c", "got.bin"}, dir.file("rx"), theirs, dir.file("rx.err")));
        HeadlessTransferView view;
        const int result = xmodem_send_file(view, port, dir.file("out.bin"));
        const int rx_status = rx.wait(20000);
        SCOPED_TRACE("rx said: " + dir.read("rx.err"));
        ASSERT_EQ(rx_status, 0);
        const auto got = dir.read_bytes("rx/got.bin");
        ASSERT_GE(got.size(), bytes.size());
        ASSERT_TRUE(std::equal(bytes.begin(), bytes.end(), got.begin())) << "rx holds the file";
        EXPECT_EQ(result, transfer_completed) << transfer_status_text(result);
        if (!view.note().empty())
            ++unconfirmed;
    }

    TempDir dir;
    ScriptedPrompts prompts;
    int unconfirmed = 0;
};

TEST_F(LrzszEndings, SendsToRxAreNeverReportedFailedWhileRxHoldsTheFile)
{
    // Straight through socat, and through a cable paced at 57600 baud.
    for (unsigned i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        SocatCable cable(dir.path());
        ASSERT_TRUE(cable.ok());
        send_to_rx(cable.b(), cable.a(), 700 + 300 * i, i);
    }
    {
        LineRelay relay(57600);
        ASSERT_TRUE(relay.ok());
        relay.start();
        send_to_rx(relay.path(0), relay.path(1), 1500, 10);
        relay.stop();
    }
    // The longer repeated run is bench/xmodem_rx_repeat.sh.
    std::printf("    rx's ACK of the EOT lost in %d of 3 sends\n", unconfirmed);
}

TEST_F(LrzszEndings, CancelDuringASendStopsRxWithinTwoSeconds)
{
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        SocatCable cable(dir.path());
        ASSERT_TRUE(cable.ok());
        dir.write("out.bin", some_bytes(400 * 1024, 3));
        PosixSerialDevice port;
        ASSERT_TRUE(port.open(cable.b()));
        LineSettings s;
        s.baud_rate = 115200;
        ASSERT_TRUE(port.configure(s));
        ASSERT_TRUE(port.set_write_limit(2000));
        Child rx;
        ASSERT_TRUE(rx.start({"rx", "-q", "-b", "-c", "got.bin"}, dir.file("rx"), cable.a()));
        HeadlessTransferView view;
        Clock::time_point pressed;
        bool pressed_once = false;
        // Cancel a few blocks in, at a different block each run.
        const std::string at = run == 0 ? "20" : "47";
        view.on_cancel_poll = [&] {
            if (pressed_once || view.value(label_blocks_sent) != at)
                return false;
            pressed_once = true;
            pressed = Clock::now();
            return true;
        };
        const int result = xmodem_send_file(view, port, dir.file("out.bin"));
        EXPECT_EQ(result, transfer_user_abort) << transfer_status_text(result);
        ASSERT_TRUE(pressed_once);
        const int rx_status = rx.wait(10000);
        const long stopped = ms_since(pressed);
        EXPECT_NE(rx_status, -1) << "rx still runs";
        EXPECT_NE(rx_status, 0) << "rx reports the cancel";
        EXPECT_LT(stopped, 2000);
        std::printf("    rx stopped %ld ms after Cancel\n", stopped);
    }
}

class ToolEndings : public LrzszEndings {
protected:
    // kovra-tool with its output in files, as a child that can be sent
    // signals.
    bool start_tool(Child& c, const std::string& args)
    {
        const std::string cmd = "XDG_CONFIG_HOME=" + shell_quote(dir.file("config")) + " exec " +
                                shell_quote(KOVRA_TOOL_PATH) + " " + args + " >" +
                                shell_quote(dir.file("tool.out")) + " 2>" +
                                shell_quote(dir.file("tool.err"));
        return c.start({"sh", "-c", cmd});
    }
};

TEST_F(ToolEndings, CtrlCDuringASendStopsRxWithinTwoSeconds)
{
    SocatCable cable(dir.path());
    ASSERT_TRUE(cable.ok());
    dir.write("out.bin", some_bytes(1 << 20, 5));
    Child rx;
    ASSERT_TRUE(rx.start({"rx", "-q", "-b", "-c", "got.bin"}, dir.file("rx"), cable.a()));
    Child tool;
    ASSERT_TRUE(start_tool(tool, "send " + shell_quote(dir.file("out.bin")) + " --device " +
                                     shell_quote(cable.b()) + " --protocol xmodem --flow none"));
    // Well into the transfer: a few dozen blocks have gone.
    const auto until = Clock::now() + std::chrono::seconds(5);
    while (dir.read_bytes("rx/got.bin").size() < 8 * 1024 && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto pressed = Clock::now();
    tool.signal(SIGINT);
    const int rx_status = rx.wait(10000);
    const long stopped = ms_since(pressed);
    EXPECT_EQ(tool.wait(5000), 1);
    EXPECT_EQ(dir.read("tool.out"), "User Abort\n");
    EXPECT_NE(rx_status, -1) << "rx still runs";
    EXPECT_LT(stopped, 2000);
    std::printf("    rx stopped %ld ms after Ctrl+C\n", stopped);
}

TEST_F(ToolEndings, ALineThatTakesNothingEndsAtItsBound)
{
    // Nobody reads the other end: once the buffers are full, the line takes
    // none of our bytes.
    SocatCable cable(dir.path());
    ASSERT_TRUE(cable.ok());
    dir.write("big.txt", std::string(4 << 20, 'x'));
    Child tool;
    const auto start = Clock::now();
    ASSERT_TRUE(start_tool(tool, "send " + shell_quote(dir.file("big.txt")) + " --device " +
                                     shell_quote(cable.b()) + " --protocol ascii --flow none"));
    const int status = tool.wait(static_cast<int>(line_hold_limit_ms) + 8000);
    const long took = ms_since(start);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(dir.read("tool.out"), "Transmit Error\n");
    // The bound, plus at most one write's own limit of 2 s.
    EXPECT_GE(took, static_cast<long>(line_hold_limit_ms));
    EXPECT_LT(took, static_cast<long>(line_hold_limit_ms) + 3500);
}

TEST_F(ToolEndings, ACancelledReceiveLeavesTheOldFileByteForByte)
{
    SocatCable cable(dir.path());
    ASSERT_TRUE(cable.ok());
    const auto old_file = some_bytes(70000, 8);
    dir.write("got.bin", old_file);
    dir.write("out.bin", some_bytes(1 << 20, 9));
    Child sx;
    ASSERT_TRUE(sx.start({"sx", "-q", "-b", dir.file("out.bin")}, dir.path(), cable.a()));
    Child tool;
    ASSERT_TRUE(start_tool(tool, "receive " + shell_quote(dir.file("got.bin")) + " --device " +
                                     shell_quote(cable.b()) + " --protocol xmodem --flow none"));
    // Cancel once the receive is well under way: its temporary file grows.
    const auto until = Clock::now() + std::chrono::seconds(5);
    bool growing = false;
    while (!growing && Clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto r = run_command("find " + shell_quote(dir.path()) +
                                   " -maxdepth 1 -name '.got.bin.*' -size +16k");
        growing = !r.out.empty();
    }
    ASSERT_TRUE(growing);
    const auto pressed = Clock::now();
    tool.signal(SIGINT);
    EXPECT_EQ(tool.wait(5000), 1);
    const int sx_status = sx.wait(10000);
    EXPECT_NE(sx_status, -1) << "sx still runs";
    EXPECT_LT(ms_since(pressed), 2000);
    EXPECT_EQ(dir.read("tool.out"), "User Abort\n");
    EXPECT_NE(dir.read("tool.err").find("Incomplete file kept as got.bin.partial"),
              std::string::npos)
        << dir.read("tool.err");
    EXPECT_EQ(dir.read_bytes("got.bin"), old_file);
    const auto partial = dir.read_bytes("got.bin.partial");
    const auto sent = some_bytes(1 << 20, 9);
    ASSERT_GT(partial.size(), 16u * 1024);
    EXPECT_TRUE(std::equal(partial.begin(), partial.end(), sent.begin()));
    const auto left = run_command("find " + shell_quote(dir.path()) + " -maxdepth 1 -name '.got*'");
    EXPECT_EQ(left.out, "") << "no temporary file left";
}

} // namespace
} // namespace kovra
