// Opening the send/receive port: the mode text, the line settings of each
// direction, the three messages, the carrier rule.

#include "comm/serial_port.h"
#include "comm/transfer_results.h"
#include "comm_test_support.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

using test::CommTest;

class SerialPort : public CommTest {
protected:
    SerialPort()
    {
        comm_hooks.make_device = [this] { return line->device(0); };
    }
};

TEST_F(SerialPort, ModeTextAndItsLineSettings)
{
    COMM_SETUP s;
    s.port = 2;
    s.parity = 2;
    s.databits = 7;
    s.stopbits = 2;
    EXPECT_EQ(comm_mode_text(s), "COM2:9600,e,7,2");
    LineSettings l;
    ASSERT_TRUE(build_comm_dcb(comm_mode_text(s), l));
    EXPECT_EQ(l.baud_rate, 9600u);
    EXPECT_EQ(l.parity, 2u);
    EXPECT_EQ(l.data_bits, 7u);
    EXPECT_EQ(l.stop_bits, 2u);
    EXPECT_FALSE(l.rts_cts || l.obey_xon_xoff || l.send_xon_xoff);
    s.parity = 1;
    EXPECT_EQ(comm_mode_text(s), "COM2:9600,o,7,2");
    for (const char* bad : {"COM1:9600,x,8,1", "COM1:9600,n,9,1", "COM1:9600,n,8,3",
                            "COM1:9600,n,4,1", "COM1:9600,n,8", "COM1:9600,n,8,1,"})
        EXPECT_FALSE(build_comm_dcb(bad, l)) << bad;
}

TEST_F(SerialPort, XonXoffOnlyForThePlainTransferAndInOneDirection)
{
    struct Case {
        std::uint32_t protocol, flow;
        int mode;
        bool obey, send, rts;
    } cases[] = {
        {0, 1, comm_mode_send, true, false, false},  {0, 1, comm_mode_receive, false, true, false},
        {1, 1, comm_mode_send, false, false, false}, {1, 1, comm_mode_receive, false, false, false},
        {1, 2, comm_mode_send, false, false, true},  {0, 2, comm_mode_receive, false, false, true},
        {0, 0, comm_mode_send, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.protocol << " " << c.flow << " " << c.mode);
        fresh_line();
        comm_setup.protocol = c.protocol;
        comm_setup.flow_control = c.flow;
        comm_setup.baudrate = 19200;
        PortHandle port = comm_initialize(c.mode);
        ASSERT_TRUE(port);
        const LineSettings s = line->settings(0);
        EXPECT_EQ(s.obey_xon_xoff, c.obey);
        EXPECT_EQ(s.send_xon_xoff, c.send);
        EXPECT_EQ(s.rts_cts, c.rts);
        EXPECT_EQ(s.baud_rate, 19200u);
        EXPECT_EQ(s.xon_limit, 256u);
        EXPECT_EQ(s.xoff_limit, 256u);
        EXPECT_EQ(line->write_limit(0), 2000u);
        EXPECT_EQ(comm_transfer.comm_dcb, s);
    }
}

TEST_F(SerialPort, TheThreeMessages)
{
    struct Case {
        const char* text;
        std::function<void()> arrange;
    } cases[] = {
        {"Error Creating DCB", [] { comm_setup.parity = 7; }},
        {"Error Opening Com Port.", [this] { line->refuse_open(true); }},
        {"Error Initializing Com Port.", [this] { line->refuse_settings(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        fresh_line();
        reset_com_setups();
        c.arrange();
        prompts.answer(Answer::Ok);
        EXPECT_FALSE(comm_initialize(comm_mode_send));
        ASSERT_FALSE(prompts.boxes().empty());
        EXPECT_EQ(prompts.boxes().back().text, c.text);
        EXPECT_EQ(prompts.boxes().back().caption, "Kovra Programmer");
        EXPECT_EQ(prompts.boxes().back().icon, Icon::Stop);
        EXPECT_FALSE(line->is_open(0)) << "nothing stays open";
    }
}

TEST_F(SerialPort, ASecondOpenerOfThePortIsRefused)
{
    PortHandle first = comm_initialize(comm_mode_send);
    ASSERT_TRUE(first);
    prompts.answer(Answer::Ok);
    EXPECT_FALSE(comm_initialize(comm_mode_receive));
    EXPECT_EQ(prompts.boxes().back().text, "Error Opening Com Port.");
    first.reset();
    EXPECT_TRUE(comm_initialize(comm_mode_receive));
}

TEST_F(SerialPort, PortFiveWithoutADeviceIsNotOpened)
{
    comm_hooks.make_device = nullptr;
    comm_setup.port = 5;
    prompts.answer(Answer::Ok);
    EXPECT_FALSE(comm_initialize(comm_mode_send));
    EXPECT_EQ(prompts.boxes().back().text,
              "Error Opening Com Port.\n\nCOM5 stands for no device: name one for it in [PORTS] "
              "of RURORO.INI (Communications > Setup does this for COM1 to COM4).");
}

// Remembers the path it was asked to open.
class PathDevice : public MemorySerialDevice {
public:
    PathDevice(MemoryLine& line, std::string& seen) : MemorySerialDevice(line, 0), seen_(seen) {}
    bool open(const std::string& path) override
    {
        seen_ = path;
        return MemorySerialDevice::open(path);
    }

private:
    std::string& seen_;
};

TEST_F(SerialPort, OpensTheMappedDeviceOrTheOverride)
{
    std::string seen;
    comm_hooks.make_device = [&] { return std::make_unique<PathDevice>(*line, seen); };
    settings.set_ini_text("[PORTS]\nCOM3=/dev/ttyUSB7\n");
    comm_setup.port = 3;
    EXPECT_TRUE(comm_initialize(comm_mode_send));
    EXPECT_EQ(seen, "/dev/ttyUSB7");
    comm_setup.port = 2;
    EXPECT_TRUE(comm_initialize(comm_mode_send));
    EXPECT_EQ(seen, "/dev/ttyS1");
    comm_transfer.device_override = "/tmp/ttyA";
    EXPECT_TRUE(comm_initialize(comm_mode_send));
    EXPECT_EQ(seen, "/tmp/ttyA");
}

TEST_F(SerialPort, CarrierCountsOnlyWithAModem)
{
    auto d = line->device(0);
    ASSERT_TRUE(d->open("m"));
    line->set_carrier(0, false);
    comm_setup.interface_mode = 0;
    EXPECT_EQ(carrier_detect(*d), 1);
    comm_setup.interface_mode = 1;
    EXPECT_EQ(carrier_detect(*d), 0);
    EXPECT_EQ(wait_for_clear_line(*d), LineState::no_carrier);
    line->set_carrier(0, true);
    EXPECT_EQ(carrier_detect(*d), 1);
    line->add_line_error(0);
    EXPECT_EQ(wait_for_clear_line(*d), LineState::clear);
    EXPECT_EQ(d->query_status().errors, 0u) << "the wait cleared the error";
}

TEST_F(SerialPort, LineErrorsThatNeverStopEndTheWaitAtItsBound)
{
    // A line held in break reports a new error at every query.
    struct Noisy : MemorySerialDevice {
        using MemorySerialDevice::MemorySerialDevice;
        PortStatus query_status() override
        {
            PortStatus st = MemorySerialDevice::query_status();
            st.errors = 1;
            return st;
        }
    };
    Noisy d(*line, 0);
    ASSERT_TRUE(d.open("m"));
    const std::uint64_t before = line->now();
    EXPECT_EQ(wait_for_clear_line(d), LineState::noisy);
    EXPECT_GE(line->now() - before, line_noise_limit_ms);
    EXPECT_LE(line->now() - before, line_noise_limit_ms + 10);
}

TEST_F(SerialPort, DelayTakesItsTimeFromTheClock)
{
    const std::uint64_t before = line->now();
    delay(1500);
    EXPECT_EQ(line->now() - before, 1500u);
}

TEST_F(SerialPort, CancelComesFromTheView)
{
    test::RecordingView v;
    EXPECT_EQ(is_cancel_button_pressed(v), 0);
    v.cancel_when = [](test::RecordingView&) { return true; };
    EXPECT_EQ(is_cancel_button_pressed(v), 1);
}

TEST(TransferResults, StatusTexts)
{
    const char* texts[] = {"Completed",  "Transmit Error",   "User Abort",
                           "No Carrier", "Modem Error",      "Dial Canceled",
                           "File Error", "Retries Exceeded", "Timeout Error"};
    for (int r = 0; r >= -8; --r)
        EXPECT_EQ(transfer_status_text(r), texts[-r]);
    EXPECT_EQ(transfer_status_text(-9), "Transmit Error");
    EXPECT_EQ(transfer_status_text(3), "Transmit Error");
}

} // namespace
} // namespace kovra
