// The receiver and the sender each against a peer written by hand, for the
// moments a peer of our own never produces.

#include "comm/line_io.h"
#include "comm/transfer_results.h"
#include "comm/xmodem.h"
#include "comm_test_support.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

using namespace test;
using namespace xmodem;

class XmodemEdges : public CommTest {
protected:
    int receive(const std::function<void(Peer&)>& peer)
    {
        int result = 99;
        run_both(
            [&](SerialDevice& p) {
                result = xmodem_receive_file(view, p, dir.file("in.bin"));
                finished_at = clock_source().tick_count();
            },
            [&](SerialDevice& p) {
                Peer s(p);
                peer(s);
            });
        return result;
    }
    int send(const std::vector<std::uint8_t>& bytes, const std::function<void(Peer&)>& peer)
    {
        dir.write("out.bin", bytes);
        int result = 99;
        run_both(
            [&](SerialDevice& p) {
                result = xmodem_send_file(view, p, dir.file("out.bin"));
                finished_at = clock_source().tick_count();
            },
            [&](SerialDevice& p) {
                Peer r(p);
                peer(r);
            });
        return result;
    }
    RecordingView view;
    std::uint32_t finished_at = 0;
};

TEST_F(XmodemEdges, ReceiverTakesALoneEotAsAnEmptyFile)
{
    dir.write("in.bin", "old content");
    int answer = -1;
    const int r = receive([&](Peer& s) {
        ASSERT_TRUE(s.expect('C', 3000));
        s.send(EOT);
        answer = s.next(3000);
    });
    EXPECT_EQ(r, transfer_completed);
    EXPECT_EQ(answer, ACK);
    EXPECT_EQ(dir.read("in.bin"), "");
}

TEST_F(XmodemEdges, ReceiverAcksARepeatedBlockAndKeepsItOnce)
{
    const auto a = pattern_bytes(128, 1), b = pattern_bytes(100, 2);
    std::vector<int> answers;
    const int r = receive([&](Peer& s) {
        ASSERT_TRUE(s.expect('C', 3000));
        s.send(crc_packet(1, a));
        answers.push_back(s.next(3000));
        s.send(crc_packet(1, a));
        answers.push_back(s.next(3000));
        s.send(crc_packet(2, b));
        answers.push_back(s.next(3000));
        s.send(EOT);
        answers.push_back(s.next(3000));
    });
    EXPECT_EQ(r, transfer_completed);
    EXPECT_EQ(answers, (std::vector<int>{ACK, ACK, ACK, ACK}));
    auto want = a;
    want.insert(want.end(), b.begin(), b.end());
    EXPECT_EQ(dir.read_bytes("in.bin"), want);
    EXPECT_EQ(view.last(label_errors), "0");
}

TEST_F(XmodemEdges, ReceiverTreatsEotInsideAPacketAsData)
{
    std::vector<std::uint8_t> data(128, EOT);
    data[127] = 0x42;
    const int r = receive([&](Peer& s) {
        ASSERT_TRUE(s.expect('C', 3000));
        s.send(crc_packet(1, data));
        ASSERT_EQ(s.next(3000), ACK);
        s.send(EOT);
        s.next(3000);
    });
    EXPECT_EQ(r, transfer_completed);
    EXPECT_EQ(dir.read_bytes("in.bin"), data);
}

TEST_F(XmodemEdges, ReceiverKeepsTheFillOfAStandardSender)
{
    // Standard senders fill the last block with 0x1A; a plain file keeps it.
    std::vector<std::uint8_t> data = pattern_bytes(60);
    data.resize(128, 0x1A);
    const int r = receive([&](Peer& s) {
        ASSERT_TRUE(s.expect('C', 3000));
        s.send(crc_packet(1, data));
        ASSERT_EQ(s.next(3000), ACK);
        s.send(EOT);
        s.next(3000);
    });
    EXPECT_EQ(r, transfer_completed);
    EXPECT_EQ(dir.read_bytes("in.bin"), data);
}

TEST_F(XmodemEdges, ReceiverNaksAShortPacketAfterASecondOfQuiet)
{
    const auto a = pattern_bytes(128);
    std::uint32_t sent_at = 0, nak_at = 0;
    int answer = -1;
    const int r = receive([&](Peer& s) {
        ASSERT_TRUE(s.expect('C', 3000));
        auto p = crc_packet(1, a);
        p.erase(p.begin() + 40); // one byte lost on the way
        s.send(p);
        sent_at = s.now();
        answer = s.next(10000);
        nak_at = s.now();
        s.send(crc_packet(1, a));
        ASSERT_EQ(s.next(3000), ACK);
        s.send(EOT);
        s.next(3000);
    });
    EXPECT_EQ(r, transfer_completed);
    EXPECT_EQ(answer, NAK);
    EXPECT_GE(nak_at - sent_at, 1000u);
    EXPECT_LE(nak_at - sent_at, 1100u);
    EXPECT_EQ(dir.read_bytes("in.bin"), a);
    EXPECT_EQ(view.last(label_errors), "1");
}

TEST_F(XmodemEdges, ReceiverAsksAgainWhenTheLineStaysSilent)
{
    // A standard sender waits for an answer without end: a lost ACK must
    // not leave both sides waiting until the 20-second limit.
    const auto a = pattern_bytes(128);
    std::uint32_t acked_at = 0, nak_at = 0;
    int again = -1;
    const int r = receive([&](Peer& s) {
        ASSERT_TRUE(s.expect('C', 3000));
        s.send(crc_packet(1, a));
        ASSERT_EQ(s.next(3000), ACK);
        acked_at = s.now();
        again = s.next(20000);
        nak_at = s.now();
        s.send(EOT);
        s.next(3000);
    });
    EXPECT_EQ(r, transfer_completed);
    EXPECT_EQ(again, NAK);
    EXPECT_GE(nak_at - acked_at, 5000u);
    EXPECT_LE(nak_at - acked_at, 6000u);
    EXPECT_EQ(dir.read_bytes("in.bin"), a);
}

TEST_F(XmodemEdges, ReceiverGivesUpAfterTwentySecondsOfSilence)
{
    std::vector<int> seen;
    const int r = receive([&](Peer& s) {
        ASSERT_TRUE(s.expect('C', 3000));
        s.send(crc_packet(1, pattern_bytes(128)));
        for (int b; (b = s.next(30000)) >= 0;)
            seen.push_back(b);
    });
    EXPECT_EQ(r, transfer_timeout);
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[0], ACK);
    EXPECT_EQ(seen[seen.size() - 1], CAN);
    EXPECT_EQ(seen[seen.size() - 2], CAN);
    EXPECT_LT(finished_at, 24000u);
    EXPECT_GT(finished_at, 20000u);
    EXPECT_FALSE(dir.exists("in.bin")) << "an incomplete receive puts nothing in place";
    EXPECT_EQ(dir.read_bytes("in.bin.partial"), pattern_bytes(128)) << "what arrived is kept";
}

TEST_F(XmodemEdges, ReceiverHandshakeTriesCrcThenSumThenGivesUp)
{
    const int r = receive([](Peer& s) {
        while (s.next(70000) >= 0) {
        }
    });
    EXPECT_EQ(r, transfer_timeout);
    const auto out = line->written_by(0);
    std::vector<std::uint8_t> want(15, 'C');
    want.insert(want.end(), 16, NAK);
    want.insert(want.end(), cancel_sequence_length, CAN);
    EXPECT_EQ(out, want);
    // The cancel sequence waits for a quiet line and then a short pause.
    EXPECT_GE(finished_at, 62000u);
    EXPECT_LE(finished_at, 62100u + purge_quiet_ms(comm_setup.baudrate) + cancel_pause_ms);
}

TEST_F(XmodemEdges, ReceiverInAutoReceiveWaitsWithoutEndUntilCancel)
{
    auto_receive_flag = 1;
    comm_setup.filemode = 0;
    dir.write("in.bin", "kept ");
    int starts = 0, stops = 0;
    std::string size;
    comm_hooks.autoreceive_start = [&] { ++starts; };
    comm_hooks.autoreceive_stop = [&] { ++stops; };
    comm_hooks.set_log_size = [&](const std::string& s) { size = s; };
    view.cancel_when = [this](RecordingView&) { return line->now() > 200000; };
    const int r = receive([](Peer& s) {
        while (s.next(300000) >= 0) {
        }
    });
    EXPECT_EQ(r, transfer_user_abort);
    const auto out = line->written_by(0);
    // 31 attempts a round: 15 "C" then 16 NAK, and again.
    ASSERT_GT(out.size(), 62u);
    EXPECT_EQ(out[31], 'C');
    EXPECT_EQ(out[45], 'C');
    EXPECT_EQ(out[46], NAK);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(size, "0     ");
    EXPECT_EQ(dir.read("in.bin"), "kept ") << "append mode keeps the file";
}

TEST_F(XmodemEdges, ReceiverGivesUpWhenRetriesRunOut)
{
    comm_setup.xmodem_retries = 3;
    int naks = 0;
    const int r = receive([&](Peer& s) {
        ASSERT_TRUE(s.expect('C', 3000));
        auto bad = crc_packet(1, pattern_bytes(128));
        bad[50] ^= 1;
        for (int i = 0; i < 6; ++i) {
            s.send(bad);
            const int b = s.next(5000);
            if (b == NAK)
                ++naks;
            else
                break;
        }
    });
    EXPECT_EQ(r, transfer_retries_exceeded);
    EXPECT_EQ(naks, 4);
    EXPECT_EQ(view.last(label_errors), "4");
}

TEST_F(XmodemEdges, ReceiverStopsOnTwoCanFromTheSender)
{
    const int r = receive([&](Peer& s) {
        ASSERT_TRUE(s.expect('C', 3000));
        s.send(crc_packet(1, pattern_bytes(128)));
        ASSERT_EQ(s.next(3000), ACK);
        s.send({CAN, CAN});
        s.next(3000);
    });
    EXPECT_EQ(r, transfer_user_abort);
}

TEST_F(XmodemEdges, ReceiverRefusesAFileItCannotOpen)
{
    prompts.answer(Answer::Ok);
    RecordingView v;
    int result = 0;
    run_alone(0, [&](SerialDevice& p) {
        result = xmodem_receive_file(v, p, dir.file("no/such/folder/in.bin"));
    });
    EXPECT_EQ(result, transfer_file_error);
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, "Error Opening File");
    EXPECT_EQ(prompts.boxes()[0].caption, "Kovra Programmer");
    EXPECT_EQ(prompts.boxes()[0].icon, Icon::Stop);
    EXPECT_TRUE(line->written_by(0).empty());
}

TEST_F(XmodemEdges, SenderUsesTheModeTheStartCharacterAsks)
{
    for (const std::uint8_t start : {std::uint8_t{'C'}, std::uint8_t{'c'}, NAK}) {
        SCOPED_TRACE(start);
        fresh_line();
        std::size_t packet_length = 0;
        const int r = send(pattern_bytes(100), [&](Peer& p) {
            p.send(start);
            std::size_t n = 0;
            while (p.next(1000) >= 0)
                ++n;
            packet_length = n;
            p.send(ACK);
            ASSERT_TRUE(p.expect(EOT, 3000));
            p.send(ACK);
        });
        EXPECT_EQ(r, transfer_completed);
        EXPECT_EQ(packet_length, start == NAK ? 132u : 133u);
    }
}

TEST_F(XmodemEdges, SenderResendsALastBlockThatWasRefused)
{
    int copies = 0;
    const int r = send(pattern_bytes(100), [&](Peer& p) {
        p.send('C');
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(p.expect(SOH, 6000));
            ++copies;
            while (p.next(500) >= 0) {
            }
            p.send(i < 2 ? NAK : ACK);
        }
        ASSERT_TRUE(p.expect(EOT, 3000));
        p.send(ACK);
    });
    EXPECT_EQ(r, transfer_completed);
    EXPECT_EQ(copies, 3);
    EXPECT_EQ(view.last(label_errors), "2");
}

TEST_F(XmodemEdges, SenderStopsAfterTheEleventhNakWithCan)
{
    comm_setup.xmodem_retries = 10;
    int packets = 0;
    const int r = send(pattern_bytes(300), [&](Peer& p) {
        p.send('C');
        for (;;) {
            const int b = p.next(6000);
            if (b < 0 || b == CAN)
                break;
            if (b == SOH) {
                ++packets;
                while (p.next(200) >= 0) {
                }
                p.send(NAK);
            }
        }
    });
    EXPECT_EQ(r, transfer_retries_exceeded);
    EXPECT_EQ(packets, 11);
    const auto out = line->written_by(0);
    EXPECT_EQ(out[out.size() - 1], CAN);
    EXPECT_EQ(out[out.size() - 2], CAN);
    EXPECT_EQ(view.last(label_errors), "11");
}

TEST_F(XmodemEdges, SenderWaitsSixtySecondsForAStartThenTimesOut)
{
    const int r = send(pattern_bytes(300), [](Peer& p) { p.next(70000); });
    EXPECT_EQ(r, transfer_timeout);
    EXPECT_TRUE(line->written_by(0).empty()) << "nothing is sent";
    EXPECT_EQ(view.last(label_errors), "1");
    EXPECT_GE(finished_at, 60000u);
    EXPECT_LE(finished_at, 60100u);
}

TEST_F(XmodemEdges, SenderIgnoresNoiseBeforeTheStart)
{
    const int r = send(pattern_bytes(10), [](Peer& p) {
        p.send({'x', 0x00, 0xFF, ACK, 'C'});
        ASSERT_TRUE(p.expect(SOH, 3000));
        while (p.next(200) >= 0) {
        }
        p.send(ACK);
        ASSERT_TRUE(p.expect(EOT, 3000));
        p.send(ACK);
    });
    EXPECT_EQ(r, transfer_completed);
}

TEST_F(XmodemEdges, SenderSendsEotAgainUntilItIsAnswered)
{
    int eots = 0;
    const int r = send(pattern_bytes(10), [&](Peer& p) {
        p.send('C');
        ASSERT_TRUE(p.expect(SOH, 3000));
        while (p.next(200) >= 0) {
        }
        p.send(ACK);
        ASSERT_TRUE(p.expect(EOT, 3000));
        ++eots;
        p.send(NAK); // at once again
        ASSERT_TRUE(p.expect(EOT, 100));
        ++eots;
        // silence: again after about 1 s
        const std::uint32_t t = p.now();
        ASSERT_TRUE(p.expect(EOT, 3000));
        EXPECT_GE(p.now() - t, eot_answer_ms);
        EXPECT_LE(p.now() - t, eot_answer_ms + 20);
        ++eots;
        p.send(ACK);
    });
    EXPECT_EQ(r, transfer_completed);
    EXPECT_EQ(eots, 3);
    EXPECT_EQ(view.note, "") << "the end was confirmed";
}

TEST_F(XmodemEdges, SenderRefusesAMissingFile)
{
    prompts.answer(Answer::Ok);
    int result = 0;
    run_alone(
        0, [&](SerialDevice& p) { result = xmodem_send_file(view, p, dir.file("missing.pgk")); });
    EXPECT_EQ(result, transfer_file_error);
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, "Error Opening File");
}

TEST_F(XmodemEdges, SenderWaitsForCtsBeforeAPacket)
{
    // With RTS/CTS and CTS off, the packet waits; Cancel still works.
    dir.write("out.bin", pattern_bytes(300));
    int result = 0;
    auto d = line->device(0);
    ASSERT_TRUE(d->open("m"));
    LineSettings s;
    s.rts_cts = true;
    ASSERT_TRUE(d->configure(s));
    line->set_cts(0, false);
    line->deliver_at(0, 10, {'C'});
    view.cancel_when = [this](RecordingView&) { return line->now() > 3000; };
    result = xmodem_send_file(view, *d, dir.file("out.bin"));
    EXPECT_EQ(result, transfer_user_abort);
    EXPECT_TRUE(line->delivered_to(1).empty());
    EXPECT_LT(line->now(), 3000u + cancel_answer_ms + cancel_quiet_limit_ms + cancel_pause_ms);
}

TEST(XmodemCrc, TableAndUpdateAreTheStandardCrc16)
{
    EXPECT_EQ(crctab[0], 0x0000);
    EXPECT_EQ(crctab[1], 0x1021);
    EXPECT_EQ(crctab[255], 0x1EF0);
    const char* check = "123456789";
    std::uint16_t crc = 0;
    for (const char* p = check; *p; ++p)
        crc = crc_update(static_cast<std::uint8_t>(*p), crc);
    EXPECT_EQ(crc, 0x31C3); // CRC-16/XMODEM check value
}

} // namespace
} // namespace kovra
