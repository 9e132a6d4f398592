// The upgrade file check on arbitrary file content: the file read in its
// 4096-byte pieces, the bytes fed in pieces of any size, and a plain
// computation of the rule must all agree, whatever the length.

#include "comm/flash_upgrade.h"
#include "comm/xmodem_crc.h"
#include "fuzz_files.h"

#include <cstdint>

namespace {

// The rule written out directly: an image of at least one byte between the
// 4-byte head and the 2-byte CRC, high byte first.
int plain_rule(const std::uint8_t* data, std::size_t size)
{
    if (size <= 6)
        return 0;
    const std::uint16_t crc = kovra::crc_update(data + 4, size - 6, 0);
    const std::uint16_t stored = static_cast<std::uint16_t>((data[size - 2] << 8) | data[size - 1]);
    return crc == stored ? 1 : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const int want = plain_rule(data, size);
    if (kovra::isflash_bytes(data, size) != want)
        __builtin_trap();
    // Pieces whose sizes come from the first byte, so that the CRC's two
    // bytes fall across every kind of boundary.
    kovra::FlashFileCheck pieces;
    const std::size_t step = size ? 1 + data[0] % 7 : 1;
    for (std::size_t at = 0; at < size; at += step)
        pieces.feed(data + at, size - at < step ? size - at : step);
    if ((pieces.valid() ? 1 : 0) != want || pieces.size() != size)
        __builtin_trap();
    if (size % 4 == 1) {
        // One input in four through a file, read as the window reads it.
        const auto tmp = kovra::fuzz::input_file(data, size);
        if (!tmp)
            return 0;
        if (kovra::isflash_file(tmp->path()) != want)
            __builtin_trap();
    }
    return 0;
}
