// The free company on the real server half: its quests listed from the
// character's events, one taken up and, once its goal is reached, taken
// further to its reward.

#include "client/town/FreeCompany.h"
#include "client/town/tests/WeaponShopFixture.h"

#include "client/core/ScreenKit.h"
#include "client/core/TutorialWnd.h"
#include "gamedata/messages/EventMessages.h"
#include "server/user/ServerEvent.h"
#include "server/user/ServerEventManager.h"
#include "ui/Button.h"

#include <fstream>

namespace Lumra::WeaponShopTest {
namespace {

// The new character's quests (content/events): Pest Control asks for three
// beaten monsters, Into the Woods for the first Mossglen stage.
constexpr std::uint32_t kPestControl = 10000;
constexpr std::uint32_t kIntoTheWoods = 50000;
constexpr std::uint16_t kWoodsRegion = 1, kWoodsStage = 0;
constexpr std::uint32_t kWoodsItem = 223;
constexpr std::uint32_t kWoodsItemCount = 2;
constexpr std::int32_t kWoodsGold = 800;
// Reporting Into the Woods opens Nell's errand: Glowcap Hollow, the woods' second stage.
constexpr std::uint32_t kGlowcaps = 50001;
constexpr std::uint16_t kGlowcapsStage = 1;
constexpr std::uint32_t kGlowcapsItem = 216;
constexpr std::int32_t kGlowcapsGold = 600;

class FreeCompanyRoadTest : public WeaponShopRoadTest {
protected:
    FreeCompanyRoadTest() { screens = {RegisterFreeCompany}; }
    void PrepareCharacter() override
    {
        // A new character's quests are under way from the start: here they
        // wait at the free company, not yet taken up.
        Exec("update user_current_event set event_pc = 1, condition_pc = 1, value_param = 0" + Key() +
             " and event_id in (" + std::to_string(kPestControl) + ", " + std::to_string(kIntoTheWoods) + ")");
    }

    cFreeCompany* Company() const { return dynamic_cast<cFreeCompany*>(manager->CurrentState()); }
    void Enter()
    {
        EnterShop(kStateFreeCompany);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NE(Company(), nullptr);
    }
    // The balloon's text of a list button, checked against the balloon shown.
    std::u16string Alarm(std::int32_t group, std::int32_t key) const
    {
        cAlarmButton* button = manager->ButtonBar()->GetButton(group, key);
        const std::u16string& text = key == cFreeCompany::kKeyNew ? Company()->NewAlarm() : Company()->StartedAlarm();
        const bool shown = button != nullptr && button->GetAlarm() != nullptr && button->GetAlarm()->IsVisible();
        EXPECT_EQ(shown, !text.empty()) << key;
        return text;
    }
    std::u16string ClerkLine() const
    {
        cCharacter* clerk = Portrait(cFreeCompany::kNpc);
        return clerk != nullptr ? clerk->UpperBubble().GetWrappedText() : u"?";
    }
    // Clicks through talk lines and waits until the event lets the screen go.
    void PlayEvent()
    {
        for (int i = 0; i < 60 && (IsTalkShowing() || events->IsHolding()); ++i) {
            if (IsTalkShowing()) {
                ClickAt(640, 200);
            } else {
                Frame();
            }
        }
        ASSERT_FALSE(IsTalkShowing());
        ASSERT_FALSE(events->IsHolding());
        Frames(3);
    }
    std::string EventRow(std::uint32_t eventId, const char* column)
    {
        return Scalar(std::string("select ") + column + " from user_current_event" + Key() +
                      " and pc_char_slot_num = 0 and event_id = " + std::to_string(eventId));
    }
    // Takes up the new quest at `index` of the new-quest list.
    void TakeUp(std::size_t index)
    {
        cFreeCompany& company = *Company();
        ClickBar(cFreeCompany::kGroupMain, cFreeCompany::kKeyNew);
        ASSERT_EQ(company.GetMode(), cFreeCompany::kModeNew);
        ASSERT_LT(index, company.NewEntries().size());
        Click(*company.NewEntries()[index]);
        Click(*company.NewEntries()[index]);
        ASSERT_EQ(company.GetMode(), cFreeCompany::kModeReward);
        ClickBar(cFreeCompany::kGroupReward, cFreeCompany::kKeyAccept);
        PlayEvent();
    }
    // The stage of Into the Woods cleared, in the database and as the
    // adventure screens report it to both halves.
    void ClearWoodsStage() { ClearStage(kWoodsRegion, kWoodsStage); }
    void ClearStage(std::uint16_t region, std::uint16_t stageId)
    {
        const std::string slot = Key() + " and pc_char_slot_num = 0";
        const std::string stage =
            " and region_id = " + std::to_string(region) + " and adventure_stage_info_id = " + std::to_string(stageId);
        Exec("delete from user_adventure_stage_info" + slot + stage);
        Exec("create temp table cleared as select * from user_adventure_stage_info" + slot + " limit 1");
        Exec("update cleared set region_id = " + std::to_string(region) + ", adventure_stage_info_id = " +
             std::to_string(stageId) + ", enable_stage = 1, clear_count = 1, is_in_progress = 0");
        Exec("insert into user_adventure_stage_info select * from cleared");
        Exec("drop table cleared");
        ASSERT_EQ(Scalar("select clear_count from user_adventure_stage_info" + slot + stage), "1");
        ASSERT_TRUE(session->GetEventManager()->UpdateAdventureInfo(region, stageId));
        session->GetEventManager()->WakeMetEvents();
        events->UpdateAdventureInfo(region, stageId);
    }
    std::uint32_t ItemsHeld(std::uint32_t itemId) const
    {
        std::uint32_t total = 0;
        for (const InvenSlot& slot : player.GetPlayerInfo().inventory) {
            total += slot.item_id == itemId ? slot.count : 0;
        }
        return total;
    }
};

TEST_F(FreeCompanyRoadTest, EnteringHidesTheAssistantAndCountsTheQuestsOnTheBar)
{
    Enter();
    ASSERT_FALSE(HasFatalFailure());
    cFreeCompany& company = *Company();
    EXPECT_EQ(company.GetMode(), cFreeCompany::kModeMain);
    EXPECT_EQ(manager->GetReceiver().user, &company);
    EXPECT_EQ(ClerkLine(), T(cFreeCompany::kTextMain));
    // The clerk receives alone.
    EXPECT_FALSE(player.IsAssistantShown());
    cCharacter* assistant = Portrait(cPlayer::kAssistantPortrait);
    EXPECT_TRUE(assistant == nullptr || !assistant->IsVisible());
    cCharacter* clerk = Portrait(cFreeCompany::kNpc);
    ASSERT_NE(clerk, nullptr);
    EXPECT_TRUE(clerk->IsVisible());
    EXPECT_EQ(clerk->GetX(), 1280 / 4 - clerk->GetWidth() / 2 - 22);

    cButtonBar& bar = *manager->ButtonBar();
    EXPECT_EQ(bar.GetCurrentGroup(), cFreeCompany::kGroupMain);
    EXPECT_EQ(bar.GetButtonCount(cFreeCompany::kGroupMain), 3);
    EXPECT_EQ(bar.GetButtonCount(0), 0);
    // A new character has two quests to take up and none under way.
    EXPECT_EQ(company.GetNewCount(), 2);
    EXPECT_EQ(company.GetStartedCount(), 0);
    EXPECT_EQ(Alarm(cFreeCompany::kGroupMain, cFreeCompany::kKeyNew), u"2");
    EXPECT_EQ(Alarm(cFreeCompany::kGroupMain, cFreeCompany::kKeyStarted), u"");
    // Nothing is asked of the server by looking.
    Frames(5);
    EXPECT_EQ(CountSent(kPacketEventStartReq), 0u);
}

TEST_F(FreeCompanyRoadTest, NewQuestsListTheirNamesAndShowTheirRewards)
{
    Enter();
    ASSERT_FALSE(HasFatalFailure());
    cFreeCompany& company = *Company();
    ClickBar(cFreeCompany::kGroupMain, cFreeCompany::kKeyNew);
    ASSERT_EQ(company.GetMode(), cFreeCompany::kModeNew);
    EXPECT_EQ(manager->ButtonBar()->GetCurrentGroup(), cFreeCompany::kGroupNew);
    EXPECT_TRUE(company.NewList().IsVisible());
    EXPECT_EQ(ClerkLine(), T(cFreeCompany::kTextNew));
    ASSERT_EQ(company.NewEntries().size(), 2u);
    ASSERT_EQ(company.Quests().size(), 2u);
    EXPECT_EQ(company.Quests()[0].eventId, kPestControl);
    EXPECT_EQ(company.Quests()[0].name, T(30200));
    EXPECT_EQ(company.Quests()[1].eventId, kIntoTheWoods);

    // The first click picks the quest, the clerk reads its title and its
    // card says that the next click opens it; the second opens its rewards.
    ASSERT_EQ(company.NewEntryTexts().size(), 2u);
    EXPECT_EQ(company.NewEntryTexts()[0], company.Quests()[0].name);
    EXPECT_EQ(company.NewEntryTexts()[1], company.Quests()[1].name);
    ClickHeld(*company.NewEntries()[0]);
    EXPECT_EQ(company.GetMode(), cFreeCompany::kModeNew);
    EXPECT_EQ(company.NewEntryTexts()[0], FilledText(cFreeCompany::kTextPickedQuest, company.Quests()[0].name));
    ClickHeld(*company.NewEntries()[1]);
    EXPECT_EQ(company.GetMode(), cFreeCompany::kModeNew);
    EXPECT_EQ(ClerkLine(), company.Quests()[1].title);
    EXPECT_EQ(company.NewEntryTexts()[0], company.Quests()[0].name) << "one card says it at a time";
    EXPECT_EQ(company.NewEntryTexts()[1], FilledText(cFreeCompany::kTextPickedQuest, company.Quests()[1].name));
    EXPECT_NE(company.NewEntryTexts()[1].find(u"click again"), std::u16string::npos);
    ClickHeld(*company.NewEntries()[1]);
    ASSERT_EQ(company.GetMode(), cFreeCompany::kModeReward);
    EXPECT_FALSE(company.NewList().IsVisible());
    EXPECT_TRUE(company.RewardTop().IsVisible());
    EXPECT_TRUE(company.RewardList().IsVisible());
    EXPECT_EQ(manager->ButtonBar()->GetCurrentGroup(), cFreeCompany::kGroupReward);
    // The item first, then the gold; no cash.
    const std::u16string item = cSingleTone<cGameManager>::GetInstance()->GetItemName(kWoodsItem);
    ASSERT_EQ(company.RewardLines().size(), 2u);
    EXPECT_EQ(company.RewardLines()[0], item + u"\nx 2");
    EXPECT_EQ(company.RewardLines()[1], T(306) + u"\n800 gold");
    for (const auto& entry : company.RewardEntries()) {
        EXPECT_FALSE(entry->IsEnable());
    }

    // Back to the list, back to the main page: nothing was sent.
    ClickBar(cFreeCompany::kGroupReward, cFreeCompany::kKeyBack);
    ASSERT_EQ(company.GetMode(), cFreeCompany::kModeNew);
    EXPECT_FALSE(company.RewardTop().IsVisible());
    EXPECT_TRUE(company.NewList().IsVisible());
    ClickBar(cFreeCompany::kGroupNew, cFreeCompany::kKeyBack);
    EXPECT_EQ(company.GetMode(), cFreeCompany::kModeMain);
    EXPECT_FALSE(company.NewList().IsVisible());
    EXPECT_EQ(ClerkLine(), T(cFreeCompany::kTextMain));
    EXPECT_EQ(CountSent(kPacketEventStartReq), 0u);
}

TEST_F(FreeCompanyRoadTest, AQuestTakenUpAndTakenFurtherPaysItsReward)
{
    Enter();
    ASSERT_FALSE(HasFatalFailure());
    cFreeCompany& company = *Company();
    const std::uint32_t itemsBefore = ItemsHeld(kWoodsItem);
    const std::int32_t goldBefore = player.GetPlayerInfo().gold;

    // Accepting moves the quest between the counts at once and starts it.
    ClickBar(cFreeCompany::kGroupMain, cFreeCompany::kKeyNew);
    ASSERT_EQ(company.NewEntries().size(), 2u);
    Click(*company.NewEntries()[1]);
    Click(*company.NewEntries()[1]);
    ASSERT_EQ(company.GetMode(), cFreeCompany::kModeReward);
    ClickBar(cFreeCompany::kGroupReward, cFreeCompany::kKeyAccept);
    ASSERT_EQ(company.GetMode(), cFreeCompany::kModeAccept);
    Frame();
    EXPECT_EQ(company.GetStartedCount(), 1);
    EXPECT_EQ(company.GetNewCount(), 1);
    ASSERT_EQ(CountSent(kPacketEventStartReq), 1u);
    EXPECT_EQ(LastSent<Msg::EventStartReq>().event_id, kIntoTheWoods);
    PlayEvent();
    ASSERT_FALSE(HasFatalFailure());
    // Back on the list, without the quest taken.
    EXPECT_EQ(company.GetMode(), cFreeCompany::kModeNew);
    ASSERT_EQ(company.Quests().size(), 1u);
    EXPECT_EQ(company.Quests()[0].eventId, kPestControl);
    // The server set the goal: the quest's row moved on in the database.
    EXPECT_NE(EventRow(kIntoTheWoods, "event_pc"), "1");
    ASSERT_NE(events->FindEvent(kIntoTheWoods), nullptr);
    EXPECT_NE(events->FindEvent(kIntoTheWoods)->GetEventPC(), 0u);

    // Under way, its goal not reached: it says so and cannot be clicked.
    ClickBar(cFreeCompany::kGroupNew, cFreeCompany::kKeyBack);
    EXPECT_EQ(Alarm(cFreeCompany::kGroupMain, cFreeCompany::kKeyStarted), u"1");
    EXPECT_EQ(Alarm(cFreeCompany::kGroupMain, cFreeCompany::kKeyNew), u"1");
    ClickBar(cFreeCompany::kGroupMain, cFreeCompany::kKeyStarted);
    ASSERT_EQ(company.GetMode(), cFreeCompany::kModeStarted);
    EXPECT_EQ(ClerkLine(), T(cFreeCompany::kTextStarted));
    ASSERT_EQ(company.StartedEntries().size(), 1u);
    EXPECT_FALSE(company.StartedEntries()[0]->IsEnable());
    EXPECT_NE(company.StartedLines()[0].find(T(cFreeCompany::kTextUnderWay)), std::u16string::npos);
    Click(*company.StartedEntries()[0]);
    EXPECT_EQ(CountSent(kPacketEventStartReq), 1u);
    ClickBar(cFreeCompany::kGroupStarted, cFreeCompany::kKeyBack);
    ASSERT_EQ(company.GetMode(), cFreeCompany::kModeMain);

    // The stage cleared: the quest can be reported and pays out.
    ClearWoodsStage();
    ASSERT_FALSE(HasFatalFailure());
    ClickBar(cFreeCompany::kGroupMain, cFreeCompany::kKeyStarted);
    ASSERT_EQ(company.StartedEntries().size(), 1u);
    cInstallButton& entry = *company.StartedEntries()[0];
    EXPECT_TRUE(entry.IsEnable());
    EXPECT_NE(company.StartedLines()[0].find(T(cFreeCompany::kTextTakeFurther)), std::u16string::npos);
    ClickAt(entry.GetFaceX() + std::int32_t(entry.GetFaceWidth()) / 2,
            entry.GetFaceY() + std::int32_t(entry.GetFaceHeight()) / 2);
    ASSERT_EQ(CountSent(kPacketEventStartReq), 2u);
    EXPECT_EQ(LastSent<Msg::EventStartReq>().event_id, kIntoTheWoods);
    PlayEvent();
    ASSERT_FALSE(HasFatalFailure());

    // Done: out of the character's events, into the completed ones, and the
    // reward in the player model and the user database alike.
    EXPECT_EQ(events->FindEvent(kIntoTheWoods), nullptr);
    EXPECT_EQ(EventRow(kIntoTheWoods, "count(*)"), "0");
    EXPECT_EQ(
        Scalar("select count(*) from user_complete_event" + Key() + " and event_id = " + std::to_string(kIntoTheWoods)),
        "1");
    EXPECT_EQ(ItemsHeld(kWoodsItem), itemsBefore + kWoodsItemCount);
    EXPECT_EQ(player.GetPlayerInfo().gold, goldBefore + kWoodsGold);
    EXPECT_EQ(Scalar("select gold from pc_info" + Key() + " and char_slot_num = 0"),
              std::to_string(goldBefore + kWoodsGold));
    EXPECT_EQ(Scalar("select coalesce(sum(count), 0) from item_slot" + Key() +
                     " and pc_char_slot_num = 0 and id = " + std::to_string(kWoodsItem)),
              std::to_string(itemsBefore + kWoodsItemCount));
    // The finished quest leaves the started list at once; the main page
    // counts Pest Control and Nell's errand, which the report opened.
    EXPECT_EQ(company.StartedEntries().size(), 0u);
    ClickBar(cFreeCompany::kGroupStarted, cFreeCompany::kKeyBack);
    EXPECT_EQ(company.GetStartedCount(), 0);
    EXPECT_EQ(company.GetNewCount(), 2);
    EXPECT_EQ(Alarm(cFreeCompany::kGroupMain, cFreeCompany::kKeyStarted), u"");
    EXPECT_EQ(Alarm(cFreeCompany::kGroupMain, cFreeCompany::kKeyNew), u"2");
    EXPECT_EQ(EventRow(kGlowcaps, "event_pc"), "1") << "opened untaken";

    // The errand's rewards, then taken up: Nell asks for the hollow.
    ClickBar(cFreeCompany::kGroupMain, cFreeCompany::kKeyNew);
    ASSERT_EQ(company.Quests().size(), 2u);
    EXPECT_EQ(company.Quests()[1].eventId, kGlowcaps);
    EXPECT_EQ(company.Quests()[1].name, T(30700));
    // Its title says what it asks: a gathering in the hollow, not an adventure.
    EXPECT_EQ(company.Quests()[1].title, T(30701) + u" (" + T(1116) + u")");
    EXPECT_EQ(T(1116), u"Gathering");
    Click(*company.NewEntries()[1]);
    Click(*company.NewEntries()[1]);
    ASSERT_EQ(company.GetMode(), cFreeCompany::kModeReward);
    EXPECT_EQ(company.RewardLines(),
              (std::vector<std::u16string>{
                  std::u16string(cSingleTone<cGameManager>::GetInstance()->GetItemName(kGlowcapsItem)) + u"\nx 1",
                  T(306) + u"\n600 gold"}));
    ClickBar(cFreeCompany::kGroupReward, cFreeCompany::kKeyAccept);
    PlayEvent();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(EventRow(kGlowcaps, "event_pc"), "5") << "waits at its check";
    ClickBar(cFreeCompany::kGroupNew, cFreeCompany::kKeyBack);

    // Glowcap Hollow cleared: reported, it pays.
    const std::int32_t goldBeforeGlowcaps = player.GetPlayerInfo().gold;
    const std::uint32_t tonicsBefore = ItemsHeld(kGlowcapsItem);
    ClearStage(kWoodsRegion, kGlowcapsStage);
    ASSERT_FALSE(HasFatalFailure());
    ClickBar(cFreeCompany::kGroupMain, cFreeCompany::kKeyStarted);
    ASSERT_EQ(company.StartedEntries().size(), 1u);
    cInstallButton& glowcaps = *company.StartedEntries()[0];
    ASSERT_TRUE(glowcaps.IsEnable());
    ClickAt(glowcaps.GetFaceX() + std::int32_t(glowcaps.GetFaceWidth()) / 2,
            glowcaps.GetFaceY() + std::int32_t(glowcaps.GetFaceHeight()) / 2);
    EXPECT_EQ(LastSent<Msg::EventStartReq>().event_id, kGlowcaps);
    PlayEvent();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(EventRow(kGlowcaps, "count(*)"), "0");
    EXPECT_EQ(player.GetPlayerInfo().gold, goldBeforeGlowcaps + kGlowcapsGold);
    EXPECT_EQ(ItemsHeld(kGlowcapsItem), tonicsBefore + 1);
}

TEST_F(FreeCompanyRoadTest, AStartThatTheServerRefusesLeavesTheQuestsAsTheyWere)
{
    Enter();
    ASSERT_FALSE(HasFatalFailure());
    cFreeCompany& company = *Company();
    ClickBar(cFreeCompany::kGroupMain, cFreeCompany::kKeyNew);
    ASSERT_EQ(company.NewEntries().size(), 2u);
    Click(*company.NewEntries()[0]);
    Click(*company.NewEntries()[0]);
    ASSERT_EQ(company.GetMode(), cFreeCompany::kModeReward);
    // The quest left the character's events behind the screen's back.
    Exec("delete from user_current_event" + Key() + " and event_id = " + std::to_string(kPestControl));
    presenter.shown.clear();
    ClickBar(cFreeCompany::kGroupReward, cFreeCompany::kKeyAccept);
    Frames(5);
    // The refusal is told; the client's quest stays new.
    EXPECT_FALSE(presenter.shown.empty());
    ASSERT_NE(events->FindEvent(kPestControl), nullptr);
    EXPECT_EQ(events->FindEvent(kPestControl)->GetEventPC(), 0u);
    EXPECT_EQ(company.GetMode(), cFreeCompany::kModeNew);
    // The refusal gave the screen back: its bar answers again.
    EXPECT_FALSE(events->IsHolding());
    ClickBar(cFreeCompany::kGroupNew, cFreeCompany::kKeyBack);
    ASSERT_EQ(company.GetMode(), cFreeCompany::kModeMain);
    // The main page counts from the client's events again.
    EXPECT_EQ(company.GetNewCount(), 2);
    EXPECT_EQ(company.GetStartedCount(), 0);
}

TEST_F(FreeCompanyRoadTest, WithoutQuestsBothListsOpenEmptyAndNoBalloonShows)
{
    Exec("delete from user_current_event" + Key() + " and event_id in (10000, 50000)");
    Enter();
    ASSERT_FALSE(HasFatalFailure());
    cFreeCompany& company = *Company();
    EXPECT_EQ(Alarm(cFreeCompany::kGroupMain, cFreeCompany::kKeyNew), u"");
    EXPECT_EQ(Alarm(cFreeCompany::kGroupMain, cFreeCompany::kKeyStarted), u"");
    ClickBar(cFreeCompany::kGroupMain, cFreeCompany::kKeyNew);
    EXPECT_EQ(company.GetMode(), cFreeCompany::kModeNew);
    EXPECT_TRUE(company.NewEntries().empty());
    ClickBar(cFreeCompany::kGroupNew, cFreeCompany::kKeyBack);
    ClickBar(cFreeCompany::kGroupMain, cFreeCompany::kKeyStarted);
    EXPECT_EQ(company.GetMode(), cFreeCompany::kModeStarted);
    EXPECT_TRUE(company.StartedEntries().empty());
}

TEST_F(FreeCompanyRoadTest, TheBarsBackLeavesAtOnceThroughTheHistory)
{
    Enter();
    ASSERT_FALSE(HasFatalFailure());
    ClickBar(cFreeCompany::kGroupMain, cFreeCompany::kKeyBack);
    EXPECT_EQ(manager->CurrentId(), kStateAssistantMenu);
    EXPECT_FALSE(manager->IsFading() && manager->FadeDirection() == kFadeOut);
}

TEST_F(FreeCompanyRoadTest, EventKindOneStartsTheFourthTutorial)
{
    Enter();
    ASSERT_FALSE(HasFatalFailure());
    ExpectTutorialOnKindOne(*Company(), 2);
}

TEST_F(FreeCompanyRoadTest, ALongQuestNameIsCutInTheStartedList)
{
    // Into the Woods again under a long name (a line of event 10000's).
    constexpr std::uint32_t kLongQuest = 777;
    constexpr std::uint32_t kLongName = 30206;
    std::u16string script = ToU16(kLongQuest) + u"\t10\t" + ToU16(kLongName) + u"\t2\t30301\t30302\t30303\t1\n";
    script += u"\t6\t4\t1\t0\t\t\t\n\t3\t5\t4\t\t\t\t\n\t9\t3\t\t\t\t\t\n\t4\t223\t2\t\t\t\t\n\t5\t\t\t\t\t\t\n";
    WriteEventScript(kLongQuest, script);
    Enter();
    ASSERT_FALSE(HasFatalFailure());
    cFreeCompany& company = *Company();
    ASSERT_EQ(company.GetNewCount(), 3);
    TakeUp(2);
    ASSERT_FALSE(HasFatalFailure());
    ClickBar(cFreeCompany::kGroupNew, cFreeCompany::kKeyBack);
    ClickBar(cFreeCompany::kGroupMain, cFreeCompany::kKeyStarted);
    ASSERT_EQ(company.StartedLines().size(), 1u);
    // Cut to 17 characters in English, "..." after them.
    const std::u16string whole = u"~ " + T(kLongName) + u" ~";
    EXPECT_EQ(company.StartedLines()[0].substr(0, company.StartedLines()[0].find(u'\n')), whole.substr(0, 17) + u"...");
}

} // namespace
} // namespace Lumra::WeaponShopTest
