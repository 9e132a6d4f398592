#include "comm/transfer_progress.h"

#include "comm/transfer_view.h"

#include <cmath>
#include <cstdio>

namespace kovra {

namespace {

// Counts shown closer together than this are one sample: a fast line shows
// a count every few bytes.
constexpr std::uint32_t sample_spacing_ms = 50;

bool parse_count(const std::string& text, std::uint64_t& value)
{
    if (text.empty() || text.size() > 19)
        return false;
    std::uint64_t v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
    }
    value = v;
    return true;
}

} // namespace

bool is_byte_count_label(const std::string& label)
{
    return label == label_bytes_sent || label == label_byte_count;
}

void TransferProgress::start(std::uint64_t total)
{
    total_ = total;
    bytes_ = 0;
    samples_.clear();
}

void TransferProgress::observe(const std::string& label, const std::string& text,
                               std::uint32_t tick)
{
    std::uint64_t n = 0;
    if (is_byte_count_label(label) && parse_count(text, n))
        note_bytes(n, tick);
}

void TransferProgress::note_bytes(std::uint64_t bytes, std::uint32_t tick)
{
    // A count that goes back is a new count (an auto receive's next file).
    if (bytes < bytes_)
        samples_.clear();
    bytes_ = bytes;
    if (!samples_.empty() && samples_.back().bytes == bytes)
        return;
    if (samples_.size() > 1 && tick - samples_.back().tick < sample_spacing_ms)
        samples_.back() = {tick, bytes};
    else
        samples_.push_back({tick, bytes});
    // The oldest sample kept is the last one at least window_ms before the
    // newest: the rate always spans the whole window once there is one.
    while (samples_.size() > 2 && tick - samples_[1].tick >= window_ms)
        samples_.pop_front();
}

int TransferProgress::permille() const
{
    if (total_ == 0)
        return -1;
    if (bytes_ >= total_)
        return 1000;
    return static_cast<int>(bytes_ * 1000 / total_);
}

std::optional<double> TransferProgress::rate(std::uint32_t now) const
{
    if (samples_.size() < 2)
        return std::nullopt;
    const Sample& first = samples_.front();
    const Sample& last = samples_.back();
    std::uint32_t span = last.tick - first.tick;
    if (now - last.tick > stall_ms)
        span = now - first.tick;
    if (span < first_rate_ms)
        return std::nullopt;
    return static_cast<double>(last.bytes - first.bytes) * 1000.0 / span;
}

std::optional<std::uint32_t> TransferProgress::seconds_left(std::uint32_t now) const
{
    if (total_ == 0)
        return std::nullopt;
    if (bytes_ >= total_)
        return 0;
    const std::optional<double> r = rate(now);
    if (!r || *r <= 0)
        return std::nullopt;
    double left = static_cast<double>(total_ - bytes_) / *r;
    // Between two counts the transfer goes on: the time since the last one
    // is already spent, so the figure falls steadily instead of jumping
    // down at each count.
    const std::uint32_t since = now - samples_.back().tick;
    if (since <= stall_ms)
        left -= since / 1000.0;
    if (left < 0)
        left = 0;
    return static_cast<std::uint32_t>(std::ceil(left));
}

std::string rate_text(std::optional<double> bytes_per_second)
{
    if (!bytes_per_second)
        return {};
    return std::to_string(static_cast<std::uint64_t>(std::llround(*bytes_per_second))) + " bytes/s";
}

std::string time_left_text(std::optional<std::uint32_t> seconds)
{
    if (!seconds)
        return {};
    const std::uint32_t s = *seconds;
    char text[40];
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%u:%02u:%02u left", s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%u:%02u left", s / 60, s % 60);
    return text;
}

std::string progress_line_text(const TransferProgress& progress, std::uint32_t now,
                               std::size_t bar_width)
{
    const std::string rate = rate_text(progress.rate(now));
    if (progress.bytes() == 0 && rate.empty())
        return {};
    std::string line;
    const auto add = [&line](const std::string& part) {
        if (!part.empty())
            line += (line.empty() ? "" : "  ") + part;
    };
    const int permille = progress.permille();
    if (permille >= 0) {
        const std::size_t filled = bar_width * static_cast<std::size_t>(permille) / 1000;
        line = "[" + std::string(filled, '#') + std::string(bar_width - filled, '.') + "]";
        char percent[16];
        std::snprintf(percent, sizeof percent, "%3d%%", permille / 10);
        add(percent);
        add(rate);
        add(time_left_text(progress.seconds_left(now)));
    } else {
        add(std::to_string(progress.bytes()) + " bytes");
        add(rate);
    }
    return line;
}

} // namespace kovra
