#include "client/core/ReceiverScope.h"

#include "client/core/GameStateManager.h"

namespace Lumra {

void cReceiverScope::Take()
{
    cGameStateManager& manager = *cGameStateManager::Get();
    m_saved = manager.GetReceiver();
    manager.m_receiver = m_callback;
    manager.m_receiverUser = m_owner;
}

void cReceiverScope::Drop()
{
    if (IsHeld()) {
        cGameStateManager& manager = *cGameStateManager::Get();
        manager.m_receiver = nullptr;
        manager.m_receiverUser = nullptr;
    }
}

void cReceiverScope::Restore()
{
    if (IsHeld()) {
        cGameStateManager& manager = *cGameStateManager::Get();
        manager.m_receiver = m_saved.callback;
        manager.m_receiverUser = m_saved.user;
    }
}

bool cReceiverScope::IsHeld() const
{
    return cGameStateManager::Get()->m_receiverUser == m_owner;
}

} // namespace Lumra
