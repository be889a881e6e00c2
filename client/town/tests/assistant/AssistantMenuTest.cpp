// The assistant menu against the real server half: its bar group and the way
// back to the town, the cultivation panels' harvest, early finish and upgrade,
// and the daily reward.

#include "client/town/tests/assistant/AssistantMenuFixture.h"
#include "client/town/tests/PopTextChecks.h"

#include "client/core/ClientEvent.h"
#include "client/core/QuickDialog.h"
#include "client/testkit/PortraitHostScope.h"
#include "client/testkit/PortraitHostStandIn.h"
#include "client/social/Character.h"
#include "client/social/CharacterPortraits.h"
#include "framework/SingleTone.h"
#include "framework/StringUtil.h"
#include "gamedata/GameManager.h"
#include "gamedata/messages/CultivationMessages.h"
#include "ui/LoadingBox.h"
#include "ui/ResizingBox.h"
#include "client/core/TutorialWnd.h"

namespace Lumra::AssistantTest {
namespace {

using MenuTest = cAssistantMenuTest<cRecordingRenderer>;

constexpr std::uint32_t kHerbDelay = 3600000; // plot 0 of the shipped data
constexpr std::uint32_t kHerbItem = 101;

TEST_F(MenuTest, BarGroupSlidesInFromTheTownAndTheBackButtonReturnsByTheHistory)
{
    Enter();
    cAssistantMenu* menu = Menu();
    ASSERT_NE(menu, nullptr);
    cButtonBar& bar = *manager->ButtonBar();
    // From the lobby: group 1 at once, every button of the table.
    EXPECT_EQ(bar.GetCurrentGroup(), cAssistantMenu::kBarGroup);
    EXPECT_FALSE(bar.IsSliding());
    EXPECT_EQ(bar.GetButtonCount(cAssistantMenu::kBarGroup), 4);
    for (std::int32_t key : {0, 1, 2, 4}) {
        EXPECT_NE(bar.GetButton(cAssistantMenu::kBarGroup, key), nullptr) << key;
    }
    ASSERT_FALSE(menu->IsTutorialRunning());
    EXPECT_TRUE(bar.IsEnable() && bar.IsVisible());

    // Back with the history restarted at the lobby: the town is asked for
    // directly, at once.
    EXPECT_TRUE(manager->History().empty() || manager->History() == std::vector<std::int32_t>{kStateLobby});
    ClickBar(cAssistantMenu::kKeyTown);
    EXPECT_EQ(manager->CurrentId(), kStateTown);
    EXPECT_FALSE(manager->IsFading()) << "no fade into the town";
    const std::vector<std::int32_t> townHistory = manager->History();

    // The town's building button: the menu comes in with a slide from group 0.
    bar.SwitchGroup(0);
    Frames(20);
    ASSERT_TRUE(manager->RequestStateNow(kStateAssistantMenu));
    ASSERT_NE(Menu(), nullptr);
    ASSERT_FALSE(manager->History().empty());
    EXPECT_EQ(manager->History().back(), kStateTown);
    EXPECT_TRUE(bar.IsSliding());
    EXPECT_EQ(bar.GetPreviousGroup(), 0);
    EXPECT_EQ(bar.GetCurrentGroup(), cAssistantMenu::kBarGroup);
    Frames(20); // 400 ms: the slide is over
    EXPECT_FALSE(bar.IsSliding());

    // Back: by the history, without a fade and without a new entry.
    ClickBar(cAssistantMenu::kKeyTown);
    EXPECT_EQ(manager->CurrentId(), kStateTown);
    EXPECT_FALSE(manager->IsFading());
    EXPECT_EQ(manager->History(), townHistory);
}

TEST_F(MenuTest, ButtonsToScreensNotBuiltSayTheyAreNotOpenAndTheMailBalloonCountsUnread)
{
    Enter();
    Frames(3); // the day's reward comes in the first frames
    presenter.shown.clear();
    for (std::int32_t key : {cAssistantMenu::kKeyStoreroom, cAssistantMenu::kKeyBag, cAssistantMenu::kKeyMail}) {
        ClickBar(key);
        ASSERT_EQ(presenter.shown.size(), 1u) << key;
        EXPECT_EQ(presenter.shown.back(), Text(1690));
        presenter.shown.clear();
        EXPECT_EQ(manager->CurrentId(), kStateAssistantMenu);
    }

    cAlarmButton* mail = manager->ButtonBar()->GetButton(cAssistantMenu::kBarGroup, cAssistantMenu::kKeyMail);
    for (std::uint32_t unread : {0u, 3u}) {
        player.SetMailCount(unread);
        ASSERT_TRUE(Menu()->OnNotify(kNoticeRefresh));
        EXPECT_EQ(Menu()->MailBalloon(), unread == 0 ? u"" : u"3");
        EXPECT_EQ(mail->GetAlarm()->IsVisible(), unread != 0);
    }
}

TEST_F(MenuTest, PanelsStandRightToLeftAboveTheBarAndShowTheTimeLeft)
{
    Enter();
    cAssistantMenu& menu = *Menu();
    ASSERT_EQ(menu.GetPanelCount(), 2u) << "a new keeper has two plots";
    cCultivationDlg& first = menu.Panel(0);
    cCultivationDlg& second = menu.Panel(1);
    const std::int32_t barY = manager->ButtonBar()->GetY();
    EXPECT_EQ(first.GetX(), 640 - 154);
    EXPECT_EQ(first.GetY(), barY - 192);
    EXPECT_EQ(second.GetY(), first.GetY());
    EXPECT_EQ(second.GetX(), first.GetX() - std::int32_t(first.GetWidth()) - 50);
    EXPECT_EQ(first.UpgradeButton().GetY(), first.GetY() + std::int32_t(first.HerbButton().GetHeight()) + 4);
    EXPECT_EQ(first.GetHeight(), std::uint32_t(96 + 4 + 48));

    // The label drops the hours; the stages follow the ratios 0, 0.5 and 1.
    const std::uint32_t start = first.Record().growth_clock;
    struct {
        std::uint32_t elapsed;
        const char16_t* label;
        std::int32_t stage;
    } const steps[] = {
        {0, u"0m 0s", 0}, // a full hour shows as 0 minutes
        {kHerbDelay / 2 - 1000, u"30m 1s", 0},
        {kHerbDelay / 2, u"30m 0s", 1},
        {kHerbDelay - 90000, u"1m 30s", 1},
    };
    for (const auto& step : steps) {
        clock.now = start + step.elapsed - 20;
        Frame();
        EXPECT_EQ(first.TimeLabel(), step.label) << step.elapsed;
        EXPECT_EQ(first.ShownStage(), step.stage) << step.elapsed;
        EXPECT_FALSE(first.IsFinishedShown());
    }
    EXPECT_EQ(CultivationTimeText(61 * 60000), u"1m 0s");
    // Japanese writes the time in its own units.
    cGameManager& game = *cSingleTone<cGameManager>::GetInstance();
    ASSERT_TRUE(game.SaveConfig(3, 10, 10));
    ASSERT_TRUE(game.Init());
    EXPECT_EQ(CultivationTimeText(90000), u"1分30秒");
    ASSERT_TRUE(game.SaveConfig(2, 10, 10));
    ASSERT_TRUE(game.Init());
    clock.now = start + kHerbDelay - 20;
    Frame();
    EXPECT_TRUE(first.IsFinishedShown());
    EXPECT_EQ(first.TimeLabel(), Text(231));
    EXPECT_EQ(first.ShownStage(), 2);
    ASSERT_EQ(first.PopText().Entries().size(), 1u) << "the ripe text pops up";
    for (int i = 0; i < 20 && !first.PopText().Entries()[0].started; ++i) {
        Frame();
    }
    std::vector<PuppetQuad> quads;
    ASSERT_EQ(first.PopText().Entries().size(), 1u) << "still in flight once started";
    EXPECT_TRUE(first.PopText().Render(quads));
    EXPECT_FALSE(quads.empty());
}

TEST_F(MenuTest, FinishedHarvestSendsTheFlagAndTheReplyReachesThePlayerModelAndTheDatabase)
{
    Enter();
    Frames(3);
    cCultivationDlg& panel = Menu()->Panel(0);
    AgePlot(0, kHerbDelay + 2000);
    Frame();
    ASSERT_TRUE(panel.IsFinishedShown());
    const std::int32_t goldBefore = player.GetPlayerInfo().gold;
    const std::int32_t herbsBefore = ItemCount(kHerbItem);
    presenter.shown.clear();
    sent.clear();

    Click(panel.HerbButton());
    EXPECT_TRUE(presenter.shown.empty()) << "a ripe harvest asks nothing";
    EXPECT_EQ(LastSent<Msg::GetCultivationReq>(), (Msg::GetCultivationReq{0, 1}));
    EXPECT_EQ(manager->GetReceiver().user, &panel);
    Frames(2);
    EXPECT_EQ(panel.GetErrorCode(), 0u);

    EXPECT_FALSE(panel.IsWaiting());
    EXPECT_EQ(panel.GetMode(), cCultivationDlg::kModeIdle);
    EXPECT_EQ(manager->GetReceiver().user, Menu()) << "the menu's pair is back";
    EXPECT_EQ(player.GetPlayerInfo().gold, goldBefore) << "a ripe harvest is free";
    EXPECT_EQ(ItemCount(kHerbItem), herbsBefore + 2) << "level 1 yields 2";
    EXPECT_EQ(player.GetPlayerInfo().inventory, session->GetUser()->GetPlayerInfo().inventory);
    EXPECT_EQ(player.GetPlayerInfo().gold, session->GetUser()->GetPlayerInfo().gold);
    EXPECT_EQ(Scalar("select sum(count) from item_slot" + Key() + " and id = " + std::to_string(kHerbItem)),
              std::to_string(herbsBefore + 2));
    // The plot starts again, on the client and on the server.
    EXPECT_FALSE(panel.IsFinishedShown());
    CultivationState record;
    ASSERT_TRUE(player.GetCultivationInfo(0, record));
    EXPECT_EQ(record.grown, 0);
    EXPECT_LT(clock.now - record.growth_clock, 100u);
    ASSERT_FALSE(panel.PopText().Entries().empty()) << "the harvest pops up";
    // "+Meadow Herb x2" does not fit its plot on one readable line: in two,
    // legible, its swell never reaching the next plot.
    EXPECT_EQ(panel.PopText().Entries().back().text, u"+Meadow\nHerb x2");
    ExpectPopTextLegibleWithin(panel, panel.PopText().Entries().size() - 1, kPopTextPlotWidth + 2 * kPopTextPlotGap);
    EXPECT_EQ(presenter.shown, (std::vector<std::u16string>{u"Harvested: Meadow Herb x2"}))
        << "what came into the bag, and how many";

    // Asking again at once: the server's clock says the plot just started.
    presenter.shown.clear();
    sent.clear();
    Click(panel.HerbButton());
    ASSERT_EQ(presenter.shown.size(), 1u) << "not ripe: the early finish is offered";
}

TEST_F(MenuTest, EarlyFinishAsksThePriceChargesItAndShowsTheServersRefusal)
{
    Enter();
    Frames(3);
    cCultivationDlg& panel = Menu()->Panel(0);
    SetGold(1500, 1500);
    const std::int32_t herbsBefore = ItemCount(kHerbItem);

    // The second button leaves everything as it was.
    presenter.shown.clear();
    presenter.answer = 1;
    sent.clear();
    Click(panel.HerbButton());
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], u"Finish the Meadow Herb harvest now\nfor 200 gold?");
    EXPECT_EQ(CountSent(kPacketGetCultivationReq), 0u);
    EXPECT_EQ(panel.GetMode(), cCultivationDlg::kModeIdle);

    // The first pays 200 gold.
    presenter.answer = 0;
    presenter.shown.clear();
    Click(panel.HerbButton());
    EXPECT_EQ(LastSent<Msg::GetCultivationReq>(), (Msg::GetCultivationReq{0, 0}));
    Frames(2);
    EXPECT_EQ(player.GetPlayerInfo().gold, 1300);
    EXPECT_EQ(Scalar("select gold from pc_info" + Key()), "1300");
    EXPECT_EQ(ItemCount(kHerbItem), herbsBefore + 2);
    EXPECT_EQ(presenter.shown, (std::vector<std::u16string>{u"Finish the Meadow Herb harvest now\nfor 200 gold?",
                                                            u"Harvested: Meadow Herb x2"}))
        << "the question, then what it gave";

    // The client believes in gold the server does not have: refused with 4.
    SetGold(1300, 100);
    presenter.shown.clear();
    sent.clear();
    Click(panel.HerbButton());
    EXPECT_EQ(CountSent(kPacketGetCultivationReq), 1u);
    Frames(2);
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_EQ(presenter.shown[1], Text(3));
    EXPECT_EQ(ItemCount(kHerbItem), herbsBefore + 2);
    EXPECT_EQ(Scalar("select gold from pc_info" + Key()), "100");
    EXPECT_EQ(panel.GetMode(), cCultivationDlg::kModeIdle);
    EXPECT_EQ(manager->GetReceiver().user, Menu());

    // Too little gold on the client: nothing is sent.
    SetGold(150, 150);
    presenter.shown.clear();
    sent.clear();
    Click(panel.HerbButton());
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_EQ(presenter.shown[1], Text(3));
    EXPECT_EQ(CountSent(kPacketGetCultivationReq), 0u);
}

// A panel takes the click its menu hands it, not whatever the frame's input
// holds: the herb pressed and released 150 ms later asks for the early finish.
TEST_F(MenuTest, APanelTakesTheClickItIsGiven)
{
    Enter();
    Frames(3);
    cCultivationDlg& panel = Menu()->Panel(0);
    presenter.shown.clear();
    presenter.answer = 1;
    sent.clear();
    UIInputEvent click{};
    click.x = panel.HerbButton().GetX() + std::int32_t(panel.HerbButton().GetWidth()) / 2;
    click.y = panel.HerbButton().GetY() + std::int32_t(panel.HerbButton().GetHeight()) / 2;
    for (const std::int32_t code : {kMouseLeftPressed, kMouseLeftReleased}) {
        click.code = code;
        ASSERT_TRUE(panel.Update(&click, 1));
        clock.now += 150;
    }
    ASSERT_EQ(presenter.shown.size(), 1u) << "the herb was clicked";
    EXPECT_EQ(presenter.shown[0], u"Finish the Meadow Herb harvest now\nfor 200 gold?");
    EXPECT_EQ(CountSent(kPacketGetCultivationReq), 0u) << "no asks nothing of the server";
}

// Each plot's question and harvest name what it grows: herbs in the first,
// berries in the second.
TEST_F(MenuTest, EachPlotsQuestionAndHarvestNameWhatItGrows)
{
    struct Case {
        std::uint32_t plot;
        std::uint32_t delay;
        std::uint32_t item;
        const char16_t* question;
        const char16_t* harvested;
    };
    const Case cases[] = {
        {0, kHerbDelay, kHerbItem, u"Finish the Meadow Herb harvest now\nfor 200 gold?", u"Harvested: Meadow Herb x2"},
        {1, 7200000, 102, u"Finish the Wild Berries harvest now\nfor 300 gold?", u"Harvested: Wild Berries x1"},
    };
    Enter();
    Frames(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plot);
        cCultivationDlg& panel = Menu()->Panel(c.plot);
        // Still growing: the early finish is asked and declined.
        presenter.answer = 1;
        presenter.shown.clear();
        Click(panel.HerbButton());
        EXPECT_EQ(presenter.shown, (std::vector<std::u16string>{c.question}));
        // Ripe: harvested, and what it gave is said.
        const std::int32_t before = ItemCount(c.item);
        AgePlot(c.plot, c.delay + 2000);
        Frame();
        ASSERT_TRUE(panel.IsFinishedShown());
        presenter.answer = 0;
        presenter.shown.clear();
        Click(panel.HerbButton());
        Frames(2);
        EXPECT_EQ(presenter.shown, (std::vector<std::u16string>{c.harvested}));
        EXPECT_EQ(ItemCount(c.item), before + (c.plot == 0 ? 2 : 1));
    }
}

TEST_F(MenuTest, AServerThatSeesThePlotStillGrowingResynchronisesIt)
{
    Enter();
    Frames(3);
    cCultivationDlg& panel = Menu()->Panel(0);
    // The client's clock says ripe; the server's plot started a quarter ago.
    const std::uint32_t serverStart = clock.now;
    CultivationState record;
    ASSERT_TRUE(player.GetCultivationInfo(0, record));
    record.growth_clock = clock.now - kHerbDelay - 10;
    player.SetCultivationInfo(0, record);
    ASSERT_TRUE(manager->RequestStateNow(kStateTown));
    ASSERT_TRUE(manager->RequestStateNow(kStateAssistantMenu));
    (void)serverStart;
    cCultivationDlg& fresh = Menu()->Panel(0);
    Frame();
    ASSERT_TRUE(fresh.IsFinishedShown());
    presenter.shown.clear();
    Click(fresh.HerbButton());
    Frames(2);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], Text(236));
    EXPECT_FALSE(fresh.IsFinishedShown());
    ASSERT_TRUE(player.GetCultivationInfo(0, record));
    EXPECT_EQ(record.grown, 0);
    EXPECT_LT(clock.now - record.growth_clock, kHerbDelay) << "follows the server's progress";
    (void)panel;
}

TEST_F(MenuTest, UpgradeRaisesTheLevelChargesTheGoldAndShowsTheRefusals)
{
    Enter();
    Frames(3);
    cCultivationDlg& panel = Menu()->Panel(0);
    SetGold(10000, 10000);
    presenter.shown.clear();
    sent.clear();
    Click(panel.UpgradeButton());
    ASSERT_GE(presenter.shown.size(), 1u);
    // The question says what the gold buys.
    EXPECT_EQ(presenter.shown[0], u"Upgrade the Meadow Herb plot for 3,000 gold?\nEach harvest will yield more.");
    EXPECT_EQ(LastSent<Msg::UpgradeCultivationSystemReq>(), (Msg::UpgradeCultivationSystemReq{0}));
    Frames(2);
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_EQ(presenter.shown[1], Text(235));
    EXPECT_EQ(panel.Record().level, 2u);
    EXPECT_EQ(player.GetPlayerInfo().gold, 7000);
    EXPECT_EQ(Scalar("select gold from pc_info" + Key()), "7000");
    EXPECT_EQ(Scalar("select level from user_cultivation_list" + Key() + " and id = 0"), "2");
    EXPECT_TRUE(panel.UpgradeButton().IsVisible());

    // The server has less gold than the client thinks: refused with 4.
    SetGold(7000, 100);
    presenter.shown.clear();
    Click(panel.UpgradeButton());
    Frames(2);
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_EQ(presenter.shown[1], Text(3));
    EXPECT_EQ(panel.Record().level, 2u);
    EXPECT_EQ(Scalar("select level from user_cultivation_list" + Key() + " and id = 0"), "2");

    // The server's plot is already at the top: refused with 14.
    SetGold(7000, 7000);
    Exec("update user_cultivation_list set level = 4" + Key() + " and id = 0");
    presenter.shown.clear();
    Click(panel.UpgradeButton());
    Frames(2);
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_EQ(presenter.shown[1], Text(234));
    EXPECT_EQ(Scalar("select gold from pc_info" + Key()), "7000");
    EXPECT_EQ(manager->GetReceiver().user, Menu());
}

TEST_F(MenuTest, AtTheTopLevelTheUpgradeButtonIsHiddenAndAHarvestYieldsTheTopCount)
{
    Exec("update user_cultivation_list set level = 4" + Key() + " and id = 0");
    Enter();
    Frames(3);
    cCultivationDlg& panel = Menu()->Panel(0);
    EXPECT_FALSE(panel.UpgradeButton().IsVisible());
    EXPECT_FALSE(panel.UpgradeButton().IsEnable());
    const std::int32_t herbsBefore = ItemCount(kHerbItem);
    AgePlot(0, kHerbDelay + 2000);
    Frame();
    Click(panel.HerbButton());
    Frames(2);
    EXPECT_EQ(ItemCount(kHerbItem), herbsBefore + 6) << "the yields are 2, 3, 4 and 6";
}

TEST_F(MenuTest, DailyRewardIsClaimedOnceAGameDayAndARefusalIsNotAskedAgain)
{
    Enter();
    ASSERT_NE(player.GetAttendanceFlag(), 0) << "the day's reward waits";
    const std::string attendanceBefore = Scalar("select attendance from pc_info" + Key());
    presenter.shown.clear();
    sent.clear();
    Frames(5);
    EXPECT_EQ(CountSent(kPacketGetCompOfEveryDayReq), 1u);
    EXPECT_EQ(presenter.shown[0], Text(229));
    EXPECT_EQ(player.GetAttendanceFlag(), 0);
    EXPECT_GE(player.GetMailCount(), 1u) << "the reward comes as mail";
    EXPECT_EQ(Scalar("select attendance from pc_info" + Key()), std::to_string(std::stoi(attendanceBefore) + 1));
    EXPECT_EQ(Menu()->DailyReward().GetMode(), cCompOfEveryDay::kModeShown);
    EXPECT_TRUE(Menu()->DailyReward().IsRestored());
    EXPECT_EQ(manager->GetReceiver().user, Menu());
    const std::string unread = std::to_string(player.GetMailCount());
    EXPECT_EQ(Menu()->MailBalloon(), std::u16string(unread.begin(), unread.end()));

    // The client thinks another is due; the server's day has not turned.
    PlayerInfo info = player.GetPlayerInfo();
    info.attendance_available = 1;
    player.ApplyPlayerInfo(info);
    presenter.shown.clear();
    sent.clear();
    Frames(10);
    EXPECT_EQ(CountSent(kPacketGetCompOfEveryDayReq), 1u) << "refused once, not asked every frame";
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], Text(230));
    EXPECT_NE(player.GetAttendanceFlag(), 0) << "a refusal leaves the model as it was";
    EXPECT_EQ(Scalar("select attendance from pc_info" + Key()), std::to_string(std::stoi(attendanceBefore) + 1));

    // Back in the menu after the server's day has turned: claimed again.
    Exec("update pc_info set connect_hours = datetime('now', '-3 days')" + Key());
    ASSERT_TRUE(manager->RequestStateNow(kStateTown));
    ASSERT_TRUE(manager->RequestStateNow(kStateAssistantMenu));
    presenter.shown.clear();
    sent.clear();
    Frames(5);
    EXPECT_EQ(CountSent(kPacketGetCompOfEveryDayReq), 1u);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], Text(229));
    EXPECT_EQ(player.GetAttendanceFlag(), 0);
}

TEST_F(MenuTest, ARewardReplyWithItsMailCountCutOffStoresNoUnreadMail)
{
    Enter();
    cCompOfEveryDay& reward = Menu()->DailyReward();
    cStdPacket reply(kPacketGetCompOfEveryDayAns);
    reply.WriteU8(1);
    reply.WriteU32(1000);
    ASSERT_TRUE(reward.Open());
    player.SetMailCount(9);
    cCompOfEveryDay::Receive(reply, &reward);
    EXPECT_EQ(player.GetMailCount(), 0u);
    EXPECT_EQ(player.GetAttendanceFlag(), 0);
    EXPECT_EQ(clock.now - player.GetAttendanceClock(), 1000u);
    presenter.shown.clear();
    ASSERT_TRUE(reward.Update());
    EXPECT_EQ(presenter.shown.size(), 1u);
    EXPECT_TRUE(reward.IsRestored());
    GetVirtualNetwork()->ClientToServer().clear();
}

// A reply cut before its result byte, or a refusal without its code, claimed
// nothing: the model stays and the failure text is shown, never the claim.
TEST_F(MenuTest, AnEmptyOrCodelessRewardReplyIsAFailureNotAClaim)
{
    Enter();
    cCompOfEveryDay& reward = Menu()->DailyReward();
    for (const bool withFailureByte : {false, true}) {
        SCOPED_TRACE(withFailureByte);
        cStdPacket reply(kPacketGetCompOfEveryDayAns);
        if (withFailureByte) {
            reply.WriteU8(0);
        }
        ASSERT_TRUE(reward.Open());
        player.SetMailCount(9);
        const auto flag = player.GetAttendanceFlag();
        cCompOfEveryDay::Receive(reply, &reward);
        EXPECT_EQ(player.GetMailCount(), 9u);
        EXPECT_EQ(player.GetAttendanceFlag(), flag);
        presenter.shown.clear();
        ASSERT_TRUE(reward.Update());
        ASSERT_EQ(presenter.shown.size(), 1u);
        EXPECT_EQ(presenter.shown[0], Text(11));
        EXPECT_TRUE(reward.IsRestored());
        GetVirtualNetwork()->ClientToServer().clear();
    }
}

} // namespace
} // namespace Lumra::AssistantTest

namespace Lumra::AssistantTest {
namespace {

TEST_F(MenuTest, ScriptedFadeOutAndInHideTheBarUntilTheFadeInEnds)
{
    Enter();
    Frames(3);
    cButtonBar& bar = *manager->ButtonBar();
    ASSERT_TRUE(manager->StartEvent(8));
    EXPECT_TRUE(Menu()->IsInEvent());
    EXPECT_FALSE(bar.IsEnable() || bar.IsVisible());
    EXPECT_EQ(manager->FadeDirection(), kFadeOut);
    for (int i = 0; i < 30 && Menu()->IsInEvent(); ++i) {
        Frame();
    }
    EXPECT_FALSE(Menu()->IsInEvent()) << "ends once the screen is black";
    EXPECT_FALSE(bar.IsVisible());

    ASSERT_TRUE(manager->StartEvent(9));
    EXPECT_EQ(manager->FadeDirection(), kFadeIn);
    Frame();
    EXPECT_TRUE(Menu()->IsInEvent());
    EXPECT_FALSE(bar.IsVisible()) << "hidden while the fade-in runs";
    for (int i = 0; i < 30 && Menu()->IsInEvent(); ++i) {
        Frame();
    }
    EXPECT_FALSE(Menu()->IsInEvent());
    EXPECT_TRUE(bar.IsEnable() && bar.IsVisible());

    // A kind this screen has no step for does not hold it in event mode.
    ASSERT_TRUE(manager->StartEvent(5));
    EXPECT_FALSE(Menu()->IsInEvent());
    // A tutorial holds the screen until its window is finished.
    ASSERT_TRUE(manager->StartEvent(20));
    Frames(2);
    EXPECT_EQ(Menu()->IsInEvent(), !player.IsTutorialFinished());
    player.TutorialWindow().Close();
    Frame();
    EXPECT_FALSE(Menu()->IsInEvent());
}

// Event kind 2 opens tutorial 3 and leaves the bar to its window: the screen
// is held while the window has pages to show, and no longer.
TEST_F(MenuTest, TheCottagesTutorialStepHoldsTheScreenOnlyWhileItsWindowIsOpen)
{
    // The login prepares the window in the game; this road starts at the lobby.
    ASSERT_TRUE(player.InitTutorial(&app, &renderer));
    struct ReleaseWindow {
        cPlayer& player;
        ~ReleaseWindow() { player.TutorialWindow().Release(); }
    } release{player};
    Enter();
    Frames(3);
    cButtonBar& bar = *manager->ButtonBar();
    cGameManager& game = *cSingleTone<cGameManager>::GetInstance();
    std::vector<TutorialPage> pages;
    game.GetTutorialPages(std::int32_t(game.m_languageId), 3, pages);
    ASSERT_TRUE(manager->StartEvent(2));
    EXPECT_TRUE(Menu()->IsInEvent());
    cTutorialWnd& tutorial = player.TutorialWindow();
    EXPECT_EQ(tutorial.Pages().size(), pages.size()) << "the window holds tutorial 3";
    EXPECT_EQ(tutorial.Closed(), pages.empty());
    Frame();
    EXPECT_TRUE(bar.IsEnable()) << "the bar's input stays on: the window pages through it";
    EXPECT_EQ(Menu()->IsInEvent(), !pages.empty()) << "a tutorial without pages does not hold the screen";
    if (!pages.empty()) {
        EXPECT_TRUE(tutorial.IsShown());
        Frames(5);
        EXPECT_TRUE(Menu()->IsInEvent()) << "held until the window is finished";
        tutorial.Close();
        Frame();
    }
    EXPECT_FALSE(Menu()->IsInEvent());
}

// The first flight plays on the world map and hands over to the map's own
// tutorial: none of its steps is the menu's fade-in, the one step that would
// show the bar again, so a keeper reaching the menu at any of its rows finds
// the bar to leave by and the assistant at home.
TEST_F(MenuTest, FirstFlightWithoutTheMenusFadeInStepLeavesTheBarShown)
{
    Enter();
    if (events->FindEvent(9) == nullptr) {
        ASSERT_TRUE(events->AddEvent(9, 1, 1));
    }
    cClientEvent& flight = *events->FindEvent(9);
    flight.SetCurrentRow(1);
    ASSERT_FALSE(flight.HasCheckActionAhead(9)) << "the script has the menu's fade-in step again";
    const cButtonBar& bar = *manager->ButtonBar();
    for (const std::uint32_t row : {
             0u, // not started
             4u, // the elder's last talk
             5u, // opening the map's tutorial
             7u, // waiting for the first stage's clear
         }) {
        flight.SetCurrentRow(row);
        ASSERT_TRUE(manager->RequestStateNow(kStateTown));
        ASSERT_TRUE(manager->RequestStateNow(kStateAssistantMenu));
        ASSERT_NE(Menu(), nullptr);
        EXPECT_FALSE(Menu()->IsTutorialRunning()) << row;
        EXPECT_TRUE(bar.IsEnable() && bar.IsVisible()) << row;
        EXPECT_TRUE(player.IsAssistantShown()) << row;
    }
}

TEST_F(MenuTest, TheShippedAssistantStandsWhollyOnTheScreenAtTheCommonLine)
{
    cCharacterPortraits portraits(&app, &renderer, *cSingleTone<cGameManager>::GetInstance(), &player);
    const TestKit::cPortraitHostScope hosted(player, portraits);
    Enter();
    ASSERT_NE(Menu(), nullptr);
    const cCharacter* assistant = portraits.Portrait(cPlayer::kAssistantPortrait);
    ASSERT_NE(assistant, nullptr);
    EXPECT_TRUE(assistant->IsVisible());
    const std::int32_t height = player.GetCharacterHeight(cPlayer::kAssistantPortrait);
    ASSERT_GT(height, 0);
    EXPECT_LT(height, 700) << "the shipped figure is shorter than the old stand-in";
    EXPECT_EQ(assistant->GetY(), cPlayer::kPortraitLowestY);
    // Her feet stay on a 960-high screen, and her face on an 800-high one's letterbox.
    EXPECT_LE(assistant->GetY() + height, 960 + height / 3);
    EXPECT_LT(assistant->GetY() + height / 4, 800);
}

TEST_F(MenuTest, TheAssistantStandsAtHomeGreetsAndStepsBackForTheScriptedScenes)
{
    TestKit::RecordingPortraits portraits;
    const TestKit::cPortraitHostScope hosted(player, portraits);
    constexpr std::uint32_t assistant = cPlayer::kAssistantPortrait;
    player.SetCharacterDepth(2, 30);
    Enter();
    ASSERT_NE(Menu(), nullptr);
    ASSERT_TRUE(player.HasAssistant()) << "the character load brings her";
    EXPECT_TRUE(player.IsAssistantShown());
    EXPECT_TRUE(portraits.portraits[assistant].visible);
    // Left of the panels, her feet a fixed way below the main menu bar's strip.
    EXPECT_EQ(portraits.portraits[assistant].x, 16);
    EXPECT_EQ(portraits.portraits[assistant].y,
              std::min(std::int32_t(manager->GetQuickBarHeight()) - 700 + 1204, cPlayer::kPortraitLowestY));
    EXPECT_EQ(portraits.portraits[assistant].line, Text(82));

    // A scripted scene: she leaves, and every portrait goes in front once black.
    ASSERT_TRUE(manager->StartEvent(8));
    EXPECT_FALSE(player.IsAssistantShown());
    EXPECT_FALSE(portraits.portraits[assistant].visible);
    for (int i = 0; i < 30 && Menu()->IsInEvent(); ++i) {
        Frame();
    }
    EXPECT_EQ(player.GetCharacterDepth(assistant), 1005);
    EXPECT_EQ(player.GetCharacterDepth(2), 1005);
    EXPECT_EQ(portraits.portraits[assistant].depth, 1005);
    // Its end: the depths the menu found come back.
    ASSERT_TRUE(manager->StartEvent(9));
    EXPECT_EQ(player.GetCharacterDepth(assistant), 0);
    EXPECT_EQ(player.GetCharacterDepth(2), 30);
    EXPECT_EQ(portraits.portraits[assistant].depth, 0);
    for (int i = 0; i < 30 && Menu()->IsInEvent(); ++i) {
        Frame();
    }

    // The town: she stays at home.
    player.ShowAssistant(true);
    ASSERT_TRUE(player.IsAssistantShown());
    player.SetCharacterDepth(2, 1005);
    ClickBar(cAssistantMenu::kKeyTown);
    ASSERT_EQ(manager->CurrentId(), kStateTown);
    EXPECT_FALSE(player.IsAssistantShown());
    EXPECT_FALSE(portraits.portraits[assistant].visible);
    EXPECT_EQ(player.GetCharacterDepth(2), 30) << "leaving the menu puts the depths back";
}

} // namespace
} // namespace Lumra::AssistantTest
