#pragma once
// The number fields of the setup dialogs: a read-only value with a pair of
// small arrows beside it. What each arrow does, and how the value is shown,
// lives here so it can be tested without a window.

#include <cstdint>
#include <string>

namespace kovra {

// How a number field shows its value.
enum class NumberDisplay {
    decimal,     // 12
    hex_h,       // "%02XH": 0DH
    tenths,      // "%01d.%01ds": tenths of a second as 1.5s
    seconds_off, // " %01ds" (a blank, the digit, s); 0 is "OFF"
    ms2,         // "%02dms": 05ms
    minutes_off, // "%02dm": 05m; 0 is "OFF"
};

// What an arrow does at the end of the range: the value stays and the
// system beep sounds, or it jumps to the other end.
enum class AtLimit { beep, wrap };

struct NumberFieldSpec {
    NumberDisplay display = NumberDisplay::decimal;
    int step = 1;
    int min = 0;
    int max = 99;
    AtLimit at_limit = AtLimit::beep;
    // The user termination character: only 0..127, 140..155 and 240..249
    // are terminal characters; the arrows skip the two gaps.
    bool termination_bands = false;
};

// True when the arrows can reach value: inside the range, on the step grid
// counted from min, and (for the termination character) inside a band.
bool number_value_reachable(const NumberFieldSpec& desc, int value);

struct StepResult {
    int value = 0;
    bool beeped = false; // the caller sounds the system beep
};

// One press of the upper (direction > 0) or lower (direction < 0) arrow.
// A value the arrows cannot reach (read from a file) moves to the nearest
// reachable value in the arrow's direction; when there is none that way the
// limit rule applies as it does at the end of the range.
StepResult step_number(const NumberFieldSpec& desc, int value, int direction);

// The value in the field's display form. Values outside the range are shown
// in the same form, so the user sees what the file holds.
std::string format_number(const NumberFieldSpec& desc, int value);

} // namespace kovra
