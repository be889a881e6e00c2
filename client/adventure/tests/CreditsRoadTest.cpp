// The ending played as a keeper reaches it, on the real server half: the last
// stage cleared brings the adventure to 100 %, the town's portal opens, the
// ending event starts the credits, they roll to their end (the achievement of
// the roll unlocked) and the game goes back to its start screen.

#include "client/adventure/tests/WorldMapFixture.h"
#include "client/core/AchievementsForSteam.h"
#include "client/core/CreditState.h"
#include "client/core/ManagerEventView.h"
#include "client/core/PacketDispatch.h"
#include "platform/RecordingStore.h"
#include "server/user/BrisaleUserManager.h"
#include "server/user/ServerEventManager.h"

namespace Lumra::TownTest {
namespace {

constexpr std::uint32_t kEndingEvent = 4;

class CreditsRoadTest : public WorldMapRoadTest {
protected:
    void SetUp() override
    {
        WorldMapRoadTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The client events as the game runs them: the ending's event mode
        // reaches the screen through the manager, its talks stay quiet.
        RegisterCreditState(manager->Factory());
        ConnectManagerEvents(&eventView);
        // A keeper past the first flight, which left the ending event listed;
        // every stage but the first is cleared already.
        Exec("delete from user_current_event" + Key() + " and event_id = 9");
        const std::string who = std::to_string(account);
        Exec("delete from user_adventure_stage_info" + Key() +
             " and not (region_id = 0 and adventure_stage_info_id = 0)");
        Exec("insert into user_adventure_stage_info (user_id, pc_server_num, pc_char_slot_num, region_id, "
             "adventure_stage_info_id, enable_stage, clear_count, is_in_progress, step, last_clear_step, state) "
             "select " +
             who +
             ", 0, 0, region_id, id, 1, 1, 0, -1, -1, 0 from adventure_stage_info "
             "where not (region_id = 0 and id = 0) and region_id < 20000");
        Exec("insert into user_current_event values(" + std::to_string(account) + ", 0, 0, " +
             std::to_string(kEndingEvent) + ", 1, datetime('now','localtime'), 1, 1, null, 0)");
    }
    cCredit* Credit() const { return dynamic_cast<cCredit*>(manager->CurrentState()); }
    // A frame as the game runs it, the client events included.
    void GameFrame()
    {
        window.QueueFrame({});
        window.Pump();
        clock.now += 20;
        GetClientSocket()->Update();
        player.Update();
        manager->Update();
        if (manager->CurrentState() != nullptr && !manager->CurrentState()->IsWaiting()) {
            events->Update();
        }
        session->Update();
        GetUserManager()->Update();
    }
    bool GameFramesUntil(const std::function<bool()>& done, int maxFrames)
    {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            GameFrame();
        }
        return done();
    }
};

TEST_F(CreditsRoadTest, TheLastStageClearedOpensThePortalAndTheCreditsRollBackToTheStart)
{
    cRecordingStore store;
    ASSERT_TRUE(store.Init());
    cAchievementsForSteam achievements(&store);
    ASSERT_TRUE(achievements.IsStatsReceived());
    app.achievements = &achievements;

    // The first stage, the last one left, played to its clear.
    ASSERT_NO_FATAL_FAILURE(OpenWorldMap());
    EXPECT_LT(player.GetAdventureProgressRate(), 1.0f);
    ASSERT_NO_FATAL_FAILURE(ChooseRegion(0));
    ASSERT_NO_FATAL_FAILURE(StartStage(0));
    ASSERT_TRUE(PlayBattle());
    NextStep();
    NextStep();
    ASSERT_TRUE(PlayBattle());
    NextStep();
    // A dragon won at the clear is seen and closed first.
    ASSERT_TRUE(NewDragonsClosed()) << Adventure().GetMode();
    EXPECT_FLOAT_EQ(player.GetAdventureProgressRate(), 1.0f);
    ASSERT_TRUE(player.IsEndingAvailable(events.get()));

    // Back to the town, where the portal now stands.
    ClickBar(cAdventureMode::kGroupStages, cAdventureMode::kKeyLeave);
    ASSERT_TRUE(ModeBecomes(cAdventureMode::kModeRegionList));
    ClickBar(cAdventureMode::kGroupRegions, cAdventureMode::kKeyLeave);
    RunUntil(kStateTown);
    ASSERT_NE(Town(), nullptr);
    cAlarmButton* portal = Town()->Button(cTownState::kCredits);
    ASSERT_TRUE(portal->IsVisible());
    presenter.answer = 0;
    Click(*portal);
    RunUntil(kStateCredit);
    ASSERT_NE(Credit(), nullptr);

    // The ending event puts the screen into its roll.
    ASSERT_TRUE(GameFramesUntil([&] { return Credit() != nullptr && Credit()->IsInEvent(); }, 200))
        << "mode " << (Credit() != nullptr ? Credit()->Mode() : -1) << ", server event "
        << (session->GetEventManager()->FindEvent(kEndingEvent) != nullptr) << " update "
        << int(session->GetUser()->GetUpdate()) << ", reports " << [&] {
               std::string out;
               for (std::int32_t id : StateReports()) {
                   out += std::to_string(id) + " ";
               }
               return out;
           }();
    EXPECT_TRUE(achievements.Find(cAchievementsForSteam::kThankYouForPlaying)->achieved);
    bool stored = false;
    EXPECT_TRUE(store.GetAchievement(cAchievementsForSteam::kThankYouForPlaying, stored));
    EXPECT_TRUE(stored);
    const std::size_t rows = Credit()->Credits().size();
    ASSERT_GT(rows, 0u);

    // Every row is shown; after the last one the game starts over.
    std::size_t lastRow = 0;
    ASSERT_TRUE(GameFramesUntil(
        [&] {
            if (Credit() != nullptr) {
                lastRow = std::max<std::size_t>(lastRow, Credit()->RowIndex());
            }
            return manager->CurrentId() == kStateStart && !manager->IsFading();
        },
        int(rows) * 240 + 400))
        << "screen " << manager->CurrentId() << ", row " << lastRow << " of " << rows;
    EXPECT_EQ(lastRow, rows - 1) << "every row was shown";
    EXPECT_EQ(
        Scalar("select count(*) from user_current_event" + Key() + " and event_id = " + std::to_string(kEndingEvent)),
        "0")
        << "the ending event ran to its end";
    app.achievements = nullptr;
}

} // namespace
} // namespace Lumra::TownTest
