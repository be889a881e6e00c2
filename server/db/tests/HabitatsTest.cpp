/*
 * Checks how habitat and dragon rows are added, changed and read back for one character, who is
 * named by user, server number and character slot. Results come through out-parameters that are
 * filled with wrong values beforehand, so a call that leaves them alone is noticed. For reads, the
 * return value says that the query ran, even if it found nothing; for changes, false also means
 * that no row of that character matched. The last test needs no database, since it works on a
 * record in memory.
 */
#include "DragonDbFixture.h"

#include "framework/testkit/FakeClock.h"
#include "gamedata/TickCount.h"
#include "server/db/DBHabitats.h"

namespace Lumra {

namespace {
class HabitatsDb : public TestKit::cDragonDbTest {};
} // namespace

TEST_F(HabitatsDb, HabitatsGetIdsSlotsAndMatingTimes)
{
    // AddUserDragonHabitat is given just a kind number; the kinds and their slot counts come from
    // the game data, so it has to be loaded first.
    LoadGameData();
    std::uint32_t id = 99;
    ASSERT_TRUE(DB::GetNextUserDragonHabitatID(1, 2, 3, id));
    EXPECT_EQ(id, 0u);
    ASSERT_TRUE(DB::AddUserDragonHabitat(1, 2, 3, 4)); // a kind of 4 slots
    ASSERT_TRUE(DB::AddUserDragonHabitat(1, 2, 3, 1)); // a kind of 2 slots
    EXPECT_FALSE(DB::AddUserDragonHabitat(1, 2, 3, 99)) << "unknown kind";
    EXPECT_EQ(Count("user_dragon_habitat"), 2);
    // Adds 3 slots to the habitat with id 1, the second one added. Ids start at 0, as the next id
    // read above shows.
    ASSERT_TRUE(DB::AddUserDragonHabitatSlot(1, 2, 3, 1, 3));
    EXPECT_FALSE(DB::AddUserDragonHabitatSlot(1, 2, 3, 7, 3)) << "no such habitat";

    // Both habitats are set 600 seconds back and then habitat 0 is reset to now, so the list must
    // show about 0 for one and 600 for the other.
    Exec("update user_dragon_habitat set mating_time = datetime('now', 'localtime', '-600 seconds');");
    ASSERT_TRUE(DB::SetDragonHabitatMatingTime(1, 2, 3, 0));
    EXPECT_FALSE(DB::SetDragonHabitatMatingTime(1, 2, 4, 0)) << "another character's habitat";

    std::vector<DragonHabitat> list(3);
    ASSERT_TRUE(DB::GetUserDragonHabitatList(1, 2, 3, list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].habitat_id, 4u);
    EXPECT_EQ(list[0].id, 0u);
    // The size read is twice the kind's slots plus those added: 2 * 4 + 0 = 8 here, and 2 * 2 + 3
    // = 7 for the second habitat.
    EXPECT_EQ(list[0].slot_size, 8u);
    EXPECT_LE(list[0].mating_elapsed, 1u);
    EXPECT_EQ(list[1].habitat_id, 1u);
    EXPECT_EQ(list[1].id, 1u);
    EXPECT_EQ(list[1].slot_size, 7u);
    EXPECT_NEAR(list[1].mating_elapsed, 600, 2);
}

TEST_F(HabitatsDb, ListsHoldOwnedDragonsOnly)
{
    // Added out of order so that the sorted list 3, 5, 7 is the query's doing. Dragon 4, with the
    // extra 2, has left; 6 belongs to another character slot and 8 to another server number.
    AddDragon(1, 2, 3, 7);
    AddDragon(1, 2, 3, 3);
    AddDragon(1, 2, 3, 5);
    AddDragon(1, 2, 3, 4, 2);
    AddDragon(1, 2, 4, 6);
    AddDragon(1, 9, 3, 8);

    std::vector<std::uint32_t> ids{1};
    ASSERT_TRUE(DB::GetDragonIDList(1, 2, 3, ids));
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{3, 5, 7}));
    std::uint32_t size = 0;
    ASSERT_TRUE(DB::GetDragonSize(1, 2, 3, size));
    EXPECT_EQ(size, 3u);

    std::vector<DragonInfo> dragons(2);
    ASSERT_TRUE(DB::GetDragonInfo(1, 2, 3, dragons, false, 4));
    EXPECT_TRUE(dragons.empty()) << "a dragon that left is not read";
    // With the flag set all owned dragons are read and the id is ignored: no dragon 0 exists, yet
    // three come back.
    ASSERT_TRUE(DB::GetDragonInfo(1, 2, 3, dragons, true, 0));
    EXPECT_EQ(dragons.size(), 3u);
    // The highest id under server number 2 is 7, so the next is 8. Counting the dragon 8 of server
    // number 9 as well would give 9.
    ASSERT_TRUE(DB::GetNextDragonID(2, size));
    EXPECT_EQ(size, 8u) << "ids run over every character of the server number";

    struct Case {
        std::uint16_t slot;
        std::uint32_t dragon;
        bool owned;
    };
    // Dragon 4 has left but still passes CheckDragon, unlike in the lists above. Dragon 6 passes
    // for slot 4 and fails for slot 3.
    for (const Case& c : {Case{3, 4, true}, Case{3, 7, true}, Case{3, 6, false}, Case{4, 6, true}}) {
        // Starts as the opposite of the expected answer, so a call that does not write it fails
        // the check.
        bool owned = !c.owned;
        ASSERT_TRUE(DB::CheckDragon(1, 2, c.slot, c.dragon, owned));
        EXPECT_EQ(owned, c.owned) << c.slot << "/" << c.dragon;
    }
}

TEST_F(HabitatsDb, DragonRowReadsIntoItsRecord)
{
    TestKit::cFakeClock clock(100000000u);
    // Negative numbers show which columns must be read as signed. Expected values below that are
    // not set here, such as 50 for current_hp, come from the fixture's default row.
    AddDragon(1, 2, 3, 7, 0,
              "name = 'Ember', ability_point = -2, health = 16, is_wait_state = 1, user_habitat_id = 4, "
              "habitat_idx = -1, arena_point = -5, type = 3, mating_count = 2, hunger_score = 9, "
              "hunger_update_time = datetime('now', 'localtime', '-30 seconds'), "
              "exp_time = datetime('now', 'localtime', '-120 seconds')");
    // Values go in by position: 7 is the dragon, 12 the skill and the closing 3 its current level.
    Exec("insert into dragon_skill values(1,2,3,7,12,datetime('now', 'localtime', '-10 seconds'),1,1,0,3);");
    std::vector<DragonInfo> dragons;
    ASSERT_TRUE(DB::GetDragonInfo(1, 2, 3, dragons, false, 7));
    ASSERT_EQ(dragons.size(), 1u);
    const DragonInfo& d = dragons[0];
    EXPECT_EQ(std::u16string(d.name), u"Ember");
    EXPECT_EQ(d.status.ability_point, -2);
    EXPECT_EQ(d.health, 16u);
    EXPECT_EQ(d.is_wait_state, 1);
    EXPECT_EQ(d.status.current_hp, 50);
    EXPECT_EQ(d.status.max_mp, 30);
    EXPECT_EQ(d.status.level, 2u);
    EXPECT_EQ(d.status.agility, 13u);
    EXPECT_EQ(d.nurturing.hunger, 40);
    EXPECT_EQ(d.nurturing.cleanliness, 70);
    EXPECT_EQ(d.nurturing.hunger_score, 9);
    EXPECT_EQ(d.status.pure_max_hp, 60);
    EXPECT_EQ(d.user_habitat_id, 4u);
    EXPECT_EQ(d.habitat_idx, -1);
    EXPECT_EQ(d.is_hatching, 1);
    EXPECT_EQ(d.arena_point, -5);
    EXPECT_EQ(d.type, 3);
    EXPECT_EQ(d.mating_count, 2);
    EXPECT_NEAR(d.nurturing.hunger_elapsed, 30, 2);
    EXPECT_NEAR(d.exp_time, 120, 2);
    ASSERT_EQ(d.skills.size(), 1u);
    EXPECT_EQ(d.skills[0].skill_id, 12u);
    EXPECT_EQ(d.skills[0].is_training, 1);
    EXPECT_EQ(d.skills[0].current_level, 3);
    // A skill keeps the tick at which it started, not the seconds since, so it is compared with
    // the tick of 10 seconds ago. The allowance is in milliseconds.
    EXPECT_NEAR(d.skills[0].start_clock, TickCountBefore(10, true), 2000);
}

TEST_F(HabitatsDb, HatchingAndMovingChangeOnlyThatDragon)
{
    AddDragon(1, 2, 3, 0, 0, "is_hatching = 0, is_wait_state = 0, exp_time = '2000-01-01 00:00:00'");
    AddDragon(1, 2, 4, 1, 0, "is_hatching = 0");
    // The name holds both kinds of quote; a single quote pasted into SQL unescaped would end the
    // text early.
    ASSERT_TRUE(DB::SetDragonHatching(1, 2, 3, 0, u"Quill's \"best\""));
    EXPECT_FALSE(DB::SetDragonHatching(1, 2, 3, 1, u"Other")) << "another character's dragon";
    EXPECT_EQ(Scalar("select name || '/' || is_hatching || '/' || is_wait_state from dragon_info where id = 0"),
              "Quill's \"best\"/1/1");
    // Times are compared as text: '2000-01-01 00:00:00' sorts before '2001', so 1 means that
    // hatching renewed exp_time.
    EXPECT_EQ(Scalar("select exp_time > '2001' from dragon_info where id = 0"), "1");
    EXPECT_EQ(Scalar("select is_hatching from dragon_info where id = 1"), "0");

    ASSERT_TRUE(DB::SetDragonHabitatToMove(1, 2, 3, 0, 5, -1));
    EXPECT_EQ(Scalar("select user_habitat_id || '/' || habitat_idx from dragon_info where id = 0"), "5/-1");
    EXPECT_FALSE(DB::SetDragonHabitatToMove(1, 2, 3, 1, 5, 2));
}

TEST(DragonState, WaitingDragonsCareIsFrozenAtItsBest)
{
    DragonInfo waiting;
    waiting.is_wait_state = 1;
    waiting.nurturing = {40, 7, 3, 10, 100, 200, 300, 400, 5, 6};
    ASSERT_TRUE(DB::UpdateDragonState(waiting));
    // The first two values and the four times drop to 0, the third and fourth rise to 100, and the
    // last two keep their 5 and 6.
    EXPECT_EQ(waiting.nurturing, (NurturingElements{0, 0, 100, 100, 0, 0, 0, 0, 5, 6}));

    DragonInfo active = waiting;
    active.is_wait_state = 0;
    active.nurturing = {40, 7, 3, 10, 100, 200, 300, 400, 5, 6};
    // The whole record is compared, so an active dragon may not change in any field that takes
    // part in the comparison.
    const DragonInfo before = active;
    ASSERT_TRUE(DB::UpdateDragonState(active));
    EXPECT_EQ(active, before);
}

} // namespace Lumra
