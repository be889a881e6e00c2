// The town's lottery machine: a hairstyle, a costume or a dragon egg.
#include "server/session/BrisaleSession.h"
#include "gamedata/ReplyCodes.h"

#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "gamedata/GameDraws.h"
#include "gamedata/GameManager.h"
#include "gamedata/messages/MoneyShopMessages.h"
#include "server/db/DBConventions.h"
#include "server/db/DBDragons.h"
#include "server/session/NewDragon.h"
#include "server/user/BrisaleUser.h"

#include <cstdint>

namespace Lumra {

bool cBrisaleSession::DrawALotteryReq(cStdPacket& request)
{
    Msg::DrawALotteryReq body;
    if (!ReadRequest(request, body)) {
        return false;
    }
    if (m_user == nullptr) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    const cGameManager& game = *cSingleTone<cGameManager>::GetInstance();
    LotteryMachineInfo machine;
    const Msg::LotteryPrize kind = Msg::LotteryPrizeOf(body.mode);
    // A machine without a prize kind could only take the money.
    if (!game.GetLotteryMachineInfo(body.mode, machine) || kind == Msg::LotteryPrize::kNone) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    const PlayerInfo& player = m_user->GetPlayerInfo();
    if (player.gold < machine.gold) {
        return Fail(request, eBRPE_NOT_ENOUGH_GOLD);
    }
    if (m_user->GetUserInfo().cash < machine.cash) {
        return Fail(request, eBRPE_NOT_ENOUGH_CASH);
    }
    if (player.token < machine.token) {
        return Fail(request, eBRPE_NOT_ENOUGH_TOKEN);
    }

    const AssistantInfo& assistant = m_user->GetAssistantInfo();
    const std::uint32_t level = assistant.status.level;
    Msg::DrawALotteryAns ans;
    ans.mode = body.mode;
    HabitatSlot place;
    ReferencePetInfo reference;
    switch (kind) {
    case Msg::LotteryPrize::kHair:
        if (!game.GetLotteryHairStyleIdx(assistant.char_id, assistant.hair_id, level, body.mode, ans.hair_id)) {
            return Fail(request, eBRPE_PROCESS_ERROR);
        }
        break;
    case Msg::LotteryPrize::kCostume: {
        if (static_cast<std::int64_t>(player.inven_space_cnt) - m_user->CheckInventorySpaceCount() <= 0) {
            return Fail(request, eBRPE_INVENTORY_FULL);
        }
        if (!game.GetLotteryCostume(level, body.mode, ans.costume)) {
            return Fail(request, eBRPE_PROCESS_ERROR);
        }
        // A prize of several pieces may need more than the one free position.
        if (!m_user->CheckInventorySpace(ans.costume.item_id, ans.costume.count)) {
            return Fail(request, eBRPE_INVENTORY_FULL);
        }
        break;
    }
    case Msg::LotteryPrize::kEgg: {
        std::uint32_t refPetId = 0;
        if (!game.GetLotteryEggStyle(level, body.mode, refPetId)) {
            return Fail(request, eBRPE_PROCESS_ERROR);
        }
        if (const std::uint32_t refused = FindNewDragonPlace(*m_user, place); refused != 0) {
            return Fail(request, refused);
        }
        if (!DB::GetReferencePetInfo(refPetId, reference)) {
            return Fail(request, eBRPE_PROCESS_ERROR);
        }
        break;
    }
    case Msg::LotteryPrize::kNone:
        break;
    }

    const PlayerInfo before = player;
    const UserInfo userBefore = m_user->GetUserInfo();
    const AssistantInfo assistantBefore = assistant;
    bool added = false;
    bool ok = false;
    {
        DB::cTransaction transaction;
        ok = transaction.IsActive() && (machine.gold <= 0 || m_user->SpentGold(machine.gold)) &&
             (machine.cash <= 0 || m_user->SpentCash(machine.cash)) &&
             (machine.token <= 0 || m_user->SpentToken(machine.token));
        switch (kind) {
        case Msg::LotteryPrize::kHair:
            ok = ok && m_user->ChangingHairstyle(assistantBefore.char_id, ans.hair_id);
            break;
        case Msg::LotteryPrize::kCostume:
            ok = ok && m_user->PushItem(InvenSlot{ans.costume.item_id, ans.costume.current_lev, ans.costume.count,
                                                  ans.costume.dyeing_color, 0, 0});
            break;
        case Msg::LotteryPrize::kEgg:
            ok =
                ok && CreateReferenceDragon(*m_user, reference, place, ans.dragon) && m_user->AddDragonInfo(ans.dragon);
            added = ok;
            break;
        case Msg::LotteryPrize::kNone:
            ok = false;
            break;
        }
        ok = ok && transaction.Commit();
    }
    if (!ok) {
        // The database was rolled back; memory follows it.
        if (added) {
            m_user->DeleteDragon(ans.dragon.id);
        }
        m_user->SetPlayerInfo(before);
        m_user->SetUserInfo(userBefore);
        m_user->SetAssistantRecord(assistantBefore);
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    const PlayerInfo& after = m_user->GetPlayerInfo();
    ans.gold = after.gold;
    ans.cash = m_user->GetUserInfo().cash;
    ans.token = after.token;
    if (kind == Msg::LotteryPrize::kCostume) {
        ans.inventory = after.inventory;
    }
    cStdPacket reply = BeginReply(request);
    ans.Write(reply);
    return SendLargeReply(reply);
}

} // namespace Lumra
