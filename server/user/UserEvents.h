#pragma once

#include "framework/Root.h"
#include "gamedata/ItemPair.h"

#include <cstdint>
#include <vector>

namespace Lumra {

class cBrisaleUser;
class cSession;

// The character's server-side events as its user object drives them. The
// server event manager implements it; the user owns one.
class cUserEvents : public cRoot {
public:
    // Binds to a session and user, first dropping every event held.
    virtual bool Init(cSession* session, cBrisaleUser* user) = 0;
    // Deletes every event and unbinds.
    virtual bool Release() = 0;
    // Deletes every event and waits for the client's confirmation again,
    // still bound: a character load starts from no event state. One that
    // holds no events has nothing to drop.
    virtual bool ResetEvents() { return true; }
    // The events' per-frame steps.
    virtual bool AutoUpdate() = 0;
    // True while the event is held and not finished.
    virtual bool IsEventRunning(std::uint32_t eventId) const = 0;
    // The items running item conditions ask for; battles drop them more often.
    virtual bool GetConditionItems(std::vector<ItemPair>& out)
    {
        out.clear();
        return true;
    }
};

} // namespace Lumra
