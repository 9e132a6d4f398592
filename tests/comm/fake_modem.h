#pragma once
// A modem at the far end of the in-memory line, for the tests of dialling,
// answering and hanging up, and of whole transfers over a modem. It runs on
// end 1 while the program runs on end 0, and drives the carrier as end 0
// sees it: off until a call is connected.
//
// In command mode it takes lines ended by a carriage return: "ATD..." (a
// dial) is connected after connect_after_ms: carrier on, then
// "\r\nCONNECT 9600\r\n"; "AT H0" drops the carrier, answers "\r\nOK\r\n" and
// ends the run; any other command answers "\r\nOK\r\n", and with call_in
// the first of them is followed, after ring_after_ms, by a call that the
// modem answers by itself ("\r\nRING\r\n", carrier on, CONNECT). "+++" is
// answered with OK. Once connected, the remote terminal (a function given
// the line) has the call; when it returns, the carrier drops after
// hang_up_after_ms unless the remote keeps the line.
//
// Every byte the program sent, in either mode, is recorded with the line's
// time of its arrival, and every command with the time of its carriage
// return (of its last "+" for "+++").

#include "platform/memory_serial_device.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace kovra::test {

struct FakeModemScript {
    bool answer_dial = true;
    std::uint32_t connect_after_ms = 3000; // from the dial command's carriage return
    std::string connect_text = "\r\nCONNECT 9600\r\n";
    bool call_in = false;
    std::uint32_t ring_after_ms = 2000; // from the first command's OK
    // The terminal at the other end of the call; empty: nobody says
    // anything once connected.
    std::function<void(SerialDevice& line)> remote;
    bool remote_hangs_up = true;
    std::uint32_t hang_up_after_ms = 500;
    // The run also ends after this long without a byte from the program.
    std::uint32_t idle_end_ms = 120000;
};

class FakeModem {
public:
    struct Byte {
        std::uint8_t value;
        std::uint32_t at;
    };
    struct Command {
        std::string text; // without its carriage return
        std::uint32_t at;
    };

    FakeModem(MemoryLine& line, FakeModemScript script);

    // Runs the modem on its end of the line until it is hung up or the
    // program stays silent for idle_end_ms.
    void run(SerialDevice& port);
    // The other side ends the call (callable from any thread).
    void drop_carrier();

    std::vector<Byte> received() const;
    std::vector<Command> commands() const;
    std::vector<std::string> command_texts() const;
    // The line's time the carrier came on; 0 if it never did.
    std::uint32_t connected_at() const { return connected_at_; }
    std::uint32_t carrier_dropped_at() const { return dropped_at_; }

private:
    class CallPort;
    void record(std::uint8_t b, std::uint32_t at);
    void take(SerialDevice& port, std::uint8_t b, std::uint32_t at);
    void connect(SerialDevice& port);
    void reply(SerialDevice& port, const std::string& text);

    MemoryLine& line_;
    FakeModemScript script_;
    mutable std::mutex mutex_;
    std::vector<Byte> received_;
    std::vector<Command> commands_;
    std::string pending_;
    bool connected_ = false;
    std::atomic<bool> carrier_on_{false};
    bool hung_up_ = false;
    bool rang_ = false;
    std::uint32_t connect_due_ = 0;
    bool connect_scheduled_ = false;
    std::uint32_t ring_due_ = 0;
    bool ring_scheduled_ = false;
    std::atomic<std::uint32_t> connected_at_{0};
    std::atomic<std::uint32_t> dropped_at_{0};
};

} // namespace kovra::test
