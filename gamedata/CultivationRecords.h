#pragma once

#include <cstdint>

namespace Lumra {

// One cultivation plot with its growth state.
struct CultivationState {
    std::uint32_t id = 0;
    std::uint32_t cultivation_list_id = 0;
    std::uint32_t level = 0;
    // Game clock when the current growth began (0 when that lies before the clock's zero).
    std::uint32_t growth_clock = 0;
    // 1 once the growth time has passed.
    std::uint8_t grown = 0;
};

} // namespace Lumra
