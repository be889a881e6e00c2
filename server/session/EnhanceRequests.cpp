// Raising an item's enhancement level with enhancement material.
#include "server/session/BrisaleSession.h"
#include "gamedata/ReplyCodes.h"

#include "framework/GameRandom.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "gamedata/GameManager.h"
#include "gamedata/messages/LooksMessages.h"
#include "server/db/DBConventions.h"
#include "server/db/DBCostumes.h"
#include "server/session/PlayerChange.h"
#include "server/user/BrisaleUser.h"

#include <cstdint>

namespace Lumra {

bool cBrisaleSession::EnhanceItemReq(cStdPacket& request, Msg::EnhanceItemReq& body)
{
    InvenSlot target;
    if (m_user == nullptr || body.item_id == 0 ||
        !m_user->GetItemInfo(body.item_id, body.slot_idx, body.inven_idx, target)) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    bool worn = false;
    if (!DB::CheckAssistantEquipmentItem(m_user->GetUserId(), m_user->GetServerNum(), m_user->GetSlotNum(),
                                         body.item_id, body.slot_idx, body.inven_idx, worn)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (worn) {
        return Fail(request, eBRPE_ITEM_EQUIPPED);
    }
    // An id the item table does not know is a failed step; a try that would
    // cost nothing, or non-enhancement material, is an invalid request.
    ItemInfo material;
    if (!cSingleTone<cGameManager>::GetInstance()->GetItemInfo(body.material_id, material, false)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (body.material_count == 0 || !material.is_enhancement_item) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }

    cRandomSource& rng = GameRandom();
    const bool enhanced = rng.Next() % 3 == 0;
    bool destroyed = false;
    if (!ChangePlayerInTransaction(*m_user, [&] {
            // The material goes first: a try that cannot pay for itself changes
            // nothing about the item.
            if (!m_user->PopItem(body.material_id, body.material_count)) {
                return false;
            }
            if (enhanced) {
                return m_user->SetItemLevel(body.item_id, body.slot_idx, body.inven_idx);
            }
            destroyed = rng.Next() % 2 == 1;
            return !destroyed || m_user->PopItem(body.item_id, 1, body.slot_idx, body.inven_idx);
        })) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    cStdPacket reply = BeginReply(request);
    Msg::EnhanceItemAns{static_cast<std::uint8_t>(enhanced ? 1 : 0), m_user->GetPlayerInfo().inventory,
                        static_cast<std::uint8_t>(destroyed ? 1 : 0)}
        .Write(reply);
    return SendLargeReply(reply);
}

} // namespace Lumra
