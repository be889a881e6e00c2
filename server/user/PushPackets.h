#pragma once

#include "framework/StdPacket.h"
#include "gamedata/messages/MessageFields.h"

namespace Lumra {

// A reply or push of `message` that begins with the result byte 1.
template <typename M> cStdPacket SuccessPacket(const M& message)
{
    cStdPacket packet(M::kId);
    Msg::ReplyHead{}.Write(packet);
    message.Write(packet);
    return packet;
}

// A push whose body is the message alone.
template <typename M> cStdPacket PlainPacket(const M& message)
{
    cStdPacket packet(M::kId);
    message.Write(packet);
    return packet;
}

} // namespace Lumra
