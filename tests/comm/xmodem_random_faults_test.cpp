// Many transfers through a cable that drops, changes and adds bytes at
// random in both directions: whatever happens, a receive reported
// "Completed" holds exactly the file that was sent.

#include "comm/transfer_results.h"
#include "comm/xmodem.h"
#include "comm_test_support.h"

#include <gtest/gtest.h>

#include <random>

namespace kovra {
namespace {

using namespace test;

MemoryLine::Filter random_faults(unsigned seed, double rate)
{
    auto rng = std::make_shared<std::mt19937>(seed);
    return [rng, rate](std::uint8_t b, std::uint64_t, std::vector<std::uint8_t>& out,
                       MemoryLineControls&) {
        std::uniform_real_distribution<double> u(0, 1);
        const double r = u(*rng);
        if (r < rate / 3)
            return; // dropped
        if (r < 2 * rate / 3) {
            out.push_back(static_cast<std::uint8_t>(b ^ (1u << ((*rng)() % 8))));
            return;
        }
        out.push_back(b);
        if (r < rate)
            out.push_back(static_cast<std::uint8_t>((*rng)() & 0xFF)); // added
    };
}

class XmodemRandomFaults : public CommTest {};

TEST_F(XmodemRandomFaults, ACompletedReceiveIsAlwaysTheWholeFile)
{
    int completed = 0;
    for (unsigned seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE(seed);
        fresh_line();
        const double rate = (seed % 3 == 0) ? 0.002 : 0.0005;
        line->set_filter(0, random_faults(seed, rate));
        line->set_filter(1, random_faults(seed * 7919, rate * 20));
        const std::size_t size = 100 + (seed * 397) % 6000;
        const auto bytes = pattern_bytes(size, seed);
        dir.write("out.bin", bytes);
        int sent = 99, received = 99;
        RecordingView sv, rv;
        run_both(
            [&](SerialDevice& p) { sent = xmodem_send_file(sv, p, dir.file("out.bin")); },
            [&](SerialDevice& p) { received = xmodem_receive_file(rv, p, dir.file("in.bin")); });
        if (received == transfer_completed) {
            ++completed;
            ASSERT_EQ(dir.read_bytes("in.bin"), bytes) << "seed " << seed;
        }
        if (sent == transfer_completed) {
            EXPECT_EQ(received, transfer_completed)
                << "the sender's Completed needs the receiver's";
        }
    }
    // The line is bad, not hopeless: most transfers get through.
    EXPECT_GT(completed, 120);
}

} // namespace
} // namespace kovra
