#pragma once

namespace Lumra {

class cStdPacket;

// The handler every packet goes to that the game-state manager does not keep
// for itself: a plain function with the object it was installed for. States
// install theirs in Init, dialogs when they open; the manager never changes it.
using PacketReceiverCallback = void (*)(cStdPacket& packet, void* user);

} // namespace Lumra
