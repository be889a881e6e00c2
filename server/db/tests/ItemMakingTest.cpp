/*
 * Tests item making: which recipes a character knows, what an order sheet teaches, and how orders
 * progress to completion. Orders carry SQLite's local time, while progress is reported against a
 * fake game clock, so the tests measure elapsed time from the result instead of assuming it.
 * Reading the orders also writes: those whose time is up are marked complete in the table.
 */
#include "server/testkit/CharacterRowsFixture.h"

#include "framework/testkit/FakeClock.h"
#include "server/db/DBItemMaking.h"

#include <algorithm>
#include <map>
#include <string>

namespace Lumra {
namespace {

class ItemMakingTest : public TestKit::cCharacterRowsTest<7, 1, 2> {
protected:
    // An order of `item` placed `secondsAgo` seconds ago (negative: ahead).
    void Order(std::uint32_t item, std::uint32_t makingId, int secondsAgo, int complete = 0)
    {
        // SQLite shifts the current time by the given seconds, hence the sign change: 30 seconds
        // ago becomes "-30 seconds". The 3 is the local id and the 1 is the item count.
        Exec("insert into making_item_state values(7,1,2," + std::to_string(item) + ",3,datetime('now','localtime','" +
             std::to_string(-secondsAgo) + " seconds'),1," + std::to_string(makingId) + "," + std::to_string(complete) +
             ");");
    }
    std::vector<ItemMakingState> Read()
    {
        std::vector<ItemMakingState> out;
        // Making times are in milliseconds. An item missing from the map gets 0, which the read
        // treats as finished at once.
        const DB::MakingTimeLookup lookup = [this](std::uint32_t item) {
            auto it = m_times.find(item);
            return it == m_times.end() ? 0u : it->second;
        };
        EXPECT_TRUE(DB::GetMakingItemState(kUser, kServer, kSlot, lookup, out));
        return out;
    }
    // Whole seconds since the order as the read saw them.
    std::uint32_t Elapsed(const ItemMakingState& s) const { return (kGameClockStart - s.start_clock) / 1000; }

    TestKit::cFakeClock m_clock;
    std::map<std::uint32_t, std::uint32_t> m_times{{2, 60000}};
};

TEST_F(ItemMakingTest, RecipesOfAKind)
{
    for (int item : {2, 18, 210, 216, 30}) {
        Exec("insert into pc_making_item_list values(7,1,2," + std::to_string(item) + ");");
    }
    // Item 3 belongs to another character and must not appear under any kind asked for below.
    Exec("insert into pc_making_item_list values(7,1,3,3);");
    struct Case {
        std::uint32_t kind;
        std::vector<std::uint32_t> items;
    };
    // A kind without known recipes succeeds with an empty list, and the blank entry set beforehand
    // must be gone.
    for (const Case& c : {Case{1, {2, 30}}, Case{2, {18}}, Case{4, {210, 216}}, Case{3, {}}}) {
        std::vector<MakingItemInfo> list(1);
        ASSERT_TRUE(DB::GetPCMakingItemList(kUser, kServer, kSlot, c.kind, list)) << c.kind;
        std::vector<std::uint32_t> items;
        for (const MakingItemInfo& r : list) {
            items.push_back(r.item_id);
        }
        EXPECT_EQ(items, c.items) << "kind " << c.kind;
    }
    std::vector<MakingItemInfo> weapons;
    ASSERT_TRUE(DB::GetPCMakingItemList(kUser, kServer, kSlot, 1, weapons));
    ASSERT_FALSE(weapons.empty());
    EXPECT_EQ(weapons[0], (MakingItemInfo{2, 200, 60000, 1, {{104, 3}}}));
}

TEST_F(ItemMakingTest, OrderSheetTeachesItsRecipes)
{
    std::vector<std::uint32_t> items;
    ASSERT_TRUE(DB::GetOrderSheetItems(34, items));
    EXPECT_EQ(items, (std::vector<std::uint32_t>{218, 219}));

    std::vector<MakingItemInfo> recipes;
    ASSERT_TRUE(DB::GetMakingOrderItemInfo(34, recipes));
    ASSERT_EQ(recipes.size(), 2u);
    // Ingredients come in no particular order.
    for (MakingItemInfo& recipe : recipes) {
        // Comparing vectors depends on order, so the ingredients are sorted by item before the
        // checks.
        std::sort(recipe.ingredients.begin(), recipe.ingredients.end(),
                  [](const MakingIngredient& x, const MakingIngredient& y) {
                      return x.ingredient_item_id < y.ingredient_item_id;
                  });
    }
    EXPECT_EQ(recipes[0], (MakingItemInfo{218, 100, 300000, 8, {{108, 2}, {110, 2}, {112, 2}}}));
    EXPECT_EQ(recipes[1], (MakingItemInfo{219, 70, 180000, 6, {{101, 2}, {107, 1}}}));

    std::vector<MakingIngredient> ingredients;
    ASSERT_TRUE(DB::GetMakingIngredients(3, ingredients));
    ASSERT_EQ(ingredients.size(), 2u);
    // A map gives the same freedom from order for the ingredients of item 3.
    std::map<std::uint32_t, std::uint32_t> needed;
    for (const MakingIngredient& i : ingredients) {
        needed[i.ingredient_item_id] = i.number_of_required;
    }
    EXPECT_EQ(needed, (std::map<std::uint32_t, std::uint32_t>{{103, 5}, {106, 2}}));

    // Unlike a kind without recipes, an order sheet without items makes the call fail.
    EXPECT_FALSE(DB::GetMakingOrderItemInfo(999, recipes)) << "a sheet without items";
}

TEST_F(ItemMakingTest, ProgressAndCompletion)
{
    Order(2, 1, 30);
    Order(2, 2, 61);
    Order(2, 3, 61, 1);
    Order(77, 4, 2);   // no recipe: finished at once
    Order(2, 5, -100); // start ahead of the clock
    const std::vector<ItemMakingState> first = Read();
    ASSERT_EQ(first.size(), 5u);

    EXPECT_EQ(first[0].is_complete, 0);
    // Real time may pass between insert and read, so the expected value comes from the start the
    // read reported. At 30 seconds of 60 it is 0.5.
    EXPECT_NEAR(first[0].progress, Elapsed(first[0]) / 60.0, 1e-5);
    EXPECT_GE(first[0].progress, 0.5f);
    EXPECT_EQ(first[0].item_id, 2u);
    EXPECT_EQ(first[0].local_id, 3u);
    EXPECT_EQ(first[0].item_cnt, 1);
    // Three ways to be finished: 61 of 60 seconds passed, already marked complete, and no making
    // time at all.
    for (int i : {1, 2, 3}) {
        EXPECT_EQ(first[i].is_complete, 1) << i;
        EXPECT_EQ(first[i].progress, 1.0f) << i;
    }
    EXPECT_EQ(first[4].is_complete, 0);
    EXPECT_EQ(first[4].progress, 0.0f);
    // A start in the future is pulled back to the present, so progress is 0 and not negative.
    EXPECT_EQ(first[4].start_clock, kGameClockStart);
    // The read itself stored the completion of orders 2 and 4; order 3 was complete from the
    // start.
    EXPECT_EQ(Scalar("select group_concat(making_id) from making_item_state where is_complete = 1"), "2,3,4");

    const std::vector<ItemMakingState> second = Read();
    ASSERT_EQ(second.size(), 5u);
    EXPECT_EQ(second[1].is_complete, 1);
}

TEST_F(ItemMakingTest, ExactlyOneMakingTimeIsNotYetFinished)
{
    Order(2, 1, 60);
    const std::vector<ItemMakingState> state = Read();
    // An order finishes only after more than its making time, so at exactly 60 seconds it is still
    // open and at 61 it is done.
    ASSERT_EQ(state.size(), 1u);
    // The read may fall a second later than the insert.
    EXPECT_EQ(state[0].is_complete, Elapsed(state[0]) > 60 ? 1 : 0) << Elapsed(state[0]);
}

TEST_F(ItemMakingTest, CompletingNothingIsRefused)
{
    EXPECT_FALSE(DB::SetMakingItemComplete(kUser, kServer, kSlot, {}));
    Order(2, 1, 0);
    // Both orders share item and local id, so making_id alone decides which one is completed.
    Order(2, 2, 0);
    ItemMakingState entry;
    entry.item_id = 2;
    entry.local_id = 3;
    entry.making_id = 2;
    ASSERT_TRUE(DB::SetMakingItemComplete(kUser, kServer, kSlot, {entry}));
    EXPECT_EQ(Scalar("select group_concat(is_complete) from making_item_state"), "0,1");
}

} // namespace
} // namespace Lumra
