#pragma once

#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"

namespace Lumra {

// Writes a request message into its own packet and sends it to the server
// half; false when either step fails.
template <typename Message> bool SendRequest(const Message& message)
{
    cStdPacket packet(Message::kId);
    return message.Write(packet) && GetClientSocket()->Send(packet);
}

} // namespace Lumra
