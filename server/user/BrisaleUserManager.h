#pragma once

#include "framework/Root.h"
#include "server/user/UserEvents.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Lumra {

class cBrisaleUser;
class cSession;

// The logged-in characters, one user object per account, in login order. The
// list owns its users and hands out plain pointers to them; one taken out with
// TakeUser belongs to the caller.
class cBrisaleUserManager : public cRoot {
public:
    using EventsFactory = std::function<std::unique_ptr<cUserEvents>()>;

    // Users run the server events unless another factory is set.
    cBrisaleUserManager();
    ~cBrisaleUserManager() override;
    cBrisaleUserManager(const cBrisaleUserManager&) = delete;
    cBrisaleUserManager& operator=(const cBrisaleUserManager&) = delete;

    // Makes the server events of each new user; an empty one: users run no events.
    void SetEventsFactory(EventsFactory factory) { m_eventsFactory = std::move(factory); }

    // The account's user bound to `session`, reused when the account is
    // already listed; null on failure.
    cBrisaleUser* AddUser(std::uint32_t userId, cSession* session);
    // Takes the account's user out of the list and hands it over; null when
    // the account has none.
    std::unique_ptr<cBrisaleUser> TakeUser(std::uint32_t userId);
    cBrisaleUser* FindUser(std::uint32_t userId) const;
    // Stops at the first user whose update fails.
    bool Update();
    // Deletes every user, in login order.
    bool Release();
    std::size_t GetUserCount() const { return m_users.size(); }

private:
    std::vector<std::unique_ptr<cBrisaleUser>> m_users;
    EventsFactory m_eventsFactory;
};

cBrisaleUserManager* GetUserManager();

} // namespace Lumra
