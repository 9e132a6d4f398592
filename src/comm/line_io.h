#pragma once
// Reading and writing the line inside a transfer: what the line holds is
// taken in one read and handed out byte by byte; a wait for input sleeps on
// the device instead of spinning, and polls Cancel at a steady pace.

#include "platform/serial_device.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace kovra {

class TransferView;

// How long a wait for input sleeps before it polls Cancel again.
constexpr std::uint32_t cancel_poll_slice_ms = 20;

enum class LineEvent {
    byte,       // a byte arrived
    nothing,    // none within the time asked for
    cancel,     // the user pressed Cancel
    no_carrier, // the carrier is gone
    gone,       // the device is gone
    held,       // the line took none of our bytes for line_hold_limit_ms
    noisy,      // line errors kept arriving for line_noise_limit_ms
};

// How long a write may find the line taking nothing (CTS or an XOFF holding
// it, a full output queue) before the transfer gives up: as long as a
// receiver may take to answer a block.
constexpr std::uint32_t line_hold_limit_ms = 5000;

class LineReader {
public:
    LineReader(SerialDevice& port, TransferView& view) : port_(port), view_(view) {}

    // The next byte if one is waiting or arrives within wait_ms. Before each
    // read of the line: a clear-line wait (carrier test) and a Cancel poll.
    LineEvent next(std::uint8_t& byte, std::uint32_t wait_ms);
    // Forgets what was read but not yet handed out.
    void discard() { pos_ = len_ = 0; }
    // Forgets what is held from the last read; true when it held this byte.
    bool discard_noting(std::uint8_t byte);
    bool has_buffered() const { return pos_ < len_; }
    // Hands out what is still held from the last read, up to capacity.
    std::size_t take_buffered(std::uint8_t* out, std::size_t capacity);

private:
    SerialDevice& port_;
    TransferView& view_;
    std::array<std::uint8_t, 4096> buffer_{};
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
};

// What a write waits for before it hands bytes to the device. Every pace
// polls Cancel while it waits and gives up with held when the line has
// taken nothing for line_hold_limit_ms, so no write waits for ever.
enum class Pace {
    // Wait until the port shows no error, an empty output queue and no
    // hold; test the carrier meanwhile, poll Cancel also after the write.
    packet,
    // Wait while the port shows an error, CTS holds the output or more than
    // 1024 bytes wait in the output queue; carrier and Cancel as above.
    stream,
    // Wait for a clear line (carrier test).
    clear_line,
    // Wait only while the port shows an error: no carrier test.
    errors_only,
};

// Writes every byte, writing again what the device did not take. Returns
// byte when all went out, else cancel, no_carrier, gone, held or noisy.
// written, when given, tells how many bytes went out before it returned.
LineEvent send_bytes(SerialDevice& port, TransferView& view, const std::uint8_t* data,
                     std::size_t size, Pace pace, std::size_t* written = nullptr);
LineEvent send_byte(SerialDevice& port, TransferView& view, std::uint8_t byte, Pace pace);

// The cancel sequence: once the line has been quiet briefly (at most
// cancel_quiet_limit_ms), cancel_sequence_length CAN bytes; when the peer
// still sends within cancel_pause_ms after them, the sequence once more. A
// standard peer stops at two CAN in a row, but only when it reads them
// between packets: bytes that arrive right behind a packet may be thrown
// away with the rest of its input.
constexpr std::size_t cancel_sequence_length = 5;
constexpr std::uint32_t cancel_quiet_limit_ms = 500;
constexpr std::uint32_t cancel_pause_ms = 300;
LineEvent send_cancel(SerialDevice& port, TransferView& view);

// A transfer that ends early: the peer is told with send_cancel and result
// is returned, or "No Carrier" when the carrier went meanwhile.
int cancel_transfer(SerialDevice& port, TransferView& view, int result);
// The result of a wait that ended without a byte: Cancel tells the peer and
// is "User Abort"; a lost carrier is "No Carrier"; anything else an error.
int transfer_result_of(LineEvent e, SerialDevice& port, TransferView& view);

// The plain transfer's output queue limit.
constexpr std::size_t stream_queue_limit = 1024;

} // namespace kovra
