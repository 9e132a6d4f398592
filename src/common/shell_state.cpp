#include "common/shell_state.h"

#include "common/app_name.h"

namespace kovra {

SHELL_STATE shell;

std::string default_main_title()
{
    return appName + " (Default)";
}

std::string setup_main_title(const std::string& setup_file_name)
{
    return appName + " (" + setup_file_name + ")";
}

} // namespace kovra
