// Our sender against our receiver through the cable in memory, cleanly and
// with the faults a real line has, each with both results and the file as
// it arrived.

#include "comm/transfer_results.h"
#include "comm/xmodem.h"
#include "comm_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace kovra {
namespace {

using test::CommTest;
using test::pattern_bytes;
using test::RecordingView;

struct Outcome {
    int sent = 99;
    int received = 99;
    std::vector<std::uint8_t> arrived;
    RecordingView sender_view;
    RecordingView receiver_view;
};

class XmodemTransfer : public CommTest {
protected:
    // Our sender on end 0, our receiver on end 1.
    void transfer(const std::vector<std::uint8_t>& bytes, Outcome& o)
    {
        dir.write("out.bin", bytes);
        std::remove(dir.file("in.bin").c_str());
        std::remove(dir.file("in.bin.partial").c_str());
        run_both(
            [&](SerialDevice& port) {
                o.sent = xmodem_send_file(o.sender_view, port, dir.file("out.bin"));
            },
            [&](SerialDevice& port) {
                o.received = xmodem_receive_file(o.receiver_view, port, dir.file("in.bin"));
            });
        o.arrived = dir.read_bytes("in.bin");
    }
};

TEST_F(XmodemTransfer, FilesOfEverySizeArriveWhole)
{
    for (const std::size_t size : {1u, 127u, 128u, 129u, 200u, 256u, 1000u, 10000u, 70000u}) {
        SCOPED_TRACE(size);
        Outcome o;
        transfer(pattern_bytes(size, static_cast<unsigned>(size)), o);
        EXPECT_EQ(o.sent, transfer_completed);
        EXPECT_EQ(o.received, transfer_completed);
        EXPECT_EQ(o.arrived, pattern_bytes(size, static_cast<unsigned>(size)));
        EXPECT_EQ(o.sender_view.last(label_errors), "0");
        EXPECT_EQ(o.receiver_view.last(label_errors), "0");
        EXPECT_EQ(o.receiver_view.last(label_byte_count),
                  std::to_string(xmodem_block_count(size) * 128));
    }
}

TEST_F(XmodemTransfer, EmptyFileIsALoneEotAnsweredWithAck)
{
    Outcome o;
    transfer({}, o);
    EXPECT_EQ(o.sent, transfer_completed);
    EXPECT_EQ(o.received, transfer_completed);
    EXPECT_TRUE(dir.exists("in.bin"));
    EXPECT_TRUE(o.arrived.empty());
    EXPECT_EQ(line->written_by(0), std::vector<std::uint8_t>{xmodem::EOT});
    EXPECT_EQ(line->written_by(1), (std::vector<std::uint8_t>{'C', xmodem::ACK}));
    EXPECT_LT(line->now(), 1000u);
}

TEST_F(XmodemTransfer, PacketsOnTheLineAreWhatTheProtocolSays)
{
    // 200 bytes: two blocks, the second 72 bytes of data and 56 of 0x00.
    Outcome o;
    const auto bytes = pattern_bytes(200);
    transfer(bytes, o);
    const auto out = line->written_by(0);
    ASSERT_EQ(out.size(), 2 * 133 + 1u);
    EXPECT_EQ(out[0], xmodem::SOH);
    EXPECT_EQ(out[1], 1);
    EXPECT_EQ(out[2], 254);
    EXPECT_EQ(out[133], xmodem::SOH);
    EXPECT_EQ(out[134], 2);
    EXPECT_EQ(out[135], 253);
    for (std::size_t i = 0; i < 56; ++i)
        EXPECT_EQ(out[133 + 3 + 72 + i], 0) << i;
    const std::uint16_t crc = crc_update(out.data() + 133 + 3, 128, 0);
    EXPECT_EQ(out[133 + 131], crc >> 8);
    EXPECT_EQ(out[133 + 132], crc & 0xFF);
    EXPECT_EQ(out.back(), xmodem::EOT);
    EXPECT_EQ(o.arrived, bytes);
    EXPECT_EQ(o.sender_view.last(label_blocks_sent), "2");
    EXPECT_EQ(o.sender_view.last(label_bytes_sent), "256");
    EXPECT_EQ(o.sender_view.actions.front(), "Cancel");
}

TEST_F(XmodemTransfer, ExactBlocksNeedNoPaddingBlock)
{
    Outcome o;
    transfer(pattern_bytes(256), o);
    EXPECT_EQ(line->written_by(0).size(), 2 * 133 + 1u);
    EXPECT_EQ(o.arrived, pattern_bytes(256));
}

TEST_F(XmodemTransfer, TrailingZerosOfAPlainFileAreTakenAsPadding)
{
    auto bytes = pattern_bytes(300);
    bytes.resize(310, 0x00);
    Outcome o;
    transfer(bytes, o);
    EXPECT_EQ(o.received, transfer_completed);
    EXPECT_EQ(o.arrived, pattern_bytes(300));
}

std::vector<std::uint8_t> system_file(char kind, std::size_t stated, std::uint8_t last)
{
    const std::size_t length = (kind == 'R') ? stated : stated + 2;
    std::vector<std::uint8_t> f(length, 0x41);
    f[0] = static_cast<std::uint8_t>(stated >> 24);
    f[1] = static_cast<std::uint8_t>(stated >> 16);
    f[2] = static_cast<std::uint8_t>(stated >> 8);
    f[3] = static_cast<std::uint8_t>(stated);
    f[4] = static_cast<std::uint8_t>(kind);
    f.back() = last;
    return f;
}

TEST_F(XmodemTransfer, SystemFilesArriveAtTheirStatedSize)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> library = system_file('I', 300, 0x00);
    const auto lookup = system_file('R', 77, 0x00);
    library.insert(library.end(), lookup.begin(), lookup.end());
    const auto setup = system_file('S', 130, 0x00);
    library.insert(library.end(), setup.begin(), setup.end());
    const Case cases[] = {
        {"program ending in 0x00", system_file('I', 200, 0x00)},
        {"lookup whose last record is empty", system_file('R', 140, 0x00)},
        {"setup ending in 0x00", system_file('S', 126, 0x00)},
        {"program filling its last block", system_file('I', 254, 0x00)},
        {"library of three ending in 0x00", library},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_line();
        Outcome o;
        transfer(c.bytes, o);
        EXPECT_EQ(o.received, transfer_completed);
        EXPECT_EQ(o.arrived, c.bytes);
    }
}

TEST_F(XmodemTransfer, AStatedSizeBeyondWhatArrivedIsPlainData)
{
    // Looks like a program file but claims more than was sent: the plain
    // rule applies and nothing past the data is invented.
    auto bytes = system_file('I', 5000, 0x00);
    bytes.resize(150);
    bytes.back() = 0x00;
    Outcome o;
    transfer(bytes, o);
    bytes.pop_back();
    EXPECT_EQ(o.arrived, bytes);
}

// Each fault: where it happens, what each side reports and whether the
// file arrives whole.
struct Fault {
    const char* name;
    int end; // whose output it hits
    std::function<MemoryLine::Filter()> filter;
    int sent;
    int received;
    bool intact;
};

TEST_F(XmodemTransfer, RecoversFromWhatALineDoesToBytes)
{
    using namespace test;
    const std::size_t size = 128 * 6 + 40; // seven blocks, EOT at offset 7 * 133
    const Fault faults[] = {
        {"a byte of the third packet dropped", 0,
         [] { return drop_byte_at(crc_packet_at(3) + 50); }, 0, 0, true},
        {"the block number dropped", 0, [] { return drop_byte_at(crc_packet_at(2) + 1); }, 0, 0,
         true},
        {"a data byte changed", 0, [] { return flip_byte_at(crc_packet_at(2) + 70); }, 0, 0, true},
        {"the CRC changed", 0, [] { return flip_byte_at(crc_packet_at(4) + 132); }, 0, 0, true},
        {"the SOH of block 4 lost, whose number is the EOT byte", 0,
         [] { return drop_byte_at(crc_packet_at(4)); }, 0, 0, true},
        {"the SOH changed", 0, [] { return change_byte_at(crc_packet_at(5), 0x55); }, 0, 0, true},
        {"noise between packets", 0,
         [] {
             return insert_after(crc_packet_at(2) - 1, {0x55, 0xAA, 0x01});
         },
         0, 0, true},
        {"an extra byte inside a packet", 0,
         [] { return insert_after(crc_packet_at(3) + 10, {0x33}); }, 0, 0, true},
        {"a block repeated by the line", 0,
         [] { return repeat_range(crc_packet_at(3), crc_packet_at(4) - 1); }, 0, 0, true},
        {"the ACK of the third block lost", 1, [] { return drop_byte_at(3); }, 0, 0, true},
        {"the ACK of the first block lost", 1, [] { return drop_byte_at(1); }, 0, 0, true},
        {"an ACK turned into a NAK", 1, [] { return change_byte_at(2, xmodem::NAK); }, 0, 0, true},
        {"the start character lost", 1, [] { return drop_byte_at(0); }, 0, 0, true},
        {"the EOT lost", 0, [] { return drop_byte_at(7 * 133); }, 0, 0, true},
        {"the EOT changed", 0, [] { return change_byte_at(7 * 133, 0x7F); }, 0, 0, true},
        // Every block was acknowledged: the receiver has everything, and
        // only its word that it closed the file is missing.
        {"the ACK of the EOT lost", 1, [] { return drop_byte_at(8); }, 0, 0, true},
        {"the receiver sends CAN", 1, [] { return change_byte_at(4, xmodem::CAN); },
         transfer_user_abort, transfer_user_abort, false},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        fresh_line();
        line->set_filter(f.end, f.filter());
        Outcome o;
        transfer(pattern_bytes(size), o);
        EXPECT_EQ(o.sent, f.sent) << transfer_status_text(o.sent);
        EXPECT_EQ(o.received, f.received) << transfer_status_text(o.received);
        if (f.intact)
            EXPECT_EQ(o.arrived, pattern_bytes(size));
        else
            EXPECT_NE(o.arrived, pattern_bytes(size));
        // Well inside the receiver's 20-second packet limit.
        EXPECT_LT(line->now(), 40000u);
    }
}

TEST_F(XmodemTransfer, OneLostAckCostsOneResendAndNoDuplicate)
{
    line->set_filter(1, test::drop_byte_at(2));
    Outcome o;
    transfer(pattern_bytes(128 * 4), o);
    EXPECT_EQ(o.sent, transfer_completed);
    EXPECT_EQ(o.arrived, pattern_bytes(128 * 4));
    EXPECT_EQ(o.sender_view.last(label_errors), "1");
    // Written once, although it came twice.
    EXPECT_EQ(o.receiver_view.last(label_byte_count), "512");
    EXPECT_EQ(o.receiver_view.last(label_errors), "0");
}

TEST_F(XmodemTransfer, CarrierLostStopsBothAtOnceWithoutCan)
{
    comm_setup.interface_mode = 1;
    line->set_filter(0, test::carrier_lost_at(test::crc_packet_at(3) + 20));
    Outcome o;
    transfer(pattern_bytes(128 * 10), o);
    EXPECT_EQ(o.sent, transfer_no_carrier);
    EXPECT_EQ(o.received, transfer_no_carrier);
    const auto from_sender = line->written_by(0);
    EXPECT_EQ(from_sender.size(), 3 * 133u) << "nothing after the packet that was cut";
    for (std::uint8_t b : line->written_by(1))
        EXPECT_NE(b, xmodem::CAN);
    // Nothing replaced the target; the two blocks accepted are kept beside
    // it under a name that says what they are.
    EXPECT_FALSE(dir.exists("in.bin"));
    const auto sent = pattern_bytes(128 * 10);
    EXPECT_EQ(dir.read_bytes("in.bin.partial"),
              std::vector<std::uint8_t>(sent.begin(), sent.begin() + 256));
}

TEST_F(XmodemTransfer, CarrierIgnoredOnADirectCable)
{
    comm_setup.interface_mode = 0;
    line->set_carrier(0, false);
    line->set_carrier(1, false);
    Outcome o;
    transfer(pattern_bytes(500), o);
    EXPECT_EQ(o.sent, transfer_completed);
    EXPECT_EQ(o.arrived, pattern_bytes(500));
}

TEST_F(XmodemTransfer, CancelOnEitherSideStopsBothWithTwoCan)
{
    for (const int cancelling : {0, 1}) {
        SCOPED_TRACE(cancelling);
        fresh_line();
        Outcome o;
        RecordingView& v = cancelling == 0 ? o.sender_view : o.receiver_view;
        const std::string label = cancelling == 0 ? label_blocks_sent : label_block_count;
        v.cancel_when = [label](RecordingView& view) { return view.last(label) == "3"; };
        transfer(pattern_bytes(128 * 10), o);
        EXPECT_EQ(o.sent, transfer_user_abort);
        EXPECT_EQ(o.received, transfer_user_abort);
        const auto out = line->written_by(cancelling);
        ASSERT_GE(out.size(), 2u);
        EXPECT_EQ(out[out.size() - 1], xmodem::CAN);
        EXPECT_EQ(out[out.size() - 2], xmodem::CAN);
        EXPECT_LT(o.arrived.size(), 128u * 10);
    }
}

TEST_F(XmodemTransfer, LineErrorsAreClearedAndTheTransferGoesOn)
{
    line->set_filter(0, [](std::uint8_t b, std::uint64_t off, std::vector<std::uint8_t>& out,
                           MemoryLineControls& c) {
        out.push_back(b);
        if (off % 100 == 0)
            ++c.errors[1];
    });
    Outcome o;
    transfer(pattern_bytes(2000), o);
    EXPECT_EQ(o.sent, transfer_completed);
    EXPECT_EQ(o.received, transfer_completed);
    EXPECT_EQ(o.arrived, pattern_bytes(2000));
}

TEST_F(XmodemTransfer, ChecksumModeWhenTheReceiverStartsWithNak)
{
    // The sender comes late: by then the receiver has given up on CRC.
    dir.write("out.bin", pattern_bytes(1000));
    Outcome o;
    run_both(
        [&](SerialDevice& port) {
            clock_source().delay(31000);
            std::uint8_t junk[64];
            while (port.read(junk, sizeof junk) > 0) {
            }
            o.sent = xmodem_send_file(o.sender_view, port, dir.file("out.bin"));
        },
        [&](SerialDevice& port) {
            o.received = xmodem_receive_file(o.receiver_view, port, dir.file("in.bin"));
        });
    EXPECT_EQ(o.sent, transfer_completed);
    EXPECT_EQ(o.received, transfer_completed);
    EXPECT_EQ(dir.read_bytes("in.bin"), pattern_bytes(1000));
    const auto out = line->written_by(0);
    ASSERT_GT(out.size(), 132u);
    EXPECT_EQ(out[132], xmodem::SOH) << "132-byte packets";
    EXPECT_EQ(out[131], xmodem::block_sum(out.data() + 3, 128));
}

} // namespace
} // namespace kovra
