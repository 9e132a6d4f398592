#include "support/temp_dir.h"

#include <filesystem>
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
    EXPECT_NE(r.out.find("Usage: kovra-tool [OPTIONS] SUBCOMMAND"), std::string::npos);
    for (const char* c : {"info ", "dump ", "check ", "convert ", "new "})
        EXPECT_NE(r.out.find("\n  " + std::string(c)), std::string::npos) << c;

    r = run_command(tool() + " --version");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "kovra-tool (Kovra Programmer) " KOVRA_PROJECT_VERSION "\n");

    r = run_command(tool() + " dump --help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Usage: kovra-tool dump [OPTIONS] FILE"), std::string::npos);

    // Without a command the tool shows what it can do and counts it as
    // wrong usage.
    r = run_command(tool());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("Subcommands:"), std::string::npos);
}

TEST(KovraTool, AFileNamedLikeAnOptionIsAFile)
{
    test::TempDir dir;
    // A JSON text is the one file no kind takes (anything else the text
    // import reads, as the file editor would).
    dir.write("--help", std::string("{\"kind\": \"lookup\"}"));
    // After "--" every word is an argument: the file is read, not the help.
    const auto r =
        test::run_command("cd " + shell_quote(dir.path()) + " && " + tool() + " info -- --help");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("--help: not a file kind this tool knows"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("Usage:"), std::string::npos) << r.out;
}

TEST(KovraTool, UsageErrorsExitWithTwoAndBadFilesWithOne)
{
    struct Case {
        std::string args;
        int status;
        std::string message;
    };
    test::TempDir dir;
    dir.write("junk.bin", std::string("{\"kind\": \"none\"}"));
    const Case cases[] = {
        {"frobnicate", 2, "unknown command 'frobnicate'"},
        {"info", 2, "FILE is required"},
        {"info a b", 2, "not expected: b"},
        {"dump --frobnicate x", 2, "not expected: --frobnicate"},
        {"info " + shell_quote(dir.file("missing")), 1, "cannot read"},
        {"dump " + shell_quote(dir.file("junk.bin")), 1, "not a file kind this tool knows"},
        {"convert a", 2, "OUT is required"},
        {"convert a b.xyz", 2, "cannot tell the output kind"},
        // An input that is missing, a folder or a device is not read as an
        // empty import.
        {"convert " + shell_quote(dir.file("missing")) + " " + shell_quote(dir.file("M.LKK")), 1,
         "cannot read"},
        {"convert " + shell_quote(dir.path()) + " " + shell_quote(dir.file("D.LKK")), 1,
         "cannot read"},
        {"convert /dev/null " + shell_quote(dir.file("N.LKK")), 1, "cannot read"},
    };
    for (const Case& c : cases) {
        const auto r = run_command(tool() + " " + c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
    }
    for (const char* output : {"M.LKK", "D.LKK", "N.LKK"})
        EXPECT_FALSE(std::filesystem::exists(dir.file(output))) << output;
}

} // namespace
} // namespace kovra
