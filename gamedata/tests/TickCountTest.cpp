#include "gamedata/TickCount.h"

#include "framework/testkit/FakeClock.h"

#include <gtest/gtest.h>

namespace Lumra {
namespace {

TEST(TickCountTest, ClockValueOfAnElapsedTime)
{
    TestKit::cFakeClock clock(4000);
    EXPECT_EQ(TickCountBefore(5, true), 0u);
    EXPECT_EQ(TickCountBefore(3999, false), 1u);
    EXPECT_EQ(TickCountBefore(4000, false), 0u);
    clock.Set(9000);
    EXPECT_EQ(TickCountBefore(5, true), 4000u);
    EXPECT_EQ(TickCountBefore(0, true), 9000u);
}

TEST(TickCountTest, ElapsedTimesBeyondThe32BitRangeGiveZero)
{
    TestKit::cFakeClock clock(0xF0000000u);
    // 50 days in seconds: the product does not fit 32 bits; it must not wrap
    // into a moment in the recent past.
    EXPECT_EQ(TickCountBefore(50u * 86400u, true), 0u);
    EXPECT_EQ(TickCountBefore(0x100000000ull, false), 0u);
    EXPECT_EQ(TickCountBefore(~0ull, true), 0u);
    EXPECT_EQ(TickCountBefore(86400, true), 0xF0000000u - 86400000u);
    // Seconds too many for 32-bit milliseconds still answer 0 at the game clock's start.
    clock.Set(kGameClockStart);
    EXPECT_EQ(TickCountBefore(5000000, true), 0u);
}

} // namespace
} // namespace Lumra
