#pragma once

#include <cstddef>
#include <cstdint>

namespace Lumra {

struct DragonStatus;

// One row of the static item table.
struct ItemInfo {
    static constexpr std::size_t kNameSize = 33;
    static constexpr std::size_t kDescriptionSize = 129;

    std::uint32_t id = 0;
    std::uint32_t code = 0;
    std::int32_t gold = 0;
    std::int32_t cash = 0;
    std::uint32_t attribute = 0; // bit mask of item kinds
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

    // Whether using the item on a creature with these values does anything:
    // a cure needs one of its conditions; anything else needs a healthy
    // target with room in what the item raises.
    bool IsEffective(const DragonStatus& status, std::int16_t matingCount, std::int16_t matingLimit,
                     std::uint32_t health) const;

    bool operator==(const ItemInfo&) const = default;
};

} // namespace Lumra
