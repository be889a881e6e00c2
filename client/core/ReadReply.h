#pragma once

#include "framework/StdPacket.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/MessageFields.h"

#include <cstdint>

namespace Lumra {

// Every reply opens with one byte: 1 for success, or 0 and the server's
// 32-bit code. Returns 0 only for the byte 1; the server's code for a
// refusal; a process failure for anything else (an empty body, a refusal
// whose code is cut off or is 0, another first byte), so that no reply
// that does not say success reads as one. What follows is left to read.
inline std::uint32_t ReadReplyCode(cStdPacket& packet)
{
    Msg::ReplyHead head;
    if (!head.Read(packet)) {
        return eBRPE_PROCESS_ERROR;
    }
    if (head.IsSuccess()) {
        return 0;
    }
    return head.result == 0 && head.code != 0 ? head.code : std::uint32_t(eBRPE_PROCESS_ERROR);
}

// A reply's head and then, on success, its body into `answer`. Returns 0
// when both read, the server's code when it refused (what follows that code
// is left to read), and a failed step for a reply cut short.
template <typename Answer> std::uint32_t ReadReply(cStdPacket& packet, Answer& answer)
{
    if (const std::uint32_t code = ReadReplyCode(packet); code != 0) {
        return code;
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
