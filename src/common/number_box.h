#pragma once
// Rules of the digit-only number boxes and their spin arrows.

#include <cstdint>
#include <string>

namespace kovra {

// Whether a typed character is taken by a number box: the digits 0 to 9
// and Backspace. Anything else is refused with a beep.
constexpr bool number_box_accepts(char32_t c)
{
    return (c >= U'0' && c <= U'9') || c == U'\b';
}

// The box's text as an unsigned number: its leading digits, 0 when it has
// none (an empty box reads as 0). Values too large for 32 bits saturate.
unsigned number_box_value(const std::string& text);

// What the model stores from a box: the low 8 bits of the number typed.
std::uint8_t number_box_byte(const std::string& text);

// The spin arrows. Up adds 1, or goes to the minimum when the value is at
// the maximum or outside the range; down subtracts 1, or goes to the
// maximum when the value is at the minimum or outside the range.
int spin_up(int value, int minimum, int maximum);
int spin_down(int value, int minimum, int maximum);

} // namespace kovra
