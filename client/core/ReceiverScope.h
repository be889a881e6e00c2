#pragma once

#include "client/core/PacketReceiver.h"

namespace Lumra {

class cGameStateManager;

// The state manager's receiver pair as one owner holds it while its replies
// are awaited. Only the owner's own pair is ever given up: a dialog may have
// taken the pair since.
class cReceiverScope {
public:
    cReceiverScope(ReceiverCallback callback, void* owner) : m_callback(callback), m_owner(owner) {}

    // The owner's handler takes the replies; the pair it replaces is kept
    // for Restore.
    void Take();
    // The owner's handler takes the replies again; the pair saved by an
    // earlier Take stays the one to come back.
    void Retake();
    // While the pair is the owner's, nothing takes the replies any more.
    void Drop();
    // While the pair is the owner's, the pair Take replaced comes back.
    void Restore();
    // The pair Take replaced comes back whoever holds the pair now: a dialog
    // that closes over whatever it opened on.
    void RestoreAlways();
    bool IsHeld() const;
    // The scope works on this manager instead of the running one.
    void SetManager(cGameStateManager* manager) { m_manager = manager; }

private:
    cGameStateManager& Manager() const;

    ReceiverCallback m_callback;
    void* m_owner;
    ReceiverPair m_saved;
    cGameStateManager* m_manager = nullptr;
};

} // namespace Lumra
