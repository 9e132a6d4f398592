#pragma once
// The eight working directories that every window's file dialogs start in,
// kept in the settings file.

#include <string>

namespace kovra {

struct DIRECTORIES {
    std::string prog_directory;
    std::string data_directory;
    std::string lib_directory;
    std::string send_directory;
    std::string receive_directory;
    std::string upgrade_directory;
    std::string config_directory;
    std::string monitor_directory;
};

extern DIRECTORIES directories;

constexpr std::size_t directory_capacity = 254;

// ~/Documents/Kovra Utilities (the XDG documents folder when one is set in
// user-dirs.dirs), without a closing separator.
std::string default_directory();

// Reads [DIRECT]; when P_DIRECT is missing or empty all eight take the
// default directory and are written back at once.
void read_directory_setup();
// Writes the eight directories under [DIRECT] in their fixed order.
void write_directory_setup();

// The folder a file dialog starts in for one of the buffers: the default
// working folder is created the first time a dialog uses it.
std::string dialog_start_folder(const std::string& buffer);

// Stores the directory part of a confirmed dialog's path (up to and
// including the last separator) into one of the buffers, cut to its capacity.
void remember_directory(std::string& buffer, const std::string& chosen_path);

} // namespace kovra
