#include "shell/command_line.h"

#include "common/commands.h"
#include "common/shell_state.h"

#include <cctype>

namespace kovra {

int interpret_command_line(const std::string& command_line)
{
    shell.command_line_options_flag = 0;
    shell.command_line_string = command_line.substr(0, command_line_capacity);
    const std::string& s = shell.command_line_string;
    if (s.size() < 3 || s[0] != '-' || s[2] != '=')
        return 0;
    const char option = static_cast<char>(std::toupper(static_cast<unsigned char>(s[1])));
    if (option != 'F' && option != 'S' && option != 'R')
        return 0;
    // Only the space character is skipped; a tab is part of the name.
    std::size_t start = 3;
    while (start < s.size() && s[start] == ' ')
        ++start;
    if (start == s.size())
        return 0;
    shell.command_line_string = s.substr(start);
    shell.command_line_options_flag = 1;
    switch (option) {
    case 'S':
        return cmd_send_file;
    case 'R':
        return cmd_receive_file;
    default:
        return cmd_programming;
    }
}

} // namespace kovra
