#include "common/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace kovra {
namespace {

TEST(Parallel, EveryTaskRunsOnceAndIsDoneWhenWaitedFor)
{
    for (const std::size_t count : {0u, 1u, 3u, 8u, 20u}) {
        std::vector<int> runs(count, 0);
        std::vector<long> sums(count, 0);
        run_in_parallel(count, [&](std::size_t i) {
            ++runs[i];
            for (long k = 0; k <= static_cast<long>(i) * 1000; ++k)
                sums[i] += k;
        });
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_EQ(runs[i], 1) << count << " " << i;
            const long n = static_cast<long>(i) * 1000;
            EXPECT_EQ(sums[i], n * (n + 1) / 2);
        }

        std::vector<int> seen(count, 0);
        std::atomic<int> ran{0};
        {
            ParallelTasks tasks(count, [&](std::size_t i) {
                seen[i] = static_cast<int>(i) + 1;
                ++ran;
            });
            // Waited for out of order, one twice: each result is there.
            for (std::size_t i = count; i-- > 0;) {
                tasks.wait(i);
                EXPECT_EQ(seen[i], static_cast<int>(i) + 1);
            }
            if (count)
                tasks.wait(0);
        }
        EXPECT_EQ(ran.load(), static_cast<int>(count));
    }
}

TEST(Parallel, SmallJobsStayWhole)
{
    EXPECT_EQ(parallel_parts(0, 32), 1u);
    EXPECT_EQ(parallel_parts(31, 32), 1u);
    EXPECT_LE(parallel_parts(100000, 32), 16u);
    EXPECT_GE(parallel_parts(100000, 32), 1u);
}

} // namespace
} // namespace kovra
