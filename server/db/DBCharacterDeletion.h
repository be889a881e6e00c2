#pragma once

#include "server/db/DBCharacterKey.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Lumra::DB {

// Every character of an account, by login name. False when the name has no
// account; an account without characters gives an empty list.
bool GetPCIDInfo(const char16_t* loginName, std::vector<CharacterKey>& characters);
// Removes the item links of every mail the character sent or received.
bool DeleteMailItemsOfUser(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum);
// Removes the character with everything that belongs to it and its account
// row, in its own transaction, then compacts the file. Nothing changes when it
// fails.
bool DeleteTheUser(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum);

// Tutorial reset after a breeding: present dragons that still have all 5
// matings leave, the others get 5 again.
bool ResetUserDragonsForTutorial(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum);
// Tutorial reset of the first adventure stage: the stage restarts at step 0
// without a friend (a run left at its lost battle's question is kept, so
// that question comes back as it does for any stage), present dragons are
// healed and idle, every dragon of `dragonIds` but the first leaves, and
// item 209 is topped up to 5.
bool ResetUserDragonsForTutorial(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                                 const std::vector<std::uint32_t>& dragonIds);

} // namespace Lumra::DB
