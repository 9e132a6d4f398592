#include "monitor/monitor_settings.h"

#include "platform/ini_file.h"

#include <cstdio>
#include <iterator>

namespace kovra {

MONITOR_STATE monitor;

void reset_monitor_state()
{
    monitor = MONITOR_STATE{};
}

namespace {

constexpr const char* section = "MONITOR";

struct Key {
    const char* name;
    unsigned default_value;
};

// In entry order, 1 to 9.
constexpr Key keys[mon_setting_count] = {
    {"M_PORT", 0}, {"M_BAUDRATE", 9600}, {"M_DATABITS", 8}, {"M_STOPBITS", 1}, {"M_PARITY", 0},
    {"M_XON", 0},  {"M_FKEYS", 3},       {"M_SKEYS", 3},    {"M_CR", 1},
};

bool valid_entry(int entry)
{
    return entry >= 1 && entry <= mon_setting_count;
}

// The field of each settings entry, by its number; translate CR is a byte
// of its own.
constexpr std::uint32_t MON_COM_SETUP::*entry_fields[] = {
    nullptr,
    &MON_COM_SETUP::port,
    &MON_COM_SETUP::baudrate,
    &MON_COM_SETUP::databits,
    &MON_COM_SETUP::stopbits,
    &MON_COM_SETUP::parity,
    &MON_COM_SETUP::xon_flag,
    &MON_COM_SETUP::func_keys,
    &MON_COM_SETUP::special_keys,
};
static_assert(std::size(entry_fields) == mon_setting_translate_cr);

std::uint32_t value_of(int entry, const MON_COM_SETUP& s, std::uint8_t cr)
{
    if (entry == mon_setting_translate_cr)
        return cr;
    return valid_entry(entry) ? s.*entry_fields[entry] : 0;
}

// Entries 1 to 8 (translate CR is not a field of MON_COM_SETUP).
std::uint32_t& field_of(int entry)
{
    return monitor.mon_com_setup.*entry_fields[entry];
}

std::string numbered(const char* format, unsigned long value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A name from a list by value, or the value itself in brackets when it is
// none of them (a hand-edited settings file).
std::string named(const char* label, std::uint32_t value, std::initializer_list<const char*> names)
{
    if (value < names.size())
        return std::string(label) + " [" + names.begin()[value] + "]";
    return std::string(label) + " [" + std::to_string(value) + "]";
}

} // namespace

void initialize_com_settings()
{
    const IniFile& ini = settings_file();
    for (int entry = 1; entry <= mon_setting_count; ++entry) {
        const unsigned v =
            ini.get_int(section, keys[entry - 1].name, keys[entry - 1].default_value);
        if (entry == mon_setting_translate_cr)
            monitor.translate_cr = static_cast<std::uint8_t>(v > 255 ? 255 : v);
        else
            field_of(entry) = v;
    }
}

void write_com_setting(int entry)
{
    // Failures go unnoticed, as for every write of these settings.
    const IniFile& ini = settings_file();
    if (entry == mon_setting_all) {
        for (int e = 1; e <= mon_setting_count; ++e)
            write_com_setting(e);
        return;
    }
    if (!valid_entry(entry))
        return;
    ini.write_int(section, keys[entry - 1].name,
                  value_of(entry, monitor.mon_com_setup, monitor.translate_cr));
}

const char* mon_setting_key(int entry)
{
    return valid_entry(entry) ? keys[entry - 1].name : "";
}

std::string mon_menu_text(int entry)
{
    return mon_menu_text(entry, monitor.mon_com_setup, monitor.translate_cr);
}

std::string mon_menu_text(int entry, const MON_COM_SETUP& s, std::uint8_t cr)
{
    switch (entry) {
    case mon_setting_port:
        return s.port == 0 ? std::string("Serial Port [NONE]")
                           : numbered("Serial Port [COM:%lu]", s.port);
    case mon_setting_baud_rate:
        return numbered("Baud Rate [%lu]", s.baudrate);
    case mon_setting_data_bits:
        return numbered("Data Bits [%lu]", s.databits);
    case mon_setting_stop_bits:
        return numbered("Stop Bits [%lu]", s.stopbits);
    case mon_setting_parity:
        return named("Parity", s.parity, {"None", "Even", "Odd"});
    case mon_setting_xon_xoff:
        return named("Use XON/XOFF", s.xon_flag, {"No", "Yes"});
    case mon_setting_function_keys:
        return named("Function Keys", s.func_keys, {"None", "DC1-SUB", "81H-8AH", "Both"});
    case mon_setting_special_keys:
        return named("Special Keys", s.special_keys, {"None", "01H-1FH", "8CH-9BH", "Both"});
    case mon_setting_translate_cr:
        return named("Translate {CR}", cr, {"No", "Yes"});
    }
    return {};
}

MonitorChoiceDialog mon_choice_dialog(int entry)
{
    switch (entry) {
    case mon_setting_port:
        return {"Com Port", {"None", "Com 1", "Com 2", "Com 3", "Com 4"}};
    case mon_setting_baud_rate:
        return {"Baud Rate", {"300", "600", "1200", "2400", "4800", "9600", "19200", "38400"}};
    case mon_setting_data_bits:
        return {"Data Bits", {"7", "8"}};
    case mon_setting_stop_bits:
        return {"Stop Bits", {"1", "2"}};
    case mon_setting_parity:
        return {"Parity", {"None", "Even", "Odd"}};
    case mon_setting_xon_xoff:
        return {"XON/XOFF", {"No", "Yes"}};
    case mon_setting_function_keys:
        return {"Function Keys", {"None", "DC1-SUB", "81H-8AH", "Both"}};
    case mon_setting_special_keys:
        return {"Special Keys", {"None", "01H-1FH", "8CH-9BH", "Both"}};
    case mon_setting_translate_cr:
        return {"Translate CR", {"No", "Yes"}};
    }
    return {};
}

namespace {

// The stored value of each choice of an entry's dialog.
std::vector<std::uint32_t> choice_values(int entry)
{
    switch (entry) {
    case mon_setting_port:
        return {0, 1, 2, 3, 4};
    case mon_setting_baud_rate:
        return {std::begin(mon_baud_rates), std::end(mon_baud_rates)};
    case mon_setting_data_bits:
        return {7, 8};
    case mon_setting_stop_bits:
        return {1, 2};
    case mon_setting_parity:
        return {0, 1, 2};
    case mon_setting_xon_xoff:
    case mon_setting_translate_cr:
        return {0, 1};
    case mon_setting_function_keys:
    case mon_setting_special_keys:
        return {0, 1, 2, 3};
    }
    return {};
}

} // namespace

int mon_current_choice(int entry)
{
    const std::uint32_t value = value_of(entry, monitor.mon_com_setup, monitor.translate_cr);
    const std::vector<std::uint32_t> values = choice_values(entry);
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] == value)
            return static_cast<int>(i);
    return -1;
}

bool mon_store_choice(int entry, int choice)
{
    const std::vector<std::uint32_t> values = choice_values(entry);
    if (choice < 0 || static_cast<std::size_t>(choice) >= values.size())
        return false;
    const std::uint32_t v = values[static_cast<std::size_t>(choice)];
    if (entry == mon_setting_translate_cr)
        monitor.translate_cr = static_cast<std::uint8_t>(v);
    else
        field_of(entry) = v;
    return true;
}

std::string mon_window_title(bool capture_on)
{
    return capture_on ? "Kovra Monitor--Capture Mode[ON]" : "Kovra Monitor--Capture Mode[OFF]";
}

} // namespace kovra
