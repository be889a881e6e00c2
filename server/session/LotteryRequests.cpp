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

namespace {

// Where an egg prize hatches and what it hatches into.
struct LotteryEgg {
    // Filled by DrawLotteryPrize for an egg prize only, and used later by GiveLotteryPrize.
    HabitatSlot place;
    ReferencePetInfo reference;
};

// The prize drawn into the answer, and room for it checked: 0, else the
// refusal code.
std::uint32_t DrawLotteryPrize(cBrisaleUser& user, std::uint32_t mode, Msg::LotteryPrize kind,
                               Msg::DrawALotteryAns& ans, LotteryEgg& egg)
{
    const cGameManager& game = *cSingleTone<cGameManager>::GetInstance();
    const AssistantInfo& assistant = user.GetAssistantInfo();
    const std::uint32_t level = assistant.status.level;
    switch (kind) {
    case Msg::LotteryPrize::kHair:
        // The hair worn now goes into the draw along with the character, level and machine mode.
        if (!game.GetLotteryHairStyleIdx(assistant.char_id, assistant.hair_id, level, mode, ans.hair_id)) {
            return eBRPE_PROCESS_ERROR;
        }
        break;
    case Msg::LotteryPrize::kCostume: {
        // Widened to 64 bits so that the difference can go below zero instead of wrapping. A space
        // of 40 less a count of 40 leaves 0, which is refused before anything is drawn.
        if (static_cast<std::int64_t>(user.GetPlayerInfo().inven_space_cnt) - user.CheckInventorySpaceCount() <= 0) {
            return eBRPE_INVENTORY_FULL;
        }
        if (!game.GetLotteryCostume(level, mode, ans.costume)) {
            return eBRPE_PROCESS_ERROR;
        }
        // A prize of several pieces may need more than the one free position.
        if (!user.CheckInventorySpace(ans.costume.item_id, ans.costume.count)) {
            return eBRPE_INVENTORY_FULL;
        }
        break;
    }
    case Msg::LotteryPrize::kEgg: {
        std::uint32_t refPetId = 0;
        if (!game.GetLotteryEggStyle(level, mode, refPetId)) {
            return eBRPE_PROCESS_ERROR;
        }
        // The place and the reference record are both settled here, before payment, so a full
        // stable or a failed read costs the player nothing.
        if (const std::uint32_t refused = FindNewDragonPlace(user, egg.place); refused != 0) {
            return refused;
        }
        if (!DB::GetReferencePetInfo(refPetId, egg.reference)) {
            return eBRPE_PROCESS_ERROR;
        }
        break;
    }
    // Draws nothing and reports success; DrawALotteryReq turns this kind away before calling.
    case Msg::LotteryPrize::kNone:
        break;
    }
    return 0;
}

// The prize drawn, to the character. `added` says a new dragon is in memory.
bool GiveLotteryPrize(cBrisaleUser& user, Msg::LotteryPrize kind, const LotteryEgg& egg, Msg::DrawALotteryAns& ans,
                      bool& added)
{
    switch (kind) {
    case Msg::LotteryPrize::kHair:
        return user.ChangingHairstyle(user.GetAssistantInfo().char_id, ans.hair_id);
    case Msg::LotteryPrize::kCostume:
        return user.PushItem(
            InvenSlot{ans.costume.item_id, ans.costume.current_lev, ans.costume.count, ans.costume.dyeing_color, 0, 0});
    case Msg::LotteryPrize::kEgg:
        // `added` becomes true only once the dragon is in the user's list. If creating it fails,
        // AddDragonInfo is not called and the caller has no dragon to take out again.
        added = CreateReferenceDragon(user, egg.reference, egg.place, ans.dragon) && user.AddDragonInfo(ans.dragon);
        return added;
    case Msg::LotteryPrize::kNone:
        break;
    }
    // No prize counts as a failure, so the payment made before it is not committed.
    return false;
}

} // namespace

// Plays the lottery machine once. The price is checked and the prize drawn first; then payment,
// prize and commit run in one transaction, and on failure the saved records are put back.
bool cBrisaleSession::DrawALotteryReq(cStdPacket& request, Msg::DrawALotteryReq& body)
{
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
    // Holding exactly the price is enough. Gold, cash and token are each checked for their own
    // refusal code before anything is spent.
    if (player.gold < machine.gold) {
        return Fail(request, eBRPE_NOT_ENOUGH_GOLD);
    }
    if (m_user->GetUserInfo().cash < machine.cash) {
        return Fail(request, eBRPE_NOT_ENOUGH_CASH);
    }
    if (player.token < machine.token) {
        return Fail(request, eBRPE_NOT_ENOUGH_TOKEN);
    }

    Msg::DrawALotteryAns ans;
    ans.mode = body.mode;
    LotteryEgg egg;
    // The prize is drawn before the money is taken, so a full inventory or a failed draw ends the
    // request with nothing to undo.
    if (const std::uint32_t code = DrawLotteryPrize(*m_user, body.mode, kind, ans, egg); code != 0) {
        return Fail(request, code);
    }

    // `player` refers to the live record, which the spending below changes, so the rollback needs
    // this copy.
    const PlayerInfo before = player;
    const UserInfo userBefore = m_user->GetUserInfo();
    const AssistantInfo assistantBefore = m_user->GetAssistantInfo();
    bool added = false;
    bool ok = false;
    {
        DB::cTransaction transaction;
        // A currency the machine does not charge is skipped. With 100 gold, 0 cash and 0 token,
        // only SpentGold is called.
        ok = transaction.IsActive() && (machine.gold <= 0 || m_user->SpentGold(machine.gold)) &&
             (machine.cash <= 0 || m_user->SpentCash(machine.cash)) &&
             (machine.token <= 0 || m_user->SpentToken(machine.token));
        ok = ok && GiveLotteryPrize(*m_user, kind, egg, ans, added);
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
    // Only the costume prize goes through PushItem, so the other prizes leave the inventory out of
    // the answer.
    if (kind == Msg::LotteryPrize::kCostume) {
        ans.inventory = after.inventory;
    }
    return SendLargeAnswer(request, ans);
}

} // namespace Lumra
