#pragma once

#include "gamedata/CharacterRecords.h"
#include "gamedata/ItemInfo.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Lumra {

class cStdPacket;

// Adds `count` to the pair with the item id (the sum wraps at 16 bits), or
// appends a new pair: each id stays once, in order of first appearance.
void AddItemCount(std::vector<ItemCount>& list, std::uint32_t itemId, std::uint16_t count);

// A pair in a packet: item id, count and two bytes without meaning.
inline constexpr std::size_t kItemCountWireSize = 8;
void WriteItemCount(cStdPacket& packet, const ItemCount& pair);
// Reads a pair written by WriteItemCount; `pair` is unchanged when short.
void ReadItemCount(cStdPacket& packet, ItemCount& pair);

// A dragon or the assistant that a skill works on, while the skill is applied.
struct SkillTarget {
    std::uint32_t target_id = 0; // dragon id or assistant id
    std::uint32_t health = 0;    // bit set of health conditions
    AssistantStatus status;
    std::uint8_t kind = 0; // 0: a dragon; anything else: the assistant
    std::uint8_t changed = 0;

    bool operator==(const SkillTarget&) const = default;
};

// Appends the target (not yet changed) unless one with its id and kind is listed.
void AddSkillTarget(std::vector<SkillTarget>& list, const SkillTarget& target);
// Index of the target with the id and kind; 0 when there is none, so callers
// add a target before they look it up.
std::size_t FindSkillTarget(const std::vector<SkillTarget>& list, std::uint32_t targetId, std::uint8_t kind);

// The attendance clock as replies carry it: milliseconds since today's 04:00,
// from the milliseconds elapsed in the game day (which starts at 04:00); the
// last 4 hours of a game day fall after midnight and count negative.
std::int32_t SinceFourToday(std::uint32_t elapsedInGameDay);

} // namespace Lumra
