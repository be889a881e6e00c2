// Monster, loot, skill-value and passive-skill rules on a scripted generator.

#include "gamedata/BattleValues.h"

#include "framework/testkit/ScriptedRandom.h"

#include <gtest/gtest.h>

using namespace Lumra;
using Lumra::TestKit::cScriptedRandom;

namespace {

// Each drop is a rate followed by an item id. Tests that do not look at gold or regions leave them
// at their defaults.
std::unique_ptr<MonsterInfo> Monster(std::uint32_t id, std::vector<MonsterDrop> drops, std::int32_t gold = 0,
                                     std::vector<std::uint16_t> regions = {})
{
    auto m = std::make_unique<MonsterInfo>();
    m->id = id;
    m->drops = std::move(drops);
    m->gold = gold;
    for (std::uint16_t r : regions) {
        m->regions.push_back({100, r});
    }
    return m;
}

// Only the flags decide whether the id is looked up as a monster, so passing a dragon flag gives a
// slot that the monster rules must pass over.
BattleMonsterEntry MonsterSlot(std::uint32_t monsterId, std::uint32_t flags = kBattleMonster)
{
    BattleMonsterEntry e;
    e.id = monsterId;
    e.flags = flags;
    return e;
}

// Skills by position: the skill id is the index.
SkillTable Skills(std::initializer_list<std::pair<std::uint32_t, std::int32_t>> typeAndDamage)
{
    SkillTable t;
    for (const auto& [type, damage] : typeAndDamage) {
        SkillInfo s;
        // The size is read before the push, so the first skill gets id 0 and each id equals its
        // index. An id equal to the table's size or above is therefore a skill outside the table.
        s.id = static_cast<std::uint32_t>(t.size());
        s.type = type;
        s.damage = damage;
        t.push_back(s);
    }
    return t;
}

// Sets only what the damage formula reads. The unit has no skills or skill levels until a test
// adds them.
BattleUnit Unit(std::uint32_t striking, std::uint32_t defensive, std::uint32_t element)
{
    BattleUnit u;
    u.status.striking_power = striking;
    u.status.defensive_power = defensive;
    u.attribute = element;
    return u;
}

DragonSkill Has(std::uint32_t skillId)
{
    DragonSkill s;
    s.skill_id = skillId;
    return s;
}

} // namespace

// Each rate takes as many places as its number, in list order: item 7 has 0 to 29, item 8 has 30
// to 49, and 50 to 99 give nothing. Draw 129 wraps to 29 and gives item 7.
TEST(MonsterDrops, RatesFillAPoolOfAHundredPlaces)
{
    MonsterTable monsters;
    monsters.push_back(Monster(1, {{30, 7}, {20, 8}}));
    const struct {
        int draw;
        std::vector<ItemPair> expected;
    } cases[] = {
        {0, {{7, 1}}}, {29, {{7, 1}}}, {30, {{8, 1}}}, {49, {{8, 1}}}, {50, {}}, {99, {}}, {129, {{7, 1}}},
    };
    for (const auto& c : cases) {
        cScriptedRandom rng{c.draw};
        // The list starts with an unrelated item, so the comparison also shows that old contents
        // are replaced and not added to.
        std::vector<ItemPair> out{{99, 9}};
        ASSERT_TRUE(RollMonsterDrops(monsters, {MonsterSlot(1)}, {}, out, rng));
        EXPECT_EQ(out, c.expected) << "draw " << c.draw;
        EXPECT_TRUE(rng.Exhausted());
    }
}

// The middle slot holds id 9, which is not in the table, under a dragon flag. If it were treated
// as a monster, the call would fail as in UnknownMonsterFails.
TEST(MonsterDrops, AtMostOneItemPerBattleInSlotOrder)
{
    MonsterTable monsters;
    monsters.push_back(Monster(1, {{50, 7}}));
    monsters.push_back(Monster(2, {{50, 8}}));
    const std::vector<BattleMonsterEntry> battle{MonsterSlot(1), MonsterSlot(9, kBattleOwnDragon), MonsterSlot(2)};

    cScriptedRandom both{10, 10};
    std::vector<ItemPair> out;
    ASSERT_TRUE(RollMonsterDrops(monsters, battle, {}, out, both));
    EXPECT_EQ(out, (std::vector<ItemPair>{{7, 1}}));
    EXPECT_EQ(both.Count(), 1u); // the rolls end with the first item

    // Draw 60 misses the rate of 50 for the first monster, so the second monster gets its own
    // draw, and 10 gives item 8.
    cScriptedRandom secondOnly{60, 10}; // the dragon's slot takes no draw
    ASSERT_TRUE(RollMonsterDrops(monsters, battle, {}, out, secondOnly));
    EXPECT_EQ(out, (std::vector<ItemPair>{{8, 1}}));
    EXPECT_TRUE(secondOnly.Exhausted());
}

TEST(MonsterDrops, RequiredItemsAlwaysDropAndRatesAboveAHundredAreWeights)
{
    MonsterTable monsters;
    monsters.push_back(Monster(1, {{5, 7}, {0, 11}}));
    monsters.push_back(Monster(2, {{80, 7}, {40, 8}}));
    monsters.push_back(Monster(3, {{2000000000, 7}})); // walked, never built
    std::vector<ItemPair> out;

    // Draw 99 lies far beyond the rate of 5, so item 7 can come out only because it is in the list
    // of required items. Item 11 has rate 0 and does not appear.
    cScriptedRandom wanted{99};
    ASSERT_TRUE(RollMonsterDrops(monsters, {MonsterSlot(1)}, {{7, 3}}, out, wanted));
    EXPECT_EQ(out, (std::vector<ItemPair>{{7, 1}}));

    // The rates add up to 120, so the pool grows to 120 places and 119 is the last place of item
    // 8. With a pool of 100 the draw would wrap to 19 and give item 7.
    cScriptedRandom weights{119};
    ASSERT_TRUE(RollMonsterDrops(monsters, {MonsterSlot(2)}, {}, out, weights));
    EXPECT_EQ(out, (std::vector<ItemPair>{{8, 1}}));

    cScriptedRandom huge{32767};
    ASSERT_TRUE(RollMonsterDrops(monsters, {MonsterSlot(3)}, {}, out, huge));
    EXPECT_EQ(out, (std::vector<ItemPair>{{7, 1}}));
}

// The known monster has no drops, so the failure of the first call comes from id 4. With an empty
// table a monster slot fails, while a dragon slot succeeds because its id is not looked up.
TEST(MonsterDrops, UnknownMonsterFails)
{
    MonsterTable monsters;
    monsters.push_back(Monster(1, {}));
    cScriptedRandom rng{50};
    std::vector<ItemPair> out;
    EXPECT_FALSE(RollMonsterDrops(monsters, {MonsterSlot(1), MonsterSlot(4)}, {}, out, rng));
    EXPECT_FALSE(RollMonsterDrops(MonsterTable{}, {MonsterSlot(1)}, {}, out, rng));
    EXPECT_TRUE(RollMonsterDrops(MonsterTable{}, {MonsterSlot(1, kBattleOwnDragon)}, {}, out, rng));
}

// Gold is the base plus a draw modulo an eighth of the base. Unlike the drop roll, an unknown
// monster adds nothing here and is not a failure, and slots that are not monsters are ignored.
TEST(MonsterGold, SpreadOfAnEighthAndNoDrawBelowEight)
{
    MonsterTable monsters;
    monsters.push_back(Monster(1, {}, 7));
    monsters.push_back(Monster(2, {}, 80));
    monsters.push_back(Monster(3, {}, -40));

    // An eighth of 7 is 0 and an eighth of -40 is negative; neither can serve as a range for a
    // draw, so both are added unchanged.
    cScriptedRandom none;
    EXPECT_EQ(CalcMonsterGold(
                  monsters, {MonsterSlot(1), MonsterSlot(3), MonsterSlot(404), MonsterSlot(2, kBattleOwnDragon)}, none),
              7 - 40);
    EXPECT_EQ(none.Count(), 0u);

    // For 80 the spread is 10: draw 9 gives 89, and 13 wraps to 3 and gives 83. The monster with 7
    // gold between them takes no draw, so the script has two values for three monsters.
    cScriptedRandom rng{9, 13};
    EXPECT_EQ(CalcMonsterGold(monsters, {MonsterSlot(2), MonsterSlot(1), MonsterSlot(2)}, rng), 89 + 7 + 83);
    EXPECT_TRUE(rng.Exhausted());
}

// The candidates for region 2 keep the order of the table, so draw 0 picks monster 10 and draw 1
// picks monster 12. Draw 5 is past the end of the candidates and wraps to 12 again, which shows
// that one monster may fill several slots. Monster 11 lives only in region 3 and is left out.
TEST(RandomMonsters, SlotsDrawnAmongTheRegionsMonsters)
{
    MonsterTable monsters;
    monsters.push_back(Monster(10, {}, 0, {1, 2}));
    monsters.push_back(Monster(11, {}, 0, {3}));
    monsters.push_back(Monster(12, {}, 0, {2, 2}));

    cScriptedRandom rng{1, 0, 5};
    std::vector<BattleMonsterEntry> out;
    ASSERT_TRUE(PickRandomMonsters(monsters, 2, 3, out, rng));
    ASSERT_EQ(out.size(), 3u);
    const std::uint32_t ids[] = {12, 10, 12};
    for (std::uint8_t i = 0; i < 3; ++i) {
        // Every other field must keep its default, since whole entries are compared.
        BattleMonsterEntry expected;
        expected.id = ids[i];
        expected.flags = kBattleMonster;
        expected.position = i;
        EXPECT_EQ(out[i], expected);
    }

    // Region 7 has no monsters, so there is no range to draw from. The call fails before any draw
    // and the caller's list keeps its entry.
    cScriptedRandom unused;
    out = {MonsterSlot(99)};
    EXPECT_FALSE(PickRandomMonsters(monsters, 7, 2, out, unused));
    EXPECT_EQ(out.size(), 1u);
    EXPECT_EQ(unused.Count(), 0u);
}

// The elements form a ring: 2 is strong against 1, 3 against 2 and 1 against 3. The strong side
// doubles and the weak side halves, while equal elements and values outside 1 to 3 leave the
// damage alone. The factors are exact in binary, so they can be compared without a tolerance.
TEST(SkillValue, ElementTable)
{
    const struct {
        std::uint32_t attacker, defender;
        float factor;
    } cases[] = {
        {1, 1, 1.0f}, {1, 2, 0.5f}, {2, 3, 0.5f}, {3, 1, 0.5f}, {3, 2, 2.0f},
        {2, 1, 2.0f}, {1, 3, 2.0f}, {0, 1, 1.0f}, {4, 2, 1.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ElementFactor(c.attacker, c.defender), c.factor) << c.attacker << " vs " << c.defender;
    }
}

// The call takes the defender before the attacker, and swapping them still compiles. The element
// factor is applied last, to the bonus as well: with draw 3 the sum is 203, which becomes 406 for
// element 1 on 3 and 101.5 for 3 on 1.
TEST(SkillValue, DamageRuleWithElementsAndBonus)
{
    // Skill 0 deals damage (type 1) at 100 %: base 40; x = (40 + 40) x 2.5 - 100 = 100.
    const SkillTable skills = Skills({{kSkillPassive1, 100}, {kSkillNoDamage, 0}});
    const struct {
        std::uint32_t attackerElement, defenderElement;
        int draw;
        float value;
    } cases[] = {
        {1, 1, 3, 203.0f},  // 2 x 100 + bonus 3
        {1, 1, 1, 202.0f},  // a bonus below 2 is raised to 2
        {1, 1, 13, 203.0f}, // rand() % (40 / 4): 13 gives 3
        {1, 3, 3, 406.0f},  {3, 1, 3, 101.5f}, {2, 1, 5, 410.0f},
    };
    for (const auto& c : cases) {
        const BattleUnit attacker = Unit(40, 0, c.attackerElement);
        const BattleUnit defender = Unit(0, 100, c.defenderElement);
        cScriptedRandom rng{c.draw};
        EXPECT_FLOAT_EQ(CalcSkillValue(skills, 0, defender, attacker, rng), c.value) << c.draw;
        EXPECT_TRUE(rng.Exhausted());
    }

    // A strong defence leaves the bonus alone.
    cScriptedRandom rng{0};
    // Here x = 80 x 2.5 - 1000 is negative and counts as 0, so the defence cannot turn the result
    // negative. Draw 0 is raised to 2, which is the whole value.
    EXPECT_FLOAT_EQ(CalcSkillValue(skills, 0, Unit(0, 1000, 1), Unit(40, 0, 1), rng), 2.0f);

    // A defender holding a type-0x80000 skill takes nothing, and nothing is drawn.
    BattleUnit shielded = Unit(0, 0, 1);
    shielded.skills.push_back(Has(1));
    cScriptedRandom none;
    EXPECT_FLOAT_EQ(CalcSkillValue(skills, 0, shielded, Unit(500, 0, 3), none), 0.0f);
    EXPECT_EQ(none.Count(), 0u);
}

TEST(SkillValue, OtherTypesAndOutOfTableSkills)
{
    // Type 0x20 at 50 %: base floor(0.5 x 40 + 0.5) = 20, value (40 + 20) x 5 + bonus.
    const SkillTable skills = Skills({{kSkillType20, 50}, {0, 100}});
    // The bonus range is 40 / 4 = 10, so 7 is added as it is to 300 and 1 is raised to 2. Both
    // calls share one script and use it in order.
    cScriptedRandom rng{7, 1};
    EXPECT_FLOAT_EQ(CalcSkillValue(skills, 0, Unit(0, 0, 1), Unit(40, 0, 1), rng), 307.0f);
    EXPECT_FLOAT_EQ(CalcSkillValue(skills, 0, Unit(0, 0, 1), Unit(40, 0, 1), rng), 302.0f);

    // Striking power 0: rand() % 1 is 0, raised to 2.
    cScriptedRandom zero{12345};
    EXPECT_FLOAT_EQ(CalcSkillValue(skills, 1, Unit(0, 0, 1), Unit(0, 0, 1), zero), 2.0f);

    // The table has two skills, so id 2 is the first one outside it. The value is 0 without even
    // the minimum bonus, and no draw is spent.
    cScriptedRandom none;
    EXPECT_FLOAT_EQ(CalcSkillValue(skills, 2, Unit(0, 0, 1), Unit(40, 0, 1), none), 0.0f);
    EXPECT_EQ(none.Count(), 0u);
}

// The skill is found through the attacker's levelled skills and not handed in by the caller. Id 0
// has another type and id 7 is passed over, so id 1 at 50 % is used. Had id 2 at 900 % been taken,
// the base would be 360 and the result 3808.
TEST(SkillValue, Type2000UsesTheAttackersFirstSuchSkill)
{
    const SkillTable skills = Skills({{kSkillPassive1, 300}, {kSkillType2000, 50}, {kSkillType2000, 900}});
    BattleUnit attacker = Unit(40, 0, 2);
    attacker.skill_levels = {{0, 1}, {2 + 5, 1}, {1, 1}, {2, 1}}; // id 7 is outside the table
    // base 20: x = (40 + 20) x 2.5 - 50 = 100; v = 200 + 4; element 2 on 1 doubles.
    cScriptedRandom rng{4};
    EXPECT_FLOAT_EQ(CalcType2000SkillValue(skills, Unit(0, 50, 1), attacker, rng), 408.0f);

    attacker.skill_levels = {{0, 1}};
    cScriptedRandom none;
    EXPECT_FLOAT_EQ(CalcType2000SkillValue(skills, Unit(0, 50, 1), attacker, none), 0.0f);
    EXPECT_EQ(none.Count(), 0u);
}

// The odds are 1 in 18 / level for the first type and 1 in 6 / level for 4000000, in whole
// numbers, and a draw fires when it divides evenly. At level 3 that is 1 in 6, so 12 fires and 13
// does not. Above 18 or 6 the quotient is 0, which leaves no range to draw from, so the roll fails
// without a draw.
TEST(PassiveSkills, RollsUseTheFirstLevelledSkillOfTheType)
{
    const SkillTable skills = Skills({{kSkillPassive1, 0}, {kSkillPassive4000000, 0}, {kSkillPassive100000, 0}});
    const struct {
        const char* name;
        bool (*roll)(const SkillTable&, const BattleUnit&, cRandomSource&);
        std::uint32_t skill;
        std::uint8_t level;
        int draw;
        bool fires;
        std::size_t draws;
    } cases[] = {
        {"1 at level 3: 1 in 6", RollPassive1, 0, 3, 12, true, 1},
        {"1 at level 3, miss", RollPassive1, 0, 3, 13, false, 1},
        {"1 at level 18: always", RollPassive1, 0, 18, 32767, true, 1},
        {"1 above level 18: never, no draw", RollPassive1, 0, 19, 0, false, 0},
        {"4000000 at level 2: 1 in 3", RollPassive4000000, 1, 2, 3, true, 1},
        {"4000000 at level 2, miss", RollPassive4000000, 1, 2, 4, false, 1},
        {"4000000 above level 6: never", RollPassive4000000, 1, 7, 0, false, 0},
        {"none of the type", RollPassive4000000, 0, 3, 0, false, 0},
    };
    for (const auto& c : cases) {
        BattleUnit unit;
        unit.skill_levels = {{c.skill, 0}, {c.skill, c.level}}; // a level-0 entry is passed over
        cScriptedRandom rng{c.draw};
        EXPECT_EQ(c.roll(skills, unit, rng), c.fires) << c.name;
        EXPECT_EQ(rng.Count(), c.draws) << c.name;
    }
}

// This roll walks the list of skills and takes the level from the entry with the same index,
// unlike the rolls above, which search the levels by skill id. Position 0 has level 0 and position
// 1 another type, so position 2 decides with level 9: 18 / 9 = 2, so 4 fires and 5 misses.
TEST(PassiveSkills, Roll100000TakesTheLevelAtTheSkillsPosition)
{
    const SkillTable skills = Skills({{0, 0}, {kSkillPassive100000, 0}});
    BattleUnit unit;
    unit.skills = {Has(1), Has(0), Has(1), Has(1)};
    unit.skill_levels = {{1, 0}, {0, 5}, {1, 9}}; // the last skill has no level entry
    cScriptedRandom hit{4};
    EXPECT_TRUE(RollPassive100000(skills, unit, hit)); // level 9: 1 in 2
    cScriptedRandom miss{5};
    EXPECT_FALSE(RollPassive100000(skills, unit, miss));

    // Only position 0 has a level now, and it is 0. The later skills have no entry to read, so
    // nothing qualifies and nothing is drawn.
    unit.skill_levels = {{1, 0}};
    cScriptedRandom none;
    EXPECT_FALSE(RollPassive100000(skills, unit, none));
    EXPECT_EQ(none.Count(), 0u);
}

TEST(PassiveSkills, PresenceTestsAndDamageMultiplier)
{
    const SkillTable skills = Skills({{kSkillPassive4000000, 0},
                                      {kSkillPassive100000, 0},
                                      {kSkillType40, 0},
                                      {kSkillDamageBoost, 0},
                                      {kSkillDamageBoost | 1, 0}});
    // Skill 0 alone satisfies the test and the unrelated skill 2 does not disturb it, but skill 1
    // of type 100000 cancels it.
    EXPECT_TRUE(HasPassive4000000Only(skills, {Has(0), Has(2)}));
    EXPECT_FALSE(HasPassive4000000Only(skills, {Has(0), Has(1)}));
    EXPECT_FALSE(HasPassive4000000Only(skills, {Has(2)}));
    EXPECT_TRUE(HasSkillOfType(skills, {Has(9), Has(2)}, kSkillType40));
    // Asking for type 0 matters because an id outside the table must not pass for a skill whose
    // type is 0.
    EXPECT_FALSE(HasSkillOfType(skills, {Has(9)}, 0)); // outside the table is no skill

    for (std::uint32_t attack : {1u, 2u, 4u, 0x2000u}) {
        EXPECT_EQ(GetDamageMultiplier(skills, attack, {Has(3)}), 1.5f) << attack;
        EXPECT_EQ(GetDamageMultiplier(skills, attack, {Has(4)}), 1.0f) << attack; // type must equal 0x400
    }
    EXPECT_EQ(GetDamageMultiplier(skills, 8, {Has(3)}), 1.0f);
}

TEST(PassiveSkills, PartyBonusesFromTheLeaderAndTheSecondParty)
{
    const SkillTable skills = Skills({{kSkillHpBonus, 10},
                                      {kSkillStrikeBonus | kSkillDefenceBonus, 20},
                                      {kSkillAgilityBonus, 50},
                                      {kSkillMpBonus, 100},
                                      {kSkillPassive1, 100}});
    auto dragon = [](std::int32_t hp, std::uint32_t power, std::vector<DragonSkill> skills) {
        DragonInfo d;
        d.status.current_hp = hp;
        d.status.max_hp = hp;
        d.status.current_mp = 30;
        d.status.max_mp = 30;
        d.status.striking_power = power;
        d.status.defensive_power = power;
        d.status.agility = power;
        d.skills = std::move(skills);
        return d;
    };
    std::vector<DragonInfo> party{dragon(100, 10, {Has(0), Has(1), Has(4)}), dragon(7, 3, {Has(3)})};
    std::vector<DragonInfo> borrowed{dragon(50, 4, {Has(2)})};
    bool changed = false;
    // The 0 is the leader's index in the first party. The leader brings the hp, strike and defence
    // bonuses, and the borrowed dragon brings agility.
    ASSERT_TRUE(ApplyPassiveSkills(skills, party, 0, &borrowed, changed));
    EXPECT_TRUE(changed);
    // hp x 1.1, strike and defence x 1.2, agility x 1.5; the second dragon's mp skill is no source.
    EXPECT_EQ(party[0].status.max_hp, 110);
    EXPECT_EQ(party[0].status.current_hp, 110);
    EXPECT_EQ(party[0].status.max_mp, 30);
    EXPECT_EQ(party[0].status.striking_power, 12u);
    EXPECT_EQ(party[0].status.defensive_power, 12u);
    EXPECT_EQ(party[0].status.agility, 15u);
    EXPECT_EQ(party[1].status.max_hp, 8); // 7.7 + 0.5, floor
    EXPECT_EQ(party[1].status.striking_power, 4u);
    EXPECT_EQ(party[1].status.agility, 5u); // 4.5 + 0.5
    EXPECT_EQ(borrowed[0].status.max_hp, 55);
    EXPECT_EQ(borrowed[0].status.agility, 6u);

    // Skill 4 is not a party bonus, so nothing applies. The flag still holds true from the call
    // before, so this also checks that it is reset, and that the second party may be null.
    std::vector<DragonInfo> plain{dragon(100, 10, {Has(4)})};
    const std::vector<DragonInfo> before = plain;
    ASSERT_TRUE(ApplyPassiveSkills(skills, plain, 0, nullptr, changed));
    EXPECT_FALSE(changed);
    EXPECT_EQ(plain, before);

    // Index 1 is outside a party of one. The call fails and still clears the flag that was set
    // just before.
    changed = true;
    EXPECT_FALSE(ApplyPassiveSkills(skills, plain, 1, nullptr, changed));
    EXPECT_FALSE(changed);
}
