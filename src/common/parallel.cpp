#include "common/parallel.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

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

struct ParallelTasks::Shared {
    std::function<void(std::size_t)> task;
    std::mutex mutex;
    std::condition_variable ended;
    std::vector<char> done;      // guarded by mutex
    std::vector<char> on_caller; // no thread of its own: run by wait
    std::vector<std::thread> threads;
};

ParallelTasks::ParallelTasks(std::size_t count, std::function<void(std::size_t)> task)
{
    try {
        shared_ = std::make_unique<Shared>();
        shared_->task = task; // a copy: task stays whole for the fallback below
        shared_->done.assign(count, 0);
        shared_->on_caller.assign(count, 1);
        shared_->threads.reserve(count);
    } catch (...) {
        // Not even the bookkeeping: every task runs here and now.
        for (std::size_t i = 0; i < count; ++i)
            task(i);
        shared_.reset();
        return;
    }
    Shared* s = shared_.get();
    for (std::size_t i = 0; i < count; ++i) {
        try {
            s->threads.emplace_back([s, i] {
                s->task(i);
                const std::lock_guard<std::mutex> lock(s->mutex);
                s->done[i] = 1;
                s->ended.notify_all();
            });
            s->on_caller[i] = 0;
        } catch (...) {
            // Left to wait, on the calling thread.
        }
    }
}

void ParallelTasks::wait(std::size_t i)
{
    if (!shared_ || i >= shared_->done.size())
        return;
    Shared& s = *shared_;
    if (s.on_caller[i]) {
        s.on_caller[i] = 0;
        s.task(i);
        const std::lock_guard<std::mutex> lock(s.mutex);
        s.done[i] = 1;
        return;
    }
    std::unique_lock<std::mutex> lock(s.mutex);
    s.ended.wait(lock, [&] { return s.done[i] != 0; });
}

ParallelTasks::~ParallelTasks()
{
    if (!shared_)
        return;
    for (std::size_t i = 0; i < shared_->done.size(); ++i)
        wait(i);
    for (std::thread& t : shared_->threads)
        t.join();
}

} // namespace kovra
