#include "common/crc16.h"

#include <array>

namespace kovra {

std::uint16_t crc_16(std::uint8_t c, std::uint16_t checksum)
{
    unsigned crc = checksum;
    unsigned byte = c;
    for (int i = 0; i < 8; ++i) {
        const bool differ = ((crc ^ (byte << 8)) & 0x8000) != 0;
        crc = (crc << 1) & 0xFFFF;
        byte = (byte << 1) & 0xFF;
        if (differ)
            crc ^= 0x1021;
    }
    return static_cast<std::uint16_t>(crc);
}

namespace {

// crc_16 folded over all 256 byte values once, and the same tables for the
// effect of a byte followed by k zero bytes, so whole files are summed eight
// bytes per step instead of eight shifts per byte.
using CrcTables = std::array<std::array<std::uint16_t, 256>, 8>;

const CrcTables& crc_tables()
{
    static const CrcTables tables = [] {
        CrcTables t{};
        for (unsigned b = 0; b < 256; ++b)
            t[0][b] = crc_16(static_cast<std::uint8_t>(b), 0);
        for (std::size_t k = 1; k < 8; ++k)
            for (unsigned b = 0; b < 256; ++b)
                t[k][b] = static_cast<std::uint16_t>((t[k - 1][b] << 8) ^ t[0][t[k - 1][b] >> 8]);
        return t;
    }();
    return tables;
}

} // namespace

std::uint16_t crc_16_run(std::uint16_t crc, const std::uint8_t* p, std::size_t n)
{
    const CrcTables& t = crc_tables();
    while (n >= 8) {
        const unsigned b0 = p[0] ^ (crc >> 8);
        const unsigned b1 = p[1] ^ (crc & 0xFF);
        crc = static_cast<std::uint16_t>(t[7][b0] ^ t[6][b1] ^ t[5][p[2]] ^ t[4][p[3]] ^
                                         t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]]);
        p += 8;
        n -= 8;
    }
    for (std::size_t i = 0; i < n; ++i)
        crc = static_cast<std::uint16_t>((crc << 8) ^ t[0][((crc >> 8) ^ p[i]) & 0xFF]);
    return crc;
}

namespace {

// The product of two remainders modulo the CRC's polynomial x^16 + 0x1021.
std::uint16_t multiply_mod(std::uint16_t a, std::uint16_t b)
{
    unsigned product = 0;
    unsigned x = a;
    for (int bit = 15; bit >= 0; --bit) {
        // Horner's rule from b's top bit: product = product * x + bit * a.
        product <<= 1;
        if (product & 0x10000)
            product ^= 0x11021;
        if (b & (1u << bit))
            product ^= x;
    }
    return static_cast<std::uint16_t>(product);
}

} // namespace

std::uint16_t crc_16_combine(std::uint16_t crc_a, std::uint16_t crc_b, std::uint64_t length_b)
{
    // Folding a byte b from the register r gives (r * x^8 + b * x^16) mod P:
    // linear in r, so the register A leaves behind is carried through B's
    // bytes as through zeros, r * x^(8 |B|) mod P, and added to B's own CRC.
    std::uint16_t power = 1;      // x^0
    std::uint16_t square = 0x100; // x^8
    for (std::uint64_t n = length_b; n; n >>= 1) {
        if (n & 1)
            power = multiply_mod(power, square);
        square = multiply_mod(square, square);
    }
    return static_cast<std::uint16_t>(multiply_mod(crc_a, power) ^ crc_b);
}

} // namespace kovra
