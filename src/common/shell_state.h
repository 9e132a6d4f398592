#pragma once
// Process-wide values of the application shell that other windows read: the
// command line a window was opened for, and the shared scratch text.

#include <cstdint>
#include <string>

namespace kovra {

struct SHELL_STATE {
    // Scratch text shared by several windows (350-byte buffer in spirit).
    std::string tempstr;
    // The command line; after a recognised option only the file name that
    // follows it. At most 254 characters.
    std::string command_line_string;
    // 1 while a command-line file waits for the window its option opened.
    std::uint8_t command_line_options_flag = 0;
};

extern SHELL_STATE shell;

constexpr std::size_t command_line_capacity = 254;
constexpr std::size_t tempstr_capacity = 349;

// "%s (Default)" and "%s (%s)" of the main window's title.
std::string default_main_title();
std::string setup_main_title(const std::string& setup_file_name);

} // namespace kovra
