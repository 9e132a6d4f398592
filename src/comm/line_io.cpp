#include "comm/line_io.h"

#include "comm/comm_setup.h"
#include "comm/serial_port.h"
#include "comm/transfer_results.h"
#include "comm/transfer_view.h"
#include "comm/xmodem.h"
#include "platform/clock.h"

#include <algorithm>

namespace kovra {

LineEvent LineReader::next(std::uint8_t& byte, std::uint32_t wait_ms)
{
    if (pos_ < len_) {
        byte = buffer_[pos_++];
        return LineEvent::byte;
    }
    Clock& clock = clock_source();
    const std::uint32_t start = clock.tick_count();
    for (;;) {
        const LineState line = wait_for_clear_line(port_);
        if (line != LineState::clear)
            return line == LineState::no_carrier ? LineEvent::no_carrier : LineEvent::noisy;
        const std::size_t n = port_.read(buffer_.data(), buffer_.size());
        const bool cancel = is_cancel_button_pressed(view_) != 0;
        if (n > 0) {
            len_ = n;
            pos_ = 0;
            if (cancel)
                return LineEvent::cancel;
            byte = buffer_[pos_++];
            return LineEvent::byte;
        }
        if (cancel)
            return LineEvent::cancel;
        if (port_.hung_up())
            return LineEvent::gone;
        const std::uint32_t elapsed = clock.tick_count() - start;
        if (elapsed >= wait_ms)
            return LineEvent::nothing;
        port_.wait_readable(std::min(wait_ms - elapsed, cancel_poll_slice_ms));
    }
}

std::size_t LineReader::take_buffered(std::uint8_t* out, std::size_t capacity)
{
    const std::size_t n = std::min(capacity, len_ - pos_);
    std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(pos_),
              buffer_.begin() + static_cast<std::ptrdiff_t>(pos_ + n), out);
    pos_ += n;
    return n;
}

bool LineReader::discard_noting(std::uint8_t byte)
{
    const bool found = std::find(buffer_.begin() + static_cast<std::ptrdiff_t>(pos_),
                                 buffer_.begin() + static_cast<std::ptrdiff_t>(len_),
                                 byte) != buffer_.begin() + static_cast<std::ptrdiff_t>(len_);
    discard();
    return found;
}

namespace {

bool must_wait(const PortStatus& st, Pace pace)
{
    if (st.errors != 0)
        return true;
    switch (pace) {
    case Pace::packet:
        return st.out_queue != 0 || st.cts_hold || st.dsr_hold || st.xoff_hold || st.xoff_sent;
    case Pace::stream:
        return st.cts_hold || st.out_queue > stream_queue_limit;
    default:
        return false;
    }
}

LineEvent write_paced(SerialDevice& port, TransferView& view, const std::uint8_t* data,
                      std::size_t size, Pace pace, std::size_t& done)
{
    const bool polls_after_write = pace == Pace::packet || pace == Pace::stream;
    Clock& clock = clock_source();
    // The bound runs from the last byte the line took: a slow line that
    // keeps taking bytes is never cut off, a held one is.
    std::uint32_t progress = clock.tick_count();
    const auto held_too_long = [&] { return clock.tick_count() - progress >= line_hold_limit_ms; };
    while (done < size) {
        for (int queries = 0;; ++queries) {
            const PortStatus st = port.query_status();
            if (pace != Pace::errors_only && !carrier_detect(port))
                return LineEvent::no_carrier;
            if (port.hung_up())
                return LineEvent::gone;
            if (!must_wait(st, pace))
                break;
            if (is_cancel_button_pressed(view))
                return LineEvent::cancel;
            if (held_too_long())
                return st.errors != 0 ? LineEvent::noisy : LineEvent::held;
            // A line error is cleared by the query itself, so the next
            // query is at once; a full queue or a held line takes time.
            if (st.errors == 0 || queries > 0)
                clock.delay(1);
        }
        const std::size_t want = size - done;
        const std::size_t n = port.write(data + done, want);
        done += n;
        if (n > 0)
            progress = clock.tick_count();
        if (n == 0 && port.hung_up())
            return LineEvent::gone;
        if ((polls_after_write || n < want) && is_cancel_button_pressed(view))
            return LineEvent::cancel;
        if (n == 0) {
            if (held_too_long())
                return LineEvent::held;
            // The device waited its write limit for room already; one that
            // has none gives up at once.
            clock.delay(1);
        }
    }
    return LineEvent::byte;
}

} // namespace

LineEvent send_bytes(SerialDevice& port, TransferView& view, const std::uint8_t* data,
                     std::size_t size, Pace pace, std::size_t* written)
{
    std::size_t done = 0;
    const LineEvent e = write_paced(port, view, data, size, pace, done);
    if (written)
        *written = done;
    return e;
}

LineEvent send_byte(SerialDevice& port, TransferView& view, std::uint8_t byte, Pace pace)
{
    return send_bytes(port, view, &byte, 1, pace);
}

namespace {

// Drops what arrives until nothing has come for quiet_ms, for at most
// limit_ms; true when something arrived at all.
bool drain_until_quiet(SerialDevice& port, std::uint32_t quiet_ms, std::uint32_t limit_ms)
{
    Clock& clock = clock_source();
    const std::uint32_t start = clock.tick_count();
    std::uint32_t last = start;
    bool any = false;
    std::uint8_t sink[512];
    for (;;) {
        if (port.read(sink, sizeof sink) > 0) {
            any = true;
            last = clock.tick_count();
            continue;
        }
        const std::uint32_t t = clock.tick_count();
        if (t - last >= quiet_ms || t - start >= limit_ms || port.hung_up())
            return any;
        port.wait_readable(
            std::min({quiet_ms - (t - last), limit_ms - (t - start), cancel_poll_slice_ms}));
    }
}

} // namespace

LineEvent send_cancel(SerialDevice& port, TransferView& view)
{
    std::uint8_t can[cancel_sequence_length];
    std::fill(std::begin(can), std::end(can), std::uint8_t{0x18});
    const std::uint32_t quiet = xmodem::purge_quiet_ms(comm_setup.baudrate);
    // A peer that is still sending reads nothing meanwhile, and one that
    // has just judged a packet may empty its input: the CAN go out when
    // the line is quiet, and once more if the peer does not stop.
    drain_until_quiet(port, quiet, cancel_quiet_limit_ms);
    LineEvent e = send_bytes(port, view, can, sizeof can, Pace::clear_line);
    if (e != LineEvent::byte)
        return e;
    if (drain_until_quiet(port, cancel_pause_ms, cancel_pause_ms))
        e = send_bytes(port, view, can, sizeof can, Pace::clear_line);
    return e;
}

int cancel_transfer(SerialDevice& port, TransferView& view, int result)
{
    if (send_cancel(port, view) == LineEvent::no_carrier)
        return transfer_no_carrier;
    return result;
}

int transfer_result_of(LineEvent e, SerialDevice& port, TransferView& view)
{
    switch (e) {
    case LineEvent::cancel:
        return cancel_transfer(port, view, transfer_user_abort);
    case LineEvent::no_carrier:
        return transfer_no_carrier;
    default:
        return transfer_error;
    }
}

} // namespace kovra
