#pragma once
// Two serial devices joined by a cable held in memory, for tests and fuzz
// targets. The line has its own time: a clock that stands still while
// either side works and jumps forward when every side waits, so a
// 60-second timeout passes in an instant and two transfers running in two
// threads see the same, repeatable time. The cable can lose the carrier,
// drop CTS, report line errors and drop, change or add bytes.

#include "platform/clock.h"
#include "platform/serial_device.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace kovra {

class MemoryLine;

// What a fault filter may change while a byte crosses the line.
struct MemoryLineControls {
    bool carrier[2] = {true, true}; // as each end sees it
    bool cts[2] = {true, true};     // as each end sees it
    unsigned errors[2] = {0, 0};    // line errors waiting for each end's query
    bool hung_up[2] = {false, false};
    // The line takes none of this end's bytes, as with an XOFF that never
    // ends: its status shows the hold, and a write waits out the write
    // limit and takes nothing.
    bool output_held[2] = {false, false};
};

class MemorySerialDevice : public SerialDevice {
public:
    MemorySerialDevice(MemoryLine& line, int end) : line_(line), end_(end) {}
    ~MemorySerialDevice() override { close(); }

    bool open(const std::string& path) override;
    bool configure(const LineSettings& settings) override;
    bool set_write_limit(unsigned ms) override;
    PortStatus query_status() override;
    std::size_t read(std::uint8_t* buffer, std::size_t capacity) override;
    std::size_t write(const std::uint8_t* data, std::size_t size) override;
    bool wait_readable(unsigned ms) override;
    bool carrier_detect() override;
    bool hung_up() override;
    void close() override;
    bool is_open() const override { return open_; }

private:
    MemoryLine& line_;
    int end_;
    bool open_ = false;
};

class MemoryLine {
public:
    // Called for every byte that end `from` writes, with its position in
    // that end's output; appends what the other end receives instead (the
    // byte itself when nothing is wrong) and may change the line.
    using Filter = std::function<void(std::uint8_t byte, std::uint64_t offset,
                                      std::vector<std::uint8_t>& out, MemoryLineControls& line)>;

    MemoryLine();
    ~MemoryLine();
    MemoryLine(const MemoryLine&) = delete;
    MemoryLine& operator=(const MemoryLine&) = delete;

    // A device for end 0 or 1; any number of them may exist, but only one
    // per end can be open at a time.
    std::unique_ptr<SerialDevice> device(int end);
    // The line's time. Install it with set_clock for the code under test.
    Clock& clock() { return clock_; }
    std::uint64_t now() const;

    // How many threads take part: time moves only when all of them wait.
    // Set it before the threads start; each calls leave() when it is done.
    void set_participants(int n);
    void leave();

    void set_filter(int from, Filter filter);
    // Bytes that reach end `to` at the given time of the line.
    void deliver_at(int to, std::uint64_t at_ms, std::vector<std::uint8_t> bytes);
    void set_carrier(int end, bool on);
    void set_cts(int end, bool on);
    void hold_output(int end, bool on);
    void add_line_error(int end);
    void hang_up(int end);
    // Makes the next opens or configurations fail.
    void refuse_open(bool refuse);
    void refuse_settings(bool refuse);

    // Everything an end wrote (before any fault) and everything it was
    // given to read.
    std::vector<std::uint8_t> written_by(int end) const;
    std::vector<std::uint8_t> delivered_to(int end) const;
    // The settings an end was last configured with.
    LineSettings settings(int end) const;
    unsigned write_limit(int end) const;
    bool is_open(int end) const;

private:
    friend class MemorySerialDevice;

    struct Waiter {
        int end; // -1: a pause that no input ends
        std::uint64_t deadline;
    };
    struct End {
        std::vector<std::uint8_t> input; // waiting to be read
        std::size_t input_pos = 0;
        std::vector<std::uint8_t> held; // written while CTS is off
        std::vector<std::uint8_t> written;
        std::vector<std::uint8_t> delivered;
        std::uint64_t written_count = 0;
        LineSettings settings;
        unsigned write_limit = 0;
        bool open = false;
    };
    class LineClock : public Clock {
    public:
        explicit LineClock(MemoryLine& line) : line_(line) {}
        std::uint32_t tick_count() override;
        void delay(std::uint32_t ms) override;
        LocalTime local_time() override { return LocalTime{2026, 1, 1, 12, 0, 0}; }

    private:
        MemoryLine& line_;
    };

    bool ready(const Waiter& w) const;
    void wait(std::unique_lock<std::mutex>& lock, int end, std::uint64_t ms);
    void advance();
    void send(int from, const std::uint8_t* data, std::size_t size);
    void release_held(int from);
    void deliver(int to, const std::vector<std::uint8_t>& bytes);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t now_ = 0;
    int participants_ = 1;
    std::vector<Waiter*> waiters_;
    std::multimap<std::uint64_t, std::pair<int, std::vector<std::uint8_t>>> scheduled_;
    End ends_[2];
    MemoryLineControls controls_;
    Filter filters_[2];
    bool refuse_open_ = false;
    bool refuse_settings_ = false;
    LineClock clock_;
};

} // namespace kovra
