/*
 * Covers the plots in user_cultivation_list: reading a definition, working out whether a plot has
 * grown, upgrading it and restarting it. A plot stores only the moment its growth began; the grown
 * flag and growth_clock are derived on each read from the elapsed time and the definition's delay.
 * The tests therefore hold both the database's time and timeGetTime() still, so that results can
 * be compared exactly.
 */
#include "PinnedTimeFixture.h"

#include "framework/GameClock.h"
#include "framework/testkit/FakeClock.h"
#include "server/db/DBCultivation.h"

#include <string>
#include <vector>

namespace Lumra {

namespace {

// Content: definition 0 grows in 3600000 ms and harvests 2,3,4,6 by level.
class CultivationTest : public TestKit::cPinnedTimeTest {
protected:
    // Plants a plot for user 1 on server 1, begun secondsAgo before the pinned time; a negative
    // value puts the start in the future.
    void Plot(unsigned id, unsigned definition, unsigned level, long long secondsAgo, unsigned slot = 0)
    {
        Exec("insert into user_cultivation_list values(1,1," + std::to_string(slot) + "," + std::to_string(id) + "," +
             std::to_string(definition) + "," + std::to_string(level) + "," + Ago(secondsAgo) + ");");
    }

    TestKit::cFakeClock m_clock;
};

} // namespace

TEST_F(CultivationTest, DefinitionAppendsItsHarvestCounts)
{
    CultivationInfo info;
    ASSERT_TRUE(DB::GetCultivationInfo(0, info));
    EXPECT_EQ(info.item_id, 101u);
    EXPECT_EQ(info.upgrade_gold, 3000);
    EXPECT_EQ(info.complete_gold, 200);
    EXPECT_EQ(info.delay, 3600000u);
    EXPECT_EQ(info.info, (std::vector<std::uint32_t>{2, 3, 4, 6}));
    // Anyone reusing a CultivationInfo must empty its info first, or the four counts become eight.
    ASSERT_TRUE(DB::GetCultivationInfo(0, info));
    EXPECT_EQ(info.info.size(), 8u) << "values are appended";

    CultivationInfo missing;
    missing.item_id = 5;
    // An unknown definition still returns true and leaves the struct as it was, so success alone
    // does not mean it was filled.
    ASSERT_TRUE(DB::GetCultivationInfo(99, missing));
    EXPECT_EQ(missing.item_id, 5u);
    EXPECT_TRUE(missing.info.empty());
}

TEST_F(CultivationTest, GrowthFollowsTheDefinitionDelay)
{
    // growth_clock is the start of growth on the timeGetTime() scale. The delay must be exceeded,
    // not just reached: 3600 s equals 3600000 ms and is not grown yet, 3601 s is.
    const std::uint32_t now = timeGetTime();
    struct Case {
        long long secondsAgo;
        std::uint8_t grown;
        std::uint32_t clock;
    } cases[] = {
        {3600, 0, now - 3600000u},
        {3601, 1, now - 3601000u},
        {-60, 0, now},   // begun in the future: the clock was set back
        {4294968, 1, 0}, // weeks old: stays grown, begun before the clock's zero
    };
    for (const auto& c : cases) {
        Exec("delete from user_cultivation_list;");
        // The oldest case is 4294968000 ms, just above the 32-bit limit of 4294967295. Cut to 32
        // bits it would be 704 ms and the plot would look newly planted.
        Plot(0, 0, 1, c.secondsAgo);
        CultivationState plot;
        ASSERT_TRUE(DB::GetUserCultivationList(1, 1, 0, 0, plot));
        EXPECT_EQ(plot.grown, c.grown) << c.secondsAgo;
        EXPECT_EQ(plot.growth_clock, c.clock) << c.secondsAgo;
    }
}

TEST_F(CultivationTest, ReadsPlotsOfTheCharacter)
{
    Plot(0, 0, 2, 10);
    Plot(1, 1, 3, 7201);
    Plot(1, 1, 4, 10, 1); // another slot
    // Starts with five entries, so the size of 2 shows that old ones are dropped.
    std::vector<CultivationState> plots(5);
    ASSERT_TRUE(DB::GetAllUserCultivationList(1, 1, 0, plots));
    ASSERT_EQ(plots.size(), 2u);
    EXPECT_EQ(plots[0].level, 2u);
    EXPECT_EQ(plots[0].grown, 0);
    EXPECT_EQ(plots[1].id, 1u);
    EXPECT_EQ(plots[1].cultivation_list_id, 1u);
    EXPECT_EQ(plots[1].level, 3u);
    EXPECT_EQ(plots[1].grown, 1) << "definition 1 grows in 7200000 ms";

    CultivationState plot;
    plot.level = 9;
    // A missing plot also returns true, but here the struct is reset to zeros, unlike a missing
    // definition.
    ASSERT_TRUE(DB::GetUserCultivationList(1, 1, 0, 5, plot));
    EXPECT_EQ(plot.id, 0u);
    EXPECT_EQ(plot.level, 0u);
    EXPECT_EQ(plot.grown, 0);
}

TEST_F(CultivationTest, UpgradeAndRestart)
{
    Plot(0, 0, 3, 7200);
    ASSERT_TRUE(DB::UpgradeUserCultivationList(1, 1, 0, 0));
    CultivationState plot;
    ASSERT_TRUE(DB::GetUserCultivationList(1, 1, 0, 0, plot));
    EXPECT_EQ(plot.level, 4u);
    EXPECT_EQ(plot.grown, 1) << "an upgrade does not restart the growth";

    ASSERT_TRUE(DB::UpdateUserCultivationTime(1, 1, 0, 0));
    EXPECT_EQ(Scalar("select update_time from user_cultivation_list"), "2024-03-13 12:00:00");
    ASSERT_TRUE(DB::GetUserCultivationList(1, 1, 0, 0, plot));
    EXPECT_EQ(plot.grown, 0);
    EXPECT_EQ(plot.growth_clock, timeGetTime());

    // Unlike the reads, the updates fail when no row matches.
    EXPECT_FALSE(DB::UpgradeUserCultivationList(1, 1, 0, 7)) << "no such plot";
    EXPECT_FALSE(DB::UpdateUserCultivationTime(1, 1, 1, 0)) << "no such plot";
}

} // namespace Lumra
