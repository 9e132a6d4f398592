#pragma once
// Time as the transfers and the modem see it. Everything that waits or
// measures time does it through this interface, so tests can run long
// timeouts in an instant with a fake clock.

#include <cstdint>

namespace kovra {

struct LocalTime {
    int year = 0;   // e.g. 2026
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    int hour = 0;   // 0..23
    int minute = 0; // 0..59
    int second = 0; // 0..59
};

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; wraps like a 32-bit counter.
    virtual std::uint32_t tick_count() = 0;
    // A fixed pause that does not poll the user interface.
    virtual void delay(std::uint32_t ms) = 0;
    virtual LocalTime local_time() = 0;
};

// The steady system clock and the local calendar time.
class SystemClock : public Clock {
public:
    std::uint32_t tick_count() override;
    void delay(std::uint32_t ms) override;
    LocalTime local_time() override;
};

// A clock that only moves when told to; delay() moves it by the pause.
class FakeClock : public Clock {
public:
    std::uint32_t tick_count() override { return now_; }
    void delay(std::uint32_t ms) override { now_ += ms; }
    LocalTime local_time() override { return time_; }
    void advance(std::uint32_t ms) { now_ += ms; }
    void set_local_time(const LocalTime& t) { time_ = t; }

private:
    std::uint32_t now_ = 0;
    LocalTime time_{2026, 1, 1, 12, 0, 0};
};

Clock& clock_source();
void set_clock(Clock* c); // nullptr goes back to the system clock

} // namespace kovra
