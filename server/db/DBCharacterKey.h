#pragma once

#include <cstdint>
#include <string>

namespace Lumra::DB {

// One character of one account. Per-character rows store it as (user_id,
// pc_server_num, pc_char_slot_num), pc_info as (user_id, server_num,
// char_slot_num).
struct CharacterKey {
    std::uint32_t user_id = 0;
    std::uint16_t server_num = 0;
    std::uint16_t char_slot_num = 0;

    bool operator==(const CharacterKey&) const = default;
};

// The where-clause fragments selecting the character's rows.
std::u16string CharacterScope(const CharacterKey& key);
std::u16string PcInfoScope(const CharacterKey& key);

} // namespace Lumra::DB
