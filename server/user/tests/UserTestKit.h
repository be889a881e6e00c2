/*
 * Stands in for a user's server events: the three overridden calls that count add to a Calls
 * struct passed in from outside, so a test can read the totals after this object is gone.
 */
#pragma once

#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "server/testkit/RecordingSession.h"
#include "server/user/UserEvents.h"

#include <cstdint>
#include <vector>

namespace Lumra::TestKit {

// Server events that count their calls and answer as told.
class cScriptedEvents : public cUserEvents {
public:
    struct Calls {
        int init = 0;
        int release = 0;
        int update = 0;
    };

    explicit cScriptedEvents(Calls* calls) : m_calls(calls) {}
    // The comma counts the call before the answer is returned, so a refused Init counts too.
    bool Init(cSession*, cBrisaleUser*) override { return ++m_calls->init, initResult; }
    bool Release() override { return ++m_calls->release, true; }
    bool AutoUpdate() override { return ++m_calls->update, updateResult; }
    bool IsEventRunning(std::uint32_t eventId) const override { return eventId == runningEvent; }

    bool initResult = true;
    bool updateResult = true;
    std::uint32_t runningEvent = 0;

private:
    // Not owned; it must be non-null and outlive this object.
    Calls* m_calls;
};

} // namespace Lumra::TestKit
