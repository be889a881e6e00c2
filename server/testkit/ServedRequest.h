#pragma once

// A request served in process as the game's main loop serves it: sent from
// the client end of the network, then frames of the session, the users and
// the client. Free of the test framework, for the client's road as well.

#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "server/session/BrisaleSession.h"
#include "server/user/BrisaleUserManager.h"

#include <vector>

namespace Lumra::TestKit {

// Four frames, enough for a request's replies and what they push: the
// session, then every user (when asked), then the client.
inline void ServerFrames(cBrisaleSession& session, bool users = false)
{
    for (int i = 0; i < 4; ++i) {
        session.Update();
        if (users) {
            GetUserManager()->Update();
        }
        GetClientSocket()->Update();
    }
}

// `received` (what the client collects) cleared, the request sent and the
// frames run; false, with no frames, when the request could not be sent.
inline bool ServeRequest(cBrisaleSession& session, std::vector<cStdPacket>& received, const cStdPacket& request,
                         bool users = false)
{
    received.clear();
    if (!GetClientSocket()->Send(request)) {
        return false;
    }
    ServerFrames(session, users);
    return true;
}

} // namespace Lumra::TestKit
