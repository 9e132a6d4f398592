#pragma once
// Reading a large import file in parts on several cores (run_in_order):
// while the calling thread joins the parts read so far to the store, one by
// one in file order, a pool of threads reads the parts that follow. Only
// the calling thread joins, so only it touches the store and shows messages
// and progress.

#include "common/parallel.h"

#include <algorithm>
#include <cstdint>

namespace kovra {

// The size of the parts to read a file of size bytes in: at most most,
// yet small enough that a file of a few megabytes still gives a part to
// each core (but never below 64 KiB, where starting a thread costs more
// than it saves).
inline std::uint64_t import_part_size_for(std::uint64_t size, std::uint64_t most)
{
    const std::uint64_t spread = std::max<std::uint64_t>(64 * 1024, size / 16);
    return std::min(most, spread);
}

// The sizes of the parts one after another: the first ones smaller, growing
// to full, so that the first part is ready to join soon after the start and
// the calling thread's joining overlaps the reading from the first moments.
class PartSizes {
public:
    explicit PartSizes(std::uint64_t full)
        : full_(full), next_(std::min<std::uint64_t>(full, 64 * 1024))
    {
    }
    std::uint64_t next()
    {
        const std::uint64_t size = next_;
        next_ = std::min(full_, 2 * next_);
        return size;
    }

private:
    std::uint64_t full_;
    std::uint64_t next_;
};

} // namespace kovra
