/*
 * Covers the arena's queries: whether a fighter exists, who is offered as an opponent, the
 * ranking, the time left in opened regions, and the record of a fight. The tests insert characters
 * and decks as rows, call the DB functions and compare the results. Time is pinned by the base
 * fixture, so remaining times and the fight time can be given as exact values. Opponents come in
 * random order and are therefore compared as sets.
 */
#include "PinnedTimeFixture.h"

#include "framework/Text.h"
#include "server/db/DBArena.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <string>

namespace Lumra {

namespace {

class ArenaTest : public TestKit::cPinnedTimeTest {
protected:
    // A dragon in a deck position of a character.
    void AddDeckDragon(unsigned user, unsigned server, unsigned slot, unsigned deck, const char* petId)
    {
        Exec("insert into user_deck_info values(" + std::to_string(user) + "," + std::to_string(server) + "," +
             std::to_string(slot) + "," + std::to_string(deck) + ",0," + petId + ",1);");
    }

    // A character who can be matched: it has a dragon in deck 0, which AddCharacter alone does not
    // provide.
    void AddOpponent(unsigned user, unsigned server, unsigned slot, unsigned level, const std::string& name)
    {
        AddCharacter(user, server, slot, name, level);
        AddDeckDragon(user, server, slot, 0, "7");
    }
};

std::set<unsigned> Users(const std::vector<MatchCharacterInfo>& rows)
{
    std::set<unsigned> users;
    for (const auto& r : rows) {
        users.insert(r.user_id);
    }
    return users;
}

} // namespace

// One match is needed, not at least one: dragon 18 is stored twice and is rejected. Id 3 exists
// only as an assistant, so asking for it as a dragon fails.
TEST_F(ArenaTest, CheckEntityIdWantsExactlyOneRow)
{
    AddCharacter(1, 1, 0, "Ann", 1, 0, 3);
    Exec("insert into dragon_info(user_id, pc_server_num, pc_char_slot_num, id) "
         "values(1,1,0,17),(1,1,0,18),(1,1,0,18);");
    struct Case {
        bool assistant;
        unsigned id;
        bool expected;
    } cases[] = {{true, 3, true}, {true, 4, false}, {false, 17, true}, {false, 3, false}, {false, 18, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(DB::CheckEntityID(1, 1, 0, c.assistant, c.id), c.expected) << c.assistant << " " << c.id;
    }
    EXPECT_FALSE(DB::CheckEntityID(1, 1, 1, false, 17)) << "another slot's dragon";
}

TEST_F(ArenaTest, MatchingTakesDeckZeroFightersInTheWindowOutsideOwnAccount)
{
    AddOpponent(1, 1, 0, 50, "Me");
    AddOpponent(1, 1, 1, 50, "MyOther"); // own account on the same server: never offered
    AddOpponent(2, 1, 0, 50, "Bea");
    AddOpponent(3, 1, 0, 149, "Cal");
    AddOpponent(4, 1, 0, 150, "Dee"); // above the window
    AddCharacter(5, 1, 0, "Eve", 50); // deck 0 has no dragon
    AddDeckDragon(5, 1, 0, 0, "NULL");
    AddDeckDragon(5, 1, 0, 1, "9");
    AddOpponent(6, 1, 0, 1, "Fay");

    // Starts with three blank rows, which must be gone from the result.
    std::vector<MatchCharacterInfo> rows(3);
    ASSERT_TRUE(DB::GetMatchCharacters(1, 1, 1, 149, rows));
    // Both ends of the level window are included: Fay at 1 and Cal at 149 are offered, Dee at 150
    // is not. Eve's dragon in deck 1 does not make up for the empty deck 0.
    EXPECT_EQ(Users(rows), (std::set<unsigned>{2, 3, 6}));
    for (const auto& r : rows) {
        // Matching does not work out a rank and reports 0.
        EXPECT_EQ(r.rank, 0u);
        if (r.user_id == 3) {
            EXPECT_EQ(r.level, 149u);
            EXPECT_EQ(std::u16string(r.char_name), u"Cal");
        }
    }

    // Naming a character narrows the same search to it. The other conditions still hold, so naming
    // one's own second character succeeds with an empty list.
    ASSERT_TRUE(DB::GetMatchCharacters(1, 1, 1, 149, rows, DB::NamedCharacter{2, 0}));
    EXPECT_EQ(Users(rows), (std::set<unsigned>{2}));
    ASSERT_TRUE(DB::GetMatchCharacters(1, 1, 1, 149, rows, DB::NamedCharacter{1, 1}));
    EXPECT_TRUE(rows.empty()) << "naming one's own account is never matched";
}

// Id 0 is a real dragon. Only NULL means an empty position, so a test for a non-zero id would
// wrongly drop this opponent.
TEST_F(ArenaTest, DragonZeroInDeckZeroIsAFighter)
{
    AddCharacter(1, 1, 0, "Me", 50);
    AddCharacter(2, 1, 0, "Bea", 50);
    AddDeckDragon(2, 1, 0, 0, "0"); // the starting dragon of an account's first character
    std::vector<MatchCharacterInfo> rows;
    ASSERT_TRUE(DB::GetMatchCharacters(1, 1, 1, 149, rows));
    EXPECT_EQ(Users(rows), (std::set<unsigned>{2}));
}

TEST_F(ArenaTest, MatchingGivesAtMostTenInRandomOrder)
{
    // Thirty candidates for ten places. With roughly 10^14 possible ordered draws, five equal ones
    // would mean that the order is not random.
    for (unsigned user = 10; user < 40; ++user) {
        AddOpponent(user, 1, 0, 20, "P" + std::to_string(user));
    }
    std::vector<MatchCharacterInfo> rows;
    std::set<std::vector<unsigned>> orders;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(DB::GetMatchCharacters(1, 1, 1, 100, rows));
        ASSERT_EQ(rows.size(), 10u);
        std::vector<unsigned> order;
        for (const auto& r : rows) {
            order.push_back(r.user_id);
            // The name contains the user id, so a name paired with the wrong row is caught.
            EXPECT_EQ(std::u16string(r.char_name), u"P" + ToU16(r.user_id));
        }
        orders.insert(order);
    }
    EXPECT_GT(orders.size(), 1u);
}

TEST_F(ArenaTest, RankingSharesRanksAndSkipsAfterTies)
{
    AddCharacter(1, 1, 0, "Ann", 5, 80, 0);
    AddCharacter(2, 1, 0, "Bea", 6, 90, 0);
    AddCharacter(3, 2, 1, "Cal", 7, 70, 0); // another server counts too
    AddCharacter(4, 1, 0, "Dee", 8, 80, 0);
    std::vector<MatchCharacterInfo> rows;
    bool invalid = true;
    ASSERT_TRUE(DB::GetRankingList(0, 1, 1, 0, rows, invalid));
    EXPECT_FALSE(invalid);
    ASSERT_EQ(rows.size(), 4u);
    std::map<unsigned, unsigned> rankOf;
    for (const auto& r : rows) {
        rankOf[r.user_id] = r.rank;
    }
    // Points 90, 80, 80, 70 give ranks 1, 2, 2, 4: equal points share a rank and the next rank
    // counts everyone ahead.
    EXPECT_EQ(rankOf, (std::map<unsigned, unsigned>{{1, 2}, {2, 1}, {3, 4}, {4, 2}}));
    EXPECT_EQ(rows.front().user_id, 2u);
    EXPECT_EQ(std::u16string(rows.front().char_name), u"Bea");
    EXPECT_EQ(rows.back().arena_point, 70);
    EXPECT_EQ(rows.back().server_num, 2u);
    EXPECT_EQ(rows.back().level, 7u);

    // With either condition only the asking character's row comes back, but its rank is still the
    // one among all characters, 4 and not 1.
    for (std::uint32_t condition : {0x20000u, 0x40000u}) {
        ASSERT_TRUE(DB::GetRankingList(condition, 3, 2, 1, rows, invalid));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].user_id, 3u);
        EXPECT_EQ(rows[0].rank, 4u);
    }
}

TEST_F(ArenaTest, RankingHoldsFiftyRows)
{
    for (unsigned user = 1; user <= 55; ++user) {
        AddCharacter(user, 1, 0, "N", 1, static_cast<int>(user));
    }
    std::vector<MatchCharacterInfo> rows;
    bool invalid = false;
    ASSERT_TRUE(DB::GetRankingList(0, 1, 1, 0, rows, invalid));
    ASSERT_EQ(rows.size(), 50u);
    EXPECT_EQ(rows.front().arena_point, 55);
    // Points run from 1 to 55 without ties, so the list is cut after rank 50, which has 6 points;
    // the five lowest are left out.
    EXPECT_EQ(rows.back().rank, 50u);
}

TEST_F(ArenaTest, RegionTimesFollowEachStageWindow)
{
    // The pinned now is Wednesday (day 4 of the week counted from Sunday = 1)
    // of week 12, in March.
    ASSERT_EQ(Scalar("select strftime('%w', " + std::to_string(kNow) + ", 'unixepoch') + 1"), "4");
    ASSERT_EQ(Scalar("select strftime('%W', " + std::to_string(kNow) + ", 'unixepoch') + 1"), "12");
    // "where 0" copies the columns but no rows. The unqualified inserts below then go to this temp
    // table, as SQLite looks there first.
    Exec("create temp table adventure_stage_info as select * from servrd.adventure_stage_info where 0;");
    Exec("insert into adventure_stage_info(region_id, id, fall_back_time, dayofweek, month, week) values"
         "(1,10,NULL,NULL,NULL,NULL),"
         "(2,20,NULL,4,NULL,NULL),"
         "(3,30,NULL,4,NULL,12),"
         "(4,40,NULL,NULL,3,NULL),"
         "(5,50," +
         Ago(1) +
         ",NULL,NULL,NULL),"
         "(6,60,NULL,5,NULL,NULL),"
         "(7,70," +
         Ago(-3600) +
         ",NULL,NULL,NULL),"
         "(8,80," +
         Ago(-200LL * 86400) +
         ",NULL,NULL,NULL),"
         "(9,90,NULL,NULL,NULL,NULL);");
    for (int stage = 1; stage <= 8; ++stage) {
        Exec("insert into user_adventure_stage_info(user_id, pc_server_num, pc_char_slot_num, region_id, "
             "adventure_stage_info_id) values(1,1,0," +
             std::to_string(stage) + "," + std::to_string(stage * 10) + ");");
    }
    // Region 9 has no window but is opened only by user 2, so it must not appear in user 1's list.
    Exec("insert into user_adventure_stage_info(user_id, pc_server_num, pc_char_slot_num, region_id, "
         "adventure_stage_info_id) values(2,1,0,9,90);");

    std::vector<RegionTimeInfo> list;
    ASSERT_TRUE(DB::LoadUserLocalList(1, 1, 0, list));
    std::map<unsigned, std::uint32_t> remaining;
    for (const auto& r : list) {
        remaining[r.region_id] = r.remaining_ms;
    }
    // Counted from Wednesday 12:00:00. To the end of the day is 11:59:59, or 43199 s; three days
    // more make 302399 s, eighteen days more 1598399 s. Region 8's 200 days are 17280000000 ms and
    // are capped at the type's maximum.
    const std::map<unsigned, std::uint32_t> expected{
        {1, 0},
        {2, 43199000u},                                 // to 23:59:59 today
        {3, 302399000u},                                // to Saturday 23:59:59
        {4, 1598399000u},                               // to March 31st 23:59:59
        {7, 3600000u},                                  // to the fall-back time
        {8, std::numeric_limits<std::uint32_t>::max()}, // beyond the millisecond range
    };
    EXPECT_EQ(remaining, expected);
}

TEST_F(ArenaTest, FightAwardsPointsAndIsRecorded)
{
    AddCharacter(1, 1, 0, "Ann", 5, 10, 2);
    // Adds 3 points to assistant 2, which had 10.
    ASSERT_TRUE(DB::SetArenaPoint(1, 1, 0, 2, 3));
    EXPECT_EQ(Scalar("select arena_point from assistant_info where user_id = 1"), "13");
    EXPECT_FALSE(DB::SetArenaPoint(1, 1, 0, 9, 3)) << "no such assistant";

    // Each pair is written as two numbers and all are joined by commas, without a leading one; no
    // fighters give an empty text.
    const std::u16string team = DB::MakeArenaTeamText({{1, 0}, {0, 17}});
    EXPECT_EQ(team, u"1,0,0,17");
    EXPECT_EQ(DB::MakeArenaTeamText({}), u"");
    ASSERT_TRUE(DB::SetArenaInfo(1, 1, 0, team, 0, 2, 1, 3, u"1,5,0,4"));
    // The quote in the team text must be stored as plain data. The fight is also added as a second
    // row and does not replace the first one of the same character.
    ASSERT_TRUE(DB::SetArenaInfo(1, 1, 0, u"x'); drop table arena_info; --", 3, 2, 1, 3, u"1,5"));
    EXPECT_EQ(Count("arena_info"), 2);
    EXPECT_EQ(Scalar("select team || '|' || point || '|' || uc_user_id || '|' || uc_pc_char_slot_num || '|' || "
                     "uc_team || '|' || fight_time from arena_info where id = 1"),
              "1,0,0,17|0|2|3|1,5,0,4|2024-03-13 12:00:00");
    EXPECT_EQ(Scalar("select team from arena_info where id = 2"), "x'); drop table arena_info; --");
}

} // namespace Lumra
