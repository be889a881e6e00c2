#pragma once

#include <cstdint>

namespace Lumra {

// A sparring candidate or a ranking row.
struct MatchCharacterInfo {
    static constexpr int kNameSize = 18;
    std::uint32_t user_id = 0;
    std::uint16_t server_num = 0;
    std::uint16_t char_slot_num = 0;
    std::uint32_t assistant_id = 0;
    std::int32_t arena_point = 0;
    std::uint32_t rank = 0;
    std::uint32_t level = 0;
    char16_t char_name[kNameSize] = {};
};

// How long the current window of a region's time-limited stages still lasts.
struct RegionTimeInfo {
    std::uint16_t region_id = 0;
    std::uint32_t remaining_ms = 0;

    bool operator==(const RegionTimeInfo&) const = default;
};

} // namespace Lumra
