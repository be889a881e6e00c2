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
    m_saved = manager.GetReceiver();
    manager.m_receiver = m_callback;
    manager.m_receiverUser = m_owner;
}

void cReceiverScope::Retake()
{
    cGameStateManager& manager = Manager();
    manager.m_receiver = m_callback;
    manager.m_receiverUser = m_owner;
}

void cReceiverScope::Drop()
{
    if (IsHeld()) {
        cGameStateManager& manager = Manager();
        manager.m_receiver = nullptr;
        manager.m_receiverUser = nullptr;
    }
}

void cReceiverScope::Restore()
{
    if (IsHeld()) {
        cGameStateManager& manager = Manager();
        manager.m_receiver = m_saved.callback;
        manager.m_receiverUser = m_saved.user;
    }
}

void cReceiverScope::RestoreAlways()
{
    cGameStateManager& manager = Manager();
    manager.m_receiver = m_saved.callback;
    manager.m_receiverUser = m_saved.user;
}

bool cReceiverScope::IsHeld() const
{
    return Manager().m_receiverUser == m_owner;
}

} // namespace Lumra
