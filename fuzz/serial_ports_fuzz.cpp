// The serial device listing on what a USB device may say about itself: its
// maker, product and serial strings (and a port type) as sysfs holds them.
// Every listing must finish, and no control character may reach a label.

#include "platform/serial_ports.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// One fake /dev and /sys for the whole run, under the temporary folder,
// removed at the end.
struct Tree {
    fs::path root;
    Tree()
    {
        std::string pattern = (fs::temp_directory_path() / "kovra-serial-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            return;
        const fs::path r = pattern;
        fs::create_directories(r / "dev");
        std::ofstream(r / "dev/ttyUSB0");
        std::ofstream(r / "dev/ttyS0");
        fs::create_directories(r / "sys/class/tty/ttyS0/device");
        fs::create_directories(r / "sys/devices/usb1/1-1/1-1:1.0/ttyUSB0");
        fs::create_directories(r / "sys/class/tty/ttyUSB0");
        fs::create_symlink("../../../devices/usb1/1-1/1-1:1.0/ttyUSB0",
                           r / "sys/class/tty/ttyUSB0/device");
        std::ofstream(r / "sys/devices/usb1/1-1/idVendor") << "0403\n";
        root = r;
    }
    ~Tree()
    {
        std::error_code ec;
        if (!root.empty())
            fs::remove_all(root, ec);
    }
};

const fs::path& tree()
{
    static const Tree t;
    return t.root;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path& root = tree();
    if (root.empty())
        return 0;
    // The input split at zero bytes: maker, product, serial, port type.
    const std::string input(reinterpret_cast<const char*>(data), size);
    const char* files[] = {"sys/devices/usb1/1-1/manufacturer", "sys/devices/usb1/1-1/product",
                           "sys/devices/usb1/1-1/serial", "sys/class/tty/ttyS0/type"};
    std::size_t at = 0;
    for (const char* f : files) {
        const std::size_t end = std::min(input.find('\0', at), input.size());
        std::ofstream(root / f, std::ios::binary | std::ios::trunc) << input.substr(at, end - at);
        at = std::min(end + 1, input.size());
    }
    for (const kovra::SerialPortInfo& p : kovra::list_serial_ports(kovra::SerialRoots::under(root)))
        for (const std::string& text : {p.label(), p.serial})
            for (const char c : text)
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                    __builtin_trap();
    return 0;
}
