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

} // namespace kovra
