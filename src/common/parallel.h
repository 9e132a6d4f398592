#pragma once
// Splitting a long job (reading or writing tens of megabytes) over the
// processor's cores, its parts finished in order.
//
//   run_in_order<Part>(parallel_parts(units, 16), next, read, join);

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace kovra {

// How many parts a job of units pieces is worth splitting into: one per
// core (at most 16), but none smaller than min_units_per_part, so small jobs
// stay on the calling thread. At least 1.
std::size_t parallel_parts(std::size_t units, std::size_t min_units_per_part);

// A long job in parts that must be finished in order (a file read or
// written part by part): next(part) cuts the next part and returns false
// when nothing is left; read(part) does one part's work, on any thread,
// touching nothing else; join(part) takes the parts in order on the calling
// thread and returns false to stop. The calling thread does the first part,
// and a pool of up to workers threads the others, each taking the next one
// as it finishes the one before; at most twice as many parts as threads are
// cut and not yet joined, so that the memory they hold stays bounded. next
// is called under a lock, one call at a time. False when there was no
// memory to start (nothing read or joined then).
template <class Part, class Next, class Read, class Join>
bool run_in_order(std::size_t workers, Next next, Read read, Join join);

// The most threads that run_in_order starts, whatever its callers ask for;
// with 0 the calling thread reads every part itself, as when no thread can
// be started, and the parts are cut and joined as with a pool. For runs
// over thousands of small inputs a second (the fuzz targets), where
// starting threads would cost more than the work; set before the job.
inline std::size_t run_in_order_thread_limit = static_cast<std::size_t>(-1);

template <class Part, class Next, class Read, class Join>
bool run_in_order(std::size_t workers, Next next, Read read, Join join)
{
    if (workers == 0)
        workers = 1;
    const std::size_t slots = 2 * workers;
    const std::size_t pool_size = std::min(workers, run_in_order_thread_limit);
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
    // The calling thread does the first part itself while the pool starts,
    // so that joining begins without waiting for a new thread.
    bool first_here = false;
    {
        std::unique_lock<std::mutex> lock(pool.mutex);
        first_here = cut_next(lock) != slots;
    }
    for (std::size_t i = 0; i < pool_size && first_here; ++i) {
        try {
            threads.emplace_back(work);
        } catch (...) {
            break; // fewer threads, or none: see below
        }
    }
    if (first_here) {
        read(parts[0]);
        const std::lock_guard<std::mutex> lock(pool.mutex);
        pool.ready[0] = 1;
    }
    for (std::size_t k = 0;; ++k) {
        const std::size_t slot = k % slots;
        {
            std::unique_lock<std::mutex> lock(pool.mutex);
            if (threads.empty() && pool.cut == k) {
                // No thread could be started: do each part here.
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

// The sizes of a job's parts one after another: from first, doubling up to
// full, so that the first part is ready soon after the start and joining
// overlaps the work from the first moments.
class GrowingParts {
public:
    GrowingParts(std::uint64_t first, std::uint64_t full)
        : full_(full), next_(first < full ? first : full)
    {
    }
    std::uint64_t next()
    {
        const std::uint64_t size = next_;
        next_ = 2 * next_ < full_ ? 2 * next_ : full_;
        return size;
    }

private:
    std::uint64_t full_;
    std::uint64_t next_;
};

} // namespace kovra
