#include "platform/port_paths.h"

#include "platform/ini_file.h"

#include <cstdio>

namespace kovra {

std::string com_port_device_path(std::uint32_t port)
{
    const std::string key = "COM" + std::to_string(port);
    const std::string fallback =
        (port >= 1 && port <= 4) ? "/dev/ttyS" + std::to_string(port - 1) : std::string();
    return settings_file().get_string("PORTS", key, fallback, 4096);
}

bool line_settings_from_mode(const std::string& mode_text, LineSettings& settings)
{
    unsigned port = 0, baud = 0, data = 0, stop = 0;
    char parity = 0;
    int used = 0;
    if (std::sscanf(mode_text.c_str(), "COM%u:%u,%c,%u,%u%n", &port, &baud, &parity, &data, &stop,
                    &used) != 5 ||
        static_cast<std::size_t>(used) != mode_text.size())
        return false;
    LineSettings s;
    switch (parity) {
    case 'n':
    case 'N':
        s.parity = 0;
        break;
    case 'o':
    case 'O':
        s.parity = 1;
        break;
    case 'e':
    case 'E':
        s.parity = 2;
        break;
    default:
        return false;
    }
    if (baud == 0 || data < 5 || data > 8 || (stop != 1 && stop != 2))
        return false;
    s.baud_rate = baud;
    s.data_bits = data;
    s.stop_bits = stop;
    settings = s;
    return true;
}

} // namespace kovra
