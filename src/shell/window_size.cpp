#include "shell/window_size.h"

#include "platform/ini_file.h"

#include <algorithm>

namespace kovra {

WindowSize read_mainwindow_size_values()
{
    IniFile& ini = settings_file();
    WindowSize size;
    size.cx = static_cast<int>(std::min(ini.get_int("MAIN_WINDOW", "CX", 437), 32767u));
    size.cy = static_cast<int>(std::min(ini.get_int("MAIN_WINDOW", "CY", 86), 32767u));
    return size;
}

void write_mainwindow_size_values(const WindowSize& size)
{
    IniFile& ini = settings_file();
    ini.write_int("MAIN_WINDOW", "CX", static_cast<unsigned>(size.cx));
    ini.write_int("MAIN_WINDOW", "CY", static_cast<unsigned>(size.cy));
}

} // namespace kovra
