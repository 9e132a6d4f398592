#include "program/checksum.h"

#include "platform/prompts.h"
#include "platform/temp_file.h"

#include <algorithm>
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

void swap_word(std::uint16_t& value)
{
    value = static_cast<std::uint16_t>((value >> 8) | (value << 8));
}

void swap_long(std::uint32_t& value)
{
    value = ((value & 0x000000FFu) << 24) | ((value & 0x0000FF00u) << 8) |
            ((value & 0x00FF0000u) >> 8) | ((value & 0xFF000000u) >> 24);
}

void append_be16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void append_be32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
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

std::uint16_t crc_run(std::uint16_t crc, const std::uint8_t* p, std::size_t n)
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

// The covered bytes of data[0 .. end-1], taken in the runs between the
// skipped offsets, with the progress bar moved every 64 KiB.
std::uint16_t checksum_with_progress(const std::uint8_t* data, std::size_t size, std::size_t end,
                                     int checksum_type, ProgressScope* progress)
{
    const std::size_t stop = end < size ? end : size;
    struct Run {
        std::size_t from, to;
    };
    std::vector<Run> runs;
    if (checksum_type == checksum_program)
        runs = {{5, stop}};
    else if (checksum_type == checksum_header_slot)
        runs = {{0, 4}, {5, 20}, {22, stop}};
    else
        runs = {{0, stop}};
    std::uint16_t crc = 0;
    constexpr std::size_t step = 64 * 1024;
    for (const Run& r : runs) {
        for (std::size_t from = r.from; from < std::min(r.to, stop); from += step) {
            const std::size_t to = std::min({r.to, stop, from + step});
            crc = crc_run(crc, data + from, to - from);
            if (progress)
                progress->update(static_cast<long>(to));
        }
    }
    return crc;
}

} // namespace

std::uint16_t compute_checksum(const std::uint8_t* data, std::size_t size, std::size_t end,
                               int checksum_type)
{
    return checksum_with_progress(data, size, end, checksum_type, nullptr);
}

bool append_checksum(std::vector<std::uint8_t>& image, int checksum_type)
{
    const std::uint16_t crc =
        compute_checksum(image.data(), image.size(), image.size(), checksum_type);
    if (checksum_type == checksum_header_slot) {
        if (image.size() < 22)
            return false;
        image[20] = static_cast<std::uint8_t>(crc >> 8);
        image[21] = static_cast<std::uint8_t>(crc);
        return true;
    }
    append_be16(image, crc);
    return true;
}

bool write_checksum(const std::string& file_name, int checksum_type)
{
    auto image = read_whole_file(file_name);
    if (!image || !append_checksum(*image, checksum_type))
        return false;
    return write_file_atomically(file_name, *image);
}

bool isvalid_checksum(const std::vector<std::uint8_t>& file, int checksum_type)
{
    const std::uint32_t L = file.size() >= 4 ? read_be32(file.data()) : 0;
    ProgressScope progress("Open File Checksum", "Verifying Checksum", static_cast<long>(L));
    if (file.size() < 4)
        return false;
    std::size_t stored_at = checksum_type == checksum_header_slot ? 20 : L;
    // What L names must be in the file, and so must the stored checksum.
    if (L > file.size() || stored_at + 2 > file.size())
        return false;
    const std::uint16_t crc =
        checksum_with_progress(file.data(), file.size(), L, checksum_type, &progress);
    progress.update(static_cast<long>(L));
    return crc == read_be16(file.data() + stored_at);
}

} // namespace kovra
