/*
 * Keeps one user object per account in a vector and finds it by linear search on the account id. A
 * login either rebinds the listed object to the new session or builds a new one, which joins the
 * list only after its Init succeeded. The vector holds owning pointers, so its growth never moves
 * a user, and a plain pointer from AddUser or FindUser stays good until TakeUser hands the user
 * over or Release deletes it.
 */
#include "server/user/BrisaleUserManager.h"

#include "framework/SingleTone.h"
#include "server/user/BrisaleUser.h"
#include "server/user/ServerEventManager.h"

#include <algorithm>

namespace Lumra {

cBrisaleUserManager::cBrisaleUserManager() : m_eventsFactory([] { return std::make_unique<cServerEventManager>(); }) {}

cBrisaleUserManager::~cBrisaleUserManager()
{
    Release();
}

cBrisaleUser* cBrisaleUserManager::AddUser(std::uint32_t userId, cSession* session)
{
    // A second login keeps the same object. When Reset fails the caller gets null, yet the user
    // stays in the list.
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
    m_users.push_back(std::move(user));
    return m_users.back().get();
}

std::unique_ptr<cBrisaleUser> cBrisaleUserManager::TakeUser(std::uint32_t userId)
{
    const auto it = std::find_if(m_users.begin(), m_users.end(), [userId](const std::unique_ptr<cBrisaleUser>& user) {
        return user->GetUserId() == userId;
    });
    if (it == m_users.end()) {
        return nullptr;
    }
    // Ownership has to leave the element before the erase, which would otherwise delete the user.
    std::unique_ptr<cBrisaleUser> user = std::move(*it);
    m_users.erase(it);
    return user;
}

cBrisaleUser* cBrisaleUserManager::FindUser(std::uint32_t userId) const
{
    for (const std::unique_ptr<cBrisaleUser>& user : m_users) {
        if (user->GetUserId() == userId) {
            return user.get();
        }
    }
    return nullptr;
}

bool cBrisaleUserManager::Update()
{
    for (const std::unique_ptr<cBrisaleUser>& user : m_users) {
        if (!user->Update()) {
            return false;
        }
    }
    return true;
}

bool cBrisaleUserManager::Release()
{
    // One at a time, first logged in first: clear() leaves the order open.
    for (std::unique_ptr<cBrisaleUser>& user : m_users) {
        user.reset();
    }
    m_users.clear();
    return true;
}

cBrisaleUserManager* GetUserManager()
{
    return cSingleTone<cBrisaleUserManager>::GetInstance();
}

} // namespace Lumra
