#pragma once
// How far a transfer has come, how fast it goes and how long it still
// takes, worked out from the byte counts it shows ("Bytes Sent:", "Byte
// Count:") and the transfers' clock. The send/receive window and
// kovra-tool's progress line show the same figures from it.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace kovra {

class TransferProgress {
public:
    // The rate is taken over the bytes of about this long a time, so that
    // one slow block or a retry does not make the figures jump.
    static constexpr std::uint32_t window_ms = 5000;
    // No rate is given before the bytes of this long a time are seen.
    static constexpr std::uint32_t first_rate_ms = 1000;
    // No bytes for this long: the rate counts the pause as it grows.
    static constexpr std::uint32_t stall_ms = 2000;

    // A new transfer of total bytes (0: not known, as in a receive).
    void start(std::uint64_t total);
    // What a transfer wrote into a field: a byte count is taken, anything
    // else is ignored. tick is the transfers' clock.
    void observe(const std::string& label, const std::string& text, std::uint32_t tick);
    void note_bytes(std::uint64_t bytes, std::uint32_t tick);

    std::uint64_t bytes() const { return bytes_; }
    std::uint64_t total() const { return total_; }
    bool total_known() const { return total_ != 0; }
    // 0 to 1000 of the total; -1 when the total is not known.
    int permille() const;
    // Bytes a second, once enough has been seen.
    std::optional<double> rate(std::uint32_t now) const;
    // Seconds until the total is reached at the present rate; nothing when
    // the total or the rate is not known, or when nothing moves.
    std::optional<std::uint32_t> seconds_left(std::uint32_t now) const;

private:
    struct Sample {
        std::uint32_t tick;
        std::uint64_t bytes;
    };
    std::uint64_t total_ = 0;
    std::uint64_t bytes_ = 0;
    std::deque<Sample> samples_;
};

// True for the fields that hold a transfer's byte count.
bool is_byte_count_label(const std::string& label);
// "1152 bytes/s"; "" when not known.
std::string rate_text(std::optional<double> bytes_per_second);
// "0:42 left", "1:02:03 left"; "" when not known.
std::string time_left_text(std::optional<std::uint32_t> seconds);
// kovra-tool's progress: "[#####.....]  42%  1152 bytes/s  0:42 left", or
// for an unknown total "1536 bytes  1152 bytes/s"; "" before any byte.
std::string progress_line_text(const TransferProgress& progress, std::uint32_t now,
                               std::size_t bar_width = 20);

} // namespace kovra
