#pragma once

#include <cstdint>
#include <string>

namespace Lumra {

// One adventure stage as the character sees it. The name, required level and
// stamina cost come from the game data; the rest from the character's row.
// The friend fields hold meaning only while friend_joined is set.
struct AdventureStageEntry {
    std::u16string name;
    std::uint16_t required_level = 0;
    std::uint32_t clear_count = 0;
    std::int32_t step = 0;
    std::int32_t last_clear_step = 0;
    std::uint16_t stage_id = 0;
    std::uint16_t stamina_cost = 0;
    std::uint32_t remaining_ms = 0; // time left in the stage's window; 0: no window
    std::uint32_t friend_user_id = 0;
    std::uint16_t friend_server_num = 0;
    std::uint16_t friend_slot_num = 0;
    std::uint32_t friend_dragon_id = 0;
    std::int32_t friend_current_hp = 0;
    std::int32_t friend_max_hp = 0;
    std::int32_t friend_current_mp = 0;
    std::int32_t friend_max_mp = 0;
    std::uint32_t friend_striking_power = 0;
    std::uint32_t friend_defensive_power = 0;
    std::uint32_t friend_agility = 0;
    std::uint8_t friend_deck_index = 0;
    bool friend_joined = false;
    bool enabled = false;

    bool operator==(const AdventureStageEntry&) const = default;
};

} // namespace Lumra
