#include "program/checksum.h"

#include "platform/prompts.h"
#include "platform/temp_file.h"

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

bool covered(std::size_t offset, int checksum_type)
{
    switch (checksum_type) {
    case checksum_program:
        return offset >= 5;
    case checksum_header_slot:
        return offset != 4 && offset != 20 && offset != 21;
    default:
        return true;
    }
}

// The same computation, with the progress bar moved every few kilobytes.
std::uint16_t checksum_with_progress(const std::uint8_t* data, std::size_t size, std::size_t end,
                                     int checksum_type, ProgressScope* progress)
{
    std::uint16_t crc = 0;
    const std::size_t stop = end < size ? end : size;
    for (std::size_t i = 0; i < stop; ++i) {
        if (covered(i, checksum_type))
            crc = crc_16(data[i], crc);
        if (progress && (i & 0x0FFF) == 0)
            progress->update(static_cast<long>(i));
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
