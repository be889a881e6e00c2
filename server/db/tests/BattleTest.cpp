/*
 * Checks how finished battles, their items and the state of an interrupted battle are stored and
 * read back. SetBattleInfo numbers a battle from the character's current battle count, and the id
 * it hands out is what SetBattleItems needs to attach items to that battle. The battle state is
 * separate: one row per character, with the enemies packed into a comma-separated text that the
 * tests compare directly and also read back through GetBattleState.
 */
#include "server/testkit/UserDbFixture.h"

#include "server/db/DBBattle.h"

namespace Lumra {

namespace {

class BattleRecords : public TestKit::cUserDbTest {};

BattleMonsterEntry Enemy(std::uint32_t id, std::uint32_t flags, std::uint32_t owner = 0)
{
    // A non-zero owner makes the enemy belong to a player's character, so it also gets a server
    // and slot; otherwise all three key parts stay 0.
    BattleMonsterEntry e;
    e.user_id = owner;
    e.server_num = owner != 0 ? 2 : 0;
    e.slot_num = owner != 0 ? 1 : 0;
    e.flags = flags;
    e.id = id;
    return e;
}

} // namespace

TEST_F(BattleRecords, BattlesNumberedPerCharacterWithTheirItems)
{
    // Starts at a value no battle here gets, so the expected 0 must have been written by the call.
    std::uint32_t id = 99;
    ASSERT_TRUE(DB::SetBattleInfo(1, 0, 0, 3, true, 1, 2, 150, 5, &id));
    EXPECT_EQ(id, 0u);
    ASSERT_TRUE(DB::SetBattleItems(1, 0, 0, 3, id, {{101, 2}, {205, 1}}));
    ASSERT_TRUE(DB::SetBattleInfo(1, 0, 0, 3, false, 2, 0, 0, 0, &id));
    EXPECT_EQ(id, 1u);
    ASSERT_TRUE(DB::SetBattleItems(1, 0, 0, 3, id, {}));
    ASSERT_TRUE(DB::SetBattleInfo(2, 0, 0, 3, true, 1, 0, 0, 0));

    EXPECT_EQ(DB::GetBattleInfoCount(1, 0, 0), 2);
    EXPECT_EQ(DB::GetBattleInfoCount(2, 0, 0), 1);
    EXPECT_EQ(DB::GetBattleInfoCount(3, 0, 0), 0);
    EXPECT_EQ(Scalar("select region_id||','||is_win||','||battle_type||','||item_cnt||','||gold||','||cash"
                     " from battle_info where user_id = 1 and id = 0"),
              "3,1,1,2,150,5");
    EXPECT_EQ(Count("battle_info where user_id = 1 and id = 1 and is_win = 0 and battle_time is not null"), 1);
    EXPECT_EQ(Scalar("select group_concat(item_id||'x'||item_cnt, ' ') from battle_items"
                     " where user_id = 1 and battle_id = 0 and region_id = 3"),
              "101x2 205x1");
    EXPECT_EQ(Count("battle_items where battle_id = 1"), 0);
}

TEST_F(BattleRecords, FailedCountWritesNoBattle)
{
    Exec("drop table battle_info;");
    std::uint32_t id = 7;
    // A failed count is -1 and not 0, because 0 means no battles yet and would let the next battle
    // be numbered 0. The id output must then keep its old value.
    EXPECT_EQ(DB::GetBattleInfoCount(1, 0, 0), -1);
    EXPECT_FALSE(DB::SetBattleInfo(1, 0, 0, 3, true, 1, 0, 0, 0, &id));
    EXPECT_EQ(id, 7u);
}

TEST_F(BattleRecords, LostBattleStateIsReplacedAndReadBack)
{
    std::vector<BattleMonsterEntry> enemies;
    EXPECT_FALSE(DB::CheckBattleState(1, 0, 0));
    // Having no saved state is not an error: the read succeeds with an empty list, and
    // CheckBattleState is what tells the two cases apart.
    ASSERT_TRUE(DB::GetBattleState(1, 0, 0, enemies));
    EXPECT_TRUE(enemies.empty());

    ASSERT_TRUE(DB::SetBattleState(1, 0, 0, {Enemy(40, kBattleMonster), Enemy(41, kBattleMonster)},
                                   {{10, 50, 0, 20}, {-3, 60, 5, 5}}));
    ASSERT_TRUE(DB::SetBattleState(2, 0, 0, {Enemy(42, kBattleMonster)}, {{1, 1, 1, 1}}));
    // The owner id is above the signed 32-bit maximum, so it must be written and parsed as
    // unsigned.
    ASSERT_TRUE(DB::SetBattleState(1, 0, 0, {Enemy(7, 136, 4000000000u), Enemy(43, kBattleMonster)},
                                   {{30, 80, 12, 40}, {0, 90, 0, 0}}));
    EXPECT_TRUE(DB::CheckBattleState(1, 0, 0));
    EXPECT_EQ(Count("battle_state where user_id = 1"), 1);
    // Each enemy takes nine values: owner, server, slot, flags, id and the four conditions. The
    // first is 4000000000,2,1,136,7 followed by 30,80,12,40.
    EXPECT_EQ(Scalar("select enemy_info from battle_state where user_id = 1"),
              "4000000000,2,1,136,7,30,80,12,40,0,0,0,16,43,0,90,0,0");
    EXPECT_EQ(Scalar("select enemy_info from battle_state where user_id = 2"), "0,0,0,16,42,1,1,1,1");

    ASSERT_TRUE(DB::GetBattleState(1, 0, 0, enemies));
    ASSERT_EQ(enemies.size(), 2u);
    BattleMonsterEntry first = Enemy(7, 136, 4000000000u);
    first.preset[0] = 30;
    first.preset[1] = 80;
    first.preset[2] = 12;
    first.preset[3] = 40;
    EXPECT_EQ(enemies[0], first);
    // The position is not part of the text; it comes from the enemy's place in the list.
    EXPECT_EQ(enemies[1].position, 1);
    EXPECT_EQ(enemies[1].id, 43u);
    EXPECT_EQ(enemies[1].preset[1], 90);
}

TEST_F(BattleRecords, StateNeedsAConditionPerEnemyAndReadsWholeEntriesOnly)
{
    // Two enemies with one condition are refused before anything is written.
    EXPECT_FALSE(DB::SetBattleState(1, 0, 0, {Enemy(40, kBattleMonster), Enemy(41, kBattleMonster)}, {{1, 1, 1, 1}}));
    EXPECT_EQ(Count("battle_state"), 0);

    // A cut tail (not nine values) is dropped rather than read past.
    Exec("insert into battle_state values(1,0,0,'0,0,0,16,40,5,6,7,8,0,0,0,16');");
    std::vector<BattleMonsterEntry> enemies{Enemy(1, 1), Enemy(2, 2), Enemy(3, 3)};
    // The text holds 13 values, one whole enemy and four extra. The three entries already in the
    // vector must be gone as well.
    ASSERT_TRUE(DB::GetBattleState(1, 0, 0, enemies));
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_EQ(enemies[0].id, 40u);
    EXPECT_EQ(enemies[0].preset[3], 8);
}

} // namespace Lumra
