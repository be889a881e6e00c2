#include "gamedata/messages/AdventureMessages.h"

#include "gamedata/CharacterWire.h"
#include "gamedata/DragonRecord.h"
#include "gamedata/messages/CareMessages.h"
#include "gamedata/StageRules.h"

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
        // The borrowed dragon travels as the server holds it (the snapshot
        // block), not in the new-dragon record form.
        packet.WriteU8(position).WriteU32(1);
        WriteDragonSnapshot(packet, borrowed);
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
        if (!ReadDragonSnapshot(packet, borrowed)) {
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

namespace Lumra::Msg {

bool StartAdventureStageStepReq::Write(cStdPacket& packet) const
{
    packet.WriteU32(region_id).WriteU16(stage_id);
    return !packet.IsOverflowed();
}

bool StartAdventureStageStepReq::Read(cStdPacket& packet)
{
    packet.ReadU32(region_id).ReadU16(stage_id);
    return !packet.IsUnderflowed();
}

bool OpenAdventureStageItemBoxReq::Write(cStdPacket& packet) const
{
    packet.WriteU32(region_id).WriteU16(stage_id);
    return !packet.IsOverflowed();
}

bool OpenAdventureStageItemBoxReq::Read(cStdPacket& packet)
{
    packet.ReadU32(region_id).ReadU16(stage_id);
    return !packet.IsUnderflowed();
}

bool WriteItemCounts(cStdPacket& packet, const std::vector<ItemCount>& items)
{
    packet.WriteU32(static_cast<std::uint32_t>(items.size()));
    for (const ItemCount& item : items) {
        packet.WriteU32(item.item_id).WriteU16(item.count).WriteU16(0);
    }
    return !packet.IsOverflowed();
}

bool ReadItemCounts(cStdPacket& packet, std::vector<ItemCount>& items)
{
    items.clear();
    std::uint32_t n = 0;
    if (!ReadCount(packet, n, kItemCountWireSize)) {
        return false;
    }
    items.assign(n, {});
    for (ItemCount& item : items) {
        std::uint16_t padding = 0;
        packet.ReadU32(item.item_id).ReadU16(item.count).ReadU16(padding);
    }
    return !packet.IsUnderflowed();
}

namespace {

void WriteClear(cStdPacket& packet, const StageClearResult& c)
{
    packet.WriteU32(c.exp);
    if (c.exp != 0) {
        WriteWire(packet, c.assistant);
    }
    packet.WriteU32(static_cast<std::uint32_t>(c.gold_paid)).WriteU32(static_cast<std::uint32_t>(c.cash_paid));
    packet.WriteU8(c.items_fit);
    if (c.items_fit == 0) {
        packet.WriteU32(c.mail_count);
    }
    WriteItemCounts(packet, c.items);
    WriteInventory(packet, c.inventory);
    packet.WriteU32(static_cast<std::uint32_t>(c.gold)).WriteU32(static_cast<std::uint32_t>(c.cash));
    packet.WriteFloat(c.progress_rate);
    packet.WriteU32(static_cast<std::uint32_t>(c.dragons.size()));
    for (const DragonInfo& d : c.dragons) {
        WriteDragonRecord(packet, d);
    }
}

bool ReadClear(cStdPacket& packet, StageClearResult& c)
{
    packet.ReadU32(c.exp);
    if (c.exp != 0) {
        ReadWire(packet, c.assistant);
    }
    packet.ReadU32(c.gold_paid).ReadU32(c.cash_paid).ReadU8(c.items_fit);
    if (c.items_fit == 0) {
        packet.ReadU32(c.mail_count);
    }
    if (packet.IsUnderflowed() || !ReadItemCounts(packet, c.items) || !ReadInventory(packet, c.inventory)) {
        return false;
    }
    packet.ReadU32(c.gold).ReadU32(c.cash).ReadU32(c.progress_rate);
    std::uint32_t n = 0;
    if (packet.IsUnderflowed() || !ReadCount(packet, n, kDragonRecordMinSize)) {
        return false;
    }
    c.dragons.assign(n, {});
    for (DragonInfo& d : c.dragons) {
        if (!ReadDragonRecord(packet, d)) {
            return false;
        }
    }
    return !packet.IsUnderflowed();
}

} // namespace

bool StartAdventureStageStepAns::Write(cStdPacket& packet) const
{
    packet.WriteU8(result).WriteU32(static_cast<std::uint32_t>(step));
    if (result == kCleared) {
        WriteClear(packet, clear);
        return !packet.IsOverflowed();
    }
    packet.WriteU8(applied);
    if (applied == 0) {
        return !packet.IsOverflowed();
    }
    switch (step_kind) {
    case kStepItemBox:
        packet.WriteU32(static_cast<std::uint32_t>(gold));
        WriteItemCounts(packet, items);
        break;
    case kStepHealing:
        packet.WriteU32(static_cast<std::uint32_t>(heal_hp)).WriteU32(static_cast<std::uint32_t>(heal_mp));
        packet.WriteU32(cure_mask);
        break;
    case kStepStaminaUp:
        packet.WriteU16(stamina);
        break;
    case kStepGold:
        packet.WriteU32(static_cast<std::uint32_t>(gold));
        break;
    case kStepExp:
        packet.WriteU32(exp);
        break;
    default:
        break;
    }
    return !packet.IsOverflowed();
}

bool StartAdventureStageStepAns::Read(cStdPacket& packet)
{
    const std::int32_t kind = step_kind;
    *this = {};
    step_kind = kind;
    packet.ReadU8(result).ReadU32(step);
    if (packet.IsUnderflowed()) {
        return false;
    }
    if (result == kCleared) {
        return ReadClear(packet, clear);
    }
    packet.ReadU8(applied);
    if (applied == 0) {
        return !packet.IsUnderflowed();
    }
    switch (step_kind) {
    case kStepItemBox:
        packet.ReadU32(gold);
        return !packet.IsUnderflowed() && ReadItemCounts(packet, items);
    case kStepHealing:
        packet.ReadU32(heal_hp).ReadU32(heal_mp).ReadU32(cure_mask);
        break;
    case kStepStaminaUp:
        packet.ReadU16(stamina);
        break;
    case kStepGold:
        packet.ReadU32(gold);
        break;
    case kStepExp:
        packet.ReadU32(exp);
        break;
    default:
        break;
    }
    return !packet.IsUnderflowed();
}

bool OpenAdventureStageItemBoxAns::Write(cStdPacket& packet) const
{
    packet.WriteU8(empty);
    if (empty == 0) {
        WriteInventory(packet, inventory);
        packet.WriteU32(static_cast<std::uint32_t>(gold));
    }
    return !packet.IsOverflowed();
}

bool OpenAdventureStageItemBoxAns::Read(cStdPacket& packet)
{
    *this = {};
    packet.ReadU8(empty);
    if (packet.IsUnderflowed() || empty != 0) {
        return !packet.IsUnderflowed();
    }
    if (!ReadInventory(packet, inventory)) {
        return false;
    }
    packet.ReadU32(gold);
    return !packet.IsUnderflowed();
}

} // namespace Lumra::Msg
