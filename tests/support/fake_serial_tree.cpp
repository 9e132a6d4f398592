#include "support/fake_serial_tree.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <unistd.h>

namespace kovra::test {

namespace fs = std::filesystem;

namespace {

void put(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

void link(const fs::path& at, const std::string& target)
{
    fs::create_directories(at.parent_path());
    fs::create_symlink(target, at);
}

} // namespace

FakeSerialTree::FakeSerialTree()
{
    const fs::path root = dir_.path();
    const fs::path dev = root / "dev";
    const fs::path tty = root / "sys/class/tty";
    for (const char* name : {"ttyS0", "ttyS1", "ttyS2", "ttyS3", "ttyS10", "ttyUSB0", "ttyACM0",
                             "tty1", "ttyUSBx", "console"})
        put(dev / name, "");
    // ttyS0 and ttyS10 have a UART, ttyS1 is a port the kernel made
    // without hardware, ttyS2 has no device at all, ttyS3 does not say.
    fs::create_directories(tty / "ttyS0/device");
    put(tty / "ttyS0/type", "4\n");
    fs::create_directories(tty / "ttyS1/device");
    put(tty / "ttyS1/type", "0\n");
    fs::create_directories(tty / "ttyS2");
    fs::create_directories(tty / "ttyS3/device");
    fs::create_directories(tty / "ttyS10/device");
    put(tty / "ttyS10/type", "4\n");

    const fs::path ftdi = root / "sys/devices/pci0000:00/usb1/1-1";
    put(ftdi / "idVendor", "0403\n");
    put(ftdi / "manufacturer", "FTDI\n");
    put(ftdi / "product", "FT232R USB UART\n");
    put(ftdi / "serial", "A9XYZ123\n");
    fs::create_directories(ftdi / "1-1:1.0/ttyUSB0");
    link(tty / "ttyUSB0/device", "../../../devices/pci0000:00/usb1/1-1/1-1:1.0/ttyUSB0");

    const fs::path cradle = root / "sys/devices/pci0000:00/usb1/1-2";
    put(cradle / "idVendor", "1d6b\n");
    put(cradle / "manufacturer", "Kovra\n");
    put(cradle / "product", "Kovra Cradle\n");
    fs::create_directories(cradle / "1-2:1.0/tty/ttyACM0");
    link(tty / "ttyACM0/device", "../../../devices/pci0000:00/usb1/1-2/1-2:1.0");

    link(dev / "serial/by-id/usb-FTDI_FT232R_USB_UART_A9XYZ123-if00-port0", "../../ttyUSB0");
    link(dev / "serial/by-path/pci-0000:00:14.0-usb-0:1:1.0-port0", "../../ttyUSB0");
    link(dev / "serial/by-id/usb-Gone_Adapter-if00-port0", "../../ttyUSB9");

    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
        pty_ = ::ptsname(master_);
    if (!pty_.empty())
        link(dev / "serial/by-id/usb-Kovra_Terminal_0001-if00", pty_);
}

FakeSerialTree::~FakeSerialTree()
{
    if (master_ >= 0)
        ::close(master_);
}

std::string FakeSerialTree::adapter_by_id() const
{
    return dir_.path() + "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A9XYZ123-if00-port0";
}

std::string FakeSerialTree::pty_by_id() const
{
    return dir_.path() + "/dev/serial/by-id/usb-Kovra_Terminal_0001-if00";
}

void FakeSerialTree::unplug_adapter() const
{
    const fs::path root = dir_.path();
    fs::remove(root / "dev/ttyUSB0");
    fs::remove(root / "dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A9XYZ123-if00-port0");
    fs::remove(root / "dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0-port0");
    fs::remove_all(root / "sys/class/tty/ttyUSB0");
}

} // namespace kovra::test
