// kovra-tool auto-receive refusing what it cannot run: wrong usage exits 2,
// a folder or port that is not there exits 1 with its message, and nothing
// is received or logged. Its receptions are tried against lrzsz in
// tests/interop.

#include "tool_test_support.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

class AutoReceiveTool : public test::ToolTest {
protected:
    test::CommandResult auto_receive(const std::string& args) const
    {
        return test::run_command("XDG_CONFIG_HOME=" + q("config") + " " +
                                 test::shell_quote(KOVRA_TOOL_PATH) + " auto-receive " + args);
    }
};

TEST_F(AutoReceiveTool, WrongUsageExitsTwo)
{
    struct Case {
        std::string args;
        std::string told; // part of the message on standard error
    };
    const Case cases[] = {
        {"--mode append --start 7 --device /dev/null", "--start"},
        {"--mode sideways", "--mode"},
        {"--interface cable", "--interface"},
        {"--start 1000 --mode increment", "--start"},
        {"--port 2 --device /dev/null", "--device"},
        {"sub/NAME --dir " + q(""), "--dir"},
        {"--protocol zmodem", "--protocol"},
    };
    for (const Case& c : cases) {
        const auto r = auto_receive(c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.told), std::string::npos) << c.args << "\n" << r.err;
        EXPECT_EQ(r.out, "") << c.args;
    }
    EXPECT_FALSE(dir.exists("LOG.TXT"));
}

TEST_F(AutoReceiveTool, AMissingFolderOrPortExitsOneWithoutALog)
{
    auto r = auto_receive("NAME --dir " + q("nowhere") + " --device /dev/null");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err, "kovra-tool: no such folder: " + dir.file("nowhere") + "\n");
    r = auto_receive("NAME --dir " + q("") + " --device " + q("no-such-tty"));
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("Error Opening Com Port."), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(dir.exists("LOG.TXT")) << "the log opens only once the port is open";
}

} // namespace
} // namespace kovra
