/*
 * Tests the game's random generator and clock, both process-wide, and their replacement by
 * scripted or fake ones. Replacements live in inner blocks, so the checks after each block see the
 * real source again.
 */
#include "framework/GameClock.h"
#include "framework/GameRandom.h"
#include "framework/testkit/FakeClock.h"
#include "framework/testkit/ScriptedRandom.h"

#include <gtest/gtest.h>

using namespace Lumra;

TEST(GameRandom, SeedOneGivesTheKnownSequence)
{
    cGameRandom r(1);
    EXPECT_EQ(r.Next(), 41);
    EXPECT_EQ(r.Next(), 18467);
    EXPECT_EQ(r.Next(), 6334);
}

TEST(GameRandom, DrawsStayInRange)
{
    cGameRandom r(0xC0FFEE);
    for (int i = 0; i < 10000; ++i) {
        const int v = r.Next();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, kGameRandMax);
    }
}

TEST(GameRandom, ProcessGeneratorCanBeSeededAndReplaced)
{
    GameSrand(1);
    EXPECT_EQ(GameRand(), 41);
    TestKit::cScriptedRandom script{5, 6};
    {
        TestKit::cScopedGameRandom scope(script);
        EXPECT_EQ(GameRand(), 5);
        EXPECT_EQ(GameRand(), 6);
        // The script holds two draws, so the third gets the fallback 0 and is still counted.
        EXPECT_EQ(GameRand(), 0);
    }
    EXPECT_EQ(script.Count(), 3u);
    // This is the second number of seed 1: the scripted draws did not advance the real generator.
    EXPECT_EQ(GameRand(), 18467);
}

TEST(GameClock, StartsNear2To31AndCanBeFaked)
{
    const std::uint32_t now = timeGetTime();
    EXPECT_GE(now, kGameClockStart);
    EXPECT_LT(now - kGameClockStart, 3600u * 1000u);
    {
        TestKit::cFakeClock clock(1000);
        EXPECT_EQ(timeGetTime(), 1000u);
        clock.Advance(250);
        EXPECT_EQ(timeGetTime(), 1250u);
    }
    EXPECT_GE(timeGetTime(), now);
}
