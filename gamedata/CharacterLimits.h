#pragma once

#include <cstdint>

namespace Lumra {

// What a character may grow to. The character load sends the whole character
// in one packet body, and the battle reply carries the whole inventory beside
// the command list; compression does not help there, because the receiving
// end inflates into a body of the same size. These bounds keep every such
// reply whole (tests build the largest character and load it).
inline constexpr std::uint32_t kMaxInventoryPages = 8; // 16 positions each
inline constexpr std::uint32_t kMaxHabitats = 8;
inline constexpr std::uint32_t kMaxDragons = 64;          // every row, farewelled ones included
inline constexpr std::uint32_t kMaxItemMakingOrders = 10; // running at once
// Relations in any state: the friend list travels whole in one reply, and a
// record with a full name and introduction takes 690 bytes.
inline constexpr std::uint32_t kMaxFriends = 11;

} // namespace Lumra
