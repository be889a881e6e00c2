/*
 * Takes requests from the client queue of the in-process network, routes them by packet id through
 * the request table and queues replies, while holding the user object of the logged-in account.
 * OnPacket settles whether a user is needed and present before it calls a handler, and handlers
 * answer through BeginReply, BeginFailure, SendReply and Fail. The raw user pointer is paired with
 * a weak lifetime token, because the user manager owns the user and may delete it first.
 * AttachUser and DetachUser change the two together, and Release goes through DetachUser.
 */
#include "server/session/BrisaleSession.h"

#include "framework/NameCharacters.h"
#include "framework/GameDatabases.h"
#include "framework/Log.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/PacketIds.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/StorageNotice.h"
#include "gamedata/messages/PushMessages.h"
#include "server/db/DBAccess.h"
#include "server/db/DBCharacterKey.h"
#include "server/session/RequestTable.h"
#include "server/user/BrisaleUser.h"
#include "server/user/BrisaleUserManager.h"
#include "server/user/ServerEventManager.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <memory>
#include <string>

namespace Lumra {

cBrisaleSession::cBrisaleSession()
{
    // Made first so they outlive the session: Release at exit still reaches them.
    GetVirtualNetwork();
    GetUserManager();
}

cBrisaleSession::~cBrisaleSession()
{
    cBrisaleSession::Release();
}

bool cBrisaleSession::OnConnect()
{
    m_connected = true;
    cStdPacket connected(Msg::Connected::kId);
    Msg::Connected{}.Write(connected);
    Send(connected);
    return true;
}

bool cBrisaleSession::Release()
{
    // A second call, such as the destructor's after an explicit Release, ends here.
    if (!m_connected) {
        return true;
    }
    // On failure the session stays connected with its user attached, so Release can be called
    // again.
    if (!DetachUser()) {
        return false;
    }
    m_connected = false;
    return true;
}

void cBrisaleSession::ForgetReleasedUser()
{
    // Only the token is consulted: the pointer may already dangle, so it is compared with null and
    // never followed.
    if (m_user != nullptr && m_userLifetime.expired()) {
        GetLog()->Write(kLogWarn, u"cBrisaleSession, the user of account %u was released before its session",
                        m_accountId);
        m_user = nullptr;
    }
}

bool cBrisaleSession::DetachUser()
{
    ForgetReleasedUser();
    if (m_user == nullptr) {
        return true;
    }
    // The events go first because their release can refuse; at that point nothing has been taken
    // from the manager and the session is unchanged.
    cUserEvents* events = m_user->GetEventManager();
    if (events != nullptr && !events->Release()) {
        GetLog()->Write(kLogFail, u"cBrisaleSession::DetachUser, events of user %u not released", m_user->GetUserId());
        return false;
    }
    // The user manager owns the user; taken out of its list, it goes here.
    const std::unique_ptr<cBrisaleUser> owned = GetUserManager()->TakeUser(m_user->GetUserId());
    // Cleared before `owned` leaves scope, so the session no longer points at the user while it is
    // being destroyed.
    m_user = nullptr;
    m_userLifetime.reset();
    return true;
}

bool cBrisaleSession::AttachUser(std::uint32_t accountId, cBrisaleUser* user)
{
    // Attaching the user already held skips the detach, which would delete the very object being
    // attached.
    if (m_user != user && !DetachUser()) {
        return false;
    }
    m_accountId = accountId;
    m_user = user;
    // An empty token counts as expired, so GetUser returns null after a null user is attached.
    m_userLifetime = user != nullptr ? user->Lifetime() : std::weak_ptr<const void>();
    return true;
}

cServerEventManager* cBrisaleSession::GetEventManager() const
{
    cBrisaleUser* user = GetUser();
    return user != nullptr ? dynamic_cast<cServerEventManager*>(user->GetEventManager()) : nullptr;
}

// Needs an attached user, as m_user is followed unchecked. OnPacket ensures one for routes without
// kRouteWithoutUser; other handlers must check first.
DB::CharacterKey cBrisaleSession::UserKey() const
{
    return {m_user->GetUserId(), m_user->GetServerNum(), m_user->GetSlotNum()};
}

bool cBrisaleSession::Update()
{
    if (GetVirtualNetwork()->ClientToServer().empty()) {
        // A checkpoint that fails leaves the log to the next quiet frame.
        DB::CheckpointUserDBIfDue();
        return true;
    }
    return cVirtualSession::Update();
}

bool cBrisaleSession::OnPacket(cStdPacket& packet)
{
    const RequestRoute* route = FindRequestRoute(packet.GetId());
    if (route == nullptr) {
        return false;
    }
    // Must precede the null test below, or a user deleted by the manager would pass as present and
    // reach the handler.
    ForgetReleasedUser();
    if (m_user == nullptr && (route->flags & kRouteWithoutUser) == 0) {
        // Sent before login: nothing to work on.
        if ((route->flags & kRouteDropWithoutUser) == 0) {
            Fail(packet, eBRPE_INVALID_VALUE);
        }
        return false;
    }
    if (route->handler == nullptr) {
        GetLog()->Write(kLogFail, u"cBrisaleSession::OnPacket, %s (%u) not available", route->name, route->id);
        return Fail(packet, eBRPE_PROCESS_ERROR);
    }
    // The result is dropped on purpose: a fault left from earlier work must not be blamed on this
    // request.
    TakeStorageFault();
    std::deque<cStdPacket>& toClient = GetVirtualNetwork()->ServerToClient();
    // Marks where this request's packets begin. With 2 packets waiting and one reply added at
    // index 2, a storage notice goes in at index 2 and the reply moves to 3. The min below keeps
    // the position valid if the queue has shrunk meanwhile.
    const std::size_t queuedBefore = toClient.size();
    const bool handled = (this->*route->handler)(packet);
    if (const eStorageFault fault = TakeStorageFault(); fault != eStorageFault::None) {
        GetLog()->Write(kLogFail, u"cBrisaleSession::OnPacket, %s (%u) could not be saved: %s", route->name, route->id,
                        fault == eStorageFault::DiskFull ? u"the disk is full" : u"the save cannot be written");
        // Ahead of the request's own reply: the client has said why before
        // the screen would say only that the request failed.
        toClient.insert(toClient.begin() + std::ptrdiff_t(std::min(queuedBefore, toClient.size())),
                        MakeStorageNotice(fault));
    }
    return handled;
}

cStdPacket cBrisaleSession::BeginReply(const cStdPacket& request)
{
    const RequestRoute* route = FindRequestRoute(request.GetId());
    const std::uint16_t id = route != nullptr && route->reply != 0 ? route->reply : std::uint16_t{kPacketErrorNotice};
    cStdPacket reply(id);
    reply.WriteU8(kReplySuccess);
    return reply;
}

cStdPacket cBrisaleSession::BeginFailure(const cStdPacket& request, std::uint32_t code)
{
    const RequestRoute* route = FindRequestRoute(request.GetId());
    // Without a reply id the bare notice goes out and `code` is not sent.
    if (route == nullptr || route->reply == 0) {
        return cStdPacket(kPacketErrorNotice);
    }
    cStdPacket reply(route->reply);
    reply.WriteU8(kReplyFailure).WriteU32(code);
    return reply;
}

bool cBrisaleSession::SendReply(cStdPacket& reply)
{
    if (reply.IsOverflowed()) {
        GetLog()->Write(kLogFail, u"cBrisaleSession::SendReply, reply %u did not fit", reply.GetId());
        // A fresh packet under the same id replaces the cut-off body, so the client still gets an
        // answer to the request it made. The caller gets false even if this failure is sent.
        cStdPacket failure(reply.GetId());
        failure.WriteU8(kReplyFailure).WriteU32(eBRPE_PROCESS_ERROR);
        Send(failure);
        return false;
    }
    return Send(reply);
}

bool cBrisaleSession::SendLargeReply(cStdPacket& reply)
{
    // An overflowed reply skips compression and reaches SendReply as it is, where it becomes the
    // error. A body of exactly kCompressAbove bytes goes out plain.
    if (!reply.IsOverflowed() && reply.GetBodySize() > kCompressAbove) {
        reply.Compress(); // a body that deflate cannot shrink goes out plain
    }
    return SendReply(reply);
}

bool cBrisaleSession::Fail(const cStdPacket& request, std::uint32_t code)
{
    cStdPacket reply = BeginFailure(request, code);
    Send(reply);
    return false;
}

bool cBrisaleSession::RejectShort(const cStdPacket& request)
{
    // Meaningful only after the body has been read, since it is the reads that run past the end.
    if (!request.IsUnderflowed()) {
        return false;
    }
    GetLog()->Write(kLogFail, u"cBrisaleSession::RejectShort, request %u too short", request.GetId());
    Fail(request, eBRPE_INVALID_VALUE);
    return true;
}

bool cBrisaleSession::IsPlainName(std::u16string_view name)
{
    // A name the game's faces could not show (an emoji sent past the field)
    // is never stored: it would read as a stand-in mark everywhere.
    if (!IsNameText(name)) {
        return false;
    }
    std::u16string escaped;
    GetUserDB()->EscapeW(escaped, name);
    return escaped == name;
}

cBrisaleSession* GetBrisaleSession()
{
    return cSingleTone<cBrisaleSession>::GetInstance();
}

} // namespace Lumra
