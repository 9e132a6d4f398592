#pragma once
// The monitor's own serial settings and display options, kept in [MONITOR]
// of RURORO.INI apart from the send/receive settings; the texts of the
// Communications menu entries and of their radio dialogs; the process-wide
// state of the monitor.

#include <cstdint>
#include <string>
#include <vector>

namespace kovra {

struct MON_COM_SETUP {
    std::uint32_t port = 0; // 0 none, 1 to 4 for COM1 to COM4
    std::uint32_t baudrate = 9600;
    std::uint32_t databits = 8; // 7 or 8
    std::uint32_t stopbits = 1; // 1 or 2
    std::uint32_t parity = 0;   // 0 none, 1 even, 2 odd (not the send/receive order)
    // With 1 the port asks the terminal to pause (XOFF) only when its input
    // buffer is about to overflow; with 0 the monitor never sends a byte.
    std::uint32_t xon_flag = 0;
    std::uint32_t func_keys = 3;    // 0 none, 1 DC1-SUB, 2 81H-8AH, 3 both
    std::uint32_t special_keys = 3; // 0 none, 1 01H-1FH, 2 8CH-9BH, 3 both

    bool operator==(const MON_COM_SETUP&) const = default;
};

// The monitor's process-wide values (one monitor window at a time).
struct MONITOR_STATE {
    MON_COM_SETUP mon_com_setup;
    std::uint8_t translate_cr = 1; // a {CR} ends its line
    // The PC keyboard's modifiers, held while a capture runs.
    std::uint8_t shift_flag = 0;
    std::uint8_t control_flag = 0;
    std::uint8_t alt_flag = 0;
    // The modifiers the terminal announced with its codes; they stay on
    // from byte to byte until it switches them off or a capture starts.
    std::uint8_t serial_ctrl_on = 0;
    std::uint8_t serial_alt_on = 0;
    std::uint8_t capture_on = 0;
    std::uint8_t close_pressed_flag = 0;
};

extern MONITOR_STATE monitor;
inline MON_COM_SETUP& mon_com_setup = monitor.mon_com_setup;
inline std::uint8_t& translate_cr = monitor.translate_cr;

void reset_monitor_state();

// The settings entries of the Communications menu, numbered as
// update_com_menu numbers them (0 stands for all nine, in this order).
enum MonitorSetting : int {
    mon_setting_all = 0,
    mon_setting_port = 1,
    mon_setting_baud_rate = 2,
    mon_setting_data_bits = 3,
    mon_setting_stop_bits = 4,
    mon_setting_parity = 5,
    mon_setting_xon_xoff = 6,
    mon_setting_function_keys = 7,
    mon_setting_special_keys = 8,
    mon_setting_translate_cr = 9,
};
constexpr int mon_setting_count = 9;

// The eight rates of the Baud Rate dialog, in its order.
inline constexpr std::uint32_t mon_baud_rates[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400};

// Reads the nine [MONITOR] keys with their defaults into monitor.
void initialize_com_settings();
// Writes the key of one entry (1 to 9) from monitor, or all nine for 0,
// in entry order, as unsigned decimal. What update_com_menu does besides
// renewing the entry's text.
void write_com_setting(int entry);
// The [MONITOR] key of an entry ("M_PORT" ... "M_CR").
const char* mon_setting_key(int entry);

// The entry's menu text for the values in monitor: "Serial Port [COM:1]",
// "Serial Port [NONE]", "Baud Rate [9600]", "Parity [Even]", ...
std::string mon_menu_text(int entry);
// The same for given values (the window's tests, the tool's --help).
std::string mon_menu_text(int entry, const MON_COM_SETUP& setup, std::uint8_t translate_cr);

// The entry's radio dialog: its title and its choices in order.
struct MonitorChoiceDialog {
    std::string title;                // "Com Port", "Baud Rate", ...
    std::vector<std::string> choices; // "None", "Com 1", ...
};
MonitorChoiceDialog mon_choice_dialog(int entry);
// The choice the dialog checks when it opens, for the values in monitor;
// -1 when the stored value is none of its choices (a rate of 14400 read
// from the file: nothing is checked).
int mon_current_choice(int entry);
// Stores choice (an index into the dialog's choices) into monitor; false
// and nothing changed when choice is out of range. OK with nothing checked
// keeps the stored value.
bool mon_store_choice(int entry, int choice);

// The window's title for the capture state.
std::string mon_window_title(bool capture_on);

} // namespace kovra
