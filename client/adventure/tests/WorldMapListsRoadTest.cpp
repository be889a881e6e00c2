// The world map's lists and marks on the real server half: region and stage
// lists longer than their room scroll with the wheel, the stage list's slide
// sounds at its end, and the arrow over the party's step.

#include "client/adventure/tests/WorldMapFixture.h"
#include "gamedata/messages/MessageFields.h"
#include "gamedata/messages/WorldMessages.h"
#include "graphics/SkelAnimSkin.h"
#include "sound/RecordingSoundDevice.h"
#include "sound/SoundCore.h"
#include "sound/SoundFactory.h"

namespace Lumra::TownTest {
namespace {

class WorldMapListsRoadTest : public WorldMapRoadTest {
protected:
    // Draws of their own.
    WorldMapListsRoadTest() : WorldMapRoadTest(5) {}

    // The buttons of a list standing on the screen, in order.
    static std::vector<cButton*> OnScreen(std::vector<std::unique_ptr<cButton>>& buttons)
    {
        std::vector<cButton*> out;
        for (auto& button : buttons) {
            if (button->GetX() < 1280) {
                out.push_back(button.get());
            }
        }
        return out;
    }
    // Every button on the screen lies between the list's top and foot, one
    // under another, at the right edge.
    void ExpectWithinList(std::vector<std::unique_ptr<cButton>>& buttons, bool stages)
    {
        const std::vector<cButton*> shown = OnScreen(buttons);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front()->GetY(), Adventure().GetListTop(stages));
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i]->GetX() + std::int32_t(shown[i]->GetWidth()), 1280) << i;
            EXPECT_LE(shown[i]->GetY() + std::int32_t(shown[i]->GetHeight()), Adventure().GetListBottom(stages)) << i;
            if (i > 0) {
                EXPECT_GT(shown[i]->GetY(), shown[i - 1]->GetY()) << i;
            }
        }
    }
    // One wheel turn over the list's middle.
    void Wheel(bool stages, int notches)
    {
        const std::int32_t y = (Adventure().GetListTop(stages) + Adventure().GetListBottom(stages)) / 2;
        Frame({WindowEvent::Move(1200, y), WindowEvent::Wheel(notches, 1200, y)}, 20);
        Frame();
    }
    // A region's stage list answered with `count` stages, the first stage's
    // row repeated.
    void ChooseRegionWithStages(std::size_t count)
    {
        FramesUntil([&] { return false; }, 20);
        Click(*Adventure().RegionButtons()[0]);
        ASSERT_NO_FATAL_FAILURE(AnswerStageList(std::vector<std::u16string>(count, u"14520")));
        ASSERT_EQ(Adventure().StageButtons().size(), count);
        FramesUntil([&] { return !Adventure().IsSliding(); }, 60);
    }

    // Outlives the manager, whose screens hold its sounds.
    cRecordingSoundDevice listDevice;
    cSoundFactory listSounds{listDevice};
};

TEST_F(WorldMapListsRoadTest, AStageListLongerThanItsRoomScrollsWithTheWheel)
{
    ASSERT_NO_FATAL_FAILURE(OpenWorldMap());
    ASSERT_NO_FATAL_FAILURE(ChooseRegionWithStages(7));
    auto& buttons = Adventure().StageButtons();
    const std::vector<cButton*> first = OnScreen(buttons);
    ASSERT_GE(first.size(), 2u);
    ASSERT_LT(first.size(), 7u) << "seven stages do not fit";
    EXPECT_EQ(first.front(), buttons[0].get());
    ExpectWithinList(buttons, true);

    // A notch towards the player brings the next stage in at the foot.
    Wheel(true, -1);
    EXPECT_EQ(Adventure().GetStageListTop(), 1u);
    EXPECT_EQ(OnScreen(buttons).front(), buttons[1].get());
    ExpectWithinList(buttons, true);
    // Far down, the list stops with its last stage at the foot.
    Wheel(true, -20);
    EXPECT_EQ(OnScreen(buttons).back(), buttons.back().get());
    EXPECT_EQ(OnScreen(buttons).size(), first.size());
    ExpectWithinList(buttons, true);
    // What is clicked is the stage under the pointer.
    cButton* last = OnScreen(buttons).back();
    Click(*last);
    EXPECT_EQ(Adventure().GetSelectedStage(), 6);
    EXPECT_EQ(Adventure().GetMode(), cAdventureMode::kModeDeckChoice);
    // A hidden stage takes no click where it last stood.
    EXPECT_GE(buttons[0]->GetX(), 1280);
}

TEST_F(WorldMapListsRoadTest, AShortStageListShowsWholeAndTheWheelLeavesIt)
{
    ASSERT_NO_FATAL_FAILURE(OpenWorldMap());
    ASSERT_NO_FATAL_FAILURE(ChooseRegionWithStages(2));
    EXPECT_EQ(OnScreen(Adventure().StageButtons()).size(), 2u);
    Wheel(true, -3);
    EXPECT_EQ(Adventure().GetStageListTop(), 0u);
    ExpectWithinList(Adventure().StageButtons(), true);
}

TEST_F(WorldMapListsRoadTest, ALongRegionListScrollsWithTheWheel)
{
    ASSERT_NO_FATAL_FAILURE(OpenWorldMap());
    ASSERT_NO_FATAL_FAILURE(ChooseRegion(0));
    // Back to the regions, answered with more than fit.
    ClickBar(cAdventureMode::kGroupStages, cAdventureMode::kKeyLeave);
    Msg::LoadLocalListAns answer;
    for (std::uint16_t id : {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}) {
        answer.regions.push_back({id, 0});
    }
    cStdPacket reply(Msg::LoadLocalListAns::kId);
    Msg::ReplyHead{}.Write(reply);
    answer.Write(reply);
    ASSERT_TRUE(FramesUntil([&] { return SwapWaitingReply(Msg::LoadLocalListAns::kId, reply); }, 60));
    ASSERT_TRUE(ModeBecomes(cAdventureMode::kModeRegionList));
    auto& buttons = Adventure().RegionButtons();
    ASSERT_EQ(buttons.size(), 12u);
    FramesUntil([&] { return !Adventure().IsSliding(); }, 60);
    const std::size_t fit = OnScreen(buttons).size();
    ASSERT_LT(fit, 10u);
    ExpectWithinList(buttons, false);
    Wheel(false, -2);
    EXPECT_EQ(Adventure().GetRegionListTop(), 2u);
    ExpectWithinList(buttons, false);
    // Back up, and the region clicked is the one shown.
    Wheel(false, 1);
    EXPECT_EQ(OnScreen(buttons).front(), buttons[1].get());
    Click(*buttons[1]);
    ASSERT_TRUE(ModeBecomes(cAdventureMode::kModeStageList));
    EXPECT_EQ(Adventure().GetRegion(), 1u);
}

TEST_F(WorldMapListsRoadTest, TheStageListsSlideSoundsAtItsEnd)
{
    manager->SetPlatform(&window, &listSounds);
    ASSERT_NO_FATAL_FAILURE(OpenWorldMap());
    FramesUntil([&] { return false; }, 20);
    Click(*Adventure().RegionButtons()[0]);
    ASSERT_TRUE(ModeBecomes(cAdventureMode::kModeStageList));
    cSoundCore* slide = listSounds.LoadShared(u"ResourceFiles/Sounds/normal_btn.wav", kSoundEffect);
    ASSERT_NE(slide, nullptr);
    // The region list's slide has sounded already.
    slide->Stop();
    // Each frame of the slide: not yet; then at its end.
    int silentFrames = 0;
    ASSERT_TRUE(Adventure().IsSliding());
    for (int i = 0; i < 60 && Adventure().IsSliding(); ++i) {
        EXPECT_FALSE(slide->IsPlaying()) << "frame " << i;
        silentFrames += 1;
        Frame();
    }
    EXPECT_FALSE(Adventure().IsSliding());
    EXPECT_TRUE(slide->IsPlaying()) << "the slide's end sounds";
    EXPECT_GE(silentFrames * 20, 280) << "the slide lasts 300 ms";
    listSounds.ReleaseShared(slide);
}

TEST_F(WorldMapListsRoadTest, TheArrowMarksThePartysStepAndLeavesWithTheStrip)
{
    ASSERT_NO_FATAL_FAILURE(OpenWorldMap());
    ASSERT_NO_FATAL_FAILURE(ChooseRegion(0));
    cSkelAnimSkin* point = Adventure().PointAnimation();
    ASSERT_NE(point, nullptr);
    EXPECT_FALSE(point->IsVisible()) << "no strip on the stage list";
    ASSERT_NO_FATAL_FAILURE(StartStage(0));
    EXPECT_TRUE(point->IsVisible());
    ASSERT_NE(point->MainSkeleton(), nullptr);
    const SkelBone* root = point->MainSkeleton()->FindBone(u"root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->x, 0.0f);
    EXPECT_EQ(root->y, -150.0f);
    ASSERT_TRUE(PlayBattle());
    // The party's tile stands in the middle, under the arrow, at every step.
    const auto middleOfCurrent = [&] {
        const cImageBox& tile = *Adventure().StepTiles()[std::size_t(Adventure().GetCurrentStep())];
        return tile.GetX() + std::int32_t(tile.GetWidth()) / 2;
    };
    EXPECT_EQ(middleOfCurrent(), 640);
    ASSERT_NO_FATAL_FAILURE(NextStep());
    EXPECT_EQ(Adventure().GetCurrentStep(), 1);
    EXPECT_EQ(middleOfCurrent(), 640);
    // It bobs: the arrow's bone moves over a second.
    ASSERT_NE(point->MainSkeleton()->FindBone(u"bob"), nullptr);
    std::vector<PuppetQuad> quads;
    ASSERT_TRUE(point->Render(quads));
    EXPECT_FALSE(quads.empty());

    presenter.answer = 0;
    ASSERT_TRUE(FramesUntil([&] { return Adventure().GiveUpButton().IsEnable(); }));
    Click(Adventure().GiveUpButton());
    ASSERT_TRUE(ModeBecomes(cAdventureMode::kModeStageList));
    EXPECT_FALSE(point->IsVisible()) << "gone with the strip";
}

// A region's time text counts a started minute whole and carries it into the
// hours and days, never showing "60 min".
TEST_F(WorldMapListsRoadTest, ARegionsTimeTextCountsAStartedMinuteWholeAndCarries)
{
    const struct {
        std::uint32_t seconds;
        const char16_t* shown;
    } cases[] = {
        {1, u"0 d 0 h 1 min left"},         {60, u"0 d 0 h 1 min left"},
        {61, u"0 d 0 h 2 min left"},        {11 * 3600 + 59 * 60 + 30, u"0 d 12 h 0 min left"},
        {86400 - 1, u"1 d 0 h 0 min left"}, {2 * 86400 + 3600 + 120, u"2 d 1 h 2 min left"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToUtf8(cAdventureMode::RegionTimeText(c.seconds)), ToUtf8(c.shown)) << c.seconds;
    }
    EXPECT_EQ(cAdventureMode::RegionTimeText(0),
              std::u16string(cSingleTone<cGameManager>::GetInstance()->GetString(208)));
}

} // namespace
} // namespace Lumra::TownTest
