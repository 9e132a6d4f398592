// The settings in force, their section of the settings file, the pieces of
// the setup dialog that are logic, and the device behind each port.

#include "comm/comm_setup.h"
#include "comm/comm_state.h"
#include "platform/ini_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

class CommSetup : public ::testing::Test {
protected:
    CommSetup() { reset_comm_state(); }
    ~CommSetup() override { reset_comm_state(); }
    test::FreshSettings settings;
};

TEST_F(CommSetup, WithoutASettingsFileTheDefaultsHold)
{
    comm_setup.port = 3;
    read_com_setup();
    const COMM_SETUP& s = comm_setup;
    EXPECT_EQ(s.port, 1u);
    EXPECT_EQ(s.baudrate, 9600u);
    EXPECT_EQ(s.databits, 8u);
    EXPECT_EQ(s.stopbits, 1u);
    EXPECT_EQ(s.parity, 0u);
    EXPECT_EQ(s.protocol, 1u);
    EXPECT_EQ(s.flow_control, 2u);
    EXPECT_EQ(s.xmodem_retries, 10u);
    EXPECT_EQ(s.interface_mode, 0u);
    EXPECT_EQ(s.filemode, 0u);
    EXPECT_EQ(s.dialmethod, 0u);
    EXPECT_EQ(s.modem_init, "AT&F&C1");
    EXPECT_TRUE(dial_string.empty());
}

TEST_F(CommSetup, WritesEveryKeyInOrderAndReadsThemBack)
{
    comm_setup = COMM_SETUP{2, 57600, 7, 2, 2, 0, 1, 33, 1, 1, 1, "ATZ"};
    write_com_setup();
    EXPECT_EQ(settings.ini_text(), "[COMM]\nPORT=2\nBAUDRATE=57600\nDATABITS=7\nSTOPBITS=2\n"
                                   "PARITY=2\nPROTOCOL=0\nFLOW_CONTROL=1\nXMODEM_RETRIES=33\n"
                                   "INTERFACE=1\nFILEMODE=1\nDIALMETHOD=1\nMODEM_INIT=ATZ\n");
    const COMM_SETUP written = comm_setup;
    reset_com_setups();
    read_com_setup();
    EXPECT_EQ(comm_setup, written);
}

TEST_F(CommSetup, ValuesAreTakenAsReadAndTextsCut)
{
    settings.set_ini_text(
        "[comm]\nport=5\nBaudRate=12345\nPARITY=x\nMODEM_INIT=" + std::string(300, 'A') + "\n");
    read_com_setup();
    EXPECT_EQ(comm_setup.port, 5u);
    EXPECT_EQ(comm_setup.baudrate, 12345u);
    EXPECT_EQ(comm_setup.parity, 0u);
    EXPECT_EQ(comm_setup.modem_init, std::string(254, 'A'));
    EXPECT_EQ(comm_setup.databits, 8u);
}

TEST_F(CommSetup, ResetPutsDefaultsBackWithoutWriting)
{
    comm_setup.baudrate = 300;
    write_com_setup();
    reset_com_setups();
    EXPECT_EQ(comm_setup, COMM_SETUP{});
    EXPECT_NE(settings.ini_text().find("BAUDRATE=300"), std::string::npos);
}

TEST_F(CommSetup, RetriesSpinnerWorksOnTheSettingWithinOneTo99)
{
    COMM_SETUP s;
    EXPECT_TRUE(spin_xmodem_retries(s, 98, true));
    EXPECT_EQ(s.xmodem_retries, 99u);
    EXPECT_FALSE(spin_xmodem_retries(s, 99, true));
    EXPECT_EQ(s.xmodem_retries, 99u);
    EXPECT_TRUE(spin_xmodem_retries(s, 2, false));
    EXPECT_EQ(s.xmodem_retries, 1u);
    EXPECT_FALSE(spin_xmodem_retries(s, 1, false));
    EXPECT_EQ(s.xmodem_retries, 1u);
    // The typed number is taken first, even when the step is refused.
    EXPECT_FALSE(spin_xmodem_retries(s, 0, false));
    EXPECT_EQ(s.xmodem_retries, 0u);
}

TEST_F(CommSetup, RetriesFieldGivesAtLeastOne)
{
    EXPECT_EQ(retries_from_field(""), 1u);
    EXPECT_EQ(retries_from_field("0"), 1u);
    EXPECT_EQ(retries_from_field("07"), 7u);
    EXPECT_EQ(retries_from_field("42"), 42u);
}

TEST_F(CommSetup, PhoneNumberKeepsTwentyNineCharacters)
{
    EXPECT_EQ(phone_number_kept(std::string(40, '5')), std::string(29, '5'));
    EXPECT_EQ(phone_number_kept("555-1234"), "555-1234");
}

TEST_F(CommSetup, BaudRateListPositions)
{
    EXPECT_EQ(baud_rate_position(300), 0);
    EXPECT_EQ(baud_rate_position(14400), 6);
    EXPECT_EQ(baud_rate_position(57600), 9);
    EXPECT_EQ(baud_rate_position(115200), -1);
}

TEST_F(CommSetup, PortsMapToDevicesAndThePortsSectionOverrides)
{
    EXPECT_EQ(port_device_path(1), "/dev/ttyS0");
    EXPECT_EQ(port_device_path(4), "/dev/ttyS3");
    EXPECT_EQ(port_device_path(5), "");
    EXPECT_EQ(port_device_path(0), "");
    settings.set_ini_text("[PORTS]\nCOM2=/dev/ttyUSB0\nCOM5=/dev/ttyACM1\n");
    EXPECT_EQ(port_device_path(2), "/dev/ttyUSB0");
    EXPECT_EQ(port_device_path(5), "/dev/ttyACM1");
    EXPECT_EQ(port_device_path(1), "/dev/ttyS0");
}

TEST_F(CommSetup, AMappingIsWrittenToThePortsSectionAndListed)
{
    settings.set_ini_text("[COMM]\nPORT=2\n[PORTS]\nCOM7=/dev/ttyACM1\ncom2=/dev/ttyUSB0\n"
                          "COMX=junk\nCOM0=/dev/null\n");
    ASSERT_TRUE(write_port_device_path(3, "/dev/serial/by-id/usb-FTDI-if00-port0"));
    ASSERT_TRUE(write_port_device_path(2, "/dev/ttyUSB1"));
    EXPECT_EQ(port_device_path(3), "/dev/serial/by-id/usb-FTDI-if00-port0");
    EXPECT_EQ(port_device_path(2), "/dev/ttyUSB1");
    // The key's line is replaced, not doubled; the other settings stay.
    EXPECT_NE(settings.ini_text().find("COM2=/dev/ttyUSB1"), std::string::npos)
        << settings.ini_text();
    EXPECT_EQ(settings.ini_text().find("com2"), std::string::npos) << settings.ini_text();
    EXPECT_NE(settings.ini_text().find("[COMM]\nPORT=2\n"), std::string::npos);

    const auto mappings = port_mappings();
    ASSERT_EQ(mappings.size(), 5u);
    const std::uint32_t ports[] = {1, 2, 3, 4, 7};
    const char* devices[] = {"/dev/ttyS0", "/dev/ttyUSB1", "/dev/serial/by-id/usb-FTDI-if00-port0",
                             "/dev/ttyS3", "/dev/ttyACM1"};
    const bool mapped[] = {false, true, true, false, true};
    for (std::size_t i = 0; i < mappings.size(); ++i) {
        EXPECT_EQ(mappings[i].port, ports[i]) << i;
        EXPECT_EQ(mappings[i].device, devices[i]) << i;
        EXPECT_EQ(mappings[i].mapped, mapped[i]) << i;
    }
}

} // namespace
} // namespace kovra
