#pragma once

namespace Lumra {

class cStdPacket;

// Where the client's packet dispatch hands the event packets (the odd ids 45
// to 69, and 70 and 71).
class cEventPacketHandler {
public:
    virtual ~cEventPacketHandler() = default;
    // False when the packet was refused (unknown id, short body); nothing of
    // a refused packet is applied or answered.
    virtual bool OnPacket(cStdPacket& packet) = 0;
};

} // namespace Lumra
