#include "shell/shell_state.h"

namespace kovra {

SHELL_STATE shell;

std::string default_main_title()
{
    return shell.appName + " (Default)";
}

std::string setup_main_title(const std::string& setup_file_name)
{
    return shell.appName + " (" + setup_file_name + ")";
}

} // namespace kovra
