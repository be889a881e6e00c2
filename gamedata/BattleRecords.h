#pragma once

#include <cstddef>
#include <cstdint>

namespace Lumra {

// Kind flags of a battle entry.
enum : std::uint32_t {
    kBattleOwnAssistant = 0x1,
    kBattleOwnDragon = 0x2,
    kBattleOtherAssistant = 0x4,
    kBattleOtherDragon = 0x8,
    kBattleMonster = 0x10,
};

// One participant of a battle as the request handlers describe it (48 bytes
// on the wire: key, kind, id, position, leader, two zero bytes, seven values).
struct BattleMonsterEntry {
    static constexpr std::size_t kPresetCount = 7;

    std::uint32_t user_id = 0; // 0 for monsters
    std::uint16_t server_num = 0;
    std::uint16_t slot_num = 0;
    std::uint32_t flags = 0;
    std::uint32_t id = 0; // assistant, dragon or monster id
    std::uint8_t position = 0;
    std::uint8_t leader = 0;
    // current hp, max hp, current mp, max mp, striking power, defensive power, agility
    std::int32_t preset[kPresetCount] = {};

    bool operator==(const BattleMonsterEntry&) const = default;
};

} // namespace Lumra
