#include "platform/port_paths.h"

#include "platform/ini_file.h"

namespace kovra {

std::string com_port_device_path(std::uint32_t port)
{
    const std::string key = "COM" + std::to_string(port);
    const std::string fallback =
        (port >= 1 && port <= 4) ? "/dev/ttyS" + std::to_string(port - 1) : std::string();
    return settings_file().get_string("PORTS", key, fallback, 4096);
}

} // namespace kovra
