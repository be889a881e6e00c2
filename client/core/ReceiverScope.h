#pragma once

#include "client/core/PacketReceiver.h"

namespace Lumra {

// The state manager's receiver pair as one owner holds it while its replies
// are awaited. Only the owner's own pair is ever given up: a dialog may have
// taken the pair since.
class cReceiverScope {
public:
    cReceiverScope(ReceiverCallback callback, void* owner) : m_callback(callback), m_owner(owner) {}

    // The owner's handler takes the replies; the pair it replaces is kept
    // for Restore.
    void Take();
    // While the pair is the owner's, nothing takes the replies any more.
    void Drop();
    // While the pair is the owner's, the pair Take replaced comes back.
    void Restore();
    bool IsHeld() const;

private:
    ReceiverCallback m_callback;
    void* m_owner;
    ReceiverPair m_saved;
};

} // namespace Lumra
