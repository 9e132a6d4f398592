#include "comm/comm_setup.h"
#include "comm/comm_state.h"
#include "comm/line_io.h"
#include "comm/local_file.h"
#include "comm/serial_port.h"
#include "comm/system_file_walk.h"
#include "comm/transfer_results.h"
#include "comm/transfer_view.h"
#include "comm/xmodem.h"
#include "common/paths.h"
#include "platform/clock.h"

#include <algorithm>
#include <cstring>

namespace kovra {

namespace {

using namespace xmodem;

class Receiver {
public:
    Receiver(TransferView& view, SerialDevice& port)
        : view_(view), port_(port), reader_(port, view), setup_(comm_setup),
          auto_receive_(auto_receive_flag != 0)
    {
    }

    int run(const std::string& file_name);

private:
    // What the steps of a packet cycle give while the transfer goes on; they
    // give a transfer result (0 or below) when it ends.
    static constexpr int going_on = 1;

    enum class Handshake { packet, empty_file, cancel, peer_cancel, timeout, no_carrier, gone };
    Handshake handshake(int& attempts);
    // Auto receive waits for the next call without end: a line that takes
    // no request (CTS held while no terminal is there) or brings only line
    // errors is waited out like a silent one, instead of ending the
    // reception at once, again and again, each with its log line.
    bool waited_out(LineEvent e) const
    {
        return auto_receive_ && (e == LineEvent::held || e == LineEvent::noisy);
    }
    int receive_packets(bool crc_mode);
    // A whole packet is in: ACK and keep it, ACK a repeat, or NAK it.
    int judge_packet();
    // Waits for the next byte of a packet, or between packets for its SOH,
    // with the packet timer and the silence rules; a packet byte is stored.
    int next_packet_byte();
    // A byte other than SOH where a packet should begin.
    int between_packets(std::uint8_t b);
    // NAK, counted as an error and against the retry budget; with
    // drop_rest, once the rest of a refused packet has passed.
    int refuse(bool drop_rest = false);
    void await_next_packet();
    int end_with_eot();
    int cancel_with(int result);
    int failed(LineEvent e);
    // Drops what the line still delivers until it has been quiet briefly.
    LineEvent purge(std::uint32_t until);
    int answer(std::uint8_t byte);
    // nothing when the line stays quiet briefly; byte (in next) when
    // something came.
    LineEvent quiet_after(std::uint8_t& next);
    void count_error()
    {
        ++errors_;
        view_.show_value(label_errors, std::to_string(errors_));
    }
    std::uint32_t now() { return clock_source().tick_count(); }
    // Puts a replacing file in place after a completed receive, or keeps
    // what arrived of an incomplete one beside the old file.
    int finish_file(int result);

    TransferView& view_;
    SerialDevice& port_;
    LineReader reader_;
    LocalFile file_;
    const COMM_SETUP setup_;
    const bool auto_receive_;
    unsigned errors_ = 0;
    std::uint64_t byte_count_ = 0;
    std::uint8_t held_[block_size] = {};
    bool have_held_ = false;
    SystemFileWalk walk_;

    // The packet being collected, and the state of the packet cycle.
    std::uint8_t packet_[crc_packet_size] = {SOH};
    std::size_t packet_size_ = crc_packet_size;
    bool crc_mode_ = true;
    std::size_t filled_ = 0;
    std::uint32_t expected_ = 1;
    std::int64_t budget_ = 0;
    std::uint32_t timer_ = 0;       // the packet timer
    std::uint32_t last_byte_ = 0;   // when the last byte came
    std::uint32_t last_answer_ = 0; // when we last answered
    int cans_ = 0;
    bool out_of_step_ = false; // bytes other than SOH came since our answer
};

int Receiver::cancel_with(int result)
{
    return cancel_transfer(port_, view_, result);
}

int Receiver::failed(LineEvent e)
{
    return transfer_result_of(e, port_, view_);
}

Receiver::Handshake Receiver::handshake(int& attempts)
{
    attempts = 0;
    int cans = 0;
    for (;;) {
        const LineEvent sent =
            send_byte(port_, view_, attempts < crc_attempts ? CRC_START : NAK, Pace::clear_line);
        if (sent == LineEvent::no_carrier)
            return Handshake::no_carrier;
        if (sent == LineEvent::cancel) {
            ++attempts;
            return Handshake::cancel;
        }
        if (sent != LineEvent::byte && !waited_out(sent))
            return Handshake::gone;
        const std::uint32_t start = now();
        for (;;) {
            const std::uint32_t elapsed = now() - start;
            if (elapsed > handshake_attempt_ms)
                break;
            std::uint8_t b = 0;
            const LineEvent e = reader_.next(b, handshake_attempt_ms - elapsed + 1);
            if (e == LineEvent::nothing)
                continue;
            if (e == LineEvent::cancel) {
                ++attempts;
                return Handshake::cancel;
            }
            if (e == LineEvent::no_carrier)
                return Handshake::no_carrier;
            if (waited_out(e))
                continue;
            if (e != LineEvent::byte)
                return Handshake::gone;
            if (b == SOH) {
                ++attempts;
                return Handshake::packet;
            }
            // A standard sender sends an empty file as a lone EOT and
            // stops a transfer with two CAN.
            if (b == EOT) {
                // An empty file, when nothing follows the EOT.
                std::uint8_t next = 0;
                const LineEvent q = quiet_after(next);
                if (q == LineEvent::nothing)
                    return Handshake::empty_file;
                if (q == LineEvent::byte && next == SOH) {
                    ++attempts;
                    return Handshake::packet;
                }
                if (q == LineEvent::cancel) {
                    ++attempts;
                    return Handshake::cancel;
                }
                if (q == LineEvent::no_carrier)
                    return Handshake::no_carrier;
                if (q != LineEvent::byte)
                    return Handshake::gone;
                reader_.discard();
                continue;
            }
            cans = b == CAN ? cans + 1 : 0;
            if (cans >= 2)
                return Handshake::peer_cancel;
        }
        ++attempts;
        if (attempts >= handshake_attempts) {
            if (!auto_receive_)
                return Handshake::timeout;
            attempts = 0;
        }
    }
}

LineEvent Receiver::purge(std::uint32_t until)
{
    reader_.discard();
    const std::uint32_t quiet = purge_quiet_ms(setup_.baudrate);
    for (;;) {
        const std::uint32_t t = now();
        if (static_cast<std::int32_t>(until - t) <= 0)
            return LineEvent::nothing;
        std::uint8_t b = 0;
        const LineEvent e = reader_.next(b, std::min(quiet, until - t));
        if (e == LineEvent::byte) {
            reader_.discard();
            continue;
        }
        return e;
    }
}

LineEvent Receiver::quiet_after(std::uint8_t& next)
{
    return reader_.next(next, eot_quiet_ms(setup_.baudrate));
}

int Receiver::answer(std::uint8_t byte)
{
    const LineEvent e = send_byte(port_, view_, byte, Pace::errors_only);
    if (e == LineEvent::byte)
        return transfer_completed;
    if (e == LineEvent::cancel)
        return cancel_with(transfer_user_abort);
    return transfer_error;
}

int Receiver::end_with_eot()
{
    const LineEvent e = send_byte(port_, view_, ACK, Pace::clear_line);
    if (e == LineEvent::no_carrier)
        return transfer_no_carrier;
    int result = transfer_completed;
    if (have_held_) {
        const std::size_t keep = last_block_keep(walk_, held_, block_size);
        if (file_.write(held_, keep) != keep)
            result = transfer_file_error;
        have_held_ = false;
    }
    if (result == transfer_completed && !(file_.replacing() ? file_.commit() : file_.close()))
        result = transfer_file_error;
    if (result != transfer_completed)
        comm_stop_box("File Write Error");
    return result;
}

void Receiver::await_next_packet()
{
    // After an answer the next packet starts from nothing, timed from now.
    filled_ = 0;
    cans_ = 0;
    out_of_step_ = false;
    timer_ = now();
    last_answer_ = timer_;
}

int Receiver::refuse(bool drop_rest)
{
    count_error();
    if (drop_rest) {
        const LineEvent e = purge(timer_ + packet_limit_ms);
        if (e != LineEvent::nothing && e != LineEvent::byte)
            return failed(e);
    }
    const int r = answer(NAK);
    if (r != transfer_completed)
        return r;
    if (--budget_ < 0)
        return cancel_with(transfer_retries_exceeded);
    return going_on;
}

int Receiver::judge_packet()
{
    const std::uint8_t number = packet_[1];
    const bool complement = static_cast<std::uint8_t>(255 - packet_[2]) == number;
    const std::uint8_t* data = packet_ + 3;
    bool check = false;
    if (crc_mode_) {
        const std::uint16_t crc = crc_update(data, block_size, 0);
        check = packet_[131] == (crc >> 8) && packet_[132] == (crc & 0xFF);
    } else {
        check = packet_[131] == block_sum(data, block_size);
    }
    const bool sound = complement && check;
    if (sound && number == (expected_ & 0xFF)) {
        view_.show_value(label_block_count, std::to_string(expected_));
        ++expected_;
        byte_count_ += block_size;
        view_.show_value(label_byte_count, std::to_string(byte_count_));
        bool write_failed = false;
        if (have_held_ && file_.write(held_, block_size) != block_size) {
            comm_stop_box("cbWrite error");
            write_failed = true;
        }
        const int r = answer(ACK);
        if (r != transfer_completed)
            return r;
        budget_ = setup_.xmodem_retries;
        std::memcpy(held_, data, block_size);
        have_held_ = !write_failed;
        walk_.feed(data, block_size);
        if (write_failed) {
            const int c = cancel_with(transfer_file_error);
            comm_stop_box("File Write Error");
            return c;
        }
        return going_on;
    }
    if (sound && expected_ > 1 && number == ((expected_ - 1) & 0xFF)) {
        // The block accepted last, again: our ACK was lost. Answer it,
        // keep it once.
        const int r = answer(ACK);
        return r == transfer_completed ? going_on : r;
    }
    return refuse(true);
}

int Receiver::between_packets(std::uint8_t b)
{
    // An EOT or two CAN count only as the first thing after our answer,
    // and an EOT only when the line stays quiet after it (a sender sends
    // it alone and waits): otherwise they may be bytes of a packet whose
    // SOH was lost, the block number 4 for one. Such an EOT is refused like
    // a bad packet; a sender sends its EOT again on the NAK.
    bool refused = false;
    if (b == EOT && !out_of_step_) {
        std::uint8_t next = 0;
        const LineEvent q = quiet_after(next);
        if (q == LineEvent::nothing)
            return end_with_eot();
        if (q != LineEvent::byte)
            return failed(q);
        refused = true;
    } else if (b == CAN && !out_of_step_) {
        if (++cans_ >= 2)
            return cancel_with(transfer_user_abort);
        return going_on;
    } else if (b == EOT) {
        refused = true;
    }
    // A packet begins at SOH; anything else between packets is noise or
    // the rest of a packet already judged.
    out_of_step_ = true;
    if (!refused)
        return going_on;
    const int r = refuse(true);
    if (r != going_on)
        return r;
    out_of_step_ = false;
    cans_ = 0;
    last_answer_ = now();
    return going_on;
}

int Receiver::next_packet_byte()
{
    const std::uint32_t t = now();
    const std::uint32_t in_packet = t - timer_;
    if (in_packet > packet_limit_ms)
        return cancel_with(transfer_timeout);
    std::uint32_t wait = packet_limit_ms - in_packet + 1;
    if (filled_ > 0) {
        const std::uint32_t quiet = t - last_byte_;
        if (quiet > short_packet_quiet_ms) {
            // A packet cut short: the line has been quiet long enough that
            // the rest is not coming.
            const int r = refuse();
            if (r == going_on)
                await_next_packet();
            return r;
        }
        wait = std::min(wait, short_packet_quiet_ms - quiet + 1);
    } else {
        const std::uint32_t silent = t - last_answer_;
        if (silent > silent_line_renak_ms) {
            // Nothing began since our answer: it may have been lost, and a
            // standard sender waits for one without end.
            const int r = refuse();
            if (r == going_on) {
                cans_ = 0;
                out_of_step_ = false;
                last_answer_ = now();
            }
            return r;
        }
        wait = std::min(wait, silent_line_renak_ms - silent + 1);
    }

    std::uint8_t b = 0;
    const LineEvent e = reader_.next(b, wait);
    if (e == LineEvent::nothing)
        return going_on;
    if (e != LineEvent::byte)
        return failed(e);
    last_byte_ = now();
    if (filled_ == 0 && b != SOH)
        return between_packets(b);
    packet_[filled_++] = b;
    return going_on;
}

int Receiver::receive_packets(bool crc_mode)
{
    crc_mode_ = crc_mode;
    packet_size_ = crc_mode ? crc_packet_size : sum_packet_size;
    packet_[0] = SOH; // the handshake's SOH begins the first packet
    filled_ = 1;
    expected_ = 1;
    budget_ = setup_.xmodem_retries;
    timer_ = now();
    last_byte_ = timer_;
    last_answer_ = timer_;
    cans_ = 0;
    out_of_step_ = false;
    for (;;) {
        if (filled_ == packet_size_) {
            const int r = judge_packet();
            if (r != going_on)
                return r;
            await_next_packet();
        }
        const int r = next_packet_byte();
        if (r != going_on)
            return r;
    }
}

int Receiver::finish_file(int result)
{
    if (!file_.replacing())
        return result;
    // An incomplete receive leaves the old file alone; what arrived,
    // held block and all, is kept beside it under a name that says so.
    if (have_held_) {
        file_.write(held_, block_size);
        have_held_ = false;
    }
    const std::string kept = file_.keep_partial();
    if (!kept.empty())
        view_.show_note(partial_file_note(bare_name(kept)));
    return result;
}

int Receiver::run(const std::string& file_name)
{
    // Appending adds to the file as the data arrive; every other receive
    // replaces the file only once it is complete.
    const bool append = auto_receive_ && setup_.filemode == 0;
    const bool opened =
        append ? file_.open_for_receiving(file_name, true) : file_.open_for_replacing(file_name);
    if (!opened) {
        if (auto_receive_ && comm_hooks.autoreceive_start)
            comm_hooks.autoreceive_start();
        comm_stop_box("Error Opening File");
        if (auto_receive_) {
            if (comm_hooks.autoreceive_stop)
                comm_hooks.autoreceive_stop();
            if (comm_hooks.set_log_size)
                comm_hooks.set_log_size("0     ");
        }
        return transfer_file_error;
    }
    view_.show_value(label_errors, "0");
    view_.show_value(label_status, "Waiting");
    view_.set_action_text("Cancel");

    int attempts = 0;
    const Handshake h = handshake(attempts);
    if (auto_receive_ && comm_hooks.autoreceive_start)
        comm_hooks.autoreceive_start();

    int result = transfer_error;
    switch (h) {
    case Handshake::packet:
        view_.show_value(label_status, "Receiving");
        result = receive_packets(attempts <= crc_attempts);
        break;
    case Handshake::empty_file:
        result = end_with_eot();
        break;
    case Handshake::cancel:
    case Handshake::peer_cancel:
        result = cancel_with(transfer_user_abort);
        break;
    case Handshake::timeout:
        result = cancel_with(transfer_timeout);
        break;
    case Handshake::no_carrier:
        result = transfer_no_carrier;
        break;
    case Handshake::gone:
        result = transfer_error;
        break;
    }
    if (auto_receive_) {
        if (comm_hooks.autoreceive_stop)
            comm_hooks.autoreceive_stop();
        if (comm_hooks.set_log_size)
            comm_hooks.set_log_size(log_size_text(byte_count_));
    }
    if (result != transfer_completed)
        result = finish_file(result);
    file_.close();
    return result;
}

} // namespace

int xmodem_receive_file(TransferView& dialog, SerialDevice& port, const std::string& file_name)
{
    Receiver receiver(dialog, port);
    return receiver.run(file_name);
}

} // namespace kovra
