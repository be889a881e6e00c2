/*
 * Follows one character's adventure stage through its life: opened, started, stepped, then
 * cleared, failed, restarted, reset or abandoned, with the gains and item boxes collected on the
 * way. Each test drives the DB functions and then looks at the stored rows directly with Row,
 * Scalar or Count, so a call is judged by what it wrote and not only by its result. A stage has to
 * be opened with AddAdventureMode before it can be started; starting it wipes the gains of the
 * previous run.
 */
#include "server/testkit/CharacterRowsFixture.h"

#include "server/db/DBAdventure.h"
#include "server/db/DBClock.h"

namespace Lumra {

namespace {

constexpr std::uint16_t kRegion = 1;
constexpr std::uint16_t kStage = 2;

class AdventureStages : public TestKit::cCharacterRowsTest<1, 0, 0> {
protected:
    AdventureStages()
        : cCharacterRowsTest(
              {"insert into user_adventure_stage_acquisition_list values(1,0,0,0,0,0,''), (2,0,0,9,9,9,',1,1');"})
    {
    }
    void TearDown() override
    {
        // The clock is pinned in the middle of one test; releasing it here also covers a test that
        // stops early on a failed ASSERT.
        DB::SetSqlNow(std::nullopt);
        TestKit::cUserDbTest::TearDown();
    }

    // Reads columns of one stage row of user 1 as text. In SQL, joining with || gives NULL as soon
    // as one part is NULL, so columns that may be NULL are passed as "is null" tests. User and
    // region are written out in the query and must agree with the constants used by the tests.
    std::string Row(const std::string& columns, std::uint16_t stage = kStage)
    {
        return Scalar("select " + columns +
                      " from user_adventure_stage_info where user_id = 1 and region_id = 1"
                      " and adventure_stage_info_id = " +
                      std::to_string(stage));
    }

    DragonInfo FriendDragon()
    {
        DragonInfo dragon;
        // Current values lie below the maxima, so a test can tell whether a joining friend starts
        // with these or with full points.
        dragon.status.current_hp = 10;
        dragon.status.max_hp = 120;
        dragon.status.current_mp = 1;
        dragon.status.max_mp = 40;
        dragon.status.striking_power = 11;
        dragon.status.defensive_power = 12;
        dragon.status.agility = 13;
        return dragon;
    }
};

} // namespace

// Opening is repeatable: the second AddAdventureMode succeeds, adds no row and leaves the clear
// count of 3 alone.
TEST_F(AdventureStages, OpenedStageStartsIdleAndIsOpenedOnce)
{
    bool exists = true;
    ASSERT_TRUE(DB::CheckAdventureMode(kUser, kServer, kSlot, kRegion, kStage, exists));
    EXPECT_FALSE(exists);
    ASSERT_TRUE(DB::AddAdventureMode(kUser, kServer, kSlot, kRegion, kStage));
    ASSERT_TRUE(DB::CheckAdventureMode(kUser, kServer, kSlot, kRegion, kStage, exists));
    EXPECT_TRUE(exists);
    // The last three parts are conditions, each 1 when it holds: the update time is set, the clear
    // time is not, and the friend columns tested are NULL.
    EXPECT_EQ(Row("enable_stage||','||clear_count||','||is_in_progress||','||step||','||last_clear_step||','||"
                  "state||','||join_a_friend||','||(last_updated is not null)||','||(last_clear_time is null)||','||"
                  "(friend_user_id is null and frined_deck_index is null)"),
              "1,0,0,-1,-1,0,0,1,1,1");

    Exec("update user_adventure_stage_info set clear_count = 3;");
    ASSERT_TRUE(DB::AddAdventureMode(kUser, kServer, kSlot, kRegion, kStage));
    EXPECT_EQ(Count("user_adventure_stage_info"), 1);
    EXPECT_EQ(Row("clear_count"), "3");
}

TEST_F(AdventureStages, RunStartsStepsAndClears)
{
    ASSERT_TRUE(DB::AddAdventureMode(kUser, kServer, kSlot, kRegion, kStage));
    // Gains left from before the start, so that the zeroes checked below are the work of
    // SetStartAdventureStage.
    ASSERT_TRUE(DB::AddAdventureStageAcquisitionList(kUser, kServer, kSlot, 10, 20, 30, {{5, 1}}));
    ASSERT_TRUE(DB::SetStartAdventureStage(kUser, kServer, kSlot, kRegion, kStage, false, 0, 0, 0, 0, 0, nullptr));
    EXPECT_EQ(Scalar("select exp||gold||cash||item from user_adventure_stage_acquisition_list where user_id = 1"),
              "000");
    EXPECT_EQ(Scalar("select item from user_adventure_stage_acquisition_list where user_id = 2"), ",1,1");

    bool found = false;
    std::uint16_t region = 0;
    std::uint16_t stage = 0;
    bool inProgress = false;
    ASSERT_TRUE(DB::GetAdventureStageInProgress(kUser, kServer, kSlot, found, region, stage));
    EXPECT_TRUE(found);
    EXPECT_EQ(region, kRegion);
    EXPECT_EQ(stage, kStage);
    ASSERT_TRUE(DB::AdventureStageIsInProgress(kUser, kServer, kSlot, kRegion, kStage, inProgress));
    EXPECT_TRUE(inProgress);

    // Preset to a value that does not occur in the run, so a read that writes nothing is noticed.
    std::int32_t step = 5;
    std::int32_t lastClear = 5;
    // Each advance stores the old step as the last cleared one and adds one to the step. From -1
    // the first call gives step 0 with last clear still -1, the next gives 1 and 0, then 2 and 1.
    const std::pair<int, int> expected[] = {{0, -1}, {1, 0}, {2, 1}};
    for (const auto& [wantStep, wantLast] : expected) {
        ASSERT_TRUE(DB::SetNextAdventureStage(kUser, kServer, kSlot, kRegion, kStage));
        ASSERT_TRUE(DB::GetAdventureStageStep(kUser, kServer, kSlot, kRegion, kStage, step));
        ASSERT_TRUE(DB::GetAdventureStageLastClearStep(kUser, kServer, kSlot, kRegion, kStage, lastClear));
        EXPECT_EQ(step, wantStep);
        EXPECT_EQ(lastClear, wantLast);
    }
    // Marks the current step, 2, as cleared without moving on, which closes the gap of one that
    // SetNextAdventureStage leaves.
    ASSERT_TRUE(DB::SetAdventureStageLastClearStep(kUser, kServer, kSlot, kRegion, kStage));
    ASSERT_TRUE(DB::GetAdventureStageLastClearStep(kUser, kServer, kSlot, kRegion, kStage, lastClear));
    EXPECT_EQ(lastClear, 2);

    // A fixed now makes the clear time checkable.
    DB::SetSqlNow(1711915200); // 2024-03-31 20:00:00 UTC
    // The start emptied the acquisitions, so something has to be gained again before clearing can
    // be seen to remove it.
    ASSERT_TRUE(DB::AddAdventureStageAcquisitionList(kUser, kServer, kSlot, 1, 1, 1, {{5, 1}}));
    ASSERT_TRUE(DB::SetClearAdventureStage(kUser, kServer, kSlot, kRegion, kStage, true));
    EXPECT_EQ(Row("clear_count||','||is_in_progress||','||step||','||last_clear_step||','||state"), "1,0,-1,-1,0");
    // The clear time is stored as local time, hence the 'localtime' modifier in the comparison.
    EXPECT_EQ(Row("last_clear_time = datetime(1711915200, 'unixepoch', 'localtime')"), "1");
    EXPECT_EQ(Scalar("select item from user_adventure_stage_acquisition_list where user_id = 1"), "");
    // With the time removed, the next call shows what the last argument decides: false leaves the
    // count at 1 but the clear time is written all the same.
    Exec("update user_adventure_stage_info set last_clear_time = null;");
    ASSERT_TRUE(DB::SetClearAdventureStage(kUser, kServer, kSlot, kRegion, kStage, false));
    std::uint32_t clears = 0;
    ASSERT_TRUE(DB::GetAdventureStageClearCount(kUser, kServer, kSlot, kRegion, kStage, clears));
    EXPECT_EQ(clears, 1u);
    EXPECT_EQ(Row("last_clear_time is not null"), "1");
    ASSERT_TRUE(DB::GetAdventureStageInProgress(kUser, kServer, kSlot, found, region, stage));
    EXPECT_FALSE(found);
}

TEST_F(AdventureStages, FriendJoinsFailsRestartsAndIsAbandonedAtLogin)
{
    ASSERT_TRUE(DB::AddAdventureMode(kUser, kServer, kSlot, kRegion, kStage));
    // A friend is announced but no dragon is given: the start is refused and the row stays idle.
    EXPECT_FALSE(DB::SetStartAdventureStage(kUser, kServer, kSlot, kRegion, kStage, true, 9, 1, 2, 77, 3, nullptr));
    EXPECT_EQ(Row("is_in_progress"), "0");

    const DragonInfo dragon = FriendDragon();
    // The arguments after true are the friend's user, server, slot, dragon and deck index. The
    // friend enters with full points, 120 and 40, not with the 10 and 1 the dragon currently has;
    // state 1 is a running stage.
    ASSERT_TRUE(DB::SetStartAdventureStage(kUser, kServer, kSlot, kRegion, kStage, true, 9, 1, 2, 77, 3, &dragon));
    EXPECT_EQ(Row("join_a_friend||','||friend_user_id||','||friend_pc_server_num||','||friend_pc_char_slot_num||','||"
                  "friend_dragon_id||','||friend_current_hp||','||friend_max_hp||','||friend_current_mp||','||"
                  "friend_max_mp||','||friend_striking_power||','||friend_defensive_power||','||friend_agility||','||"
                  "frined_deck_index||','||state"),
              "1,9,1,2,77,120,120,40,40,11,12,13,3,1");

    // Restarting a run that is not failed changes nothing.
    DragonStatus hurt = dragon.status;
    hurt.current_hp = 15;
    hurt.current_mp = 2;
    ASSERT_TRUE(DB::SetAdventureFriendStatus(kUser, kServer, kSlot, kRegion, kStage, hurt));
    ASSERT_TRUE(DB::RestartAdventureStage(kUser, kServer, kSlot, kRegion, kStage));
    // The restart reported success, yet the hurt values 15 and 2 remain, because only a failed run
    // is restored.
    EXPECT_EQ(Row("friend_current_hp||','||friend_current_mp||','||state"), "15,2,1");

    bool any = false;
    ASSERT_TRUE(DB::SetFailedAdventureStage(kUser, kServer, kSlot, kRegion, kStage));
    ASSERT_TRUE(DB::CheckFailedAdventureStage(kUser, kServer, kSlot, any));
    EXPECT_TRUE(any);
    ASSERT_TRUE(DB::RestartAdventureStage(kUser, kServer, kSlot, kRegion, kStage));
    // After a failure the restart brings the friend back to its maxima and the run to state 1,
    // without the run having left progress in between.
    EXPECT_EQ(Row("friend_current_hp||','||friend_current_mp||','||state||','||is_in_progress"), "120,40,1,1");

    // A failed run left alone is abandoned; the acquisitions stay.
    ASSERT_TRUE(DB::AddAdventureStageAcquisitionList(kUser, kServer, kSlot, 4, 0, 0, {}));
    ASSERT_TRUE(DB::CheckAdventureStageAll(kUser, kServer, kSlot));
    EXPECT_EQ(Row("is_in_progress"), "1") << "a running run is kept";
    // CheckAdventureStageAll ends only failed runs, so the run has to fail again before the same
    // call abandons it.
    ASSERT_TRUE(DB::SetFailedAdventureStage(kUser, kServer, kSlot, kRegion, kStage));
    ASSERT_TRUE(DB::CheckAdventureStageAll(kUser, kServer, kSlot));
    // Abandoning also removes the friend: the join flag drops to 0 and the friend columns go back
    // to NULL.
    EXPECT_EQ(Row("is_in_progress||','||state||','||step||','||join_a_friend||','||(friend_max_hp is null)"),
              "0,0,-1,0,1");
    EXPECT_EQ(Scalar("select exp from user_adventure_stage_acquisition_list where user_id = 1"), "4");
    ASSERT_TRUE(DB::CheckFailedAdventureStage(kUser, kServer, kSlot, any));
    EXPECT_FALSE(any);

    // Without a friend the friend update touches nothing and succeeds.
    ASSERT_TRUE(DB::SetStartAdventureStage(kUser, kServer, kSlot, kRegion, kStage, false, 0, 0, 0, 0, 0, nullptr));
    ASSERT_TRUE(DB::SetAdventureFriendStatus(kUser, kServer, kSlot, kRegion, kStage, hurt));
    EXPECT_EQ(Row("friend_current_hp is null"), "1");
}

TEST_F(AdventureStages, ResetsEndRunsAndZeroAcquisitions)
{
    ASSERT_TRUE(DB::AddAdventureMode(kUser, kServer, kSlot, kRegion, 1));
    ASSERT_TRUE(DB::AddAdventureMode(kUser, kServer, kSlot, kRegion, kStage));
    ASSERT_TRUE(DB::AddAdventureMode(2, 0, 0, kRegion, kStage));
    // Puts all three rows in a running state at once. The 'x' is a marker: wherever it is still
    // found, last_updated was not written.
    Exec("update user_adventure_stage_info set is_in_progress = 1, state = 1, step = 3, last_updated = 'x';");
    ASSERT_TRUE(DB::AddAdventureStageAcquisitionList(kUser, kServer, kSlot, 4, 5, 6, {{1, 1}}));

    // Resetting one stage ends that run, renews its update time and zeroes the character's gains,
    // while the other stage keeps running.
    ASSERT_TRUE(DB::SetResetAdventureStage(kUser, kServer, kSlot, kRegion, 1));
    EXPECT_EQ(Row("is_in_progress||','||state||','||step||','||(last_updated <> 'x')", 1), "0,0,-1,1");
    EXPECT_EQ(Row("is_in_progress"), "1");
    EXPECT_EQ(Scalar("select exp from user_adventure_stage_acquisition_list where user_id = 1"), "0");

    ASSERT_TRUE(DB::SetResetAdventureStageAll(kUser, kServer, kSlot));
    // The reset of all stages ends the run but leaves last_updated alone, as the surviving 'x'
    // shows; the reset of a single stage does write it.
    EXPECT_EQ(Row("is_in_progress||','||state||','||step||','||last_updated"), "0,0,-1,x");
    // User 2's run on the same stage must survive both resets.
    EXPECT_EQ(Count("user_adventure_stage_info where user_id = 2 and is_in_progress = 1"), 1);
}

// Without a row the writing calls return false, whereas the reads return true and mostly leave the
// output as it was. A caller therefore has to initialise its variables and cannot take success as
// proof that the stage exists.
TEST_F(AdventureStages, StageNotOpenedCannotRunAndReadsLeaveValues)
{
    EXPECT_FALSE(DB::SetStartAdventureStage(kUser, kServer, kSlot, kRegion, kStage, false, 0, 0, 0, 0, 0, nullptr));
    EXPECT_FALSE(DB::SetNextAdventureStage(kUser, kServer, kSlot, kRegion, kStage));
    EXPECT_FALSE(DB::SetClearAdventureStage(kUser, kServer, kSlot, kRegion, kStage, true));

    std::int32_t step = 7;
    std::int32_t lastClear = 7;
    std::uint32_t clears = 7;
    bool inProgress = true;
    bool any = true;
    ASSERT_TRUE(DB::GetAdventureStageStep(kUser, kServer, kSlot, kRegion, kStage, step));
    ASSERT_TRUE(DB::GetAdventureStageLastClearStep(kUser, kServer, kSlot, kRegion, kStage, lastClear));
    ASSERT_TRUE(DB::GetAdventureStageClearCount(kUser, kServer, kSlot, kRegion, kStage, clears));
    ASSERT_TRUE(DB::AdventureStageIsInProgress(kUser, kServer, kSlot, kRegion, kStage, inProgress));
    ASSERT_TRUE(DB::CheckFailedAdventureStage(kUser, kServer, kSlot, any));
    EXPECT_EQ(step, 7);
    // The exception among these reads: the last cleared step becomes -1, the value of a stage with
    // nothing cleared, instead of keeping the 7.
    EXPECT_EQ(lastClear, -1);
    EXPECT_EQ(clears, 7u);
    EXPECT_TRUE(inProgress);
    EXPECT_FALSE(any) << "a count always gives a row";
}

TEST_F(AdventureStages, AcquisitionsMergePerItemInOrderOfFirstGain)
{
    // Non-zero presets show that an empty acquisition row overwrites every output, including the
    // item vector.
    std::uint32_t exp = 1;
    std::int32_t gold = 1;
    std::int32_t cash = 1;
    std::vector<ItemPair> items{{1, 1}};
    ASSERT_TRUE(DB::GetAdventureStageAcquisitionList(kUser, kServer, kSlot, exp, gold, cash, items));
    EXPECT_EQ(exp, 0u);
    EXPECT_EQ(gold, 0);
    EXPECT_EQ(cash, 0);
    EXPECT_TRUE(items.empty());

    ASSERT_TRUE(DB::AddAdventureStageAcquisitionList(kUser, kServer, kSlot, 10, -5, 2, {{5, 1}, {7, 2}}));
    ASSERT_TRUE(DB::AddAdventureStageAcquisitionList(kUser, kServer, kSlot, 3, 100, 0, {{5, 3}}));
    // Adding only appends ",id,count" to the stored text, so item 5 appears twice. The merge
    // happens on reading: 1 + 3 gives 4, and item 5 stays ahead of item 7 because it was gained
    // first.
    EXPECT_EQ(Scalar("select item from user_adventure_stage_acquisition_list where user_id = 1"), ",5,1,7,2,5,3");
    ASSERT_TRUE(DB::GetAdventureStageAcquisitionList(kUser, kServer, kSlot, exp, gold, cash, items));
    EXPECT_EQ(exp, 13u);
    // Gold is signed and a gain may be negative: -5 + 100 = 95.
    EXPECT_EQ(gold, 95);
    EXPECT_EQ(cash, 2);
    EXPECT_EQ(items, (std::vector<ItemPair>{{5, 4}, {7, 2}}));

    // A long run's list is read whole; a value without its pair is dropped.
    std::vector<ItemPair> many;
    // Eighty different items at 19 characters each (",1000000,4000000000") make 1520 characters of
    // text. The count is above the signed 32-bit maximum, so it has to be read as unsigned.
    for (std::uint32_t id = 1000000; id < 1000080; ++id) {
        many.push_back({id, 4000000000u});
    }
    ASSERT_TRUE(DB::ResetAdventureStageAcquisitionList(kUser, kServer, kSlot));
    ASSERT_TRUE(DB::AddAdventureStageAcquisitionList(kUser, kServer, kSlot, 0, 0, 0, many));
    Exec("update user_adventure_stage_acquisition_list set item = item||',9' where user_id = 1;");
    ASSERT_TRUE(DB::GetAdventureStageAcquisitionList(kUser, kServer, kSlot, exp, gold, cash, items));
    EXPECT_EQ(items, many);

    // Gains of a character without its acquisition row are not lost silently.
    EXPECT_FALSE(DB::AddAdventureStageAcquisitionList(3, 0, 0, 1, 0, 0, {{5, 1}}));
}

} // namespace Lumra

namespace Lumra {

// An opened box is remembered per character, stage and step. The second stage is opened but not
// started, and its box serves to show that a new run of the first stage leaves it alone.
TEST_F(AdventureStages, ItemBoxOpensOncePerRunAndPerStep)
{
    ASSERT_TRUE(DB::AddAdventureMode(kUser, kServer, kSlot, kRegion, kStage));
    ASSERT_TRUE(DB::AddAdventureMode(kUser, kServer, kSlot, kRegion, kStage + 1));
    ASSERT_TRUE(DB::SetStartAdventureStage(kUser, kServer, kSlot, kRegion, kStage, false, 0, 0, 0, 0, 0, nullptr));
    bool opened = true;
    ASSERT_TRUE(DB::IsAdventureStageItemBoxOpened(kUser, kServer, kSlot, kRegion, kStage, 1, opened));
    EXPECT_FALSE(opened);
    // An empty box counts as opened too.
    ASSERT_TRUE(DB::AddAdventureStagePickUpItems(kUser, kServer, kSlot, kRegion, kStage, 1, {}));
    // Item id 0 is stored like any other id and does not mean "no item".
    ASSERT_TRUE(DB::AddAdventureStagePickUpItems(kUser, kServer, kSlot, kRegion, kStage + 1, 2, {{0, 40}, {102, 3}}));
    ASSERT_TRUE(DB::IsAdventureStageItemBoxOpened(kUser, kServer, kSlot, kRegion, kStage, 1, opened));
    EXPECT_TRUE(opened);
    ASSERT_TRUE(DB::IsAdventureStageItemBoxOpened(kUser, kServer, kSlot, kRegion, kStage, 2, opened));
    EXPECT_FALSE(opened);
    EXPECT_EQ(Scalar("select group_concat(item_id||'x'||item_cnt) from user_adventure_stage_pick_up_item_info "
                     "where user_id = 1 and adventure_stage_info_id = 3"),
              "0x40,102x3");
    // A new run of the stage forgets its boxes, and only its own.
    ASSERT_TRUE(DB::SetStartAdventureStage(kUser, kServer, kSlot, kRegion, kStage, false, 0, 0, 0, 0, 0, nullptr));
    ASSERT_TRUE(DB::IsAdventureStageItemBoxOpened(kUser, kServer, kSlot, kRegion, kStage, 1, opened));
    EXPECT_FALSE(opened);
    ASSERT_TRUE(DB::IsAdventureStageItemBoxOpened(kUser, kServer, kSlot, kRegion, kStage + 1, 2, opened));
    EXPECT_TRUE(opened);
}

} // namespace Lumra
