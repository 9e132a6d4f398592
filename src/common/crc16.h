#pragma once
// The CRC-16 of every system file: polynomial 0x1021 from 0, most
// significant bit first (CRC-16/XMODEM).

#include <cstddef>
#include <cstdint>

namespace kovra {

// Folds one byte into the running CRC and returns the new value.
std::uint16_t crc_16(std::uint8_t c, std::uint16_t checksum);

// The same CRC folded over n bytes at once, through tables built from
// crc_16 (eight bytes a step). crc_16_run(crc, p, n) equals n calls of crc_16.
std::uint16_t crc_16_run(std::uint16_t crc, const std::uint8_t* p, std::size_t n);

} // namespace kovra
