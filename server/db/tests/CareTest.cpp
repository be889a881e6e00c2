/*
 * Checks the DB functions for looking after dragons and assistants, along with item levels, making
 * lists and shop lists. The fixture stores the same dragon and assistant ids for users 3 and 4;
 * the tests act on user 3 and read user 4 back to catch an update whose where clause misses part
 * of the key. A second group measures cost instead of results: VmSteps counts SQLite's work and
 * PlansOf shows its query plans, so a lookup that begins to scan all of a character's dragons
 * fails even when its answer is still right.
 */
#include "server/testkit/CharacterRowsFixture.h"

#include "server/db/DBArena.h"
#include "server/db/DBBattle.h"
#include "server/db/DBCare.h"
#include "server/db/DBDragons.h"
#include "server/db/DBHabitats.h"

#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

namespace Lumra {
namespace {

constexpr std::uint32_t kDragon = 7;
constexpr std::uint8_t kAssistant = 0;

// One character with dragon 7 and assistant 0, and a second character with
// the same ids whose rows must never change.
class CareTest : public TestKit::cCharacterRowsTest<3, 1, 0> {
protected:
    // Rows is static because the base class is constructed first, when no member of this class may
    // be relied on yet.
    CareTest() : cCharacterRowsTest(Rows()) {}

    static std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        for (int user : {3, 4}) {
            const std::string u = std::to_string(user);
            // The care clocks start far in the past, so a test can tell a restarted clock from one
            // left alone. Health 16 and wait state 1 are likewise starting values that a change
            // has to move away from.
            rows.push_back("insert into dragon_info(user_id,pc_server_num,pc_char_slot_num,id,name,health,"
                           "is_wait_state,current_hp,hunger_update_time,stress_update_time,cleanliness_update_time,"
                           "loyalty_update_time) values(" +
                           u +
                           ",1,0,7,'Ember',16,1,50,'2001-01-01 00:00:00','2001-01-01 00:00:00',"
                           "'2001-01-01 00:00:00','2001-01-01 00:00:00');");
            rows.push_back("insert into assistant_info(user_id,pc_server_num,pc_char_slot_num,id,health,"
                           "is_wait_state) values(" +
                           u + ",1,0,0,16,1);");
        }
        return rows;
    }

    std::string Dragon(const std::string& column, int user = 3)
    {
        // The column text goes into the query as it is, so callers may pass any SQL expression,
        // such as several columns joined with ||. Rows are picked by user alone, not by dragon id.
        return Scalar("select " + column + " from dragon_info where user_id = " + std::to_string(user));
    }
    std::string Assistant(const std::string& column, int user = 3)
    {
        return Scalar("select " + column + " from assistant_info where user_id = " + std::to_string(user));
    }

    // SQLite's engine steps over every statement `run` starts.
    static std::uint64_t VmSteps(const std::function<bool()>& run)
    {
        std::uint64_t taken = 0;
        // The lambda captures nothing, because SQLite takes a plain C function pointer; the
        // counter reaches it through the context argument instead.
        const auto onStatement = [](unsigned kind, void* context, void* statement, void*) {
            // The profile event comes when a statement finishes, so its step count is complete.
            // The final 1 resets the statement's counter, which keeps a statement that is run
            // again from having its earlier steps added twice.
            if (kind == SQLITE_TRACE_PROFILE) {
                *static_cast<std::uint64_t*>(context) += static_cast<std::uint64_t>(
                    sqlite3_stmt_status(static_cast<sqlite3_stmt*>(statement), SQLITE_STMTSTATUS_VM_STEP, 1));
            }
            return 0;
        };
        sqlite3_trace_v2(GetUserDB()->Handle(), SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, onStatement, &taken);
        const bool ran = run();
        // Tracing must stop before this function returns, since the callback holds a pointer to
        // the local counter and later statements would write through it.
        sqlite3_trace_v2(GetUserDB()->Handle(), 0, nullptr, nullptr);
        EXPECT_TRUE(ran);
        return taken;
    }

    // How SQLite runs every statement `run` starts, one plan line each.
    static std::vector<std::string> PlansOf(const std::function<bool()>& run)
    {
        std::vector<std::string> texts;
        const auto onStatement = [](unsigned kind, void* context, void* statement, void*) {
            if (kind == SQLITE_TRACE_STMT) {
                // The text is copied because the statement may be gone by the time the plans are
                // made. It keeps its placeholders, so it can be prepared again below without bound
                // values.
                static_cast<std::vector<std::string>*>(context)->emplace_back(
                    sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
            }
            return 0;
        };
        sqlite3_trace_v2(GetUserDB()->Handle(), SQLITE_TRACE_STMT, onStatement, &texts);
        const bool ran = run();
        // Tracing is switched off before the explain statements run. Otherwise they would be
        // traced too and added to the very vector the loop is walking.
        sqlite3_trace_v2(GetUserDB()->Handle(), 0, nullptr, nullptr);
        EXPECT_TRUE(ran);
        std::vector<std::string> plans;
        for (const std::string& text : texts) {
            cSQLStatement plan;
            EXPECT_TRUE(GetUserDB()->Prepare("explain query plan " + text, plan)) << text;
            while (plan.Step() == cSQLStatement::kRow) {
                // Column 3 of explain query plan holds the readable description of the step,
                // including the index used.
                plans.emplace_back(plan.ColumnText(3));
            }
        }
        return plans;
    }

    void AddManyDragonsOfTheCharacter()
    {
        // Adds ids 100 to 400, which is 301 dragons; with dragon 7 the character then has 302.
        Exec("with recursive n(k) as (select 100 union all select k + 1 from n where k < 400) insert into "
             "dragon_info(user_id,pc_server_num,pc_char_slot_num,id,is_wait_state,situation,mating_count) "
             "select 3, 1, 0, k, 1, 0, 5 from n;");
    }
};

TEST_F(CareTest, LeavingHospitalRemovesOnlyAFinishedEntryAndClearsHealth)
{
    struct Case {
        bool dragon;
        int fullRecovery;
        long long entriesLeft;
    };
    for (const Case c : {Case{true, 1, 0}, Case{true, 0, 1}, Case{false, 1, 0}, Case{false, 0, 1}}) {
        const std::string table = c.dragon ? "dragon_cure_state" : "assistant_cure_state";
        const std::string idColumn = c.dragon ? "dragon_id" : "assistant_id";
        const std::string id = c.dragon ? "7" : "0";
        // Every case starts again with both health values at 16, because the previous case cleared
        // one of them.
        Exec("delete from " + table + "; update dragon_info set health = 16; update assistant_info set health = 16;");
        for (int user : {3, 4}) {
            // The start time is not a valid date, so the outcome has to rest on the stored
            // recovery flag and not on elapsed time.
            Exec("insert into " + table + "(user_id,pc_server_num,pc_char_slot_num," + idColumn +
                 ",start_time,is_full_recovery) values(" + std::to_string(user) + ",1,0," + id + ",'x'," +
                 std::to_string(c.fullRecovery) + ");");
        }
        // The call succeeds whether or not the cure was finished. An unfinished entry stays in the
        // table, yet health is cleared in both cases.
        ASSERT_TRUE(DB::SetLeaveTheHospital(c.dragon, kUser, kServer, kSlot, c.dragon ? kDragon : kAssistant));
        EXPECT_EQ(Count(table + " where user_id = 3"), c.entriesLeft) << table << c.fullRecovery;
        EXPECT_EQ(Count(table + " where user_id = 4"), 1);
        EXPECT_EQ(c.dragon ? Dragon("health") : Assistant("health"), "0");
        EXPECT_EQ(c.dragon ? Dragon("health", 4) : Assistant("health", 4), "16");
    }
    EXPECT_FALSE(DB::SetLeaveTheHospital(true, kUser, kServer, kSlot, 99)) << "no such dragon";
}

TEST_F(CareTest, HealthIsStoredAsGiven)
{
    // The new value replaces the old one and is not merged with it: the assistant goes from 16 to
    // 2, not to 18.
    ASSERT_TRUE(DB::SetHealth(true, kUser, kServer, kSlot, kDragon, 16 | 4));
    ASSERT_TRUE(DB::SetHealth(false, kUser, kServer, kSlot, kAssistant, 2));
    EXPECT_EQ(Dragon("health"), "20");
    EXPECT_EQ(Assistant("health"), "2");
    EXPECT_EQ(Dragon("health", 4), "16");
    EXPECT_FALSE(DB::SetHealth(false, kUser, kServer, kSlot, 5, 0));
}

TEST_F(CareTest, DragonNameIsStoredExactlyWithinItsLength)
{
    // The quotes and the bracket would end a string literal if the name were pasted into the SQL
    // text, so it has to reach the table as plain data.
    const std::u16string hostile = u"Ra'zor\"); drop";
    ASSERT_TRUE(DB::SetDragonName(kUser, kServer, kSlot, kDragon, hostile));
    EXPECT_EQ(Dragon("name"), "Ra'zor\"); drop");
    // Names come in as UTF-16 and are read back from the database as UTF-8.
    ASSERT_TRUE(DB::SetDragonName(kUser, kServer, kSlot, kDragon, u"火竜のリュウ"));
    EXPECT_EQ(Dragon("name"), "火竜のリュウ");
    EXPECT_EQ(Dragon("name", 4), "Ember");

    // Sixteen UTF-16 units is the longest name accepted. Seventeen and an empty name are both
    // refused, and the check below shows that the sixteen-letter name survives those attempts.
    EXPECT_TRUE(DB::SetDragonName(kUser, kServer, kSlot, kDragon, std::u16string(16, u'a')));
    EXPECT_FALSE(DB::SetDragonName(kUser, kServer, kSlot, kDragon, std::u16string(17, u'a')));
    EXPECT_FALSE(DB::SetDragonName(kUser, kServer, kSlot, kDragon, u""));
    EXPECT_EQ(Dragon("name"), std::string(16, 'a'));
    EXPECT_FALSE(DB::SetDragonName(kUser, kServer, kSlot, 99, u"Nobody"));
}

TEST_F(CareTest, WaitStateChangesOnlyFromTheOppositeStateAndRestartsCareClocks)
{
    const std::string old = "2001-01-01 00:00:00";
    // Already waiting: nothing changes, the clocks included.
    ASSERT_TRUE(DB::SetDragonWaitState(kUser, kServer, kSlot, kDragon, true));
    EXPECT_EQ(Dragon("hunger_update_time"), old);

    ASSERT_TRUE(DB::SetDragonWaitState(kUser, kServer, kSlot, kDragon, false));
    EXPECT_EQ(Dragon("is_wait_state"), "0");
    // Leaving the wait state does not touch the clocks; only going back into it restarts them.
    EXPECT_EQ(Dragon("loyalty_update_time"), old);
    // Asking for the state the dragon is already in counts as success, not as a missing dragon.
    ASSERT_TRUE(DB::SetDragonWaitState(kUser, kServer, kSlot, kDragon, false));

    ASSERT_TRUE(DB::SetDragonWaitState(kUser, kServer, kSlot, kDragon, true));
    EXPECT_EQ(Dragon("is_wait_state"), "1");
    for (const char* clock :
         {"hunger_update_time", "stress_update_time", "cleanliness_update_time", "loyalty_update_time"}) {
        // The times are compared with SQLite's local time, the form the clocks are stored in, with
        // a few seconds allowed for the test itself.
        EXPECT_EQ(Dragon(std::string("abs(strftime('%s',") + clock + ") - strftime('%s','now','localtime')) < 5"), "1")
            << clock;
    }
    // The other character's dragon must still have both its first wait state and its old clock.
    EXPECT_EQ(Dragon("is_wait_state || hunger_update_time", 4), "1" + old);

    ASSERT_TRUE(DB::SetAssistantWaitState(kUser, kServer, kSlot, kAssistant, false));
    EXPECT_EQ(Assistant("is_wait_state"), "0");
    ASSERT_TRUE(DB::SetAssistantWaitState(kUser, kServer, kSlot, kAssistant, false));
    EXPECT_EQ(Assistant("is_wait_state"), "0");
    ASSERT_TRUE(DB::SetAssistantWaitState(kUser, kServer, kSlot, kAssistant, true));
    EXPECT_EQ(Assistant("is_wait_state"), "1");
    EXPECT_EQ(Assistant("is_wait_state", 4), "1");
}

// A character keeps many dragons: changing one must not walk the others.
TEST_F(CareTest, WaitStateFindsTheDragonByItsIdAmongManyOfTheCharacter)
{
    // Goes out of the wait state and back in, so both measurements start from the same state and
    // both calls really change the row.
    const auto steps = [] {
        return VmSteps([] {
            return DB::SetDragonWaitState(kUser, kServer, kSlot, kDragon, false) &&
                   DB::SetDragonWaitState(kUser, kServer, kSlot, kDragon, true);
        });
    };
    const std::uint64_t alone = steps();
    Exec("with recursive n(k) as (select 100 union all select k + 1 from n where k < 400) insert into "
         "dragon_info(user_id,pc_server_num,pc_char_slot_num,id,is_wait_state) select 3, 1, 0, k, 1 from n;");
    const std::uint64_t among = steps();
    EXPECT_GT(alone, 0u);
    // Visiting 301 more rows would cost at least one step each, far above the allowance of 20,
    // which only leaves room for small differences in the index search.
    EXPECT_LE(among, alone + 20) << "the character's 300 other dragons were walked";
    // The 301 added dragons plus dragon 7 of each of the two characters.
    EXPECT_EQ(Scalar("select count(*) from dragon_info where is_wait_state = 1"), "303");
}

// Every read or change of one dragon of the character finds it by its id.
TEST_F(CareTest, OneDragonIsFoundByItsIdAmongManyOfTheCharacter)
{
    // Gives both characters' dragons a known situation and a mating count that can be lowered
    // twice.
    Exec("update dragon_info set situation = 0, mating_count = 5;");
    struct Case {
        const char* what;
        std::function<bool()> run;
    };
    const DragonStatus status{40, 50, 6, 7, 2, 10, 10, 5, 5, 5, 0, 50, 7, 5, 5, 5};
    // Each entry runs twice, once with dragon 7 alone and once among the others, so it must
    // succeed both times. They also run in order on the same row, and a later entry sees what
    // earlier ones wrote. An entry that only reads also checks its answer, so a cheap lookup that
    // finds nothing does not pass.
    const std::vector<Case> cases = {
        {"mating count", [] { return DB::SubDragonMatingCount(kUser, kServer, kSlot, kDragon); }},
        {"status", [&] { return DB::SetDragonStatus(kUser, kServer, kSlot, kDragon, status); }},
        {"health", [] { return DB::SetHealth(true, kUser, kServer, kSlot, kDragon, 16); }},
        {"name", [] { return DB::SetDragonName(kUser, kServer, kSlot, kDragon, u"Cinder"); }},
        {"care",
         [] { return DB::UpdateDragonNurturingElements(kUser, kServer, kSlot, kDragon, NurturingElements{}, 40, 6); }},
        {"habitat", [] { return DB::SetDragonHabitatToMove(kUser, kServer, kSlot, kDragon, 1, 2); }},
        {"hatching", [] { return DB::SetDragonHatching(kUser, kServer, kSlot, kDragon, u"Cinder"); }},
        {"owned",
         [] {
             bool owned = false;
             return DB::CheckDragon(kUser, kServer, kSlot, kDragon, owned) && owned;
         }},
        {"entity", [] { return DB::CheckEntityID(kUser, kServer, kSlot, false, kDragon); }},
        {"one dragon's row",
         [] {
             std::vector<DragonInfo> one;
             return DB::GetDragonInfo(kUser, kServer, kSlot, one, false, kDragon) && one.size() == 1;
         }},
    };
    std::vector<std::uint64_t> alone;
    for (const Case& c : cases) {
        // All the baselines are taken before the other dragons are added.
        alone.push_back(VmSteps(c.run));
    }
    AddManyDragonsOfTheCharacter();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::uint64_t among = VmSteps(cases[i].run);
        EXPECT_GT(alone[i], 0u) << cases[i].what;
        EXPECT_LE(among, alone[i] + 20) << cases[i].what << ": the character's 301 other dragons were walked";
    }
    EXPECT_EQ(Dragon("name"), "Cinder");
    // Lowered once in each round, 5 to 4 to 3. Below, the 301 added dragons and the other
    // character's one still have 5, which gives 302.
    EXPECT_EQ(Dragon("mating_count"), "3");
    EXPECT_EQ(Dragon("mating_count", 4), "5");
    EXPECT_EQ(Count("dragon_info where mating_count = 5"), 302);
}

// A character's dragons and battles are counted from the key index alone,
// never by reading each row.
TEST_F(CareTest, DragonsAndBattlesAreCountedFromTheKeyIndexAlone)
{
    AddManyDragonsOfTheCharacter();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(DB::SetBattleInfo(kUser, kServer, kSlot, 1, true, 0, 0, 0, 0));
    }
    EXPECT_EQ(DB::GetBattleInfoCount(kUser, kServer, kSlot), 3);
    for (const std::string& plan : PlansOf([] { return DB::GetBattleInfoCount(kUser, kServer, kSlot) == 3; })) {
        // A covering index holds every column the query needs, so SQLite answers from it without
        // opening the table's rows. The name is checked too, so that a different index does not
        // pass.
        EXPECT_NE(plan.find("COVERING INDEX battle_info_by_key"), std::string::npos) << plan;
    }
    // A new dragon's bound check counts the character's 302 dragons.
    DragonInfo child;
    child.type = 1;
    // The creation is expected to fail, and the result is negated because PlansOf requires its
    // callback to return true.
    const std::vector<std::string> plans = PlansOf([&] { return !DB::CreateDragon(kUser, kServer, kSlot, child); });
    ASSERT_FALSE(plans.empty());
    // Only the first plan line is checked, as the count has to come before anything else the
    // creation might do.
    EXPECT_NE(plans.front().find("COVERING INDEX dragon_info_by_key"), std::string::npos) << plans.front();
    EXPECT_EQ(Count("dragon_info where user_id = 3"), 302) << "the bound refuses a dragon past it";
}

TEST_F(CareTest, StatusIsWrittenFieldByFieldWithSigns)
{
    // All sixteen values differ, so two swapped columns would show up. The negative ones, -12, -24
    // and -3, would change if a field were stored as unsigned.
    const DragonStatus status{-12, 300, 40, 50, 9, 12345, 67, 21, 22, 23, -24, 25, 26, 27, 28, -3};
    const std::string expected = "-12|300|40|50|9|12345|67|21|22|23|-24|25|26|27|28|-3";
    // This order has to match the field order of DragonStatus, because the initialiser above
    // relies on position.
    const std::string columns = "current_hp||'|'||max_hp||'|'||current_mp||'|'||max_mp||'|'||level||'|'||total_exp||"
                                "'|'||current_exp||'|'||striking_power||'|'||defensive_power||'|'||agility||'|'||"
                                "pure_max_hp||'|'||pure_max_mp||'|'||pure_striking_power||'|'||"
                                "pure_defensive_power||'|'||pure_agility||'|'||ability_point";
    ASSERT_TRUE(DB::SetDragonStatus(kUser, kServer, kSlot, kDragon, status));
    ASSERT_TRUE(DB::SetAssistantStatus(kUser, kServer, kSlot, kAssistant, status));
    EXPECT_EQ(Dragon(columns), expected);
    EXPECT_EQ(Assistant(columns), expected);
    EXPECT_EQ(Dragon("current_hp", 4), "50");
    EXPECT_FALSE(DB::SetDragonStatus(kUser, kServer, kSlot, 99, status));
    EXPECT_FALSE(DB::SetAssistantStatus(kUser, kServer, kSlot, 9, status));
}

TEST_F(CareTest, ItemLevelFollowsTheItemIntoItsGeneratedItems)
{
    // Position (0, 3) holds a stack of item 100 (generated 5 and 6); position
    // (0, 4) item 101 without a generated item; server 2 has its own item 5.
    Exec("insert into item_slot(user_id,pc_server_num,pc_char_slot_num,id,current_lev,count,slot_idx,inven_idx,"
         "generated_item_id) values(3,1,0,100,0,1,0,3,5),(3,1,0,100,0,1,0,3,6),(3,1,0,101,0,1,0,4,null);");
    // Two rows are there to catch a wrong match: id 5 on server 2 shares its id with this
    // character's item, and id 0 would be hit if a null generated_item_id were read as 0.
    Exec("insert into generated_item(id,item_id,current_lev,pc_server_num) values(5,100,0,1),(6,100,0,1),"
         "(5,100,0,2),(0,200,0,1);");
    // Both rows at the position rise to level 4, and so do the generated items 5 and 6 they point
    // to, while server 2's item 5 stays at 0.
    ASSERT_TRUE(DB::SetPCItemLevel(kUser, kServer, kSlot, 100, 0, 3, 4));
    EXPECT_EQ(Count("item_slot where inven_idx = 3 and current_lev = 4"), 2);
    EXPECT_EQ(Count("generated_item where pc_server_num = 1 and current_lev = 4"), 2);
    EXPECT_EQ(Scalar("select current_lev from generated_item where pc_server_num = 2"), "0");

    // Item 101 has no generated item, so only its slot row changes and the call still succeeds.
    ASSERT_TRUE(DB::SetPCItemLevel(kUser, kServer, kSlot, 101, 0, 4, 2));
    EXPECT_EQ(Scalar("select current_lev from item_slot where inven_idx = 4"), "2");
    EXPECT_EQ(Scalar("select current_lev from generated_item where id = 0"), "0");

    EXPECT_FALSE(DB::SetPCItemLevel(kUser, kServer, kSlot, 101, 0, 5, 2)) << "empty position";
    EXPECT_FALSE(DB::SetPCItemLevel(kUser, kServer, kSlot, 999, 0, 3, 2)) << "another item";
}

TEST_F(CareTest, MakingListAndOrderSheets)
{
    // Starts as true, so the expected false must come from the call.
    bool onList = true;
    ASSERT_TRUE(DB::CheckPCItemMaking(kUser, kServer, kSlot, 30, onList));
    EXPECT_FALSE(onList);
    // Item 31 is only on the other character's list and 219 is one of the two items on sheet 34,
    // which sets up the partial cases below.
    Exec("insert into pc_making_item_list values(3,1,0,30),(4,1,0,31),(3,1,0,219);");
    ASSERT_TRUE(DB::CheckPCItemMaking(kUser, kServer, kSlot, 30, onList));
    EXPECT_TRUE(onList);

    // Sheet 33 teaches 31, sheet 34 teaches 218 and 219.
    bool all = true;
    ASSERT_TRUE(DB::CheckPCOrderSheet(kUser, kServer, kSlot, 33, all));
    EXPECT_FALSE(all) << "31 is on another character's list only";
    ASSERT_TRUE(DB::CheckPCOrderSheet(kUser, kServer, kSlot, 34, all));
    EXPECT_FALSE(all) << "219 is known, 218 is not";
    Exec("insert into pc_making_item_list values(3,1,0,31);");
    ASSERT_TRUE(DB::CheckPCOrderSheet(kUser, kServer, kSlot, 33, all));
    EXPECT_TRUE(all);
    Exec("insert into pc_making_item_list values(3,1,0,218);");
    // The answer turns true only now that both 218 and 219 are listed; one known item out of two
    // was not enough.
    ASSERT_TRUE(DB::CheckPCOrderSheet(kUser, kServer, kSlot, 34, all));
    EXPECT_TRUE(all);
    // Without this rule a sheet with no items would count as fully known, since no item on it is
    // missing.
    EXPECT_FALSE(DB::CheckPCOrderSheet(kUser, kServer, kSlot, 999, all)) << "a sheet without items";
}

TEST_F(CareTest, ShopSellListByShop)
{
    Exec("insert into pc_shop_sell_list values(3,1,0,1,10),(3,1,0,1,11),(3,1,0,2,12),(4,1,0,4,13);");
    // The 77 already in the vector has to disappear, which shows that the list is replaced and not
    // extended.
    std::vector<std::uint32_t> items{77};
    ASSERT_TRUE(DB::GetPCShopSellList(kUser, kServer, kSlot, 1, items));
    EXPECT_EQ(items, (std::vector<std::uint32_t>{10, 11}));
    // Shop 4 has a row for the other character only. An empty shop is a success with an empty
    // list, and the items from shop 1 must not remain.
    ASSERT_TRUE(DB::GetPCShopSellList(kUser, kServer, kSlot, 4, items));
    EXPECT_TRUE(items.empty());
}

} // namespace
} // namespace Lumra
