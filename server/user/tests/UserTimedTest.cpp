/*
 * Drives a logged-in user through work that takes time or money: hospital cures, recipe and item
 * orders, gathering trips and free activities. A test starts the work, moves the fake clock, then
 * calls the matching Update method, because passing time alone changes nothing. Results are
 * compared both in the user object and in the database tables, since the two must agree, above all
 * after a refused write. The last test stands apart and checks what a user made by the manager is
 * wired to.
 */
#include "server/testkit/LoggedInUserFixture.h"

#include "framework/testkit/FakeClock.h"
#include "gamedata/CharacterLimits.h"
#include "server/user/BattleCmd.h"
#include "server/user/BrisaleUserManager.h"
#include "server/user/ServerEventManager.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"

#include <algorithm>

namespace Lumra {
namespace {

// A user whose assistant and dragon health the tests set directly.
class cTimedUser : public cBrisaleUser {
public:
    AssistantInfo& Assistant() { return m_assistant; }
    // An unknown dragon leaves health untouched: the comma assigns it only after the null check
    // has passed, then yields true.
    bool GetDragonHealth(std::uint32_t dragonId, std::uint32_t& health) override
    {
        const DragonInfo* d = FindDragonInfo(dragonId);
        return d != nullptr && (health = d->health, true);
    }
};

// Starts with assistant 0 sick, waiting and short of HP and MP, the same in its table row as in
// memory, so that healing shows in both places.
class TimedTest : public TestKit::cLoggedInUserTest {
protected:
    void SetUp() override
    {
        TestKit::cLoggedInUserTest::SetUp();
        // A fatal failure inside ReplaceUser only leaves that function. The wrapper also ends
        // SetUp, before the lines below dereference timed.
        ASSERT_NO_FATAL_FAILURE(ReplaceUser(timed));
        Exec("insert into assistant_info(user_id,pc_server_num,pc_char_slot_num,id,health,is_wait_state,current_hp,"
             "max_hp,current_mp,max_mp) values(7,1,2,0,2,1,5,30,1,9);");
        AssistantInfo& a = timed->Assistant();
        a.id = 0;
        a.health = 2;
        a.is_wait_state = 1;
        a.status.current_hp = 5;
        a.status.max_hp = 30;
        a.status.current_mp = 1;
        a.status.max_mp = 9;
    }

    // Gives the user a dragon in the table and in memory with matching values. Hunger 90, stress
    // 50, cleanliness 10 and loyalty 5 are the starting point for the care values checked at
    // discharge. A failed ASSERT_TRUE leaves only this helper, not the calling test.
    void AddSickDragon(std::uint32_t id, std::uint32_t health)
    {
        Exec("insert into dragon_info(user_id,pc_server_num,pc_char_slot_num,id,health,is_wait_state,current_hp,"
             "max_hp,current_mp,max_mp,level,hunger,stress,cleanliness,loyalty,situation) values(7,1,2," +
             std::to_string(id) + "," + std::to_string(health) + ",1,3,40,0,8,2,90,50,10,5,0);");
        DragonInfo d;
        d.id = id;
        d.health = health;
        d.is_wait_state = 1;
        d.status.current_hp = 3;
        d.status.max_hp = 40;
        d.status.max_mp = 8;
        d.status.level = 2;
        d.nurturing.hunger = 90;
        d.nurturing.stress = 50;
        d.nurturing.cleanliness = 10;
        d.nurturing.loyalty = 5;
        ASSERT_TRUE(timed->AddDragonInfo(d));
    }

    // Cure times and care bounds are asked of the game data, so the tests follow that data and
    // hold no copies of its numbers.
    static cGameManager* Game() { return cSingleTone<cGameManager>::GetInstance(); }

    // Being a member, it is constructed before SetUp runs and lasts through the whole test.
    TestKit::cFakeClock clock;
    cTimedUser* timed = nullptr;
};

// Follows one stay from admission to discharge. The end of a cure only marks the row as recovered;
// health, HP and MP change when the assistant leaves.
TEST_F(TimedTest, AssistantIsCuredOnceItsTimeHasPassedAndLeavesHealed)
{
    // With health 0 there is nothing to cure, so admission is refused and must leave no row
    // behind.
    timed->Assistant().health = 0;
    EXPECT_FALSE(timed->SetAssistantHospitalization());
    EXPECT_EQ(Count("assistant_cure_state"), 0);
    timed->Assistant().health = 2;

    ASSERT_TRUE(timed->SetAssistantHospitalization());
    EXPECT_EQ(Count("assistant_cure_state where user_id = 7 and assistant_id = 0 and is_full_recovery = 0"), 1);
    // A patient no longer waits for work: the flag drops from 1 to 0 in the table and in memory.
    EXPECT_EQ(Number("select is_wait_state from assistant_info where user_id = 7"), 0);
    EXPECT_EQ(timed->Assistant().is_wait_state, 0);
    std::vector<CureState> cures;
    ASSERT_TRUE(timed->GetCureStateList(0, cures));
    ASSERT_EQ(cures.size(), 1u);
    const std::uint32_t cureTime = Game()->GetCureTime(2);
    ASSERT_GT(cureTime, 0u);
    EXPECT_EQ(cures[0].duration, cureTime);

    // Halfway through, the update succeeds but finishes nothing, so leaving is still refused and
    // health stays 2.
    clock.Advance(cureTime / 2);
    ASSERT_TRUE(timed->UpdateCureState());
    EXPECT_FALSE(timed->SetAssistantLeaveTheHospital());
    EXPECT_EQ(timed->Assistant().health, 2u);

    // Together with the first half this makes one and a half cure times, well past the end.
    clock.Advance(cureTime);
    ASSERT_TRUE(timed->UpdateCureState());
    EXPECT_EQ(Number("select is_full_recovery from assistant_cure_state where user_id = 7"), 1);
    ASSERT_TRUE(timed->SetAssistantLeaveTheHospital());
    EXPECT_EQ(Count("assistant_cure_state"), 0);
    // In order: healthy, waiting again, HP raised from 5 to its maximum 30, MP from 1 to its
    // maximum 9.
    EXPECT_EQ(Scalar("select health || ',' || is_wait_state || ',' || current_hp || ',' || current_mp "
                     "from assistant_info where user_id = 7"),
              "0,1,30,9");
    EXPECT_EQ(timed->Assistant().health, 0u);
    EXPECT_EQ(timed->Assistant().is_wait_state, 1);
    EXPECT_EQ(timed->Assistant().status.current_hp, 30);
    // The vector still holds the entry read earlier, so finding it empty shows that the call
    // replaces the list instead of appending to it.
    ASSERT_TRUE(timed->GetCureStateList(0, cures));
    EXPECT_TRUE(cures.empty());
    // An assistant who is not in hospital cannot leave it; the dragon call in the next test
    // answers true in the same case.
    EXPECT_FALSE(timed->SetAssistantLeaveTheHospital());
}

TEST_F(TimedTest, DischargedDragonGetsItsCareValuesBack)
{
    // Health holds bits: 4 | 8 = 12 carries two at once, and the cure time below is asked for that
    // combined value.
    AddSickDragon(21, 4 | 8);
    AddSickDragon(22, 0);
    // Neither a healthy dragon (22) nor an unknown one (99) is admitted, and neither attempt
    // leaves a row.
    EXPECT_FALSE(timed->SetDragonHospitalization(22));
    EXPECT_FALSE(timed->SetDragonHospitalization(99));
    EXPECT_EQ(Count("dragon_cure_state"), 0);

    ASSERT_TRUE(timed->SetDragonHospitalization(21));
    EXPECT_EQ(Number("select is_wait_state from dragon_info where id = 21"), 0);
    EXPECT_FALSE(timed->SetDragonLeaveTheHospital(21)); // still being cured
    EXPECT_TRUE(timed->SetDragonLeaveTheHospital(22));  // not in hospital: nothing to do

    // Advances by exactly the cure time, so a cure must count as finished when its time is
    // reached, not only once it is exceeded.
    clock.Advance(Game()->GetCureTime(4 | 8));
    ASSERT_TRUE(timed->UpdateCureState());
    ASSERT_TRUE(timed->SetDragonLeaveTheHospital(21));
    EXPECT_EQ(Count("dragon_cure_state"), 0);
    const int cleanliness = Game()->GetCleanlinessBound(1);
    // Discharge adds 12 to loyalty but stops at the bound: from 5 it becomes 17, or the bound if
    // that is lower.
    const int loyalty = std::min(5 + 12, static_cast<int>(Game()->GetLoyaltyBound(1)));
    EXPECT_EQ(Scalar("select health || ',' || is_wait_state || ',' || current_hp || ',' || hunger || ',' || stress "
                     "|| ',' || cleanliness || ',' || loyalty from dragon_info where id = 21"),
              "0,1,40,20,0," + std::to_string(cleanliness) + "," + std::to_string(loyalty));
    NurturingElements care;
    // The qualified name calls the base class version directly, past any override in a derived
    // class.
    ASSERT_TRUE(timed->cCommonUserData::GetDragonNurturingElements(21, care));
    EXPECT_EQ(care.hunger, 20);
    EXPECT_EQ(care.stress, 0);
    EXPECT_EQ(care.cleanliness, cleanliness);
    EXPECT_EQ(care.loyalty, loyalty);
    // Starts at 1 so that the 0 expected below can only have come from the call.
    std::uint32_t health = 1;
    ASSERT_TRUE(timed->GetDragonHealth(21, health));
    EXPECT_EQ(health, 0u);
}

// Discharge must be all or nothing: when its write is refused, the user object keeps the old
// values and the cure entry, so memory still agrees with the table.
TEST_F(TimedTest, FailedDischargeWriteKeepsThePatientInHospital)
{
    ASSERT_TRUE(timed->SetAssistantHospitalization());
    clock.Advance(Game()->GetCureTime(2));
    ASSERT_TRUE(timed->UpdateCureState());
    // The trigger fires only for updates that set current_hp. It is created after admission and
    // recovery, so the discharge is the step it stops.
    Exec("create trigger no_status before update of current_hp on assistant_info "
         "begin select raise(abort, 'refused'); end;");
    EXPECT_FALSE(timed->SetAssistantLeaveTheHospital());
    EXPECT_EQ(timed->Assistant().health, 2u);
    EXPECT_EQ(timed->Assistant().is_wait_state, 0);
    EXPECT_EQ(timed->Assistant().status.current_hp, 5);
    std::vector<CureState> cures;
    ASSERT_TRUE(timed->GetCureStateList(0, cures));
    EXPECT_EQ(cures.size(), 1u);
}

TEST_F(TimedTest, OrderSheetUnlocksOnlyUnknownRecipes)
{
    timed->Assistant().status.level = 50; // the shop lists only recipes the assistant may make
    // Recipe 218 goes straight into the table, past the user object, so one of the sheet's two
    // recipes is already known.
    Exec("insert into pc_making_item_list values(7,1,2,218);");
    ASSERT_TRUE(timed->AddItemMakingList(4, 34)); // the kitchen's sheet teaches 218 and 219
    // Two rows, 218 and 219: the known recipe was neither added twice nor a reason to fail.
    EXPECT_EQ(Count("pc_making_item_list where user_id = 7"), 2);
    std::vector<MakingItemInfo> sheet;
    ASSERT_TRUE(timed->GetShopMakingList(4, sheet));
    ASSERT_EQ(sheet.size(), 1u);
    EXPECT_EQ(sheet[0].item_id, 219u);
    // Teaching nothing new still succeeds, and the shop's sheet does not grow.
    ASSERT_TRUE(timed->AddItemMakingList(4, 34)); // all known now
    ASSERT_TRUE(timed->GetShopMakingList(4, sheet));
    EXPECT_EQ(sheet.size(), 1u);
}

TEST_F(TimedTest, OrdersTakeTheSmallestFreeMakingIdAndPay)
{
    // Ids 0 and 2 are taken, which leaves a gap at 1. The first order must fill that gap, and the
    // next gets 3 because 0, 1 and 2 are then in use.
    ItemMakingState a;
    a.local_id = 1;
    a.making_id = 0;
    ItemMakingState b = a;
    b.making_id = 2;
    ASSERT_TRUE(timed->SetItemMakingList({a, b}));
    MakingItemInfo recipe;
    recipe.item_id = 2;
    recipe.price = 20;
    std::uint32_t id = 99;
    ASSERT_TRUE(timed->SetRequestItem(1, recipe, 2, &id));
    EXPECT_EQ(id, 1u);
    ASSERT_TRUE(timed->SetRequestItem(1, recipe, 1, &id));
    EXPECT_EQ(id, 3u);
    // The user starts with 100 gold and pays 20 * 2 + 20 * 1 = 60, which leaves 40.
    EXPECT_EQ(timed->GetPlayerInfo().gold, 40u);
    EXPECT_EQ(Number("select gold from pc_info where user_id = 7"), 40);
    // Only the two paid orders have rows, while the list in memory also holds the two set by hand
    // and so counts four.
    EXPECT_EQ(Count("making_item_state where user_id = 7 and item_id = 2 and local_id = 1"), 2);
    EXPECT_EQ(timed->GetItemMakingList().size(), 4u);
    // Counts of zero or less are refused; the id output is optional and left out here.
    EXPECT_FALSE(timed->SetRequestItem(1, recipe, 0));
    EXPECT_FALSE(timed->SetRequestItem(1, recipe, -3));

    // Orders stop where the character load's reply could no longer hold them.
    recipe.price = 0;
    // The price is now 0 so that the remaining 40 gold cannot run out before the cap is reached.
    // ASSERT_TRUE also ends the test on a refusal, where EXPECT_TRUE would loop forever.
    while (timed->GetItemMakingList().size() < kMaxItemMakingOrders) {
        ASSERT_TRUE(timed->SetRequestItem(1, recipe, 1));
    }
    EXPECT_FALSE(timed->SetRequestItem(1, recipe, 1));
    EXPECT_EQ(timed->GetItemMakingList().size(), kMaxItemMakingOrders);
    // The first two were only ever in memory.
    EXPECT_EQ(Count("making_item_state where user_id = 7"), kMaxItemMakingOrders - 2);
}

// Tries three different reasons for refusal, then checks once that gold and the order list are as
// they were at the start.
TEST_F(TimedTest, RefusedOrderChargesNothing)
{
    MakingItemInfo recipe;
    recipe.item_id = 2;
    recipe.price = 30;
    EXPECT_FALSE(timed->SetRequestItem(1, recipe, 4)); // 120 gold of 100
    // One piece costs 30 and is affordable, so the missing ingredient is the only reason left to
    // refuse.
    recipe.ingredients.push_back({218, 1});
    EXPECT_FALSE(timed->SetRequestItem(1, recipe, 1)); // no ingredient
    // With the table gone the order cannot be written. The ingredients are cleared so that the
    // failure comes from storing, and the price must not stay deducted.
    Exec("drop table making_item_state;");
    recipe.ingredients.clear();
    EXPECT_FALSE(timed->SetRequestItem(1, recipe, 1)); // the order cannot be stored
    EXPECT_EQ(timed->GetPlayerInfo().gold, 100u);
    EXPECT_EQ(Number("select gold from pc_info where user_id = 7"), 100);
    EXPECT_TRUE(timed->GetItemMakingList().empty());
}

TEST_F(TimedTest, TripsCompleteWhenTheirTimeIsUp)
{
    // The dragons exist only as table rows; they are not added to the user object.
    Exec("insert into dragon_info(user_id,pc_server_num,pc_char_slot_num,id,is_wait_state,situation) "
         "values(7,1,2,21,1,0),(7,1,2,22,1,0);");
    // Assistant 0 sends dragon 21 gathering for 30 minutes in region 1, and dragon 22 gets 60
    // minutes of free activity.
    ASSERT_TRUE(timed->SetGather(0, 21, 30, 1));
    ASSERT_TRUE(timed->SetFreeActivities(22, 60, 1));
    EXPECT_EQ(Count("gather_state where dragon_id = 21 and task_period = 30 and region_id = 1"), 1);
    EXPECT_EQ(Count("free_activities_state where dragon_id = 22 and task_period = 60"), 1);
    std::uint16_t value = 0;
    ASSERT_TRUE(timed->GetFreeActivitiesStateTaskPeriod(22, value));
    EXPECT_EQ(value, 60);

    // Trip periods are in minutes and the clock runs in milliseconds: 30 * 60000 - 1000 = 1799000,
    // one second short.
    clock.Advance(30 * 60000 - 1000);
    ASSERT_TRUE(timed->UpdateGather());
    // The Find calls answer true only for a finished trip, so false here means it is still under
    // way.
    EXPECT_FALSE(timed->FindGatherState(0, 21));
    EXPECT_EQ(Count("gather_complete"), 0);

    // Reaches exactly 30 minutes: the gathering ends, while the free activity is only at half of
    // its 60.
    clock.Advance(1000);
    ASSERT_TRUE(timed->UpdateGather());
    ASSERT_TRUE(timed->UpdateFreeActivities());
    EXPECT_TRUE(timed->FindGatherState(0, 21));
    EXPECT_FALSE(timed->FindFreeActivitiesState(22));
    // Completion moves the trip from one table to the other, so the running row must be gone.
    EXPECT_EQ(Count("gather_state"), 0);
    EXPECT_EQ(Count("gather_complete where assistant_id = 0 and dragon_id = 21"), 1);

    clock.Advance(30 * 60000);
    ASSERT_TRUE(timed->UpdateFreeActivities());
    EXPECT_TRUE(timed->FindFreeActivitiesState(22));
    EXPECT_EQ(Count("free_activities_complete where dragon_id = 22"), 1);
    EXPECT_TRUE(timed->EraseFreeActivitiesState(22));
    EXPECT_TRUE(timed->GetFreeActivitiesList().empty());
}

// A finished trip whose result cannot be stored has to stay a running one, so that nothing is lost
// and a later update can try again.
TEST_F(TimedTest, FailedCompletionLeavesTheTripRunning)
{
    Exec("insert into dragon_info(user_id,pc_server_num,pc_char_slot_num,id,is_wait_state,situation) "
         "values(7,1,2,21,1,0);");
    ASSERT_TRUE(timed->SetGather(0, 21, 10, 1));
    Exec("create trigger no_items before insert on gather_complete begin select raise(abort, 'refused'); end;");
    clock.Advance(10 * 60000);
    EXPECT_FALSE(timed->UpdateGather());
    EXPECT_FALSE(timed->FindGatherState(0, 21));
    // The running row survives the refused insert, so completion must not remove it on its own.
    EXPECT_EQ(Count("gather_state where dragon_id = 21"), 1);
    Exec("drop trigger no_items;");
    // The clock has not moved since the failure; the retry works because the trip is still due.
    ASSERT_TRUE(timed->UpdateGather());
    EXPECT_TRUE(timed->FindGatherState(0, 21));
    EXPECT_EQ(Count("gather_complete where dragon_id = 21"), 1);
}

} // namespace
} // namespace Lumra

namespace Lumra {
namespace {

TEST(UserWiringTest, ManagedUsersRunServerEventsAndOwnTheirBattles)
{
    TestKit::cRecordingSession session;
    // Declared after the session, so the manager is destroyed first, while the session its user
    // points to still exists.
    cBrisaleUserManager manager;
    cBrisaleUser* user = manager.AddUser(5, &session);
    ASSERT_NE(user, nullptr);
    // The cast checks the real type behind the interface, and a missing event manager fails here
    // as well, since casting null gives null.
    EXPECT_NE(dynamic_cast<cServerEventManager*>(user->GetEventManager()), nullptr);
    ASSERT_NE(user->GetBattleCmd(), nullptr);
    EXPECT_EQ(user->GetBattleCmd()->GetOwner(), user);
    EXPECT_FALSE(user->IsEventBattle());
}

} // namespace
} // namespace Lumra
