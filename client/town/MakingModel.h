#pragma once

#include "gamedata/CharacterRecords.h"
#include "gamedata/messages/ItemMakingMessages.h"

#include <cstdint>
#include <string>

namespace Lumra {

class cCommonUserData;

// The most items of a recipe the player can order at once: the held count
// of each ingredient over its need, then the gold over the price. A price of
// 0 puts no bound on it; a recipe with neither bound allows `ceiling`.
std::int32_t LargestMakingCount(const MakingItemInfo& recipe, cCommonUserData& user, std::int32_t ceiling = 99);

// Whether the player holds every ingredient of one item and its price.
bool CanMakeRecipe(const MakingItemInfo& recipe, cCommonUserData& user);

// The half-percent step a progress ratio shows at: entries are redrawn only
// when it changes.
std::int32_t ProgressStep(float ratio);
// The whole percent shown on a progress gauge.
std::int32_t ProgressPercent(float ratio);

// The text with its first placeholder ("%" and a letter) replaced by the
// count with thousands separators.
std::u16string FormatCountText(const char16_t* format, std::int64_t count);

// The index of an order in the player's order list, by its server number
// and kind; -1 when it is not there.
int FindMakingOrder(const cCommonUserData& user, std::uint32_t kind, std::uint32_t makingId);

} // namespace Lumra
