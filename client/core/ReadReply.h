#pragma once

#include "framework/StdPacket.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/MessageFields.h"

#include <cstdint>

namespace Lumra {

// A reply's head and then, on success, its body into `answer`. Returns 0
// when both read, the server's code when it refused (what follows that code
// is left to read), and a failed step for a reply cut short.
template <typename Answer> std::uint32_t ReadReply(cStdPacket& packet, Answer& answer)
{
    Msg::ReplyHead head;
    if (!head.Read(packet)) {
        return eBRPE_PROCESS_ERROR;
    }
    if (!head.IsSuccess()) {
        return head.code;
    }
    return answer.Read(packet) ? 0u : std::uint32_t(eBRPE_PROCESS_ERROR);
}

// Hands a reply to the owner's handler for its id, given as pairs of a
// packet id and a member handler; nothing for another id or no owner.
template <typename Owner> void RouteReply(cStdPacket&, Owner*) {}

template <typename Owner, typename Handler, typename... Routes>
void RouteReply(cStdPacket& packet, Owner* owner, std::uint16_t id, Handler handler, Routes... routes)
{
    if (owner == nullptr) {
        return;
    }
    if (packet.GetId() == id) {
        (owner->*handler)(packet);
        return;
    }
    RouteReply(packet, owner, routes...);
}

} // namespace Lumra
