#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

using test::run_command;
using test::shell_quote;

std::string tool()
{
    return shell_quote(KOVRA_TOOL_PATH);
}

TEST(KovraTool, HelpAndVersion)
{
    auto r = run_command(tool() + " --help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Usage: kovra-tool COMMAND"), std::string::npos);
    for (const char* c : {"info FILE", "dump FILE", "check FILE", "convert IN OUT"})
        EXPECT_NE(r.out.find(c), std::string::npos) << c;

    r = run_command(tool() + " --version");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "kovra-tool (Kovra Programmer) 1.17\n");

    r = run_command(tool() + " dump --help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Usage: kovra-tool dump FILE"), std::string::npos);
}

TEST(KovraTool, UsageErrorsExitWithTwoAndBadFilesWithOne)
{
    struct Case {
        std::string args;
        int status;
        std::string message;
    };
    test::TempDir dir;
    dir.write("junk.bin", std::string("\x01\x02\x03", 3));
    const Case cases[] = {
        {"", 2, ""},
        {"frobnicate", 2, "unknown command 'frobnicate'"},
        {"info", 2, "usage: kovra-tool info FILE"},
        {"info a b", 2, "usage: kovra-tool info FILE"},
        {"info " + shell_quote(dir.file("missing")), 1, "cannot read"},
        {"dump " + shell_quote(dir.file("junk.bin")), 1, "not a file kind this tool knows"},
        {"convert a", 2, "usage: kovra-tool convert IN OUT"},
        {"convert a b.xyz", 2, "cannot tell the output kind"},
    };
    for (const Case& c : cases) {
        const auto r = run_command(tool() + " " + c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
    }
}

} // namespace
} // namespace kovra
