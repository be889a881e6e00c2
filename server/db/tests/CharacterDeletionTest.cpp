/*
 * Checks the lookup of a login name's characters, the deletion of a character with everything tied
 * to it, and the reset of a character's dragons and stage. Each test fills the user tables with
 * plain SQL, makes the DB call and compares the rows left behind. ResetUserDragonsForTutorial is
 * used in two forms: without a dragon list it marks a bred dragon, and with one it restarts the
 * stage, restores the listed dragons and tops up an item.
 */
#include "server/testkit/UserDbFixture.h"

#include "server/db/DBCharacterDeletion.h"

#include <string>

namespace Lumra {
namespace {

class CharacterDeletionTest : public TestKit::cUserDbTest {
protected:
    // Gives the character one row in each of five tables, on server 2. The ids repeat from one
    // character to the next (assistant 0, dragon 1), so a delete that matched on the id alone
    // would also hit the other character's rows. The row for user_pet_book names no columns and so
    // depends on the table's column order.
    void AddCharacter(int user, int slot)
    {
        const std::string key = std::to_string(user) + ", 2, " + std::to_string(slot);
        Exec("insert into pc_info(user_id, server_num, char_slot_num, char_name) values(" + key + ", 'C');");
        Exec("insert into assistant_info(user_id, pc_server_num, pc_char_slot_num, id) values(" + key + ", 0);");
        Exec("insert into dragon_info(user_id, pc_server_num, pc_char_slot_num, id, situation) values(" + key +
             ", 1, 0);");
        Exec("insert into user_pet_book values(" + key + ", 3);");
        Exec("insert into item_slot(user_id, pc_server_num, pc_char_slot_num, id) values(" + key + ", 209);");
    }
};

TEST_F(CharacterDeletionTest, CharactersOfALoginName)
{
    Exec("insert into user_info values(1, 'ann''s', 'x', 0), (2, 'bob', 'x', 0);");
    AddCharacter(1, 0);
    AddCharacter(1, 1);
    // Starts with a stale key, so the comparison below also shows that the call replaces the list
    // instead of adding to it.
    std::vector<DB::CharacterKey> keys{{9, 9, 9}};
    ASSERT_TRUE(DB::GetPCIDInfo(u"ann's", keys)) << "the name is a value, never SQL";
    EXPECT_EQ(keys, (std::vector<DB::CharacterKey>{{1, 2, 0}, {1, 2, 1}}));
    // A known login without characters succeeds with an empty list, while an unknown or null name
    // fails. Callers can tell the two apart by the return value.
    ASSERT_TRUE(DB::GetPCIDInfo(u"bob", keys));
    EXPECT_TRUE(keys.empty());
    EXPECT_FALSE(DB::GetPCIDInfo(u"nobody", keys));
    EXPECT_FALSE(DB::GetPCIDInfo(nullptr, keys));
}

TEST_F(CharacterDeletionTest, DeletionRemovesTheCharacterAndWhatOthersHoldAboutIt)
{
    Exec("insert into user_info values(1, 'ann', 'x', 0), (2, 'bob', 'x', 0);");
    AddCharacter(1, 0);
    AddCharacter(2, 0);
    // Mails in both directions with items, a third mail between others, and
    // a mail the deleted character sent that is not received yet.
    Exec("insert into mailbox(id, pc_server_num, from_user_id, from_pc_char_slot_num, to_user_id, "
         "to_pc_char_slot_num, receipt) values(10, 2, 1, 0, 2, 0, 1), (11, 2, 2, 0, 1, 0, 0), (12, 2, 2, 0, 2, 0, 0), "
         "(13, 2, 1, 0, 2, 0, 0);");
    Exec("insert into mailbox_item values(10, 2, 100), (11, 2, 101), (12, 2, 102), (13, 2, 103);");
    Exec("insert into friend_list values(1, 2, 0, 2, 2, 0, 1, '2024-01-01 00:00:00'), "
         "(2, 2, 0, 1, 2, 0, 1, '2024-01-01 00:00:00');");
    // This row belongs to user 2 and names user 1 only in its uc_ columns, yet it must go along
    // with the deleted character.
    Exec("insert into arena_info(user_id, pc_server_num, pc_char_slot_num, uc_user_id, uc_pc_server_num, "
         "uc_pc_char_slot_num) values(2, 2, 0, 1, 2, 0);");

    // Mail 10 was sent by the character and already received, and mail 11 is addressed to it, so
    // both go: the id < 12 checks below. Mail 12 does not involve the character. Mail 13 differs
    // from 10 only in its receipt of 0, and that keeps it.
    ASSERT_TRUE(DB::DeleteTheUser(1, 2, 0));
    for (const char* table :
         {"pc_info where user_id = 1", "assistant_info where user_id = 1", "dragon_info where user_id = 1",
          "user_pet_book where user_id = 1", "item_slot where user_id = 1", "user_info where id = 1",
          "mailbox where id < 12", "mailbox_item where mailbox_id < 12", "friend_list", "arena_info"}) {
        EXPECT_EQ(Count(table), 0) << table;
    }
    // Counted without a user condition, so the 1 proves both that user 2's row survived and that
    // nothing else is left.
    for (const char* table : {"pc_info", "assistant_info", "dragon_info", "user_pet_book", "item_slot", "user_info",
                              "mailbox where id = 12", "mailbox_item where mailbox_id = 12"}) {
        EXPECT_EQ(Count(table), 1) << "the other character keeps its " << table;
    }
    // The gift still on its way stays deliverable.
    EXPECT_EQ(Count("mailbox where id = 13"), 1);
    EXPECT_EQ(Count("mailbox_item where mailbox_id = 13"), 1);
}

TEST_F(CharacterDeletionTest, FailedDeletionChangesNothing)
{
    Exec("insert into user_info values(1, 'ann', 'x', 0);");
    AddCharacter(1, 0);
    Exec("drop table user_cultivation_list;"); // a statement late in the script fails
    // Rows deleted before the failing statement must be back afterwards, so the whole deletion has
    // to run as one transaction.
    EXPECT_FALSE(DB::DeleteTheUser(1, 2, 0));
    EXPECT_EQ(Count("pc_info"), 1);
    EXPECT_EQ(Count("dragon_info"), 1);
    EXPECT_EQ(Count("user_info"), 1);
}

TEST_F(CharacterDeletionTest, BreedingResetKeepsOnlyTheBredDragons)
{
    // Only dragon 1 changes, from situation 0 to 1. Dragons 2 and 3 have a mating_count of 4 and
    // stay at 0, dragon 4 is at 1 already, and dragon 5 has the same count of 5 as dragon 1 but
    // belongs to slot 1. No row is removed and no mating_count changes.
    Exec("insert into dragon_info(user_id, pc_server_num, pc_char_slot_num, id, situation, mating_count) values "
         "(1, 2, 0, 1, 0, 5), (1, 2, 0, 2, 0, 4), (1, 2, 0, 3, 0, 4), (1, 2, 0, 4, 1, 2), (1, 2, 1, 5, 0, 5);");
    ASSERT_TRUE(DB::ResetUserDragonsForTutorial(1, 2, 0));
    EXPECT_EQ(Scalar("select group_concat(id || ':' || situation || ':' || mating_count) from "
                     "(select * from dragon_info order by id)"),
              "1:1:5,2:0:5,3:0:5,4:1:2,5:0:5");
}

TEST_F(CharacterDeletionTest, StageResetRestartsTheFirstStage)
{
    Exec("insert into user_adventure_stage_info(user_id, pc_server_num, pc_char_slot_num, region_id, "
         "adventure_stage_info_id, clear_count, is_in_progress, step, join_a_friend, friend_user_id, state, "
         "last_clear_step) values(1, 2, 0, 0, 0, 2, 1, 3, 1, 8, 1, 2);");
    Exec("insert into user_adventure_stage_acquisition_list values(1, 2, 0, 50, 60, 1, ',209,1');");
    Exec("insert into dragon_info(user_id, pc_server_num, pc_char_slot_num, id, situation, current_hp, max_hp, "
         "current_mp, max_mp, health, is_wait_state) values (1, 2, 0, 7, 0, 1, 90, 2, 30, 4, 0), "
         "(1, 2, 0, 9, 0, 1, 90, 2, 30, 0, 0), (1, 2, 0, 12, 0, 1, 90, 2, 30, 0, 0);");
    Exec("insert into item_slot(user_id, pc_server_num, pc_char_slot_num, id, slot_idx, inven_idx) values "
         "(1, 2, 0, 209, 0, 4), (1, 2, 0, 209, 0, 4);");
    // The highest item id on the server is 41, so the items added by the reset must take 42, 43
    // and 44.
    Exec("insert into generated_item(id, pc_server_num) values(41, 2);");

    ASSERT_TRUE(DB::ResetUserDragonsForTutorial(1, 2, 0, {7, 9, 12}));
    // Progress goes back to the start: step 3 becomes 0, last_clear_step 2 becomes -1, and the
    // joined friend is cleared to null. The clear_count of 2 is kept, because it belongs to the
    // stage and not to the current run.
    EXPECT_EQ(Scalar("select is_in_progress || ',' || step || ',' || last_clear_step || ',' || clear_count || ',' || "
                     "join_a_friend || ',' || ifnull(friend_user_id, 'null') || ',' || state from "
                     "user_adventure_stage_info"),
              "1,0,-1,2,0,null,1");
    EXPECT_EQ(Scalar("select exp || ',' || gold || ',' || cash || ',' || item from "
                     "user_adventure_stage_acquisition_list"),
              "0,0,0,");
    // All three dragons get full hp and mp, health 0 and is_wait_state 1. Dragon 7, first in the
    // list, keeps situation 0, while 9 and 12 move to 1.
    EXPECT_EQ(Scalar("select group_concat(id || ':' || situation || ':' || current_hp || ':' || current_mp || ':' || "
                     "health || ':' || is_wait_state) from (select * from dragon_info order by id)"),
              "7:0:90:30:0:1,9:1:90:30:0:1,12:1:90:30:0:1");
    // Two of item 209 were there, so three are added to the same inventory position, each with its
    // own generated_item row.
    EXPECT_EQ(Count("item_slot where id = 209 and slot_idx = 0 and inven_idx = 4"), 5);
    EXPECT_EQ(Scalar("select group_concat(id) from (select id from generated_item where possession_form = 0 "
                     "and item_id = 209 and user_id = 1 order by id)"),
              "42,43,44");

    // The top-up fills to five instead of adding a fixed number, so repeating the reset gives out
    // nothing more.
    ASSERT_TRUE(DB::ResetUserDragonsForTutorial(1, 2, 0, {7}));
    EXPECT_EQ(Count("item_slot where id = 209"), 5) << "already topped up";
}

// A run left at its lost battle's question is kept, with what it gathered:
// the next entry asks that question again. The dragons are healed as ever.
TEST_F(CharacterDeletionTest, StageResetKeepsARunLeftAtItsLostBattlesQuestion)
{
    // The state of 2, against 1 in the test above, marks the run that must be kept. Step 2,
    // last_clear_step 1 and the gathered 50 exp and 60 gold all have to survive the reset.
    Exec("insert into user_adventure_stage_info(user_id, pc_server_num, pc_char_slot_num, region_id, "
         "adventure_stage_info_id, clear_count, is_in_progress, step, join_a_friend, state, last_clear_step) "
         "values(1, 2, 0, 0, 0, 0, 1, 2, 0, 2, 1);");
    Exec("insert into user_adventure_stage_acquisition_list values(1, 2, 0, 50, 60, 1, ',209,1');");
    Exec("insert into dragon_info(user_id, pc_server_num, pc_char_slot_num, id, situation, current_hp, max_hp, "
         "current_mp, max_mp, health, is_wait_state) values (1, 2, 0, 7, 0, 0, 90, 2, 30, 0, 0);");

    ASSERT_TRUE(DB::ResetUserDragonsForTutorial(1, 2, 0, {7}));
    EXPECT_EQ(Scalar("select is_in_progress || ',' || step || ',' || last_clear_step || ',' || state from "
                     "user_adventure_stage_info"),
              "1,2,1,2");
    EXPECT_EQ(Scalar("select exp || ',' || gold from user_adventure_stage_acquisition_list"), "50,60");
    // Healing does not depend on the stage being restarted: the dragon goes from 0 to its max_hp
    // of 90 here as well.
    EXPECT_EQ(Scalar("select current_hp || ':' || is_wait_state from dragon_info"), "90:1");
}

} // namespace
} // namespace Lumra
