// Using an item from the inventory on one of the character's dragons, its
// assistant, or the friend's dragon of the adventure stage in progress.
#include "server/session/BrisaleSession.h"

#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/WorldRecords.h"
#include "gamedata/messages/ItemUseMessages.h"
#include "server/db/DBAdventure.h"
#include "server/db/DBAdventureList.h"
#include "server/db/DBCare.h"
#include "server/db/DBCharacterKey.h"
#include "server/db/DBConventions.h"
#include "server/user/BrisaleUser.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Lumra {

namespace {

constexpr std::uint32_t kKnockedOut = 0x10;

// What the item does to a creature's values.
struct Working {
    DragonStatus status;
    std::uint32_t health = 0;
    std::uint8_t wait = 0;
    std::int16_t mating = 0;
    std::int16_t matingLimit = 0;
};

void Apply(const ItemInfo& item, Working& w)
{
    w.status.current_hp = static_cast<std::int32_t>(
        std::min<std::int64_t>(std::int64_t(w.status.current_hp) + item.hp_up, w.status.max_hp));
    w.status.current_mp = static_cast<std::int32_t>(
        std::min<std::int64_t>(std::int64_t(w.status.current_mp) + item.mp_up, w.status.max_mp));
    w.mating = static_cast<std::int16_t>(std::min<int>(w.mating + item.mating_count_up, w.matingLimit));
    w.health &= ~item.health;
    if ((item.health & kKnockedOut) != 0) {
        w.wait = 1;
    }
}

} // namespace

bool cBrisaleSession::UsingItemReq(cStdPacket& request)
{
    Msg::UsingItemReq body;
    if (!ReadRequest(request, body)) {
        return false;
    }
    cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    const bool assistant = body.target_kind != 0;
    const AssistantInfo assistantBefore = m_user->GetAssistantInfo();
    Working w;
    DragonInfo dragon;
    if (assistant) {
        if (body.target_id != assistantBefore.id) {
            return Fail(request, eBRPE_INVALID_VALUE);
        }
        w.status = assistantBefore.status;
        w.health = assistantBefore.health;
        w.wait = assistantBefore.is_wait_state;
    } else {
        PetInfo pet;
        if (!m_user->CheckDragonID(body.target_id) || !m_user->GetDragonInfo(body.target_id, dragon) ||
            !game->GetPetInfo(dragon.type, pet)) {
            return Fail(request, eBRPE_INVALID_VALUE);
        }
        w.status = dragon.status;
        w.health = dragon.health;
        w.wait = dragon.is_wait_state;
        w.mating = dragon.mating_count;
        w.matingLimit = static_cast<std::int16_t>(pet.mating_count);
    }
    std::uint32_t itemId = 0;
    if (!m_user->GetInventoryItemID(body.slot_idx, body.inven_idx, itemId)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (itemId == 0 || game->IsAvailableItem(itemId) == 0) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    Msg::UsingItemAns answer;
    answer.target_kind = body.target_kind;
    answer.target_id = body.target_id;
    // The table-wide medicine test is kept as designed: a table without any
    // dragon medicine makes every use a look at the target.
    if (!game->HasItemAttribute80()) {
        answer.inventory = m_user->GetPlayerInfo().inventory;
        answer.gold = m_user->GetPlayerInfo().gold;
        answer.mating_count = w.mating;
        answer.wait_state = w.wait;
        answer.health = w.health;
        cStdPacket reply = BeginReply(request);
        answer.Write(reply);
        return SendLargeReply(reply);
    }
    ItemInfo item;
    if (!game->GetItemInfo(itemId, item, false)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (!item.IsEffective(w.status, w.mating, w.matingLimit, w.health)) {
        return Fail(request, eBRPE_NOTHING_TO_DO);
    }
    Apply(item, w);
    const bool status = item.hp_up != 0 || item.mp_up != 0;
    const bool mating = item.mating_count_up != 0;
    const bool health = item.health != 0;
    const bool wait = (item.health & kKnockedOut) != 0;

    const auto [userId, server, slot] = UserKey();
    const PlayerInfo playerBefore = m_user->GetPlayerInfo();
    std::uint32_t code = eBRPE_PROCESS_ERROR;
    bool ok = false;
    {
        DB::cTransaction transaction;
        ok = transaction.IsActive();
        if (assistant) {
            AssistantInfo after = assistantBefore;
            after.status = w.status;
            after.health = w.health;
            after.is_wait_state = w.wait;
            ok = ok && (!status || DB::SetAssistantStatus(userId, server, slot, after.id, w.status)) &&
                 (!health || DB::SetHealth(false, userId, server, slot, after.id, w.health)) &&
                 (!wait || DB::SetAssistantWaitState(userId, server, slot, after.id, true));
            if (ok) {
                m_user->SetAssistantRecord(after);
            }
        } else {
            const std::uint32_t id = body.target_id;
            ok = ok &&
                 (!status ||
                  (DB::SetDragonStatus(userId, server, slot, id, w.status) && m_user->SetDragonStatus(id, w.status))) &&
                 (!mating || m_user->SetDragonMatingCount(id, w.mating)) &&
                 (!health ||
                  (DB::SetHealth(true, userId, server, slot, id, w.health) && m_user->SetDragonHealth(id, w.health))) &&
                 (!wait ||
                  (DB::SetDragonWaitState(userId, server, slot, id, true) && m_user->SetDragonWaitState(id, 1)));
        }
        if (ok && !m_user->PopItem(itemId, 1, body.slot_idx, body.inven_idx)) {
            ok = false;
            code = eBRPE_INVALID_VALUE;
        }
        ok = ok && transaction.Commit();
    }
    if (!ok) {
        m_user->SetPlayerInfo(playerBefore);
        m_user->SetAssistantRecord(assistantBefore);
        if (!assistant) {
            m_user->SetDragonInfo(body.target_id, dragon);
        }
        return Fail(request, code);
    }
    answer.inventory = m_user->GetPlayerInfo().inventory;
    answer.gold = m_user->GetPlayerInfo().gold;
    answer.status_flag = status ? 1 : 0;
    answer.status = status ? w.status : DragonStatus{};
    answer.mating_count = w.mating;
    answer.wait_state = w.wait;
    answer.health = w.health;
    cStdPacket reply = BeginReply(request);
    answer.Write(reply);
    return SendLargeReply(reply);
}

bool cBrisaleSession::UsingItemForFriendReq(cStdPacket& request)
{
    Msg::UsingItemForFriendReq body;
    if (!ReadRequest(request, body)) {
        return false;
    }
    cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    if (body.region_id > 0xFFFF || !game->CheckRegionID(static_cast<std::uint16_t>(body.region_id))) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    const auto region = static_cast<std::uint16_t>(body.region_id);
    RegionInfo regionInfo;
    if (!game->GetRegionInfo(region, regionInfo)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (!regionInfo.enable_exploration_mode) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    // The stage row is the session character's own: the friend's dragon is
    // the one that joined this character's run.
    const auto [userId, server, slot] = UserKey();
    AdventureStageEntry stage;
    std::u16string script;
    if (!DB::GetAdventureStageInfo(userId, server, slot, region, body.stage_id, stage, script) ||
        !stage.friend_joined || stage.friend_dragon_id != body.friend_dragon_id) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (!stage.enabled) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    bool running = false;
    if (!DB::AdventureStageIsInProgress(userId, server, slot, region, body.stage_id, running) || !running) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    // The stage scripts are read on the first adventure request, which this
    // may be (a game started again in the middle of a stage).
    std::vector<std::int32_t> steps;
    std::int32_t step = 0;
    if (!game->LoadAdventureStages() || !game->GetAdventureStageStep(region, body.stage_id, steps) ||
        !DB::GetAdventureStageStep(userId, server, slot, region, body.stage_id, step) ||
        step >= static_cast<std::int64_t>(steps.size())) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    std::uint32_t itemId = 0;
    if (!m_user->GetInventoryItemID(body.slot_idx, body.inven_idx, itemId)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (itemId == 0 || game->IsAvailableItem(itemId) == 0) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    Msg::UsingItemForFriendAns answer;
    if (!game->HasItemAttribute80()) {
        answer.inventory = m_user->GetPlayerInfo().inventory;
        answer.gold = m_user->GetPlayerInfo().gold;
        cStdPacket reply = BeginReply(request);
        answer.Write(reply);
        return SendLargeReply(reply);
    }
    Working w;
    w.status.current_hp = stage.friend_current_hp;
    w.status.max_hp = stage.friend_max_hp;
    w.status.current_mp = stage.friend_current_mp;
    w.status.max_mp = stage.friend_max_mp;
    w.status.striking_power = stage.friend_striking_power;
    w.status.defensive_power = stage.friend_defensive_power;
    w.status.agility = stage.friend_agility;
    w.health = stage.friend_current_hp <= 0 ? kKnockedOut : 0;
    ItemInfo item;
    if (!game->GetItemInfo(itemId, item, false)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (!item.IsEffective(w.status, 0, 0, w.health)) {
        return Fail(request, eBRPE_NOTHING_TO_DO);
    }
    // Only hit points and mana: standing again is having hit points.
    ItemInfo restore;
    restore.hp_up = item.hp_up;
    restore.mp_up = item.mp_up;
    Apply(restore, w);
    const bool status = item.hp_up != 0 || item.mp_up != 0;

    const PlayerInfo playerBefore = m_user->GetPlayerInfo();
    std::uint32_t code = eBRPE_PROCESS_ERROR;
    bool ok = false;
    {
        DB::cTransaction transaction;
        ok = transaction.IsActive() &&
             (!status || DB::SetAdventureFriendStatus(userId, server, slot, region, body.stage_id, w.status));
        if (ok && !m_user->PopItem(itemId, 1, body.slot_idx, body.inven_idx)) {
            ok = false;
            code = eBRPE_INVALID_VALUE;
        }
        ok = ok && transaction.Commit();
    }
    if (!ok) {
        m_user->SetPlayerInfo(playerBefore);
        return Fail(request, code);
    }
    answer.inventory = m_user->GetPlayerInfo().inventory;
    answer.gold = m_user->GetPlayerInfo().gold;
    answer.status_flag = status ? 1 : 0;
    if (status) {
        answer.friend_dragon_id = body.friend_dragon_id;
        answer.current_hp = w.status.current_hp;
        answer.max_hp = w.status.max_hp;
        answer.current_mp = w.status.current_mp;
        answer.max_mp = w.status.max_mp;
    }
    cStdPacket reply = BeginReply(request);
    answer.Write(reply);
    return SendLargeReply(reply);
}

} // namespace Lumra
