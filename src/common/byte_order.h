#pragma once
// The big-endian order in which every file format of the terminal stores
// its numbers.

#include <cstdint>
#include <vector>

namespace kovra {

// Reverse the byte order in place.
void swap_word(std::uint16_t& value);
void swap_long(std::uint32_t& value);

// Big-endian reads from a buffer; the caller checks the bounds first.
inline std::uint16_t read_be16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}
inline std::uint32_t read_be32(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}
void append_be16(std::vector<std::uint8_t>& out, std::uint16_t v);
void append_be32(std::vector<std::uint8_t>& out, std::uint32_t v);

} // namespace kovra
