// Giving an adventure stage up, or paying to fight its lost battle again.
#include "server/session/BrisaleSession.h"

#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/AdventureMessages.h"
#include "gamedata/messages/BattleMessages.h"
#include "server/db/DBAdventure.h"
#include "server/db/DBAdventureList.h"
#include "server/db/DBConventions.h"
#include "server/session/AdventureStage.h"
#include "server/user/BrisaleUser.h"
#include "server/user/ServerEventManager.h"

#include <cstdint>
#include <vector>

namespace Lumra {

namespace {

// A player holding exactly this much can still pay, since only a smaller balance is refused.
constexpr std::int32_t kRestartGold = 5000;

} // namespace

// The values are given by position, so they must stay in the order of the fields of StageKey.
StageKey KeyOf(const cBrisaleUser& user, std::uint16_t region, std::uint16_t stage)
{
    return {user.GetUserId(), user.GetServerNum(), user.GetSlotNum(), region, stage};
}

// Returns 0 or the refusal code. The stage is copied to stageOut only on success, and callers that
// need just the verdict leave the pointer out.
std::uint32_t CheckStageUnderWay(const cBrisaleUser& user, std::uint32_t regionId, std::uint16_t stageId,
                                 AdventureStageEntry* stageOut)
{
    cGameManager& game = *cSingleTone<cGameManager>::GetInstance();
    // The range is tested before narrowing, as 65537 would otherwise pass as region 1.
    if (regionId > 0xFFFF || !game.CheckRegionID(static_cast<std::uint16_t>(regionId))) {
        return eBRPE_INVALID_VALUE;
    }
    const auto region = static_cast<std::uint16_t>(regionId);
    RegionInfo info;
    if (!game.GetRegionInfo(region, info)) {
        return eBRPE_PROCESS_ERROR;
    }
    if (!info.enable_exploration_mode) {
        return eBRPE_INVALID_VALUE;
    }
    AdventureStageEntry stage;
    std::u16string script;
    if (!DB::GetAdventureStageInfo(user.GetUserId(), user.GetServerNum(), user.GetSlotNum(), region, stageId, stage,
                                   script)) {
        return eBRPE_PROCESS_ERROR;
    }
    bool inProgress = false;
    if (!stage.enabled ||
        !DB::AdventureStageIsInProgress(user.GetUserId(), user.GetServerNum(), user.GetSlotNum(), region, stageId,
                                        inProgress) ||
        !inProgress) {
        return eBRPE_INVALID_VALUE;
    }
    if (stageOut != nullptr) {
        *stageOut = stage;
    }
    return 0;
}

// Ends the run: what it gathered is lost, the deck is healed.
bool cBrisaleSession::GiveUpStage(std::uint16_t region, std::uint16_t stageId)
{
    // Opens no transaction of its own: both callers hold one, and they also put the dragons in
    // memory back when this fails halfway.
    cBrisaleUser& user = *m_user;
    return DB::SetResetAdventureStage(user.GetUserId(), user.GetServerNum(), user.GetSlotNum(), region, stageId) &&
           user.SetCureForDeckPets();
}

bool cBrisaleSession::GiveUpAdventureStageReq(cStdPacket& request, Msg::GiveUpAdventureStageReq& body)
{
    if (const std::uint32_t code = CheckStageUnderWay(*m_user, body.region_id, body.stage_id); code != 0) {
        return Fail(request, code);
    }
    // Healing changes the dragons in memory, which a database rollback does not reach, so their
    // old state is kept here.
    std::vector<DragonInfo> before;
    m_user->GetDragonInfo(before);
    {
        DB::cTransaction transaction;
        if (!transaction.IsActive() || !GiveUpStage(static_cast<std::uint16_t>(body.region_id), body.stage_id) ||
            !transaction.Commit()) {
            transaction.Rollback();
            m_user->SetDragonInfo(before);
            return Fail(request, eBRPE_PROCESS_ERROR);
        }
    }
    return SendAnswer(request, Msg::GiveUpAdventureStageAns{body.region_id, body.stage_id});
}

// A nonzero restart pays and fights again, while zero gives the stage up. Either way the whole
// reply is built before the commit, so a battle that can't be made still undoes the payment.
bool cBrisaleSession::RestartAdventureStageReq(cStdPacket& request, Msg::RestartAdventureStageReq& body)
{
    if (const std::uint32_t code = CheckStageUnderWay(*m_user, body.region_id, body.stage_id); code != 0) {
        return Fail(request, code);
    }
    cBrisaleUser& user = *m_user;
    const auto region = static_cast<std::uint16_t>(body.region_id);
    // Gold, dragons and event conditions are copied before the first change. The event manager may
    // be missing, and then its copy stays empty and unused.
    const PlayerInfo playerBefore = user.GetPlayerInfo();
    std::vector<DragonInfo> dragonsBefore;
    user.GetDragonInfo(dragonsBefore);
    cServerEventManager* events = GetEventManager();
    const cServerEventManager::ConditionValues eventsBefore =
        events != nullptr ? events->GetConditionValues() : cServerEventManager::ConditionValues{};
    // Covers memory only, so it goes together with the rollback on the paths that may already have
    // changed something.
    auto restore = [&] {
        user.SetPlayerInfo(playerBefore);
        user.SetDragonInfo(dragonsBefore);
        if (events != nullptr) {
            events->RestoreConditionValues(eventsBefore);
        }
    };

    cStdPacket reply = BeginReply(request);
    DB::cTransaction transaction;
    if (!transaction.IsActive()) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (body.restart != 0) {
        // Checked apart from SpentGold so that the player gets a code of its own for lack of gold.
        // Nothing has changed yet, so there is nothing to restore.
        if (user.GetPlayerInfo().gold < kRestartGold) {
            transaction.Rollback();
            return Fail(request, eBRPE_NOT_ENOUGH_GOLD);
        }
        if (!user.SpentGold(kRestartGold) ||
            !DB::RestartAdventureStage(user.GetUserId(), user.GetServerNum(), user.GetSlotNum(), region,
                                       body.stage_id) ||
            !user.SetCureForDeckPets()) {
            transaction.Rollback();
            restore();
            return Fail(request, eBRPE_PROCESS_ERROR);
        }
    } else if (!GiveUpStage(region, body.stage_id)) {
        transaction.Rollback();
        restore();
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    // Built after the payment, so it carries the new balance: 12000 gold before a paid restart is
    // sent as 7000.
    Msg::RestartAdventureStageHead head{body.region_id, body.stage_id, body.restart, user.GetPlayerInfo().gold};
    head.Write(reply);
    // The battle is appended to the same reply, behind the head.
    if (body.restart != 0 && !CreateBattleCmd(reply, body.region_id, Msg::kBattleStage, body.stage_id, true)) {
        // No battle, no payment: the gold stays where it was.
        transaction.Rollback();
        restore();
        const std::uint16_t id = reply.GetId();
        std::uint32_t code = eBRPE_PROCESS_ERROR;
        // The last four bytes written are taken as the refusal code, lowest byte first: 05 01 00
        // 00 reads as 261. The size test makes sure that a status byte and a code fit behind the
        // header before reading back from the end.
        if (reply.GetWritePos() >= cStdPacket::kHeaderSize + 5) {
            const std::uint8_t* end = reply.GetBuffer() + reply.GetWritePos() - 4;
            code = static_cast<std::uint32_t>(end[0]) | static_cast<std::uint32_t>(end[1]) << 8 |
                   static_cast<std::uint32_t>(end[2]) << 16 | static_cast<std::uint32_t>(end[3]) << 24;
        }
        // The half-built reply is thrown away. Its id was read beforehand and is set again, so the
        // failure still goes out under that id.
        reply.Reset();
        reply.SetId(id);
        reply.WriteU8(kReplyFailure).WriteU32(code);
        return SendReply(reply);
    }
    if (!transaction.Commit()) {
        restore();
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    // Waits for the commit, so no event is woken by a payment that was rolled back.
    if (events != nullptr) {
        events->WakeMetEvents();
    }
    return SendReply(reply);
}

} // namespace Lumra
