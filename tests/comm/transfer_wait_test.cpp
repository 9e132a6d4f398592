// The text of the wait for the terminal, and how long each kind of
// transfer waits at most (the window's test holds these limits against
// the transfers' real give-up times).

#include "comm/transfer_wait.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

TEST(TransferWait, TheTextCountsMinutesAndSecondsUpToTheLimit)
{
    struct Case {
        std::uint32_t waited_ms, limit_ms;
        const char* text;
    };
    const Case cases[] = {
        {0, 60000, "Waiting 0:00 of 1:00"},
        {999, 60000, "Waiting 0:00 of 1:00"},
        {12999, 60000, "Waiting 0:12 of 1:00"},
        {61000, 62000, "Waiting 1:01 of 1:02"},
        // Past the limit (the last check's slack) it shows the limit.
        {60040, 60000, "Waiting 1:00 of 1:00"},
        {0, 0, "Waiting 0:00"},
        {75000, 0, "Waiting 1:15"},
        {3600000 + 5000, 0, "Waiting 60:05"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(waiting_status_text(c.waited_ms, c.limit_ms), c.text)
            << c.waited_ms << " " << c.limit_ms;
}

TEST(TransferWait, OnlyXmodemGivesUpAndNeverInAutoReceive)
{
    struct Case {
        bool sending;
        std::uint32_t protocol;
        bool auto_receive;
        std::uint32_t limit_ms;
    };
    const Case cases[] = {
        {true, 1, false, 60000}, {false, 1, false, 62000}, {false, 1, true, 0},
        {false, 0, false, 0},    {false, 0, true, 0},      {true, 0, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(peer_wait_limit_ms(c.sending, c.protocol, c.auto_receive), c.limit_ms)
            << c.sending << " " << c.protocol << " " << c.auto_receive;
}

} // namespace
} // namespace kovra
