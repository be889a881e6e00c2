#pragma once

#include <cstdint>

namespace Lumra {

// An item and how many of it: the item lists of gathering, free activities,
// battles, event rewards and adventure acquisitions.
struct ItemPair {
    std::uint32_t item_id = 0;
    std::uint32_t count = 0;

    bool operator==(const ItemPair&) const = default;
};

} // namespace Lumra
