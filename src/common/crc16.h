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

// The CRC of A followed by B from the CRCs of A and of B (each folded from
// 0) and B's length, so that parts of a large image can be summed apart, at
// the same time, and joined: crc_16_run(0, AB, |AB|) equals
// crc_16_combine(crc_16_run(0, A, |A|), crc_16_run(0, B, |B|), |B|).
std::uint16_t crc_16_combine(std::uint16_t crc_a, std::uint16_t crc_b, std::uint64_t length_b);

} // namespace kovra
