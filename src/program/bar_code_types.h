#pragma once
// The Bar Code Types dialog's boxes and the bits of barcode_bit_values
// they stand for, in the dialog's order.

#include <array>
#include <cstdint>

namespace kovra {

struct BAR_CODE_TYPE {
    const char* label;
    std::uint16_t mask;
};

// "All" first, then the eleven single types.
extern const std::array<BAR_CODE_TYPE, 12> bar_code_types;

// Exit: bits 0 and 1 kept, bits 4 to 15 from the twelve boxes (in the
// order of bar_code_types), bits 2 and 3 clear.
std::uint16_t bar_code_bits_from_boxes(std::uint16_t bits, const std::array<bool, 12>& checked);

} // namespace kovra
