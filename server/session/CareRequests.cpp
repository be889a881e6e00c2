// Feeding and washing a dragon. The user object checks, writes and updates
// memory; the handlers answer with the dragon as it is afterwards.
#include "server/session/BrisaleSession.h"

#include "framework/StdPacket.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/CareMessages.h"
#include "server/user/BrisaleUser.h"

namespace Lumra {

// Dragon id 0 is a real dragon: a short body is refused, never read as 0.
bool cBrisaleSession::DragonVictualReq(cStdPacket& request, Msg::DragonVictualReq& body)
{
    Msg::DragonVictualAns answer;
    if (!m_user->DragonVictual(body.dragon_id, body.item_id, body.slot_idx, body.inven_idx, answer.dragon)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    answer.dragon_id = body.dragon_id;
    answer.inventory = m_user->GetPlayerInfo().inventory;
    answer.gold = m_user->GetPlayerInfo().gold;
    return SendLargeAnswer(request, answer);
}

bool cBrisaleSession::DragonShowerReq(cStdPacket& request, Msg::DragonShowerReq& body)
{
    Msg::DragonShowerAns answer;
    if (!m_user->DragonShower(body.dragon_id, answer.dragon)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    answer.dragon_id = body.dragon_id;
    return SendAnswer(request, answer);
}

} // namespace Lumra
