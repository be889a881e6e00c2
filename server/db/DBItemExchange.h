#pragma once

#include "gamedata/ItemExchangeRecords.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Lumra::DB {

// The item exchange board: posts offering a stack of items for gold to the
// other characters of the same server. Items and gold travel by mail.

// Mode word of the listings: the top four bits 0x4 list the other characters'
// posts, anything else the character's own; the low 28 bits are a category
// (1 every item, 2, 4, 8; any other lists nothing).
inline constexpr std::uint32_t kItemExchangeOthersMode = 0x40000000;

// Which page of a listing: the newest one (up to and with the boundary id),
// the next newer one (above it) or the next older one (below it). Every page
// comes newest first.
enum eItemExchangePage : std::uint32_t {
    kItemExchangeNewest = 0,
    kItemExchangeNewer = 1,
    kItemExchangeOlder = 2,
};

// Bits of the static item attribute a category code selects.
std::uint32_t ItemExchangeAttributeMask(std::uint32_t mode);

// The character's posts still on offer.
bool GetItemExchangeWriteCount(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                               std::uint32_t& count);
// The highest post id + 1, or 0 on an empty board.
bool GetNextItemExchangeID(std::uint64_t& id);
// Stores a post holding the generated items (already taken out of the
// seller's inventory). False for an unknown item or generated item.
bool WriteItemExchange(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t itemId,
                       std::uint32_t color, std::uint8_t count, std::uint16_t level, std::int32_t price,
                       const std::vector<std::uint64_t>& generatedItemIds);
// The highest post id the mode selects (sold or withdrawn posts included), 0
// when none.
bool GetItemExchangeMaxID(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t mode,
                          std::uint64_t& id);
// One page of posts on offer; `search` (empty for none) is a part of the item
// name, matched literally.
bool ReadItemExchangeList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t mode,
                          std::uint32_t direction, std::uint64_t boundaryId, std::uint32_t limit,
                          std::u16string_view search, std::vector<ItemExchangeListEntry>& out);
// `own`: the post is the character's and on offer.
bool CheckItemExID(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint64_t postId,
                   bool& own);
// `available`: the post is on offer with at least `count` items.
bool CheckItemExState(std::uint8_t count, bool& available, std::uint64_t postId);
// The post with its seller; all zero when there is no such post.
bool GetNeedItemGoldsOfItemEx(ItemExchangeEntry& out, std::uint64_t postId);
// The generated items the post still holds.
bool GetEnableItemExchangeItemInfo(std::vector<std::uint64_t>& out, std::uint64_t postId);
// Items left on offer; at 0 the post stops selling. False when there is no
// such post.
bool SetItemCountInItemEx(std::uint8_t count, std::uint64_t postId);
// The post stops selling. False when there is no such post.
bool SetSaleFailsOfItemExchangeList(std::uint64_t postId);
// The post no longer holds these items. False for no ids, or when one of
// them is not the post's.
bool DisableItemExchangeItemInfo(const std::vector<std::uint64_t>& generatedItemIds, std::uint64_t postId);
// The post holds none of its items any more.
bool DisableItemExchangeItemInfoAll(std::uint64_t postId);
// Records the items as bought by the character. False for no ids.
bool SetItemExchangeBuyingInfo(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                               std::uint64_t postId, const std::vector<std::uint64_t>& generatedItemIds);

} // namespace Lumra::DB
