// The plain transfer: every byte as it is, the end of a reception by
// silence, Cancel, the carrier and the modem's pauses.

#include "comm/ascii_transfer.h"
#include "comm/transfer_results.h"
#include "comm_test_support.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

using namespace test;

class AsciiTransfer : public CommTest {
protected:
    AsciiTransfer() { comm_setup.protocol = 0; }
    RecordingView sender, receiver;
    int sent = 99, received = 99;
    std::uint32_t received_at = 0;

    void both(const std::vector<std::uint8_t>& bytes)
    {
        dir.write("out.txt", bytes);
        run_both([&](SerialDevice& p) { sent = ascii_send_file(sender, p, dir.file("out.txt")); },
                 [&](SerialDevice& p) {
                     received = ascii_receive_file(receiver, p, dir.file("in.txt"));
                     received_at = clock_source().tick_count();
                 });
    }
};

TEST_F(AsciiTransfer, EveryByteArrivesUnchanged)
{
    std::vector<std::uint8_t> bytes(70000);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7);
    bytes.back() = 0x00; // nothing is taken as padding here
    both(bytes);
    EXPECT_EQ(sent, transfer_completed);
    EXPECT_EQ(received, transfer_completed);
    EXPECT_EQ(dir.read_bytes("in.txt"), bytes);
    EXPECT_EQ(sender.last(label_bytes_sent), "70000");
    EXPECT_EQ(receiver.last(label_byte_count), "70000");
    EXPECT_EQ(line->written_by(0), bytes) << "no byte added, not even an end-of-file mark";
    EXPECT_TRUE(receiver.showed(label_status, "Receiving"));
}

TEST_F(AsciiTransfer, ReceptionEndsFiveSecondsAfterTheLastByte)
{
    line->deliver_at(1, 100, {'A'});
    line->deliver_at(1, 4000, {'B', 'C'});
    line->deliver_at(1, 8900, {'D'});
    run_alone(1, [&](SerialDevice& p) {
        received = ascii_receive_file(receiver, p, dir.file("in.txt"));
        received_at = clock_source().tick_count();
    });
    EXPECT_EQ(received, transfer_completed);
    EXPECT_EQ(dir.read("in.txt"), "ABCD");
    EXPECT_GE(received_at, 13900u);
    EXPECT_LE(received_at, 13950u);
    EXPECT_EQ(receiver.last(label_byte_count), "4") << "the first byte counts like the others";
}

TEST_F(AsciiTransfer, ASilentTerminalKeepsTheReceiveWaitingUntilCancel)
{
    receiver.cancel_when = [this](RecordingView&) { return line->now() >= 600000; };
    run_alone(1, [&](SerialDevice& p) {
        received = ascii_receive_file(receiver, p, dir.file("in.txt"));
    });
    EXPECT_EQ(received, transfer_user_abort);
    EXPECT_TRUE(line->written_by(1).empty()) << "a plain receive sends nothing";
    EXPECT_TRUE(dir.exists("in.txt"));
}

TEST_F(AsciiTransfer, EmptyFileSendsNothingAndCompletes)
{
    dir.write("out.txt", "");
    run_alone(0, [&](SerialDevice& p) { sent = ascii_send_file(sender, p, dir.file("out.txt")); });
    EXPECT_EQ(sent, transfer_completed);
    EXPECT_TRUE(line->written_by(0).empty());
}

TEST_F(AsciiTransfer, CarrierLostEndsBothSides)
{
    comm_setup.interface_mode = 1;
    line->set_filter(0, carrier_lost_at(3000));
    both(pattern_bytes(10000));
    EXPECT_EQ(sent, transfer_no_carrier);
    EXPECT_EQ(received, transfer_no_carrier);
    EXPECT_LT(line->written_by(0).size(), 10000u);
}

TEST_F(AsciiTransfer, CancelStopsTheSend)
{
    sender.cancel_when = [](RecordingView& v) { return !v.last(label_bytes_sent).empty(); };
    dir.write("out.txt", pattern_bytes(5000));
    run_alone(0, [&](SerialDevice& p) { sent = ascii_send_file(sender, p, dir.file("out.txt")); });
    EXPECT_EQ(sent, transfer_user_abort);
    EXPECT_LT(line->written_by(0).size(), 5000u);
}

TEST_F(AsciiTransfer, AModemLinePausesBeforeAndAfterTheSend)
{
    comm_setup.interface_mode = 1;
    comm_hooks.send_modem = [](TransferView&, SerialDevice&) { return 0; };
    dir.write("out.txt", "hello");
    std::uint32_t first_at = 0;
    run_both(
        [&](SerialDevice& p) {
            sent = ascii_send_file(sender, p, dir.file("out.txt"));
            received_at = clock_source().tick_count();
        },
        [&](SerialDevice& p) {
            Peer peer(p);
            if (peer.next(60000) >= 0)
                first_at = peer.now();
        });
    EXPECT_EQ(sent, transfer_completed);
    EXPECT_GE(first_at, 5000u);
    EXPECT_LT(first_at, 5100u);
    EXPECT_GE(received_at, 45000u);
    EXPECT_LT(received_at, 45100u);
}

TEST_F(AsciiTransfer, AppendsInAutoReceiveWithTheAppendMode)
{
    auto_receive_flag = 1;
    comm_setup.filemode = 0;
    dir.write("in.txt", "first;");
    line->deliver_at(1, 10, {'s', 'e', 'c'});
    std::string size;
    comm_hooks.set_log_size = [&](const std::string& s) { size = s; };
    run_alone(1, [&](SerialDevice& p) {
        received = ascii_receive_file(receiver, p, dir.file("in.txt"));
    });
    EXPECT_EQ(received, transfer_completed);
    EXPECT_EQ(dir.read("in.txt"), "first;sec");
    EXPECT_EQ(size, "3     ");
}

} // namespace
} // namespace kovra
