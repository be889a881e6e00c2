#pragma once

#include "gamedata/CharacterRecords.h"
#include "gamedata/CharacterWire.h"
#include "gamedata/messages/PacketFields.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Lumra {

// Where a friendship stands, seen from the owner of the row (FriendInfo::state).
enum eFriendState : std::uint8_t {
    kFriendStateFriends = 1,
    kFriendStateInvited = 2,   // the owner invited the other character
    kFriendStateInvitedBy = 3, // the other character invited the owner
    kFriendStateStranger = 4,
};

} // namespace Lumra

// The friend list: listing it with suggestions, inviting, answering and
// withdrawing invitations, ending friendships, finding a character by name
// and writing the self introduction.
namespace Lumra::Msg {

// One record of a friend list as replies carry it: the relation with the
// other character's profile, and how long ago its time stamp lies instead of
// the stamp itself (info.update_clock is not carried and reads as 0).
struct FriendListEntry {
    FriendInfo info;
    std::uint32_t elapsed_ms = 0;

    // The record with its elapsed time counted from the game clock `now`; 0
    // when the stamp lies ahead of it.
    static FriendListEntry Of(const FriendInfo& info, std::uint32_t now);
    // A name or introduction longer than its record field is refused.
    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        auto& f = m.info;
        for (auto& c : f.costumes) {
            io.Field(c);
        }
        io.Field(f.assistant_status, f.leader_genome, f.leader_status);
        for (auto& s : f.leader_skills) {
            io.Field(s);
        }
        io.Field(f.user_id, f.pc_server_num, f.pc_char_slot_num);
        io.Field(f.friend_user_id, f.friend_pc_server_num, f.friend_pc_char_slot_num);
        io.Text(f.char_name).Text(f.self_introduction);
        io.Field(f.state, f.dragon_count, f.assistant_char_id, f.assistant_hair_color);
        io.Field(f.assistant_hair_id, f.leader_type, f.has_leader, f.leader_dragon_id);
        io.Field(m.elapsed_ms);
    }
    bool operator==(const FriendListEntry&) const = default;
};
using FriendList = std::vector<FriendListEntry>;

// The fixed part of a packed record and the most one can take (a full name
// and introduction): a reply never carries more records than fit its body.
inline constexpr std::size_t kFriendEntryMinSize = 598;
inline constexpr std::size_t kFriendEntryMaxSize =
    kFriendEntryMinSize + 2 * (FriendInfo::kNameSize - 1 + FriendInfo::kIntroductionSize - 1);
// Success byte, the list's count, the suggestions byte and their count.
inline constexpr std::size_t kFriendRecordsPerReply = (cStdPacket::kMaxBody - 1 - 4 - 1 - 4) / kFriendEntryMaxSize;

FriendList ToFriendList(const std::vector<FriendInfo>& relations, std::uint32_t now);
// Count, then the packed records.
bool WriteFriendList(cStdPacket& packet, const FriendList& list);
// Refuses a name or introduction longer than its record field, and leaves
// the list empty then.
bool ReadFriendList(cStdPacket& packet, FriendList& list);

struct GetFriendListReq {
    static constexpr std::uint16_t kId = kPacketGetFriendListReq;
    std::uint8_t with_suggestions = 0; // 1: also suggest characters to invite

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.with_suggestions); }
    WYRM_FIELD_MESSAGE(GetFriendListReq);
};
struct GetFriendListAns {
    static constexpr std::uint16_t kId = kPacketGetFriendListAns;
    FriendList friends;
    FriendList suggestions; // state 4; the flag byte before them is 1 only when there are some

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        std::uint8_t more = m.suggestions.empty() ? 0 : 1;
        io.List(m.friends, kFriendEntryMinSize).Field(more);
        if (more != 0) {
            io.List(m.suggestions, kFriendEntryMinSize);
        }
    }
    WYRM_FIELD_MESSAGE(GetFriendListAns);
};

// Requests naming one relation by the whole 696-byte record; only its keys
// and state count.
template <std::uint16_t Id> struct FriendRecordReq {
    static constexpr std::uint16_t kId = Id;
    FriendInfo record;

    bool Write(cStdPacket& packet) const { return WriteWire(packet, record); }
    bool Read(cStdPacket& packet) { return ReadWire(packet, record); }
    bool operator==(const FriendRecordReq&) const = default;
};
using FriendDeleteReq = FriendRecordReq<kPacketFriendDeleteReq>;
using FriendRequestApproveReq = FriendRecordReq<kPacketFriendRequestApproveReq>;
using FriendRequestRejectReq = FriendRecordReq<kPacketFriendRequestRejectReq>;
using InviteAFriendReq = FriendRecordReq<kPacketInviteAFriendReq>;
using InviteAFriendCancelReq = FriendRecordReq<kPacketInviteAFriendCancelReq>;

using FriendDeleteAns = Empty<kPacketFriendDeleteAns>;
using FriendRequestApproveAns = Empty<kPacketFriendRequestApproveAns>;
using FriendRequestRejectAns = Empty<kPacketFriendRequestRejectAns>;
using InviteAFriendCancelAns = Empty<kPacketInviteAFriendCancelAns>;

// A reply that is a friend list: the invitation's success, the search result,
// and what follows code 12 when the other side changed the relation first.
template <std::uint16_t Id> struct FriendListAns {
    static constexpr std::uint16_t kId = Id;
    FriendList friends;

    bool Write(cStdPacket& packet) const { return WriteFriendList(packet, friends); }
    bool Read(cStdPacket& packet) { return ReadFriendList(packet, friends); }
    bool operator==(const FriendListAns&) const = default;
};
using InviteAFriendAns = FriendListAns<kPacketInviteAFriendAns>;
using FindFriendAns = FriendListAns<kPacketFindFriendAns>;

struct FindFriendReq {
    static constexpr std::uint16_t kId = kPacketFindFriendReq;
    std::u16string name; // the whole name, as typed

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.name); }
    WYRM_FIELD_MESSAGE(FindFriendReq);
};

struct WriteSelfIntroductionReq {
    static constexpr std::uint16_t kId = kPacketWriteSelfIntroductionReq;
    std::u16string text; // may be empty

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.text); }
    WYRM_FIELD_MESSAGE(WriteSelfIntroductionReq);
};
using WriteSelfIntroductionAns = Empty<kPacketWriteSelfIntroductionAns>;

} // namespace Lumra::Msg
