#pragma once
// Splitting a large, evenly divisible job (summing or copying tens of
// megabytes) over the processor's cores.
//
//   std::vector<Part> parts(parallel_parts(chunks, 16));
//   run_in_parallel(parts.size(), [&](std::size_t i) { work_on(parts[i]); });

#include <cstddef>
#include <functional>
#include <memory>

namespace kovra {

// How many parts a job of units pieces is worth splitting into: one per
// core (at most 8), but none smaller than min_units_per_part, so small jobs
// stay on the calling thread. At least 1.
std::size_t parallel_parts(std::size_t units, std::size_t min_units_per_part);

// Runs task(i) for every i below count and returns when all have ended.
// Task 0 runs on the calling thread, the others on threads of their own;
// where a thread cannot be started, the calling thread runs that task
// itself, so every task runs exactly once whatever happens. Tasks must not
// throw, call prompts() or touch the same data.
void run_in_parallel(std::size_t count, const std::function<void(std::size_t)>& task);

// Tasks started together and then waited for one at a time, so that the
// caller can use each one's result (write it out, say) while later ones
// still run. A task whose thread cannot be started runs on the caller when
// it is waited for; the destructor waits for every task, and each runs
// exactly once. Tasks must not throw, call prompts() or touch the same data.
class ParallelTasks {
public:
    ParallelTasks(std::size_t count, std::function<void(std::size_t)> task);
    ~ParallelTasks();
    ParallelTasks(const ParallelTasks&) = delete;
    ParallelTasks& operator=(const ParallelTasks&) = delete;

    // Returns when task i has ended.
    void wait(std::size_t i);

private:
    struct Shared;
    std::unique_ptr<Shared> shared_;
};

} // namespace kovra
