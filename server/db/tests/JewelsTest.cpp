/*
 * Checks how a jewel is set into an item, read back and taken out again, using rows in the user
 * database. Each test starts with one character holding a sword and a garnet. EquipJewel takes the
 * garnet out of item_slot and records its placement in using_list_of_jewels; ClearJewel puts it
 * back at a chosen page and position. The generated item id stays the same throughout, which is
 * how level and colour survive the trip.
 */
#include "server/testkit/CharacterRowsFixture.h"

#include "server/db/DBJewels.h"

#include <string>

namespace Lumra {
namespace {

constexpr std::uint32_t kSword = 2;    // one jewel slot
constexpr std::uint32_t kGarnet = 186; // a jewel

class JewelsTest : public TestKit::cCharacterRowsTest<7, 1, 2> {
protected:
    void SetUp() override
    {
        TestKit::cUserDbTest::SetUp();
        Hold(10, kSword, 0, 0, 0, 0);
        Hold(11, kGarnet, 3, 55, 0, 1);
    }
    // Gives the character one item by writing two rows: generated_item for the item itself and
    // item_slot for its place. Both carry the same id, level and colour, and the slot row has a
    // count of 1, so two items at one position are two rows.
    void Hold(std::uint64_t id, std::uint32_t item, int level, int color, std::uint32_t page, std::uint32_t position)
    {
        const std::string v =
            std::to_string(id) + "," + std::to_string(item) + "," + std::to_string(level) + "," + std::to_string(color);
        Exec("insert into generated_item values(" + v + ",1,7,1,2,'x','x',0);");
        Exec("insert into item_slot values(7,1,2," + std::to_string(item) + "," + std::to_string(level) + ",1," +
             std::to_string(color) + "," + std::to_string(page) + "," + std::to_string(position) + "," +
             std::to_string(id) + ");");
    }
    // Asks about the sword at page 0, position 0. The call's success is checked apart from its
    // answer, so a failed query is reported instead of passing for an occupied slot.
    bool Empty(std::int8_t jewelSlot)
    {
        bool empty = false;
        EXPECT_TRUE(DB::IsJewelEmptySlot(kUser, kServer, kSlot, kSword, 0, 0, jewelSlot, empty));
        return empty;
    }

    // The fields run item, level, count, colour, page, position. They must agree with the rows
    // SetUp stores, or EquipJewel finds nothing to work on.
    const InvenSlot m_sword{kSword, 0, 1, 0, 0, 0};
    const InvenSlot m_garnet{kGarnet, 3, 1, 55, 0, 1};
};

TEST_F(JewelsTest, SetAndTakeOutAJewel)
{
    EXPECT_TRUE(Empty(0));
    ASSERT_TRUE(DB::EquipJewel(kUser, kServer, kSlot, m_sword, m_garnet, 0));
    EXPECT_FALSE(Empty(0));
    EXPECT_TRUE(Empty(1));
    EXPECT_EQ(Count("item_slot where generated_item_id = 11"), 0) << "the jewel left the inventory";
    std::uint32_t jewelId = 0;
    ASSERT_TRUE(DB::GetJewelSlotItemID(kUser, kServer, kSlot, kSword, 0, 0, 0, jewelId));
    EXPECT_EQ(jewelId, kGarnet);
    EXPECT_FALSE(DB::GetJewelSlotItemID(kUser, kServer, kSlot, kSword, 0, 0, 1, jewelId));

    InvenSlot jewel;
    std::uint64_t generated = 0;
    // Jewel slot 1 holds nothing, so the lookup must fail even though the same garnet sits in slot
    // 0.
    EXPECT_FALSE(DB::GetItemSlotInEquipJewel(kUser, kServer, kSlot, m_sword, kGarnet, 1, jewel, generated));
    ASSERT_TRUE(DB::GetItemSlotInEquipJewel(kUser, kServer, kSlot, m_sword, kGarnet, 0, jewel, generated));
    EXPECT_EQ(generated, 11u);
    EXPECT_EQ(jewel.item_id, kGarnet);
    EXPECT_EQ(jewel.current_lev, 3);
    EXPECT_EQ(jewel.count, 1);
    EXPECT_EQ(jewel.dyeing_color, 55u);

    // Takes the garnet out of jewel slot 0 and stores it at page 2, position 7. The count below
    // names every column, so a lost level or colour would give 0.
    ASSERT_TRUE(DB::ClearJewel(kUser, kServer, kSlot, m_sword, jewel, generated, 0, 2, 7));
    EXPECT_TRUE(Empty(0));
    EXPECT_EQ(Count("item_slot where user_id = 7 and pc_server_num = 1 and pc_char_slot_num = 2 and id = 186 and "
                    "current_lev = 3 and count = 1 and dyeing_color = 55 and slot_idx = 2 and inven_idx = 7 and "
                    "generated_item_id = 11"),
              1);
    EXPECT_FALSE(DB::ClearJewel(kUser, kServer, kSlot, m_sword, jewel, generated, 0, 2, 8))
        << "a placement that is gone gives no second jewel";
    EXPECT_EQ(Count("item_slot where id = 186"), 1);
}

TEST_F(JewelsTest, EquipRefusesAnythingButOneItemAtEachPosition)
{
    // Two garnets share position 2, so the stack of two below really exists and is refused for its
    // count, not for being absent. Position 9 holds nothing.
    Hold(12, kGarnet, 0, 0, 0, 2);
    Hold(13, kGarnet, 0, 0, 0, 2);
    const InvenSlot stack{kGarnet, 0, 2, 0, 0, 2};
    const InvenSlot nothing{kGarnet, 0, 1, 0, 0, 9};
    EXPECT_FALSE(DB::EquipJewel(kUser, kServer, kSlot, m_sword, stack, 0));
    EXPECT_FALSE(DB::EquipJewel(kUser, kServer, kSlot, m_sword, nothing, 0));
    EXPECT_FALSE(DB::EquipJewel(kUser, kServer, kSlot, m_sword, m_sword, 0)) << "not into itself";
    EXPECT_EQ(Count("using_list_of_jewels"), 0);
    // The two items from SetUp and the two held here: no refused call may remove a row.
    EXPECT_EQ(Count("item_slot"), 4);
}

TEST_F(JewelsTest, PlacementMustBeTheNamedJewel)
{
    // The placement says 186 while generated item 20 is a 187. The full lookup compares the two
    // and fails; GetGeneratedJewelItemID goes by the placement alone and still returns 20.
    Exec("insert into generated_item values(20,187,0,0,1,7,1,2,'x','x',0);");  // a pearl
    Exec("insert into using_list_of_jewels values(20,186,10,2,7,1,2,0,0,0);"); // recorded as a garnet
    InvenSlot jewel;
    std::uint64_t generated = 0;
    EXPECT_FALSE(DB::GetItemSlotInEquipJewel(kUser, kServer, kSlot, m_sword, kGarnet, 0, jewel, generated));
    EXPECT_TRUE(DB::GetGeneratedJewelItemID(kUser, kServer, kSlot, m_sword, kGarnet, 0, generated));
    EXPECT_EQ(generated, 20u);
    EXPECT_FALSE(DB::GetGeneratedItemInfo(kServer, 999, jewel));
    EXPECT_EQ(jewel.item_id, 0u);
}

TEST_F(JewelsTest, FullListAndPerItemList)
{
    Hold(30, 5, 0, 0, 1, 0); // Iron Longsword, two slots
    Exec("insert into using_list_of_jewels values(40,186,10,2,7,1,2,0,0,0);");
    Exec("insert into using_list_of_jewels values(41,187,30,5,7,1,2,1,0,0);");
    Exec("insert into using_list_of_jewels values(42,188,30,5,7,1,2,1,0,1);");
    Exec("insert into using_list_of_jewels values(43,188,50,5,7,1,3,1,0,1);"); // another character

    std::vector<JewelPlacement> all;
    ASSERT_TRUE(DB::GetUsingListOfJewels(kUser, kServer, kSlot, all));
    ASSERT_EQ(all.size(), 3u);
    // Placement 42: jewel 188 in item 5 at page 1, position 0, jewel slot 1. Placement 43 differs
    // in the character slot, 3 instead of 2, and must not be listed.
    EXPECT_EQ(all[2], (JewelPlacement{188, 5, 1, 0, 1}));

    std::vector<JewelPlacementDetail> ofItem;
    ASSERT_TRUE(DB::GetJewelsOfEquipItem(kUser, kServer, kSlot, 5, 1, 0, ofItem));
    ASSERT_EQ(ofItem.size(), 2u);
    EXPECT_EQ(ofItem[0], (JewelPlacementDetail{41, 187, 30, 5, 1, 0, 0}));
    EXPECT_EQ(ofItem[1].generated_jewel_item_id, 42u);
}

TEST_F(JewelsTest, Checks)
{
    bool takes = false;
    ASSERT_TRUE(DB::CheckJewelItem(kSword, takes));
    EXPECT_TRUE(takes);
    ASSERT_TRUE(DB::CheckJewelItem(14, takes));
    EXPECT_FALSE(takes);
    // Set to true first, because the previous call left false and an untouched answer could not be
    // told from a written one.
    takes = true;
    ASSERT_TRUE(DB::CheckJewelItem(99999, takes));
    EXPECT_TRUE(takes) << "an unknown item leaves the answer as it was";

    bool present = false;
    ASSERT_TRUE(DB::CheckItemInInventory(kUser, kServer, kSlot, kGarnet, 0, 1, present));
    EXPECT_TRUE(present);
    // The sword is held, but at position 0; position 1 has the garnet, so item and position must
    // match together.
    ASSERT_TRUE(DB::CheckItemInInventory(kUser, kServer, kSlot, kSword, 0, 1, present));
    EXPECT_FALSE(present);
}

} // namespace
} // namespace Lumra
