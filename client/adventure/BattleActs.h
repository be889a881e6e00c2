#pragma once

#include "gamedata/BattleValues.h"
#include "gamedata/messages/BattleMessages.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Lumra {

// Skill kinds whose acts the battle screen names beside a cast: the type
// bits the battle rules read.
inline constexpr std::uint32_t kActCounter = kSkillPassive1;
inline constexpr std::uint32_t kActSleep = kSkillType20;
inline constexpr std::uint32_t kActParalysis = kSkillType40;
inline constexpr std::uint32_t kActBoost = kSkillDamageBoost;
inline constexpr std::uint32_t kActWard = kSkillNoDamage;
inline constexpr std::uint32_t kActReflection = kSkillPassive100000;
inline constexpr std::uint32_t kActSilence = kSkillPassive200000;
inline constexpr std::uint32_t kActNoSkill = ~0u;

// The timed effects each unit of a played battle holds, followed from the
// commands as they play: the screen names an effect when it acts (a ward
// that takes a blow, sleep that holds a unit still), and the commands say
// only what starts and ends them.
class cBattleHeldEffects {
public:
    void Reset(std::size_t unitsA, std::size_t unitsB);
    // After command `c` has played.
    void Apply(const SkillTable& skills, const Msg::BattleCommandFields& c);
    // The first effect of the kinds the unit holds; kActNoSkill for none.
    std::uint32_t Held(const SkillTable& skills, bool sideA, std::uint32_t unit, std::uint32_t kinds) const;

private:
    std::vector<std::uint32_t>* Unit(bool sideA, std::uint32_t unit);
    std::array<std::vector<std::vector<std::uint32_t>>, 2> m_held;
};

// The first skill of the table of a kind: a passive acts without a command
// of its own saying which of its holder's skills it was.
std::uint32_t FirstSkillOfKind(const SkillTable& skills, std::uint32_t kind);

} // namespace Lumra
