// The progress figures of a transfer from its byte counts and the clock:
// the share done, a rate that one slow block does not throw about, a time
// left that falls steadily and rises again when the line stalls, and a
// receive whose total nobody knows.

#include "comm/transfer_progress.h"
#include "comm/transfer_view.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

// An XMODEM send at 9600 baud: a 128-byte block acknowledged every
// 140 ms, on a fake clock.
struct SteadySend {
    FakeClock clock;
    TransferProgress progress;
    std::uint64_t sent = 0;
    explicit SteadySend(std::uint64_t total) { progress.start(total); }
    void blocks(int n, std::uint32_t every_ms = 140)
    {
        for (int i = 0; i < n; ++i) {
            clock.advance(every_ms);
            sent += 128;
            progress.observe(label_bytes_sent, std::to_string(sent), clock.tick_count());
        }
    }
    std::uint32_t now() { return clock.tick_count(); }
};

TEST(TransferProgress, ShareDoneAndNoRateBeforeASecond)
{
    SteadySend s(12800);
    EXPECT_EQ(s.progress.permille(), 0);
    EXPECT_FALSE(s.progress.rate(s.now()));
    s.blocks(5); // 700 ms
    EXPECT_EQ(s.progress.permille(), 50);
    EXPECT_FALSE(s.progress.rate(s.now())) << "too early to tell";
    EXPECT_FALSE(s.progress.seconds_left(s.now()));
    s.blocks(5);
    ASSERT_TRUE(s.progress.rate(s.now()));
    EXPECT_NEAR(*s.progress.rate(s.now()), 128 * 1000.0 / 140, 1);
    s.blocks(200);
    EXPECT_EQ(s.progress.permille(), 1000) << "a count past the size is the whole";
    EXPECT_EQ(s.progress.seconds_left(s.now()), 0u);
}

TEST(TransferProgress, TheTimeLeftFallsSteadily)
{
    SteadySend s(128 * 400); // 56 s at this pace
    s.blocks(10);
    std::uint32_t last = *s.progress.seconds_left(s.now());
    EXPECT_NEAR(last, 54.6, 1.5);
    // Looked at every 35 ms, between the counts as well as at them: never
    // up, and down by about the time that passed.
    for (int step = 0; step < 2000 && s.sent < 128 * 400; ++step) {
        if (step % 4 == 3)
            s.blocks(1, 35);
        else
            s.clock.advance(35);
        const auto left = s.progress.seconds_left(s.now());
        ASSERT_TRUE(left) << step;
        EXPECT_LE(*left, last) << step;
        last = *left;
    }
    EXPECT_EQ(last, 0u);
}

TEST(TransferProgress, ASlowBlockMovesTheRateLittleAndAStallIsSeen)
{
    SteadySend s(128 * 1000);
    s.blocks(50); // 7 s: the window is full
    const double steady = *s.progress.rate(s.now());
    // One block that took a second (a retry).
    s.blocks(1, 1000);
    const double after_slow = *s.progress.rate(s.now());
    EXPECT_LT(after_slow, steady);
    EXPECT_GT(after_slow, steady * 0.8) << "smoothed over the window";
    s.blocks(40);
    EXPECT_NEAR(*s.progress.rate(s.now()), steady, 1);

    // Nothing moves: the rate falls and the time left grows with the pause.
    const std::uint32_t left_before = *s.progress.seconds_left(s.now());
    s.clock.advance(TransferProgress::stall_ms + 3000);
    ASSERT_TRUE(s.progress.rate(s.now()));
    EXPECT_LT(*s.progress.rate(s.now()), steady * 0.7);
    EXPECT_GT(*s.progress.seconds_left(s.now()), left_before);
    // The line comes back: the pace shows again within the window.
    s.blocks(60);
    EXPECT_NEAR(*s.progress.rate(s.now()), steady, 1);
}

TEST(TransferProgress, AReceiveHasARateButNoShareOrTimeLeft)
{
    FakeClock clock;
    TransferProgress p;
    p.start(0);
    std::uint64_t got = 0;
    for (int i = 0; i < 20; ++i) {
        clock.advance(100);
        got += 96;
        p.observe(label_byte_count, std::to_string(got), clock.tick_count());
    }
    EXPECT_EQ(p.permille(), -1);
    EXPECT_FALSE(p.seconds_left(clock.tick_count()));
    ASSERT_TRUE(p.rate(clock.tick_count()));
    EXPECT_NEAR(*p.rate(clock.tick_count()), 960, 1);
    EXPECT_EQ(progress_line_text(p, clock.tick_count()), "1920 bytes  960 bytes/s");
    // The next file of an auto receive counts from 0 again.
    clock.advance(100);
    p.observe(label_byte_count, "96", clock.tick_count());
    EXPECT_EQ(p.bytes(), 96u);
    EXPECT_FALSE(p.rate(clock.tick_count()));
}

TEST(TransferProgress, OnlyByteCountsAreTaken)
{
    TransferProgress p;
    p.start(1000);
    p.observe(label_blocks_sent, "7", 10);
    p.observe(label_errors, "3", 10);
    p.observe(label_status, "Sending", 10);
    p.observe(label_bytes_sent, "12x", 10);
    p.observe(label_bytes_sent, "", 10);
    EXPECT_EQ(p.bytes(), 0u);
    p.observe(label_bytes_sent, "384", 20);
    EXPECT_EQ(p.bytes(), 384u);
    EXPECT_EQ(p.permille(), 384);
}

TEST(TransferProgress, Texts)
{
    EXPECT_EQ(rate_text(std::nullopt), "");
    EXPECT_EQ(rate_text(914.4), "914 bytes/s");
    EXPECT_EQ(time_left_text(std::nullopt), "");
    EXPECT_EQ(time_left_text(42), "0:42 left");
    EXPECT_EQ(time_left_text(725), "12:05 left");
    EXPECT_EQ(time_left_text(3723), "1:02:03 left");

    SteadySend s(128 * 100);
    EXPECT_EQ(progress_line_text(s.progress, s.now()), "");
    s.blocks(10);
    EXPECT_EQ(progress_line_text(s.progress, s.now(), 10),
              "[#.........]   10%  914 bytes/s  0:13 left");
}

} // namespace
} // namespace kovra
