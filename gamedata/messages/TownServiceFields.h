#pragma once

#include "framework/StdPacket.h"
#include "gamedata/CharacterRecords.h"

#include <cstddef>
#include <vector>

// Lists the town service replies share: the whole inventory, the recipes of
// a workshop and the running outings.
namespace Lumra::Msg {

// Count, then the 20-byte slots.
bool WriteInventoryList(cStdPacket& packet, const std::vector<InvenSlot>& inventory);
bool ReadInventoryList(cStdPacket& packet, std::vector<InvenSlot>& inventory);

// Item id, making time, price, level needed, ingredient count, then the
// (ingredient id, number) pairs. The time comes before the price.
inline constexpr std::size_t kMakingEntryMinSize = 20;
bool WriteMakingList(cStdPacket& packet, const std::vector<MakingItemInfo>& list);
bool ReadMakingList(cStdPacket& packet, std::vector<MakingItemInfo>& list);

// Outings: dragon id, start clock, progress, task period, region, then
// (gathering) assistant id and finished flag or (free activity) finished flag
// and a zero byte; two zero bytes.
inline constexpr std::size_t kOutingWireSize = 20;
bool WriteGatherList(cStdPacket& packet, const std::vector<GatherState>& list);
bool ReadGatherList(cStdPacket& packet, std::vector<GatherState>& list);
bool WriteFreeActivitiesList(cStdPacket& packet, const std::vector<FreeActivitiesState>& list);
bool ReadFreeActivitiesList(cStdPacket& packet, std::vector<FreeActivitiesState>& list);

} // namespace Lumra::Msg
