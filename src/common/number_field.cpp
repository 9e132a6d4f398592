#include "common/number_field.h"

#include <cstdio>

namespace kovra {

namespace {

bool in_termination_band(int v)
{
    return (v >= 0 && v <= 127) || (v >= 140 && v <= 155) || (v >= 240 && v <= 249);
}

// The option bytes are unsigned bytes, so every search stays inside 0..255.
constexpr int byte_max = 255;

} // namespace

bool number_value_reachable(const NumberFieldSpec& desc, int value)
{
    if (value < desc.min || value > desc.max)
        return false;
    if (desc.step > 1 && (value - desc.min) % desc.step != 0)
        return false;
    if (desc.termination_bands && !in_termination_band(value))
        return false;
    return true;
}

StepResult step_number(const NumberFieldSpec& desc, int value, int direction)
{
    StepResult r{value, false};
    if (direction == 0)
        return r;
    const int dir = direction > 0 ? 1 : -1;
    for (int v = value + dir; v >= 0 && v <= byte_max; v += dir) {
        if (number_value_reachable(desc, v)) {
            r.value = v;
            return r;
        }
    }
    // Nothing further that way: the end of the range.
    if (desc.at_limit == AtLimit::wrap) {
        // The other end is the lowest or highest reachable value.
        const int start = dir > 0 ? desc.min : desc.max;
        for (int v = start; v >= desc.min && v <= desc.max; v += dir) {
            if (number_value_reachable(desc, v)) {
                r.value = v;
                return r;
            }
        }
        return r;
    }
    r.beeped = true;
    return r;
}

std::string format_number(const NumberFieldSpec& desc, int value)
{
    char buf[32];
    switch (desc.display) {
    case NumberDisplay::decimal:
        std::snprintf(buf, sizeof buf, "%d", value);
        break;
    case NumberDisplay::hex_h:
        std::snprintf(buf, sizeof buf, "%02XH", static_cast<unsigned>(value));
        break;
    case NumberDisplay::tenths:
        std::snprintf(buf, sizeof buf, "%01d.%01ds", value / 10, value % 10);
        break;
    case NumberDisplay::seconds_off:
        if (value == 0)
            return "OFF";
        std::snprintf(buf, sizeof buf, " %01ds", value);
        break;
    case NumberDisplay::ms2:
        std::snprintf(buf, sizeof buf, "%02dms", value);
        break;
    case NumberDisplay::minutes_off:
        if (value == 0)
            return "OFF";
        std::snprintf(buf, sizeof buf, "%02dm", value);
        break;
    }
    return buf;
}

} // namespace kovra
