/*
 * Checks the manager's lookups over loaded static tables: prices, icons, item effects, names,
 * level curves, display texts and the seating of a won dragon. SetUp inserts one small set of rows
 * and then runs Init, so rows have to be in place before Init for the loaded tables to hold them.
 * The tests compare the answers with those rows, including what an unknown id gives: false, null,
 * zero or a fallback text, depending on the lookup.
 */
#include "gamedata/testkit/ModelFixtures.h"
#include "gamedata/testkit/StaticDbFixture.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Lumra;
using Lumra::TestKit::cStaticDbFixture;

namespace {

struct LookupTest : ::testing::Test {
    cStaticDbFixture f;
    // Bound from f, so f has to be declared first. The reference stays in use through a Close and
    // a second Init.
    cGameManager& m = f.Manager();

    void SetUp() override
    {
        // Text ids tie these rows together: item 1 has name 10, so it reads as Potion. Items 1, 6
        // and 7 share attribute 128 and differ in their effects, which the icon tests depend on.
        f.Game(
            "insert into string_en values (1, '', 'Healthy'), (2, '', 'Cold'), (3, '', 'Burn'), "
            "(10, '', 'Potion'), (11, '', 'Bread'), (12, '', 'Hat'), (13, '', 'Whetstone'), (14, '', 'Gem'), "
            "(306, '', 'gold'), (307, '', 'cash'), (316, '', 'Sell'), (2000, '', 'Price'), (1518, '', 'Sells for'), "
            "(1517, '', '%s'), (1519, '', '%s: %s %s %s'), (1520, '', 'An egg of %s'), "
            "(1521, '', 'Home: %s'), (1522, '', '$%s for %s cash'), (1523, '', '$%s for %s gold'), (20, '', "
            "'Emberwing');"
            // id, gold, cash, attribute, name, max_level, hp_up, mp_up, mating_count_up, satiety, health, limited_level
            "insert into item (id, gold, cash, attribute, name, max_level, hp_up, mp_up, mating_count_up, "
            "satiety, health, limited_level) values "
            "(1, 5, 0, 128, 10, 0, 50, 0, 0, 0, 0, 0),"
            "(2, 100, 2, 2048, 11, 0, 0, 0, 0, 5, 0, 0),"
            "(3, 0, 0, 2, 12, 3, 0, 0, 0, 0, 0, 4),"
            "(4, 10, 0, 8, 13, 0, 0, 0, 0, 0, 0, 0),"
            "(5, 2000000000, 2000000, 2048, 14, 0, 0, 0, 0, 2, 0, 0),"
            "(6, 0, 0, 128, 14, 0, 0, 0, 0, 0, 6, 0),"
            "(7, 0, 0, 128, 14, 0, 0, 5, 1, 0, 0, 0);"
            "insert into item_icon_info values ('default.png', 0, 0), ('mating.png', 128, 3), ('hp.png', 128, 0), "
            "('cure.png', 128, 4), "
            "('food2.png', 2048, 2), ('food1.png', 2048, 1), ('hat.png', 2, 4), ('robe.png', 2, 8);"
            "insert into costume_item (item_id, costume_attr, img_file_name) values (3, 4, 'hat_img.png');"
            "insert into health_info values (2, 2, 60), (0, 1, 0), (4, 3, 90);"
            "insert into assistant_level_stat_table (level, hp) values (1, 10), (2, 20), (3, 30);"
            "insert into skill_info_of_skill_db (id, cool_time) values (0, 1500);"
            "insert into lottery_machine_info values (1, 100, 0, 0);"
            "insert into cash_shop values (1, '4.99', 500), (2, '19.99', 2600);"
            "insert into gold_shop values (1, '0.99', 10000);"
            "insert into dragon_habitat (id, habitat_name) values (1, 'Cave');"
            "insert into pet_info (type, name, cost) values (4, 20, 3), (5, 20, 1);"
            "insert into character_info values (1, 1, 'assistant');");
        ASSERT_TRUE(f.Init());
    }
};

} // namespace

TEST_F(LookupTest, SellPrices)
{
    // The expected prices fit a tenth of the gold, rounded down, plus 1000 for each cash: 100 / 10
    // + 2 * 1000 = 2010. Item 5 would come to 200,000,000 + 2,000,000,000, above the 32-bit
    // maximum of 2,147,483,647.
    struct Case {
        std::uint32_t id;
        std::int32_t gold;
    };
    // 5 -> 0, raised to 1; 100 + 2 cash -> 2010; the largest prices clamp.
    for (Case c : {Case{1, 1}, Case{2, 2010}, Case{5, std::numeric_limits<std::int32_t>::max()}}) {
        ItemInfo item;
        ASSERT_TRUE(m.GetItemInfo(c.id, item, true));
        EXPECT_EQ(item.gold, c.gold) << c.id;
        EXPECT_EQ(item.cash, 0);
    }
    // Without the sell flag the stored prices come back unchanged. An unknown id fails here, while
    // the name lookup answers a fallback text instead of null.
    ItemInfo item;
    ASSERT_TRUE(m.GetItemInfo(2, item, false));
    EXPECT_EQ(item.gold, 100);
    EXPECT_EQ(item.cash, 2);
    EXPECT_FALSE(m.GetItemInfo(99, item, false));
    EXPECT_EQ(std::u16string(m.GetItemName(99)), u"Unknown");
    EXPECT_EQ(std::u16string(m.GetItemName(1)), u"Potion");
}

TEST_F(LookupTest, ItemIcons)
{
    // A null file name becomes a marker text, because building a string from a null pointer is
    // undefined. Using strings also makes the comparison go by content and not by address.
    auto icon = [&](std::uint32_t id) {
        const char16_t* file = m.GetItemIconFile(id);
        return file ? std::u16string(file) : std::u16string(u"<null>");
    };
    EXPECT_EQ(icon(1), u"hp.png");     // hp only
    EXPECT_EQ(icon(6), u"cure.png");   // cures a condition
    EXPECT_EQ(icon(7), u"mating.png"); // mana and mating count: the mating row comes first
    EXPECT_EQ(icon(2), u"<null>");     // satiety 5 matches no food row
    EXPECT_EQ(icon(5), u"food2.png");
    EXPECT_EQ(icon(3), u"hat.png"); // costume attribute 4
    EXPECT_EQ(icon(4), u"<null>");  // no row of its kind
    EXPECT_EQ(icon(99), u"<null>");
    EXPECT_EQ(std::u16string(m.GetDefaultItemIconFile()), u"default.png");
}

// An item's own picture wins over its kind's; an empty name or an unknown
// item falls back to the kind's rule.
TEST_F(LookupTest, ItemIconsOfTheirOwn)
{
    // SetUp has already loaded the tables once, so the new picture rows take effect through the
    // second Init.
    f.Close();
    f.Game("insert into item_icon_file values (1, 'tonic.png'), (2, 'stew.png'), (6, ''), (99, 'ghost.png');");
    ASSERT_TRUE(f.Init());
    auto icon = [&](std::uint32_t id) {
        const char16_t* file = m.GetItemIconFile(id);
        return file ? std::u16string(file) : std::u16string(u"<null>");
    };
    EXPECT_EQ(icon(1), u"tonic.png");
    EXPECT_EQ(icon(2), u"stew.png"); // its own even where its kind has no row
    EXPECT_EQ(icon(6), u"cure.png");
    EXPECT_EQ(icon(5), u"food2.png");
    EXPECT_EQ(icon(99), u"<null>"); // no item row
}

TEST_F(LookupTest, ItemEffects)
{
    ItemInfo potion, cure;
    ASSERT_TRUE(m.GetItemInfo(1, potion, false));
    ASSERT_TRUE(m.GetItemInfo(6, cure, false));
    ItemInfo mana = potion;
    mana.hp_up = 0;
    mana.mp_up = 5;
    ItemInfo both = potion;
    both.mp_up = 5;
    ItemInfo mating = potion;
    mating.hp_up = 0;
    mating.mating_count_up = 1;
    // The four values are current and maximum hp, then current and maximum mana: hurt has 3 of 10
    // hp, drained has 1 of 5 mana.
    const DragonVitals full{10, 10, 5, 5}, hurt{3, 10, 5, 5}, drained{10, 10, 1, 5};
    struct Case {
        const ItemInfo& item;
        DragonVitals v;
        std::int16_t count;
        std::uint32_t condition;
        bool effective;
    };
    // The cure has health mask 6, so it works on condition 2 (6 & 2 = 2) and not on condition 1 (6
    // & 1 = 0). The hp potion does nothing under condition 2, even on a hurt dragon. One useful
    // effect is enough for an item with two. The mating count has to be below the limit of 3
    // passed in the loop.
    const Case cases[] = {
        {cure, full, 0, 2, true},    {cure, full, 0, 1, false},  {potion, hurt, 0, 2, false},
        {potion, full, 0, 0, false}, {potion, hurt, 0, 0, true}, {mana, full, 0, 0, false},
        {mana, drained, 0, 0, true}, {both, full, 0, 0, false},  {both, drained, 0, 0, true},
        {mating, full, 3, 0, false}, {mating, full, 2, 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsItemEffective(c.item, c.v, c.count, 3, c.condition), c.effective);
    }
}

TEST_F(LookupTest, HealthNamesAndCureTime)
{
    // A condition is a bit mask over the health rows: 6 is 2 + 4, which joins two names and adds
    // the cure times, 60 + 90 = 150. 0 has no bits and is answered by its own row. The output text
    // is replaced on the second call, not extended.
    std::u16string names;
    EXPECT_TRUE(m.GetHealthNames(0, names));
    EXPECT_EQ(names, u"Healthy");
    EXPECT_TRUE(m.GetHealthNames(6, names));
    EXPECT_EQ(names, u"Cold, Burn");
    EXPECT_EQ(m.GetCureTime(6), 150u);
    EXPECT_EQ(m.GetCureTime(0), 0u);
}

TEST_F(LookupTest, ExperienceCurveAndLevels)
{
    // The first argument picks the curve. Level 2 of curve 1 fits the form worked out for level 3
    // below: (1 - 42 + 178) * 1 / 10 = 13.7, cut to 13. A level past the end answers 0, the same
    // as level 1 of this curve, so the value alone does not tell them apart.
    EXPECT_EQ(m.GetRequiredExp(1, 1), 0u);
    EXPECT_EQ(m.GetRequiredExp(1, 2), 13u);
    EXPECT_EQ(m.GetRequiredExp(1, 3), 47u); // (4 - 63 + 178) * 4 / 10, remainder dropped
    EXPECT_EQ(m.GetRequiredExp(1, 4), 0u);  // beyond the table
    EXPECT_EQ(m.GetRequiredExp(0, 1), 86400u);
    EXPECT_EQ(m.GetRequiredExp(0, 2), 0u);
    AssistantLevelStat stat;
    EXPECT_TRUE(m.GetAssistantLevelStat(3, stat));
    EXPECT_EQ(stat.hp, 30);
    EXPECT_FALSE(m.GetAssistantLevelStat(0, stat));
    EXPECT_FALSE(m.GetAssistantLevelStat(4, stat));
}

TEST_F(LookupTest, OutOfRangeAnswersEmpty)
{
    // Skill 0 is a real row, so an id of 0 must not be read as no skill. Past the end, numbers
    // answer 0 and these name lookups answer null, which a caller has to check for.
    EXPECT_EQ(m.GetSkillCoolTime(0), 1500u);
    EXPECT_EQ(m.GetSkillCoolTime(1), 0u);
    EXPECT_EQ(m.GetSkillName(1), nullptr);
    EXPECT_EQ(m.GetCleanlinessBound(0), 0); // no nurturing rows
    EXPECT_EQ(m.GetLoyaltyBound(1), 0);
    EXPECT_EQ(m.GetCharacterFileName(1), nullptr);
    EXPECT_EQ(std::u16string(m.GetCharacterFileName(0)), u"assistant");
    EXPECT_EQ(m.GetHabitatName(2), nullptr);
    LotteryMachineInfo machine;
    // The mark -7 shows that a failed lookup leaves the output as it was.
    machine.gold = -7;
    EXPECT_FALSE(m.GetLotteryMachineInfo(2, machine)); // an unknown machine fails
    EXPECT_EQ(machine.gold, -7);
    EXPECT_TRUE(m.GetLotteryMachineInfo(1, machine));
    EXPECT_EQ(machine.gold, 100);
}

TEST_F(LookupTest, EnhancementAndCostumes)
{
    std::uint32_t material = 0;
    std::uint16_t next = 0;
    // Item 3 has max_level 3, so level 2 can still rise to 3 and level 3 is refused.
    EXPECT_TRUE(m.GetEnhancementInfo(3, 2, &material, &next));
    EXPECT_EQ(material, 4u);
    EXPECT_EQ(next, 3);
    EXPECT_FALSE(m.GetEnhancementInfo(3, 3, &material, &next));
    EXPECT_FALSE(m.GetEnhancementInfo(3, 0, nullptr, &next));
    std::vector<std::u16string> files{u"old"};
    EXPECT_TRUE(m.GetCostumeImageFiles(3, files));
    EXPECT_EQ(files, std::vector<std::u16string>{u"hat_img.png"});
    EXPECT_TRUE(m.IsCostumeItem(3));
    EXPECT_FALSE(m.IsCostumeItem(1));
}

TEST_F(LookupTest, DisplayTexts)
{
    std::u16string text;
    // Format text 1519 takes name, label, amount and currency. The sell form uses label 1518 and
    // shows the same 2010 that the sell price lookup gives for item 2; the other form uses label
    // 2000.
    EXPECT_TRUE(m.GetItemDescText(2, true, true, text));
    EXPECT_EQ(text, u"Bread: Sells for 2,010 gold"); // amounts are written with thousands marks
    EXPECT_TRUE(m.GetItemDescText(2, false, true, text));
    EXPECT_EQ(text, u"Bread: Price 0 gold"); // gold and cash both set: price 0
    EXPECT_FALSE(m.GetItemDescText(99, false, true, text));
    EXPECT_TRUE(m.GetEggDescText(4, text));
    EXPECT_EQ(text, u"An egg of Emberwing");
    EXPECT_TRUE(m.GetHabitatDescText(1, text));
    EXPECT_EQ(text, u"Home: Cave");
    EXPECT_TRUE(m.GetCashShopDescText(1, text));
    EXPECT_EQ(text, u"$4.99 for 500 cash");
    EXPECT_TRUE(m.GetCashShopDescText(2, text));
    EXPECT_EQ(text, u"$19.99 for 2,600 cash");
    EXPECT_TRUE(m.GetGoldShopDescText(1, text));
    EXPECT_EQ(text, u"$0.99 for 10,000 gold");
    EXPECT_FALSE(m.GetGoldShopDescText(2, text));
    EXPECT_EQ(cGameManager::GetEventFilePath(12), u"Events/event_12.pest");
}

// A dragon won takes the selected deck's first free place (leading a deck
// that has none) while the assistant's cost allows it; else it stays out.
TEST_F(LookupTest, AWonDragonSetsOutWhileTheSelectedDeckHasRoomForItsCost)
{
    using TestKit::Deck;
    struct Case {
        const char* what;
        std::vector<DeckSlot> deck; // deck 1 is the selected one
        std::uint16_t cost;
        std::int32_t place; // where it is seated, -1 when it stays out
        std::uint8_t leads;
    };
    // Dragon 7 costs 3 and the won dragon 11 costs 1, so beside it a limit of 4 is just enough and
    // 3 is not. The last two cases have a limit of 30, so that cost cannot be what keeps the
    // dragon out. The first case lists a free place of deck 2 ahead of deck 1, to show that
    // another deck's place is not taken.
    const Case cases[] = {
        {"an empty deck: it leads", {Deck(2, 0, 0), Deck(1, 0, 0), Deck(1, 1, 0)}, 3, 0, 1},
        {"beside the leader", {Deck(1, 0, 7, 1), Deck(1, 1, 0), Deck(1, 2, 0)}, 4, 1, 0},
        {"a leaderless deck", {Deck(1, 0, 0), Deck(1, 1, 8)}, 4, 0, 1},
        {"the cost spent", {Deck(1, 0, 7, 1), Deck(1, 1, 0)}, 3, -1, 0},
        {"no free place", {Deck(1, 0, 8, 1), Deck(1, 1, 9)}, 30, -1, 0},
        {"already in it", {Deck(1, 0, 11, 1), Deck(1, 1, 0)}, 30, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestKit::cTestUserData user;
        // The types set the costs through pet_info: type 4 costs 3 and type 5 costs 1.
        for (const auto& [id, type] : {std::pair{7u, 4}, std::pair{8u, 5}, std::pair{9u, 5}, std::pair{11u, 5}}) {
            DragonInfo dragon;
            dragon.id = id;
            dragon.type = static_cast<decltype(dragon.type)>(type);
            ASSERT_TRUE(user.AddDragonInfo(dragon));
        }
        AssistantInfo assistant;
        assistant.maximum_cost = c.cost;
        user.SetAssistantRecord(assistant);
        ASSERT_TRUE(user.SetSelDeckID(1));
        user.SetUserDeckList(c.deck);
        std::vector<DeckSlot> seated;
        ASSERT_EQ(user.SeatWonDragon(11, m, seated), c.place >= 0);
        if (c.place < 0) {
            EXPECT_TRUE(seated.empty());
            continue;
        }
        // The selected deck's places only, the won dragon in the first free one.
        std::vector<DeckSlot> expected;
        for (DeckSlot slot : c.deck) {
            if (slot.deck_id != 1) {
                continue;
            }
            if (slot.deck_index == c.place) {
                slot = Deck(1, slot.deck_index, 11, c.leads);
            }
            expected.push_back(slot);
        }
        EXPECT_EQ(seated, expected);
    }
}
