/*
 * Computes the numbers of a battle from the skill and monster tables: damage, chance rolls,
 * passive bonuses, and the monsters met with their drops and gold. Skill ids are positions in the
 * skill table, while monsters are searched by id. Both damage paths share one rule, and the
 * passive rolls share one chance formula. No state is kept between calls; randomness comes from
 * the caller's source. Several early exits take no draw, so changing the order of checks and draws
 * changes every later result for the same random sequence.
 */
#include "gamedata/BattleValues.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Lumra {

namespace {

// Converting a floating-point value outside the target's range is undefined in C++, so the limits
// are tested first. As int32, 3e9 gives 2147483647; as uint32, -1 gives 0. Values in between lose
// their fraction.
template <typename T> T ClampTo(double v)
{
    if (!(v >= static_cast<double>(std::numeric_limits<T>::min()))) { // NaN too
        return std::numeric_limits<T>::min();
    }
    if (v >= static_cast<double>(std::numeric_limits<T>::max())) {
        return std::numeric_limits<T>::max();
    }
    return static_cast<T>(v);
}

// floor(value x factor + 0.5) in single precision, held in the value's range.
template <typename T> T Scale(T value, float factor)
{
    // A value of 101 with factor 1.5 gives 151.5, plus 0.5 is 152, so halves round up.
    return ClampTo<T>(std::floor(static_cast<float>(value) * factor + 0.5f));
}

// The id is used as an index and is not compared with anything in the entry. The pointer leads
// into the table and lives only as long as the table is unchanged.
const SkillInfo* SkillAt(const SkillTable& skills, std::uint32_t skillId)
{
    return skillId < skills.size() ? &skills[skillId] : nullptr;
}

// floor(damage / 100 x striking power + 0.5), computed in floats.
std::int32_t SkillBase(const SkillInfo& skill, std::uint32_t strikingPower)
{
    const float p = static_cast<float>(strikingPower);
    // Damage is a percentage of striking power: 150 with power 200 gives 300.
    return ClampTo<std::int32_t>(std::floor(static_cast<float>(skill.damage) / 100.0f * p + 0.5f));
}

// rand() % max(P / 4, 1), raised to at least 2.
int RandomBonus(std::uint32_t strikingPower, cRandomSource& rng)
{
    // Power 40 gives a quarter of 10, so r is 0 to 9 and the bonus 2 to 9. Below power 16 the
    // bonus is 2 whatever is drawn, but the draw is still taken.
    const std::uint32_t quarter = strikingPower / 4;
    const std::uint32_t divisor = quarter > 1 ? quarter : 1;
    const int r = static_cast<int>(static_cast<std::uint32_t>(rng.Next()) % divisor);
    return r > 2 ? r : 2;
}

// With striking power 100, base 50 and defence 75, x is 150 x 2.5 - 75 = 300, and v is 600 plus a
// bonus of 2 to 24. The element factor then scales the whole sum, bonus included.
float DamageRule(const SkillTable& skills, const BattleUnit& defender, const BattleUnit& attacker, std::int32_t base,
                 cRandomSource& rng)
{
    // Tested before RandomBonus, so an immune defender costs no draw.
    if (HasSkillOfType(skills, defender.skills, kSkillNoDamage)) {
        return 0.0f;
    }
    const float x = (static_cast<float>(attacker.status.striking_power) + static_cast<float>(base)) * 2.5f -
                    static_cast<float>(defender.status.defensive_power);
    const int bonus = RandomBonus(attacker.status.striking_power, rng);
    // Defence can cancel the attack but not the bonus: when x is negative, the bonus alone
    // remains.
    const float v = std::max(x, 0.0f) * 2.0f + static_cast<float>(bonus);
    return v * ElementFactor(attacker.attribute, defender.attribute);
}

// One roll of chance 1 in (n / level); a quotient of 0 would divide by zero,
// so such a level never fires and takes no draw.
bool RollOneIn(std::uint32_t n, std::uint8_t level, cRandomSource& rng)
{
    // With n 18, level 5 gives 18 / 5 = 3, a chance of 1 in 3; levels 10 to 18 give 1 and always
    // fire; level 19 gives 0. The level must not be 0, which both callers check.
    const std::uint32_t divisor = n / level;
    if (divisor == 0) {
        return false;
    }
    return static_cast<std::uint32_t>(rng.Next()) % divisor == 0;
}

bool RollFirstLevelled(const SkillTable& skills, const BattleUnit& unit, std::uint32_t type, std::uint32_t n,
                       cRandomSource& rng)
{
    for (const SkillLevel& entry : unit.skill_levels) {
        if (SkillType(skills, entry.skill_id) == type && entry.level != 0) {
            // Only the first entry of this type with a level above 0 rolls. If it fails, later
            // entries get no second chance.
            return RollOneIn(n, entry.level, rng);
        }
    }
    return false;
}

} // namespace

const MonsterInfo* FindMonster(const MonsterTable& monsters, std::uint32_t monsterId)
{
    // The table may hold null places, which are skipped; the first monster with the id wins.
    for (const std::unique_ptr<MonsterInfo>& monster : monsters) {
        if (monster && monster->id == monsterId) {
            return monster.get();
        }
    }
    return nullptr;
}

std::uint32_t SkillType(const SkillTable& skills, std::uint32_t skillId)
{
    const SkillInfo* skill = SkillAt(skills, skillId);
    // An unknown id gives 0, the same as a skill whose type is 0.
    return skill ? skill->type : 0;
}

bool PickRandomMonsters(const MonsterTable& monsters, std::uint16_t regionId, std::uint32_t count,
                        std::vector<BattleMonsterEntry>& out, cRandomSource& rng)
{
    std::vector<std::uint32_t> candidates;
    for (const std::unique_ptr<MonsterInfo>& monster : monsters) {
        if (!monster) {
            continue;
        }
        const bool lives = std::any_of(monster->regions.begin(), monster->regions.end(),
                                       [&](const MonsterRegion& r) { return r.region_id == regionId; });
        if (lives) {
            candidates.push_back(monster->id);
        }
    }
    // Also keeps the remainder below from dividing by zero. The output list is left as it was.
    if (candidates.empty()) {
        return false;
    }
    out.assign(count, BattleMonsterEntry{});
    for (std::uint32_t i = 0; i < count; ++i) {
        BattleMonsterEntry& slot = out[i];
        // Candidates are not used up, so the same monster can appear more than once.
        slot.id = candidates[static_cast<std::uint32_t>(rng.Next()) % candidates.size()];
        slot.flags = kBattleMonster;
        slot.position = static_cast<std::uint8_t>(i);
    }
    return true;
}

// Gives at most one item for the whole battle: the first monster to yield one ends the search. The
// result is false only when a monster entry has an unknown id, and the output list is then empty;
// true with an empty list means that nothing dropped.
bool RollMonsterDrops(const MonsterTable& monsters, const std::vector<BattleMonsterEntry>& entries,
                      const std::vector<ItemPair>& required, std::vector<ItemPair>& out, cRandomSource& rng)
{
    out.clear();
    for (const BattleMonsterEntry& entry : entries) {
        if (!(entry.flags & kBattleMonster)) {
            continue;
        }
        const MonsterInfo* monster = FindMonster(monsters, entry.id);
        if (!monster) {
            return false;
        }
        // The pool holds every item id `rate` times in list order, then empty
        // places up to 100. It is walked rather than built: rates are content.
        std::vector<MonsterDrop> drops = monster->drops;
        std::uint64_t filled = 0;
        for (MonsterDrop& drop : drops) {
            const bool wanted = std::any_of(required.begin(), required.end(),
                                            [&](const ItemPair& p) { return p.item_id == drop.item_id; });
            if (wanted) {
                // Changes the local copy, not the monster table. This makes the item likely but
                // not certain: beside another drop of rate 50 the pool is 150, so it comes up 2
                // times in 3.
                drop.rate = 100;
            }
            if (drop.rate > 0) {
                filled += static_cast<std::uint64_t>(drop.rate);
            }
        }
        // Rates 30 and 20 fill 50 places of 100: places 0 to 29 give the first item, 30 to 49 the
        // second and 50 to 99 nothing.
        const std::uint64_t poolSize = std::max<std::uint64_t>(filled, 100);
        std::uint64_t place = static_cast<std::uint64_t>(rng.Next()) % poolSize;
        std::uint32_t drawn = 0;
        for (const MonsterDrop& drop : drops) {
            // Must skip the same drops as the count above, or places and pool size would disagree.
            if (drop.rate <= 0) {
                continue;
            }
            if (place < static_cast<std::uint64_t>(drop.rate)) {
                drawn = drop.item_id;
                break;
            }
            // Makes place relative to the next drop: with rates 30 and 20, place 35 becomes 5 and
            // falls into the second.
            place -= static_cast<std::uint64_t>(drop.rate);
        }
        if (drawn != 0) {
            out.push_back({drawn, 1});
            return true;
        }
    }
    return true;
}

// Each monster gives its gold plus a draw modulo an eighth of it: 80 gold adds a remainder by 10.
// Below 8 gold there is no spread and no draw, and an unknown id adds nothing.
std::int32_t CalcMonsterGold(const MonsterTable& monsters, const std::vector<BattleMonsterEntry>& entries,
                             cRandomSource& rng)
{
    // Summed in 64 bits so that many rich monsters cannot overflow; the limit is applied once at
    // the end.
    std::int64_t total = 0;
    for (const BattleMonsterEntry& entry : entries) {
        if (!(entry.flags & kBattleMonster)) {
            continue;
        }
        const MonsterInfo* monster = FindMonster(monsters, entry.id);
        const std::int32_t gold = monster ? monster->gold : 0;
        const std::int32_t spread = gold / 8;
        total += gold;
        if (spread > 0) {
            total += rng.Next() % spread;
        }
    }
    return ClampTo<std::int32_t>(static_cast<double>(total));
}

// Attributes 1, 2 and 3 form a ring: 2 is strong against 1, 3 against 2 and 1 against 3, doubling
// the damage, and the reverse halves it. Any other pair is neutral.
float ElementFactor(std::uint32_t attacker, std::uint32_t defender)
{
    if (attacker == defender) {
        return 1.0f;
    }
    if ((attacker == 1 && defender == 2) || (attacker == 2 && defender == 3) || (attacker == 3 && defender == 1)) {
        return 0.5f;
    }
    if ((attacker == 3 && defender == 2) || (attacker == 2 && defender == 1) || (attacker == 1 && defender == 3)) {
        return 2.0f;
    }
    return 1.0f;
}

float CalcSkillValue(const SkillTable& skills, std::uint32_t skillId, const BattleUnit& defender,
                     const BattleUnit& attacker, cRandomSource& rng)
{
    const SkillInfo* skill = SkillAt(skills, skillId);
    if (!skill) {
        return 0.0f;
    }
    const std::uint32_t power = attacker.status.striking_power;
    const std::int32_t base = SkillBase(*skill, power);
    // Any damage bit selects the damage rule. Other skills ignore defence and elements: power 100
    // with base 50 gives 750 plus the bonus.
    if (skill->type & kSkillDamageMask) {
        return DamageRule(skills, defender, attacker, base, rng);
    }
    const int bonus = RandomBonus(power, rng);
    return (static_cast<float>(power) + static_cast<float>(base)) * 5.0f + static_cast<float>(bonus);
}

float CalcType2000SkillValue(const SkillTable& skills, const BattleUnit& defender, const BattleUnit& attacker,
                             cRandomSource& rng)
{
    for (const SkillLevel& entry : attacker.skill_levels) {
        const SkillInfo* skill = SkillAt(skills, entry.skill_id);
        // The whole type must match, not just a bit. The first such entry is used, and its level
        // plays no part.
        if (skill && skill->type == kSkillType2000) {
            return DamageRule(skills, defender, attacker, SkillBase(*skill, attacker.status.striking_power), rng);
        }
    }
    return 0.0f;
}

bool RollPassive1(const SkillTable& skills, const BattleUnit& unit, cRandomSource& rng)
{
    // Level 3 fires 1 time in 6.
    return RollFirstLevelled(skills, unit, kSkillPassive1, 18, rng);
}

bool RollPassive4000000(const SkillTable& skills, const BattleUnit& unit, cRandomSource& rng)
{
    // Level 3 fires 1 time in 2, and levels above 6 never do.
    return RollFirstLevelled(skills, unit, kSkillPassive4000000, 6, rng);
}

bool RollPassive100000(const SkillTable& skills, const BattleUnit& unit, cRandomSource& rng)
{
    // The level of a skill list entry is the skill levels' entry at the same position.
    for (std::size_t i = 0; i < unit.skills.size(); ++i) {
        // The level list may be shorter than the skill list; a missing level counts as 0, and the
        // search goes on.
        const std::uint8_t level = i < unit.skill_levels.size() ? unit.skill_levels[i].level : 0;
        if (SkillType(skills, unit.skills[i].skill_id) == kSkillPassive100000 && level != 0) {
            return RollOneIn(18, level, rng);
        }
    }
    return false;
}

bool HasSkillOfType(const SkillTable& skills, const std::vector<DragonSkill>& list, std::uint32_t type)
{
    // Types are compared whole, so a skill with further bits set does not match. An unknown skill
    // id matches no type, not even 0.
    return std::any_of(list.begin(), list.end(), [&](const DragonSkill& s) {
        const SkillInfo* skill = SkillAt(skills, s.skill_id);
        return skill && skill->type == type;
    });
}

bool HasPassive4000000Only(const SkillTable& skills, const std::vector<DragonSkill>& list)
{
    return HasSkillOfType(skills, list, kSkillPassive4000000) && !HasSkillOfType(skills, list, kSkillPassive100000);
}

float GetDamageMultiplier(const SkillTable& skills, std::uint32_t attackType, const std::vector<DragonSkill>& list)
{
    const bool boosted = attackType == 1 || attackType == 2 || attackType == 4 || attackType == kSkillType2000;
    return boosted && HasSkillOfType(skills, list, kSkillDamageBoost) ? 1.5f : 1.0f;
}

// Only party[index] and the dragons in second give bonuses, but every dragon in both lists
// receives them. It returns false only for a bad index; changed tells whether any bonus skill was
// found. Results overwrite the status, so a second call would apply the bonuses again.
bool ApplyPassiveSkills(const SkillTable& skills, std::vector<DragonInfo>& party, std::size_t index,
                        std::vector<DragonInfo>* second, bool& changed)
{
    changed = false;
    if (index >= party.size()) {
        return false;
    }
    // The order ties each bit to the factor of the same index, which apply uses below.
    static constexpr std::uint32_t kBits[5] = {kSkillHpBonus, kSkillMpBonus, kSkillStrikeBonus, kSkillDefenceBonus,
                                               kSkillAgilityBonus};
    float factor[5] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    auto addSource = [&](const DragonInfo& dragon) {
        for (const DragonSkill& s : dragon.skills) {
            const SkillInfo* skill = SkillAt(skills, s.skill_id);
            if (!skill || !(skill->type & kSkillStatBonusMask)) {
                continue;
            }
            changed = true;
            for (int k = 0; k < 5; ++k) {
                if (skill->type & kBits[k]) {
                    // Percentages add up and do not multiply: two bonuses of 10 give a factor of
                    // 1.2. All sources are gathered before any status changes.
                    factor[k] += static_cast<float>(skill->damage) / 100.0f;
                }
            }
        }
    };
    addSource(party[index]);
    if (second) {
        for (const DragonInfo& dragon : *second) {
            addSource(dragon);
        }
    }
    // Without a bonus the values are not sent through float rounding at all.
    if (!changed) {
        return true;
    }
    auto apply = [&](std::vector<DragonInfo>& dragons) {
        for (DragonInfo& dragon : dragons) {
            DragonStatus& s = dragon.status;
            s.current_hp = Scale(s.current_hp, factor[0]);
            s.max_hp = Scale(s.max_hp, factor[0]);
            s.current_mp = Scale(s.current_mp, factor[1]);
            s.max_mp = Scale(s.max_mp, factor[1]);
            s.striking_power = Scale(s.striking_power, factor[2]);
            s.defensive_power = Scale(s.defensive_power, factor[3]);
            s.agility = Scale(s.agility, factor[4]);
        }
    };
    apply(party);
    if (second) {
        apply(*second);
    }
    return true;
}

} // namespace Lumra
