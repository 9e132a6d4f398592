#include "comm/modem.h"

#include "comm/comm_setup.h"
#include "comm/line_io.h"
#include "comm/serial_port.h"
#include "comm/transfer_results.h"
#include "comm/transfer_view.h"
#include "platform/clock.h"

namespace kovra {

COMM_MODEM_STATE modem_state;

void reset_modem_state()
{
    modem_state = COMM_MODEM_STATE{};
}

namespace {

const std::string connect_word = "CONNECT";

// A pause or a bound of the modem steps, as the tests' divisor shortens it.
std::uint32_t bound(std::uint32_t ms)
{
    return ms / (modem_state.time_divisor ? modem_state.time_divisor : 1);
}

void pause(std::uint32_t ms)
{
    delay(bound(ms));
}

// A command goes out one byte at a time, each once the port shows no line
// error; the carrier is not asked for. 0, or the result of a modem that
// took nothing (-4), or Cancel noticed while the line held the byte.
int write_modem_command(TransferView& dialog, SerialDevice& port, const std::string& text)
{
    for (const char c : text) {
        const LineEvent e =
            send_byte(port, dialog, static_cast<std::uint8_t>(c), Pace::errors_only);
        if (e == LineEvent::cancel)
            return transfer_user_abort;
        if (e != LineEvent::byte)
            return transfer_modem_error;
    }
    return transfer_completed;
}

// Until the carrier is there or the user cancels; no time limit, as a call
// may take long to come. The bytes the modem answers meanwhile stay in the
// port for the reading of the answer.
int wait_for_carrier(TransferView& dialog, SerialDevice& port)
{
    for (;;) {
        port.query_status();
        if (carrier_detect(port))
            return transfer_completed;
        if (is_cancel_button_pressed(dialog))
            return transfer_user_abort;
        if (port.hung_up())
            return transfer_no_carrier;
        clock_source().delay(cancel_poll_slice_ms);
    }
}

// The modem's answer, read in passes until one holds "CONNECT". A pass
// reads everything waiting: what passes the 250 characters input_string
// keeps is still read, so the modem never stalls, and "CONNECT" is found
// across the end of a pass and past the kept characters. A pass that found
// it stops at the end of its line: what follows is the call's, and may be
// the terminal's first request.
int read_modem_answer(TransferView& dialog, SerialDevice& port)
{
    std::string recent; // the last characters read, as long as "CONNECT"
    for (int pass = 0; pass < modem_answer_passes; ++pass) {
        pause(modem_pass_pause_ms);
        input_string.clear();
        bool connected = false;
        for (;;) {
            const LineState line = wait_for_clear_line(port);
            if (line == LineState::no_carrier)
                return transfer_no_carrier;
            if (line == LineState::noisy)
                break;
            std::uint8_t byte = 0;
            const std::size_t n = port.read(&byte, 1);
            if (is_cancel_button_pressed(dialog))
                return transfer_user_abort;
            if (n == 0) {
                if (port.hung_up())
                    return transfer_no_carrier;
                break;
            }
            if (input_string.size() < modem_answer_capacity)
                input_string.push_back(static_cast<char>(byte));
            recent.push_back(static_cast<char>(byte));
            if (recent.size() > connect_word.size())
                recent.erase(0, recent.size() - connect_word.size());
            if (recent == connect_word)
                connected = true;
            if (connected && byte == '\n')
                break;
        }
        if (connected) {
            pause(modem_pass_pause_ms);
            return transfer_completed;
        }
    }
    // No "CONNECT": the call goes on all the same.
    pause(modem_pass_pause_ms);
    return transfer_completed;
}

int initialize_modem(TransferView& dialog, SerialDevice& port)
{
    dialog.set_action_text("Cancel");
    dialog.show_value(label_status, modem_status_initializing);
    const int r = write_modem_command(dialog, port, comm_setup.modem_init + "\r");
    if (r != transfer_completed)
        return r;
    pause(modem_init_pause_ms);
    return transfer_completed;
}

} // namespace

int send_modem(TransferView& dialog, SerialDevice& port)
{
    if (dialog.ask_phone_number(dial_string) != 1)
        return transfer_dial_canceled;
    dial_string = phone_number_kept(dial_string);
    int r = initialize_modem(dialog, port);
    if (r != transfer_completed)
        return r;
    dialog.show_value(label_status, modem_status_dialing);
    const std::string dial = comm_setup.dialmethod == 1 ? "ATDP" : "ATDT";
    r = write_modem_command(dialog, port, dial + dial_string + "\r");
    if (r != transfer_completed)
        return r;
    pause(modem_dial_pause_ms);
    dialog.show_value(label_status, modem_status_waiting);
    r = wait_for_carrier(dialog, port);
    if (r != transfer_completed)
        return r;
    return read_modem_answer(dialog, port);
}

int receive_modem(TransferView& dialog, SerialDevice& port)
{
    int r = initialize_modem(dialog, port);
    if (r != transfer_completed)
        return r;
    dialog.show_value(label_status, modem_status_waiting);
    r = wait_for_carrier(dialog, port);
    if (r != transfer_completed)
        return r;
    return read_modem_answer(dialog, port);
}

void disconnect_modem(TransferView& dialog, SerialDevice& port)
{
    if (port.hung_up())
        return;
    // The other side ends the call; one that does not is hung up on after
    // the bound, and Cancel hangs up at once. Without a carrier-detect line
    // there is no drop to see.
    if (port.carrier_known()) {
        Clock& clock = clock_source();
        const std::uint32_t start = clock.tick_count();
        while (carrier_detect(port) && !is_cancel_button_pressed(dialog) && !port.hung_up() &&
               clock.tick_count() - start < bound(modem_carrier_drop_limit_ms))
            clock.delay(cancel_poll_slice_ms);
    }
    pause(modem_guard_ms);
    if (write_modem_command(dialog, port, "+++") == transfer_modem_error)
        return;
    pause(modem_guard_ms);
    if (write_modem_command(dialog, port, "AT H0\r") == transfer_modem_error)
        return;
    pause(modem_hang_up_pause_ms);
}

bool is_modem_setup_status(const std::string& status)
{
    return status == modem_status_initializing || status == modem_status_dialing;
}

} // namespace kovra
