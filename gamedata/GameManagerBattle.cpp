// The manager's monster and skill rules over its monster and skill tables.

#include "gamedata/GameManager.h"

#include <algorithm>

namespace Lumra {

// Draws from the whole monster table through PickRandomMonsters, which gets the region and count
// unchanged. The random source belongs to the caller, so this const method keeps no random state
// of its own.
bool cGameManager::GetRandomMonster(std::uint16_t regionId, std::uint32_t count, std::vector<BattleMonsterEntry>& out,
                                    cRandomSource& rng) const
{
    return PickRandomMonsters(m_monsters, regionId, count, out, rng);
}

// Copies the whole row, so the caller holds no pointer into the table. An unknown id returns false
// and leaves out as it was.
bool cGameManager::GetMonsterInfo(std::uint32_t monsterId, MonsterInfo& out) const
{
    const MonsterInfo* monster = FindMonster(m_monsters, monsterId);
    if (!monster) {
        return false;
    }
    out = *monster;
    return true;
}

// Same lookup as GetMonsterInfo, but it hands back only the fields a monster shares with other
// battle units.
bool cGameManager::GetMonsterBattleInfo(std::uint32_t monsterId, BattleUnit& out) const
{
    const MonsterInfo* monster = FindMonster(m_monsters, monsterId);
    if (!monster) {
        return false;
    }
    // The cast picks the BattleUnit part of the row, so the monster-only fields are left behind in
    // the table.
    out = static_cast<const BattleUnit&>(*monster);
    return true;
}

// True only when each id has a row. An empty list passes, since all_of holds for an empty range,
// and a repeated id is simply looked up again.
bool cGameManager::CheckMonsterIDs(const std::vector<std::uint32_t>& monsterIds) const
{
    return std::all_of(monsterIds.begin(), monsterIds.end(),
                       [&](std::uint32_t id) { return FindMonster(m_monsters, id) != nullptr; });
}

// A monster's name is the name of the pet type it refers to, reached in three steps: monster id to
// reference pet id, that id to pet type, type to name. The && chain stops at the first step that
// fails, so GetPetName never runs with the placeholder zero type.
bool cGameManager::GetMonsterName(std::uint32_t monsterId, std::u16string& out)
{
    std::uint32_t referPetId = 0;
    std::uint16_t petType = 0;
    return GetMonsterReferPetID(monsterId, referPetId) && GetReferencePetType(referPetId, petType) &&
           GetPetName(petType, out);
}

bool cGameManager::RollMonsterDrops(const std::vector<BattleMonsterEntry>& entries,
                                    const std::vector<ItemPair>& required, std::vector<ItemPair>& out,
                                    cRandomSource& rng) const
{
    // The Lumra:: prefix is needed here and in the wrappers below: inside the class the plain name
    // finds the member first, which hides the free function of the same name.
    return Lumra::RollMonsterDrops(m_monsters, entries, required, out, rng);
}

std::int32_t cGameManager::CalcMonsterGold(const std::vector<BattleMonsterEntry>& entries, cRandomSource& rng) const
{
    return Lumra::CalcMonsterGold(m_monsters, entries, rng);
}

float cGameManager::CalcSkillValue(std::uint32_t skillId, const BattleUnit& defender, const BattleUnit& attacker,
                                   cRandomSource& rng) const
{
    return Lumra::CalcSkillValue(m_skills, skillId, defender, attacker, rng);
}

float cGameManager::CalcType2000SkillValue(const BattleUnit& defender, const BattleUnit& attacker,
                                           cRandomSource& rng) const
{
    return Lumra::CalcType2000SkillValue(m_skills, defender, attacker, rng);
}

bool cGameManager::RollPassive1(const BattleUnit& unit, cRandomSource& rng) const
{
    return Lumra::RollPassive1(m_skills, unit, rng);
}

bool cGameManager::RollPassive4000000(const BattleUnit& unit, cRandomSource& rng) const
{
    return Lumra::RollPassive4000000(m_skills, unit, rng);
}

bool cGameManager::RollPassive100000(const BattleUnit& unit, cRandomSource& rng) const
{
    return Lumra::RollPassive100000(m_skills, unit, rng);
}

bool cGameManager::HasPassive4000000Only(const std::vector<DragonSkill>& skills) const
{
    return Lumra::HasPassive4000000Only(m_skills, skills);
}

// Asks whether the list holds a skill of this one type, which takes the skill table to resolve.
// HasPassive4000000Only goes through its own rule function instead.
bool cGameManager::HasPassive200000(const std::vector<DragonSkill>& skills) const
{
    return HasSkillOfType(m_skills, skills, kSkillPassive200000);
}

bool cGameManager::HasSkillType20(const std::vector<DragonSkill>& skills) const
{
    return HasSkillOfType(m_skills, skills, kSkillType20);
}

bool cGameManager::HasSkillType20Or40(const std::vector<DragonSkill>& skills) const
{
    // The list is searched a second time only when the first search finds no type 20 skill.
    return HasSkillOfType(m_skills, skills, kSkillType20) || HasSkillOfType(m_skills, skills, kSkillType40);
}

// The multiplier comes back through out, which is written on each call; the return value is true
// whatever the skills are.
bool cGameManager::GetDamageMultiplier(std::uint32_t attackType, const std::vector<DragonSkill>& skills,
                                       float& out) const
{
    out = Lumra::GetDamageMultiplier(m_skills, attackType, skills);
    return true;
}

// The party, the optional second list and changed are all passed on as modifiable. The return
// value and changed are separate results, so a caller should not read one as the other.
bool cGameManager::ApplyPassiveSkills(std::vector<DragonInfo>& party, std::size_t index,
                                      std::vector<DragonInfo>* second, bool& changed) const
{
    return Lumra::ApplyPassiveSkills(m_skills, party, index, second, changed);
}

} // namespace Lumra
