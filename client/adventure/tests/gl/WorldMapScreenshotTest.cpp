// The world map on its road from the town, drawn by the GL renderer
// off-screen in English and Japanese: the region list, a stage's list, the
// strip of a stage under way, a battle and the stage's clear, written to PNG
// beside the game directory for looking at.

#include "client/adventure/tests/WorldMapFixture.h"
#include "client/core/tests/GlScreenshotFixture.h"

namespace Lumra::TownTest {
namespace {

using WorldMapScreenshotTest = TestKit::GlScreenshotTest<WorldMapRoadTest>;

// Pixels that are not the clear colour: something was drawn there.
std::size_t Lit(const std::vector<std::uint32_t>& pixels)
{
    return std::size_t(
        std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p & 0xFFFFFFu) != 0; }));
}

TEST_P(WorldMapScreenshotTest, TheMapItsStagesAStepABattleAndTheClear)
{
    OpenWorldMap();
    FramesUntil([] { return false; }, 30);
    EXPECT_GT(Lit(Shoot("worldmap_regions")), std::size_t(TestKit::kShotWidth * TestKit::kShotHeight / 2));

    ChooseRegion(0);
    FramesUntil([] { return false; }, 30);
    Shoot("worldmap_stages");

    StartStage(0);
    // Mid-battle: the first step of the outskirts is a battle.
    FramesUntil([&] { return Adventure().Battle().GetState() == kBattlePlayback; }, 400);
    FramesUntil([] { return false; }, 20);
    Shoot("worldmap_battle");
    // The dragons on the field as the game lays it out, under its menu bar:
    // their bars below the bar, their feet above the skip bar.
    cBattleMode& battle = Adventure().Battle();
    const std::int32_t top = std::int32_t(manager->GetQuickBarHeight());
    EXPECT_GT(top, 0);
    for (const auto& unit : battle.Units()) {
        float x = 0, y = 0;
        ASSERT_TRUE(unit->GetRootPosition(x, y));
        EXPECT_GE(unit->HpBar().GetY(), top);
        EXPECT_LT(std::int32_t(TestKit::kShotHeight) / 2 - std::int32_t(y), battle.SkipBar().GetY());
    }
    ASSERT_TRUE(PlayBattle());
    // Back on the strip: the steps ahead bob their signs.
    FramesUntil([] { return false; }, 20);
    Shoot("worldmap_waiting");

    // The item box: its step revealed on the strip.
    ASSERT_TRUE(FramesUntil([&] { return Adventure().NextButton().IsEnable(); }));
    Click(Adventure().NextButton());
    FramesUntil([&] { return !Adventure().IsWaiting() && !Adventure().IsScrolling(); });
    FramesUntil([] { return false; }, 30);
    Shoot("worldmap_step");
    ASSERT_TRUE(FramesUntil([&] { return Adventure().NextButton().IsEnable(); }));

    NextStep();
    ASSERT_TRUE(PlayBattle());
    NextStep();
    ASSERT_TRUE(ModeBecomes(cAdventureMode::kModeStageList));
    FramesUntil([] { return false; }, 30);
    Shoot("worldmap_cleared");
}

INSTANTIATE_TEST_SUITE_P(Languages, WorldMapScreenshotTest, ::testing::Values(2, 3));

} // namespace
} // namespace Lumra::TownTest
