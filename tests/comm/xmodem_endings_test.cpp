// How transfers end: the sender's EOT and its answer, a receiver started
// early, the cancel sequence and when it goes out, a line that takes none
// of our bytes, and a receive that fails without touching the old file.

#include "comm/ascii_transfer.h"
#include "comm/line_io.h"
#include "comm/local_file.h"
#include "comm/transfer_results.h"
#include "comm/xmodem.h"
#include "comm_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kovra {
namespace {

using namespace test;
using namespace xmodem;

class XmodemEndings : public CommTest {
protected:
    int send(const std::vector<std::uint8_t>& bytes, const std::function<void(Peer&)>& peer)
    {
        dir.write("out.bin", bytes);
        int result = 99;
        run_both(
            [&](SerialDevice& p) {
                result = xmodem_send_file(*view, p, dir.file("out.bin"));
                finished_at = clock_source().tick_count();
            },
            [&](SerialDevice& p) {
                Peer r(p);
                peer(r);
            });
        return result;
    }
    int receive(const std::function<void(Peer&)>& peer)
    {
        int result = 99;
        run_both(
            [&](SerialDevice& p) {
                result = xmodem_receive_file(*view, p, dir.file("in.bin"));
                finished_at = clock_source().tick_count();
            },
            [&](SerialDevice& p) {
                Peer s(p);
                peer(s);
            });
        return result;
    }
    // Reads one whole CRC packet after its SOH; false when it did not come.
    static bool read_packet_rest(Peer& p)
    {
        for (int i = 1; i < 133; ++i)
            if (p.next(1000) < 0)
                return false;
        return true;
    }
    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        if (DIR* d = ::opendir(dir.path().c_str())) {
            while (dirent* e = ::readdir(d)) {
                const std::string n = e->d_name;
                if (n != "." && n != ".." && n != "config")
                    names.push_back(n);
            }
            ::closedir(d);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::unique_ptr<RecordingView> view = std::make_unique<RecordingView>();
    std::uint32_t finished_at = 0;
};

TEST_F(XmodemEndings, TheAnswerToEotDecidesOnlyTheNote)
{
    // -1: no answer. Every block has its ACK in each case.
    struct Case {
        const char* name;
        std::vector<int> answers; // to the first, second, ... EOT
        int result;
        int eots;
        bool note;
    };
    const Case cases[] = {
        {"ACK at once", {ACK}, transfer_completed, 1, false},
        {"NAK, then ACK", {NAK, ACK}, transfer_completed, 2, false},
        {"silent, then ACK", {-1, -1, ACK}, transfer_completed, 3, false},
        {"never answered", {-1, -1, -1, -1}, transfer_completed, 1 + eot_resends, true},
        {"always NAK", {NAK, NAK, NAK, NAK}, transfer_completed, 1 + eot_resends, true},
        {"CAN", {CAN}, transfer_user_abort, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_line();
        view = std::make_unique<RecordingView>();
        int eots = 0;
        std::vector<std::uint32_t> gaps;
        const int r = send(pattern_bytes(300), [&](Peer& p) {
            p.send('C');
            for (int block = 0; block < 3; ++block) {
                ASSERT_TRUE(p.expect(SOH, 6000));
                ASSERT_TRUE(read_packet_rest(p));
                p.send(ACK);
            }
            std::uint32_t last = 0;
            for (std::size_t i = 0;; ++i) {
                if (!p.expect(EOT, 3000))
                    break;
                if (eots > 0)
                    gaps.push_back(p.now() - last);
                last = p.now();
                ++eots;
                const int a = i < c.answers.size() ? c.answers[i] : -1;
                if (a >= 0)
                    p.send(static_cast<std::uint8_t>(a));
                if (a == ACK || a == CAN)
                    break;
            }
            p.next(2000);
        });
        EXPECT_EQ(r, c.result) << transfer_status_text(r);
        EXPECT_EQ(eots, c.eots);
        EXPECT_EQ(view->note, c.note ? note_end_unconfirmed : "");
        for (std::size_t i = 0; i < gaps.size(); ++i) {
            if (c.answers[i] < 0) // a silence: again after about a second
                EXPECT_NEAR(gaps[i], eot_answer_ms, 20.0);
            else
                EXPECT_LT(gaps[i], 20u);
        }
    }
}

TEST_F(XmodemEndings, NeverCompletedWhileABlockIsUnacknowledged)
{
    // Answers that are not ACK, NAK or CAN are noise: a receiver that only
    // ever sends its start character has acknowledged nothing.
    comm_setup.xmodem_retries = 2;
    const int r = send(pattern_bytes(300), [&](Peer& p) {
        for (int i = 0; i < 40; ++i) {
            p.send('C');
            p.next(500);
            p.drain();
        }
    });
    EXPECT_EQ(r, transfer_retries_exceeded);
    EXPECT_EQ(view->note, "");
    const auto out = line->written_by(0);
    EXPECT_EQ(std::count(out.begin(), out.end(), EOT), 0) << "no EOT after an unanswered block";
}

TEST_F(XmodemEndings, AReceiverStartedEarlyIsAnsweredInTheModeItAsksForLast)
{
    // The receiver asks every 2 s: after 15 "C" it turns to NAK. Its
    // requests wait on the line until the sender starts.
    struct Case {
        std::uint32_t late_ms;
        std::size_t packet;
    };
    for (const Case c : {Case{9000, 133}, Case{33000, 132}}) {
        SCOPED_TRACE(c.late_ms);
        fresh_line();
        dir.write("out.bin", pattern_bytes(1000));
        std::remove(dir.file("in.bin").c_str());
        RecordingView sender, receiver;
        int sent = 99, received = 99;
        run_both(
            [&](SerialDevice& port) {
                clock_source().delay(c.late_ms);
                sent = xmodem_send_file(sender, port, dir.file("out.bin"));
            },
            [&](SerialDevice& port) {
                received = xmodem_receive_file(receiver, port, dir.file("in.bin"));
            });
        EXPECT_EQ(sent, transfer_completed);
        EXPECT_EQ(received, transfer_completed);
        EXPECT_EQ(sender.last(label_errors), "0") << "no queued request taken as an answer";
        EXPECT_EQ(sender.note, "");
        EXPECT_EQ(dir.read_bytes("in.bin"), pattern_bytes(1000));
        const auto out = line->written_by(0);
        ASSERT_GT(out.size(), c.packet);
        EXPECT_EQ(out[c.packet], SOH) << "the second packet follows the first";
    }
}

TEST_F(XmodemEndings, CancelDuringASendReachesAReceiverThatEmptiesItsInput)
{
    // Like lrzsz's rx: after a packet it throws away its input, so a CAN
    // right behind the packet is lost; it stops at two CAN in a row read
    // where a packet should begin. The second peer never stops sending,
    // and the sequence goes out twice.
    struct Case {
        const char* name;
        bool keeps_sending;
    };
    for (const Case c : {Case{"a receiver that empties its input", false},
                         Case{"a receiver that keeps sending", true}}) {
        SCOPED_TRACE(c.name);
        fresh_line();
        view = std::make_unique<RecordingView>();
        bool pressed = false, stopped = false;
        std::uint64_t pressed_at = 0, stopped_at = 0;
        view->cancel_when = [&](RecordingView& v) {
            if (!pressed && v.last(label_blocks_sent) == "2") {
                pressed = true;
                pressed_at = line->now();
                return true;
            }
            return false;
        };
        const int r = send(pattern_bytes(128 * 10), [&](Peer& p) {
            p.send('C');
            bool can = false;
            for (;;) {
                const int b = p.next(c.keeps_sending ? 50 : 10000);
                if (b < 0 && !c.keeps_sending)
                    return; // gave up: the cancel never reached it
                if (b < 0) {
                    if (p.now() > 20000)
                        return;
                    p.send('C');
                    continue;
                }
                if (b == CAN && can) {
                    stopped = true;
                    stopped_at = p.now();
                    if (c.keeps_sending) {
                        // Stays deaf a moment longer, as a peer whose
                        // input still holds a packet's worth of bytes.
                        for (int i = 0; i < 10; ++i) {
                            p.send('C');
                            p.next(20);
                        }
                    }
                    p.next(1000);
                    return;
                }
                can = b == CAN;
                if (b == SOH && read_packet_rest(p)) {
                    p.drain();
                    p.send(ACK);
                }
            }
        });
        EXPECT_EQ(r, transfer_user_abort);
        ASSERT_TRUE(pressed);
        ASSERT_TRUE(stopped) << "the peer never saw the cancel";
        EXPECT_LE(stopped_at - pressed_at, 2000u);
        EXPECT_LE(finished_at - pressed_at, 2000u);
        const auto out = line->written_by(0);
        const auto cans = std::count(out.end() - 2 * cancel_sequence_length, out.end(), CAN);
        EXPECT_EQ(static_cast<std::size_t>(cans),
                  c.keeps_sending ? 2 * cancel_sequence_length : cancel_sequence_length);
    }
}

TEST_F(XmodemEndings, EveryPaceEndsOnAHeldLineAtItsBound)
{
    // The line stops taking our bytes at a chosen moment (an XOFF that
    // never ends): each kind of write gives up after line_hold_limit_ms as
    // a transmit error, and a Cancel during such a wait is taken.
    // What one end writes: at this byte, the line stops taking the
    // holder's bytes.
    const auto hold_when = [](std::uint64_t at, int holder) -> MemoryLine::Filter {
        return [=](std::uint8_t b, std::uint64_t off, std::vector<std::uint8_t>& out,
                   MemoryLineControls& c) {
            out.push_back(b);
            if (off == at)
                c.output_held[holder] = true;
        };
    };
    struct Case {
        const char* name;
        std::function<int()> run; // returns the result; sets held_at
        int result;
        std::uint32_t longest; // from the moment the line was held
    };
    std::atomic<std::uint64_t> held_at{0}; // set by the peer, read by Cancel polls
    const std::uint32_t bound = line_hold_limit_ms + 50;
    const Case cases[] = {
        {"the receiver's C (clear line)",
         [&] {
             line->hold_output(1, true);
             held_at = line->now();
             int r = 99;
             run_alone(1, [&](SerialDevice& p) {
                 r = xmodem_receive_file(*view, p, dir.file("in.bin"));
             });
             return r;
         },
         transfer_error, bound},
        {"the receiver's ACK (errors only)",
         [&] {
             line->set_filter(1, hold_when(132, 0));
             return receive([&](Peer& s) {
                 ASSERT_TRUE(s.expect('C', 3000));
                 s.send(crc_packet(1, pattern_bytes(128)));
                 held_at = s.now();
                 s.next(10000);
             });
         },
         transfer_error, bound},
        {"the sender's packet",
         [&] {
             line->set_filter(1, hold_when(0, 0));
             return send(pattern_bytes(300), [&](Peer& p) {
                 p.send('C');
                 held_at = p.now();
                 p.next(10000);
             });
         },
         transfer_error, bound},
        {"the sender's EOT (clear line)",
         [&] {
             line->set_filter(1, hold_when(1, 0));
             return send(pattern_bytes(100), [&](Peer& p) {
                 p.send('C');
                 ASSERT_TRUE(p.expect(SOH, 3000));
                 ASSERT_TRUE(read_packet_rest(p));
                 p.send(ACK);
                 held_at = p.now();
                 p.next(10000);
             });
         },
         transfer_error, bound},
        {"the plain transfer's stream",
         [&] {
             dir.write("out.txt", std::string(5000, 'x'));
             line->hold_output(0, true);
             held_at = line->now();
             int r = 99;
             run_alone(
                 0, [&](SerialDevice& p) { r = ascii_send_file(*view, p, dir.file("out.txt")); });
             return r;
         },
         transfer_error, bound},
        {"Cancel while the EOT is held",
         [&] {
             line->set_filter(1, hold_when(1, 0));
             view->cancel_when = [&](RecordingView&) { return line->now() >= held_at + 1000; };
             return send(pattern_bytes(100), [&](Peer& p) {
                 p.send('C');
                 ASSERT_TRUE(p.expect(SOH, 3000));
                 ASSERT_TRUE(read_packet_rest(p));
                 held_at = p.now();
                 p.send(ACK);
                 p.next(10000);
             });
         },
         transfer_user_abort, 1000 + cancel_quiet_limit_ms + 50},
        {"the cancel sequence, after Cancel on a held packet",
         [&] {
             line->set_filter(1, hold_when(0, 0));
             view->cancel_when = [&](RecordingView&) { return line->now() >= 1000; };
             return send(pattern_bytes(300), [&](Peer& p) {
                 p.send('C');
                 held_at = p.now();
                 p.next(10000);
             });
         },
         transfer_user_abort, 1000 + cancel_quiet_limit_ms + bound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_line();
        view = std::make_unique<RecordingView>();
        finished_at = 0;
        const int r = c.run();
        EXPECT_EQ(r, c.result) << transfer_status_text(r);
        const std::uint64_t end = finished_at ? finished_at : line->now();
        EXPECT_LE(end - held_at, c.longest);
        if (c.result == transfer_error) {
            EXPECT_GE(end - held_at, line_hold_limit_ms) << "it waited for the line";
        }
    }
}

class XmodemReceiveTarget : public XmodemEndings {};

TEST_F(XmodemReceiveTarget, AnIncompleteReceiveLeavesTheOldFileAsItWas)
{
    const std::string old_bytes = "the old file, which must survive\n";
    struct Case {
        const char* name;
        std::function<void(Peer&)> peer;
        std::function<bool(RecordingView&)> cancel;
        int result;
        std::size_t partial; // bytes kept in in.bin.partial; 0: none
    };
    const auto blocks = [](Peer& s, int n) {
        ASSERT_TRUE(s.expect('C', 3000));
        for (int i = 1; i <= n; ++i) {
            s.send(crc_packet(static_cast<std::uint32_t>(i),
                              pattern_bytes(128, static_cast<unsigned>(i))));
            ASSERT_EQ(s.next(3000), ACK);
        }
    };
    const Case cases[] = {
        {"Cancel before anything came", [](Peer& s) { s.next(5000); },
         [this](RecordingView&) { return line->now() > 1000; }, transfer_user_abort, 0},
        {"Cancel after two blocks",
         [&](Peer& s) {
             blocks(s, 2);
             s.next(5000);
         },
         [](RecordingView& v) { return v.last(label_block_count) == "2"; }, transfer_user_abort,
         256},
        {"the sender's two CAN",
         [&](Peer& s) {
             blocks(s, 1);
             s.send({CAN, CAN});
             s.next(3000);
         },
         nullptr, transfer_user_abort, 128},
        {"the sender falls silent",
         [&](Peer& s) {
             blocks(s, 1);
             while (s.next(30000) >= 0) {
             }
         },
         nullptr, transfer_timeout, 128},
        {"bad packets until the retries run out",
         [&](Peer& s) {
             blocks(s, 1);
             auto bad = crc_packet(2, pattern_bytes(128));
             bad[40] ^= 1;
             for (int i = 0; i < 5; ++i) {
                 s.send(bad);
                 if (s.next(6000) != NAK)
                     break;
             }
         },
         nullptr, transfer_retries_exceeded, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_line();
        comm_setup.xmodem_retries = 3;
        view = std::make_unique<RecordingView>();
        view->cancel_when = c.cancel;
        dir.write("in.bin", old_bytes);
        ASSERT_EQ(::chmod(dir.file("in.bin").c_str(), 0640), 0);
        std::remove(dir.file("in.bin.partial").c_str());
        const int r = receive(c.peer);
        EXPECT_EQ(r, c.result) << transfer_status_text(r);
        EXPECT_EQ(dir.read("in.bin"), old_bytes);
        if (c.partial == 0) {
            EXPECT_EQ(files(), (std::vector<std::string>{"in.bin"})) << "no temporary file left";
            EXPECT_EQ(view->note, "");
        } else {
            EXPECT_EQ(files(), (std::vector<std::string>{"in.bin", "in.bin.partial"}));
            const auto kept = dir.read_bytes("in.bin.partial");
            ASSERT_EQ(kept.size(), c.partial);
            EXPECT_EQ(std::vector<std::uint8_t>(kept.begin(), kept.begin() + 128),
                      pattern_bytes(128, 1));
            EXPECT_EQ(view->note, partial_file_note("in.bin.partial"));
        }
    }
}

TEST_F(XmodemReceiveTarget, ACompletedReceiveReplacesTheFileWithItsPermissions)
{
    dir.write("in.bin", std::string(5000, 'o'));
    ASSERT_EQ(::chmod(dir.file("in.bin").c_str(), 0640), 0);
    mode_t temp_mode = 0;
    std::string old_during;
    const auto data = pattern_bytes(300);
    const int r = receive([&](Peer& s) {
        ASSERT_TRUE(s.expect('C', 3000));
        s.send(crc_packet(1, data));
        ASSERT_EQ(s.next(3000), ACK);
        // Meanwhile the old file is whole, and the new one is private.
        old_during = dir.read("in.bin");
        for (const std::string& n : files()) {
            struct stat st {};
            if (n.rfind(".in.bin.", 0) == 0 && ::stat(dir.file(n).c_str(), &st) == 0)
                temp_mode = st.st_mode & 0777;
        }
        s.send(crc_packet(2, std::vector<std::uint8_t>(data.begin() + 128, data.end())));
        ASSERT_EQ(s.next(3000), ACK);
        s.send(crc_packet(3, std::vector<std::uint8_t>(data.begin() + 256, data.end())));
        ASSERT_EQ(s.next(3000), ACK);
        s.send(EOT);
        ASSERT_EQ(s.next(3000), ACK);
    });
    EXPECT_EQ(r, transfer_completed);
    EXPECT_EQ(old_during, std::string(5000, 'o'));
    EXPECT_EQ(temp_mode, 0600u);
    EXPECT_EQ(dir.read_bytes("in.bin"), data);
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("in.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(files(), (std::vector<std::string>{"in.bin"}));
    EXPECT_EQ(view->note, "");
}

// Runs body as an ordinary user: itself when it is one, else (as root, as in
// CI) a child that has given up root for "nobody". Returns body's answer.
bool as_ordinary_user(const std::function<bool()>& body)
{
    if (::geteuid() != 0)
        return body();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(XmodemReceiveTarget, AWritableFileInAFolderThatIsNotIsReceivedIntoInPlace)
{
    ::chmod(dir.path().c_str(), 0755);
    dir.write("shared/orders.dat", "old content");
    ::chmod(dir.file("shared/orders.dat").c_str(), 0666);
    ::chmod(dir.file("shared").c_str(), 0555);
    const std::string target = dir.file("shared/orders.dat");
    EXPECT_TRUE(as_ordinary_user([&] {
        LocalFile f;
        const std::uint8_t b[3] = {'n', 'e', 'w'};
        return f.open_for_replacing(target) && !f.replacing() && f.write(b, 3) == 3 && f.close();
    }));
    EXPECT_EQ(dir.read("shared/orders.dat"), "new");
    // A new file there cannot be made at all.
    const std::string fresh = dir.file("shared/fresh.dat");
    EXPECT_TRUE(as_ordinary_user([&] { return !LocalFile().open_for_replacing(fresh); }));
    EXPECT_FALSE(dir.exists("shared/fresh.dat"));
    ::chmod(dir.file("shared").c_str(), 0755);
}

TEST_F(XmodemReceiveTarget, FifosAreRefusedAtOnce)
{
    ASSERT_EQ(::mkfifo(dir.file("pipe.pgk").c_str(), 0600), 0);
    LocalFile f;
    EXPECT_FALSE(f.open_for_sending(dir.file("pipe.pgk")));
    EXPECT_FALSE(f.open_for_receiving(dir.file("pipe.pgk"), false));
    EXPECT_FALSE(f.open_for_receiving(dir.file("pipe.pgk"), true));
    EXPECT_FALSE(f.open_for_replacing(dir.file("pipe.pgk")));
    prompts.answer(Answer::Ok);
    int result = 0;
    run_alone(0,
              [&](SerialDevice& p) { result = xmodem_send_file(*view, p, dir.file("pipe.pgk")); });
    EXPECT_EQ(result, transfer_file_error);
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, "Error Opening File");
}

} // namespace
} // namespace kovra
