/*
 * Swaps the state manager's callback-and-user pair between an owner and whoever held it before,
 * with one saved pair per scope.
 */
#include "client/core/ReceiverScope.h"

#include "client/core/GameStateManager.h"

namespace Lumra {

cGameStateManager& cReceiverScope::Manager() const
{
    return m_manager != nullptr ? *m_manager : *cGameStateManager::Get();
}

void cReceiverScope::Take()
{
    cGameStateManager& manager = Manager();
    // Read before the overwrite. A second Take while held would save the owner's own pair and lose
    // the earlier one; Retake leaves it alone.
    m_saved = manager.GetReceiver();
    manager.SetReceiver(m_callback, m_owner);
}

void cReceiverScope::Retake()
{
    cGameStateManager& manager = Manager();
    manager.SetReceiver(m_callback, m_owner);
}

void cReceiverScope::Drop()
{
    if (IsHeld()) {
        cGameStateManager& manager = Manager();
        manager.SetReceiver(nullptr, nullptr);
    }
}

void cReceiverScope::Restore()
{
    if (IsHeld()) {
        cGameStateManager& manager = Manager();
        manager.SetReceiver(m_saved.callback, m_saved.user);
    }
}

void cReceiverScope::RestoreAlways()
{
    cGameStateManager& manager = Manager();
    manager.SetReceiver(m_saved.callback, m_saved.user);
}

bool cReceiverScope::IsHeld() const
{
    // Only the user pointer is compared, so another callback registered with the same owner also
    // counts as held.
    return Manager().GetReceiver().user == m_owner;
}

} // namespace Lumra
