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

} // namespace Lumra
