#include "gamedata/messages/DragonListMessages.h"

#include "gamedata/DragonRecord.h"

#include <algorithm>

namespace Lumra::Msg {

GetPlayerDragonListAns::NameField DragonNameField(const DragonInfo& dragon)
{
    GetPlayerDragonListAns::NameField field{};
    std::copy_n(dragon.name, field.size(), field.begin());
    return field;
}

bool GetPlayerDragonListAns::Write(cStdPacket& packet) const
{
    packet.WriteU32(static_cast<std::uint32_t>(names.size()));
    for (const NameField& name : names) {
        for (const char16_t unit : name) {
            packet.WriteU16(static_cast<std::uint16_t>(unit));
        }
    }
    return !packet.IsOverflowed();
}

bool GetPlayerDragonListAns::Read(cStdPacket& packet)
{
    names.clear();
    std::uint32_t count = 0;
    if (!ReadCount(packet, count, 2 * NameField{}.size())) {
        return false;
    }
    names.resize(count);
    for (NameField& name : names) {
        for (char16_t& unit : name) {
            std::uint16_t v = 0;
            packet.ReadU16(v);
            unit = static_cast<char16_t>(v);
        }
    }
    return !packet.IsUnderflowed();
}

bool GetPlayerPetListReq::Write(cStdPacket& packet) const
{
    WriteU32List(packet, dragon_ids);
    packet.WriteU8(last_batch);
    return !packet.IsOverflowed();
}

bool GetPlayerPetListReq::Read(cStdPacket& packet)
{
    dragon_ids.clear();
    last_batch = 0;
    std::uint32_t count = 0;
    packet.ReadU32(count);
    // The ids and the flag byte after them must all be in the body.
    if (packet.IsUnderflowed() || packet.Remaining() < 1 || count > (packet.Remaining() - 1) / 4) {
        MarkShort(packet);
        return false;
    }
    dragon_ids.resize(count);
    for (std::uint32_t& id : dragon_ids) {
        packet.ReadU32(id);
    }
    packet.ReadU8(last_batch);
    return !packet.IsUnderflowed();
}

bool DragonRecordList::Write(cStdPacket& packet) const
{
    packet.WriteU32(static_cast<std::uint32_t>(dragons.size()));
    for (const DragonInfo& dragon : dragons) {
        WriteDragonRecord(packet, dragon);
    }
    return !packet.IsOverflowed();
}

bool DragonRecordList::Read(cStdPacket& packet)
{
    dragons.clear();
    std::uint32_t count = 0;
    if (!ReadCount(packet, count, kDragonRecordMinSize)) {
        return false;
    }
    dragons.resize(count);
    for (DragonInfo& dragon : dragons) {
        if (!ReadDragonRecord(packet, dragon)) {
            return false;
        }
    }
    return true;
}

} // namespace Lumra::Msg
