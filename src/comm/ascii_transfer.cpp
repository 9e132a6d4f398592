#include "comm/ascii_transfer.h"

#include "comm/comm_setup.h"
#include "comm/comm_state.h"
#include "comm/line_io.h"
#include "comm/local_file.h"
#include "comm/serial_port.h"
#include "comm/transfer_results.h"
#include "comm/transfer_view.h"
#include "platform/clock.h"

#include <array>

namespace kovra {

namespace {

// Bytes handed to the device in one write. The output queue limit is what
// paces the line; the piece only has to be small next to it.
constexpr std::size_t send_piece = 256;

int result_of(LineEvent e)
{
    switch (e) {
    case LineEvent::cancel:
        return transfer_user_abort;
    case LineEvent::no_carrier:
        return transfer_no_carrier;
    default:
        return transfer_error;
    }
}

} // namespace

int ascii_send_file(TransferView& dialog, SerialDevice& port, const std::string& file_name)
{
    const bool modem = modem_in_use(true);
    if (modem)
        delay(ascii_modem_lead_ms);
    LocalFile file;
    if (!file.open_for_sending(file_name)) {
        comm_stop_box("Error Opening File");
        if (modem)
            delay(ascii_modem_tail_ms);
        return transfer_file_error;
    }
    dialog.show_value(label_status, "Sending");
    dialog.set_action_text("Cancel");

    std::uint64_t count = 0;
    int result = transfer_completed;
    std::array<std::uint8_t, send_piece> piece{};
    for (;;) {
        const long got = file.read(piece.data(), piece.size());
        if (got < 0) {
            result = transfer_file_error;
            break;
        }
        if (got == 0)
            break;
        const LineEvent e =
            send_bytes(port, dialog, piece.data(), static_cast<std::size_t>(got), Pace::stream);
        if (e == LineEvent::byte) {
            count += static_cast<std::uint64_t>(got);
            dialog.show_value(label_bytes_sent, std::to_string(count));
        }
        if (e == LineEvent::no_carrier)
            return transfer_no_carrier; // the file closes on the way out
        if (e != LineEvent::byte) {
            result = result_of(e);
            break;
        }
    }
    file.close();
    if (modem)
        delay(ascii_modem_tail_ms);
    return result;
}

int ascii_receive_file(TransferView& dialog, SerialDevice& port, const std::string& file_name)
{
    const bool auto_receive = auto_receive_flag != 0;
    LocalFile file;
    if (!file.open_for_receiving(file_name, auto_receive && comm_setup.filemode == 0)) {
        if (auto_receive && comm_hooks.autoreceive_start)
            comm_hooks.autoreceive_start();
        comm_stop_box("Error Opening File");
        if (auto_receive) {
            if (comm_hooks.autoreceive_stop)
                comm_hooks.autoreceive_stop();
            if (comm_hooks.set_log_size)
                comm_hooks.set_log_size("0     ");
        }
        return transfer_file_error;
    }
    dialog.show_value(label_status, "Waiting");
    dialog.set_action_text("Cancel");

    LineReader reader(port, dialog);
    Clock& clock = clock_source();
    std::uint8_t first = 0;
    LineEvent e;
    do {
        // No time limit: a terminal that never sends leaves the receive
        // waiting until Cancel, asleep on the device meanwhile. Auto receive
        // also waits out a line that brings only line errors.
        e = reader.next(first, 60000);
    } while (e == LineEvent::nothing || (auto_receive && e == LineEvent::noisy));
    if (auto_receive && comm_hooks.autoreceive_start)
        comm_hooks.autoreceive_start();

    std::uint64_t count = 0;
    int result = transfer_completed;
    if (e != LineEvent::byte) {
        result = result_of(e);
    } else {
        dialog.show_value(label_status, "Receiving");
        std::array<std::uint8_t, 4096> chunk{};
        chunk[0] = first;
        std::size_t n = 1 + reader.take_buffered(chunk.data() + 1, chunk.size() - 1);
        std::uint32_t last = clock.tick_count();
        for (;;) {
            // Written as soon as it is read, so what arrived is on disk even
            // when the reception ends badly.
            if (file.write(chunk.data(), n) != n) {
                comm_stop_box("File Write Error");
                result = transfer_file_error;
                break;
            }
            count += n;
            dialog.show_value(label_byte_count, std::to_string(count));
            std::uint8_t b = 0;
            LineEvent got = LineEvent::nothing;
            for (;;) {
                const std::uint32_t silent = clock.tick_count() - last;
                if (silent > ascii_silence_ms)
                    break;
                got = reader.next(b, ascii_silence_ms - silent + 1);
                if (got != LineEvent::nothing)
                    break;
            }
            if (got == LineEvent::nothing)
                break; // silence: the normal end
            if (got != LineEvent::byte) {
                result = result_of(got);
                break;
            }
            chunk[0] = b;
            n = 1 + reader.take_buffered(chunk.data() + 1, chunk.size() - 1);
            last = clock.tick_count();
        }
    }
    if (auto_receive) {
        if (comm_hooks.autoreceive_stop)
            comm_hooks.autoreceive_stop();
        if (comm_hooks.set_log_size)
            comm_hooks.set_log_size(log_size_text(count));
    }
    if (!file.close() && result == transfer_completed) {
        comm_stop_box("File Write Error");
        result = transfer_file_error;
    }
    return result;
}

} // namespace kovra
