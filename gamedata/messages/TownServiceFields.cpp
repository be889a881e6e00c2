/*
 * Moves the lists shared by the town replies between vectors and packet bodies. Each list is a
 * 32-bit count followed by its entries, and each writer has a reader that must take the same
 * fields in the same order and widths. The readers empty the target first, and after a false
 * return its contents must not be used, since it may be partly filled.
 */
#include "gamedata/messages/TownServiceFields.h"

#include "gamedata/CharacterWire.h"
#include "gamedata/messages/MessageFields.h"

namespace Lumra::Msg {

bool WriteInventoryList(cStdPacket& packet, const std::vector<InvenSlot>& inventory)
{
    return WriteInventory(packet, inventory);
}

bool ReadInventoryList(cStdPacket& packet, std::vector<InvenSlot>& inventory)
{
    inventory.clear();
    return ReadInventory(packet, inventory);
}

bool WriteMakingList(cStdPacket& packet, const std::vector<MakingItemInfo>& list)
{
    packet.WriteU32(static_cast<std::uint32_t>(list.size()));
    for (const MakingItemInfo& entry : list) {
        // These five 32-bit values make up the 20 bytes of kMakingEntryMinSize; each ingredient
        // adds 8, so a recipe with two ingredients takes 36.
        packet.WriteU32(entry.item_id)
            .WriteU32(entry.making_time)
            .WriteU32(static_cast<std::uint32_t>(entry.price))
            .WriteU32(entry.level_min)
            .WriteU32(static_cast<std::uint32_t>(entry.ingredients.size()));
        for (const MakingIngredient& pair : entry.ingredients) {
            packet.WriteU32(pair.ingredient_item_id).WriteU32(pair.number_of_required);
        }
    }
    return !packet.IsOverflowed();
}

bool ReadMakingList(cStdPacket& packet, std::vector<MakingItemInfo>& list)
{
    list.clear();
    std::uint32_t count = 0;
    // The minimum entry size lets the count be judged against the bytes left before resize
    // allocates for it. An entry without ingredients is the smallest, hence 20.
    if (!ReadCount(packet, count, kMakingEntryMinSize)) {
        return false;
    }
    list.resize(count);
    for (MakingItemInfo& entry : list) {
        std::uint32_t pairs = 0;
        packet.ReadU32(entry.item_id).ReadU32(entry.making_time).ReadU32(entry.price).ReadU32(entry.level_min);
        // The fixed fields must have arrived before the nested count is used, as that count sizes
        // another allocation. One ingredient pair is two 32-bit values, 8 bytes.
        if (packet.IsUnderflowed() || !ReadCount(packet, pairs, 8)) {
            return false;
        }
        entry.ingredients.resize(pairs);
        for (MakingIngredient& pair : entry.ingredients) {
            packet.ReadU32(pair.ingredient_item_id).ReadU32(pair.number_of_required);
        }
    }
    return !packet.IsUnderflowed();
}

bool WriteGatherList(cStdPacket& packet, const std::vector<GatherState>& list)
{
    packet.WriteU32(static_cast<std::uint32_t>(list.size()));
    for (const GatherState& g : list) {
        // The fields take 4+4+4+2+2+1+1 = 18 bytes, and the closing zero pair brings the entry to
        // kOutingWireSize, 20.
        packet.WriteU32(g.dragon_id)
            .WriteU32(g.start_clock)
            .WriteFloat(g.progress)
            .WriteU16(g.task_period)
            .WriteU16(g.region_id)
            .WriteU8(g.assistant_id)
            .WriteU8(g.is_done)
            .WriteU16(0);
    }
    return !packet.IsOverflowed();
}

bool ReadGatherList(cStdPacket& packet, std::vector<GatherState>& list)
{
    list.clear();
    std::uint32_t count = 0;
    if (!ReadCount(packet, count, kOutingWireSize)) {
        return false;
    }
    list.resize(count);
    for (GatherState& g : list) {
        // The two filler bytes must be consumed, or the next entry would start two bytes early.
        std::uint16_t padding = 0;
        packet.ReadU32(g.dragon_id)
            .ReadU32(g.start_clock)
            .ReadU32(g.progress)
            .ReadU16(g.task_period)
            .ReadU16(g.region_id)
            .ReadU8(g.assistant_id)
            .ReadU8(g.is_done)
            .ReadU16(padding);
    }
    return !packet.IsUnderflowed();
}

bool WriteFreeActivitiesList(cStdPacket& packet, const std::vector<FreeActivitiesState>& list)
{
    packet.WriteU32(static_cast<std::uint32_t>(list.size()));
    for (const FreeActivitiesState& f : list) {
        // Same 20-byte size as a gathering entry but not interchangeable: with no assistant id,
        // the finished flag sits at offset 16 here and at 17 there.
        packet.WriteU32(f.dragon_id)
            .WriteU32(f.start_clock)
            .WriteFloat(f.progress)
            .WriteU16(f.task_period)
            .WriteU16(f.region_id)
            .WriteU8(f.is_done)
            .WriteU8(0)
            .WriteU16(0);
    }
    return !packet.IsOverflowed();
}

bool ReadFreeActivitiesList(cStdPacket& packet, std::vector<FreeActivitiesState>& list)
{
    list.clear();
    std::uint32_t count = 0;
    if (!ReadCount(packet, count, kOutingWireSize)) {
        return false;
    }
    list.resize(count);
    for (FreeActivitiesState& f : list) {
        // Three filler bytes follow the flag, taken as one byte and one 16-bit value to mirror the
        // writer.
        std::uint8_t pad8 = 0;
        std::uint16_t pad16 = 0;
        packet.ReadU32(f.dragon_id)
            .ReadU32(f.start_clock)
            .ReadU32(f.progress)
            .ReadU16(f.task_period)
            .ReadU16(f.region_id)
            .ReadU8(f.is_done)
            .ReadU8(pad8)
            .ReadU16(pad16);
    }
    return !packet.IsUnderflowed();
}

} // namespace Lumra::Msg
