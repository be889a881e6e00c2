#pragma once

#include "gamedata/CharacterRecords.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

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

inline DragonSkill SampleSkill(std::uint32_t id)
{
    DragonSkill s;
    s.value = 0.25f;
    s.skill_id = id;
    s.is_learn = 1;
    s.is_training = 1;
    s.end_training = 0;
    s.current_level = 3;
    return s;
}

// A dragon with a field of each part set: name, skills, status, care, genome
// and place.
inline DragonInfo SampleDragon(std::uint32_t id, std::u16string_view name)
{
    DragonInfo d;
    std::copy(name.begin(), name.end(), d.name);
    d.id = id;
    d.skills = {SampleSkill(40), SampleSkill(41)};
    d.health = 0x5;
    d.arena_point = -20;
    d.status = SampleStats(90);
    d.nurturing.hunger = -3;
    d.nurturing.loyalty_elapsed = 600;
    d.nurturing.cleanliness_score = 9;
    d.genome.x_inactivation_info = 0x1234;
    d.genome.types_of_sex_cms = 1;
    d.user_habitat_id = 4;
    d.habitat_idx = 2;
    d.type = 17;
    d.mating_count = 1;
    d.is_wait_state = 1;
    d.is_hatching = 1;
    d.situation = 0;
    return d;
}

} // namespace Lumra::MessageTest
