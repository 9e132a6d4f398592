#include "comm/comm_setup.h"

#include "platform/ini_file.h"
#include "platform/port_paths.h"

#include <algorithm>
#include <cctype>

namespace kovra {

COMM_SETTINGS_STATE comm_settings;

namespace {

const char* const section = "COMM";

struct Key {
    const char* name;
    std::uint32_t COMM_SETUP::*field;
};

// In the order the settings file is read and written; MODEM_INIT follows.
const Key number_keys[] = {
    {"PORT", &COMM_SETUP::port},
    {"BAUDRATE", &COMM_SETUP::baudrate},
    {"DATABITS", &COMM_SETUP::databits},
    {"STOPBITS", &COMM_SETUP::stopbits},
    {"PARITY", &COMM_SETUP::parity},
    {"PROTOCOL", &COMM_SETUP::protocol},
    {"FLOW_CONTROL", &COMM_SETUP::flow_control},
    {"XMODEM_RETRIES", &COMM_SETUP::xmodem_retries},
    {"INTERFACE", &COMM_SETUP::interface_mode},
    {"FILEMODE", &COMM_SETUP::filemode},
    {"DIALMETHOD", &COMM_SETUP::dialmethod},
};

} // namespace

void reset_comm_settings_state()
{
    comm_settings = COMM_SETTINGS_STATE{};
}

void reset_com_setups()
{
    comm_setup = COMM_SETUP{};
}

void read_com_setup()
{
    const COMM_SETUP defaults;
    IniFile& ini = settings_file();
    for (const Key& k : number_keys)
        comm_setup.*k.field = ini.get_int(section, k.name, defaults.*k.field);
    comm_setup.modem_init =
        ini.get_string(section, "MODEM_INIT", defaults.modem_init, modem_init_capacity);
}

void write_com_setup()
{
    // Failures go unnoticed, as for every write of these settings.
    IniFile& ini = settings_file();
    for (const Key& k : number_keys)
        ini.write_int(section, k.name, comm_setup.*k.field);
    ini.write_string(section, "MODEM_INIT", comm_setup.modem_init);
}

int baud_rate_position(std::uint32_t baudrate)
{
    const auto it = std::find(baud_rate_list.begin(), baud_rate_list.end(), baudrate);
    return it == baud_rate_list.end() ? -1 : static_cast<int>(it - baud_rate_list.begin());
}

bool spin_xmodem_retries(COMM_SETUP& setup, std::uint32_t typed, bool up)
{
    setup.xmodem_retries = typed;
    if (up) {
        if (typed >= 99)
            return false;
        ++setup.xmodem_retries;
    } else {
        if (typed < 2)
            return false;
        --setup.xmodem_retries;
    }
    return true;
}

std::uint32_t retries_from_field(const std::string& text)
{
    std::uint32_t n = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        n = std::min<std::uint32_t>(n * 10 + static_cast<std::uint32_t>(c - '0'), 99999);
    }
    return n == 0 ? 1 : n;
}

std::string phone_number_kept(const std::string& typed)
{
    return typed.substr(0, dial_string_kept);
}

std::string port_device_path(std::uint32_t port)
{
    // The monitor maps its ports by the same rule, so the rule lives below
    // both rooms.
    return com_port_device_path(port);
}

} // namespace kovra

namespace kovra {

bool write_port_device_path(std::uint32_t port, const std::string& path)
{
    return settings_file().write_string("PORTS", "COM" + std::to_string(port), path);
}

std::vector<PortMapping> port_mappings()
{
    std::vector<std::uint32_t> numbers = {1, 2, 3, 4};
    for (const std::string& key : settings_file().keys("PORTS")) {
        if (key.size() < 4 || !std::equal(key.begin(), key.begin() + 3, "COM", [](char a, char b) {
                return std::toupper(static_cast<unsigned char>(a)) == b;
            }))
            continue;
        const std::string digits = key.substr(3);
        if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(),
                                              [](unsigned char c) { return std::isdigit(c) != 0; }))
            continue;
        const auto n = static_cast<std::uint32_t>(std::stoul(digits));
        if (n != 0 && std::find(numbers.begin(), numbers.end(), n) == numbers.end())
            numbers.push_back(n);
    }
    std::sort(numbers.begin(), numbers.end());
    std::vector<PortMapping> out;
    for (const std::uint32_t n : numbers) {
        PortMapping m;
        m.port = n;
        m.device = port_device_path(n);
        const std::string marker = "\x01";
        m.mapped =
            settings_file().get_string("PORTS", "COM" + std::to_string(n), marker, 4096) != marker;
        out.push_back(m);
    }
    return out;
}

} // namespace kovra
