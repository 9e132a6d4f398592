#pragma once

#include <string>

namespace kovra {

// Takes the command line as the program received it, stores it in
// shell.command_line_string (cut to 254 characters) and interprets the
// options -F=, -S= and -R= (any case). Returns the command to post: 101 for
// -F=, 108 for -S=, 109 for -R=, or 0 when nothing is to be done. On a
// recognised option with a file, command_line_string keeps only the file
// name (quotes and all) and command_line_options_flag becomes 1.
int interpret_command_line(const std::string& command_line);

} // namespace kovra
