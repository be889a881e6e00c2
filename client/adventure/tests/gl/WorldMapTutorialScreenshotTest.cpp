// The world map's tutorial on a new keeper's first opening, drawn by the GL
// renderer off-screen in English and Japanese: its first page, the hint on the
// next sign with the arrow over the party's step, the hint over the party, and
// the next stage's set-out screen once the flight is flown.

#include "ui/PuppetQuadLayer.h"
#include "client/adventure/tests/WorldMapFixture.h"
#include "client/testkit/gl/GlScreenshotFixture.h"
#include "framework/GameRandom.h"
#include "graphics/SkelAnimSkin.h"
#include "ui/UIManager.h"
#include "client/testkit/gl/LanguageName.h"

#include <algorithm>
#include <vector>

namespace Lumra::TownTest {
namespace {

class WorldMapTutorialShots : public TestKit::GlScreenshotTest<WorldMapRoadTest> {
protected:
    void SetUp() override
    {
        worldMapRandom.Seed(3);
        TestKit::GlScreenshotTest<WorldMapRoadTest>::SetUp();
    }
    // The frame queued as the game queues it, then dropped undrawn: whether a
    // battle's floating text is up, and whether everything queued before the
    // tutorial's dim layer lies in a layer beneath it.
    struct TutorialLayers {
        bool battleText = false;
        bool beneath = false;
    };
    TutorialLayers ReadTutorialLayers()
    {
        cUIManager& ui = *cSingleTone<cUIManager>::GetInstance();
        TutorialLayers read;
        EXPECT_TRUE(manager->Render());
        const std::vector<cUIManager::QueueEntry>& queue = ui.Queue();
        const cUIBoxWithFP* overlay = &player.TutorialWindow().Overlay();
        const auto cover = std::find_if(queue.begin(), queue.end(), [&](const auto& e) { return e.box == overlay; });
        if (cover != queue.end()) {
            read.beneath = cover != queue.begin();
            for (auto entry = queue.begin(); entry != cover; ++entry) {
                const auto* text = dynamic_cast<const cPuppetQuadLayer*>(entry->box);
                read.battleText = read.battleText || (text != nullptr && text->HasQuads());
                read.beneath = read.beneath && entry->layer < cover->layer;
            }
        }
        std::vector<cUIManager::QueueEntry> dropped;
        ui.SwapQueue(dropped);
        return read;
    }
    // From the game's start to the world map's first lesson page, settled.
    void OpenTheFirstPage()
    {
        ASSERT_NO_FATAL_FAILURE(PlayAsTheGame());
        EnterLobby();
        RunUntil(kStateWorldMap);
        ASSERT_TRUE(FramesUntil([&] { return MapEventKind() == 1 && !player.IsTutorialFinished(); }, 1500));
        FramesUntil([] { return false; }, 30);
    }
    // Frames until the blinking hint is lit.
    bool Lit(const cImageBox* hint)
    {
        return FramesUntil([&] { return hint != nullptr && hint->IsVisible(); }, 80);
    }
};

TEST_P(WorldMapTutorialShots, TheFirstOpeningsPagesHintsAndStepMarker)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheFirstPage());
    Shoot("worldmap_tutorial_page");
    // The battle under way behind the page goes on: its numbers and lines
    // stay beneath the page's dim layer, whatever their depth.
    EXPECT_TRUE(FramesUntil([&] { return ReadTutorialLayers().battleText; }, 400));
    EXPECT_TRUE(ReadTutorialLayers().beneath);
    Shoot("worldmap_tutorial_over_battle");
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

    // The flight flown home: the dragon First Steps gives sets out beside the
    // first one, on the next stage's set-out screen.
    ASSERT_NO_FATAL_FAILURE(PlayMapTutorial());
    ASSERT_NO_FATAL_FAILURE(SetOutFromTown(0, 1));
    Shoot("worldmap_deck_after_first_flight");
    EXPECT_EQ(DragonsSetOut(), 2u);
}

// A tutorial's page is an illustration, filling its rectangle as a panel
// does: its caption on the caption's own plate is no fault, the same caption
// written bare across the page's scene is named.
TEST_P(WorldMapTutorialShots, ThePictureCheckNamesACaptionBareAcrossThePage)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheFirstPage());
    const auto picture = [](const std::vector<std::string>& faults) {
        return TestKit::FaultsOfKind(faults, TestKit::kInkOnPicture);
    };
    ASSERT_NE(player.TutorialWindow().PageImage(), nullptr);
    const std::vector<std::string> onPlate = CheckedFaults("worldmap_tutorial_caption_on_plate");
    EXPECT_EQ(picture(onPlate), 0) << ::testing::PrintToString(onPlate);
    cStaticText& caption = player.TutorialWindow().Caption();
    caption.SetTextOnly(true);
    const std::vector<std::string> bare = CheckedFaults("worldmap_tutorial_caption_bare");
    caption.SetTextOnly(false);
    EXPECT_EQ(picture(bare), 1) << ::testing::PrintToString(bare);
}

INSTANTIATE_TEST_SUITE_P(Languages, WorldMapTutorialShots, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra::TownTest
