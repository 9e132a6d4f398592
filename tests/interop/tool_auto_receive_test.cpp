// kovra-tool auto-receive against lrzsz over a pseudo-terminal pair: sx
// sends file after file to one auto receive, which numbers them, logs each
// in LOG.TXT and prints the same line, until SIGTERM or SIGINT ends it as
// Cancel does, with exit status 0.

#include "interop_support.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace kovra {
namespace {

using test::shell_quote;

class ToolAutoReceive : public ::testing::Test {
protected:
    void SetUp() override
    {
        KOVRA_NEED_PEER(test::have_program("socat") && test::have_program("sx"),
                        "socat and lrzsz are needed");
        cable = std::make_unique<test::SocatCable>(dir.path());
        ASSERT_TRUE(cable->ok());
        ASSERT_EQ(::mkdir(dir.file("in").c_str(), 0755), 0);
    }
    // kovra-tool auto-receive on end A, its output in files of the folder.
    void start_tool(const std::string& args)
    {
        const std::string command =
            "XDG_CONFIG_HOME=" + shell_quote(dir.file("config")) + " exec " +
            shell_quote(KOVRA_TOOL_PATH) + " auto-receive --device " +
            shell_quote(device.empty() ? cable->a() : device) + " " + args + " >" +
            shell_quote(dir.file("tool.out")) + " 2>" + shell_quote(dir.file("tool.err"));
        ASSERT_TRUE(tool.start({"sh", "-c", command}));
    }
    std::vector<std::string> printed() const
    {
        std::vector<std::string> lines;
        std::ifstream in(dir.file("tool.out"));
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
        return lines;
    }
    // Waits until the tool has printed n lines (at most ms).
    bool printed_lines(std::size_t n, int ms) const
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (printed().size() < n) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
    // LOG.TXT's lines after its four heading lines.
    std::vector<std::string> logged() const
    {
        std::vector<std::string> lines;
        std::ifstream in(dir.file("in/LOG.TXT"));
        int n = 0;
        for (std::string l; std::getline(in, l);)
            if (++n > 4)
                lines.push_back(l);
        return lines;
    }
    std::vector<std::uint8_t> bytes(std::size_t n, unsigned seed) const
    {
        std::vector<std::uint8_t> b(n);
        for (std::size_t i = 0; i < n; ++i)
            b[i] = static_cast<std::uint8_t>(i * seed + i / 251 + 1);
        return b;
    }
    // What arrived begins with what was sent; sx fills the last block.
    void expect_received(const std::string& name, const std::vector<std::uint8_t>& sent) const
    {
        const auto got = dir.read_bytes(name);
        ASSERT_GE(got.size(), sent.size()) << name;
        EXPECT_LT(got.size(), sent.size() + 128) << name;
        EXPECT_TRUE(std::equal(sent.begin(), sent.end(), got.begin())) << name;
    }

    // Waits until the tool's standard error holds text (at most ms).
    bool told(const std::string& text, int ms) const
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (dir.read("tool.err").find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
    // A cable of our own, to pull out and plug back in.
    bool plug(test::Child& socat, const std::string& a, const std::string& b) const
    {
        if (!socat.start({"socat", "pty,raw,echo=0,link=" + a, "pty,raw,echo=0,link=" + b}))
            return false;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        struct stat st {};
        while (::stat(a.c_str(), &st) != 0 || ::stat(b.c_str(), &st) != 0) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    test::TempDir dir;
    std::unique_ptr<test::SocatCable> cable;
    test::Child tool;
    std::string device; // empty: the cable's end A
};

TEST_F(ToolAutoReceive, SxSendsFileAfterFileUntilSigterm)
{
    const std::vector<std::size_t> sizes = {3000, 128, 1500};
    std::string script;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const std::string f = "f" + std::to_string(i);
        dir.write(f, bytes(sizes[i], static_cast<unsigned>(i + 3)));
        script += (i ? "; sleep 0.3; " : "") + std::string("sx -q ") + f;
    }
    start_tool("NAME --dir " + shell_quote(dir.file("in")) +
               " --protocol xmodem --flow none --baud 9600 --mode increment --start 7");
    // One shell holds end B for every sx, as a terminal's line stays put.
    test::Child terminal;
    ASSERT_TRUE(terminal.start({"sh", "-c", script}, dir.path(), cable->b()));
    EXPECT_EQ(terminal.wait(30000), 0);
    ASSERT_TRUE(printed_lines(3, 10000)) << dir.read("tool.err");
    tool.signal(SIGTERM);
    EXPECT_EQ(tool.wait(5000), 0) << dir.read("tool.err");

    expect_received("in/NAME.007", bytes(3000, 3));
    expect_received("in/NAME.008", bytes(128, 4));
    expect_received("in/NAME.009", bytes(1500, 5));
    EXPECT_FALSE(dir.exists("in/NAME.010")) << "the reception stopped is not kept";
    const auto lines = logged();
    ASSERT_EQ(lines.size(), 3u) << "no line for the reception that SIGTERM ended";
    EXPECT_EQ(printed(), lines) << "the tool prints each line as the log records it";
    const char* tails[] = {"NAME.007     3072   OK", "NAME.008     128    OK",
                           "NAME.009     1536   OK"};
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_GE(lines[i].size(), 76u);
        EXPECT_EQ(lines[i].substr(31, 25), "9600  XMODEM   NONE      ") << lines[i];
        EXPECT_EQ(lines[i].substr(56), tails[i]) << lines[i];
    }
    EXPECT_EQ(dir.read("in/LOG.TXT").find('\r'), std::string::npos);
    EXPECT_EQ(dir.read("tool.err"), "");
}

TEST_F(ToolAutoReceive, APlainReceptionIsAppendedAndSigintEndsTheWait)
{
    dir.write("in/ALL.TXT", std::string("kept\n"));
    dir.write("in/LOG.TXT", std::string("an older log\n"));
    start_tool("ALL.TXT --dir " + shell_quote(dir.file("in")) +
               " --protocol ascii --flow none --mode append");
    test::Child terminal;
    // A terminal that sends its text and stays connected; the reception
    // ends 5 s after its last byte.
    ASSERT_TRUE(
        terminal.start({"sh", "-c", "sleep 0.3; printf 'ORDER 1\\r\\nORDER 2\\r\\n'; sleep 8"},
                       dir.path(), cable->b()));
    ASSERT_TRUE(printed_lines(1, 15000)) << dir.read("tool.err");
    tool.signal(SIGINT);
    EXPECT_EQ(tool.wait(5000), 0) << dir.read("tool.err");
    EXPECT_EQ(dir.read("in/ALL.TXT"), "kept\nORDER 1\r\nORDER 2\r\n");
    const std::string log = dir.read("in/LOG.TXT");
    EXPECT_EQ(log.rfind("an older log\n", 0), 0u) << "an existing log is continued";
    ASSERT_EQ(printed().size(), 1u);
    EXPECT_EQ(log, "an older log\n" + printed()[0] + "\n");
    EXPECT_EQ(printed()[0].substr(31), "9600  NONE     NONE      ALL.TXT      18     OK");
}

TEST_F(ToolAutoReceive, ACablePulledOutIsLoggedAndUsedAgainOnceItIsBack)
{
    device = dir.file("ttyC");
    const std::string far = dir.file("ttyD");
    dir.write("f", bytes(700, 9));
    auto socat = std::make_unique<test::Child>();
    ASSERT_TRUE(plug(*socat, device, far));
    start_tool("NAME --dir " + shell_quote(dir.file("in")) +
               " --protocol xmodem --flow none --mode increment --start 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    socat->stop(); // the cable is gone, and its device with it
    ASSERT_TRUE(told("Trying again in 1 s.", 5000)) << dir.read("tool.err");
    socat = std::make_unique<test::Child>();
    ASSERT_TRUE(plug(*socat, device, far));
    test::Child terminal;
    ASSERT_TRUE(terminal.start({"sx", "-q", "f"}, dir.path(), far));
    EXPECT_EQ(terminal.wait(30000), 0);
    ASSERT_TRUE(printed_lines(2, 10000)) << dir.read("tool.err");
    tool.signal(SIGTERM);
    EXPECT_EQ(tool.wait(5000), 0) << dir.read("tool.err");
    const auto lines = logged();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(56), "NAME.001     0      TRANSMISSION ERROR");
    EXPECT_EQ(lines[1].substr(56), "NAME.002     768    OK");
    expect_received("in/NAME.002", bytes(700, 9));
}

} // namespace
} // namespace kovra
