/*
 * Carries the chosen deck's id as one 16-bit value and returns false on overflow or underflow.
 */
#include "gamedata/messages/DeckMessages.h"

namespace Lumra::Msg {

bool SelDeckIDReq::Write(cStdPacket& packet) const
{
    packet.WriteU16(deck_id);
    return !packet.IsOverflowed();
}

bool SelDeckIDReq::Read(cStdPacket& packet)
{
    packet.ReadU16(deck_id);
    return !packet.IsUnderflowed();
}

} // namespace Lumra::Msg
