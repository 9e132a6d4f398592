// kovra-tool send and receive over a modem: a fake modem on a
// pseudo-terminal takes the AT commands, answers OK and CONNECT 9600, and
// puts the call through to lrzsz's rx or sx. What the modem was sent, and
// when, is read back from its log.

#include "interop_support.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace kovra {
namespace {

using test::run_command;
using test::shell_quote;

struct Logged {
    long at = 0; // when the event was logged (a command: its carriage return)
    std::string kind;
    long first = -1; // a command: its first byte; data: the first byte
    long last = -1;  // data: the last byte
    std::string text;
};

std::vector<Logged> read_log(const std::string& path)
{
    std::vector<Logged> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        Logged e;
        s >> e.at >> e.kind;
        if (e.kind == "cmd") {
            s >> e.first;
            s.get();
            std::getline(s, e.text);
        } else if (e.kind == "data") {
            s >> e.first >> e.last;
        } else {
            std::getline(s, e.text);
        }
        out.push_back(e);
    }
    return out;
}

std::vector<std::string> commands(const std::vector<Logged>& log)
{
    std::vector<std::string> c;
    for (const Logged& e : log)
        if (e.kind == "cmd")
            c.push_back(e.text);
    return c;
}

const Logged* find(const std::vector<Logged>& log, const std::string& kind,
                   const std::string& text = "")
{
    for (const Logged& e : log)
        if (e.kind == kind && (text.empty() || e.text == text))
            return &e;
    return nullptr;
}

class ModemTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        KOVRA_NEED_PEER(test::have_program("sx") && test::have_program("rx"), "lrzsz is needed");
        ::mkdir(dir.file("far").c_str(), 0755);
    }
    // Starts the fake modem and waits for its device to appear.
    void start_modem(const std::vector<std::string>& options, const std::vector<std::string>& peer)
    {
        std::vector<std::string> argv = {
            KOVRA_FAKE_MODEM_PATH, "--link", link(), "--log", log(), "--dir", dir.file("far")};
        argv.insert(argv.end(), options.begin(), options.end());
        argv.push_back("--");
        argv.insert(argv.end(), peer.begin(), peer.end());
        ASSERT_TRUE(modem.start(argv));
        struct stat st {};
        for (int i = 0; i < 500 && ::lstat(link().c_str(), &st) != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(::lstat(link().c_str(), &st), 0) << "the fake modem did not start";
    }
    // exec_it: the shell becomes the tool, so that a signal reaches it.
    std::string tool_command(const std::string& args, bool exec_it = false) const
    {
        return "XDG_CONFIG_HOME=" + shell_quote(dir.file("config")) + (exec_it ? " exec " : " ") +
               shell_quote(KOVRA_TOOL_PATH) + " " + args + " --device " + shell_quote(link()) +
               " --interface modem --protocol xmodem --flow none";
    }
    std::string link() const { return dir.file("modem"); }
    std::string log() const { return dir.file("modem.log"); }
    std::vector<std::uint8_t> bytes(std::size_t n) const
    {
        std::vector<std::uint8_t> b(n);
        for (std::size_t i = 0; i < n; ++i)
            b[i] = static_cast<std::uint8_t>(i * 13 + i / 256 + 1);
        return b;
    }
    test::TempDir dir;
    test::Child modem;
};

TEST_F(ModemTool, SendDialsByPulseAndHangsUpAfterTheTransfer)
{
    const auto data = bytes(2000);
    dir.write("out.bin", data);
    start_modem({}, {"rx", "-q", "-c", "-b", "got.bin"});
    // The modem's pauses ten times faster: 100, 500, 20 and 150 ms.
    const auto r = run_command(tool_command("send " + shell_quote(dir.file("out.bin")) +
                                            " --dial 5551234 --dial-method pulse"
                                            " --modem-time-divisor 10"));
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "Completed\n");
    EXPECT_EQ(modem.wait(5000), 0);
    const auto got = dir.read_bytes("far/got.bin");
    ASSERT_GE(got.size(), data.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), got.begin()));

    const auto events = read_log(log());
    EXPECT_EQ(commands(events),
              (std::vector<std::string>{"AT&F&C1", "ATDP5551234", "+++", "AT H0"}));
    const Logged* init = find(events, "cmd", "AT&F&C1");
    const Logged* dial = find(events, "cmd", "ATDP5551234");
    const Logged* data_seen = find(events, "data");
    const Logged* plus = find(events, "cmd", "+++");
    const Logged* hang = find(events, "cmd", "AT H0");
    ASSERT_TRUE(init && dial && data_seen && plus && hang);
    const long slack = 300; // a loaded machine's scheduling
    EXPECT_GE(dial->first - init->at, 100 - 5);
    EXPECT_LT(dial->first - init->at, 100 + slack);
    // The dial's pause, then at least one 20 ms pass and 20 ms after CONNECT.
    EXPECT_GE(data_seen->first - dial->at, 500 + 40 - 5);
    EXPECT_GE(plus->first - data_seen->last, 150 - 5);
    EXPECT_GE(hang->first - plus->at, 150 - 5);
    EXPECT_LT(hang->first - plus->at, 150 + slack);
}

TEST_F(ModemTool, ReceiveAnswersTheTerminalsCallInRealTime)
{
    const auto data = bytes(1500);
    dir.write("far/out.bin", data);
    // The call comes 300 ms after the modem's OK; the modem answers it.
    start_modem({"--call-in", "300"}, {"sx", "-q", "-b", "out.bin"});
    const auto r = run_command(tool_command("receive " + shell_quote(dir.file("got.bin"))));
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "Completed\n");
    EXPECT_EQ(modem.wait(5000), 0);
    const auto got = dir.read_bytes("got.bin");
    ASSERT_GE(got.size(), data.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), got.begin()));

    const auto events = read_log(log());
    EXPECT_EQ(commands(events), (std::vector<std::string>{"AT&F&C1", "+++", "AT H0"}))
        << "answering dials nothing";
    const Logged* init = find(events, "cmd", "AT&F&C1");
    const Logged* data_seen = find(events, "data");
    const Logged* plus = find(events, "cmd", "+++");
    const Logged* hang = find(events, "cmd", "AT H0");
    ASSERT_TRUE(init && data_seen && plus && hang);
    // 1000 ms after the initialisation, then a 200 ms pass finds CONNECT
    // and 200 ms more go by before the first request.
    EXPECT_GE(data_seen->first - init->at, 1000 + 200 + 200 - 5);
    EXPECT_GE(plus->first - data_seen->last, 1500 - 5);
    EXPECT_GE(hang->first - plus->at, 1500 - 5);
    EXPECT_LT(hang->first - plus->at, 1500 + 300);
}

TEST_F(ModemTool, ACallThatIsNeverAnsweredEndsWithSigtermAndStillHangsUp)
{
    dir.write("out.bin", bytes(300));
    start_modem({"--no-answer"}, {"rx", "-q", "-c", "-b", "got.bin"});
    test::Child tool;
    ASSERT_TRUE(tool.start({"sh", "-c",
                            tool_command("send " + shell_quote(dir.file("out.bin")) +
                                             " --dial 5551234 --modem-time-divisor 10",
                                         true) +
                                " >" + shell_quote(dir.file("tool.out"))}));
    // Past the dial and its ten passes (about 0.8 s), waiting for the
    // receiver's request that never comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    tool.signal(SIGTERM);
    EXPECT_EQ(tool.wait(5000), 1);
    std::ifstream out(dir.file("tool.out"));
    std::string status;
    std::getline(out, status);
    EXPECT_EQ(status, "User Abort");
    EXPECT_EQ(modem.wait(5000), 0) << "the modem was hung up";
    EXPECT_EQ(commands(read_log(log())),
              (std::vector<std::string>{"AT&F&C1", "ATDT5551234", "+++", "AT H0"}));
}

TEST(ModemToolUsage, ASendOverAModemNeedsANumber)
{
    test::TempDir dir;
    dir.write("out.bin", std::string("x"));
    const auto r = run_command("XDG_CONFIG_HOME=" + shell_quote(dir.file("config")) + " " +
                               shell_quote(KOVRA_TOOL_PATH) + " send " +
                               shell_quote(dir.file("out.bin")) + " --interface modem");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--dial"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    // The interface of the settings file counts too.
    ::mkdir(dir.file("config").c_str(), 0755);
    dir.write("config/RURORO.INI", std::string("[COMM]\nINTERFACE=1\n"));
    const auto from_settings =
        run_command("XDG_CONFIG_HOME=" + shell_quote(dir.file("config")) + " " +
                    shell_quote(KOVRA_TOOL_PATH) + " send " + shell_quote(dir.file("out.bin")));
    EXPECT_EQ(from_settings.status, 2) << from_settings.err;
    EXPECT_NE(from_settings.err.find("--dial"), std::string::npos) << from_settings.err;
    const auto bad = run_command(shell_quote(KOVRA_TOOL_PATH) + " send " +
                                 shell_quote(dir.file("out.bin")) + " --dial-method rotary");
    EXPECT_EQ(bad.status, 2);
    const auto no_dial_on_receive = run_command(shell_quote(KOVRA_TOOL_PATH) + " receive " +
                                                shell_quote(dir.file("in.bin")) + " --dial 1");
    EXPECT_EQ(no_dial_on_receive.status, 2);
}

} // namespace
} // namespace kovra
