// The serial devices present, from a fake /dev and /sys: which built-in
// ports count, the USB adapters with their makers and products, the udev
// names that point at each, a link to a pseudo-terminal, and the lookup of
// a mapped path in the list.

#include "platform/serial_ports.h"
#include "support/fake_serial_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace kovra {
namespace {

std::vector<std::string> devices_of(const std::vector<SerialPortInfo>& ports)
{
    std::vector<std::string> out;
    for (const SerialPortInfo& p : ports)
        out.push_back(p.device);
    return out;
}

TEST(SerialPorts, ListsTheDevicesPresentInNameOrder)
{
    test::FakeSerialTree tree;
    ASSERT_FALSE(tree.pty().empty());
    const auto ports = list_serial_ports(tree.roots());
    // ttyS1 has no UART (type 0), ttyS2 no device; ttyS3 does not tell and
    // is kept; tty1, ttyUSBx and console are no serial device names; the
    // dangling by-id link names nothing present.
    EXPECT_EQ(devices_of(ports),
              (std::vector<std::string>{tree.dev("ttyACM0"), tree.dev("ttyS0"), tree.dev("ttyS3"),
                                        tree.dev("ttyS10"), tree.dev("ttyUSB0"),
                                        std::filesystem::canonical(tree.pty()).string()}));
}

// The port type is read as the file holds it: zeros however many are no
// UART, and a number too long for any integer is a UART, not a failure.
TEST(SerialPorts, APortTypeIsReadWhateverItsLength)
{
    test::FakeSerialTree tree;
    const auto put = [&](const char* name, const char* type) {
        std::FILE* f = std::fopen((tree.root() + "/sys/class/tty/" + name + "/type").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(type, f);
        std::fclose(f);
    };
    put("ttyS1", "0000\n");
    put("ttyS10", "999999999999999999999999999999\n");
    std::vector<std::string> devices;
    ASSERT_NO_THROW(devices = devices_of(list_serial_ports(tree.roots())));
    EXPECT_EQ(std::count(devices.begin(), devices.end(), tree.dev("ttyS1")), 0);
    EXPECT_EQ(std::count(devices.begin(), devices.end(), tree.dev("ttyS10")), 1);
}

TEST(SerialPorts, NamesMakersAndProducts)
{
    test::FakeSerialTree tree;
    const auto ports = list_serial_ports(tree.roots());
    const SerialPortInfo* adapter = find_serial_port(ports, tree.dev("ttyUSB0"));
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(adapter->by_id, std::vector<std::string>{tree.adapter_by_id()});
    ASSERT_EQ(adapter->by_path.size(), 1u);
    EXPECT_EQ(adapter->maker, "FTDI");
    EXPECT_EQ(adapter->product, "FT232R USB UART");
    EXPECT_EQ(adapter->serial, "A9XYZ123");
    EXPECT_EQ(adapter->stable_name(), tree.adapter_by_id());
    EXPECT_EQ(adapter->label(), "usb-FTDI_FT232R_USB_UART_A9XYZ123-if00-port0 (" +
                                    tree.dev("ttyUSB0") + ", FTDI FT232R USB UART)");

    // A modem-class device: the descriptors sit one level up from its
    // interface; a product that starts with the maker's name is not
    // doubled.
    const SerialPortInfo* cradle = find_serial_port(ports, tree.dev("ttyACM0"));
    ASSERT_NE(cradle, nullptr);
    EXPECT_EQ(cradle->description(), "Kovra Cradle");
    EXPECT_TRUE(cradle->by_id.empty());
    EXPECT_EQ(cradle->stable_name(), tree.dev("ttyACM0"));
    EXPECT_EQ(cradle->label(), tree.dev("ttyACM0") + " (Kovra Cradle)");

    const SerialPortInfo* builtin = find_serial_port(ports, tree.dev("ttyS0"));
    ASSERT_NE(builtin, nullptr);
    EXPECT_EQ(builtin->label(), tree.dev("ttyS0"));

    // The pseudo-terminal is found by its link and by its own path.
    const SerialPortInfo* terminal = find_serial_port(ports, tree.pty_by_id());
    ASSERT_NE(terminal, nullptr);
    EXPECT_EQ(terminal, find_serial_port(ports, tree.pty()));
    EXPECT_EQ(terminal->stable_name(), tree.pty_by_id());
}

TEST(SerialPorts, APathFoundByAnyOfItsNames)
{
    test::FakeSerialTree tree;
    const auto ports = list_serial_ports(tree.roots());
    const SerialPortInfo* adapter = find_serial_port(ports, tree.dev("ttyUSB0"));
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(find_serial_port(ports, tree.adapter_by_id()), adapter);
    EXPECT_EQ(find_serial_port(ports, adapter->by_path.front()), adapter);
    // Another way to the same file.
    EXPECT_EQ(find_serial_port(ports, tree.root() + "/dev/serial/../ttyUSB0"), adapter);
    EXPECT_EQ(find_serial_port(ports, tree.dev("ttyS1")), nullptr);
    EXPECT_EQ(find_serial_port(ports, tree.dev("ttyUSB9")), nullptr);
    EXPECT_EQ(find_serial_port(ports, ""), nullptr);

    tree.unplug_adapter();
    const auto after = list_serial_ports(tree.roots());
    EXPECT_EQ(find_serial_port(after, tree.adapter_by_id()), nullptr);
    EXPECT_EQ(after.size(), ports.size() - 1);
}

// The device names itself: control characters never reach a label (nor
// kovra-tool's tab-separated lines), and a very long name is cut.
TEST(SerialPorts, WhatTheDeviceSaysOfItselfIsMadeSafe)
{
    test::FakeSerialTree tree;
    const std::string usb = tree.root() + "/sys/devices/pci0000:00/usb1/1-1/";
    {
        std::FILE* f = std::fopen((usb + "manufacturer").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("Evil\tMaker\x1b[2J\n", f);
        std::fclose(f);
        f = std::fopen((usb + "product").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs((std::string(300, 'P') + "\n").c_str(), f);
        std::fclose(f);
    }
    const auto ports = list_serial_ports(tree.roots());
    const SerialPortInfo* adapter = find_serial_port(ports, tree.dev("ttyUSB0"));
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(adapter->maker, "Evil?Maker?[2J");
    EXPECT_EQ(adapter->product, std::string(128, 'P'));
}

TEST(SerialPorts, NothingThereIsAnEmptyList)
{
    test::TempDir empty;
    EXPECT_TRUE(list_serial_ports(SerialRoots::under(empty.path())).empty());
    EXPECT_TRUE(list_serial_ports(SerialRoots::under(empty.file("missing"))).empty());
}

TEST(SerialPorts, DeviceNames)
{
    for (const char* yes : {"ttyS0", "ttyS31", "ttyUSB0", "ttyACM12"})
        EXPECT_TRUE(is_serial_device_name(yes)) << yes;
    for (const char* no : {"ttyS", "ttyUSB", "tty1", "ttyUSBx", "ttyS0a", "xttyS0", "ttyAMA0"})
        EXPECT_FALSE(is_serial_device_name(no)) << no;
}

} // namespace
} // namespace kovra
