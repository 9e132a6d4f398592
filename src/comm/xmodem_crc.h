#pragma once
// The CRC of XMODEM packets and flash files: CRC-16 with the polynomial
// 0x1021, most significant bit first, from 0, one table lookup per byte.

#include <array>
#include <cstddef>
#include <cstdint>

namespace kovra {

namespace detail {
constexpr std::array<std::uint16_t, 256> make_crctab()
{
    std::array<std::uint16_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i << 8;
        for (int b = 0; b < 8; ++b)
            crc = (crc & 0x8000) ? ((crc << 1) ^ 0x1021) : (crc << 1);
        t[i] = static_cast<std::uint16_t>(crc & 0xFFFF);
    }
    return t;
}
} // namespace detail

inline constexpr std::array<std::uint16_t, 256> crctab = detail::make_crctab();

// Folds one byte into the running value.
constexpr std::uint16_t crc_update(std::uint8_t data, std::uint16_t checksum)
{
    return static_cast<std::uint16_t>((checksum << 8) ^ crctab[(checksum >> 8) ^ data]);
}

constexpr std::uint16_t crc_update(const std::uint8_t* data, std::size_t size,
                                   std::uint16_t checksum = 0)
{
    for (std::size_t i = 0; i < size; ++i)
        checksum = crc_update(data[i], checksum);
    return checksum;
}

static_assert(crctab[1] == 0x1021);

} // namespace kovra
