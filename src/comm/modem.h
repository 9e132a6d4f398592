#pragma once
// The modem steps of a transfer over a modem line: dialling before a send,
// waiting for the terminal's call before a receive, and hanging up after
// either. Every pause goes through the transfers' clock, and every wait for
// the carrier polls Cancel.

#include "platform/serial_device.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace kovra {

class TransferView;

// The status texts of the modem steps.
inline const std::string modem_status_initializing = "Initializing";
inline const std::string modem_status_dialing = "Dialing";
inline const std::string modem_status_waiting = "Waiting";

// The pauses and bounds of the modem steps, in milliseconds.
constexpr std::uint32_t modem_init_pause_ms = 1000; // after the initialisation command
constexpr std::uint32_t modem_dial_pause_ms = 5000; // after the dial command
constexpr std::uint32_t modem_pass_pause_ms = 200;  // before each pass over the answer
constexpr int modem_answer_passes = 10;
constexpr std::uint32_t modem_guard_ms = 1500;         // silence before and after "+++"
constexpr std::uint32_t modem_hang_up_pause_ms = 1000; // after "AT H0"
// How long the hang-up waits for the other side to drop the carrier before
// it hangs up all the same.
constexpr std::uint32_t modem_carrier_drop_limit_ms = 10000;
// What one pass keeps of the modem's answer; later characters of the pass
// are read and searched, not kept.
constexpr std::size_t modem_answer_capacity = 250;

struct COMM_MODEM_STATE {
    // What the modem answered in the last pass (at most 250 characters).
    std::string input_string;
    // Every pause and bound of the modem steps is divided by this (kovra-tool's
    // tests run the modem steps ten times faster; 1 everywhere else).
    std::uint32_t time_divisor = 1;
};

extern COMM_MODEM_STATE modem_state;
inline std::string& input_string = modem_state.input_string;

void reset_modem_state();

// Dials: asks for the number (the view's Phone Number dialog), initialises
// the modem, dials by tone or pulse, waits for the carrier and reads the
// modem's answer. 0 when connected, -5 when the number was not given, -2 on
// Cancel, -3 when the carrier went while the answer was read, -4 when the
// modem took no command.
int send_modem(TransferView& dialog, SerialDevice& port);
// Initialises the modem and waits for a call's carrier, then reads the
// answer as dialling does. 0, -2, -3 or -4 as above.
int receive_modem(TransferView& dialog, SerialDevice& port);
// Hangs up: waits for the other side to drop the carrier (at most
// modem_carrier_drop_limit_ms; Cancel ends the wait; a line without a
// carrier-detect line is not waited on), then "+++" between two guard
// pauses and "AT H0".
void disconnect_modem(TransferView& dialog, SerialDevice& port);

// Whether a status text is one of dialling's or answering's first steps:
// the "Waiting" that follows them is the wait for the carrier, which has no
// time limit.
bool is_modem_setup_status(const std::string& status);

} // namespace kovra
