#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace kovra {

std::uint32_t SystemClock::tick_count()
{
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<std::uint32_t>(ms);
}

void SystemClock::delay(std::uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

LocalTime SystemClock::local_time()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                     tm.tm_hour,        tm.tm_min,     tm.tm_sec};
}

namespace {
SystemClock system_clock;
Clock* current_clock = &system_clock;
} // namespace

Clock& clock_source()
{
    return *current_clock;
}

void set_clock(Clock* c)
{
    current_clock = c ? c : &system_clock;
}

} // namespace kovra
