#pragma once

#include <cstdint>

namespace Lumra {

// The condition of one combatant as a battle left it (the values a lost
// battle keeps for a restart of the stage).
struct CombatantCondition {
    std::int32_t current_hp = 0;
    std::int32_t max_hp = 0;
    std::int32_t current_mp = 0;
    std::int32_t max_mp = 0;

    bool operator==(const CombatantCondition&) const = default;
};

} // namespace Lumra
