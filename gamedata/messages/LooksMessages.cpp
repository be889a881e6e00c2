/*
 * Reads a closing byte only if the packet is unmarked and has one left.
 */
#include "gamedata/messages/LooksMessages.h"

#include "gamedata/CharacterWire.h"

namespace Lumra::Msg {

void ReadOptional(cStdPacket& packet, std::uint8_t& v)
{
    if (!packet.IsUnderflowed() && packet.Remaining() >= sizeof v) {
        packet.ReadU8(v);
    }
}

} // namespace Lumra::Msg
