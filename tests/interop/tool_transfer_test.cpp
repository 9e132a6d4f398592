// kovra-tool send and receive against lrzsz over a pseudo-terminal pair:
// the command line's transfers, their status text and exit status.

#include "interop_support.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kovra {
namespace {

using test::run_command;
using test::shell_quote;

class ToolTransfer : public ::testing::Test {
protected:
    void SetUp() override
    {
        KOVRA_NEED_PEER(test::have_program("socat") && test::have_program("sx") &&
                            test::have_program("rx"),
                        "socat and lrzsz are needed");
        cable = std::make_unique<test::SocatCable>(dir.path());
    }
    test::CommandResult tool(const std::string& args) const
    {
        return run_command("XDG_CONFIG_HOME=" + shell_quote(dir.file("config")) + " " +
                           shell_quote(KOVRA_TOOL_PATH) + " " + args);
    }
    std::vector<std::uint8_t> bytes(std::size_t n) const
    {
        std::vector<std::uint8_t> b(n);
        for (std::size_t i = 0; i < n; ++i)
            b[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
        return b;
    }
    test::TempDir dir;
    std::unique_ptr<test::SocatCable> cable;
};

TEST_F(ToolTransfer, ReceiveFromSxCompletesWithExitZero)
{
    const auto data = bytes(5000);
    dir.write("out.bin", data);
    test::Child sx;
    ASSERT_TRUE(sx.start({"sx", "-q", "-b", "out.bin"}, dir.path(), cable->b()));
    const auto r = tool("receive " + shell_quote(dir.file("got.bin")) + " --device " +
                        shell_quote(cable->a()) + " --protocol xmodem --flow none");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "Completed\n");
    EXPECT_EQ(sx.wait(10000), 0);
    const auto got = dir.read_bytes("got.bin");
    ASSERT_GE(got.size(), data.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), got.begin()));
}

TEST_F(ToolTransfer, SendToRxDeliversTheFile)
{
    const auto data = bytes(3000);
    dir.write("out.bin", data);
    ::mkdir(dir.file("rx").c_str(), 0755);
    test::Child rx;
    ASSERT_TRUE(rx.start({"rx", "-q", "-c", "-b", "got.bin"}, dir.file("rx"), cable->b()));
    const auto r = tool("send " + shell_quote(dir.file("out.bin")) + " --device " +
                        shell_quote(cable->a()) + " --retries 1");
    // rx empties its output queue as it ends, so its ACK of our EOT may be
    // lost: every block had its ACK, so the send completed, and the tool
    // notes the missing confirmation on standard error.
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "Completed\n");
    if (r.err.find("did not confirm") != std::string::npos) {
        EXPECT_NE(r.err.find("The receiver did not confirm the end.\n"), std::string::npos);
    }
    EXPECT_EQ(rx.wait(10000), 0);
    const auto got = dir.read_bytes("rx/got.bin");
    ASSERT_GE(got.size(), data.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), got.begin()));
}

TEST_F(ToolTransfer, WrongUsageAndAMissingDevice)
{
    dir.write("out.bin", std::string("x"));
    auto r = tool("send " + shell_quote(dir.file("out.bin")) + " --protocol zmodem");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--protocol"), std::string::npos) << r.err;
    r = tool("send " + shell_quote(dir.file("out.bin")) + " --port 2 --device /dev/null");
    EXPECT_EQ(r.status, 2) << "--port and --device exclude each other";
    r = tool("send " + shell_quote(dir.file("out.bin")) + " --device " +
             shell_quote(dir.file("no-such-tty")));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Error Opening Com Port."), std::string::npos) << r.err;
}

} // namespace
} // namespace kovra
