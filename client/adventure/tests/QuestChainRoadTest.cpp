// The free company's quests as a keeper meets them, on the real server half
// with its events: "Pest Control" met in the outskirts and reported opens
// Maren's errand, which waits untaken in the free company's new list with
// its rewards, is taken up, met by gathering herbs in play and reported.

#include "client/adventure/tests/WorldMapFixture.h"
#include "client/core/ClientEvent.h"
#include "client/core/ManagerEventView.h"
#include "client/core/PacketDispatch.h"
#include "client/town/FreeCompany.h"
#include "gamedata/messages/EventMessages.h"
#include "server/user/BrisaleUserManager.h"
#include "server/user/ServerEvent.h"
#include "server/user/ServerEventManager.h"
#include "ui/Button.h"

namespace Lumra::TownTest {
namespace {

constexpr std::uint32_t kQuestChainPestControl = 10000;
constexpr std::uint32_t kQuestChainErrand = 10001;
constexpr std::uint32_t kQuestChainHerb = 101, kQuestChainHerbsWanted = 3;
constexpr std::uint32_t kQuestChainDumpling = 211, kQuestChainChow = 209;
constexpr std::int32_t kQuestChainErrandGold = 500;
constexpr int kQuestChainFreeCompany = 2; // the town's building

std::u16string QuestChainText(std::uint32_t id)
{
    const char16_t* text = cSingleTone<cGameManager>::GetInstance()->GetString(id);
    return text != nullptr ? text : u"";
}

class QuestChainRoadTest : public WorldMapRoadTest {
protected:
    void SetUp() override
    {
        // The fixture's draws win every battle of the outskirts at level 1.
        WorldMapRoadTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // A keeper past the first flight's opening.
        Exec("delete from user_current_event" + Key() + " and event_id = 9");
        RegisterFreeCompany(manager->Factory());
        // The client events as the game runs them: talks and boxes through
        // the manager (the presenter answers them), fed by the dispatch.
        ConnectManagerEvents();
        StepAsTheGame();
    }

    cFreeCompany* Company() const { return dynamic_cast<cFreeCompany*>(manager->CurrentState()); }
    bool IsCurrentEvent(std::uint32_t id)
    {
        return DbValue("select count(*) from user_current_event" + Key() + " and event_id = " + std::to_string(id)) !=
               0;
    }
    bool IsCompleted(std::uint32_t id)
    {
        return DbValue("select count(*) from user_complete_event" + Key() + " and event_id = " + std::to_string(id)) !=
               0;
    }
    // Frames until the server's event lets the screen go.
    void PlayEvent()
    {
        ASSERT_TRUE(FramesUntil([&] { return !events->IsHolding(); }, 600)) << Said();
        Frames(5);
    }

    // The outskirts' first stage played to its clear.
    void ClearFirstStage()
    {
        ASSERT_NO_FATAL_FAILURE(ChooseRegion(0));
        ASSERT_NO_FATAL_FAILURE(StartStage(0));
        ASSERT_NO_FATAL_FAILURE(PlayToClear());
        ClickBar(cAdventureMode::kGroupStages, cAdventureMode::kKeyLeave);
        ASSERT_TRUE(ModeBecomes(cAdventureMode::kModeRegionList));
    }
    // From the world map through the town to the free company's door.
    void WalkToTheFreeCompany()
    {
        ClickBar(cAdventureMode::kGroupRegions, cAdventureMode::kKeyLeave);
        RunUntil(kStateTown);
        ASSERT_NE(Town(), nullptr);
        Frames(20);
        Click(*Town()->Button(kQuestChainFreeCompany));
        RunUntil(kStateFreeCompany);
        ASSERT_NE(Company(), nullptr);
        ASSERT_EQ(Company()->GetMode(), cFreeCompany::kModeMain);
    }
    // And back out to the world map's region list.
    void WalkToTheWorldMap()
    {
        ClickBar(cFreeCompany::kGroupMain, cFreeCompany::kKeyBack);
        RunUntil(kStateTown);
        ClickBar(cTownState::kBarGroup, cTownState::kBarKey);
        RunUntil(kStateWorldMap);
        ASSERT_TRUE(ModeBecomes(cAdventureMode::kModeRegionList)) << Adventure().GetMode();
    }
    // The started quest `id` reported from the started list.
    void Report(std::uint32_t id)
    {
        cFreeCompany& company = *Company();
        ClickBar(cFreeCompany::kGroupMain, cFreeCompany::kKeyStarted);
        ASSERT_EQ(company.GetMode(), cFreeCompany::kModeStarted);
        std::size_t index = company.Quests().size();
        for (std::size_t i = 0; i < company.Quests().size(); ++i) {
            index = company.Quests()[i].eventId == id ? i : index;
        }
        ASSERT_LT(index, company.StartedEntries().size()) << id << " is under way";
        cInstallButton& entry = *company.StartedEntries()[index];
        ASSERT_TRUE(entry.IsEnable()) << id << " is met";
        EXPECT_NE(company.StartedLines()[index].find(QuestChainText(cFreeCompany::kTextTakeFurther)),
                  std::u16string::npos);
        const std::size_t before = CountSent(kPacketEventStartReq);
        ClickAt(entry.GetFaceX() + std::int32_t(entry.GetFaceWidth()) / 2,
                entry.GetFaceY() + std::int32_t(entry.GetFaceHeight()) / 2);
        ASSERT_EQ(CountSent(kPacketEventStartReq), before + 1);
        EXPECT_EQ(LastSent<Msg::EventStartReq>().event_id, id);
        ASSERT_NO_FATAL_FAILURE(PlayEvent());
        ASSERT_TRUE(FramesUntil([&] { return !IsCurrentEvent(id) && events->FindEvent(id) == nullptr; }))
            << id << " still under way: " << Said();
        ClickBar(cFreeCompany::kGroupStarted, cFreeCompany::kKeyBack);
        ASSERT_EQ(company.GetMode(), cFreeCompany::kModeMain);
    }
};

TEST_F(QuestChainRoadTest, PestControlReportedOpensMarensErrandWhichIsTakenUpMetInPlayAndReported)
{
    // A new keeper has no quest to take up: both of hers are under way.
    ASSERT_NO_FATAL_FAILURE(OpenWorldMap());
    EXPECT_FALSE(IsCurrentEvent(kQuestChainErrand));

    // "Pest Control" met in the outskirts and reported at the free company.
    ASSERT_NO_FATAL_FAILURE(ClearFirstStage());
    ASSERT_GE(DbValue("select value_param from user_current_event" + Key() +
                      " and event_id = " + std::to_string(kQuestChainPestControl)),
              3);
    ASSERT_NO_FATAL_FAILURE(WalkToTheFreeCompany());
    cFreeCompany* company = Company();
    EXPECT_EQ(company->GetNewCount(), 0);
    ASSERT_NO_FATAL_FAILURE(Report(kQuestChainPestControl));
    EXPECT_TRUE(IsCompleted(kQuestChainPestControl));

    // Maren's errand now waits untaken, on both halves and on the bar.
    EXPECT_EQ(DbValue("select event_pc from user_current_event" + Key() +
                      " and event_id = " + std::to_string(kQuestChainErrand)),
              1);
    ASSERT_NE(events->FindEvent(kQuestChainErrand), nullptr);
    EXPECT_EQ(events->FindEvent(kQuestChainErrand)->GetEventPC(), 0u);
    EXPECT_EQ(company->GetNewCount(), 1);
    EXPECT_EQ(company->NewAlarm(), u"1");

    // The new list names it on its row.
    ClickBar(cFreeCompany::kGroupMain, cFreeCompany::kKeyNew);
    ASSERT_EQ(company->GetMode(), cFreeCompany::kModeNew);
    ASSERT_EQ(company->NewEntries().size(), 1u);
    ASSERT_EQ(company->Quests().size(), 1u);
    EXPECT_EQ(company->Quests()[0].eventId, kQuestChainErrand);
    EXPECT_EQ(company->Quests()[0].name, QuestChainText(30400));
    EXPECT_GT(company->NewEntries()[0]->GetTextWidth(), 0u) << "the row shows its name";

    // Its rewards: the dumplings, the chow, then the gold of both its money rows.
    Click(*company->NewEntries()[0]);
    Click(*company->NewEntries()[0]);
    ASSERT_EQ(company->GetMode(), cFreeCompany::kModeReward);
    EXPECT_TRUE(company->RewardTop().IsVisible());
    cGameManager& game = *cSingleTone<cGameManager>::GetInstance();
    EXPECT_EQ(company->RewardLines(),
              (std::vector<std::u16string>{std::u16string(game.GetItemName(kQuestChainDumpling)) + u"\nx 2",
                                           std::u16string(game.GetItemName(kQuestChainChow)) + u"\nx 1",
                                           QuestChainText(306) + u"\n500 gold"}));

    // Taken up: Maren asks for the herbs and the errand is under way.
    const std::uint32_t herbsAtStart = Held(kQuestChainHerb);
    ASSERT_LT(herbsAtStart, kQuestChainHerbsWanted) << "the errand is not met before it is taken up";
    presenter.shown.clear();
    ClickBar(cFreeCompany::kGroupReward, cFreeCompany::kKeyAccept);
    ASSERT_EQ(company->GetMode(), cFreeCompany::kModeAccept);
    Frame();
    EXPECT_EQ(LastSent<Msg::EventStartReq>().event_id, kQuestChainErrand);
    EXPECT_EQ(company->GetStartedCount(), 2);
    EXPECT_EQ(company->GetNewCount(), 0);
    ASSERT_NO_FATAL_FAILURE(PlayEvent());
    EXPECT_NE(Said().find(ToUtf8(QuestChainText(30405))), std::string::npos) << Said();
    EXPECT_EQ(company->GetMode(), cFreeCompany::kModeNew);
    EXPECT_TRUE(company->NewEntries().empty());
    ASSERT_NE(events->FindEvent(kQuestChainErrand), nullptr);
    EXPECT_NE(events->FindEvent(kQuestChainErrand)->GetEventPC(), 0u);
    ClickBar(cFreeCompany::kGroupNew, cFreeCompany::kKeyBack);
    // Under way beside "Into the Woods", not met yet.
    ClickBar(cFreeCompany::kGroupMain, cFreeCompany::kKeyStarted);
    ASSERT_EQ(company->StartedEntries().size(), 2u);
    ASSERT_EQ(company->Quests().size(), 2u);
    const std::size_t errand = company->Quests()[0].eventId == kQuestChainErrand ? 0 : 1;
    EXPECT_EQ(company->Quests()[errand].eventId, kQuestChainErrand);
    EXPECT_FALSE(company->StartedEntries()[errand]->IsEnable());
    EXPECT_NE(company->StartedLines()[errand].find(QuestChainText(cFreeCompany::kTextUnderWay)), std::u16string::npos);
    ClickBar(cFreeCompany::kGroupStarted, cFreeCompany::kKeyBack);

    // Meadow herbs gathered from the wyrmlings of the outskirts.
    ASSERT_NO_FATAL_FAILURE(WalkToTheWorldMap());
    int runs = 0;
    for (; runs < 12 && Held(kQuestChainHerb) < kQuestChainHerbsWanted; ++runs) {
        ASSERT_NO_FATAL_FAILURE(ClearFirstStage()) << "run " << runs;
    }
    ASSERT_GE(Held(kQuestChainHerb), kQuestChainHerbsWanted) << "after " << runs << " runs";
    const std::uint32_t herbs = Held(kQuestChainHerb);
    const std::uint32_t dumplings = Held(kQuestChainDumpling);
    const std::int32_t gold = player.GetPlayerInfo().gold;

    // Reported: Maren takes the herbs (the question answered yes) and pays.
    ASSERT_NO_FATAL_FAILURE(WalkToTheFreeCompany());
    company = Company();
    presenter.answer = 0;
    presenter.shown.clear();
    ASSERT_NO_FATAL_FAILURE(Report(kQuestChainErrand));
    EXPECT_NE(Said().find(ToUtf8(QuestChainText(30406))), std::string::npos) << Said();
    EXPECT_TRUE(IsCompleted(kQuestChainErrand));
    EXPECT_EQ(Held(kQuestChainHerb), herbs - kQuestChainHerbsWanted);
    EXPECT_EQ(StoredHeld(kQuestChainHerb), herbs - kQuestChainHerbsWanted);
    EXPECT_EQ(Held(kQuestChainDumpling), dumplings + 2);
    EXPECT_EQ(player.GetPlayerInfo().gold, gold + kQuestChainErrandGold);
    EXPECT_EQ(DbValue("select gold from pc_info" + Key()), gold + kQuestChainErrandGold);
    EXPECT_EQ(company->GetStartedCount(), 1) << "only the woods are left";
    RecordProperty("herb_runs", runs);
}

} // namespace
} // namespace Lumra::TownTest
