#include "gamedata/messages/MessageFields.h"

#include "gamedata/ArenaRecords.h"
#include "gamedata/CharacterRecords.h"
#include "gamedata/CharacterWire.h"

namespace Lumra::Msg {

bool ReplyHead::Write(cStdPacket& packet) const
{
    packet.WriteU8(result);
    if (result == 0) {
        packet.WriteU32(code);
    }
    return !packet.IsOverflowed();
}

bool ReplyHead::Read(cStdPacket& packet)
{
    result = 0;
    code = 0;
    packet.ReadU8(result);
    if (!packet.IsUnderflowed() && result == 0) {
        packet.ReadU32(code);
    }
    return !packet.IsUnderflowed();
}

void MarkShort(cStdPacket& packet)
{
    // A read one byte past the end is refused unread and sets the mark.
    packet.ReadBytes(nullptr, packet.Remaining() + 1);
}

bool ReadCount(cStdPacket& packet, std::uint32_t& count, std::size_t minSize)
{
    count = 0;
    packet.ReadU32(count);
    if (packet.IsUnderflowed()) {
        return false;
    }
    if (minSize != 0 && count > packet.Remaining() / minSize) {
        count = 0;
        MarkShort(packet);
        return false;
    }
    return true;
}

bool WriteTexts(cStdPacket& packet, const std::vector<std::u16string>& texts)
{
    packet.WriteU32(static_cast<std::uint32_t>(texts.size()));
    for (const std::u16string& text : texts) {
        packet.WriteWString(text);
    }
    return !packet.IsOverflowed();
}

bool ReadTexts(cStdPacket& packet, std::vector<std::u16string>& texts)
{
    texts.clear();
    std::uint32_t count = 0;
    if (!ReadCount(packet, count, 2)) {
        return false;
    }
    texts.resize(count);
    for (std::u16string& text : texts) {
        packet.ReadWString(text);
    }
    return !packet.IsUnderflowed();
}

bool WriteU32List(cStdPacket& packet, const std::vector<std::uint32_t>& values)
{
    packet.WriteU32(static_cast<std::uint32_t>(values.size()));
    for (const std::uint32_t v : values) {
        packet.WriteU32(v);
    }
    return !packet.IsOverflowed();
}

bool ReadU32List(cStdPacket& packet, std::vector<std::uint32_t>& values)
{
    values.clear();
    std::uint32_t count = 0;
    if (!ReadCount(packet, count, 4)) {
        return false;
    }
    values.resize(count);
    for (std::uint32_t& v : values) {
        packet.ReadU32(v);
    }
    return !packet.IsUnderflowed();
}

void WriteDeckSlot(cStdPacket& packet, const DeckSlot& slot)
{
    packet.WriteU32(slot.pet_id).WriteU16(static_cast<std::uint16_t>(slot.deck_id)).WriteU8(slot.deck_index);
    packet.WriteU8(slot.is_empty).WriteU8(slot.leader).WriteU8(0).WriteU8(0).WriteU8(0);
}

void ReadDeckSlot(cStdPacket& packet, DeckSlot& slot)
{
    std::uint8_t padding[3] = {};
    packet.ReadU32(slot.pet_id).ReadU16(slot.deck_id).ReadU8(slot.deck_index).ReadU8(slot.is_empty);
    packet.ReadU8(slot.leader).ReadBytes(padding, sizeof padding);
}

bool WriteDeckSlots(cStdPacket& packet, const std::vector<DeckSlot>& slots)
{
    packet.WriteU32(static_cast<std::uint32_t>(slots.size()));
    for (const DeckSlot& slot : slots) {
        WriteDeckSlot(packet, slot);
    }
    return !packet.IsOverflowed();
}

bool ReadDeckSlots(cStdPacket& packet, std::vector<DeckSlot>& slots)
{
    slots.clear();
    std::uint32_t count = 0;
    if (!ReadCount(packet, count, kDeckSlotWireSize)) {
        return false;
    }
    slots.resize(count);
    for (DeckSlot& slot : slots) {
        ReadDeckSlot(packet, slot);
    }
    return !packet.IsUnderflowed();
}

bool WriteRegionTimes(cStdPacket& packet, const std::vector<RegionTimeInfo>& regions)
{
    packet.WriteU32(static_cast<std::uint32_t>(regions.size()));
    for (const RegionTimeInfo& region : regions) {
        packet.WriteU16(region.region_id).WriteU16(0).WriteU32(region.remaining_ms);
    }
    return !packet.IsOverflowed();
}

bool ReadRegionTimes(cStdPacket& packet, std::vector<RegionTimeInfo>& regions)
{
    regions.clear();
    std::uint32_t count = 0;
    if (!ReadCount(packet, count, kRegionTimeWireSize)) {
        return false;
    }
    regions.resize(count);
    for (RegionTimeInfo& region : regions) {
        std::uint16_t unused = 0;
        packet.ReadU16(region.region_id).ReadU16(unused).ReadU32(region.remaining_ms);
    }
    return !packet.IsUnderflowed();
}

void WriteItemMaking(cStdPacket& packet, const ItemMakingState& s)
{
    packet.WriteU32(s.local_id).WriteU32(s.item_id).WriteU32(s.start_clock);
    packet.WriteU32(static_cast<std::uint32_t>(s.item_cnt)).WriteFloat(s.progress).WriteU32(s.making_id);
    packet.WriteU8(s.is_complete).WriteU8(0).WriteU8(0).WriteU8(0);
}

void ReadItemMaking(cStdPacket& packet, ItemMakingState& s)
{
    std::uint8_t padding[3] = {};
    packet.ReadU32(s.local_id).ReadU32(s.item_id).ReadU32(s.start_clock).ReadU32(s.item_cnt);
    packet.ReadU32(s.progress).ReadU32(s.making_id).ReadU8(s.is_complete).ReadBytes(padding, sizeof padding);
}

bool WriteInventory(cStdPacket& packet, const std::vector<InvenSlot>& inventory)
{
    packet.WriteU32(static_cast<std::uint32_t>(inventory.size()));
    return WriteWireRun(packet, inventory) && !packet.IsOverflowed();
}

bool ReadInventory(cStdPacket& packet, std::vector<InvenSlot>& inventory)
{
    std::uint32_t count = 0;
    packet.ReadU32(count);
    return !packet.IsUnderflowed() && ReadWireRun(packet, count, inventory);
}

} // namespace Lumra::Msg
