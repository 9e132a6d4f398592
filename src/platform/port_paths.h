#pragma once
// COMn to the device it stands for, shared by the transfers and the monitor.

#include <cstdint>
#include <string>

namespace kovra {

// The device behind COMn: key "COMn" of [PORTS] in RURORO.INI, else
// /dev/ttyS<n-1> for COM1 to COM4. Other numbers have no device unless
// [PORTS] names one (empty result).
std::string com_port_device_path(std::uint32_t port);

} // namespace kovra
