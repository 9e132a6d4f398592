#pragma once
// The serial devices present on this computer, as the Communication Setup
// dialog and `kovra-tool ports` list them: built-in ports that have a UART
// behind them (/dev/ttyS*), USB serial adapters (/dev/ttyUSB*, /dev/ttyACM*),
// and whatever udev names under /dev/serial/by-id/ or by-path/, each with
// those stable names and, for a USB device, its maker and product as the
// kernel reports them. Nothing is opened to find them, except a built-in
// port whose kind the kernel does not tell in sysfs.

#include <string>
#include <vector>

namespace kovra {

// Where the listing looks. Tests build a fake tree in a folder and point
// every root into it.
struct SerialRoots {
    std::string dev = "/dev";
    std::string sys = "/sys";
    std::string by_id = "/dev/serial/by-id";
    std::string by_path = "/dev/serial/by-path";

    // The same layout under another root folder (a test's tree, a chroot).
    static SerialRoots under(const std::string& root);
};

struct SerialPortInfo {
    // The device file (its real path when only a link names it).
    std::string device;
    // The links naming it, full paths, in name order.
    std::vector<std::string> by_id;
    std::vector<std::string> by_path;
    // From the USB device's descriptors, where there is one.
    std::string maker;
    std::string product;
    std::string serial;

    // What to store for a COM port: the first by-id name, which stays the
    // same whichever socket the adapter is plugged into; else the device.
    std::string stable_name() const;
    // "FTDI FT232R USB UART" (maker and product), "" when unknown.
    std::string description() const;
    // One line for a list: "by-id name (device, maker product)", or
    // "device (maker product)", or the device alone.
    std::string label() const;
};

// Every serial device present, in the order of their device names
// (ttyACM0, ttyS0, ttyS1, ..., ttyS10, ttyUSB0), then devices that only a
// link names. Never fails: what cannot be read is left out.
std::vector<SerialPortInfo> list_serial_ports(const SerialRoots& roots = {});

// The entry of the list whose device, by-id or by-path name is this path
// (any of them, through links too), or nullptr.
const SerialPortInfo* find_serial_port(const std::vector<SerialPortInfo>& ports,
                                       const std::string& path);

// "ttyS", "ttyUSB" or "ttyACM" followed by digits only.
bool is_serial_device_name(const std::string& name);

} // namespace kovra
