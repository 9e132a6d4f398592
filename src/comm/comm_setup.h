#pragma once
// The serial-line settings in force for every transfer, their defaults and
// their [COMM] section of RURORO.INI; the COMn-to-device mapping of [PORTS];
// the small pieces of the Communication Setup dialog that are plain logic.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kovra {

struct COMM_SETUP {
    std::uint32_t port = 1; // COM1 to COM4
    std::uint32_t baudrate = 9600;
    std::uint32_t databits = 8;     // 7 or 8
    std::uint32_t stopbits = 1;     // 1 or 2
    std::uint32_t parity = 0;       // 0 none, 1 odd, 2 even
    std::uint32_t protocol = 1;     // 0 plain ASCII, 1 XMODEM
    std::uint32_t flow_control = 2; // 0 none, 1 XON/XOFF, 2 RTS/CTS
    std::uint32_t xmodem_retries = 10;
    std::uint32_t interface_mode = 0; // 0 direct cable, 1 modem
    std::uint32_t filemode = 0;       // auto receive naming: 0 append, 1 increment
    std::uint32_t dialmethod = 0;     // 0 tone, 1 pulse
    std::string modem_init = "AT&F&C1";

    bool operator==(const COMM_SETUP&) const = default;
};

// The settings module's process-wide values.
struct COMM_SETTINGS_STATE {
    COMM_SETUP comm_setup;
    // Held by the flash upgrade window while it forces its own settings.
    COMM_SETUP backup_comm_setup;
    // The number last typed into the Phone Number dialog; never stored.
    std::string dial_string;
};

extern COMM_SETTINGS_STATE comm_settings;
inline COMM_SETUP& comm_setup = comm_settings.comm_setup;
inline COMM_SETUP& backup_comm_setup = comm_settings.backup_comm_setup;
inline std::string& dial_string = comm_settings.dial_string;

// Buffer capacities with their terminators, as the settings file and the
// dialogs cut the texts.
constexpr std::size_t modem_init_capacity = 255; // read: at most 254 characters
constexpr std::size_t modem_init_typed_limit = 251;
constexpr std::size_t dial_string_kept = 29;

// Puts every value back to its start: defaults, empty phone number.
void reset_comm_settings_state();

void reset_com_setups();
void read_com_setup();
void write_com_setup();

// The rates of the baud-rate list, in list order.
inline constexpr std::array<std::uint32_t, 10> baud_rate_list = {300,  600,   1200,  2400,  4800,
                                                                 9600, 14400, 19200, 38400, 57600};
// The list position of a rate, or -1 when the rate is not listed.
int baud_rate_position(std::uint32_t baudrate);

// One step of the retries spinner: the number typed in the field goes into
// the setting first, then moves by one within 1 to 99. False (and the
// setting unchanged by the step) when the step was refused; the caller beeps.
bool spin_xmodem_retries(COMM_SETUP& setup, std::uint32_t typed, bool up);
// The retries field's text as OK takes it: its number, 0 (or empty) giving 1.
std::uint32_t retries_from_field(const std::string& text);

// Cuts a typed phone number to what the buffer keeps.
std::string phone_number_kept(const std::string& typed);

// The device behind COMn: key "COMn" of [PORTS] in RURORO.INI, else
// /dev/ttyS<n-1> for COM1 to COM4. Other numbers have no device unless
// [PORTS] names one (empty result).
std::string port_device_path(std::uint32_t port);
// Makes COMn stand for this device: key "COMn" of [PORTS], the rest of the
// file kept as it is. False when the file could not be written.
bool write_port_device_path(std::uint32_t port, const std::string& path);

struct PortMapping {
    std::uint32_t port = 0;
    std::string device;  // "" when the port stands for no device
    bool mapped = false; // named in [PORTS]; otherwise the built-in default
};
// COM1 to COM4 and every other COMn that [PORTS] names, in port order.
std::vector<PortMapping> port_mappings();

} // namespace kovra
