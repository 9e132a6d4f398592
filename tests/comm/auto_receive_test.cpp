// Auto receive from start to Cancel with its receive log: a line in LOG.TXT
// for every reception but a cancelled one, at the times the receivers take,
// the next reception after a failure, the pause before a failure that
// would come back at once, a device that goes and comes back, a call lost
// while it is answered, and a line that takes nothing while no terminal is
// there; and over a modem, call after call.

#include "comm/receive_log.h"
#include "comm/transfer_drivers.h"
#include "comm/transfer_results.h"
#include "comm/xmodem.h"
#include "comm_test_support.h"
#include "fake_modem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sys/stat.h>

namespace kovra {
namespace {

using namespace test;
using namespace xmodem;

// The line's time as the local time of day, from 12:58:30 pm on.
class LineTimeClock : public Clock {
public:
    explicit LineTimeClock(Clock& line) : line_(line) {}
    std::uint32_t tick_count() override { return line_.tick_count(); }
    void delay(std::uint32_t ms) override { line_.delay(ms); }
    LocalTime local_time() override
    {
        const std::uint32_t s = start_seconds + line_.tick_count() / 1000;
        return LocalTime{2026,
                         12,
                         31,
                         static_cast<int>(s / 3600 % 24),
                         static_cast<int>(s / 60 % 60),
                         static_cast<int>(s % 60)};
    }
    static constexpr std::uint32_t start_seconds = 12 * 3600 + 58 * 60 + 30;

private:
    Clock& line_;
};

// A device that can be pulled out and plugged back in, as a USB adapter.
class PullableDevice : public SerialDevice {
public:
    PullableDevice(std::unique_ptr<SerialDevice> inner, std::shared_ptr<std::atomic<bool>> pulled)
        : inner_(std::move(inner)), pulled_(std::move(pulled))
    {
    }
    bool open(const std::string& path) override { return !*pulled_ && inner_->open(path); }
    bool configure(const LineSettings& s) override { return inner_->configure(s); }
    bool set_write_limit(unsigned ms) override { return inner_->set_write_limit(ms); }
    PortStatus query_status() override { return inner_->query_status(); }
    std::size_t read(std::uint8_t* b, std::size_t n) override
    {
        return *pulled_ ? 0 : inner_->read(b, n);
    }
    std::size_t write(const std::uint8_t* d, std::size_t n) override
    {
        return *pulled_ ? 0 : inner_->write(d, n);
    }
    bool wait_readable(unsigned ms) override { return inner_->wait_readable(ms); }
    bool carrier_detect() override { return inner_->carrier_detect(); }
    bool hung_up() override { return *pulled_ || inner_->hung_up(); }
    void close() override { inner_->close(); }
    bool is_open() const override { return inner_->is_open(); }

private:
    std::unique_ptr<SerialDevice> inner_;
    std::shared_ptr<std::atomic<bool>> pulled_;
};

// Keeps every note, not only the last. A test that goes wrong ends after an
// hour of the line's time instead of waiting for a Cancel that never comes.
class NotesView : public RecordingView {
public:
    bool cancel_pressed() override
    {
        return RecordingView::cancel_pressed() || clock_source().tick_count() > 3600000;
    }
    void show_note(const std::string& text) override
    {
        RecordingView::show_note(text);
        std::lock_guard lock(m_);
        notes.push_back(text);
    }
    std::vector<std::string> pauses() const
    {
        std::lock_guard lock(m_);
        std::vector<std::string> out;
        for (const auto& n : notes)
            if (n.rfind("Trying again", 0) == 0)
                out.push_back(n);
        return out;
    }
    void show_log_line(const std::string& line) override
    {
        log_lines_shown.push_back(line);
        if (on_log_line)
            on_log_line();
    }
    std::vector<std::string> notes;
    std::vector<std::string> log_lines_shown;
    std::function<void()> on_log_line;

private:
    mutable std::mutex m_;
};

class AutoReceive : public CommTest {
protected:
    AutoReceive()
    {
        comm_hooks.make_device = [this] { return line->device(0); };
        set_clock(&clock);
        auto_receive_flag = 1;
    }
    void with_peer(const std::function<void()>& driver, const std::function<void(Peer&)>& peer)
    {
        auto d1 = line->device(1);
        ASSERT_TRUE(d1->open("m"));
        line->set_participants(2);
        std::thread t0([&] {
            driver();
            line->leave();
        });
        std::thread t1([&] {
            Peer p(*d1);
            peer(p);
            line->leave();
        });
        t0.join();
        t1.join();
        line->set_participants(1);
    }
    // The log's lines under its heading.
    std::vector<std::string> logged() const
    {
        const std::string text = dir.read("LOG.TXT");
        EXPECT_EQ(text.rfind(log_heading(), 0), 0u) << "the log begins with its heading";
        std::vector<std::string> out;
        std::size_t at = log_heading().size();
        while (at < text.size()) {
            const std::size_t end = text.find('\n', at);
            out.push_back(text.substr(at, end - at));
            at = end + 1;
        }
        return out;
    }
    static std::string notes_of(const std::vector<std::string>& lines)
    {
        std::string out;
        for (const auto& l : lines)
            out += (out.empty() ? "" : "|") + l.substr(76);
        return out;
    }
    LineTimeClock clock{line->clock()};
    NotesView view;
};

// A terminal sending one file with XMODEM-CRC; false when it did not go.
bool terminal_sends(Peer& p, const std::vector<std::uint8_t>& data, std::uint32_t wait_ms = 5000)
{
    if (!p.expect('C', wait_ms))
        return false;
    std::uint32_t n = 1;
    for (std::size_t at = 0; at < data.size(); at += 128, ++n) {
        std::vector<std::uint8_t> block(
            data.begin() + static_cast<std::ptrdiff_t>(at),
            data.begin() + static_cast<std::ptrdiff_t>(std::min(at + 128, data.size())));
        p.send(crc_packet(n, block));
        if (p.next(3000) != ACK)
            return false;
    }
    p.send(EOT);
    return p.next(3000) == ACK;
}

TEST_F(AutoReceive, EachReceptionIsLoggedAtTheTimesItTook)
{
    comm_setup.filemode = 1;
    incr_file_ext = 7;
    std::string name = dir.file("NAME");
    int result = 99;
    view.cancel_when = [](RecordingView& v) {
        return v.last(label_filename) == "NAME.010" && v.last(label_status) == "Waiting";
    };
    with_peer([&] { result = receive_file(view, name); },
              [&](Peer& p) {
                  // At 12:58:30 pm, then after a minute and a half, then
                  // after a quarter of an hour of quiet.
                  EXPECT_TRUE(terminal_sends(p, pattern_bytes(300, 1)));
                  clock_source().delay(90000);
                  p.drain();
                  // A receiver waiting that long asks with NAK half the
                  // time; this terminal answers "C" only.
                  EXPECT_TRUE(terminal_sends(p, pattern_bytes(128, 2), 40000));
                  clock_source().delay(15 * 60000);
                  p.drain();
                  EXPECT_TRUE(terminal_sends(p, pattern_bytes(1000, 3), 40000));
              });
    EXPECT_EQ(result, transfer_user_abort);
    EXPECT_EQ(dir.read_bytes("NAME.007"), pattern_bytes(300, 1));
    EXPECT_EQ(dir.read_bytes("NAME.009"), pattern_bytes(1000, 3));
    const auto lines = logged();
    ASSERT_EQ(lines.size(), 3u) << "none for the reception cancelled";
    EXPECT_EQ(lines[0],
              "12-31-2026 12:58 pm 12:58 pm   9600  XMODEM   RTC/CTS   NAME.007     384    OK");
    EXPECT_EQ(lines[1].substr(0, 31), "12-31-2026 01:00 pm 01:00 pm   ");
    EXPECT_EQ(lines[1].substr(56), "NAME.008     128    OK");
    EXPECT_EQ(lines[2].substr(0, 31), "12-31-2026 01:15 pm 01:15 pm   ");
    EXPECT_EQ(lines[2].substr(56), "NAME.009     1024   OK");
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()),
              std::vector<std::string>(view.log_lines_shown.begin(), view.log_lines_shown.end()));
    EXPECT_TRUE(view.pauses().empty()) << "no pause after a reception that went well";
    EXPECT_FALSE(dir.exists("NAME.010"));
}

TEST_F(AutoReceive, APlainReceptionIsTimedFromItsFirstByteToItsEnd)
{
    comm_setup.protocol = 0;
    comm_setup.filemode = 0;
    std::string name = dir.file("ALL.TXT");
    int result = 99;
    int lines_seen = 0;
    view.on_log_line = [&] { ++lines_seen; };
    view.cancel_when = [&](RecordingView& v) {
        return lines_seen == 1 && v.last(label_status) == "Waiting";
    };
    with_peer([&] { result = receive_file(view, name); },
              [&](Peer& p) {
                  // The first byte at 01:00:10 pm, the last at 01:01:10 pm;
                  // the reception ends 5 s later.
                  clock_source().delay(100000);
                  for (int i = 0; i < 16; ++i) {
                      p.send(static_cast<std::uint8_t>('a' + i));
                      clock_source().delay(4000);
                  }
              });
    EXPECT_EQ(result, transfer_user_abort);
    EXPECT_EQ(dir.read("ALL.TXT"), "abcdefghijklmnop");
    const auto lines = logged();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "12-31-2026 01:00 pm 01:01 pm   9600  NONE     RTC/CTS   ALL.TXT      16     OK");
}

TEST_F(AutoReceive, AFailedReceptionIsLoggedAndTheNextOneBegins)
{
    comm_setup.filemode = 1;
    std::string name = dir.file("N");
    int result = 99;
    view.cancel_when = [](RecordingView& v) {
        return v.last(label_filename) == "N.002" && v.last(label_status) == "Waiting";
    };
    with_peer([&] { result = receive_file(view, name); },
              [&](Peer& p) {
                  // The first call sends one block and falls silent.
                  ASSERT_TRUE(p.expect('C', 5000));
                  p.send(crc_packet(1, pattern_bytes(128, 4)));
                  p.expect(CAN, 60000);
                  clock_source().delay(1000);
                  p.drain();
                  EXPECT_TRUE(terminal_sends(p, pattern_bytes(200, 5)));
              });
    EXPECT_EQ(result, transfer_user_abort);
    EXPECT_EQ(notes_of(logged()), "TIMEOUT|OK");
    EXPECT_EQ(logged()[0].substr(56, 20), "N.000        128    ");
    EXPECT_EQ(dir.read_bytes("N.001"), pattern_bytes(200, 5));
    EXPECT_TRUE(view.pauses().empty()) << "a timeout cannot come back at once";
}

TEST_F(AutoReceive, AFailureThatWouldComeBackAtOnceWaitsAPauseThatGrows)
{
    comm_setup.filemode = 0;
    // The file to append to cannot be opened: a folder has its name.
    ASSERT_EQ(::mkdir(dir.file("ALL.DAT").c_str(), 0755), 0);
    for (int i = 0; i < 8; ++i)
        prompts.answer(Answer::Ok);
    std::string name = dir.file("ALL.DAT");
    std::vector<std::uint32_t> failed_at;
    view.on_log_line = [&] { failed_at.push_back(clock_source().tick_count()); };
    view.cancel_when = [&](RecordingView&) { return failed_at.size() == 8; };
    int result = 99;
    run_alone(1, [&](SerialDevice&) { result = receive_file(view, name); });
    EXPECT_EQ(result, transfer_user_abort);
    EXPECT_EQ(view.last(label_status), "User Abort");
    EXPECT_EQ(prompts.boxes().size(), 8u);
    EXPECT_EQ(prompts.boxes()[0].text, "Error Opening File");
    const auto lines = logged();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0].substr(56), "ALL.DAT      0      FILE ERROR");
    EXPECT_EQ(view.pauses(),
              (std::vector<std::string>{"Trying again in 1 s.", "Trying again in 2 s.",
                                        "Trying again in 4 s.", "Trying again in 8 s.",
                                        "Trying again in 16 s.", "Trying again in 30 s.",
                                        "Trying again in 30 s.", "Trying again in 30 s."}));
    for (std::size_t i = 1; i < failed_at.size(); ++i) {
        const std::uint32_t pause = std::min(1000u << (i - 1), 30000u);
        EXPECT_GE(failed_at[i] - failed_at[i - 1], pause) << i;
        EXPECT_LT(failed_at[i] - failed_at[i - 1], pause + 100) << i;
    }
}

TEST_F(AutoReceive, CancelDuringAPauseEndsItWithoutALine)
{
    comm_setup.filemode = 0;
    ASSERT_EQ(::mkdir(dir.file("ALL.DAT").c_str(), 0755), 0);
    prompts.answer(Answer::Ok);
    prompts.answer(Answer::Ok);
    std::string name = dir.file("ALL.DAT");
    view.cancel_when = [](RecordingView& v) { return v.note == "Trying again in 2 s."; };
    int result = 99;
    run_alone(1, [&](SerialDevice&) { result = receive_file(view, name); });
    EXPECT_EQ(result, transfer_user_abort);
    EXPECT_EQ(logged().size(), 2u);
    EXPECT_EQ(view.last(label_status), "User Abort");
    EXPECT_EQ(view.note, "") << "the note before the pause is back";
    EXPECT_EQ(view.actions.back(), "Receive");
    EXPECT_FALSE(line->is_open(0));
}

TEST_F(AutoReceive, ADeviceThatHasGoneIsOpenedAgainOnceItIsBack)
{
    comm_setup.filemode = 1;
    auto pulled = std::make_shared<std::atomic<bool>>(false);
    int opened = 0;
    comm_hooks.make_device = [&] {
        ++opened;
        return std::make_unique<PullableDevice>(line->device(0), pulled);
    };
    std::string name = dir.file("N");
    int result = 99;
    view.cancel_when = [](RecordingView& v) {
        return v.last(label_filename) == "N.002" && v.last(label_status) == "Waiting";
    };
    with_peer([&] { result = receive_file(view, name); },
              [&](Peer& p) {
                  ASSERT_TRUE(p.expect('C', 5000));
                  *pulled = true;
                  clock_source().delay(10000);
                  *pulled = false;
                  // Opened again at the end of the pause in force, 15 s
                  // after it went.
                  EXPECT_TRUE(terminal_sends(p, pattern_bytes(128, 6), 30000));
              });
    EXPECT_EQ(result, transfer_user_abort);
    EXPECT_EQ(notes_of(logged()), "TRANSMISSION ERROR|OK");
    EXPECT_EQ(dir.read_bytes("N.001"), pattern_bytes(128, 6));
    EXPECT_TRUE(view.showed(label_status, "Error Opening Com Port."));
    EXPECT_GE(opened, 3) << "tried again while it was gone";
    EXPECT_TRUE(prompts.boxes().empty()) << "no message box while waiting for the device";
}

TEST_F(AutoReceive, ACallLostWhileItIsAnsweredIsLoggedUnderTheNameItWouldHaveHad)
{
    comm_setup.interface_mode = 1;
    comm_setup.filemode = 1;
    incr_file_ext = 41;
    int answers = 0;
    std::vector<std::string> steps;
    comm_hooks.receive_modem = [&](TransferView& v, SerialDevice&) {
        steps.push_back("answer");
        ++answers;
        if (answers == 1) {
            clock_source().delay(120000); // two minutes of ringing, then lost
            return static_cast<int>(transfer_no_carrier);
        }
        if (answers == 3) {
            // The third call is awaited until Cancel.
            while (!v.cancel_pressed())
                clock_source().delay(20);
            return static_cast<int>(transfer_user_abort);
        }
        return static_cast<int>(transfer_completed);
    };
    comm_hooks.disconnect_modem = [&](TransferView&, SerialDevice&) { steps.push_back("hang up"); };
    view.cancel_when = [&](RecordingView&) { return answers == 3; };
    std::string name = dir.file("N");
    int result = 99;
    with_peer([&] { result = receive_file(view, name); },
              [&](Peer& p) {
                  clock_source().delay(120500);
                  p.drain();
                  EXPECT_TRUE(terminal_sends(p, pattern_bytes(128, 7)));
              });
    EXPECT_EQ(result, transfer_user_abort);
    EXPECT_EQ(steps, (std::vector<std::string>{"answer", "hang up", "answer", "hang up", "answer",
                                               "hang up"}));
    const auto lines = logged();
    ASSERT_EQ(lines.size(), 2u);
    // Lost at 01:00:30 pm, before any receiver ran: no time of the call
    // before, nothing received.
    EXPECT_EQ(lines[0],
              "12-31-2026 01:00 pm 01:00 pm   9600  XMODEM   RTC/CTS   N.041        0      "
              "LOSS OF CARRIER");
    EXPECT_EQ(lines[1].substr(56), "N.041        128    OK");
    EXPECT_EQ(view.pauses(), std::vector<std::string>{"Trying again in 1 s."});
    EXPECT_EQ(dir.read_bytes("N.041"), pattern_bytes(128, 7));
}

TEST_F(AutoReceive, OverAModemEveryCallIsAnsweredLoggedAndHungUp)
{
    comm_setup.interface_mode = 1;
    comm_setup.filemode = 1;
    incr_file_ext = 7;
    std::string name = dir.file("CALL");
    int result = 99;
    view.cancel_when = [this](RecordingView& v) {
        return view.log_lines_shown.size() == 3 && v.last(label_status) == "Waiting";
    };
    std::vector<std::vector<std::string>> commands;
    auto d1 = line->device(1);
    ASSERT_TRUE(d1->open("modem"));
    line->set_participants(2);
    std::thread program([&] {
        result = receive_file(view, name);
        line->leave();
    });
    // Three calls, a minute apart; the second is cut off after one block.
    for (unsigned call = 0; call < 3; ++call) {
        FakeModemScript script;
        script.call_in = true;
        script.ring_after_ms = 60000;
        script.remote = [call](SerialDevice& port) {
            Peer p(port);
            if (call != 1) {
                EXPECT_TRUE(terminal_sends(p, pattern_bytes(300, call)));
            } else if (p.expect('C', 5000)) {
                p.send(crc_packet(1, pattern_bytes(128, 9)));
                p.next(3000);
            }
        };
        FakeModem modem(*line, script);
        modem.run(*d1);
        commands.push_back(modem.command_texts());
    }
    line->leave();
    program.join();
    line->set_participants(1);

    EXPECT_EQ(result, transfer_user_abort);
    const std::vector<std::string> one_call = {"AT&F&C1", "+++", "AT H0"};
    EXPECT_EQ(commands, std::vector<std::vector<std::string>>(3, one_call));
    EXPECT_EQ(notes_of(logged()), "OK|LOSS OF CARRIER|OK");
    EXPECT_EQ(logged()[1].substr(56, 20), "CALL.008     128    ");
    EXPECT_EQ(dir.read_bytes("CALL.007"), pattern_bytes(300, 0));
    EXPECT_EQ(dir.read_bytes("CALL.009"), pattern_bytes(300, 2));
    EXPECT_FALSE(dir.exists("CALL.008")) << "a reception cut off replaces nothing";
    EXPECT_EQ(view.pauses(), std::vector<std::string>{"Trying again in 1 s."})
        << "only after the lost carrier";
}

TEST_F(AutoReceive, ALineThatTakesNothingIsWaitedOutWhileNoTerminalIsThere)
{
    // The terminal is unplugged: CTS holds every request of the handshake.
    line->hold_output(0, true);
    std::string name = dir.file("ALL.DAT");
    int result = 99;
    int lines_seen = 0;
    view.on_log_line = [&] { ++lines_seen; };
    view.cancel_when = [&](RecordingView& v) {
        return lines_seen == 1 && v.last(label_status) == "Waiting";
    };
    with_peer([&] { result = receive_file(view, name); },
              [&](Peer& p) {
                  clock_source().delay(60000);
                  line->hold_output(0, false);
                  EXPECT_TRUE(terminal_sends(p, pattern_bytes(256, 8)));
              });
    EXPECT_EQ(result, transfer_user_abort);
    EXPECT_EQ(notes_of(logged()), "OK");
    EXPECT_EQ(dir.read_bytes("ALL.DAT"), pattern_bytes(256, 8));
}

} // namespace
} // namespace kovra
