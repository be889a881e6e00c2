// The world map's tutorial on a new keeper's first opening, drawn by the GL
// renderer off-screen in English and Japanese: its first page, the hint on the
// next sign with the arrow over the party's step, and the hint over the party.

#include "client/adventure/tests/WorldMapFixture.h"
#include "client/testkit/gl/GlScreenshotFixture.h"
#include "framework/GameRandom.h"
#include "graphics/SkelAnimSkin.h"

namespace Lumra::TownTest {
namespace {

class WorldMapTutorialShots : public TestKit::GlScreenshotTest<WorldMapRoadTest> {
protected:
    void SetUp() override
    {
        worldMapRandom.Seed(3);
        TestKit::GlScreenshotTest<WorldMapRoadTest>::SetUp();
    }
    // Frames until the blinking hint is lit.
    bool Lit(const cImageBox* hint)
    {
        return FramesUntil([&] { return hint != nullptr && hint->IsVisible(); }, 80);
    }
};

TEST_P(WorldMapTutorialShots, TheFirstOpeningsPagesHintsAndStepMarker)
{
    ASSERT_NO_FATAL_FAILURE(PlayAsTheGame());
    EnterLobby();
    RunUntil(kStateWorldMap);
    ASSERT_TRUE(FramesUntil([&] { return MapEventKind() == 1 && !player.IsTutorialFinished(); }, 1500));
    FramesUntil([] { return false; }, 30);
    Shoot("worldmap_tutorial_page");
    ClickBar(cTutorialWnd::kBarGroup, cTutorialWnd::kKeyNext);
    ClickBar(cTutorialWnd::kBarGroup, cTutorialWnd::kKeyNext);
    ClickBar(cTutorialWnd::kBarGroup, cTutorialWnd::kKeyClose);

    ASSERT_TRUE(FramesUntil([&] { return MapEventKind() == 3; }, 1500));
    ASSERT_TRUE(PlayBattle());
    ASSERT_TRUE(FramesUntil([&] { return Adventure().NextButton().IsEnable(); }));
    FramesUntil([] { return false; }, 30);
    ASSERT_TRUE(Lit(Adventure().NextHint()));
    ASSERT_NE(Adventure().PointAnimation(), nullptr);
    EXPECT_TRUE(Adventure().PointAnimation()->IsVisible());
    Shoot("worldmap_tutorial_next");

    Click(Adventure().NextButton());
    ASSERT_TRUE(FramesUntil([&] { return MapEventKind() == 4; }, 1500));
    ASSERT_TRUE(ModeBecomes(cAdventureMode::kModeItemBox));
    FramesUntil([] { return false; }, 30);
    // The arrow over the party's step, no hint beside it.
    Shoot("worldmap_step_marker");
    NextStep();
    ASSERT_TRUE(PlayBattle());
    ASSERT_TRUE(FramesUntil([&] { return MapEventKind() == 5; }, 1500));
    FramesUntil([] { return false; }, 30);
    ASSERT_TRUE(Lit(Adventure().PushHint()));
    Shoot("worldmap_tutorial_push");
}

INSTANTIATE_TEST_SUITE_P(Languages, WorldMapTutorialShots, ::testing::Values(2, 3));

} // namespace
} // namespace Lumra::TownTest
