#pragma once
// Open Setup, Save Setup and Reset Setup of the main window: they act on the
// one setup in memory, and the main window's title names it. Each is given
// the way to set that title and returns true when it took effect.

#include <functional>
#include <string>

namespace kovra {

using SetTitle = std::function<void(const std::string& title)>;

// The save path for what the save dialog answered: ".cfk" is appended when
// the path holds no '.' anywhere (so a folder name with a point keeps the
// name as it is).
std::string setup_save_path(const std::string& chosen);

// Asks for a setup file (.CFK, older .CFG, or any file) in the setup
// folder and loads it. The title changes only when the load succeeded.
bool open_setup_command(const SetTitle& set_title);

// Asks for a file name and saves the setup there; a name with nothing
// before its extension is refused with a beep and asked again. The title
// changes only when the file was written.
bool save_setup_command(const SetTitle& set_title);

// Asks "Reset Setup to Defaults?"; on Yes every option goes back to its
// default, the title becomes "(Default)" and a box confirms it.
bool reset_setup_command(const SetTitle& set_title);

} // namespace kovra
