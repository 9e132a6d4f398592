#include "common/directories.h"

#include "common/paths.h"
#include "platform/file_dialogs.h"
#include "platform/ini_file.h"
#include "platform/temp_file.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace kovra {

DIRECTORIES directories;

namespace {

const char* const section = "DIRECT";

struct Slot {
    const char* key;
    std::string DIRECTORIES::*buffer;
};

const Slot slots[] = {
    {"P_DIRECT", &DIRECTORIES::prog_directory},    {"D_DIRECT", &DIRECTORIES::data_directory},
    {"L_DIRECT", &DIRECTORIES::lib_directory},     {"S_DIRECT", &DIRECTORIES::send_directory},
    {"R_DIRECT", &DIRECTORIES::receive_directory}, {"U_DIRECT", &DIRECTORIES::upgrade_directory},
    {"C_DIRECT", &DIRECTORIES::config_directory},  {"M_DIRECT", &DIRECTORIES::monitor_directory},
};

// XDG_DOCUMENTS_DIR from ~/.config/user-dirs.dirs, "$HOME/..." expanded.
std::string xdg_documents_dir(const std::string& home)
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const std::string config = (xdg && xdg[0] == '/') ? std::string(xdg) : home + "/.config";
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_DOCUMENTS_DIR=";
        if (line.rfind(key, 0) != 0)
            continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0)
            value = home + value.substr(5);
        if (!value.empty() && value.front() == '/' && value != home && value != home + "/")
            return value;
    }
    return home + "/Documents";
}

} // namespace

std::string default_directory()
{
    const char* h = std::getenv("HOME");
    const std::string home = h ? h : "";
    std::string dir = xdg_documents_dir(home) + "/Kovra Utilities";
    return dir.substr(0, directory_capacity);
}

void read_directory_setup()
{
    IniFile& ini = settings_file();
    directories.prog_directory = ini.get_string(section, "P_DIRECT", "", directory_capacity + 1);
    if (!directories.prog_directory.empty()) {
        for (const Slot& s : slots) {
            if (s.buffer != &DIRECTORIES::prog_directory)
                directories.*s.buffer = ini.get_string(section, s.key, "", directory_capacity + 1);
        }
        return;
    }
    const std::string dflt = default_directory();
    for (const Slot& s : slots)
        directories.*s.buffer = dflt;
    write_directory_setup();
}

void write_directory_setup()
{
    IniFile& ini = settings_file();
    for (const Slot& s : slots)
        ini.write_string(section, s.key, directories.*s.buffer);
}

std::string dialog_start_folder(const std::string& buffer)
{
    if (!buffer.empty() && buffer == default_directory())
        make_directories(buffer);
    return buffer;
}

void remember_directory(std::string& buffer, const std::string& chosen_path)
{
    buffer = directory_part(chosen_path).substr(0, directory_capacity);
}

} // namespace kovra
