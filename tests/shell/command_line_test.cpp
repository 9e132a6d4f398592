#include "common/commands.h"
#include "common/shell_state.h"
#include "shell/command_line.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

struct CommandLineCase {
    const char* line;
    int command;
    int flag;
    const char* string_after;
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, InterpretsOptionsAsTheShellDoes)
{
    const CommandLineCase& c = GetParam();
    shell.command_line_options_flag = 7; // must be reset whatever happens
    EXPECT_EQ(interpret_command_line(c.line), c.command);
    EXPECT_EQ(shell.command_line_options_flag, c.flag);
    EXPECT_EQ(shell.command_line_string, c.string_after);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineTest,
    ::testing::Values(
        // Option letter in any case, only spaces skipped.
        CommandLineCase{"-s=   /tmp/ORDERS.DAT", cmd_send_file, 1, "/tmp/ORDERS.DAT"},
        CommandLineCase{"-S=/tmp/ORDERS.DAT", cmd_send_file, 1, "/tmp/ORDERS.DAT"},
        CommandLineCase{"-r=in.dat", cmd_receive_file, 1, "in.dat"},
        CommandLineCase{"-F=PROG.PGK", cmd_programming, 1, "PROG.PGK"},
        CommandLineCase{"-f= a b.pgk ", cmd_programming, 1, "a b.pgk "},
        // Quotes are kept as they are.
        CommandLineCase{"-F=\"/tmp/my prog.pgk\"", cmd_programming, 1, "\"/tmp/my prog.pgk\""},
        // A tab is not skipped: it is part of the name.
        CommandLineCase{"-F=\tX", cmd_programming, 1, "\tX"},
        // Nothing after the option, or spaces only: nothing happens.
        CommandLineCase{"-F=", 0, 0, "-F="}, CommandLineCase{"-F=    ", 0, 0, "-F=    "},
        // Other options and bare names are ignored.
        CommandLineCase{"-X=FILE", 0, 0, "-X=FILE"},
        CommandLineCase{"ORDERS.PGK", 0, 0, "ORDERS.PGK"}, CommandLineCase{"", 0, 0, ""},
        CommandLineCase{"-F", 0, 0, "-F"}, CommandLineCase{"--F=x", 0, 0, "--F=x"}));

TEST(CommandLine, KeepsAtMost254Characters)
{
    const std::string name(1000, 'N');
    EXPECT_EQ(interpret_command_line("-S=" + name), cmd_send_file);
    EXPECT_EQ(shell.command_line_string, std::string(251, 'N'));

    EXPECT_EQ(interpret_command_line(name), 0);
    EXPECT_EQ(shell.command_line_string.size(), 254u);

    // The cut comes before the spaces are skipped: a name that starts past
    // the 254th character is not there.
    EXPECT_EQ(interpret_command_line("-F=" + std::string(300, ' ') + "x"), 0);
    EXPECT_EQ(shell.command_line_options_flag, 0);
}

} // namespace
} // namespace kovra
