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

} // namespace kovra
