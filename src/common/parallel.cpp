#include "common/parallel.h"

#include <thread>
#include <vector>

namespace kovra {

std::size_t parallel_parts(std::size_t units, std::size_t min_units_per_part)
{
    constexpr std::size_t most = 8;
    std::size_t cores = std::thread::hardware_concurrency();
    if (cores == 0)
        cores = 1;
    std::size_t parts = min_units_per_part ? units / min_units_per_part : units;
    if (parts > cores)
        parts = cores;
    if (parts > most)
        parts = most;
    return parts ? parts : 1;
}

void run_in_parallel(std::size_t count, const std::function<void(std::size_t)>& task)
{
    std::vector<std::thread> threads;
    std::vector<std::size_t> left_over;
    try {
        threads.reserve(count);
        left_over.reserve(count);
    } catch (...) {
        for (std::size_t i = 0; i < count; ++i)
            task(i);
        return;
    }
    for (std::size_t i = 1; i < count; ++i) {
        try {
            threads.emplace_back(task, i);
        } catch (...) {
            left_over.push_back(i); // no thread to be had: run it here
        }
    }
    if (count > 0)
        task(0);
    for (const std::size_t i : left_over)
        task(i);
    for (std::thread& t : threads)
        t.join();
}

} // namespace kovra
