/*
 * Exercises the player's inventory rules through the user-data model: stack sizes, room checks,
 * placement plans, lookups, page expansion, jewel bonuses and egg prices. The fixture registers a
 * few items in a fake game-data table and hands its address to the model. A test loads its
 * entries, often through Inventory(), then queries the model and compares the result. A placement
 * plan gives page, position and amount; positions it newly picks are added to the inventory as
 * empty entries and are not filled.
 */
#include "gamedata/testkit/ModelFixtures.h"

#include <gtest/gtest.h>

using namespace Lumra;
using TestKit::cFakeGameData;
using TestKit::cTestUserData;
using TestKit::Slot;

namespace {

// Ids the fixture registers. The tests use 12345 and 999 for unknown items, so neither may be
// added here.
constexpr std::uint32_t kStacking = 100;
constexpr std::uint32_t kSingle = 200;
constexpr std::uint32_t kOther = 201;
constexpr std::uint32_t kRing = 300;
constexpr std::uint32_t kRuby = 400;
constexpr std::uint32_t kOpal = 401;

// GoogleTest builds a new fixture for each test, so changes to the player or the item table do not
// carry over.
class InventoryModel : public ::testing::Test {
protected:
    InventoryModel() : m(&data)
    {
        // The true flag makes this item stack, up to 99; the items registered without it stack by
        // one.
        data.Item(kStacking, true);
        data.Item(kSingle);
        data.Item(kOther);
        ItemInfo& ring = data.Item(kRing);
        ring.attribute = 0x4;
        // Gives the ring jewel slots 0 to 2, so a placement in slot 3 must be ignored.
        ring.jewel_num = 3;
        ring.striking_power_up = 10;
        ring.gold = 100;
        ring.cash = 2;
        // Ruby and opal raise different fields, so a wrong total on the ring shows which jewel was
        // lost or counted twice.
        ItemInfo& ruby = data.Item(kRuby);
        ruby.striking_power_up = 5;
        ruby.hp_up = 20;
        ItemInfo& opal = data.Item(kOpal);
        opal.agility_up = 3;
        opal.mp_up = 4;
        opal.defensive_power_up = 1;
    }

    // `pages` pages of 16 positions with the given entries.
    void Inventory(std::uint8_t pages, std::vector<InvenSlot> slots)
    {
        m.Player().inven_slot_cnt = pages;
        // The product is computed as int; even 255 pages give 4080, which fits 16 bits.
        m.Player().inven_space_cnt = static_cast<std::uint16_t>(pages * 16);
        m.Player().inventory = std::move(slots);
    }

    // Fills page 0 and page 1 with single items except the positions listed.
    std::vector<InvenSlot> FullExcept(std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> gaps)
    {
        // Entries come out in page then position order, so an index equals page * 16 + position as
        // long as no gap comes before it.
        std::vector<InvenSlot> slots;
        for (std::uint32_t page = 0; page < 2; ++page) {
            for (std::uint32_t pos = 0; pos < 16; ++pos) {
                bool gap = false;
                for (const auto& g : gaps) {
                    gap = gap || (g.first == page && g.second == pos);
                }
                if (!gap) {
                    slots.push_back(Slot(kOther, 1, page, pos));
                }
            }
        }
        return slots;
    }

    // Must stay declared before m: members are built in this order and destroyed in reverse, so
    // the address m receives is valid for its whole life.
    cFakeGameData data;
    cTestUserData m;
};

} // namespace

TEST_F(InventoryModel, StackSizes)
{
    EXPECT_EQ(m.GetItemStackSize(kStacking), 99);
    EXPECT_EQ(m.GetItemStackSize(kSingle), 1);
    EXPECT_EQ(m.GetItemStackSize(12345), 1);
    // Without a game-data table even a stacking item falls back to a stack size of one.
    cTestUserData noTables;
    EXPECT_EQ(noTables.GetItemStackSize(kStacking), 1);
}

TEST_F(InventoryModel, RoomForAStackingItemWithAPartialStack)
{
    // 31 of 32 positions taken, one of them 40 of the stacking item.
    auto slots = FullExcept({{1, 15}});
    // The only gap is the last position, so index 3 is page 0, position 3. The 40 held there leave
    // room for 59 more.
    slots[3] = Slot(kStacking, 40, 0, 3);
    Inventory(2, slots);
    EXPECT_EQ(m.CheckInventorySpaceCount(), 31);
    // 59 go into the partial stack and the other 40 into the one free position.
    EXPECT_TRUE(m.CheckInventorySpace(kStacking, 99));
    EXPECT_FALSE(m.CheckInventorySpace(kStacking, 159)); // 59 + 99 + 1
    EXPECT_TRUE(m.CheckInventorySpace(kStacking, 158));

    std::vector<InvenPlacement> plan;
    EXPECT_TRUE(m.GetInventoryItemIndex(ItemCount{kStacking, 99}, plan));
    // The partial stack is topped up first, then the rest goes to the free position: 59 + 40 = 99.
    EXPECT_EQ(plan, (std::vector<InvenPlacement>{{0, 3, 59}, {1, 15, 40}}));
    EXPECT_EQ(m.GetPlayerInfo().inventory.size(), 32u); // the new position is listed empty
    EXPECT_EQ(m.GetPlayerInfo().inventory.back(), Slot(0, 0, 1, 15));
}

TEST_F(InventoryModel, RoomCheckCases)
{
    // Two positions are free and there is no partial stack to top up, so a request fits when it
    // needs at most two positions.
    Inventory(2, FullExcept({{0, 5}, {1, 2}}));
    struct Case {
        std::vector<ItemCount> items;
        bool fits;
    };
    // 198 is two full stacks, while 199 needs a third position. In the mixed lists the single item
    // takes one position, leaving room for 99 of the stacking item but not 100.
    const Case cases[] = {
        {{{kSingle, 2}}, true},
        {{{kSingle, 3}}, false},
        {{{kSingle, 0}}, true},
        {{{12345, 2}}, true}, // unknown items stack by one
        {{{kStacking, 198}}, true},
        {{{kStacking, 199}}, false},
        {{{kSingle, 1}, {kStacking, 99}}, true},
        {{{kSingle, 1}, {kStacking, 100}}, false},
    };
    for (const Case& c : cases) {
        // The label names just the first item of a list, so the two mixed cases print the same
        // text on failure.
        EXPECT_EQ(m.CheckInventorySpace(c.items), c.fits) << c.items[0].item_id << " x " << c.items[0].count;
    }
}

TEST_F(InventoryModel, SameItemListedTwiceCountsAgainstOnePartialStack)
{
    Inventory(1, {Slot(kStacking, 90, 0, 0)});
    // 9 fits the partial stack each time on its own; together they still need
    // no position, as each is checked against the same stack.
    EXPECT_TRUE(m.CheckInventorySpace({{kStacking, 9}, {kStacking, 9}}));
    // The one position left is already taken, so success here proves that the pair needs no new
    // one. Ten exceed the 9 that fit and are refused.
    m.Player().inven_space_cnt = 1;
    EXPECT_TRUE(m.CheckInventorySpace({{kStacking, 9}, {kStacking, 9}}));
    EXPECT_FALSE(m.CheckInventorySpace({{kStacking, 10}}));
}

TEST_F(InventoryModel, PlacementFillsStacksThenNewPositions)
{
    Inventory(1, {Slot(kStacking, 90, 0, 0), Slot(kStacking, 99, 0, 1), Slot(kSingle, 1, 0, 2)});
    std::vector<InvenPlacement> plan;
    EXPECT_TRUE(m.GetInventoryItemIndex(ItemCount{kStacking, 150}, plan));
    // 9 top up the stack of 90, the full stack and the single item are passed over, and the rest
    // takes the next free positions: 9 + 99 + 42 = 150.
    EXPECT_EQ(plan, (std::vector<InvenPlacement>{{0, 0, 9}, {0, 3, 99}, {0, 4, 42}}));
    const auto& inv = m.GetPlayerInfo().inventory;
    ASSERT_EQ(inv.size(), 5u);
    EXPECT_EQ(inv[3], Slot(0, 0, 0, 3));
    EXPECT_EQ(inv[4], Slot(0, 0, 0, 4));
    EXPECT_EQ(inv[0].count, 90); // planning changes no item entry
}

TEST_F(InventoryModel, PlacementRefusals)
{
    Inventory(1, FullExcept({}));
    // FullExcept lists page 0 first, so cutting to 16 entries keeps exactly that page.
    m.Player().inventory.resize(16); // page 0 full, no page 1
    // Starts with an entry in it to show that a refused request also clears the plan.
    std::vector<InvenPlacement> plan{InvenPlacement{}};
    EXPECT_FALSE(m.GetInventoryItemIndex(ItemCount{kSingle, 1}, plan));
    EXPECT_TRUE(plan.empty());
    EXPECT_FALSE(m.GetInventoryItemIndex(ItemCount{0, 1}, plan));

    // Single items: one position each, empty listed entries reused first.
    Inventory(1, {Slot(0, 0, 0, 7)});
    EXPECT_TRUE(m.GetInventoryItemIndex(ItemCount{kSingle, 2}, plan));
    // The listed empty entry at position 7 comes before the lower position 0, which is not listed
    // yet.
    EXPECT_EQ(plan, (std::vector<InvenPlacement>{{0, 7, 1}, {0, 0, 1}}));
}

TEST_F(InventoryModel, MakingRoomWithNoPagesRefusesWithoutDividing)
{
    Inventory(0, {});
    m.Player().inven_space_cnt = 16; // damaged: positions but no pages
    // Asking for no new positions succeeds even with the damaged counts; asking for one is
    // refused.
    EXPECT_TRUE(m.CreateInvenSlotForArray(0));
    EXPECT_FALSE(m.CreateInvenSlotForArray(1));
    std::vector<InvenPlacement> plan;
    EXPECT_FALSE(m.GetInventoryItemIndex(ItemCount{kSingle, 1}, plan));
}

TEST_F(InventoryModel, CountsAndPositions)
{
    Inventory(2, {Slot(kStacking, 40, 0, 3), Slot(kStacking, 99, 1, 0), Slot(0, 0, 0, 4)});
    std::uint32_t total = 0;
    EXPECT_TRUE(m.GetItemTotalCnt(kStacking, total));
    EXPECT_EQ(total, 139u);

    // Starts at a nonzero value so that the reset to 0 by a failed lookup is visible.
    std::uint16_t count = 7;
    EXPECT_TRUE(m.GetItemCnt(kStacking, 1, 0, count));
    EXPECT_EQ(count, 99);
    EXPECT_FALSE(m.GetItemCnt(kStacking, 2, 0, count)); // page equal to the page count
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(m.GetItemCnt(kSingle, 0, 3, count));
    // An empty entry is listed at this position, but id 0 does not count as an item.
    EXPECT_FALSE(m.GetItemCnt(0, 0, 4, count));
    EXPECT_FALSE(m.GetItemCnt(kStacking, 0, 9, count));

    InvenSlot head;
    EXPECT_TRUE(m.GetItemInfo(kStacking, 0, 3, head));
    EXPECT_EQ(head.count, 40);
    EXPECT_FALSE(m.GetItemInfo(kSingle, 0, 3, head));

    std::uint32_t page = 9, pos = 9;
    // Two stacks match; the one at page 0, position 3 is reported. The starting values of 9 show
    // that both outputs are written.
    EXPECT_TRUE(m.FindItemPosition(kStacking, page, pos));
    EXPECT_EQ(page, 0u);
    EXPECT_EQ(pos, 3u);
    EXPECT_FALSE(m.FindItemPosition(kSingle, page, pos));

    // Updating replaces an entry already listed at the same page and position. Position 4 is
    // listed as empty, so it becomes the third item; position 5 is not listed and is refused.
    EXPECT_TRUE(m.UpdateInvenSlot(Slot(kSingle, 1, 0, 4)));
    EXPECT_EQ(m.CheckInventorySpaceCount(), 3);
    EXPECT_FALSE(m.UpdateInvenSlot(Slot(kSingle, 1, 0, 5)));
}

TEST_F(InventoryModel, Expansion)
{
    Inventory(1, {});
    EXPECT_TRUE(m.InventoryExpansion());
    EXPECT_EQ(m.GetPlayerInfo().inven_slot_cnt, 2);
    EXPECT_EQ(m.GetPlayerInfo().inven_space_cnt, 32);
}

TEST_F(InventoryModel, JewelsOfAnEquippedItem)
{
    m.SetJewelList({
        JewelPlacement{kRuby, kRing, 0, 2, 0}, JewelPlacement{kOpal, kRing, 0, 2, 2},
        JewelPlacement{kRuby, kRing, 0, 2, 3},  // no fourth jewel slot: ignored
        JewelPlacement{kRuby, kRing, 0, 2, -1}, // ignored
        JewelPlacement{kOpal, kRing, 1, 2, 1},  // another ring
        JewelPlacement{999, kRing, 0, 2, 1},    // unknown jewel adds nothing
    });
    ItemInfo ring;
    data.GetItemInfo(kRing, ring, false);
    std::vector<std::uint32_t> jewels;
    EXPECT_TRUE(m.GetItemJewelList(ring, 0, 2, jewels));
    // The result follows the jewel slots 0, 1, 2 and not the order of the placements. The unknown
    // jewel keeps its place in the list.
    EXPECT_EQ(jewels, (std::vector<std::uint32_t>{kRuby, 999, kOpal}));

    ItemInfo withJewels;
    EXPECT_TRUE(m.GetItemInfoWithJewels(kRing, false, 0, 2, withJewels));
    // The ring's own 10 plus 5 from the ruby; the unknown jewel adds nothing and does not make the
    // call fail.
    EXPECT_EQ(withJewels.striking_power_up, 15);
    EXPECT_EQ(withJewels.hp_up, 20);
    EXPECT_EQ(withJewels.agility_up, 3);
    EXPECT_EQ(withJewels.mp_up, 4);
    EXPECT_EQ(withJewels.defensive_power_up, 1);
    EXPECT_EQ(withJewels.gold, 100);

    EXPECT_TRUE(m.GetItemInfoWithJewels(kRing, true, 0, 2, withJewels));
    EXPECT_EQ(withJewels.gold, 2010);
    EXPECT_EQ(withJewels.cash, 0);

    // An item of a kind that takes no jewels ignores placements naming it.
    m.SetJewelList({JewelPlacement{kRuby, kSingle, 0, 0, 0}});
    ItemInfo plain;
    EXPECT_TRUE(m.GetItemInfoWithJewels(kSingle, false, 0, 0, plain));
    EXPECT_EQ(plain.striking_power_up, 0);
    EXPECT_FALSE(m.GetItemInfoWithJewels(12345, false, 0, 0, plain));
}

TEST_F(InventoryModel, EggPricesStartEmpty)
{
    EggSellInfo egg;
    EXPECT_FALSE(m.GetEggSellInfo(3, egg));
    // The third value is the one looked up. Two entries have 3 there, and the first of them is
    // returned.
    m.EggPrices() = {EggSellInfo{100, 0, 2, 0}, EggSellInfo{0, 5, 3, 7}, EggSellInfo{1, 1, 3, 0}};
    EXPECT_TRUE(m.GetEggSellInfo(3, egg));
    EXPECT_EQ(egg, (EggSellInfo{0, 5, 3, 7}));
}
