#include "comm/line_io.h"

#include "comm/serial_port.h"
#include "comm/transfer_results.h"
#include "comm/transfer_view.h"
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
        if (!wait_for_clear_line(port_))
            return LineEvent::no_carrier;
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

} // namespace

LineEvent send_bytes(SerialDevice& port, TransferView& view, const std::uint8_t* data,
                     std::size_t size, Pace pace)
{
    const bool polls = pace == Pace::packet || pace == Pace::stream;
    std::size_t done = 0;
    while (done < size) {
        for (;;) {
            const PortStatus st = port.query_status();
            if (pace != Pace::errors_only && !carrier_detect(port))
                return LineEvent::no_carrier;
            if (port.hung_up())
                return LineEvent::gone;
            if (!must_wait(st, pace))
                break;
            if (polls && is_cancel_button_pressed(view))
                return LineEvent::cancel;
            // A line error is cleared by the query itself; a full queue or
            // a held line takes time, so sleep a little before asking again.
            if (st.errors == 0)
                clock_source().delay(1);
        }
        const std::size_t n = port.write(data + done, size - done);
        done += n;
        if (n == 0 && port.hung_up())
            return LineEvent::gone;
        if (polls && is_cancel_button_pressed(view))
            return LineEvent::cancel;
    }
    return LineEvent::byte;
}

LineEvent send_byte(SerialDevice& port, TransferView& view, std::uint8_t byte, Pace pace)
{
    return send_bytes(port, view, &byte, 1, pace);
}

LineEvent send_cancel(SerialDevice& port, TransferView& view)
{
    const std::uint8_t can[2] = {0x18, 0x18};
    return send_bytes(port, view, can, 2, Pace::clear_line);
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
