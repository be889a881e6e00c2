#pragma once

#include "gamedata/CharacterRecords.h"

#include <cstdint>
#include <vector>

namespace Lumra::DB {

// Every item instance is a generated_item row (64-bit id unique per server);
// an item in an inventory also has one item_slot row with count 1. A stack is
// several rows at one (page, position); readers add their counts.

// The inventory, one entry per position in the order of each position's
// first row; id, level and colour are those of that first row.
bool GetPCItemSlotList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                       std::vector<InvenSlot>& out);
// One position; all zero (item id 0) when it holds nothing.
bool GetPCItemSlot(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t page,
                   std::uint32_t position, InvenSlot& out);
// The generated ids held at a position, in stored order.
bool GetGeneratedItemIDList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t page,
                            std::uint32_t position, std::vector<std::uint64_t>& out);
// How many units of item 209 the character holds.
bool GetItem209Count(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t& count);

// Items made to be mailed (possession form 1), outside any inventory; their
// ids are appended to `ids` (not emptied first).
bool CreatePCItem(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t itemId,
                  std::uint16_t level, std::uint32_t color, std::uint32_t count, std::vector<std::uint64_t>& ids);
// `count` new items into one inventory position; the caller has made sure
// the position can take them.
struct PushedUnits {
    std::uint32_t itemId = 0;
    std::uint16_t level = 0;
    std::uint32_t color = 0;
    std::uint32_t count = 0;
    std::uint32_t page = 0;
    std::uint32_t position = 0;
};
// Every unit of `pushes`, in order, each into its position; the ids follow
// the server's largest one by one, read once.
bool PushPCItems(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                 const std::vector<PushedUnits>& pushes);
// One position's units alone.
bool PushPCItem(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t itemId,
                std::uint16_t level, std::uint32_t color, std::uint32_t count, std::uint32_t page,
                std::uint32_t position);
// Takes `count` items of `itemId` out of a position with what is attached to
// them (set jewels go back to no owner, a worn costume comes off). False,
// with nothing changed, when the position holds fewer items. `ids` (optional)
// receives the generated ids taken out.
bool PopPCItem(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t itemId,
               std::uint32_t count, std::uint32_t page, std::uint32_t position, bool& jewelsRemoved, bool& wasWorn,
               std::vector<std::uint64_t>* ids = nullptr);

// Money stays within 0..2147483647: a change that would leave that range
// changes nothing and still answers true (the update ran). `applied`, when
// given, tells whether the amount changed.
bool SetAddGold(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::int32_t change,
                bool* applied = nullptr);
bool SetAddToken(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::int32_t change,
                 bool* applied = nullptr);
// Cash belongs to the account, shared by its characters.
bool SetAddCash(std::uint32_t userId, std::int32_t change, bool* applied = nullptr);

// MAX(id) + 1 of the server's generated items, 0 for the first.
bool GetNextGeneratedItemID(std::uint16_t serverNum, std::uint64_t& id);

} // namespace Lumra::DB
