#pragma once

#include "framework/StdPacket.h"
#include "gamedata/PacketIds.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Lumra {

struct InvenSlot;

// The messages both halves exchange. Each has its packet id as kId, a Write
// that appends its body and a Read that takes it back. A reply or a push with
// a result byte holds what follows the byte 1 (ReplyHead reads the byte and,
// after a 0, the error code). Read fails, with the packet marked short, on a
// body shorter than its fields or on a count that what remains cannot hold;
// nothing is allocated for such a count. Write fails when the packet
// overflowed.
namespace Msg {

// A message without a body.
template <std::uint16_t Id> struct Empty {
    static constexpr std::uint16_t kId = Id;

    bool Write(cStdPacket& packet) const { return !packet.IsOverflowed(); }
    bool Read(cStdPacket& packet) { return !packet.IsUnderflowed(); }
    bool operator==(const Empty&) const = default;
};

// The first byte of a reply: 1 (success), or 0 followed by the error code.
struct ReplyHead {
    std::uint8_t result = 1;
    std::uint32_t code = 0; // only after result 0

    // Only the byte 1: a reply that does not say success is none.
    bool IsSuccess() const { return result == 1; }
    bool Write(cStdPacket& packet) const;
    bool Read(cStdPacket& packet);
    bool operator==(const ReplyHead&) const = default;
};

// Marks the packet short without reading.
void MarkShort(cStdPacket& packet);
// Reads a 32-bit count of entries of at least `minSize` bytes each; a count
// that cannot fit in what remains is refused and marks the packet short.
bool ReadCount(cStdPacket& packet, std::uint32_t& count, std::size_t minSize);

// Count, then the 32-bit values.
bool WriteU32List(cStdPacket& packet, const std::vector<std::uint32_t>& values);
bool ReadU32List(cStdPacket& packet, std::vector<std::uint32_t>& values);

// Count, then the inventory positions whole.
bool WriteInventory(cStdPacket& packet, const std::vector<InvenSlot>& inventory);
bool ReadInventory(cStdPacket& packet, std::vector<InvenSlot>& inventory);

// Deck position: pet id, deck id, position, empty flag, leader flag, 3 zero bytes.
inline constexpr std::size_t kDeckSlotWireSize = 12;

// Region time: region id, two zero bytes, milliseconds left.
inline constexpr std::size_t kRegionTimeWireSize = 8;

// An item being made: shop, item, start clock, count, progress, making id,
// done flag, 3 zero bytes.
inline constexpr std::size_t kItemMakingWireSize = 28;

} // namespace Msg
} // namespace Lumra
