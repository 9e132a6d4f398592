#pragma once
// Shared by the communications tests: a fixture with a cable in memory and
// its clock in force, a view that records what a transfer shows and can
// press Cancel, two transfers run against each other, and the faults a
// cable can put on the line.

#include "comm/comm_setup.h"
#include "comm/comm_state.h"
#include "comm/transfer_view.h"
#include "comm/xmodem.h"
#include "platform/clock.h"
#include "platform/memory_serial_device.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kovra::test {

inline std::vector<std::uint8_t> pattern_bytes(std::size_t size, unsigned seed = 1)
{
    std::vector<std::uint8_t> v(size);
    std::uint32_t x = seed * 2654435761u + 12345;
    for (auto& b : v) {
        x = x * 1103515245u + 12345;
        b = static_cast<std::uint8_t>(x >> 16);
    }
    // Never end in 0x00: a plain file's trailing zero bytes are padding.
    if (!v.empty() && v.back() == 0)
        v.back() = 0x5A;
    return v;
}

// Records every field and the action text; presses Cancel when asked to.
class RecordingView : public TransferView {
public:
    void show_value(const std::string& label, const std::string& text) override
    {
        std::lock_guard lock(mutex_);
        values.push_back({label, text});
    }
    void set_action_text(const std::string& text) override
    {
        std::lock_guard lock(mutex_);
        actions.push_back(text);
    }
    bool cancel_pressed() override
    {
        ++polls;
        return cancel_when && cancel_when(*this);
    }
    void show_note(const std::string& text) override
    {
        std::lock_guard lock(mutex_);
        note = text;
    }
    int ask_phone_number(std::string& number) override
    {
        ++phone_asks;
        if (!phone_answer)
            return 0;
        number = *phone_answer;
        return 1;
    }
    std::string last(const std::string& label) const
    {
        std::lock_guard lock(mutex_);
        for (auto it = values.rbegin(); it != values.rend(); ++it)
            if (it->first == label)
                return it->second;
        return {};
    }
    bool showed(const std::string& label, const std::string& text) const
    {
        std::lock_guard lock(mutex_);
        for (const auto& v : values)
            if (v.first == label && v.second == text)
                return true;
        return false;
    }

    std::vector<std::pair<std::string, std::string>> values;
    std::vector<std::string> actions;
    std::function<bool(RecordingView&)> cancel_when;
    long polls = 0;
    std::string note; // the last note shown
    // What the Phone Number dialog is answered with; none: Cancel.
    std::optional<std::string> phone_answer;
    int phone_asks = 0;

private:
    mutable std::mutex mutex_;
};

class CommTest : public ::testing::Test {
protected:
    CommTest()
    {
        reset_comm_state();
        set_clock(&line->clock());
    }
    ~CommTest() override
    {
        set_clock(nullptr);
        reset_comm_state();
    }

    // A new cable, for the next case of a table.
    void fresh_line()
    {
        line = std::make_unique<MemoryLine>();
        set_clock(&line->clock());
    }

    // Runs the two sides at once, each on its own end of the line, the way
    // a terminal and this program face each other.
    void run_both(const std::function<void(SerialDevice&)>& side0,
                  const std::function<void(SerialDevice&)>& side1)
    {
        auto d0 = line->device(0);
        auto d1 = line->device(1);
        ASSERT_TRUE(d0->open("mem0"));
        ASSERT_TRUE(d1->open("mem1"));
        line->set_participants(2);
        std::thread t0([&] {
            side0(*d0);
            line->leave();
        });
        std::thread t1([&] {
            side1(*d1);
            line->leave();
        });
        t0.join();
        t1.join();
        line->set_participants(1);
    }

    // Runs one side alone; the other end stays silent unless bytes were
    // scheduled for it.
    void run_alone(int end, const std::function<void(SerialDevice&)>& side)
    {
        auto d = line->device(end);
        ASSERT_TRUE(d->open("mem"));
        line->set_participants(1);
        side(*d);
    }

    FreshSettings settings;
    TempDir dir;
    ScriptedPrompts prompts;
    std::unique_ptr<MemoryLine> line = std::make_unique<MemoryLine>();
};

// Faults, as filters on what one end writes.
inline MemoryLine::Filter drop_byte_at(std::uint64_t at)
{
    return [at](std::uint8_t b, std::uint64_t off, std::vector<std::uint8_t>& out,
                MemoryLineControls&) {
        if (off != at)
            out.push_back(b);
    };
}

inline MemoryLine::Filter change_byte_at(std::uint64_t at, std::uint8_t to)
{
    return [at, to](std::uint8_t b, std::uint64_t off, std::vector<std::uint8_t>& out,
                    MemoryLineControls&) { out.push_back(off == at ? to : b); };
}

inline MemoryLine::Filter flip_byte_at(std::uint64_t at)
{
    return [at](std::uint8_t b, std::uint64_t off, std::vector<std::uint8_t>& out,
                MemoryLineControls&) { out.push_back(off == at ? b ^ 0x40 : b); };
}

inline MemoryLine::Filter insert_after(std::uint64_t at, std::vector<std::uint8_t> extra)
{
    return [at, extra](std::uint8_t b, std::uint64_t off, std::vector<std::uint8_t>& out,
                       MemoryLineControls&) {
        out.push_back(b);
        if (off == at)
            out.insert(out.end(), extra.begin(), extra.end());
    };
}

// Repeats bytes [from, to] of the stream once more after `to`.
inline MemoryLine::Filter repeat_range(std::uint64_t from, std::uint64_t to)
{
    auto copy = std::make_shared<std::vector<std::uint8_t>>();
    return [from, to, copy](std::uint8_t b, std::uint64_t off, std::vector<std::uint8_t>& out,
                            MemoryLineControls&) {
        out.push_back(b);
        if (off >= from && off <= to)
            copy->push_back(b);
        if (off == to)
            out.insert(out.end(), copy->begin(), copy->end());
    };
}

inline MemoryLine::Filter carrier_lost_at(std::uint64_t at)
{
    return [at](std::uint8_t b, std::uint64_t off, std::vector<std::uint8_t>& out,
                MemoryLineControls& line) {
        if (off >= at) {
            line.carrier[0] = line.carrier[1] = false;
            return;
        }
        out.push_back(b);
    };
}

// XMODEM-CRC packet n (from 1) begins at this offset of the sender's output.
constexpr std::uint64_t crc_packet_at(std::uint64_t n)
{
    return (n - 1) * 133;
}

} // namespace kovra::test

namespace kovra::test {

// A hand-written peer's view of its end: wait for bytes, send bytes.
class Peer {
public:
    explicit Peer(SerialDevice& port) : port_(port) {}
    // The next byte within ms of line time, or -1.
    int next(std::uint32_t ms)
    {
        Clock& c = clock_source();
        const std::uint32_t start = c.tick_count();
        for (;;) {
            std::uint8_t b = 0;
            if (port_.read(&b, 1) == 1)
                return b;
            const std::uint32_t elapsed = c.tick_count() - start;
            if (elapsed >= ms)
                return -1;
            port_.wait_readable(ms - elapsed);
        }
    }
    // Waits for this byte, skipping others; false when it did not come.
    bool expect(std::uint8_t want, std::uint32_t ms)
    {
        Clock& c = clock_source();
        const std::uint32_t start = c.tick_count();
        for (;;) {
            const std::uint32_t elapsed = c.tick_count() - start;
            if (elapsed >= ms)
                return false;
            const int b = next(ms - elapsed);
            if (b < 0)
                return false;
            if (b == want)
                return true;
        }
    }
    void send(const std::vector<std::uint8_t>& bytes) { port_.write(bytes.data(), bytes.size()); }
    void send(std::uint8_t b) { port_.write(&b, 1); }
    // Throws away what has arrived and not been read.
    void drain()
    {
        std::uint8_t b = 0;
        while (port_.read(&b, 1) == 1) {
        }
    }
    std::uint32_t now() { return clock_source().tick_count(); }

private:
    SerialDevice& port_;
};

inline std::vector<std::uint8_t> crc_packet(std::uint32_t number,
                                            const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> block(128, 0);
    std::copy(data.begin(),
              data.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(128, data.size())),
              block.begin());
    std::vector<std::uint8_t> p(133);
    xmodem::build_packet(p.data(), number, block.data(), true);
    return p;
}

} // namespace kovra::test
