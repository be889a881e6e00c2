/*
 * Passes event requests on to the manager that GetEventManager returns and hands its bool result
 * back to the caller. The manager is fetched anew for each request and checked for null before
 * use. The handlers keep no state and do not read the request themselves.
 */
#include "framework/StdPacket.h"
#include "server/session/BrisaleSession.h"
#include "gamedata/ReplyCodes.h"
#include "server/user/ServerEventManager.h"

// The event requests go to the logged-in character's server events, which
// read them and send their own replies and notices.

namespace Lumra {

bool cBrisaleSession::EventRequest(cStdPacket& request)
{
    cServerEventManager* events = GetEventManager();
    // Without a manager this returns false and sends no failure reply from here.
    return events != nullptr && events->OnRequest(request);
}

bool cBrisaleSession::GetEventListReq(cStdPacket& request)
{
    cServerEventManager* events = GetEventManager();
    if (events == nullptr) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    return events->GetEventListReq(request);
}

bool cBrisaleSession::EventStartReq(cStdPacket& request)
{
    cServerEventManager* events = GetEventManager();
    if (events == nullptr) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    return events->EventStartReq(request);
}

bool cBrisaleSession::CheckPlayerStateReq(cStdPacket& request)
{
    cServerEventManager* events = GetEventManager();
    if (events == nullptr) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    // The manager gets no request here; request serves only for the failure reply above.
    return events->CheckPlayerStateReq();
}

bool cBrisaleSession::SetStateIDReq(cStdPacket& request)
{
    cServerEventManager* events = GetEventManager();
    if (events == nullptr) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    return events->SetStateIDReq(request);
}

} // namespace Lumra
