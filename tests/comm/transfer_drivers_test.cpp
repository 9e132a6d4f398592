// The whole transfer as the window's action button runs it: port, protocol,
// status text, beep, the action button's text, and auto receive with its
// numbered names, its log hooks and its end.

#include "comm/transfer_drivers.h"
#include "comm/transfer_results.h"
#include "comm/xmodem.h"
#include "comm_test_support.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

using namespace test;
using namespace xmodem;

class TransferDrivers : public CommTest {
protected:
    TransferDrivers()
    {
        comm_hooks.make_device = [this] { return line->device(0); };
    }
    // Runs the driver on end 0 (through comm_initialize) and a peer on end 1.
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
    RecordingView view;
};

// A terminal sending one file with XMODEM-CRC.
void terminal_sends(Peer& p, const std::vector<std::uint8_t>& data)
{
    if (!p.expect('C', 5000))
        return;
    std::uint32_t n = 1;
    for (std::size_t at = 0; at < data.size(); at += 128, ++n) {
        std::vector<std::uint8_t> block(
            data.begin() + static_cast<std::ptrdiff_t>(at),
            data.begin() + static_cast<std::ptrdiff_t>(std::min(at + 128, data.size())));
        p.send(crc_packet(n, block));
        if (p.next(3000) != ACK)
            return;
    }
    p.send(EOT);
    p.next(3000);
}

TEST_F(TransferDrivers, SendShowsTheOutcomeBeepsAndGivesTheButtonBack)
{
    dir.write("p.pgk", pattern_bytes(300));
    int result = 99;
    std::vector<std::uint8_t> got;
    with_peer([&] { result = send_file(view, dir.file("p.pgk")); },
              [&](Peer& p) {
                  p.send('C');
                  for (int i = 0; i < 3; ++i) {
                      ASSERT_TRUE(p.expect(SOH, 6000));
                      while (p.next(100) >= 0) {
                      }
                      p.send(ACK);
                  }
                  ASSERT_TRUE(p.expect(EOT, 3000));
                  p.send(ACK);
              });
    EXPECT_EQ(result, transfer_completed);
    EXPECT_EQ(view.last(label_status), "Completed");
    EXPECT_EQ(view.actions.back(), "Send");
    EXPECT_EQ(prompts.beeps(), 1);
    EXPECT_FALSE(line->is_open(0)) << "the port is closed after the transfer";
}

TEST_F(TransferDrivers, SendWithThePlainProtocol)
{
    comm_setup.protocol = 0;
    dir.write("d.txt", "plain text\r\n");
    int result = 99;
    run_alone(1, [&](SerialDevice&) { result = send_file(view, dir.file("d.txt")); });
    EXPECT_EQ(result, transfer_completed);
    const auto out = line->written_by(0);
    EXPECT_EQ(std::string(out.begin(), out.end()), "plain text\r\n");
}

TEST_F(TransferDrivers, APortThatCannotOpenStartsNothing)
{
    line->refuse_open(true);
    prompts.answer(Answer::Ok);
    dir.write("p.pgk", "x");
    EXPECT_EQ(send_file(view, dir.file("p.pgk")), transfer_error);
    EXPECT_TRUE(view.values.empty());
    EXPECT_EQ(prompts.beeps(), 0);
}

TEST_F(TransferDrivers, ReceiveIntoTheChosenFile)
{
    std::string name = dir.file("ORDERS.DAT");
    int result = 99;
    with_peer([&] { result = receive_file(view, name); },
              [&](Peer& p) { terminal_sends(p, pattern_bytes(1000)); });
    EXPECT_EQ(result, transfer_completed);
    EXPECT_EQ(name, dir.file("ORDERS.DAT"));
    EXPECT_EQ(dir.read_bytes("ORDERS.DAT"), pattern_bytes(1000));
    EXPECT_EQ(view.last(label_status), "Completed");
    EXPECT_EQ(view.actions.back(), "Receive");
}

TEST_F(TransferDrivers, AutoReceiveNumbersFilesUntilCancel)
{
    auto_receive_flag = 1;
    comm_setup.filemode = 1;
    incr_file_ext = 998;
    std::vector<std::string> logged, notes;
    int appended = 0, opened = 0, closed = 0;
    comm_hooks.open_receive_log = [&](TransferView&, const std::string&) { ++opened; };
    comm_hooks.fill_log_record = [&](const std::string& n) { logged.push_back(n); };
    comm_hooks.note_log_result = [&](int r) { notes.push_back(transfer_status_text(r)); };
    comm_hooks.append_log_line = [&](TransferView&) { ++appended; };
    comm_hooks.close_receive_log = [&] { ++closed; };
    std::string name = dir.file("NAME");
    int result = 99;
    view.cancel_when = [](RecordingView& v) {
        return v.last(label_filename) == "NAME.1001" && v.last(label_status) == "Waiting";
    };
    with_peer([&] { result = receive_file(view, name); },
              [&](Peer& p) {
                  for (int i = 0; i < 3; ++i)
                      terminal_sends(p, pattern_bytes(200, static_cast<unsigned>(i)));
              });
    EXPECT_EQ(result, transfer_user_abort);
    EXPECT_EQ(dir.read_bytes("NAME.998"), pattern_bytes(200, 0));
    EXPECT_EQ(dir.read_bytes("NAME.999"), pattern_bytes(200, 1));
    EXPECT_EQ(dir.read_bytes("NAME.1000"), pattern_bytes(200, 2));
    EXPECT_EQ(logged, (std::vector<std::string>{"NAME.998", "NAME.999", "NAME.1000", "NAME.1001"}));
    EXPECT_EQ(notes.size(), 4u);
    EXPECT_EQ(appended, 3) << "no line for the aborted reception";
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(incr_file_ext, 1002);
}

TEST_F(TransferDrivers, AutoReceiveAppendsToOneFile)
{
    auto_receive_flag = 1;
    comm_setup.filemode = 0;
    std::string name = dir.file("ALL.DAT");
    int result = 99;
    int receptions = 0;
    comm_hooks.fill_log_record = [&](const std::string&) { ++receptions; };
    view.cancel_when = [&](RecordingView& v) {
        return receptions == 3 && v.last(label_status) == "Waiting";
    };
    with_peer([&] { result = receive_file(view, name); },
              [&](Peer& p) {
                  terminal_sends(p, pattern_bytes(128, 1));
                  terminal_sends(p, pattern_bytes(128, 2));
              });
    EXPECT_EQ(result, transfer_user_abort);
    auto want = pattern_bytes(128, 1);
    const auto second = pattern_bytes(128, 2);
    want.insert(want.end(), second.begin(), second.end());
    EXPECT_EQ(dir.read_bytes("ALL.DAT"), want);
}

TEST_F(TransferDrivers, ModemStepsRunWhenTheModemLayerIsThere)
{
    comm_setup.interface_mode = 1;
    std::vector<std::string> calls;
    comm_hooks.send_modem = [&](TransferView&, SerialDevice&) {
        calls.push_back("dial");
        return static_cast<int>(transfer_dial_canceled);
    };
    comm_hooks.disconnect_modem = [&](TransferView&, SerialDevice&) { calls.push_back("hang up"); };
    dir.write("p.pgk", "x");
    int result = 99;
    run_alone(1, [&](SerialDevice&) { result = send_file(view, dir.file("p.pgk")); });
    EXPECT_EQ(result, transfer_dial_canceled);
    EXPECT_EQ(calls, std::vector<std::string>{"dial"}) << "no hang-up after a cancelled dial";
    EXPECT_EQ(view.last(label_status), "Dial Canceled");
}

// An adapter unplugged in the middle: the transfer ends as an error, never
// "Completed", and the note beside the status says that the device has
// gone (before the note of the incomplete file a receive kept).
TEST_F(TransferDrivers, ADeviceThatGoesAwayIsNamedAndFailsTheTransfer)
{
    struct Case {
        const char* what;
        bool sending;
        std::uint32_t protocol;
        int filter_end;         // whose writes the unplugging follows
        std::uint64_t gone_at;  // at this byte of them
        const char* note_after; // what follows the device's note
    };
    const Case cases[] = {
        {"XMODEM send", true, 1, 0, crc_packet_at(3) + 20, ""},
        {"plain send", true, 0, 0, 700, ""},
        {"XMODEM receive", false, 1, 1, crc_packet_at(4) + 10,
         " Incomplete file kept as GOT.DAT.partial"},
        {"plain receive", false, 0, 1, 500, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_line();
        RecordingView v;
        comm_setup.protocol = c.protocol;
        dir.write("p.pgk", pattern_bytes(2000));
        // From that byte on the line carries nothing and our end is gone.
        line->set_filter(c.filter_end, [at = c.gone_at](std::uint8_t b, std::uint64_t off,
                                                        std::vector<std::uint8_t>& out,
                                                        MemoryLineControls& controls) {
            if (off >= at) {
                controls.hung_up[0] = true;
                return;
            }
            out.push_back(b);
        });
        int result = 99;
        std::string name = dir.file("GOT.DAT");
        with_peer(
            [&] { result = c.sending ? send_file(v, dir.file("p.pgk")) : receive_file(v, name); },
            [&](Peer& p) {
                if (c.sending && c.protocol == 1) {
                    p.send('C');
                    for (int i = 0; i < 5 && p.expect(SOH, 3000); ++i) {
                        while (p.next(100) >= 0) {
                        }
                        p.send(ACK);
                    }
                } else if (c.sending) {
                    while (p.next(1000) >= 0) {
                    }
                } else if (c.protocol == 1) {
                    terminal_sends(p, pattern_bytes(2000));
                } else {
                    p.send(pattern_bytes(2000));
                }
            });
        EXPECT_EQ(result, transfer_error);
        EXPECT_EQ(v.last(label_status), "Transmit Error");
        EXPECT_FALSE(v.showed(label_status, "Completed"));
        EXPECT_EQ(v.note, "The serial device /dev/ttyS0 has gone: was it unplugged?" +
                              std::string(c.note_after));
    }
}

TEST_F(TransferDrivers, AnOpenFailureSaysWhyWhereItCan)
{
    // The in-memory device tells no reason: the message stands alone.
    line->refuse_open(true);
    prompts.answer(Answer::Ok);
    dir.write("p.pgk", "x");
    EXPECT_EQ(send_file(view, dir.file("p.pgk")), transfer_error);
    EXPECT_EQ(prompts.boxes().back().text, "Error Opening Com Port.");

    // A real device: missing, a file that is no terminal, a port that
    // stands for nothing.
    comm_hooks.make_device = nullptr;
    struct Case {
        std::string device;
        std::uint32_t port;
        std::string reason;
    };
    const Case cases[] = {
        {dir.file("ttyUSB7"), 1, "There is no device " + dir.file("ttyUSB7")},
        {dir.file("p.pgk"), 1, dir.file("p.pgk") + " is not a serial device."},
        {"", 7, "COM7 stands for no device: name one for it in [PORTS] of RURORO.INI"},
    };
    for (const Case& c : cases) {
        comm_transfer.device_override = c.device;
        comm_setup.port = c.port;
        prompts.answer(Answer::Ok);
        EXPECT_EQ(send_file(view, dir.file("p.pgk")), transfer_error);
        const std::string text = prompts.boxes().back().text;
        EXPECT_EQ(text.rfind("Error Opening Com Port.\n\n", 0), 0u) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
    }
}

} // namespace
} // namespace kovra
