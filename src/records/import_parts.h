#pragma once
// Reading a large import file in parts on several cores: two batches of
// parts alternate, so that while the calling thread joins one batch to the
// store, part by part in file order, the next batch is being read on the
// other cores. Only the calling thread joins, so only it touches the store
// and shows messages and progress.

#include "common/parallel.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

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

// next(part) cuts the next part of the file into part and returns false
// when nothing is left; read(part) reads one part, on any thread, touching
// nothing else; join(part) takes the parts in order on the calling thread
// and returns false to stop. False when there was no memory to start
// (nothing read or joined then).
template <class Part, class Next, class Read, class Join>
bool read_in_batches(std::size_t per_batch, Next next, Read read, Join join)
{
    struct Batch {
        std::vector<Part> parts;
        std::size_t used = 0;
        std::unique_ptr<ParallelTasks> reading; // ends (joins) before parts go
    };
    Batch batches[2];
    try {
        batches[0].parts.resize(per_batch ? per_batch : 1);
        batches[1].parts.resize(per_batch ? per_batch : 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const auto start_reading = [&](Batch& b) {
        b.used = 0;
        while (b.used < b.parts.size() && next(b.parts[b.used]))
            ++b.used;
        try {
            b.reading = std::make_unique<ParallelTasks>(
                b.used, [&b, &read](std::size_t i) { read(b.parts[i]); });
        } catch (const std::bad_alloc&) {
            for (std::size_t i = 0; i < b.used; ++i) // read here and now instead
                read(b.parts[i]);
        }
    };
    start_reading(batches[0]);
    for (std::size_t k = 0; batches[k % 2].used > 0; ++k) {
        Batch& batch = batches[k % 2];
        start_reading(batches[(k + 1) % 2]);
        for (std::size_t i = 0; i < batch.used; ++i) {
            if (batch.reading)
                batch.reading->wait(i);
            if (!join(batch.parts[i]))
                return true;
        }
        batch.reading.reset();
    }
    return true;
}

} // namespace kovra
