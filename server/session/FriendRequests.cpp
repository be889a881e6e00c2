// The friend list: listing it with suggestions, inviting, answering and
// withdrawing invitations, ending friendships, finding a character by name
// and writing the self introduction.
#include "server/session/BrisaleSession.h"

#include "framework/GameClock.h"
#include "framework/Log.h"
#include "framework/StdPacket.h"
#include "gamedata/CharacterLimits.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/FriendMessages.h"
#include "server/db/DBAccounts.h"
#include "server/db/DBCharacterKey.h"
#include "server/db/DBConventions.h"
#include "server/db/DBFriends.h"
#include "server/user/BrisaleUser.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace Lumra {

namespace {

constexpr std::size_t kMaxSearchName = FriendInfo::kNameSize - 1;
constexpr std::size_t kMaxIntroduction = FriendInfo::kIntroductionSize - 1;
constexpr std::size_t kMaxSuggestions = 4;

static_assert(kMaxFriends <= Msg::kFriendRecordsPerReply, "a full friend list must fit one reply");

// The relation a request names: the owner is always the session's character,
// whatever the record says; only the other character's key is taken from it.
bool ReadRelation(cBrisaleSession& session, cStdPacket& request, const cBrisaleUser& user, FriendInfo& relation)
{
    Msg::FriendRecordReq<0> body;
    if (!session.ReadRequest(request, body)) {
        return false;
    }
    const FriendInfo& r = body.record;
    relation = FriendInfo{};
    relation.user_id = user.GetUserId();
    relation.pc_server_num = user.GetServerNum();
    relation.pc_char_slot_num = user.GetSlotNum();
    relation.friend_user_id = r.friend_user_id;
    relation.friend_pc_server_num = r.friend_pc_server_num;
    relation.friend_pc_char_slot_num = r.friend_pc_char_slot_num;
    const bool ownRecord = r.user_id == relation.user_id && r.pc_server_num == relation.pc_server_num &&
                           r.pc_char_slot_num == relation.pc_char_slot_num;
    const bool self = r.friend_user_id == relation.user_id && r.friend_pc_server_num == relation.pc_server_num &&
                      r.friend_pc_char_slot_num == relation.pc_char_slot_num;
    if (!ownRecord || self) {
        return session.Fail(request, eBRPE_INVALID_VALUE);
    }
    return true;
}

bool ReadOwnList(const cBrisaleUser& user, std::vector<FriendInfo>& list)
{
    return DB::GetFriendList(user.GetUserId(), user.GetServerNum(), user.GetSlotNum(), list);
}

// Code 12 and the list as the database holds it now.
bool AnswerOutOfStep(cBrisaleSession& session, const cStdPacket& request, const std::vector<FriendInfo>& list)
{
    cStdPacket reply = cBrisaleSession::BeginFailure(request, eBRPE_OUT_OF_STEP);
    Msg::FriendListAns<0>{Msg::ToFriendList(list, timeGetTime())}.Write(reply);
    session.SendReply(reply);
    return false;
}

enum class eRelationChange { kDelete, kApprove, kReject, kWithdraw };

// Deleting a friendship, approving or rejecting an invitation, withdrawing
// one's own. The session character's row must stand in the state the change
// starts from; the list is read back inside the transaction so memory takes
// exactly what was committed.
bool ChangeRelation(cBrisaleSession& session, cStdPacket& request, cBrisaleUser& user, eRelationChange change)
{
    FriendInfo relation;
    if (!ReadRelation(session, request, user, relation)) {
        return false;
    }
    std::uint8_t ownState = kFriendStateFriends;
    std::uint8_t otherState = kFriendStateFriends;
    switch (change) {
    case eRelationChange::kDelete:
        break;
    case eRelationChange::kApprove:
    case eRelationChange::kReject:
        ownState = kFriendStateInvitedBy;
        otherState = kFriendStateInvited;
        break;
    case eRelationChange::kWithdraw:
        ownState = kFriendStateInvited;
        otherState = kFriendStateInvitedBy;
        break;
    }
    relation.state = ownState;

    std::vector<FriendInfo> list;
    bool present = false;
    bool ok = false;
    {
        DB::cTransaction transaction;
        if (!transaction.IsActive() || !DB::CheckFriendList(relation, ownState, present)) {
            return session.Fail(request, eBRPE_PROCESS_ERROR);
        }
        if (!present && change == eRelationChange::kDelete) {
            return session.Fail(request, eBRPE_INVALID_VALUE);
        }
        bool written = true;
        if (present) {
            written = change == eRelationChange::kApprove ? DB::SetFriends(relation)
                                                          : DB::DeleteFriendList(relation, ownState, otherState);
        }
        ok = written && ReadOwnList(user, list) && transaction.Commit();
    }
    if (!ok) {
        return session.Fail(request, eBRPE_PROCESS_ERROR);
    }
    user.SetFriendList(list);
    if (!present) {
        // The other side answered or withdrew first.
        return AnswerOutOfStep(session, request, list);
    }
    cStdPacket reply = cBrisaleSession::BeginReply(request);
    return session.SendReply(reply);
}

} // namespace

bool cBrisaleSession::GetFriendListReq(cStdPacket& request, Msg::GetFriendListReq& body)
{
    std::vector<FriendInfo> friends;
    if (!ReadOwnList(*m_user, friends)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (friends.size() > kMaxFriends) {
        // Only rows written around the invitation limit get here; the list is
        // refused rather than sent cut.
        GetLog()->Write(kLogFail, u"cBrisaleSession::GetFriendListReq, %u relations do not fit one reply",
                        static_cast<std::uint32_t>(friends.size()));
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    m_user->SetFriendList(friends);
    std::vector<FriendInfo> strangers;
    if (body.with_suggestions != 0) {
        if (!DB::GetStrangerList(m_user->GetUserId(), m_user->GetServerNum(), m_user->GetSlotNum(), friends,
                                 strangers)) {
            return Fail(request, eBRPE_PROCESS_ERROR);
        }
        // Suggestions are a random few: as many as the reply has room for.
        strangers.resize(std::min({strangers.size(), kMaxSuggestions, Msg::kFriendRecordsPerReply - friends.size()}));
    }
    const std::uint32_t now = timeGetTime();
    return SendAnswer(request,
                      Msg::GetFriendListAns{Msg::ToFriendList(friends, now), Msg::ToFriendList(strangers, now)});
}

bool cBrisaleSession::FriendDeleteReq(cStdPacket& request)
{
    return ChangeRelation(*this, request, *m_user, eRelationChange::kDelete);
}

bool cBrisaleSession::FriendRequestApproveReq(cStdPacket& request)
{
    return ChangeRelation(*this, request, *m_user, eRelationChange::kApprove);
}

bool cBrisaleSession::FriendRequestRejectReq(cStdPacket& request)
{
    return ChangeRelation(*this, request, *m_user, eRelationChange::kReject);
}

bool cBrisaleSession::InviteAFriendCancelReq(cStdPacket& request)
{
    return ChangeRelation(*this, request, *m_user, eRelationChange::kWithdraw);
}

bool cBrisaleSession::InviteAFriendReq(cStdPacket& request)
{
    FriendInfo relation;
    if (!ReadRelation(*this, request, *m_user, relation)) {
        return false;
    }
    // Only a character that exists can be invited: a row naming none would
    // break both lists for good.
    if (!DB::CheckPCSlot(relation.friend_user_id, relation.friend_pc_server_num, relation.friend_pc_char_slot_num)) {
        return Fail(request, eBRPE_NOT_FOUND);
    }
    if (relation.friend_user_id == relation.user_id && relation.friend_pc_server_num == relation.pc_server_num) {
        return Fail(request, eBRPE_NOTHING_TO_DO); // another character of the same account
    }

    std::vector<FriendInfo> list;
    bool related = false;
    bool full = false;
    bool ok = false;
    {
        DB::cTransaction transaction;
        if (!transaction.IsActive()) {
            return Fail(request, eBRPE_PROCESS_ERROR);
        }
        // Any relation already standing (above all the other side's own
        // invitation) leaves the rows as they are: a second pair would
        // double the relation.
        for (const std::uint8_t state : {kFriendStateInvitedBy, kFriendStateFriends, kFriendStateInvited}) {
            bool exists = false;
            if (!DB::CheckFriendList(relation, state, exists)) {
                return Fail(request, eBRPE_PROCESS_ERROR);
            }
            related = related || exists;
        }
        std::uint32_t own = 0;
        std::uint32_t other = 0;
        if (!related) {
            if (!DB::CountFriendList(relation.user_id, relation.pc_server_num, relation.pc_char_slot_num, own) ||
                !DB::CountFriendList(relation.friend_user_id, relation.friend_pc_server_num,
                                     relation.friend_pc_char_slot_num, other)) {
                return Fail(request, eBRPE_PROCESS_ERROR);
            }
            full = own >= kMaxFriends || other >= kMaxFriends;
        }
        if (full) {
            return Fail(request, eBRPE_NOTHING_TO_DO);
        }
        ok = (related || DB::SetInviteFriend(relation)) && ReadOwnList(*m_user, list) && transaction.Commit();
    }
    if (!ok) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    m_user->SetFriendList(list);
    if (related) {
        return AnswerOutOfStep(*this, request, list);
    }
    return SendAnswer(request, Msg::InviteAFriendAns{Msg::ToFriendList(list, timeGetTime())});
}

bool cBrisaleSession::FindFriendReq(cStdPacket& request, Msg::FindFriendReq& body)
{
    // The name is bound as it is and compared whole: '%' and '_' are letters
    // here like any other.
    const std::u16string& name = body.name;
    if (name.empty() || name.size() > kMaxSearchName || !IsPlainName(name)) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    const std::uint16_t server = m_user->GetServerNum();
    if (!DB::CheckPCName(server, name)) {
        return Fail(request, eBRPE_NOT_FOUND);
    }
    std::uint32_t foundUser = 0;
    std::uint16_t foundSlot = 0;
    bool found = false;
    if (!DB::GetPCID(server, name, foundUser, foundSlot, found)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (!found) {
        return Fail(request, eBRPE_NOT_FOUND);
    }
    if (foundUser == m_user->GetUserId()) {
        return Fail(request, eBRPE_NOTHING_TO_DO);
    }
    PlayerInfo player;
    if (!DB::GetPCInfo(foundUser, server, foundSlot, player)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    FriendInfo info;
    info.user_id = m_user->GetUserId();
    info.pc_server_num = server;
    info.pc_char_slot_num = m_user->GetSlotNum();
    info.friend_user_id = foundUser;
    info.friend_pc_server_num = server;
    info.friend_pc_char_slot_num = foundSlot;
    info.state = kFriendStateStranger;
    bool related = false;
    if (!DB::GetFriendInfo(server, info.user_id, info.pc_char_slot_num, foundUser, foundSlot, info, related)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    return SendAnswer(request, Msg::FindFriendAns{Msg::ToFriendList({info}, timeGetTime())});
}

bool cBrisaleSession::WriteSelfIntroductionReq(cStdPacket& request, Msg::WriteSelfIntroductionReq& body)
{
    // Stored exactly as sent, and only what the records can carry whole.
    if (body.text.size() > kMaxIntroduction) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    const auto [userId, server, slot] = UserKey();
    std::u16string stored;
    bool ok = false;
    {
        DB::cTransaction transaction;
        ok = transaction.IsActive() && DB::SetSelfIntroduction(userId, server, slot, body.text) &&
             DB::GetSelfIntroduction(userId, server, slot, stored) && stored == body.text && transaction.Commit();
    }
    if (!ok || !m_user->SetSelfIntroduction(stored.c_str())) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    return SendAnswer(request, Msg::WriteSelfIntroductionAns{});
}

} // namespace Lumra
