// What a recipe allows from the player's holdings, the gauge's steps and the
// count lines of the making dialog.

#include "client/core/Player.h"
#include "client/town/MakingModel.h"

#include <gtest/gtest.h>

namespace Lumra {
namespace {

// Each case builds its own player and recipe in memory and compares the results of free functions
// with numbers worked out by hand, so no window, server or dialog is needed. Hold and Recipe
// supply the two inputs of the count tests; the gauge and text tests need neither. No player is
// shared, so the tests can run in any order.
constexpr std::uint32_t kOre = 104, kReed = 108, kHerb = 102;

// Gold and inventory go in together through ApplyPlayerInfo; the other fields keep PlayerInfo's
// defaults.
void Hold(cPlayer& player, std::int32_t gold, std::vector<InvenSlot> inventory)
{
    PlayerInfo info;
    info.gold = gold;
    info.inventory = std::move(inventory);
    player.ApplyPlayerInfo(info);
}

MakingItemInfo Recipe(std::int32_t price, std::vector<MakingIngredient> ingredients)
{
    MakingItemInfo recipe;
    recipe.item_id = 2;
    recipe.price = price;
    recipe.making_time = 60000;
    recipe.level_min = 1;
    recipe.ingredients = std::move(ingredients);
    return recipe;
}

TEST(MakingModel, LargestCountTakesTheScarcestOfIngredientsAndGold)
{
    struct Case {
        const char* what;
        std::int32_t gold;
        std::int32_t price;
        std::int32_t largest;
        bool canMake;
    };
    // 15 ore split over two stacks (5 items at 3 each) and 4 reeds (4 items at 1).
    const Case cases[] = {
        {"gold for 3, ingredients for 4", 600, 200, 3, true},
        {"gold for 10: the reeds bound it", 2000, 200, 4, true},
        {"price 0: no gold bound, even with no gold", 0, 0, 4, true},
        {"gold short of one item", 199, 200, 0, false},
        {"negative gold counts as none", -50, 10, 0, false},
    };
    for (const Case& c : cases) {
        cPlayer player;
        // The reeds sit between the two ore stacks, so the ore must be summed over the whole
        // inventory: the first stack alone gives 10 / 3 = 3, not the 4 expected at 2000 gold.
        Hold(player, c.gold,
             {{kOre, 0, 10, kUndyedColor, 0, 0}, {kReed, 0, 4, kUndyedColor, 0, 1}, {kOre, 0, 5, kUndyedColor, 1, 3}});
        const MakingItemInfo recipe = Recipe(c.price, {{kOre, 3}, {kReed, 1}});
        EXPECT_EQ(LargestMakingCount(recipe, player), c.largest) << c.what;
        EXPECT_EQ(CanMakeRecipe(recipe, player), c.canMake) << c.what;
    }
}

TEST(MakingModel, AMissingIngredientAllowsNothing)
{
    cPlayer player;
    Hold(player, 10000, {{kOre, 0, 30, kUndyedColor, 0, 0}});
    // Price 0 removes the gold bound and 30 ore would cover 10 items, so the absent herb alone
    // forces the 0.
    const MakingItemInfo recipe = Recipe(0, {{kOre, 3}, {kHerb, 1}});
    EXPECT_EQ(LargestMakingCount(recipe, player), 0);
    EXPECT_FALSE(CanMakeRecipe(recipe, player));
}

TEST(MakingModel, ARecipeWithoutBoundsAllowsTheCeiling)
{
    cPlayer player;
    // With neither price nor ingredients only the ceiling is left: 99 by default, or the third
    // argument.
    EXPECT_EQ(LargestMakingCount(Recipe(0, {}), player), 99);
    EXPECT_EQ(LargestMakingCount(Recipe(0, {}), player, 7), 7);
    EXPECT_TRUE(CanMakeRecipe(Recipe(0, {}), player));
}

TEST(MakingModel, AHugeHoardStaysInRange)
{
    cPlayer player;
    Hold(player, 2147483647, {});
    // At price 1 the gold itself is the count, the largest 32-bit signed value. The default 99
    // does not cap a recipe that has a real bound.
    EXPECT_EQ(LargestMakingCount(Recipe(1, {}), player), 2147483647);
}

TEST(MakingModel, StepsAndPercentsRoundHalfUp)
{
    struct Case {
        float ratio;
        std::int32_t step, percent;
    };
    // The gauge has 200 steps, rounded apart from the percent: 0.996 gives 199.2, so step 199, but
    // 99.6, so 100 percent.
    const Case cases[] = {{0.0f, 0, 0},     {0.004f, 1, 0},     {0.0024f, 0, 0}, {0.5f, 100, 50},
                          {0.57f, 114, 57}, {0.996f, 199, 100}, {1.0f, 200, 100}};
    for (const Case& c : cases) {
        EXPECT_EQ(ProgressStep(c.ratio), c.step) << c.ratio;
        EXPECT_EQ(ProgressPercent(c.ratio), c.percent) << c.ratio;
    }
}

TEST(MakingModel, CountTextsFillTheFirstPlaceholderWithSeparators)
{
    EXPECT_EQ(FormatCountText(u"%d being made", 3), u"3 being made");
    EXPECT_EQ(FormatCountText(u"%d個 完成", 12345), u"12,345個 完成");
    EXPECT_EQ(FormatCountText(u"%t%%", 57), u"57%");
    // An escaped %% prints one percent sign and does not use up the number.
    EXPECT_EQ(FormatCountText(u"100%% sure: %d", 2), u"100% sure: 2");
    // The number is spent on the first placeholder; a later one shows 0.
    EXPECT_EQ(FormatCountText(u"%d of %d", 2), u"2 of 0");
    EXPECT_EQ(FormatCountText(u"no place", 2), u"no place");
    EXPECT_EQ(FormatCountText(u"trailing %", 2), u"trailing %");
    EXPECT_EQ(FormatCountText(nullptr, 2), u"");
}

TEST(MakingModel, OrdersAreFoundByKindAndServerNumber)
{
    cPlayer player;
    ItemMakingState a, b, c;
    a.local_id = 1;
    a.making_id = 7;
    b.local_id = 4;
    b.making_id = 7;
    c.local_id = 4;
    c.making_id = 9;
    // Neighbours share one field each, so a search by a single number would stop at the wrong
    // order. The result is the position in this list, or -1 when no order matches both.
    ASSERT_TRUE(player.SetItemMakingList({a, b, c}));
    EXPECT_EQ(FindMakingOrder(player, 4, 7), 1);
    EXPECT_EQ(FindMakingOrder(player, 1, 7), 0);
    EXPECT_EQ(FindMakingOrder(player, 4, 9), 2);
    EXPECT_EQ(FindMakingOrder(player, 2, 9), -1);
}

} // namespace
} // namespace Lumra
