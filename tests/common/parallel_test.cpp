#include "common/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace kovra {
namespace {

TEST(Parallel, PartsAreJoinedInOrderAndAStopEndsTheJob)
{
    struct Part {
        int index = -1;
        long value = 0;
    };
    struct Case {
        std::size_t workers;
        int parts;
        int stop_at; // the join that answers false; -1: none
    };
    const Case cases[] = {{1, 0, -1},  {1, 1, -1},   {1, 50, -1}, {4, 200, -1},
                          {16, 7, -1}, {3, 100, 40}, {8, 100, 0}, {2, 5, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.workers) + " workers, " + std::to_string(c.parts) + " parts");
        int cut = 0;
        std::atomic<int> busy{0};
        std::atomic<int> most_busy{0};
        std::vector<int> joined;
        const bool started = run_in_order<Part>(
            c.workers,
            [&](Part& p) {
                if (cut == c.parts)
                    return false;
                p.index = cut++;
                return true;
            },
            [&](Part& p) {
                const int now = ++busy;
                for (int seen = most_busy;
                     now > seen && !most_busy.compare_exchange_weak(seen, now);) {
                }
                p.value = 0;
                for (long k = 0; k < 2000L * (p.index % 7 + 1); ++k)
                    p.value += k % 3;
                --busy;
            },
            [&](Part& p) {
                long want = 0;
                for (long k = 0; k < 2000L * (p.index % 7 + 1); ++k)
                    want += k % 3;
                EXPECT_EQ(p.value, want) << p.index;
                joined.push_back(p.index);
                return p.index != c.stop_at;
            });
        EXPECT_TRUE(started);
        const int last = c.stop_at >= 0 ? c.stop_at : c.parts - 1;
        ASSERT_EQ(joined.size(), static_cast<std::size_t>(last + 1));
        for (int i = 0; i <= last; ++i)
            EXPECT_EQ(joined[static_cast<std::size_t>(i)], i);
        // Never more parts read at once than the pool and the caller.
        EXPECT_LE(most_busy.load(), static_cast<int>(c.workers) + 1);
        // Parts cut ahead stay within twice the pool's size.
        EXPECT_LE(cut - static_cast<int>(joined.size()), 2 * static_cast<int>(c.workers));
    }
}

TEST(Parallel, WithoutThreadsTheCallerReadsEveryPartInOrder)
{
    struct Part {
        int index = -1;
        std::thread::id reader;
    };
    struct Case {
        std::size_t workers;
        int parts;
        int stop_at; // the join that answers false; -1: none
    };
    const Case cases[] = {{4, 0, -1}, {1, 1, -1}, {8, 40, -1}, {3, 30, 12}};
    const std::size_t limit_before = run_in_order_thread_limit;
    run_in_order_thread_limit = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.workers) + " workers, " + std::to_string(c.parts) + " parts");
        int cut = 0;
        int read = 0;
        std::vector<int> joined;
        const bool started = run_in_order<Part>(
            c.workers,
            [&](Part& p) {
                if (cut == c.parts)
                    return false;
                p.index = cut++;
                return true;
            },
            [&](Part& p) {
                p.reader = std::this_thread::get_id();
                ++read;
            },
            [&](Part& p) {
                EXPECT_EQ(p.reader, std::this_thread::get_id()) << p.index;
                joined.push_back(p.index);
                // Never read further ahead than the pool would.
                EXPECT_LE(cut - static_cast<int>(joined.size()), 2 * static_cast<int>(c.workers));
                return p.index != c.stop_at;
            });
        EXPECT_TRUE(started);
        const int last = c.stop_at >= 0 ? c.stop_at : c.parts - 1;
        ASSERT_EQ(joined.size(), static_cast<std::size_t>(last + 1));
        for (int i = 0; i <= last; ++i)
            EXPECT_EQ(joined[static_cast<std::size_t>(i)], i);
        EXPECT_EQ(read, last + 1);
    }
    run_in_order_thread_limit = limit_before;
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
