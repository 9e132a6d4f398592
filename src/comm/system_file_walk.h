#pragma once
// Where the system files in received data end. A received file arrives in
// whole 128-byte blocks; when it begins with a program, lookup or setup file
// (or a library of them), the stated sizes tell exactly where the real data
// ends, so padding is cut there and not by guessing from the bytes.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kovra {

class SystemFileWalk {
public:
    // The data, in order, in pieces of any size.
    void feed(const std::uint8_t* data, std::size_t size);
    // The end of the last whole member when the data begins with at least
    // one whole system file; nothing otherwise.
    std::optional<std::uint64_t> end() const
    {
        return last_end_ ? std::optional<std::uint64_t>(last_end_) : std::nullopt;
    }
    std::uint64_t size() const { return offset_; }

private:
    std::uint64_t offset_ = 0;
    std::uint64_t member_start_ = 0;
    std::uint64_t member_end_ = 0; // 0 while the header is incomplete
    std::uint64_t last_end_ = 0;
    std::uint8_t header_[5] = {};
    bool stopped_ = false;
};

// How many of the last block's bytes to keep. total is the count of all
// received bytes, the last block included. A system file keeps exactly
// what its stated size accounts for, when everything after it in the last
// block is padding (0x00, or 0x1A as standard senders fill); other data
// loses its trailing 0x00 bytes.
std::size_t last_block_keep(const SystemFileWalk& walk, const std::uint8_t* last_block,
                            std::size_t block_size);

} // namespace kovra
