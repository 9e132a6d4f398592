#include "comm/comm_setup.h"
#include "comm/flash_upgrade.h"
#include "comm/line_io.h"
#include "comm/local_file.h"
#include "comm/serial_port.h"
#include "comm/transfer_results.h"
#include "comm/transfer_view.h"
#include "comm/xmodem.h"
#include "platform/clock.h"

#include <cstring>

namespace kovra {

namespace xmodem {

std::uint32_t purge_quiet_ms(std::uint32_t baudrate)
{
    const std::uint32_t rate = baudrate == 0 ? 300 : baudrate;
    // Three byte times of ten bits, and never below 100 ms.
    const std::uint64_t three_bytes = 30000ull / rate;
    return static_cast<std::uint32_t>(three_bytes > 100 ? three_bytes : 100);
}

std::uint32_t eot_quiet_ms(std::uint32_t baudrate)
{
    const std::uint32_t rate = baudrate == 0 ? 300 : baudrate;
    const std::uint64_t four_bytes = 40000ull / rate;
    return static_cast<std::uint32_t>(four_bytes > 30 ? four_bytes : 30);
}

std::uint8_t block_sum(const std::uint8_t* data, std::size_t size)
{
    unsigned sum = 0;
    for (std::size_t i = 0; i < size; ++i)
        sum += data[i];
    return static_cast<std::uint8_t>(sum & 0xFF);
}

std::size_t build_packet(std::uint8_t* packet, std::uint32_t block_number, const std::uint8_t* data,
                         bool crc_mode, std::size_t size)
{
    packet[0] = SOH;
    packet[1] = static_cast<std::uint8_t>(block_number & 0xFF);
    packet[2] = static_cast<std::uint8_t>(255 - (block_number & 0xFF));
    std::memcpy(packet + 3, data, size);
    if (crc_mode) {
        const std::uint16_t crc = crc_update(data, size, 0);
        packet[3 + size] = static_cast<std::uint8_t>(crc >> 8);
        packet[4 + size] = static_cast<std::uint8_t>(crc & 0xFF);
        return size + 5;
    }
    packet[3 + size] = block_sum(data, size);
    return size + 4;
}

} // namespace xmodem

std::uint64_t xmodem_block_count(std::uint64_t file_size)
{
    return (file_size + xmodem::block_size - 1) / xmodem::block_size;
}

namespace {

using namespace xmodem;

// A receiver's request for the file: "C" (or "c") for CRC blocks, NAK for
// checksum blocks.
bool is_start_request(std::uint8_t b)
{
    return b == CRC_START || b == 'c' || b == NAK;
}

// Lets the window deliver its events while a flash packet's header and
// data go out, but keeps a press of Cancel for later: the upgrade notices
// it only as the packet's check goes.
class CancelLaterView : public TransferView {
public:
    explicit CancelLaterView(TransferView& view) : view_(view) {}
    void show_value(const std::string& label, const std::string& text) override
    {
        view_.show_value(label, text);
    }
    void set_action_text(const std::string& text) override { view_.set_action_text(text); }
    void show_note(const std::string& text) override { view_.show_note(text); }
    bool cancel_pressed() override
    {
        if (view_.cancel_pressed())
            pressed_ = true;
        return false;
    }
    bool pressed() const { return pressed_; }

private:
    TransferView& view_;
    bool pressed_ = false;
};

// The two forms of the sender.
struct SendForm {
    std::size_t block;
    // Cancel polled while the header and data bytes are written.
    bool cancel_in_data;
};
constexpr SendForm file_form{block_size, true};
constexpr SendForm flash_form{long_block_size, false};

class Sender {
public:
    Sender(TransferView& view, SerialDevice& port, SendForm form)
        : view_(view), port_(port), reader_(port, view), retries_(comm_setup.xmodem_retries),
          block_(form.block), cancel_in_data_(form.cancel_in_data)
    {
    }

    int run(const std::string& file_name);

private:
    // What await_answer gives when the user pressed Cancel meanwhile.
    static constexpr int cancelled = 0x100;
    // The answer to what was just sent: ACK, NAK or CAN; 0 when none came
    // in time; cancelled; a negative transfer result when the wait itself
    // ended (carrier, device).
    int await_answer(std::uint32_t limit_ms);
    // 1 with the start character in start_char, the last of those the
    // receiver has sent so far (-1 when none came within the start limit);
    // else the transfer's result.
    int await_start(int& start_char);
    int cancel_with(int result);
    // The user's Cancel: a packet on its way is let through to its answer
    // first, so that the receiver reads the cancel sequence between
    // packets, where it looks for it.
    int user_abort(bool packet_in_flight);
    int failed(LineEvent e);
    void count_error()
    {
        ++errors_;
        view_.show_value(label_errors, std::to_string(errors_));
    }
    int send_eot();
    // Writes a packet; written tells how many of its bytes went out.
    LineEvent send_packet(const std::uint8_t* packet, std::size_t length, std::size_t check,
                          std::size_t& written);
    // Waits until the line has been quiet briefly (what comes is dropped);
    // 0, or a negative result when the wait itself ended.
    int wait_for_quiet();

    TransferView& view_;
    SerialDevice& port_;
    LineReader reader_;
    LocalFile file_;
    std::uint32_t retries_;
    std::size_t block_;
    bool cancel_in_data_;
    unsigned errors_ = 0;
};

int Sender::failed(LineEvent e)
{
    if (e == LineEvent::cancel)
        return user_abort(false);
    return transfer_result_of(e, port_, view_);
}

int Sender::cancel_with(int result)
{
    return cancel_transfer(port_, view_, result);
}

int Sender::user_abort(bool packet_in_flight)
{
    if (packet_in_flight) {
        Clock& clock = clock_source();
        const std::uint32_t start = clock.tick_count();
        for (;;) {
            const std::uint32_t elapsed = clock.tick_count() - start;
            if (elapsed >= cancel_answer_ms)
                break;
            std::uint8_t b = 0;
            const LineEvent e = reader_.next(b, cancel_answer_ms - elapsed);
            // A second press changes nothing: the transfer already ends.
            if (e == LineEvent::cancel || e == LineEvent::nothing)
                continue;
            if (e == LineEvent::no_carrier)
                return transfer_no_carrier;
            if (e != LineEvent::byte || b == ACK || b == NAK || b == CAN)
                break;
        }
    }
    return cancel_with(transfer_user_abort);
}

int Sender::await_answer(std::uint32_t limit_ms)
{
    Clock& clock = clock_source();
    const std::uint32_t start = clock.tick_count();
    for (;;) {
        const std::uint32_t elapsed = clock.tick_count() - start;
        if (elapsed > limit_ms)
            return 0;
        std::uint8_t b = 0;
        const LineEvent e = reader_.next(b, limit_ms - elapsed + 1);
        if (e == LineEvent::nothing)
            continue;
        if (e == LineEvent::cancel)
            return cancelled;
        if (e != LineEvent::byte)
            return transfer_result_of(e, port_, view_);
        // Anything else is noise: a start character the receiver sent
        // before it saw our packet, a byte the line made up.
        if (b == ACK || b == NAK || b == CAN) {
            // Whatever came with the answer is stale: a second ACK of a
            // block the line repeated must not answer the next packet. A
            // CAN among it still stops the transfer.
            if (reader_.discard_noting(CAN))
                return CAN;
            return b;
        }
    }
}

int Sender::await_start(int& start_char)
{
    Clock& clock = clock_source();
    const std::uint32_t start = clock.tick_count();
    start_char = -1;
    while (start_char < 0) {
        const std::uint32_t elapsed = clock.tick_count() - start;
        if (elapsed > start_limit_ms)
            return 1;
        std::uint8_t b = 0;
        const LineEvent e = reader_.next(b, start_limit_ms - elapsed + 1);
        if (e == LineEvent::nothing)
            continue;
        if (e != LineEvent::byte)
            return failed(e);
        if (is_start_request(b))
            start_char = b;
    }
    // A receiver started early has asked many times: its older requests
    // are still queued and would be taken as answers to the first packets,
    // and the last one tells the mode it asks for now (a receiver of ours
    // turns from "C" to NAK after fifteen tries).
    const std::uint32_t drain_start = clock.tick_count();
    for (;;) {
        std::uint8_t b = 0;
        const LineEvent e = reader_.next(b, 0);
        if (e == LineEvent::nothing)
            break;
        if (e != LineEvent::byte)
            return failed(e);
        if (is_start_request(b))
            start_char = b;
        // A line that never stops delivering: go on with what was seen.
        if (clock.tick_count() - drain_start > start_drain_limit_ms)
            break;
    }
    return 1;
}

int Sender::wait_for_quiet()
{
    const std::uint32_t quiet = purge_quiet_ms(comm_setup.baudrate);
    Clock& clock = clock_source();
    const std::uint32_t start = clock.tick_count();
    for (;;) {
        std::uint8_t b = 0;
        const LineEvent e = reader_.next(b, quiet);
        if (e == LineEvent::nothing)
            return 0;
        if (e != LineEvent::byte)
            return failed(e);
        if (b == CAN)
            return cancel_with(transfer_user_abort);
        // A line that never goes quiet: resend all the same.
        if (clock.tick_count() - start > answer_limit_ms)
            return 0;
    }
}

int Sender::send_eot()
{
    // Every block has its ACK: the receiver holds the whole file. Its ACK
    // of the EOT only says that it closed the file, and a receiver that
    // writes that ACK as it exits often loses it. EOT goes again on a NAK
    // or a silence, a few times, and a missing ACK is told as a note.
    for (int sent = 0;; ++sent) {
        if (reader_.discard_noting(CAN))
            return cancel_with(transfer_user_abort);
        const LineEvent e = send_byte(port_, view_, EOT, Pace::clear_line);
        if (e != LineEvent::byte)
            return failed(e);
        const int answer = await_answer(eot_answer_ms);
        if (answer == cancelled)
            return user_abort(false);
        if (answer < 0)
            return answer;
        if (answer == ACK)
            return transfer_completed;
        if (answer == CAN)
            return cancel_with(transfer_user_abort);
        if (sent == eot_resends) {
            view_.show_note(note_end_unconfirmed);
            return transfer_completed;
        }
    }
}

LineEvent Sender::send_packet(const std::uint8_t* packet, std::size_t length, std::size_t check,
                              std::size_t& written)
{
    written = 0;
    if (cancel_in_data_)
        return send_bytes(port_, view_, packet, length, Pace::packet, &written);
    CancelLaterView later(view_);
    LineEvent e = send_bytes(port_, later, packet, length - check, Pace::packet, &written);
    if (e != LineEvent::byte)
        return e;
    // A press while the data went out: the packet is in the middle, and
    // its check still goes before the cancel sequence.
    if (later.pressed())
        return LineEvent::cancel;
    std::size_t tail = 0;
    e = send_bytes(port_, view_, packet + written, check, Pace::packet, &tail);
    written += tail;
    return e;
}

int Sender::run(const std::string& file_name)
{
    if (!file_.open_for_sending(file_name)) {
        comm_stop_box("Error Opening File");
        return transfer_file_error;
    }
    view_.show_value(label_errors, "0");
    view_.show_value(label_status, "Waiting");
    view_.set_action_text("Cancel");

    int start_char = -1;
    const int started = await_start(start_char);
    if (started != 1)
        return started;
    if (start_char < 0) {
        count_error();
        return transfer_timeout;
    }
    const bool crc_mode = start_char != NAK;
    view_.show_value(label_status, "Sending");

    std::uint8_t data[long_block_size];
    std::uint8_t packet[long_block_size + 5];
    std::uint32_t block = 1;
    for (;;) {
        const long got = file_.read(data, block_);
        if (got < 0)
            return cancel_with(transfer_file_error);
        if (got == 0)
            break;
        const bool last = got < static_cast<long>(block_);
        std::memset(data + got, 0x00, block_ - static_cast<std::size_t>(got));
        const std::size_t length = build_packet(packet, block, data, crc_mode, block_);
        std::int64_t budget = retries_;
        for (;;) {
            if (reader_.discard_noting(CAN))
                return cancel_with(transfer_user_abort);
            std::size_t written = 0;
            const LineEvent e = send_packet(packet, length, crc_mode ? 2 : 1, written);
            if (e == LineEvent::cancel && written > 0 && written < length) {
                // A packet cut in the middle would make the cancel sequence
                // part of it: the rest goes out first (a second Cancel
                // stops that too).
                const LineEvent rest =
                    send_bytes(port_, view_, packet + written, length - written, Pace::clear_line);
                if (rest == LineEvent::no_carrier)
                    return transfer_no_carrier;
                return user_abort(rest == LineEvent::byte);
            }
            if (e == LineEvent::cancel)
                return user_abort(written > 0);
            if (e != LineEvent::byte)
                return failed(e);
            const int answer = await_answer(answer_limit_ms);
            if (answer == cancelled)
                return user_abort(true);
            if (answer < 0)
                return answer;
            view_.show_value(label_blocks_sent, std::to_string(block));
            view_.show_value(label_bytes_sent, std::to_string(std::uint64_t{block} * block_));
            if (answer == ACK)
                break;
            if (answer == CAN)
                return cancel_with(transfer_user_abort);
            count_error();
            if (--budget < 0)
                return cancel_with(transfer_retries_exceeded);
            if (answer == NAK) {
                // A receiver may empty its input right after its NAK; a
                // copy sent that instant would be lost with it.
                const int quiet = wait_for_quiet();
                if (quiet < 0)
                    return quiet;
            }
        }
        ++block;
        if (last)
            break;
    }
    return send_eot();
}

} // namespace

int xmodem_send_file(TransferView& dialog, SerialDevice& port, const std::string& file_name)
{
    Sender sender(dialog, port, file_form);
    return sender.run(file_name);
}

int xmodem_send_flash(TransferView& dialog, SerialDevice& port, const std::string& file_name)
{
    // A damaged image must never reach the terminal's flash.
    if (isflash_file(file_name) != 1) {
        comm_stop_box(flash_invalid_file);
        return transfer_file_error;
    }
    Sender sender(dialog, port, flash_form);
    return sender.run(file_name);
}

} // namespace kovra
