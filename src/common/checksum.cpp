#include "common/checksum.h"

#include "common/byte_order.h"
#include "common/crc16.h"
#include "platform/prompts.h"

#include <algorithm>

namespace kovra {

namespace {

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
            crc = crc_16_run(crc, data + from, to - from);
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
