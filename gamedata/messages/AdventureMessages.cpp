#include "gamedata/messages/AdventureMessages.h"

#include "gamedata/CharacterWire.h"
#include "gamedata/DragonRecord.h"

namespace Lumra::Msg {

bool ReadAdventureStageListReq::Write(cStdPacket& packet) const
{
    packet.WriteU32(region_id);
    return !packet.IsOverflowed();
}

bool ReadAdventureStageListReq::Read(cStdPacket& packet)
{
    packet.ReadU32(region_id);
    return !packet.IsUnderflowed();
}

bool ReadAdventureStageListAns::Write(cStdPacket& packet) const
{
    packet.WriteU32(static_cast<std::uint32_t>(stages.size()));
    for (const AdventureStageListEntry& e : stages) {
        packet.WriteU8(e.enabled).WriteU32(e.clear_count).WriteU32(e.required_level);
        packet.WriteU32(static_cast<std::uint32_t>(e.step)).WriteU32(static_cast<std::uint32_t>(e.last_clear_step));
        packet.WriteU16(e.stage_id).WriteU16(e.stamina_cost).WriteWString(e.name).WriteU32(e.remaining_ms);
        WriteU32List(packet, e.bosses);
    }
    return !packet.IsOverflowed();
}

bool ReadAdventureStageListAns::Read(cStdPacket& packet)
{
    std::uint32_t n = 0;
    // At least the fixed fields, an empty name and an empty boss list.
    if (!ReadCount(packet, n, 1 + 4 * 4 + 2 * 2 + 2 + 4 + 4)) {
        return false;
    }
    stages.assign(n, {});
    for (AdventureStageListEntry& e : stages) {
        packet.ReadU8(e.enabled).ReadU32(e.clear_count).ReadU32(e.required_level).ReadU32(e.step);
        packet.ReadU32(e.last_clear_step).ReadU16(e.stage_id).ReadU16(e.stamina_cost).ReadWString(e.name);
        packet.ReadU32(e.remaining_ms);
        if (packet.IsUnderflowed() || !ReadU32List(packet, e.bosses)) {
            return false;
        }
    }
    return !packet.IsUnderflowed();
}

bool SelectAdventureStageReq::Write(cStdPacket& packet) const
{
    packet.WriteU32(region_id).WriteU16(stage_id);
    if (has_deck) {
        packet.WriteU16(deck_id).WriteU8(join);
        if (join != 0) {
            std::uint8_t block[kFriendBlockSize] = {};
            auto put = [&block](std::size_t at, std::uint32_t v, std::size_t width) {
                for (std::size_t i = 0; i < width; ++i) {
                    block[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
                }
            };
            put(0, friend_user_id, 4);
            put(4, friend_server_num, 2);
            put(6, friend_slot_num, 2);
            put(12, friend_dragon_id, 4);
            packet.WriteBytes(block, sizeof block);
            packet.WriteU8(position);
        }
    }
    return !packet.IsOverflowed();
}

bool SelectAdventureStageReq::Read(cStdPacket& packet)
{
    *this = {};
    packet.ReadU32(region_id).ReadU16(stage_id);
    if (packet.IsUnderflowed() || packet.Remaining() == 0) {
        return !packet.IsUnderflowed();
    }
    has_deck = true;
    packet.ReadU16(deck_id).ReadU8(join);
    if (join != 0) {
        std::uint8_t block[kFriendBlockSize] = {};
        packet.ReadBytes(block, sizeof block).ReadU8(position);
        auto get = [&block](std::size_t at, std::size_t width) {
            std::uint32_t v = 0;
            for (std::size_t i = 0; i < width; ++i) {
                v |= static_cast<std::uint32_t>(block[at + i]) << (8 * i);
            }
            return v;
        };
        friend_user_id = get(0, 4);
        friend_server_num = static_cast<std::uint16_t>(get(4, 2));
        friend_slot_num = static_cast<std::uint16_t>(get(6, 2));
        friend_dragon_id = get(12, 4);
    }
    return !packet.IsUnderflowed();
}

bool SelectAdventureStageAns::Write(cStdPacket& packet) const
{
    packet.WriteU32(static_cast<std::uint32_t>(steps.size()));
    for (std::int32_t k : steps) {
        packet.WriteU32(static_cast<std::uint32_t>(k));
    }
    packet.WriteU32(static_cast<std::uint32_t>(current_step)).WriteU32(static_cast<std::uint32_t>(token));
    packet.WriteU16(deck_id).WriteU8(join);
    if (join != 0) {
        packet.WriteU8(position).WriteU32(1);
        WriteDragonRecord(packet, borrowed);
    }
    packet.WriteU8(resumed).WriteU16(stamina_paid).WriteU8(passive);
    if (passive != 0) {
        packet.WriteU32(static_cast<std::uint32_t>(party.size()));
        for (const PartyStatus& p : party) {
            packet.WriteU32(p.dragon_id);
            WriteWire(packet, p.status);
        }
    }
    return !packet.IsOverflowed();
}

bool SelectAdventureStageAns::Read(cStdPacket& packet)
{
    *this = {};
    std::uint32_t n = 0;
    if (!ReadCount(packet, n, 4)) {
        return false;
    }
    steps.assign(n, 0);
    for (std::int32_t& k : steps) {
        packet.ReadU32(k);
    }
    packet.ReadU32(current_step).ReadU32(token).ReadU16(deck_id).ReadU8(join);
    if (join != 0) {
        std::uint32_t records = 0;
        packet.ReadU8(position).ReadU32(records);
        if (records != 1) {
            MarkShort(packet);
            return false;
        }
        if (!ReadDragonRecord(packet, borrowed)) {
            return false;
        }
    }
    packet.ReadU8(resumed).ReadU16(stamina_paid).ReadU8(passive);
    if (passive != 0) {
        if (!ReadCount(packet, n, 4 + DragonStatus::kWireSize)) {
            return false;
        }
        party.assign(n, {});
        for (PartyStatus& p : party) {
            packet.ReadU32(p.dragon_id);
            ReadWire(packet, p.status);
        }
    }
    return !packet.IsUnderflowed();
}

} // namespace Lumra::Msg

namespace Lumra::Msg {

bool GiveUpAdventureStageReq::Write(cStdPacket& packet) const
{
    packet.WriteU32(region_id).WriteU16(stage_id);
    return !packet.IsOverflowed();
}

bool GiveUpAdventureStageReq::Read(cStdPacket& packet)
{
    packet.ReadU32(region_id).ReadU16(stage_id);
    return !packet.IsUnderflowed();
}

bool GiveUpAdventureStageAns::Write(cStdPacket& packet) const
{
    packet.WriteU32(region_id).WriteU16(stage_id);
    return !packet.IsOverflowed();
}

bool GiveUpAdventureStageAns::Read(cStdPacket& packet)
{
    packet.ReadU32(region_id).ReadU16(stage_id);
    return !packet.IsUnderflowed();
}

bool RestartAdventureStageReq::Write(cStdPacket& packet) const
{
    packet.WriteU32(region_id).WriteU16(stage_id).WriteU8(restart);
    return !packet.IsOverflowed();
}

bool RestartAdventureStageReq::Read(cStdPacket& packet)
{
    packet.ReadU32(region_id).ReadU16(stage_id).ReadU8(restart);
    return !packet.IsUnderflowed();
}

bool RestartAdventureStageHead::Write(cStdPacket& packet) const
{
    packet.WriteU32(region_id).WriteU16(stage_id).WriteU8(restart);
    if (restart != 0) {
        packet.WriteU32(static_cast<std::uint32_t>(gold));
    }
    return !packet.IsOverflowed();
}

bool RestartAdventureStageHead::Read(cStdPacket& packet)
{
    *this = {};
    packet.ReadU32(region_id).ReadU16(stage_id).ReadU8(restart);
    if (restart != 0) {
        packet.ReadU32(gold);
    }
    return !packet.IsUnderflowed();
}

} // namespace Lumra::Msg

namespace Lumra::Msg {

// Flag, seconds, period and at least the text's terminating 0.
constexpr std::size_t kReportLineWireSize = 11;

bool GetReportListAns::Write(cStdPacket& packet) const
{
    packet.WriteU32(static_cast<std::uint32_t>(lines.size()));
    for (const ReportLine& line : lines) {
        packet.WriteU8(line.done).WriteU32(line.elapsed_seconds).WriteU32(line.period_ms).WriteWString(line.text);
    }
    return !packet.IsOverflowed();
}

bool GetReportListAns::Read(cStdPacket& packet)
{
    lines.clear();
    std::uint32_t n = 0;
    if (!ReadCount(packet, n, kReportLineWireSize)) {
        return false;
    }
    lines.assign(n, {});
    for (ReportLine& line : lines) {
        packet.ReadU8(line.done).ReadU32(line.elapsed_seconds).ReadU32(line.period_ms).ReadWString(line.text);
    }
    return !packet.IsUnderflowed();
}

} // namespace Lumra::Msg
