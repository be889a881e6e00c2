/*
 * Keeps small lists of item counts and skill targets free of duplicate keys by linear search,
 * moves item counts through packets, and converts a time within the game day.
 */
#include "gamedata/SharedRecords.h"

#include "framework/StdPacket.h"

#include <algorithm>
#include <climits>

namespace Lumra {

void AddItemCount(std::vector<ItemCount>& list, std::uint32_t itemId, std::uint16_t count)
{
    for (ItemCount& pair : list) {
        if (pair.item_id == itemId) {
            // The sum wraps at 16 bits: 65535 plus 2 leaves 1.
            pair.count = static_cast<std::uint16_t>(pair.count + count);
            return;
        }
    }
    list.push_back({itemId, count});
}

void WriteItemCount(cStdPacket& packet, const ItemCount& pair)
{
    // The closing zero fills the two bytes that ReadItemCount reads and discards; both sides must
    // change together.
    packet.WriteU32(pair.item_id).WriteU16(pair.count).WriteU16(0);
}

void ReadItemCount(cStdPacket& packet, ItemCount& pair)
{
    // Checked up front so that `pair` is never half filled.
    if (packet.Remaining() < kItemCountWireSize) {
        std::uint8_t skip[kItemCountWireSize];
        packet.ReadBytes(skip, sizeof skip); // marks the packet short
        return;
    }
    std::uint16_t unused = 0;
    packet.ReadU32(pair.item_id).ReadU16(pair.count).ReadU16(unused);
}

void AddSkillTarget(std::vector<SkillTarget>& list, const SkillTarget& target)
{
    for (const SkillTarget& listed : list) {
        if (listed.target_id == target.target_id && listed.kind == target.kind) {
            return;
        }
    }
    list.push_back(target);
    // A newly listed target starts unchanged, whatever the caller's copy held.
    list.back().changed = 0;
}

std::size_t FindSkillTarget(const std::vector<SkillTarget>& list, std::uint32_t targetId, std::uint8_t kind)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].target_id == targetId && list[i].kind == kind) {
            return i;
        }
    }
    // An absent target gives 0, the same as a match at the front.
    return 0;
}

std::int32_t SinceFourToday(std::uint32_t elapsedInGameDay)
{
    constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;
    constexpr std::int64_t kAfterMidnight = kDayMs - 4LL * 60 * 60 * 1000;
    // From 20 hours on a day is subtracted: 21 hours (75600000) gives -10800000, three hours
    // before four.
    const std::int64_t v = elapsedInGameDay >= kAfterMidnight ? static_cast<std::int64_t>(elapsedInGameDay) - kDayMs
                                                              : static_cast<std::int64_t>(elapsedInGameDay);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

} // namespace Lumra
