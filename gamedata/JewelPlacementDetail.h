#pragma once

#include <cstdint>

namespace Lumra {

// One jewel set into an item, with both generated item ids: what taking the
// item out of the inventory needs to release its jewels.
struct JewelPlacementDetail {
    std::uint64_t generated_jewel_item_id = 0;
    std::uint32_t jewel_item_id = 0;
    std::uint64_t generated_equip_item_id = 0;
    std::uint32_t equip_item_id = 0;
    std::uint32_t pc_equip_slot_idx = 0;  // page of the item
    std::uint32_t pc_equip_inven_idx = 0; // position of the item
    std::int8_t jewel_slot_idx = 0;

    bool operator==(const JewelPlacementDetail&) const = default;
};

} // namespace Lumra
