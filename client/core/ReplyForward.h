#pragma once

namespace Lumra {

class cStdPacket;

// A receiver callback for an owner's reply handler: the reply goes to
// `Handle` of the owner the callback was registered with (none: dropped).
template <typename Owner, void (Owner::*Handle)(cStdPacket&)> void ForwardReply(cStdPacket& packet, void* owner)
{
    if (owner != nullptr) {
        (static_cast<Owner*>(owner)->*Handle)(packet);
    }
}

} // namespace Lumra
