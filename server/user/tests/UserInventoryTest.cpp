/*
 * Tests how items enter and leave the user's inventory, how an item's level rises, and which
 * packets a jewel update sends. Memory holds one entry per position with a count, while the save
 * holds one row per unit, so the tests look at both through CountAt and row counts. Refused pushes
 * and pops are checked for leaving things as they were. The jewel tests read the packets that the
 * session recorded.
 */
#include "server/testkit/LoggedInUserFixture.h"

#include <array>
#include <string>
#include <vector>

namespace Lumra {
namespace {

using InventoryTest = TestKit::cLoggedInUserTest;

constexpr std::uint32_t kStackable = 101; // group item: 99 per position
constexpr std::uint32_t kSingle = 1;      // one per position, max level 10

// Returns the count at a position and passes its item out through the last parameter. A position
// without an entry gives 0 for both, just like an emptied one, so callers need not tell them
// apart.
std::uint32_t CountAt(const cBrisaleUser& user, std::uint32_t page, std::uint32_t position, std::uint32_t& item)
{
    for (const InvenSlot& s : user.GetPlayerInfo().inventory) {
        if (s.slot_idx == page && s.inven_idx == position) {
            item = s.item_id;
            return s.count;
        }
    }
    item = 0;
    return 0;
}

TEST_F(InventoryTest, PushFillsTheStackThenNewPositions)
{
    // SetInventory fills memory here, not the save. Of the 150 pushed units 9 top up the first
    // stack, 99 fill the next position and 42 open a third, and the save ends with 150 rows rather
    // than 240.
    SetInventory({Slot(kStackable, 90, 0, 0), Slot(0, 0, 0, 1)});
    InvenSlot item = Slot(kStackable, 150, 0, 0);
    ASSERT_TRUE(user->PushItem(item));
    std::uint32_t id = 0;
    EXPECT_EQ(CountAt(*user, 0, 0, id), 99u);
    EXPECT_EQ(CountAt(*user, 0, 1, id), 99u);
    EXPECT_EQ(CountAt(*user, 0, 2, id), 42u);
    EXPECT_EQ(id, kStackable);
    EXPECT_EQ(Count("item_slot where user_id = 7 and id = 101"), 150);
}

TEST_F(InventoryTest, PushOfSinglesTakesOnePositionEach)
{
    SetInventory({});
    ASSERT_TRUE(user->PushItem(Slot(kSingle, 3, 0, 0)));
    std::uint32_t id = 0;
    for (std::uint32_t pos = 0; pos < 3; ++pos) {
        EXPECT_EQ(CountAt(*user, 0, pos, id), 1u);
        EXPECT_EQ(id, kSingle);
    }
    EXPECT_FALSE(user->PushItem(Slot(0, 1, 0, 0)));
    EXPECT_FALSE(user->PushItem(Slot(kSingle, 30, 0, 0))); // 29 positions left
}

// Several items are placed one after another and written together: each
// unit is one item row and one inventory row, ids one by one in placing
// order; when one item does not fit, memory and the save keep none of them.
TEST_F(InventoryTest, PushOfSeveralItemsPlacesEachAfterTheOnesBefore)
{
    SetInventory({Slot(kStackable, 97, 0, 0)});
    // Describes each saved unit as item:page/position:id:colour:level in the order of insertion.
    // The join drops a unit whose generated_item row is missing or has the wrong owner or form, so
    // such a fault shows up as a shorter string.
    const auto rows = [this] {
        return Scalar("select group_concat(s.id || ':' || s.slot_idx || '/' || s.inven_idx || ':' || g.id || ':' || "
                      "g.dyeing_color || ':' || g.current_lev, ' ') from (select * from item_slot where user_id = 7 "
                      "order by rowid) as s join generated_item as g on g.id = s.generated_item_id and g.user_id = 7 "
                      "and g.pc_char_slot_num = 2 and g.possession_form = 0 and g.is_the_current_owner = 1 and "
                      "g.item_id = s.id and g.created_date is not null;");
    };
    // Ids continue from the highest one on the server, across users; an empty table gives -1 + 1 =
    // 0.
    const long long first = Number("select ifnull(max(id), -1) + 1 from generated_item where pc_server_num = 1;");
    InvenSlot dyed = Slot(kSingle, 2, 0, 0);
    dyed.dyeing_color = 5;
    dyed.current_lev = 3;
    // The stack has room for two of the first three units, and the third opens position 1. The
    // dyed singles take 2 and 3, and the last unit goes back to position 1.
    ASSERT_TRUE(user->PushItems({Slot(kStackable, 3, 0, 0), dyed, Slot(kStackable, 1, 0, 0)}));
    std::uint32_t id = 0;
    EXPECT_EQ(CountAt(*user, 0, 0, id), 99u);
    EXPECT_EQ(CountAt(*user, 0, 1, id), 2u) << "the stack's third unit, then the last item";
    EXPECT_EQ(id, kStackable);
    EXPECT_EQ(CountAt(*user, 0, 2, id), 1u);
    EXPECT_EQ(id, kSingle);
    EXPECT_EQ(CountAt(*user, 0, 3, id), 1u);
    std::string expected;
    std::int64_t next = first;
    for (const auto& [item, position, colour, level] :
         std::vector<std::array<std::uint32_t, 4>>{{kStackable, 0, 0, 0},
                                                   {kStackable, 0, 0, 0},
                                                   {kStackable, 1, 0, 0},
                                                   {kSingle, 2, 5, 3},
                                                   {kSingle, 3, 5, 3},
                                                   {kStackable, 1, 0, 0}}) {
        expected += (expected.empty() ? "" : " ") + std::to_string(item) + ":0/" + std::to_string(position) + ":" +
                    std::to_string(next++) + ":" + std::to_string(colour) + ":" + std::to_string(level);
    }
    EXPECT_EQ(rows(), expected);

    const std::vector<InvenSlot> inventory = user->GetPlayerInfo().inventory;
    // The first item would fit on its own, but 40 singles do not, so the whole call must leave no
    // trace.
    EXPECT_FALSE(user->PushItems({Slot(kStackable, 1, 0, 0), Slot(kSingle, 40, 0, 0)}));
    EXPECT_EQ(user->GetPlayerInfo().inventory, inventory);
    EXPECT_EQ(rows(), expected);
}

TEST_F(InventoryTest, PopByItemTakesFromStacksInOrder)
{
    SetInventory({});
    ASSERT_TRUE(user->PushItem(Slot(kStackable, 99, 0, 0)));
    ASSERT_TRUE(user->PushItem(Slot(kStackable, 4, 0, 0))); // (0,0) is full
    std::uint32_t id = 0;
    ASSERT_EQ(CountAt(*user, 0, 1, id), 4u);
    // Takes 99 from the first stack and 1 from the second, leaving 3. The emptied position loses
    // its item id too.
    ASSERT_TRUE(user->PopItem(kStackable, 100));
    EXPECT_EQ(CountAt(*user, 0, 0, id), 0u);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(CountAt(*user, 0, 1, id), 3u);
    EXPECT_EQ(Count("item_slot where user_id = 7 and id = 101"), 3);
    EXPECT_FALSE(user->PopItem(kStackable, 4)); // holds 3
}

TEST_F(InventoryTest, PopByPositionChecksBeforeWriting)
{
    SetInventory({});
    ASSERT_TRUE(user->PushItem(Slot(kStackable, 5, 0, 0)));
    // The refusals cover one unit too many, then an item the position does not hold.
    EXPECT_FALSE(user->PopItem(kStackable, 6, 0, 0));
    EXPECT_FALSE(user->PopItem(kSingle, 1, 0, 0));
    EXPECT_FALSE(user->PopItem(kStackable, 1, 2, 0)); // page past the inventory
    EXPECT_EQ(Count("item_slot where user_id = 7 and id = 101"), 5);
    std::vector<std::uint64_t> ids;
    // The optional list receives one id for each unit removed.
    ASSERT_TRUE(user->PopItem(kStackable, 2, 0, 0, &ids));
    EXPECT_EQ(ids.size(), 2u);
    std::uint16_t count = 0;
    ASSERT_TRUE(user->GetItemCnt(kStackable, 0, 0, count));
    EXPECT_EQ(count, 3);
}

TEST_F(InventoryTest, ItemLevelRisesUpToItsMaximum)
{
    SetInventory({});
    ASSERT_TRUE(user->PushItem(Slot(kSingle, 1, 0, 0)));
    // Raises more often than the maximum of 10 allows: the extra calls still succeed, but the
    // level stays put.
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(user->SetItemLevel(kSingle, 0, 0));
    }
    InvenSlot slot;
    ASSERT_TRUE(user->GetItemInfo(kSingle, 0, 0, slot));
    EXPECT_EQ(slot.current_lev, 10);
    // Position (0,0) holds kSingle, so naming another item is refused.
    EXPECT_FALSE(user->SetItemLevel(kStackable, 0, 0));
}

TEST_F(InventoryTest, JewelUpdateWithNothingToDoSendsTheErrorNotice)
{
    // The call fails, yet the client still gets a packet: a notice with an empty body.
    EXPECT_FALSE(user->UpdateJewelInfo(false, false));
    ASSERT_EQ(session.sent.size(), 1u);
    EXPECT_EQ(session.sent[0].GetId(), cBrisaleUser::kPushErrorNotice);
    EXPECT_EQ(session.sent[0].GetBodySize(), 0u);
}

TEST_F(InventoryTest, JewelUpdatePushesThePlacements)
{
    ASSERT_TRUE(user->UpdateJewelInfo(true, false));
    ASSERT_EQ(session.sent.size(), 1u);
    // Works on a copy, as reading moves the packet's read position.
    cStdPacket packet = session.sent[0];
    EXPECT_EQ(packet.GetId(), cBrisaleUser::kPushJewelInfo);
    // marker, jewel flag, no placements, costume flag off
    std::uint8_t marker = 0, jewels = 0, costume = 9;
    std::uint32_t count = 99;
    packet.ReadU8(marker).ReadU8(jewels).ReadU32(count).ReadU8(costume);
    EXPECT_TRUE(packet.IsGood());
    EXPECT_EQ(marker, 1);
    EXPECT_EQ(jewels, 1);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(costume, 0);
    EXPECT_EQ(packet.Remaining(), 0u);
}

} // namespace
} // namespace Lumra
