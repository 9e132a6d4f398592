#include "comm/system_file_walk.h"

namespace kovra {

void SystemFileWalk::feed(const std::uint8_t* data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i, ++offset_) {
        if (stopped_)
            continue;
        const std::uint64_t at = offset_ - member_start_;
        if (at < 5) {
            header_[at] = data[i];
            if (at == 4) {
                const std::uint64_t stated = (std::uint64_t{header_[0]} << 24) |
                                             (std::uint64_t{header_[1]} << 16) |
                                             (std::uint64_t{header_[2]} << 8) | header_[3];
                const char kind = static_cast<char>(header_[4]);
                std::uint64_t length = 0;
                if (kind == 'I' || kind == 'S')
                    length = stated + 2;
                else if (kind == 'R')
                    length = stated;
                // A member shorter than its own header cannot be one.
                if (length < 5) {
                    stopped_ = true;
                    continue;
                }
                member_end_ = member_start_ + length;
            }
        }
        if (member_end_ != 0 && offset_ + 1 == member_end_) {
            last_end_ = member_end_;
            member_start_ = member_end_;
            member_end_ = 0;
        }
    }
}

std::size_t last_block_keep(const SystemFileWalk& walk, const std::uint8_t* last_block,
                            std::size_t block_size)
{
    const std::uint64_t total = walk.size();
    const std::uint64_t block_start = total >= block_size ? total - block_size : 0;
    if (const auto end = walk.end(); end && *end >= block_start && *end <= total) {
        const std::size_t keep = static_cast<std::size_t>(*end - block_start);
        bool padding = true;
        for (std::size_t i = keep; i < block_size; ++i)
            padding = padding && (last_block[i] == 0x00 || last_block[i] == 0x1A);
        if (padding)
            return keep;
    }
    std::size_t keep = block_size;
    while (keep > 0 && last_block[keep - 1] == 0x00)
        --keep;
    return keep;
}

} // namespace kovra
