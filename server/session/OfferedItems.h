#pragma once

#include <cstdint>

namespace Lumra {

class cBrisaleUser;
struct InvenSlot;

// Whether the character may hand over `count` units of the item at (page,
// position) by mail or on the exchange board: held there as named, at least
// that many, and not worn by the assistant. On false `code` is the refusal:
// the invalid value for a count of 0 or an empty or other item, item equipped
// when worn, the processing error when the database cannot tell or fewer are
// held. `held` receives the inventory record.
bool CheckOfferedItem(const cBrisaleUser& user, std::uint32_t itemId, std::uint32_t page, std::uint32_t position,
                      std::uint16_t count, InvenSlot& held, std::uint32_t& code);

} // namespace Lumra
