#pragma once

#include "gamedata/CharacterRecords.h"

#include <cstdint>

// Records the message tests fill their messages with: fields set apart from
// their defaults, with values that show a field's sign and width.
namespace Lumra::MessageTest {

inline InvenSlot SampleItem(std::uint32_t id, std::uint16_t count, std::uint32_t colour = 0xFFFFFFFF)
{
    return {id, 3, count, colour, 1, 7};
}

inline DragonStatus SampleStats(std::int32_t base)
{
    DragonStatus s;
    s.current_hp = base;
    s.max_hp = base + 1;
    s.level = 12;
    s.agility = 0x80000001u;
    s.ability_point = -4;
    return s;
}

} // namespace Lumra::MessageTest
