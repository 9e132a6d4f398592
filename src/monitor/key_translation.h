#pragma once
// The monitor's notation for what arrives: a released PC key (by its
// virtual-key code, with the modifiers held) or one byte received from the
// terminal becomes a text such as {CR}, {F1}, {PgUp}, {Ctrl A} or a
// printable character as itself. Both sources share the notation so that a
// wedge's keystrokes and the serial line can be compared.

#include <cstdint>
#include <string>

namespace kovra {

class MonitorLines;

// Virtual-key codes of the PC keys (the US layout's keys by position):
// 8 Backspace, 13 Enter, 33 Page Up, 48..57 digits, 65..90 letters,
// 96..111 the keypad, 112..135 F1..F24, 186..222 the punctuation keys.
namespace vk {
constexpr std::uint32_t back = 8, tab = 9, clear = 12, enter = 13, shift = 16, control = 17,
                        menu = 18, pause = 19, capital = 20, escape = 27, space = 32, prior = 33,
                        next = 34, end = 35, home = 36, left = 37, up = 38, right = 39, down = 40,
                        select = 41, execute = 43, snapshot = 44, insert = 45, del = 46, help = 47,
                        numpad0 = 96, multiply = 106, add = 107, separator = 108, subtract = 109,
                        decimal = 110, divide = 111, f1 = 112, f24 = 135, numlock = 144,
                        scroll = 145, oem_1 = 186, oem_plus = 187, oem_comma = 188, oem_minus = 189,
                        oem_period = 190, oem_2 = 191, oem_3 = 192, oem_4 = 219, oem_5 = 220,
                        oem_6 = 221, oem_7 = 222;
} // namespace vk

// The text of a released PC key; empty when the key shows nothing (Num
// Lock, Caps Lock, and the modifier keys themselves). Wrapped as
// {Ctrl ...}, {Alt ...} or {Ctrl Alt ...} when Ctrl or Alt is held; Shift
// alone never wraps. caps_lock flips the case of the letters.
std::string winkey_text(std::uint32_t vKey, bool shift, bool alt, bool control, bool caps_lock);

// The terminal's announced modifiers, switched by its codes.
struct SerialModifiers {
    std::uint8_t serial_ctrl_on = 0;
    std::uint8_t serial_alt_on = 0;
};

// The text of one received byte with the function-key and special-key
// encodings given (0 to 3 each); empty for the modifier and silent codes,
// which may switch mods instead. The text is wrapped while the terminal's
// Ctrl or Alt is on.
std::string serkey_text(std::uint8_t byte, std::uint32_t func_keys, std::uint32_t special_keys,
                        SerialModifiers& mods);

// The same, handed to write_string: the key with the modifier states given;
// the byte with monitor's settings and its terminal modifier state.
void write_winkey(MonitorLines& lines, std::uint32_t vKey, bool shift, bool alt, bool control,
                  bool caps_lock);
void write_serkey(MonitorLines& lines, std::uint8_t byte);

} // namespace kovra
