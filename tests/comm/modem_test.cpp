// Dialling, answering and hanging up against a fake modem on the in-memory
// line: the commands and the pauses between them, Cancel at each step, a
// carrier lost while the answer is read, answers without CONNECT or longer
// than a pass keeps, the hang-up's bound, and whole transfers over a modem.

#include "comm/line_io.h"
#include "comm/modem.h"
#include "comm/transfer_drivers.h"
#include "comm/transfer_results.h"
#include "comm/xmodem.h"
#include "comm_test_support.h"
#include "fake_modem.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

using namespace test;

// The line without modem lines, as a pseudo-terminal or a three-wire
// adapter is: the carrier reads on and cannot be known.
class NoModemLines : public SerialDevice {
public:
    explicit NoModemLines(SerialDevice& port) : port_(port) {}
    bool open(const std::string& path) override { return port_.open(path); }
    bool configure(const LineSettings& s) override { return port_.configure(s); }
    bool set_write_limit(unsigned ms) override { return port_.set_write_limit(ms); }
    PortStatus query_status() override { return port_.query_status(); }
    std::size_t read(std::uint8_t* b, std::size_t n) override { return port_.read(b, n); }
    std::size_t write(const std::uint8_t* d, std::size_t n) override { return port_.write(d, n); }
    bool wait_readable(unsigned ms) override { return port_.wait_readable(ms); }
    bool carrier_detect() override { return true; }
    bool carrier_known() override { return false; }
    bool hung_up() override { return port_.hung_up(); }
    void close() override { port_.close(); }
    bool is_open() const override { return port_.is_open(); }

private:
    SerialDevice& port_;
};

std::vector<std::string> statuses(const RecordingView& v)
{
    std::vector<std::string> s;
    for (const auto& [label, text] : v.values)
        if (label == label_status)
            s.push_back(text);
    return s;
}

class Modem : public CommTest {
protected:
    Modem()
    {
        comm_setup.interface_mode = 1;
        view.phone_answer = "5551234";
    }
    // The program on end 0, the fake modem on end 1.
    void call(FakeModem& modem, const std::function<void(SerialDevice&)> program)
    {
        run_both(
            [&](SerialDevice& p) {
                program(p);
                ended_at = clock_source().tick_count();
            },
            [&](SerialDevice& p) { modem.run(p); });
    }
    std::uint32_t command_at(const FakeModem& modem, const std::string& text) const
    {
        for (const auto& c : modem.commands())
            if (c.text == text)
                return c.at;
        ADD_FAILURE() << "no command " << text;
        return 0;
    }
    RecordingView view;
    std::uint32_t ended_at = 0;
    int result = 99;
};

TEST_F(Modem, DialsByToneOrPulseWithThePausesBetween)
{
    struct Case {
        std::uint32_t dialmethod;
        std::string dial;
    };
    for (const Case& c : {Case{0, "ATDT5551234"}, Case{1, "ATDP5551234"}}) {
        SCOPED_TRACE(c.dial);
        fresh_line();
        RecordingView view;
        view.phone_answer = "5551234";
        dial_string.clear();
        comm_setup.dialmethod = c.dialmethod;
        FakeModem modem(*line, FakeModemScript{});
        call(modem, [&](SerialDevice& p) { result = send_modem(view, p); });

        EXPECT_EQ(result, transfer_completed);
        EXPECT_EQ(view.phone_asks, 1);
        EXPECT_EQ(dial_string, "5551234");
        EXPECT_EQ(modem.command_texts(), (std::vector<std::string>{"AT&F&C1", c.dial}));
        const auto bytes = modem.received();
        std::string sent;
        for (const auto& b : bytes)
            sent.push_back(static_cast<char>(b.value));
        EXPECT_EQ(sent, "AT&F&C1\r" + c.dial + "\r");
        // 1000 ms after the initialisation's carriage return, the dial.
        const std::uint32_t init_end = command_at(modem, "AT&F&C1");
        ASSERT_GT(bytes.size(), 8u);
        EXPECT_EQ(bytes[8].at, init_end + 1000);
        // 5000 ms after the dial the carrier (there since 3000 ms) is found;
        // the first pass 200 ms later holds CONNECT, and 200 ms more end it.
        const std::uint32_t dial_end = command_at(modem, c.dial);
        EXPECT_EQ(modem.connected_at(), dial_end + 3000);
        EXPECT_EQ(ended_at, dial_end + 5000 + 200 + 200);
        EXPECT_EQ(statuses(view), (std::vector<std::string>{"Initializing", "Dialing", "Waiting"}));
        ASSERT_FALSE(view.actions.empty());
        EXPECT_EQ(view.actions.front(), "Cancel");
        EXPECT_EQ(input_string, "\r\nOK\r\n\r\nCONNECT 9600\r\n");
    }
}

TEST_F(Modem, TheNumberTypedAndTheInitCommandGoOutAsGiven)
{
    comm_setup.modem_init = "ATZ&C1S0=0";
    view.phone_answer = std::string(40, '9'); // the dialog keeps 29
    FakeModem modem(*line, FakeModemScript{});
    call(modem, [&](SerialDevice& p) { result = send_modem(view, p); });
    EXPECT_EQ(result, transfer_completed);
    EXPECT_EQ(modem.command_texts(),
              (std::vector<std::string>{"ATZ&C1S0=0", "ATDT" + std::string(29, '9')}));
}

TEST_F(Modem, ALateCarrierIsWaitedForWithoutLimitAndCancelEndsTheWait)
{
    FakeModemScript late;
    late.connect_after_ms = 9000;
    FakeModem modem(*line, late);
    call(modem, [&](SerialDevice& p) { result = send_modem(view, p); });
    EXPECT_EQ(result, transfer_completed);
    const std::uint32_t dial_end = command_at(modem, "ATDT5551234");
    EXPECT_GE(ended_at, dial_end + 9000 + 400);
    EXPECT_LE(ended_at, dial_end + 9000 + 400 + cancel_poll_slice_ms);

    // A number that never answers: still waiting after an hour, until Cancel.
    fresh_line();
    FakeModemScript never;
    never.answer_dial = false;
    never.idle_end_ms = 4000000;
    RecordingView patient;
    patient.phone_answer = "5551234";
    patient.cancel_when = [](RecordingView&) { return clock_source().tick_count() > 3600000; };
    FakeModem silent(*line, never);
    call(silent, [&](SerialDevice& p) { result = send_modem(patient, p); });
    EXPECT_EQ(result, transfer_user_abort);
    EXPECT_GT(ended_at, 3600000u);
    EXPECT_LT(ended_at, 3600000u + 100);
    EXPECT_GT(patient.polls, 100000) << "the wait polls Cancel all along";
}

TEST_F(Modem, CancelAtEachStep)
{
    struct Case {
        const char* step;
        std::function<bool(RecordingView&)> press;
        bool answer_dial;
        // When send_modem gives up, from the dial command's carriage return
        // (0: at the absolute time `at`).
        std::uint32_t after_dial;
        std::uint32_t at;
    };
    const std::vector<Case> cases = {
        // The pauses do not poll: a press while the modem is initialised
        // is taken by the first poll, that of the wait for the carrier, and
        // the dial has gone out meanwhile.
        {"Initializing", [](RecordingView& v) { return v.showed(label_status, "Initializing"); },
         false, 5000, 0},
        {"Waiting for a carrier that does not come",
         [](RecordingView&) { return clock_source().tick_count() >= 20000; }, false, 0, 20000},
        {"reading the answer", [](RecordingView&) { return !input_string.empty(); }, true, 5200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        fresh_line();
        RecordingView v;
        v.phone_answer = "5551234";
        v.cancel_when = c.press;
        FakeModemScript script;
        script.answer_dial = c.answer_dial;
        script.connect_after_ms = 4000;
        script.idle_end_ms = 30000;
        FakeModem modem(*line, script);
        input_string.clear();
        call(modem, [&](SerialDevice& p) { result = send_modem(v, p); });
        EXPECT_EQ(result, transfer_user_abort);
        EXPECT_EQ(modem.command_texts(), (std::vector<std::string>{"AT&F&C1", "ATDT5551234"}));
        const std::uint32_t expected =
            c.at ? c.at : command_at(modem, "ATDT5551234") + c.after_dial;
        EXPECT_GE(ended_at, expected);
        EXPECT_LE(ended_at, expected + cancel_poll_slice_ms);
    }
}

TEST_F(Modem, ACancelledPhoneNumberSendsNothingAndDoesNotHangUp)
{
    comm_hooks.make_device = [this] { return line->device(0); };
    view.phone_answer.reset();
    dir.write("p.pgk", pattern_bytes(300));
    result = send_file(view, dir.file("p.pgk"));
    EXPECT_EQ(result, transfer_dial_canceled);
    EXPECT_EQ(view.phone_asks, 1);
    EXPECT_TRUE(line->written_by(0).empty()) << "no command, no +++, no AT H0";
    EXPECT_EQ(view.last(label_status), "Dial Canceled");
    ASSERT_FALSE(view.actions.empty());
    EXPECT_EQ(view.actions.back(), "Send");
}

TEST_F(Modem, ACancelledWaitStillHangsUp)
{
    comm_hooks.make_device = [this] { return line->device(0); };
    dir.write("p.pgk", pattern_bytes(300));
    FakeModemScript never;
    never.answer_dial = false;
    FakeModem modem(*line, never);
    view.cancel_when = [](RecordingView& v) {
        return clock_source().tick_count() > 60000 && v.last(label_status) == "Waiting";
    };
    auto d1 = line->device(1);
    ASSERT_TRUE(d1->open("m"));
    line->set_participants(2);
    std::thread t([&] {
        result = send_file(view, dir.file("p.pgk"));
        line->leave();
    });
    modem.run(*d1);
    line->leave();
    t.join();
    line->set_participants(1);
    EXPECT_EQ(result, transfer_user_abort);
    EXPECT_EQ(view.last(label_status), "User Abort");
    // No carrier ever came, so nothing is waited for before the hang-up.
    EXPECT_EQ(modem.command_texts(),
              (std::vector<std::string>{"AT&F&C1", "ATDT5551234", "+++", "AT H0"}));
    EXPECT_LE(command_at(modem, "+++"), 60000u + cancel_poll_slice_ms + 1500);
}

TEST_F(Modem, TheCarrierLostWhileTheAnswerIsReadIsNoCarrier)
{
    FakeModemScript script;
    // The carrier is there when the wait looks (5000 ms after the dial)
    // and gone 200 ms later, when the first pass reads.
    script.connect_after_ms = 4900;
    script.remote = [](SerialDevice&) {};
    script.hang_up_after_ms = 200;
    FakeModem modem(*line, script);
    call(modem, [&](SerialDevice& p) { result = send_modem(view, p); });
    EXPECT_EQ(result, transfer_no_carrier);
    EXPECT_EQ(transfer_status_text(result), "No Carrier");
}

TEST_F(Modem, NoConnectInTenPassesStillGoesOn)
{
    FakeModemScript script;
    script.connect_text = "\r\nCARRIER 9600\r\n";
    FakeModem modem(*line, script);
    call(modem, [&](SerialDevice& p) { result = send_modem(view, p); });
    EXPECT_EQ(result, transfer_completed);
    const std::uint32_t dial_end = command_at(modem, "ATDT5551234");
    EXPECT_EQ(ended_at, dial_end + 5000 + 10 * 200 + 200);
    EXPECT_EQ(input_string, "") << "the last pass found nothing";
}

TEST_F(Modem, AnswersLongerThanAPassKeepsAreReadAndSearchedWhole)
{
    // 300 characters of other answers before CONNECT; then the terminal's
    // first request, which must stay for the transfer.
    FakeModemScript script;
    script.connect_text = "\r\n" + std::string(300, 'x') + "\r\nCONNECT 9600\r\nC";
    script.remote = [](SerialDevice&) {};
    script.remote_hangs_up = false;
    FakeModem modem(*line, script);
    int after = -1;
    call(modem, [&](SerialDevice& p) {
        result = send_modem(view, p);
        std::uint8_t b = 0;
        after = p.read(&b, 1) == 1 ? b : -1;
    });
    EXPECT_EQ(result, transfer_completed);
    EXPECT_EQ(input_string.size(), modem_answer_capacity);
    const std::uint32_t dial_end = command_at(modem, "ATDT5551234");
    EXPECT_EQ(ended_at, dial_end + 5000 + 400) << "found in the first pass";
    EXPECT_EQ(after, 'C');
}

TEST_F(Modem, ConnectSplitAcrossTwoPassesIsFound)
{
    FakeModemScript script;
    script.connect_after_ms = 4900;
    script.connect_text = "\r\nCONN";
    script.remote = [](SerialDevice& p) {
        clock_source().delay(400);
        const std::string rest = "ECT 9600\r\n";
        p.write(reinterpret_cast<const std::uint8_t*>(rest.data()), rest.size());
    };
    script.remote_hangs_up = false;
    FakeModem modem(*line, script);
    call(modem, [&](SerialDevice& p) { result = send_modem(view, p); });
    EXPECT_EQ(result, transfer_completed);
    const std::uint32_t dial_end = command_at(modem, "ATDT5551234");
    // Pass 1 (5200) reads "\r\nCONN", pass 2 (5400) the rest.
    EXPECT_EQ(ended_at, dial_end + 5000 + 200 + 200 + 200);
}

TEST_F(Modem, HangingUpWaitsForTheCarrierToDropAtMostTenSeconds)
{
    struct Case {
        const char* what;
        bool remote_hangs_up;
        std::uint32_t cancel_at; // 0: never
        bool carrier_line;
        // When the wait ends, from the end of the dial.
        std::uint32_t wait_ends_after_dial;
    };
    // The dial returns 5400 ms after its command; the remote drops the
    // carrier 5000 ms after the connection (3000 ms after the command).
    const std::vector<Case> cases = {
        {"the other side hangs up", true, 0, true, 8000},
        {"it never does", false, 0, true, 5400 + 10000},
        {"Cancel during the wait", false, 7000, true, 0},
        {"a line without a carrier line", false, 0, false, 5400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_line();
        RecordingView v;
        v.phone_answer = "5551234";
        const std::uint32_t cancel_at = c.cancel_at;
        v.cancel_when = [cancel_at](RecordingView&) {
            return cancel_at != 0 && clock_source().tick_count() >= cancel_at;
        };
        FakeModemScript script;
        script.remote = [](SerialDevice&) {};
        script.remote_hangs_up = c.remote_hangs_up;
        script.hang_up_after_ms = 5000;
        FakeModem modem(*line, script);
        call(modem, [&](SerialDevice& p) {
            NoModemLines bare(p);
            SerialDevice& port = c.carrier_line ? p : static_cast<SerialDevice&>(bare);
            result = send_modem(v, port);
            disconnect_modem(v, port);
        });
        EXPECT_EQ(result, transfer_completed);
        ASSERT_EQ(modem.command_texts(),
                  (std::vector<std::string>{"AT&F&C1", "ATDT5551234", "+++", "AT H0"}));
        const std::uint32_t dial_end = command_at(modem, "ATDT5551234");
        const std::uint32_t wait_end =
            c.cancel_at ? c.cancel_at : dial_end + c.wait_ends_after_dial;
        const std::uint32_t plus = command_at(modem, "+++");
        EXPECT_GE(plus, wait_end + 1500);
        EXPECT_LE(plus, wait_end + 1500 + cancel_poll_slice_ms);
        EXPECT_EQ(command_at(modem, "AT H0"), plus + 1500);
        EXPECT_EQ(ended_at, plus + 1500 + 1000);
        std::string tail;
        for (const auto& b : modem.received())
            if (b.at >= plus - 2)
                tail.push_back(static_cast<char>(b.value));
        EXPECT_EQ(tail, "+++AT H0\r");
    }
}

TEST_F(Modem, ASendAndAReceiveOverTheModemWithXmodem)
{
    comm_setup.protocol = 1;
    comm_hooks.make_device = [this] { return line->device(0); };
    const auto data = pattern_bytes(1000);
    dir.write("out.pgk", data);
    dir.write("far.pgk", data);

    // The program dials and sends; the terminal behind the modem receives.
    {
        FakeModemScript script;
        int far_result = 99;
        script.remote = [&](SerialDevice& p) {
            RecordingView terminal;
            far_result = xmodem_receive_file(terminal, p, dir.file("got.pgk"));
        };
        FakeModem modem(*line, script);
        auto d1 = line->device(1);
        ASSERT_TRUE(d1->open("m"));
        line->set_participants(2);
        std::thread t([&] {
            result = send_file(view, dir.file("out.pgk"));
            line->leave();
        });
        modem.run(*d1);
        line->leave();
        t.join();
        line->set_participants(1);
        EXPECT_EQ(result, transfer_completed);
        EXPECT_EQ(far_result, transfer_completed);
        EXPECT_EQ(dir.read_bytes("got.pgk"), data);
        EXPECT_EQ(view.last(label_status), "Completed");
        EXPECT_EQ(modem.command_texts(),
                  (std::vector<std::string>{"AT&F&C1", "ATDT5551234", "+++", "AT H0"}));
        // The hang-up waited for the terminal's side to end the call.
        ASSERT_NE(modem.carrier_dropped_at(), 0u);
        EXPECT_GE(command_at(modem, "+++"), modem.carrier_dropped_at() + 1500);
        EXPECT_LE(command_at(modem, "+++"),
                  modem.carrier_dropped_at() + 1500 + cancel_poll_slice_ms);
    }

    // The terminal calls and sends; the program answers and receives.
    {
        fresh_line();
        RecordingView receiver;
        FakeModemScript script;
        script.call_in = true;
        script.ring_after_ms = 30000;
        int far_result = 99;
        script.remote = [&](SerialDevice& p) {
            RecordingView terminal;
            far_result = xmodem_send_file(terminal, p, dir.file("far.pgk"));
        };
        FakeModem modem(*line, script);
        auto d1 = line->device(1);
        ASSERT_TRUE(d1->open("m"));
        line->set_participants(2);
        std::string name = dir.file("in.pgk");
        std::thread t([&] {
            result = receive_file(receiver, name);
            line->leave();
        });
        modem.run(*d1);
        line->leave();
        t.join();
        line->set_participants(1);
        EXPECT_EQ(result, transfer_completed);
        EXPECT_EQ(far_result, transfer_completed);
        EXPECT_EQ(dir.read_bytes("in.pgk"), data);
        EXPECT_EQ(modem.command_texts(), (std::vector<std::string>{"AT&F&C1", "+++", "AT H0"}));
        EXPECT_EQ(receiver.phone_asks, 0) << "answering dials nothing";
        const auto s = statuses(receiver);
        ASSERT_GE(s.size(), 3u);
        EXPECT_EQ(s[0], "Initializing");
        EXPECT_EQ(s[1], "Waiting");
        EXPECT_EQ(s.back(), "Completed");
    }
}

} // namespace
} // namespace kovra
