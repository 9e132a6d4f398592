#pragma once
// COMn to the device it stands for, and a port's mode text as line
// settings, shared by the transfers and the monitor.

#include "platform/serial_device.h"

#include <cstdint>
#include <string>

namespace kovra {

// The device behind COMn: key "COMn" of [PORTS] in RURORO.INI, else
// /dev/ttyS<n-1> for COM1 to COM4. Other numbers have no device unless
// [PORTS] names one (empty result).
std::string com_port_device_path(std::uint32_t port);

// A mode text such as "COM1:9600,n,8,1" (parity n, o or e in either case,
// 5 to 8 data bits, 1 or 2 stop bits) as line settings with every flow
// control off; false when it is not one.
bool line_settings_from_mode(const std::string& mode_text, LineSettings& settings);

} // namespace kovra
