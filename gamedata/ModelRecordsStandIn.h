/*
 * Holds plain value records whose members all start at zero, false or empty, so a
 * default-constructed record is blank rather than indeterminate. Nothing here computes or checks a
 * value: code that fills a record sets its members directly and has to keep their ranges itself.
 * Except for a recipe's ingredient list the records own no heap memory, and copying one copies all
 * of its contents.
 */
#pragma once

// Stand-in for the character-model records (item row, status, care values,
// skills, deck positions, recipes) until the model's own headers land; the
// definitions match them field for field.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Lumra {

struct ItemInfo {
    static constexpr std::size_t kNameSize = 33;
    static constexpr std::size_t kDescriptionSize = 129;

    std::uint32_t id = 0;
    std::uint32_t code = 0;
    std::int32_t gold = 0;
    std::int32_t cash = 0;
    std::uint32_t attribute = 0;
    // The text lies inside the record and the array cannot grow, so whoever copies a name in must
    // stop at 33 units, counting a terminating zero if the reader expects one.
    char16_t name[kNameSize] = {};
    char16_t description[kDescriptionSize] = {};
    std::uint16_t max_level = 0;
    bool is_group_item = false;
    bool is_enhancement_item = false;
    std::int32_t striking_power_up = 0;
    std::int32_t defensive_power_up = 0;
    std::int32_t agility_up = 0;
    std::int32_t hp_up = 0;
    std::int32_t mp_up = 0;
    std::int16_t mating_count_up = 0;
    std::int32_t satiety = 0;
    std::uint32_t health = 0;
    std::int16_t limited_level = 0;
    std::uint8_t jewel_num = 0;
    bool is_available_item = false;

    // Compares every unit of both text arrays, so records with equal text but different leftovers
    // behind a terminator are unequal.
    bool operator==(const ItemInfo&) const = default;
};

struct DragonSkill {
    float value = 0.0f;
    std::uint32_t skill_id = 0;
    std::uint32_t start_clock = 0;
    std::uint8_t is_learn = 0;
    std::uint8_t is_training = 0;
    std::uint8_t end_training = 0;
    std::uint8_t current_level = 0;
};

struct DragonStatus {
    std::int32_t current_hp = 0;
    std::int32_t max_hp = 0;
    std::int32_t current_mp = 0;
    std::int32_t max_mp = 0;
    // Unlike HP and MP, the level, experience, power and agility values are unsigned: subtracting
    // below zero wraps to a huge number.
    std::uint32_t level = 0;
    std::uint32_t total_exp = 0;
    std::uint32_t current_exp = 0;
    std::uint32_t striking_power = 0;
    std::uint32_t defensive_power = 0;
    std::uint32_t agility = 0;
    std::int32_t pure_max_hp = 0;
    std::int32_t pure_max_mp = 0;
    std::uint32_t pure_striking_power = 0;
    std::uint32_t pure_defensive_power = 0;
    std::uint32_t pure_agility = 0;
    std::int32_t ability_point = 0;

    bool operator==(const DragonStatus&) const = default;
};

struct NurturingElements {
    std::int16_t hunger = 0;
    std::int16_t stress = 0;
    std::int16_t cleanliness = 0;
    std::int16_t loyalty = 0;
    std::uint32_t hunger_elapsed = 0;
    std::uint32_t stress_elapsed = 0;
    std::uint32_t cleanliness_elapsed = 0;
    std::uint32_t loyalty_elapsed = 0;
    std::int16_t hunger_score = 0;
    std::int16_t cleanliness_score = 0;
};

struct DeckSlot {
    std::uint32_t pet_id = 0;
    std::int16_t deck_id = 0;
    std::uint8_t deck_index = 0;
    std::uint8_t is_empty = 0;
    std::uint8_t leader = 0;
};

struct MakingIngredient {
    std::uint32_t ingredient_item_id = 0;
    std::uint32_t number_of_required = 0;
};

struct MakingItemInfo {
    std::uint32_t item_id = 0;
    std::int32_t price = 0;
    std::uint32_t making_time = 0;
    std::uint32_t level_min = 0;
    // Owned by the recipe and copied with it.
    std::vector<MakingIngredient> ingredients;
};

} // namespace Lumra
