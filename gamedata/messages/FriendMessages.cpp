#include "gamedata/messages/FriendMessages.h"

#include "gamedata/CharacterWire.h"
#include "gamedata/DnaRecord.h"

#include <algorithm>

namespace Lumra::Msg {

static_assert(kFriendEntryMaxSize == 690);
static_assert(kFriendRecordsPerReply == 11);

namespace {

void WriteEntry(cStdPacket& packet, const FriendListEntry& e)
{
    const FriendInfo& f = e.info;
    for (const CostumeSlot& c : f.costumes) {
        WriteWire(packet, c);
    }
    WriteWire(packet, f.assistant_status);
    WriteDnaRecord(packet, f.leader_genome);
    WriteWire(packet, f.leader_status);
    for (const DragonSkill& s : f.leader_skills) {
        WriteWire(packet, s);
    }
    packet.WriteU32(f.user_id).WriteU16(f.pc_server_num).WriteU16(f.pc_char_slot_num);
    packet.WriteU32(f.friend_user_id).WriteU16(f.friend_pc_server_num).WriteU16(f.friend_pc_char_slot_num);
    packet.WriteWString(std::u16string_view(f.char_name));
    packet.WriteWString(std::u16string_view(f.self_introduction));
    packet.WriteU8(f.state).WriteU32(f.dragon_count).WriteU32(f.assistant_char_id).WriteU32(f.assistant_hair_color);
    packet.WriteU16(f.assistant_hair_id).WriteU16(f.leader_type).WriteU8(f.has_leader).WriteU32(f.leader_dragon_id);
    packet.WriteU32(e.elapsed_ms);
}

// A terminated text into its record field; false when it does not fit.
bool ReadText(cStdPacket& packet, char16_t* field, std::size_t size)
{
    std::u16string text;
    packet.ReadWString(text);
    if (packet.IsUnderflowed()) {
        return false;
    }
    if (text.size() >= size) {
        MarkShort(packet);
        return false;
    }
    std::fill(field, field + size, u'\0');
    std::copy(text.begin(), text.end(), field);
    return true;
}

bool ReadEntry(cStdPacket& packet, FriendListEntry& e)
{
    FriendInfo& f = e.info;
    for (CostumeSlot& c : f.costumes) {
        ReadWire(packet, c);
    }
    ReadWire(packet, f.assistant_status);
    ReadDnaRecord(packet, f.leader_genome);
    ReadWire(packet, f.leader_status);
    for (DragonSkill& s : f.leader_skills) {
        ReadWire(packet, s);
    }
    packet.ReadU32(f.user_id).ReadU16(f.pc_server_num).ReadU16(f.pc_char_slot_num);
    packet.ReadU32(f.friend_user_id).ReadU16(f.friend_pc_server_num).ReadU16(f.friend_pc_char_slot_num);
    if (!ReadText(packet, f.char_name, FriendInfo::kNameSize) ||
        !ReadText(packet, f.self_introduction, FriendInfo::kIntroductionSize)) {
        return false;
    }
    packet.ReadU8(f.state).ReadU32(f.dragon_count).ReadU32(f.assistant_char_id).ReadU32(f.assistant_hair_color);
    packet.ReadU16(f.assistant_hair_id).ReadU16(f.leader_type).ReadU8(f.has_leader).ReadU32(f.leader_dragon_id);
    packet.ReadU32(e.elapsed_ms);
    return !packet.IsUnderflowed();
}

} // namespace

FriendListEntry FriendListEntry::Of(const FriendInfo& info, std::uint32_t now)
{
    FriendListEntry e;
    e.info = info;
    e.info.update_clock = 0;
    // The clocks wrap; a stamp ahead of now shows as just now.
    const std::uint32_t elapsed = now - info.update_clock;
    e.elapsed_ms = static_cast<std::int32_t>(elapsed) < 0 ? 0 : elapsed;
    return e;
}

FriendList ToFriendList(const std::vector<FriendInfo>& relations, std::uint32_t now)
{
    FriendList list;
    list.reserve(relations.size());
    for (const FriendInfo& r : relations) {
        list.push_back(FriendListEntry::Of(r, now));
    }
    return list;
}

bool WriteFriendList(cStdPacket& packet, const FriendList& list)
{
    packet.WriteU32(static_cast<std::uint32_t>(list.size()));
    for (const FriendListEntry& e : list) {
        WriteEntry(packet, e);
    }
    return !packet.IsOverflowed();
}

bool ReadFriendList(cStdPacket& packet, FriendList& list)
{
    list.clear();
    std::uint32_t count = 0;
    if (!ReadCount(packet, count, kFriendEntryMinSize)) {
        return false;
    }
    list.resize(count);
    for (FriendListEntry& e : list) {
        if (!ReadEntry(packet, e)) {
            list.clear();
            return false;
        }
    }
    return true;
}

bool GetFriendListAns::Write(cStdPacket& packet) const
{
    WriteFriendList(packet, friends);
    packet.WriteU8(suggestions.empty() ? 0 : 1);
    if (!suggestions.empty()) {
        WriteFriendList(packet, suggestions);
    }
    return !packet.IsOverflowed();
}

bool GetFriendListAns::Read(cStdPacket& packet)
{
    suggestions.clear();
    if (!ReadFriendList(packet, friends)) {
        return false;
    }
    std::uint8_t more = 0;
    packet.ReadU8(more);
    if (packet.IsUnderflowed()) {
        return false;
    }
    return more == 0 || ReadFriendList(packet, suggestions);
}

} // namespace Lumra::Msg
