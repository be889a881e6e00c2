#pragma once

#include <cstdint>

namespace Lumra {

// A post of the item exchange board with its seller, as a purchase needs it.
struct ItemExchangeEntry {
    std::uint64_t id = 0;
    std::uint32_t item_id = 0;
    std::uint32_t item_color = 0;
    std::int32_t price = 0; // gold per item
    std::uint16_t item_current_lev = 0;
    std::uint8_t item_cnt = 0;
    std::uint32_t user_id = 0;
    std::uint16_t pc_server_num = 0;
    std::uint16_t pc_char_slot_num = 0;

    bool operator==(const ItemExchangeEntry&) const = default;
};

// One row of a board listing.
struct ItemExchangeListEntry {
    std::uint64_t id = 0;
    std::uint32_t item_id = 0;
    std::uint32_t item_color = 0;
    std::int32_t price = 0;
    std::uint16_t item_current_lev = 0;
    std::uint8_t item_cnt = 0;

    bool operator==(const ItemExchangeListEntry&) const = default;
};

} // namespace Lumra
