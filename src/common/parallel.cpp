#include "common/parallel.h"

#include <thread>

namespace kovra {

std::size_t parallel_parts(std::size_t units, std::size_t min_units_per_part)
{
    constexpr std::size_t most = 16;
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

} // namespace kovra
