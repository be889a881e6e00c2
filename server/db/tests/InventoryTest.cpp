/*
 * Runs the inventory and money functions of DB against a test user database and checks the rows
 * they leave behind. Tests place items by raw SQL through the fixture, call one DB function, then
 * read the tables back with Scalar and Count. A held item spans two tables: generated_item says
 * what it is and who owns it, item_slot says where it lies, and the two are joined by the
 * generated id. Output arguments are often filled with wrong values first, so that a function
 * which forgets to write them fails.
 */
#include "server/testkit/CharacterRowsFixture.h"

#include "server/db/DBAccess.h"
#include "server/db/DBInventory.h"

#include <string>
#include <vector>

namespace Lumra {
namespace {

// The SQL below repeats the template arguments as the literals 7, 1 and 2. Changing the arguments
// without the literals would put the rows under another character than the one the calls name.
class InventoryTest : public TestKit::cCharacterRowsTest<7, 1, 2> {
protected:
    // One generated item held in the inventory at (page, position).
    void Hold(std::uint64_t id, std::uint32_t item, std::uint32_t page, std::uint32_t position)
    {
        const std::string gid = std::to_string(id);
        const std::string it = std::to_string(item);
        // The insert names no columns, so it relies on table order: id, item, level, colour, owner
        // flag, user, server, character slot, two dates and possession form. A new or moved column
        // breaks each such insert here.
        Exec("insert into generated_item values(" + gid + "," + it +
             ",0,0,1,7,1,2,'2020-01-01 00:00:00',"
             "'2020-01-01 00:00:00',0);");
        // One row stands for one unit with count 1. Calling Hold several times with the same page
        // and position therefore builds a stack, and item_slot is never asked to hold a larger
        // count.
        Exec("insert into item_slot values(7,1,2," + it + ",0,1,0," + std::to_string(page) + "," +
             std::to_string(position) + "," + gid + ");");
    }
    std::string Owner(std::uint64_t id)
    {
        // Ids are unique only within a server, so the server number is part of the lookup. The
        // flag comes back as text: "1" while owned, "0" once released.
        return Scalar("select is_the_current_owner from generated_item where pc_server_num = 1 and id = " +
                      std::to_string(id));
    }
};

// A save made when items were also indexed by owner loses that index when
// opened (every item insert paid for it); every read of items still finds
// them by index, and deleting a character still takes its items.
TEST_F(InventoryTest, AnOlderSaveLosesTheOwnerIndexAndItemReadsStillUseAnIndex)
{
    Exec("create index generated_item_by_owner on generated_item (user_id, pc_server_num, pc_char_slot_num);");
    // EnsureUserIndexes has to drop the index just created. A single index remaining on the table
    // shows that the old one is gone and the id index is there.
    ASSERT_TRUE(DB::EnsureUserIndexes());
    EXPECT_EQ(Count("sqlite_schema where type = 'index' and tbl_name = 'generated_item'"), 1);
    // Returns the steps SQLite plans for a statement, joined by "; ". Column 3 of explain query
    // plan is the readable detail text, and the ?1 style parameters can stay unbound because the
    // statement itself is not run.
    const auto plan = [&](const std::string& sql) {
        std::string all;
        cSQLStatement st;
        EXPECT_TRUE(GetUserDB()->Prepare("explain query plan " + sql, st)) << sql;
        while (st.Step() == cSQLStatement::kRow) {
            all += st.ColumnText(3) ? st.ColumnText(3) : "";
            all += "; ";
        }
        return all;
    };
    struct Read {
        const char* sql;
        const char* index;
    };
    // Each entry pairs a statement with the text its plan must contain. The MAX(id) read asks for
    // more than the others: a covering index answers it without touching the table.
    const Read reads[] = {
        {"select MAX(id) from generated_item where pc_server_num = ?1", "COVERING INDEX generated_item_by_id"},
        {"select item_id, current_lev, dyeing_color from generated_item where pc_server_num = 1 and id = 5",
         "INDEX generated_item_by_id"},
        {"update generated_item set is_the_current_owner = 0 where id = ?1 and pc_server_num = ?2",
         "INDEX generated_item_by_id"},
        {"update generated_item set possession_form = 0 where pc_server_num = 1 and id = 5",
         "INDEX generated_item_by_id"},
        {"select generated_item_id from item_slot where user_id = ?1 and pc_server_num = ?2 and pc_char_slot_num = ?3 "
         "and slot_idx = ?4 and inven_idx = ?5",
         "INDEX item_slot_by_key"},
        {"select mailbox_id, id, item_id from mailbox_item natural join generated_item where mailbox_id in (?1, ?2) "
         "and generated_item_id = generated_item.id order by mailbox_item.rowid",
         "INDEX generated_item_by_id"},
    };
    for (const Read& read : reads) {
        const std::string how = plan(read.sql);
        EXPECT_NE(how.find(read.index), std::string::npos) << read.sql << "\n" << how;
        // Finding the index name is not enough, since a plan can also walk a whole index, as in
        // "SCAN generated_item USING INDEX ...". This check rejects such a walk.
        EXPECT_EQ(how.find("SCAN generated_item"), std::string::npos) << read.sql << "\n" << how;
    }
    Hold(10, 5, 0, 2);
    Exec("insert into generated_item values(11,5,0,0,1,7,1,3,'2020-01-01 00:00:00','2020-01-01 00:00:00',0);");
    // Item 10 belongs to character slot 2 and item 11 to slot 3. The delete must work without the
    // owner index and leave only 11.
    Exec("delete from generated_item where user_id = 7 and pc_server_num = 1 and pc_char_slot_num = 2;");
    EXPECT_EQ(Scalar("select group_concat(id) from generated_item"), "11");
}

TEST_F(InventoryTest, PushedUnitsAreStampedWithTheLocalMomentOfThePush)
{
    // The two readings bracket the calls, so the test needs no fixed clock. The format runs from
    // year down to second, which lets between compare the moments as text.
    const std::string before = Scalar("select datetime('now', 'localtime')");
    ASSERT_TRUE(DB::PushPCItem(7, 1, 2, 101, 0, 0, 3, 0, 4));
    std::vector<std::uint64_t> ids;
    ASSERT_TRUE(DB::CreatePCItem(7, 1, 2, 102, 0, 0, 2, ids));
    const std::string after = Scalar("select datetime('now', 'localtime')");
    // Three pushed units of item 101 and two created units of item 102 make the five rows
    // expected.
    EXPECT_EQ(Count("generated_item where item_id in (101, 102) and created_date = last_update_date and "
                    "created_date between '" +
                    before + "' and '" + after + "' and plain_moment(created_date)"),
              5);
}

TEST_F(InventoryTest, StackedRowsReadAsOnePosition)
{
    Hold(10, 5, 0, 2);
    Hold(11, 5, 0, 2);
    Hold(12, 5, 0, 2);
    // This stack lies on another page but is inserted before the one at page 0, position 3, which
    // makes the order of the list visible.
    Hold(13, 101, 1, 0);
    Hold(14, 5, 0, 3);
    Exec("insert into item_slot values(7,1,3,5,0,1,0,0,2,99);"); // another character

    // The list starts with one blank entry. Had the read appended instead of replacing, the size
    // would be 4.
    std::vector<InvenSlot> list{InvenSlot{}};
    ASSERT_TRUE(DB::GetPCItemSlotList(kUser, kServer, kSlot, list));
    ASSERT_EQ(list.size(), 3u);
    // Three rows at page 0, position 2 merge into one entry with count 3. Entries follow the order
    // in which the stacks were first held (ids 10, 13, 14), so page 1 comes before position 3 of
    // page 0.
    EXPECT_EQ(list[0], (InvenSlot{5, 0, 3, 0, 0, 2}));
    EXPECT_EQ(list[1], (InvenSlot{101, 0, 1, 0, 1, 0}));
    EXPECT_EQ(list[2], (InvenSlot{5, 0, 1, 0, 0, 3}));

    InvenSlot slot;
    ASSERT_TRUE(DB::GetPCItemSlot(kUser, kServer, kSlot, 0, 2, slot));
    EXPECT_EQ(slot, (InvenSlot{5, 0, 3, 0, 0, 2}));
    // The slot still holds the stack read above, so the call has to overwrite it with zeros. An
    // empty position counts as a successful read.
    ASSERT_TRUE(DB::GetPCItemSlot(kUser, kServer, kSlot, 4, 4, slot));
    EXPECT_EQ(slot, InvenSlot{}) << "an empty position reads all zero";

    std::vector<std::uint64_t> ids;
    ASSERT_TRUE(DB::GetGeneratedItemIDList(kUser, kServer, kSlot, 0, 2, ids));
    EXPECT_EQ(ids, (std::vector<std::uint64_t>{10, 11, 12}));
}

TEST_F(InventoryTest, PushAllocatesIdsAfterTheServersLargest)
{
    std::uint64_t next = 99;
    ASSERT_TRUE(DB::GetNextGeneratedItemID(kServer, next));
    EXPECT_EQ(next, 0u) << "the first item of a server gets id 0";

    // This item has no current owner and belongs to user 3, yet its id still counts: the next id
    // on server 1 is 42. The 500 on server 2 must not raise it.
    Exec("insert into generated_item values(41,5,0,0,0,3,1,0,'x','x',0);");
    Exec("insert into generated_item values(500,5,0,0,0,3,2,0,'x','x',0);"); // other server
    // Five units with level 2 and colour 77 go to page 1, position 4, and take the ids 41 + 1 to
    // 41 + 5, that is 42 to 46.
    ASSERT_TRUE(DB::PushPCItem(kUser, kServer, kSlot, 101, 2, 77, 5, 1, 4));
    EXPECT_EQ(Count("generated_item where pc_server_num = 1 and id between 42 and 46 and item_id = 101 and "
                    "current_lev = 2 and dyeing_color = 77 and is_the_current_owner = 1 and possession_form = 0 and "
                    "user_id = 7 and pc_char_slot_num = 2 and created_date is not null"),
              5);
    // The push writes one row per unit, each with count 1 and its own generated id, rather than
    // one row with count 5.
    EXPECT_EQ(Count("item_slot where user_id = 7 and pc_server_num = 1 and pc_char_slot_num = 2 and id = 101 and "
                    "count = 1 and slot_idx = 1 and inven_idx = 4 and generated_item_id between 42 and 46"),
              5);
    // Pushing zero units succeeds and adds no row.
    ASSERT_TRUE(DB::PushPCItem(kUser, kServer, kSlot, 101, 0, 0, 0, 1, 4));
    EXPECT_EQ(Count("item_slot"), 5);
}

TEST_F(InventoryTest, CreatedItemsAreForMailAndAppendIds)
{
    // The 900 must survive, because CreatePCItem appends to the list. The table is empty, so the
    // new ids start at 0.
    std::vector<std::uint64_t> ids{900};
    ASSERT_TRUE(DB::CreatePCItem(kUser, kServer, kSlot, 186, 0, 0, 2, ids));
    EXPECT_EQ(ids, (std::vector<std::uint64_t>{900, 0, 1}));
    // Created items carry possession form 1 and get no item_slot row, so they do not show up in
    // the inventory.
    EXPECT_EQ(Count("generated_item where possession_form = 1 and item_id = 186"), 2);
    EXPECT_EQ(Count("item_slot"), 0);
}

TEST_F(InventoryTest, PopTakesTheFirstIdsAndReleasesThem)
{
    Hold(20, 101, 0, 1);
    Hold(21, 101, 0, 1);
    Hold(22, 101, 0, 1);
    // Both flags start true and the id list starts with a stray 5, so the successful pop below
    // must clear the flags and replace the list.
    bool jewels = true;
    bool worn = true;
    std::vector<std::uint64_t> ids{5};

    // Four units are asked for and three are held. The pop is all or nothing: no slot row goes and
    // no owner flag changes.
    EXPECT_FALSE(DB::PopPCItem(kUser, kServer, kSlot, 101, 4, 0, 1, jewels, worn, &ids));
    EXPECT_EQ(Count("item_slot"), 3) << "too few items: nothing changes";
    EXPECT_EQ(Count("generated_item where is_the_current_owner = 0"), 0);

    ASSERT_TRUE(DB::PopPCItem(kUser, kServer, kSlot, 101, 2, 0, 1, jewels, worn, &ids));
    // The lowest ids leave first. Popped items keep their generated_item row with the owner flag
    // at 0, while their item_slot rows are deleted.
    EXPECT_EQ(ids, (std::vector<std::uint64_t>{20, 21}));
    EXPECT_FALSE(jewels);
    EXPECT_FALSE(worn);
    EXPECT_EQ(Owner(20), "0");
    EXPECT_EQ(Owner(21), "0");
    EXPECT_EQ(Owner(22), "1");
    EXPECT_EQ(Scalar("select group_concat(generated_item_id) from item_slot"), "22");
}

TEST_F(InventoryTest, PopNamingAnotherItemFails)
{
    Hold(20, 101, 0, 1);
    bool jewels = false;
    bool worn = false;
    // Page 0, position 1 holds item 101 but the call names 102. The item must match as well as the
    // position, otherwise the wrong item would be taken.
    EXPECT_FALSE(DB::PopPCItem(kUser, kServer, kSlot, 102, 1, 0, 1, jewels, worn));
    EXPECT_EQ(Count("item_slot"), 1);
    EXPECT_EQ(Owner(20), "1") << "the item still in the inventory keeps its owner";
}

TEST_F(InventoryTest, PopTakesJewelsAndCostumeAlong)
{
    Hold(30, 2, 0, 0); // Bronze Shortsword, one jewel slot
    Exec("insert into generated_item values(31,186,0,0,1,7,1,2,'x','x',0);");
    // Jewel 31 sits in sword 30. Popping the sword must remove this row and release the jewel too,
    // while the row of sword 40 stays.
    Exec("insert into using_list_of_jewels values(31,186,30,2,7,1,2,0,0,0);");
    Exec("insert into using_list_of_jewels values(41,186,40,2,7,1,2,0,5,0);"); // another sword's jewel
    Hold(50, 14, 0, 6);                                                        // Navy Tunic, worn
    Exec("insert into costume_equip_info values(7,1,2,0,14,0,6,1,1);");

    bool jewels = false;
    // Starts true because another item of this character is worn. The pop must answer for the
    // popped sword alone and set it to false.
    bool worn = true;
    ASSERT_TRUE(DB::PopPCItem(kUser, kServer, kSlot, 2, 1, 0, 0, jewels, worn));
    EXPECT_TRUE(jewels);
    EXPECT_FALSE(worn);
    EXPECT_EQ(Count("using_list_of_jewels"), 1);
    EXPECT_EQ(Owner(31), "0");
    EXPECT_EQ(Owner(30), "0");

    // The flags still hold the answers for the sword, so both have to flip here. The
    // costume_equip_info row for page 0, position 6 goes with the tunic.
    ASSERT_TRUE(DB::PopPCItem(kUser, kServer, kSlot, 14, 1, 0, 6, jewels, worn));
    EXPECT_FALSE(jewels);
    EXPECT_TRUE(worn);
    EXPECT_EQ(Count("costume_equip_info"), 0);
}

TEST_F(InventoryTest, MoneyStaysWithinItsRange)
{
    Exec("insert into pc_info(user_id, server_num, char_slot_num, gold, token) values(7,1,2,50,2147483600);");
    Exec("insert into pc_info(user_id, server_num, char_slot_num, gold, token) values(7,1,3,50,0);");
    // Cash is kept per account in user_info, which is why SetAddCash takes neither server nor
    // character slot.
    Exec("insert into user_info values(7,'lumi','h',10);");
    struct Case {
        const char* what;
        // A plain function pointer works because the lambdas capture nothing. A lambda with
        // captures would not convert.
        bool (*change)(std::int32_t, bool*);
        std::int32_t amount;
        bool applied;
        const char* query;
        const char* after;
    };
    // The cases run in order on the same rows, so each builds on the balance left before it: cash
    // goes from 10 to 25, and the last case would take it to -1. Tokens may reach 2147483647
    // exactly (2147483600 + 47), but adding 100 is refused.
    const Case cases[] = {
        {"gold below zero", [](std::int32_t c, bool* a) { return DB::SetAddGold(kUser, kServer, kSlot, c, a); }, -100,
         false, "select gold from pc_info where char_slot_num = 2", "50"},
        {"gold spent", [](std::int32_t c, bool* a) { return DB::SetAddGold(kUser, kServer, kSlot, c, a); }, -50, true,
         "select gold from pc_info where char_slot_num = 2", "0"},
        {"token over the cap", [](std::int32_t c, bool* a) { return DB::SetAddToken(kUser, kServer, kSlot, c, a); },
         100, false, "select token from pc_info where char_slot_num = 2", "2147483600"},
        {"token to the cap", [](std::int32_t c, bool* a) { return DB::SetAddToken(kUser, kServer, kSlot, c, a); }, 47,
         true, "select token from pc_info where char_slot_num = 2", "2147483647"},
        {"cash of the account", [](std::int32_t c, bool* a) { return DB::SetAddCash(kUser, c, a); }, 15, true,
         "select cash from user_info", "25"},
        {"cash below zero", [](std::int32_t c, bool* a) { return DB::SetAddCash(kUser, c, a); }, -26, false,
         "select cash from user_info", "25"},
    };
    for (const Case& c : cases) {
        // Starting from the opposite of the expected answer proves that the call writes it.
        bool applied = !c.applied;
        // A refused change still returns true. The applied flag is what tells whether the balance
        // moved.
        EXPECT_TRUE(c.change(c.amount, &applied)) << c.what;
        EXPECT_EQ(applied, c.applied) << c.what;
        EXPECT_EQ(Scalar(c.query), c.after) << c.what;
    }
    EXPECT_EQ(Scalar("select gold from pc_info where char_slot_num = 3"), "50") << "other characters untouched";
}

TEST_F(InventoryTest, CountsTheTutorialFood)
{
    Hold(1, 209, 0, 0);
    Hold(2, 209, 0, 0);
    Hold(3, 210, 0, 1);
    std::uint32_t count = 9;
    // Counts held units over their rows: two of item 209 give 2, and item 210 is left out. The 9
    // set before must be replaced.
    ASSERT_TRUE(DB::GetItem209Count(kUser, kServer, kSlot, count));
    EXPECT_EQ(count, 2u);
}

} // namespace
} // namespace Lumra
