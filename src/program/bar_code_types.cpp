#include "program/bar_code_types.h"

#include "program/program_model.h"

namespace kovra {

const std::array<BAR_CODE_TYPE, 12> bar_code_types = {{
    {"All", BC_ALL},
    {"Code 39", BC_CODE_39},
    {"UPC-A", BC_UPC_A},
    {"UPC-E", BC_UPC_E},
    {"EAN-13", BC_EAN_13},
    {"EAN-8", BC_EAN_8},
    {"Int 2 of 5", BC_INTERLEAVED_2_OF_5},
    {"Codabar", BC_CODABAR},
    {"Code 128", BC_CODE_128},
    {"Code 93", BC_CODE_93},
    {"MSI/Plessey", BC_MSI_PLESSEY},
    {"Code 11", BC_CODE_11},
}};

std::uint16_t bar_code_bits_from_boxes(std::uint16_t bits, const std::array<bool, 12>& checked)
{
    std::uint16_t out = bits & (BC_AUTO_ADVANCE | BC_APPEND);
    for (std::size_t i = 0; i < bar_code_types.size(); ++i)
        if (checked[i])
            out |= bar_code_types[i].mask;
    return out;
}

} // namespace kovra
