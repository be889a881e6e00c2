// The world map under the windows and questions laid over it, drawn by the GL
// renderer off-screen as the game draws them: the options window, opened from
// the bar's menu over the stage list, dims the list with the rest of the map
// in every frame the window draws; an event's notice lies on top of its talk
// bar; the Give Up question
// lies on top of the step strip, its cards, Next and the party, all dimmed,
// and is answered "No" by a click (pressed and released 140 ms apart); the
// stage played on, its clear's notice lies on top of the party in turn. A
// lost battle's question says what would help, over the battle.

#include "client/adventure/AdventureShared.h"
#include "client/adventure/tests/WorldMapFixture.h"
#include "client/core/ManagerEventView.h"
#include "client/core/OptionDialog.h"
#include "client/core/QuickDialog.h"
#include "client/testkit/gl/LanguageName.h"
#include "client/social/Character.h"
#include "client/social/CharacterPortraits.h"
#include "client/social/TalkManager.h"
#include "client/adventure/tests/gl/MapTalkScene.h"
#include "client/testkit/gl/ModalShotPrompt.h"

#include <algorithm>

namespace Lumra::TownTest {
namespace {

using MapQuestionsShot = TestKit::QuestionShotTest<WorldMapRoadTest>;

TEST_P(MapQuestionsShot, WindowsAndQuestionsOverTheMapDimWhatLiesUnderThem)
{
    OpenWorldMap();
    ChooseRegion(0);
    Frames(30);

    cQuickDialog& quick = *manager->QuickDialog();
    ClickHeld(*quick.MenuButton());
    Frames(3);
    ASSERT_TRUE(quick.IsPanelShown());
    ClickHeld(*quick.Icon(8));
    Frames(5);
    ASSERT_NE(quick.Options(), nullptr);
    // As the window draws the frames while the options stay open.
    const std::vector<std::uint32_t> options =
        ShootAsWindow("layers_options_over_stage_list", 30, [this] { Frames(1); });
    EXPECT_EQ(TestKit::BrightBeside(options, TestKit::BoundsOf(quick.Options()->Window())), 0u)
        << "the stage list shows bright beside the options window";
    // A press beside the window closes it.
    ClickAt(20, 480);
    Frames(5);
    ASSERT_EQ(quick.Options(), nullptr);
    // The menu it came from, closed the same way.
    if (quick.IsPanelShown()) {
        ClickHeldAt(20, 480, 150);
        Frames(5);
    }
    ASSERT_FALSE(quick.IsPanelShown());

    // An event's talk line on the map, then the event's notice: the notice
    // lies on top of the talk bar, dimmed with the map.
    {
        cMapTalkScene scene(app, Renderer(), player, *manager);
        ASSERT_TRUE(scene.Init(app));
        scene.Say(u"Our first flight! Stay close to the party.", cPlayer::kAssistantPortrait,
                  [this](const std::function<bool()>& done, int frames) { return FramesUntil(done, frames); });
        const cCharacter* speaker = scene.Portraits().Portrait(cPlayer::kAssistantPortrait);
        ASSERT_TRUE(speaker != nullptr && speaker->IsTalkBarShown());
        AnswerByMouse("layers_event_notice_over_talk", 0);
        EXPECT_EQ(scene.Talk().ShowMessageBox(u"The party is ready to set out.", 1), 0) << "the click on OK answers it";
        EXPECT_TRUE(checked);
        scene.Talk().EndTalk();
    }

    StartStage(0);
    // Back on the strip after the stage's first step, a battle: Give Up
    // beside Next.
    ASSERT_TRUE(PlayBattle());
    ASSERT_TRUE(FramesUntil(
        [&] { return Adventure().NextButton().IsEnable() && !Adventure().IsScrolling() && !Adventure().IsWaiting(); }));
    Frames(30);
    ASSERT_TRUE(Adventure().GiveUpButton().IsVisible() && Adventure().GiveUpButton().IsEnable())
        << "mode " << Adventure().GetMode();
    AnswerByMouse("layers_give_up_over_steps", 1);
    const std::size_t asked = prompt.shown.size();
    Click(Adventure().GiveUpButton());
    ASSERT_EQ(prompt.shown.size(), asked + 1)
        << "giving up is asked: mode " << Adventure().GetMode() << ", in event " << Map()->IsInEvent();
    EXPECT_TRUE(checked);
    EXPECT_EQ(prompt.answers.back(), 1) << "the click on No answers it";
    Frames(5);
    EXPECT_NE(Adventure().GetMode(), cAdventureMode::kModeGiveUp) << "No keeps the stage under way";

    // Played on to its clear: each notice on the way (a level reached, the
    // clear's rewards) lies on top of the party and the step cards.
    AnswerByMouse("layers_notices_over_party", 0);
    const std::size_t before = prompt.shown.size();
    ASSERT_NO_FATAL_FAILURE(PlayToClear());
    const std::u16string clear = cSingleTone<cGameManager>::GetInstance()->GetString(Adventure::kTextClearTitle);
    const auto said =
        std::find_if(prompt.shown.begin() + std::ptrdiff_t(before), prompt.shown.end(),
                     [&](const std::u16string& text) { return text.find(clear) != std::u16string::npos; });
    ASSERT_NE(said, prompt.shown.end()) << "the clear is said";
    EXPECT_EQ(prompt.answers[std::size_t(said - prompt.shown.begin())], 0) << "the click on OK answers it";
    EXPECT_TRUE(checked);
}

// A lost battle's question says what would help before its price, and its
// "No" clicked through the window gives the stage up.
TEST_P(MapQuestionsShot, ALostBattlesQuestionSaysWhatWouldHelp)
{
    OpenWorldMap();
    ChooseRegion(0);
    WeakenParty();
    ASSERT_NO_FATAL_FAILURE(HurtDeckWithDragonLeftOut());
    SetGold(10000, 10000);
    AnswerByMouse("lost_battle_advice", 1);
    const std::size_t asked = prompt.shown.size();
    StartStage(0);
    ASSERT_TRUE(FramesUntil([&] { return prompt.answers.size() > asked; }, 4000)) << "mode " << Adventure().GetMode();
    // The run's end notice after it is the map's own, not this shot's.
    manager->SetMessagePrompt(nullptr);
    const std::u16string& question = prompt.shown[asked];
    const auto text = [](std::uint32_t id) { return std::u16string(TextOf(id)); };
    const std::size_t price = question.find(text(Adventure::kTextRestartWhat));
    EXPECT_LT(question.find(text(Adventure::kTextAdviceRest)), price);
    EXPECT_LT(question.find(text(Adventure::kTextAdviceDeck)), price);
    EXPECT_TRUE(checked);
    EXPECT_EQ(prompt.answers[asked], 1) << "the click on No answers it";
    ASSERT_TRUE(ModeBecomes(cAdventureMode::kModeRegionList)) << "mode " << Adventure().GetMode();
    EXPECT_EQ(player.GetPlayerInfo().gold, 10000) << "nothing was paid";
}

// A stage clicked with one free habitat place left says its dragon would
// take it; with none, that the habitats are full and what makes room. Each
// notice over the stage list, closed by a click on its OK.
class HabitatNoticeShot : public MapQuestionsShot {
protected:
    void ShootStageNotice(const std::string& shot, int room, std::uint32_t text, std::int32_t modeAfter)
    {
        Exec("update user_dragon_habitat set slot_size = " + std::to_string(room) +
             " + (select count(*) from dragon_info d where d.user_id = user_dragon_habitat.user_id and "
             "d.user_habitat_id = user_dragon_habitat.id)" +
             Key());
        OpenWorldMap();
        ChooseRegion(0);
        Frames(30);
        AnswerByMouse(shot, 0);
        const std::size_t asked = prompt.shown.size();
        Click(*Adventure().StageButtons()[0]);
        ASSERT_TRUE(FramesUntil([&] { return prompt.answers.size() > asked; }, 60));
        manager->SetMessagePrompt(nullptr);
        EXPECT_EQ(prompt.shown[asked], std::u16string(TextOf(text)));
        EXPECT_TRUE(checked);
        EXPECT_EQ(Adventure().GetMode(), modeAfter);
    }
};

TEST_P(HabitatNoticeShot, TheLastPlaceIsToldBeforeTheDeckIsChosen)
{
    ShootStageNotice("last_habitat_place", 1, Adventure::kTextLastHabitat, cAdventureMode::kModeDeckChoice);
}

TEST_P(HabitatNoticeShot, FullHabitatsSayWhatMakesRoom)
{
    ShootStageNotice("habitats_full", 0, Adventure::kTextNoHabitat, cAdventureMode::kModeStageList);
}

INSTANTIATE_TEST_SUITE_P(Languages, HabitatNoticeShot, ::testing::Values(2, 3), TestKit::LanguageName{});

INSTANTIATE_TEST_SUITE_P(Languages, MapQuestionsShot, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra::TownTest
