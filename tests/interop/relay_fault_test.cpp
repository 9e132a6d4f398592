// lrzsz and our XMODEM through a simulated cable that loses and changes
// bytes: each side must recover, and the file must arrive whole.

#include "comm/comm_setup.h"
#include "comm/comm_state.h"
#include "comm/transfer_results.h"
#include "comm/transfer_view.h"
#include "comm/xmodem.h"
#include "interop_support.h"
#include "line_relay.h"
#include "platform/clock.h"
#include "platform/posix_serial_device.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

using namespace test;

std::vector<std::uint8_t> some_bytes(std::size_t size)
{
    std::vector<std::uint8_t> v(size);
    for (std::size_t i = 0; i < size; ++i)
        v[i] = static_cast<std::uint8_t>((i * 131) ^ (i >> 3));
    v.back() = 0x55;
    return v;
}

struct RelayFault {
    const char* name;
    int direction; // 0: what we write, 1: what the peer writes
    std::uint64_t offset;
    bool drop; // else the byte is changed
};

class RelayFaults : public ::testing::Test, public ::testing::WithParamInterface<RelayFault> {
protected:
    void SetUp() override
    {
        reset_comm_state();
        set_clock(nullptr);
        KOVRA_NEED_PEER(have_program("sx") && have_program("rx"),
                        "lrzsz (sx, rx) is not installed");
        relay = std::make_unique<LineRelay>(115200);
        KOVRA_NEED_PEER(relay->ok(), "no pseudo-terminals");
        const RelayFault f = GetParam();
        relay->set_fault([f](int d, std::uint64_t off, std::uint8_t& b) {
            if (d != f.direction || off != f.offset)
                return true;
            b ^= 0x21;
            return !f.drop;
        });
        relay->start();
        ASSERT_TRUE(port.open(relay->path(0)));
        LineSettings s;
        s.baud_rate = 115200;
        ASSERT_TRUE(port.configure(s));
    }
    void TearDown() override
    {
        port.close();
        if (relay)
            relay->stop();
        reset_comm_state();
    }
    TempDir dir;
    ScriptedPrompts prompts;
    std::unique_ptr<LineRelay> relay;
    PosixSerialDevice port;
    HeadlessTransferView view;
};

class SxThroughFaults : public RelayFaults {};

TEST_P(SxThroughFaults, OurReceiverRecovers)
{
    const auto bytes = some_bytes(128 * 5);
    dir.write("out.bin", bytes);
    Child sx;
    ASSERT_TRUE(sx.start({"sx", "-q", "-b", dir.file("out.bin")}, dir.path(), relay->path(1)));
    EXPECT_EQ(xmodem_receive_file(view, port, dir.file("in.bin")), transfer_completed);
    EXPECT_EQ(sx.wait(30000), 0);
    EXPECT_EQ(dir.read_bytes("in.bin"), bytes);
}

// Offsets: our "C" is byte 0 of direction 0, then an ACK a block; sx's
// packets are 133 bytes each in direction 1.
INSTANTIATE_TEST_SUITE_P(Faults, SxThroughFaults,
                         ::testing::Values(RelayFault{"data_byte_dropped", 1, 133 + 60, true},
                                           RelayFault{"data_byte_changed", 1, 2 * 133 + 9, false},
                                           RelayFault{"soh_of_block_4_dropped", 1, 3 * 133, true},
                                           RelayFault{"ack_lost", 0, 2, true},
                                           RelayFault{"eot_lost", 1, 5 * 133, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class RxThroughFaults : public RelayFaults {};

TEST_P(RxThroughFaults, RxGetsTheFile)
{
    const auto bytes = some_bytes(128 * 5);
    dir.write("out.bin", bytes);
    ::mkdir(dir.file("rx").c_str(), 0755);
    comm_setup.xmodem_retries = 3;
    Child rx;
    ASSERT_TRUE(rx.start({"rx", "-q", "-b", "-c", "got.bin"}, dir.file("rx"), relay->path(1)));
    const int result = xmodem_send_file(view, port, dir.file("out.bin"));
    EXPECT_EQ(result, transfer_completed) << transfer_status_text(result);
    EXPECT_EQ(rx.wait(30000), 0);
    EXPECT_EQ(dir.read_bytes("rx/got.bin"), bytes);
}

// Direction 0 is what our sender writes: 133-byte packets.
INSTANTIATE_TEST_SUITE_P(Faults, RxThroughFaults,
                         ::testing::Values(RelayFault{"crc_changed", 0, 2 * 133 + 132, false},
                                           RelayFault{"ack_lost", 1, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kovra
