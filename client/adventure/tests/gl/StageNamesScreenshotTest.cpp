// Every stage's name on the stage list, drawn by the GL renderer off-screen
// in English and Japanese and written to PNG beside the game directory for
// looking at: each caption whole on its plate.

#include "client/adventure/tests/WorldMapFixture.h"
#include "client/testkit/gl/GlScreenshotFixture.h"
#include "client/testkit/gl/LanguageName.h"
#include "framework/Text.h"
#include "gamedata/messages/WorldMessages.h"

#include <algorithm>

namespace Lumra::TownTest {
namespace {

using StageNamesScreenshotTest = TestKit::GlScreenshotTest<WorldMapRoadTest>;

TEST_P(StageNamesScreenshotTest, EveryStageNameStandsWholeOnItsPlate)
{
    OpenWorldMap();
    FramesUntil([] { return false; }, 20);
    cGameManager& game = *cSingleTone<cGameManager>::GetInstance();
    // The stage names of every region, four to a list as the list shows them.
    for (std::uint32_t first = 14520; first <= 14528; first += 4) {
        SCOPED_TRACE(first);
        Click(*Adventure().RegionButtons()[0]);
        std::vector<std::u16string> names;
        for (std::uint32_t id = first; id < first + 4 && id <= 14528; ++id) {
            names.push_back(ToU16(id));
        }
        ASSERT_NO_FATAL_FAILURE(AnswerStageList(names));
        FramesUntil([&] { return !Adventure().IsSliding(); }, 60);
        FramesUntil([] { return false; }, 10);
        Shoot("worldmap_stage_names_" + std::to_string(first));
        ASSERT_EQ(Adventure().StageButtons().size(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            const cButton& button = *Adventure().StageButtons()[i];
            const std::u16string name = game.GetString(first + std::uint32_t(i));
            // The caption's letters, shadow included, stay off the plate's
            // rounded right end (the plate's paper runs to 14 before the
            // button's right edge, its corners round by 9).
            const std::vector<std::uint32_t> ink = button.GetPixels();
            const std::int32_t width = std::int32_t(button.GetWidth());
            std::int32_t right = -1;
            for (std::size_t p = 0; p < ink.size(); ++p) {
                if ((ink[p] >> 24) != 0) {
                    right = std::max(right, std::int32_t(p % std::size_t(width)));
                }
            }
            EXPECT_GE(right, cAdventureMode::kCaptionLeft) << ToUtf8(name);
            EXPECT_LE(right, width - cAdventureMode::kCaptionRight) << ToUtf8(name);
            EXPECT_EQ(button.GetX() + std::int32_t(button.GetWidth()), std::int32_t(TestKit::kShotWidth));
        }
        ClickBar(cAdventureMode::kGroupStages, cAdventureMode::kKeyLeave);
        ASSERT_TRUE(ModeBecomes(cAdventureMode::kModeRegionList));
        FramesUntil([] { return false; }, 20);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, StageNamesScreenshotTest, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra::TownTest
