#include "gamedata/messages/LooksMessages.h"

#include "gamedata/CharacterWire.h"

namespace Lumra::Msg {

void ReadOptional(cStdPacket& packet, std::uint8_t& v)
{
    if (!packet.IsUnderflowed() && packet.Remaining() >= sizeof v) {
        packet.ReadU8(v);
    }
}

bool EnhanceItemReq::Write(cStdPacket& packet) const
{
    packet.WriteU32(item_id).WriteU32(slot_idx).WriteU32(inven_idx).WriteU32(material_id).WriteU32(material_count);
    return !packet.IsOverflowed();
}

bool EnhanceItemReq::Read(cStdPacket& packet)
{
    *this = {};
    packet.ReadU32(item_id).ReadU32(slot_idx).ReadU32(inven_idx).ReadU32(material_id).ReadU32(material_count);
    return !packet.IsUnderflowed();
}

bool EnhanceItemAns::Write(cStdPacket& packet) const
{
    packet.WriteU8(enhanced);
    WriteInventory(packet, inventory);
    if (enhanced == 0) {
        packet.WriteU8(destroyed);
    }
    return !packet.IsOverflowed();
}

bool EnhanceItemAns::Read(cStdPacket& packet)
{
    destroyed = 0;
    packet.ReadU8(enhanced);
    if (packet.IsUnderflowed() || !ReadInventory(packet, inventory)) {
        return false;
    }
    if (enhanced == 0) {
        packet.ReadU8(destroyed);
    }
    return !packet.IsUnderflowed();
}

bool SetAssistantCostumeReq::Write(cStdPacket& packet) const
{
    packet.WriteU8(assistant_id)
        .WriteU8(take_off)
        .WriteU32(item_id)
        .WriteU32(slot_idx)
        .WriteU32(inven_idx)
        .WriteU32(attribute);
    return !packet.IsOverflowed();
}

bool SetAssistantCostumeReq::Read(cStdPacket& packet)
{
    *this = {};
    packet.ReadU8(assistant_id)
        .ReadU8(take_off)
        .ReadU32(item_id)
        .ReadU32(slot_idx)
        .ReadU32(inven_idx)
        .ReadU32(attribute);
    return !packet.IsUnderflowed();
}

bool SetAssistantCostumeAns::Write(cStdPacket& packet) const
{
    return WriteWire(packet, status) && !packet.IsOverflowed();
}

bool SetAssistantCostumeAns::Read(cStdPacket& packet)
{
    return ReadWire(packet, status);
}

bool DyeCostumeReq::Write(cStdPacket& packet) const
{
    packet.WriteU32(list_index);
    return WriteWire(packet, item) && !packet.IsOverflowed();
}

bool DyeCostumeReq::Read(cStdPacket& packet)
{
    *this = {};
    packet.ReadU32(list_index);
    return !packet.IsUnderflowed() && ReadWire(packet, item);
}

bool DyeCostumeAns::Write(cStdPacket& packet) const
{
    WriteInventory(packet, inventory);
    packet.WriteU32(static_cast<std::uint32_t>(gold)).WriteU32(static_cast<std::uint32_t>(equipment.size()));
    WriteWireRun(packet, equipment);
    packet.WriteU32(color);
    return !packet.IsOverflowed();
}

bool DyeCostumeAns::Read(cStdPacket& packet)
{
    if (!ReadInventory(packet, inventory)) {
        return false;
    }
    std::uint32_t count = 0;
    packet.ReadU32(gold).ReadU32(count);
    if (packet.IsUnderflowed() || !ReadWireRun(packet, count, equipment)) {
        return false;
    }
    packet.ReadU32(color);
    return !packet.IsUnderflowed();
}

bool DyeHairReq::Write(cStdPacket& packet) const
{
    packet.WriteU32(char_id).WriteU16(hair_id).WriteU32(list_index);
    return !packet.IsOverflowed();
}

bool DyeHairReq::Read(cStdPacket& packet)
{
    *this = {};
    packet.ReadU32(char_id).ReadU16(hair_id).ReadU32(list_index);
    return !packet.IsUnderflowed();
}

bool DyeHairAns::Write(cStdPacket& packet) const
{
    WriteInventory(packet, inventory);
    packet.WriteU32(static_cast<std::uint32_t>(gold)).WriteU32(color);
    return !packet.IsOverflowed();
}

bool DyeHairAns::Read(cStdPacket& packet)
{
    if (!ReadInventory(packet, inventory)) {
        return false;
    }
    packet.ReadU32(gold).ReadU32(color);
    return !packet.IsUnderflowed();
}

bool ChangingHairstyleReq::Write(cStdPacket& packet) const
{
    packet.WriteU32(char_id).WriteU32(list_index);
    return !packet.IsOverflowed();
}

bool ChangingHairstyleReq::Read(cStdPacket& packet)
{
    *this = {};
    packet.ReadU32(char_id).ReadU32(list_index);
    return !packet.IsUnderflowed();
}

bool ChangingHairstyleAns::Write(cStdPacket& packet) const
{
    WriteInventory(packet, inventory);
    packet.WriteU32(static_cast<std::uint32_t>(gold)).WriteU16(hair_id);
    return !packet.IsOverflowed();
}

bool ChangingHairstyleAns::Read(cStdPacket& packet)
{
    if (!ReadInventory(packet, inventory)) {
        return false;
    }
    packet.ReadU32(gold).ReadU16(hair_id);
    return !packet.IsUnderflowed();
}

} // namespace Lumra::Msg
