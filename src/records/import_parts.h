#pragma once
// Reading a large import file in parts on several cores: while the calling
// thread joins the parts read so far to the store, one by one in file order,
// a pool of threads reads the parts that follow. Only the calling thread
// joins, so only it touches the store and shows messages and progress.

#include "common/parallel.h"

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>
#include <thread>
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
// nothing else; join(part) takes the parts in file order on the calling
// thread and returns false to stop. A pool of up to workers threads reads
// the parts, each taking the next one as it finishes the one before, and
// at most twice as many parts as threads are cut and not yet joined, so
// that the memory they hold stays bounded. next is called under a lock, one
// call at a time. False when there was no memory to start (nothing read or
// joined then).
template <class Part, class Next, class Read, class Join>
bool read_in_order(std::size_t workers, Next next, Read read, Join join)
{
    if (workers == 0)
        workers = 1;
    const std::size_t slots = 2 * workers;
    struct Pool {
        std::mutex mutex;
        std::condition_variable changed;
        std::size_t cut = 0;    // parts cut so far
        std::size_t joined = 0; // parts joined so far
        bool more = true;       // next has not yet said that nothing is left
        bool stop = false;      // the caller wants no more parts
        std::vector<char> ready;
    };
    std::vector<Part> parts;
    Pool pool;
    std::vector<std::thread> threads;
    try {
        parts.resize(slots);
        pool.ready.assign(slots, 0);
        threads.reserve(workers);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Cuts the next part if one is left and its slot is free: its number, or
    // slots when there is none; waits while the slots are all taken.
    const auto cut_next = [&](std::unique_lock<std::mutex>& lock) -> std::size_t {
        pool.changed.wait(
            lock, [&] { return pool.stop || !pool.more || pool.cut - pool.joined < slots; });
        if (pool.stop || !pool.more)
            return slots;
        if (!next(parts[pool.cut % slots])) {
            pool.more = false;
            pool.changed.notify_all();
            return slots;
        }
        return pool.cut++ % slots;
    };
    const auto work = [&] {
        std::unique_lock<std::mutex> lock(pool.mutex);
        for (;;) {
            const std::size_t slot = cut_next(lock);
            if (slot == slots)
                return;
            lock.unlock();
            read(parts[slot]);
            lock.lock();
            pool.ready[slot] = 1;
            pool.changed.notify_all();
        }
    };
    for (std::size_t i = 0; i < workers; ++i) {
        try {
            threads.emplace_back(work);
        } catch (...) {
            break; // fewer threads, or none: see below
        }
    }
    for (std::size_t k = 0;; ++k) {
        const std::size_t slot = k % slots;
        {
            std::unique_lock<std::mutex> lock(pool.mutex);
            if (threads.empty()) {
                // No thread could be started: read each part here.
                if (cut_next(lock) == slots)
                    break;
                lock.unlock();
                read(parts[slot]);
                lock.lock();
                pool.ready[slot] = 1;
            }
            pool.changed.wait(lock,
                              [&] { return pool.ready[slot] || (!pool.more && k >= pool.cut); });
            if (!pool.ready[slot])
                break;
        }
        const bool go_on = join(parts[slot]);
        {
            const std::lock_guard<std::mutex> lock(pool.mutex);
            pool.ready[slot] = 0;
            ++pool.joined;
            pool.stop = !go_on;
        }
        pool.changed.notify_all();
        if (!go_on)
            break;
    }
    {
        const std::lock_guard<std::mutex> lock(pool.mutex);
        pool.stop = true;
    }
    pool.changed.notify_all();
    for (std::thread& t : threads)
        t.join();
    return true;
}

} // namespace kovra
