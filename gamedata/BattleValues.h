#pragma once

// Monster appearances, loot, skill values and passive skills over the static
// tables. Every draw comes from the generator passed in, in a fixed order.

#include "framework/GameRandom.h"
#include "gamedata/BattleRecords.h"
#include "gamedata/ItemPair.h"
#include "gamedata/WorldRecords.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Lumra {

using MonsterTable = std::vector<std::unique_ptr<MonsterInfo>>;
using SkillTable = std::vector<SkillInfo>;

// Skill type bits.
enum : std::uint32_t {
    kSkillPassive1 = 0x1,
    kSkillDamageMask = 0x201F, // values that go through the damage rule
    kSkillDrainHp = 0x8,
    kSkillDrainMp = 0x10,
    kSkillType20 = 0x20,
    kSkillType40 = 0x40,
    kSkillReviveOne = 0x100,
    kSkillReviveAll = 0x200,
    kSkillDamageBoost = 0x400,
    kSkillHealOne = 0x800,
    kSkillHealAll = 0x1000,
    kSkillType2000 = 0x2000,
    kSkillHpBonus = 0x4000,
    kSkillMpBonus = 0x8000,
    kSkillStrikeBonus = 0x10000,
    kSkillDefenceBonus = 0x20000,
    kSkillAgilityBonus = 0x40000,
    kSkillStatBonusMask = 0x7C000,
    kSkillNoDamage = 0x80000,
    kSkillPassive100000 = 0x100000,
    kSkillPassive200000 = 0x200000,
    kSkillCureSleep = 0x400000,
    kSkillCureParalysis = 0x800000,
    kSkillCureSilence = 0x1000000,
    kSkillCureAll = 0x2000000, // sleep, paralysis and silence on one unit
    kSkillPassive4000000 = 0x4000000,
};

const MonsterInfo* FindMonster(const MonsterTable& monsters, std::uint32_t monsterId);
// The type of the skill at that position of the table; 0 outside it.
std::uint32_t SkillType(const SkillTable& skills, std::uint32_t skillId);

// n monster slots drawn among the monsters living in the region (repeats
// allowed); false, with the output untouched and no draw, when none lives there.
bool PickRandomMonsters(const MonsterTable& monsters, std::uint16_t regionId, std::uint32_t count,
                        std::vector<BattleMonsterEntry>& out, cRandomSource& rng);
// At most one item per battle: one draw per monster slot until an item comes up.
// Items a running event requires drop at rate 100. False for an unknown monster.
bool RollMonsterDrops(const MonsterTable& monsters, const std::vector<BattleMonsterEntry>& entries,
                      const std::vector<ItemPair>& required, std::vector<ItemPair>& out, cRandomSource& rng);
// Each monster's gold g plus rand() % (g / 8) when g / 8 is above 0.
std::int32_t CalcMonsterGold(const MonsterTable& monsters, const std::vector<BattleMonsterEntry>& entries,
                             cRandomSource& rng);

// A skill used by the attacker on the defender; 0 for a skill id outside the table.
float CalcSkillValue(const SkillTable& skills, std::uint32_t skillId, const BattleUnit& defender,
                     const BattleUnit& attacker, cRandomSource& rng);
// The attacker's first type-0x2000 skill on the defender; 0 without one.
float CalcType2000SkillValue(const SkillTable& skills, const BattleUnit& defender, const BattleUnit& attacker,
                             cRandomSource& rng);
// 1.0, or 0.5 and 2.0 for the weak and strong element pairs.
float ElementFactor(std::uint32_t attacker, std::uint32_t defender);

// Passive skills fire with chance 1 in (18 / level), or (6 / level) for
// type 0x4000000; a level whose quotient is 0 never fires and draws nothing.
bool RollPassive1(const SkillTable& skills, const BattleUnit& unit, cRandomSource& rng);
bool RollPassive4000000(const SkillTable& skills, const BattleUnit& unit, cRandomSource& rng);
bool RollPassive100000(const SkillTable& skills, const BattleUnit& unit, cRandomSource& rng);

bool HasSkillOfType(const SkillTable& skills, const std::vector<DragonSkill>& list, std::uint32_t type);
bool HasPassive4000000Only(const SkillTable& skills, const std::vector<DragonSkill>& list);
float GetDamageMultiplier(const SkillTable& skills, std::uint32_t attackType, const std::vector<DragonSkill>& list);

// Stat bonus skills of the dragon at `index` and of every dragon of the second
// party raise the stats of both parties. False when the index is outside the party.
bool ApplyPassiveSkills(const SkillTable& skills, std::vector<DragonInfo>& party, std::size_t index,
                        std::vector<DragonInfo>* second, bool& changed);

} // namespace Lumra
