// kovra-tool upgrade-flash over a pseudo-terminal pair, with a terminal
// written in the tests on the other end (no standard receiver takes these
// SOH-headed 1024-byte blocks): the whole upgrade, a refused file that sends
// nothing, Ctrl+C, and wrong usage.

#include "comm/comm_state.h"
#include "comm/flash_terminal.h"
#include "interop_support.h"
#include "platform/posix_serial_device.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace kovra {
namespace {

using test::FlashTerminal;
using test::run_command;
using test::shell_quote;
using test::upgrade_file_bytes;

class ToolFlash : public ::testing::Test {
protected:
    void SetUp() override
    {
        KOVRA_NEED_PEER(test::have_program("socat"), "socat is needed");
        cable = std::make_unique<test::SocatCable>(dir.path());
        ASSERT_TRUE(cable->ok());
        terminal.ask_again_ms = 500;
    }
    std::string tool_line(const std::string& args) const
    {
        return "XDG_CONFIG_HOME=" + shell_quote(dir.file("config")) + " " +
               shell_quote(KOVRA_TOOL_PATH) + " " + args;
    }
    // The terminal on end B, while `run` goes on here.
    void with_terminal(const std::function<void()>& run)
    {
        PosixSerialDevice port;
        ASSERT_TRUE(port.open(cable->b()));
        LineSettings s;
        s.baud_rate = 38400;
        ASSERT_TRUE(port.configure(s));
        ASSERT_TRUE(port.set_write_limit(2000));
        std::thread t([&] {
            test::Peer p(port);
            terminal.run(p);
        });
        run();
        t.join();
    }
    test::TempDir dir;
    std::unique_ptr<test::SocatCable> cable;
    FlashTerminal terminal;
};

TEST_F(ToolFlash, UpgradesTheTerminalAndExitsZero)
{
    const auto file = upgrade_file_bytes(3000);
    dir.write("KV117.UPG", file);
    test::CommandResult r;
    with_terminal([&] {
        r = run_command(tool_line("upgrade-flash " + shell_quote(dir.file("KV117.UPG")) +
                                  " --device " + shell_quote(cable->a())));
    });
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "Completed\n");
    ASSERT_EQ(terminal.packets.size(), 3u);
    for (const auto& p : terminal.packets) {
        EXPECT_EQ(p.bytes.size(), 1029u);
        EXPECT_TRUE(p.good);
    }
    EXPECT_EQ(terminal.eots, 1);
    EXPECT_EQ(terminal.bytes_seen, 3u * 1029u + 1u);
    EXPECT_TRUE(std::equal(file.begin(), file.end(), terminal.image.begin()));
}

TEST_F(ToolFlash, ARefusedFileSendsNothingAndExitsOne)
{
    auto file = upgrade_file_bytes(3000);
    file[100] ^= 1;
    dir.write("BAD.UPG", file);
    // Asking for longer than the tool takes to refuse the file.
    terminal.patience_ms = 800;
    terminal.ask_again_ms = 200;
    test::CommandResult r;
    with_terminal([&] {
        r = run_command(tool_line("upgrade-flash " + shell_quote(dir.file("BAD.UPG")) +
                                  " --device " + shell_quote(cable->a())));
    });
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_EQ(r.out, "Flash Error\n");
    EXPECT_NE(r.err.find("Invalid Upgrade File"), std::string::npos) << r.err;
    EXPECT_EQ(terminal.bytes_seen, 0u) << "not one byte on the line";
}

TEST_F(ToolFlash, CtrlCCancelsWithCanAndExitsOne)
{
    dir.write("KV117.UPG", upgrade_file_bytes(5000));
    // The terminal takes the first packet and never answers it.
    std::atomic<bool> got_packet{false};
    terminal.answer = [&](std::size_t, const FlashTerminal::Packet&) {
        got_packet = true;
        return -1;
    };
    terminal.patience_ms = 4000;
    test::Child tool;
    with_terminal([&] {
        ASSERT_TRUE(tool.start({"env", "XDG_CONFIG_HOME=" + dir.file("config"), KOVRA_TOOL_PATH,
                                "upgrade-flash", dir.file("KV117.UPG"), "--device", cable->a()}));
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!got_packet && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        tool.signal(SIGINT);
    });
    EXPECT_TRUE(got_packet);
    EXPECT_EQ(tool.wait(5000), 1);
    EXPECT_EQ(terminal.packets.size(), 1u);
    EXPECT_GE(terminal.cans, 2) << "the terminal was told";
    EXPECT_EQ(terminal.eots, 0);
}

TEST_F(ToolFlash, WrongUsageExitsTwo)
{
    dir.write("KV117.UPG", upgrade_file_bytes(10));
    const std::string file = shell_quote(dir.file("KV117.UPG"));
    for (const std::string& args :
         {std::string("upgrade-flash"), "upgrade-flash " + file + " --flow xonxoff",
          "upgrade-flash " + file + " --port 2 --device /dev/null",
          "upgrade-flash " + file + " --baud 9600", "upgrade-flash " + file + " " + file}) {
        const auto r = run_command(tool_line(args));
        EXPECT_EQ(r.status, 2) << args << "\n" << r.err;
    }
}

} // namespace
} // namespace kovra
