#include "platform/memory_serial_device.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace kovra {

bool MemorySerialDevice::open(const std::string&)
{
    std::lock_guard lock(line_.mutex_);
    MemoryLine::End& e = line_.ends_[end_];
    if (open_ || e.open || line_.refuse_open_)
        return false;
    e.open = true;
    open_ = true;
    return true;
}

bool MemorySerialDevice::configure(const LineSettings& settings)
{
    std::lock_guard lock(line_.mutex_);
    if (!open_ || line_.refuse_settings_)
        return false;
    line_.ends_[end_].settings = settings;
    return true;
}

bool MemorySerialDevice::set_write_limit(unsigned ms)
{
    std::lock_guard lock(line_.mutex_);
    if (!open_)
        return false;
    line_.ends_[end_].write_limit = ms;
    return true;
}

PortStatus MemorySerialDevice::query_status()
{
    std::lock_guard lock(line_.mutex_);
    PortStatus st;
    if (!open_)
        return st;
    MemoryLine::End& e = line_.ends_[end_];
    st.errors = line_.controls_.errors[end_];
    line_.controls_.errors[end_] = 0;
    st.cts_hold = e.settings.rts_cts && !line_.controls_.cts[end_];
    st.xoff_hold = line_.controls_.output_held[end_];
    st.in_queue = e.input.size() - e.input_pos;
    st.out_queue = e.held.size();
    return st;
}

std::size_t MemorySerialDevice::read(std::uint8_t* buffer, std::size_t capacity)
{
    std::lock_guard lock(line_.mutex_);
    MemoryLine::End& e = line_.ends_[end_];
    if (!open_ || line_.controls_.hung_up[end_])
        return 0;
    const std::size_t n = std::min(capacity, e.input.size() - e.input_pos);
    if (n)
        std::memcpy(buffer, e.input.data() + e.input_pos, n);
    e.input_pos += n;
    if (e.input_pos == e.input.size()) {
        e.input.clear();
        e.input_pos = 0;
    }
    return n;
}

std::size_t MemorySerialDevice::write(const std::uint8_t* data, std::size_t size)
{
    std::unique_lock lock(line_.mutex_);
    if (!open_ || line_.controls_.hung_up[end_])
        return 0;
    if (line_.controls_.output_held[end_]) {
        line_.wait(lock, -1, line_.ends_[end_].write_limit);
        if (line_.controls_.output_held[end_] || !open_ || line_.controls_.hung_up[end_])
            return 0;
    }
    line_.send(end_, data, size);
    return size;
}

bool MemorySerialDevice::wait_readable(unsigned ms)
{
    std::unique_lock lock(line_.mutex_);
    if (!open_)
        return false;
    line_.wait(lock, end_, ms);
    const MemoryLine::End& e = line_.ends_[end_];
    return !line_.controls_.hung_up[end_] && e.input.size() > e.input_pos;
}

bool MemorySerialDevice::carrier_detect()
{
    std::lock_guard lock(line_.mutex_);
    return open_ && line_.controls_.carrier[end_];
}

bool MemorySerialDevice::hung_up()
{
    std::lock_guard lock(line_.mutex_);
    return line_.controls_.hung_up[end_];
}

void MemorySerialDevice::close()
{
    std::lock_guard lock(line_.mutex_);
    if (!open_)
        return;
    open_ = false;
    line_.ends_[end_].open = false;
}

MemoryLine::MemoryLine() : clock_(*this) {}

MemoryLine::~MemoryLine() = default;

std::unique_ptr<SerialDevice> MemoryLine::device(int end)
{
    return std::make_unique<MemorySerialDevice>(*this, end & 1);
}

std::uint64_t MemoryLine::now() const
{
    std::lock_guard lock(mutex_);
    return now_;
}

void MemoryLine::set_participants(int n)
{
    std::lock_guard lock(mutex_);
    participants_ = n;
}

void MemoryLine::leave()
{
    std::lock_guard lock(mutex_);
    if (participants_ > 0)
        --participants_;
    advance();
}

void MemoryLine::set_filter(int from, Filter filter)
{
    std::lock_guard lock(mutex_);
    filters_[from & 1] = std::move(filter);
}

void MemoryLine::deliver_at(int to, std::uint64_t at_ms, std::vector<std::uint8_t> bytes)
{
    std::lock_guard lock(mutex_);
    if (at_ms <= now_)
        deliver(to & 1, bytes);
    else
        scheduled_.emplace(at_ms, std::make_pair(to & 1, std::move(bytes)));
}

void MemoryLine::set_carrier(int end, bool on)
{
    std::lock_guard lock(mutex_);
    controls_.carrier[end & 1] = on;
    changed_.notify_all();
}

void MemoryLine::set_cts(int end, bool on)
{
    std::lock_guard lock(mutex_);
    controls_.cts[end & 1] = on;
    if (on)
        release_held(end & 1);
}

void MemoryLine::hold_output(int end, bool on)
{
    std::lock_guard lock(mutex_);
    controls_.output_held[end & 1] = on;
}

void MemoryLine::add_line_error(int end)
{
    std::lock_guard lock(mutex_);
    ++controls_.errors[end & 1];
}

void MemoryLine::hang_up(int end)
{
    std::lock_guard lock(mutex_);
    controls_.hung_up[end & 1] = true;
    changed_.notify_all();
}

void MemoryLine::refuse_open(bool refuse)
{
    std::lock_guard lock(mutex_);
    refuse_open_ = refuse;
}

void MemoryLine::refuse_settings(bool refuse)
{
    std::lock_guard lock(mutex_);
    refuse_settings_ = refuse;
}

std::vector<std::uint8_t> MemoryLine::written_by(int end) const
{
    std::lock_guard lock(mutex_);
    return ends_[end & 1].written;
}

std::vector<std::uint8_t> MemoryLine::delivered_to(int end) const
{
    std::lock_guard lock(mutex_);
    return ends_[end & 1].delivered;
}

LineSettings MemoryLine::settings(int end) const
{
    std::lock_guard lock(mutex_);
    return ends_[end & 1].settings;
}

unsigned MemoryLine::write_limit(int end) const
{
    std::lock_guard lock(mutex_);
    return ends_[end & 1].write_limit;
}

bool MemoryLine::is_open(int end) const
{
    std::lock_guard lock(mutex_);
    return ends_[end & 1].open;
}

bool MemoryLine::ready(const Waiter& w) const
{
    if (now_ >= w.deadline)
        return true;
    if (w.end < 0)
        return false;
    const End& e = ends_[w.end];
    return controls_.hung_up[w.end] || e.input.size() > e.input_pos;
}

void MemoryLine::wait(std::unique_lock<std::mutex>& lock, int end, std::uint64_t ms)
{
    const std::uint64_t far = std::numeric_limits<std::uint64_t>::max() / 2;
    Waiter w{end, now_ + std::min(ms, far)};
    if (ready(w))
        return;
    waiters_.push_back(&w);
    advance();
    changed_.wait(lock, [&] { return ready(w); });
    waiters_.erase(std::find(waiters_.begin(), waiters_.end(), &w));
}

// Time moves only when every side waits; it then jumps to the first moment
// at which something happens: a wait runs out or scheduled bytes arrive.
void MemoryLine::advance()
{
    for (;;) {
        if (static_cast<int>(waiters_.size()) < participants_ || waiters_.empty())
            return;
        if (std::any_of(waiters_.begin(), waiters_.end(), [&](Waiter* w) { return ready(*w); })) {
            changed_.notify_all();
            return;
        }
        std::uint64_t next = std::numeric_limits<std::uint64_t>::max();
        for (Waiter* w : waiters_)
            next = std::min(next, w->deadline);
        if (!scheduled_.empty())
            next = std::min(next, scheduled_.begin()->first);
        now_ = std::max(now_, next);
        while (!scheduled_.empty() && scheduled_.begin()->first <= now_) {
            auto item = std::move(scheduled_.begin()->second);
            scheduled_.erase(scheduled_.begin());
            deliver(item.first, item.second);
        }
    }
}

void MemoryLine::send(int from, const std::uint8_t* data, std::size_t size)
{
    End& e = ends_[from];
    e.written.insert(e.written.end(), data, data + size);
    if (e.settings.rts_cts && !controls_.cts[from]) {
        e.held.insert(e.held.end(), data, data + size);
        return;
    }
    std::vector<std::uint8_t> out;
    out.reserve(size + 8);
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint64_t offset = e.written_count++;
        if (filters_[from])
            filters_[from](data[i], offset, out, controls_);
        else
            out.push_back(data[i]);
    }
    deliver(1 - from, out);
}

void MemoryLine::release_held(int from)
{
    End& e = ends_[from];
    if (e.held.empty())
        return;
    std::vector<std::uint8_t> held;
    held.swap(e.held);
    // Already recorded as written when it was held.
    e.written.resize(e.written.size() - held.size());
    send(from, held.data(), held.size());
}

void MemoryLine::deliver(int to, const std::vector<std::uint8_t>& bytes)
{
    if (bytes.empty())
        return;
    End& e = ends_[to];
    e.input.insert(e.input.end(), bytes.begin(), bytes.end());
    e.delivered.insert(e.delivered.end(), bytes.begin(), bytes.end());
    changed_.notify_all();
}

std::uint32_t MemoryLine::LineClock::tick_count()
{
    std::lock_guard lock(line_.mutex_);
    return static_cast<std::uint32_t>(line_.now_);
}

void MemoryLine::LineClock::delay(std::uint32_t ms)
{
    std::unique_lock lock(line_.mutex_);
    line_.wait(lock, -1, ms);
}

} // namespace kovra
