#include "server/user/BrisaleUserManager.h"

#include "framework/SingleTone.h"
#include "server/user/BrisaleUser.h"
#include "server/user/ServerEventManager.h"

#include <algorithm>

namespace Lumra {

cBrisaleUserManager::cBrisaleUserManager()
    : m_eventsFactory([] { return std::make_unique<cServerEventManager>(); })
{
}

cBrisaleUserManager::~cBrisaleUserManager()
{
    Release();
}

cBrisaleUser* cBrisaleUserManager::AddUser(std::uint32_t userId, cSession* session)
{
    if (cBrisaleUser* user = FindUser(userId)) {
        return user->Reset(session) ? user : nullptr;
    }
    if (session == nullptr) {
        return nullptr;
    }
    auto user = std::make_unique<cBrisaleUser>(m_eventsFactory ? m_eventsFactory() : nullptr);
    if (!user->Init(userId, session)) {
        return nullptr;
    }
    m_users.push_back(user.release());
    return m_users.back();
}

bool cBrisaleUserManager::DeleteUser(std::uint32_t userId)
{
    const auto it = std::find_if(m_users.begin(), m_users.end(),
                                 [userId](const cBrisaleUser* user) { return user->GetUserId() == userId; });
    if (it != m_users.end()) {
        m_users.erase(it);
    }
    return true;
}

cBrisaleUser* cBrisaleUserManager::FindUser(std::uint32_t userId) const
{
    for (cBrisaleUser* user : m_users) {
        if (user->GetUserId() == userId) {
            return user;
        }
    }
    return nullptr;
}

bool cBrisaleUserManager::Update()
{
    for (cBrisaleUser* user : m_users) {
        if (!user->Update()) {
            return false;
        }
    }
    return true;
}

bool cBrisaleUserManager::Release()
{
    for (cBrisaleUser* user : m_users) {
        delete user;
    }
    m_users.clear();
    return true;
}

cBrisaleUserManager* GetUserManager()
{
    return cSingleTone<cBrisaleUserManager>::GetInstance();
}

} // namespace Lumra
