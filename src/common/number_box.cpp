#include "common/number_box.h"

#include <limits>

namespace kovra {

unsigned number_box_value(const std::string& text)
{
    unsigned long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > std::numeric_limits<unsigned>::max())
            return std::numeric_limits<unsigned>::max();
    }
    return static_cast<unsigned>(value);
}

std::uint8_t number_box_byte(const std::string& text)
{
    return static_cast<std::uint8_t>(number_box_value(text) & 0xFF);
}

int spin_up(int value, int minimum, int maximum)
{
    if (value >= maximum || value < minimum)
        return minimum;
    return value + 1;
}

int spin_down(int value, int minimum, int maximum)
{
    if (value <= minimum || value > maximum)
        return maximum;
    return value - 1;
}

} // namespace kovra
