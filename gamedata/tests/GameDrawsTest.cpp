// Gathering finds, lottery prizes and dye and hairstyle picks on a scripted generator.

#include "gamedata/GameDraws.h"

#include "framework/testkit/ScriptedRandom.h"

#include <gtest/gtest.h>

#include <utility>

using namespace Lumra;
using Lumra::TestKit::cScriptedRandom;

TEST(GatherDraws, PicksPerTaskPeriodAndPercentageRolls)
{
    // Each row holds region, percentage and item. An item is found when the roll reaches the
    // percentage, so a higher percentage makes it rarer: 0 accepts every roll, while 100 is out of
    // reach even for 99.
    const std::vector<RegionItemRate> rates{
        {1, 0, 100}, // always found
        {2, 50, 300},
        {1, 100, 101}, // never found
        {1, 30, 102},
    };
    // The first draw, modulo period + 2, is the number of picks. Each pick then takes two draws: a
    // row index, wrapped over the region's rows, and a roll. In the fifth case 3 % 4 gives three
    // picks: row 2 fails with 29 against 30, row 2 passes with 30, and index 3 wraps to row 0.
    const struct {
        const char* name;
        std::uint16_t period;
        std::vector<int> draws;
        std::vector<ItemPair> expected;
    } cases[] = {
        {"period 0, no pick", 0, {0}, {}},
        {"period 0, one pick", 0, {1, 0, 99}, {{100, 1}}},
        {"the same item twice", 3, {2, 0, 50, 3, 0}, {{100, 2}}},
        {"percentage 100 never", 1, {1, 1, 99}, {}},
        {"below the percentage gives nothing", 2, {3, 2, 29, 2, 30, 3, 0}, {{102, 1}, {100, 1}}},
        {"n wraps at period + 2", 1, {4, 0, 0}, {{100, 1}}},
    };
    for (const auto& c : cases) {
        cScriptedRandom rng(c.draws);
        // Starts with a stale pair to show that the picker replaces the output instead of adding
        // to it.
        std::vector<ItemPair> out{{9, 9}};
        ASSERT_TRUE(PickRegionItems(rates, c.period, 1, out, rng)) << c.name;
        EXPECT_EQ(out, c.expected) << c.name;
        // A leftover draw would mean that the picker used fewer numbers than scripted, even if the
        // items happened to match.
        EXPECT_TRUE(rng.Exhausted()) << c.name;
    }

    // A region without items: the count is drawn, nothing else.
    cScriptedRandom rng{5};
    // 5 % 12 asks for five picks, but region 7 has no rows to index, so no further number may be
    // drawn.
    std::vector<ItemPair> out{{9, 9}};
    ASSERT_TRUE(PickRegionItems(rates, 10, 7, out, rng));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(rng.Exhausted());
}

TEST(LotteryDraws, CandidatesAreFilteredAndAcceptedByProbability)
{
    // Columns are character, hair, required level, probability and lottery type. The calls below
    // ask for character 1 at level 3 with hair 14 worn and type 0.
    const std::vector<LotteryHairInfo> hair{
        {1, 10, 1, 0, 0},  // probability 0: only a roll of 0
        {1, 11, 5, 99, 0}, // level too high
        {2, 12, 1, 99, 0}, // another character
        {1, 13, 1, 99, 1}, // another lottery type
        {1, 14, 1, 99, 0}, // the current hair
        {1, 15, 1, 99, 0},
    };
    std::uint16_t won = 0;
    cScriptedRandom firstPick{1, 99}; // candidates: 10, 15
    // Index 1 among the two candidates is hair 15. A roll equal to the probability is accepted, so
    // 99 passes against 99.
    ASSERT_TRUE(DrawLotteryHair(hair, 1, 14, 3, 0, won, firstPick));
    EXPECT_EQ(won, 15);
    EXPECT_TRUE(firstPick.Exhausted());

    cScriptedRandom zero{0, 1, 0, 0};
    // Hair 10 is picked twice: a roll of 1 fails against probability 0, then a roll of 0 passes. A
    // rejection leads to a new pick and a new roll.
    ASSERT_TRUE(DrawLotteryHair(hair, 1, 14, 3, 0, won, zero));
    EXPECT_EQ(won, 10);
    EXPECT_TRUE(zero.Exhausted());

    // The last three columns are level, probability and type. Costume 500 needs level 3 and the
    // call gives 2, which leaves 501 as the only candidate, and the prize takes its first four
    // columns.
    const std::vector<LotteryCostumeInfo> costumes{{500, 2, 1, 0xFF00FF00, 3, 10, 4}, {501, 1, 3, 7, 1, 10, 4}};
    LotteryCostumePrize prize;
    cScriptedRandom costume{0, 10};
    ASSERT_TRUE(DrawLotteryCostume(costumes, 2, 4, prize, costume));
    EXPECT_EQ(prize, (LotteryCostumePrize{501, 1, 3, 7}));

    const std::vector<LotteryEggInfo> eggs{{70, 1, 40, 2}, {71, 1, 60, 2}};
    std::uint32_t pet = 0;
    // Egg 70 is rejected by 41 against 40. The next pair picks the other row, where 60 against 60
    // is accepted.
    cScriptedRandom egg{0, 41, 1, 60};
    ASSERT_TRUE(DrawLotteryEgg(eggs, 1, 2, pet, egg));
    EXPECT_EQ(pet, 71u);
    EXPECT_TRUE(egg.Exhausted());
}

TEST(LotteryDraws, NothingToDrawIsFalseAndRedrawsAreBounded)
{
    const std::vector<LotteryEggInfo> eggs{{70, 5, 40, 2}};
    // The preset value shows that a failed draw leaves the output alone.
    std::uint32_t pet = 123;
    cScriptedRandom none;
    EXPECT_FALSE(DrawLotteryEgg({}, 9, 2, pet, none));
    EXPECT_FALSE(DrawLotteryEgg(eggs, 4, 2, pet, none)); // level too low
    EXPECT_FALSE(DrawLotteryEgg(eggs, 9, 3, pet, none)); // no row of the type
    EXPECT_EQ(none.Count(), 0u);
    EXPECT_EQ(pet, 123u);

    // A negative probability is no candidate: it alone leaves nothing to draw,
    // beside another row the other row always wins.
    const std::vector<LotteryEggInfo> negative{{80, 1, -1, 2}, {81, 1, -100, 2}};
    cScriptedRandom untouched;
    EXPECT_FALSE(DrawLotteryEgg(negative, 9, 2, pet, untouched));
    EXPECT_EQ(untouched.Count(), 0u);
    const std::vector<LotteryHairInfo> hairRows{{1, 20, 1, -5, 0}, {1, 21, 1, 0, 0}};
    const std::vector<LotteryCostumeInfo> costumeRows{{600, 1, 1, 0, 1, -1, 4}, {601, 1, 1, 0, 1, 0, 4}};
    // Were the negative row still a candidate, picks 0 and 2 would land on it. With it filtered
    // out, every pick wraps to the single row left, whose probability of 0 accepts the roll of 0.
    for (int pick = 0; pick < 4; ++pick) {
        std::uint16_t hairWon = 0;
        cScriptedRandom hairRng{pick, 0};
        ASSERT_TRUE(DrawLotteryHair(hairRows, 1, 0, 3, 0, hairWon, hairRng));
        EXPECT_EQ(hairWon, 21);
        LotteryCostumePrize costumeWon;
        cScriptedRandom costumeRng{pick, 0};
        ASSERT_TRUE(DrawLotteryCostume(costumeRows, 1, 4, costumeWon, costumeRng));
        EXPECT_EQ(costumeWon.item_id, 601u);
    }

    // A generator that only ever rolls 99 never accepts probability 40.
    cScriptedRandom stuck({}, 99);
    EXPECT_FALSE(DrawLotteryEgg(eggs, 9, 2, pet, stuck));
    // Each attempt costs two draws, a pick and a roll. The limit on attempts turns endless
    // rejection into a false result.
    EXPECT_EQ(stuck.Count(), 2u * kMaxLotteryPicks);
}

TEST(DyeLists, RowsForTheCharacterThenTheRandomOption)
{
    // Columns start with colour, price, level and rare flag, followed by the costume. At level 3
    // the row that needs exactly 3 is kept, the one that needs 9 is dropped, and the row for
    // costume 501 is left out.
    const std::vector<CostumeDyeingInfo> costume{
        {0xFF0000FF, 100, 1, false, 500, 1},
        {0xFF00FF00, 200, 9, true, 500, 2}, // level too high
        {0xFFFF0000, 300, 3, true, 500, 3},
        {0xFF123456, 400, 1, false, 501, 4},
    };
    std::vector<DyeOption> out{{1, 1, 1, true}};
    BuildCostumeDyeSet(costume, 3, 500, 777, out);
    EXPECT_EQ(out, (std::vector<DyeOption>{
                       {0xFF0000FF, 100, 1, false}, {0xFFFF0000, 300, 3, true}, {kRandomDyeColor, 777, 0, false}}));

    const std::vector<HairDyeingInfo> hair{
        {0xFF111111, 10, 1, false, 3, 1, 1}, {0xFF222222, 20, 1, true, 4, 1, 2}, {0xFF333333, 30, 1, false, 3, 2, 3}};
    // Asks for character 1 with hair 3: the second row fails on the hair, the third on the
    // character. The random option takes its price from the 55 passed in.
    BuildHairDyeSet(hair, 1, 5, 3, 55, out);
    EXPECT_EQ(out, (std::vector<DyeOption>{{0xFF111111, 10, 1, false}, {kRandomDyeColor, 55, 0, false}}));

    const std::vector<HairStyleInfo> styles{{100, false, 3, 1, 1}, {200, true, 4, 1, 8}, {300, false, 5, 2, 1}};
    std::vector<HairStyleInfo> styleOut;
    // Style 4 needs level 8 against the 5 given, and style 5 belongs to character 2. The random
    // entry has character 0, so code that reads it must not expect the requested character there.
    BuildHairStyleSet(styles, 1, 5, 66, styleOut);
    ASSERT_EQ(styleOut.size(), 2u);
    EXPECT_EQ(styleOut[0].hair_id, 3);
    EXPECT_EQ(styleOut[1].hair_id, kRandomHairStyle);
    EXPECT_EQ(styleOut[1].price, 66);
    EXPECT_EQ(styleOut[1].char_id, 0u);
    EXPECT_FALSE(styleOut[1].rare);
}

TEST(DyeLists, RandomPickNeverTheRandomOptionNorTheCurrentColour)
{
    const std::vector<DyeOption> list{
        {0xA, 0, 0, false}, {0xB, 0, 0, false}, {0xC, 0, 0, false}, {kRandomDyeColor, 0, 0, false}};
    // One draw among the entries that differ (0xA, 0xC), whatever it is.
    const std::vector<std::pair<int, std::size_t>> draws{{0, 0u}, {1, 2u}, {2, 0u}, {32767, 2u}};
    std::size_t index = 99;
    for (const auto& [draw, expected] : draws) {
        cScriptedRandom rng{draw};
        ASSERT_TRUE(PickRandomDyeingIdx(list, 0xB, index, rng));
        EXPECT_EQ(index, expected) << "draw " << draw;
        EXPECT_TRUE(rng.Exhausted());
    }
    // A single entry that differs among many that do not is still found at once.
    std::vector<DyeOption> mostlyCurrent(500, DyeOption{0xB, 0, 0, false});
    mostlyCurrent[321].color = 0xD;
    mostlyCurrent.push_back({kRandomDyeColor, 0, 0, false});
    cScriptedRandom once{12345};
    ASSERT_TRUE(PickRandomDyeingIdx(mostlyCurrent, 0xB, index, once));
    EXPECT_EQ(index, 321u);
    EXPECT_TRUE(once.Exhausted());

    // Nothing to draw: no draw at all, and the index is left alone.
    const std::vector<DyeOption> onlyRandom{{kRandomDyeColor, 0, 0, false}};
    const std::vector<DyeOption> allCurrent{{0xB, 0, 0, false}, {0xB, 0, 0, false}, {kRandomDyeColor, 0, 0, false}};
    cScriptedRandom none;
    index = 99;
    EXPECT_FALSE(PickRandomDyeingIdx({}, 0xB, index, none));
    EXPECT_FALSE(PickRandomDyeingIdx(onlyRandom, 0xB, index, none));
    EXPECT_FALSE(PickRandomDyeingIdx(allCurrent, 0xB, index, none));
    EXPECT_EQ(none.Count(), 0u);
    EXPECT_EQ(index, 99u);

    const std::vector<HairStyleInfo> styles{{0, false, 3, 1, 0}, {0, false, 4, 1, 0}, {0, false, 0xFFFF, 0, 0}};
    cScriptedRandom hair{0};
    ASSERT_TRUE(PickRandomHairStyleIdx(styles, 3, index, hair));
    // Hair 3 is the current one and is passed over, so draw 0 lands on the second style.
    EXPECT_EQ(index, 1u);
    EXPECT_TRUE(hair.Exhausted());
}
