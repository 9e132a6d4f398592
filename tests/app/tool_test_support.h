#pragma once
// The fixture of the kovra-tool tests: a private folder, and the tool run
// on a command line there as a user's script would run it.

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace kovra::test {

class ToolTest : public ::testing::Test {
protected:
    CommandResult tool(const std::string& args) const
    {
        return run_command(shell_quote(KOVRA_TOOL_PATH) + " " + args);
    }
    // A file of the folder, quoted for the command line.
    std::string q(const std::string& name) const { return shell_quote(dir.file(name)); }
    TempDir dir;
};

} // namespace kovra::test
