// Adventure battles: a hunt in a region or the battle step of a stage,
// simulated whole and answered with everything the client plays back.
#include "server/session/BrisaleSession.h"

#include "framework/GameRandom.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/StageRules.h"
#include "gamedata/messages/BattleMessages.h"
#include "server/db/DBAccounts.h"
#include "server/db/DBAdventure.h"
#include "server/db/DBAdventureList.h"
#include "server/db/DBAssistant.h"
#include "server/db/DBBattle.h"
#include "server/db/DBCare.h"
#include "server/db/DBConventions.h"
#include "server/db/DBHabitats.h"
#include "server/session/UserMemory.h"
#include "server/user/BattleCmd.h"
#include "server/user/BattleCommand.h"
#include "server/user/BrisaleUser.h"
#include "server/user/ServerEventManager.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Lumra {

namespace {

constexpr std::uint32_t kDownHealth = 0x10;
constexpr std::uint32_t kFriendDragon = 0x80 | kBattleOtherDragon;

cGameManager& BattleGame()
{
    return *cSingleTone<cGameManager>::GetInstance();
}

// The most the battle block can take with this battle's teams and the
// inventory grown by every item reward: the command list is capped, so only
// teams and inventory can make it too large.
std::size_t BlockBound(const BattleCmdRecord& record, std::size_t inventory, std::size_t savedMonsters)
{
    constexpr std::size_t kUnitMax =
        8 + 1 + DragonStatus::kWireSize + 2 * (PlayerInfo::kNameSize) + 2 + DnaRecord::kWireSize;
    std::size_t items = 0;
    for (const BattleCommand& c : record.commands) {
        items += c.kind == kCmdItem ? 1 : 0;
    }
    return 1 + 4 + record.teamA.size() * (Msg::kBattleEntryWireSize + kUnitMax) + 4 +
           record.teamB.size() * (Msg::kBattleEntryWireSize + kUnitMax) + 4 +
           record.commands.size() * BattleCommand::kWireSize + 1 + AssistantUpdate::kWireSize + 4 +
           (inventory + items) * InvenSlot::kWireSize + 4 + 4 + 1 + 4 + savedMonsters * 16;
}

bool IsPlayerTeamEntries(const std::vector<BattleMonsterEntry>& entries)
{
    // Own units and borrowed ones (0x40, 0x80) make a player team.
    constexpr std::uint32_t kPlayerBits = 0xC3;
    for (const BattleMonsterEntry& e : entries) {
        if ((e.flags & kPlayerBits) != 0) {
            return true;
        }
    }
    return false;
}

} // namespace

bool cBrisaleSession::GetBattleCmdReq(cStdPacket& request)
{
    Msg::GetBattleCmdReq body;
    body.Read(request);
    cStdPacket reply(Msg::GetBattleCmdAns::kId);
    bool ok = false;
    {
        DB::cTransaction transaction;
        if (!transaction.IsActive()) {
            reply.WriteU8(kReplyFailure).WriteU32(eBRPE_PROCESS_ERROR);
        } else if (CreateBattleCmd(reply, body.region_id, body.kind, body.stage_id, false)) {
            ok = transaction.Commit();
            if (!ok) {
                reply.Reset();
                reply.SetId(Msg::GetBattleCmdAns::kId);
                reply.WriteU8(kReplyFailure).WriteU32(eBRPE_PROCESS_ERROR);
            }
        }
    }
    SendReply(reply);
    return ok;
}

bool cBrisaleSession::CreateBattleCmd(cStdPacket& reply, std::uint32_t regionId, std::uint32_t kind,
                                      std::uint16_t stageId, bool restart)
{
    auto fail = [&reply](std::uint32_t code) {
        reply.WriteU8(kReplyFailure).WriteU32(code);
        return false;
    };
    cGameManager& game = BattleGame();
    if (m_user == nullptr || regionId > 0xFFFF || !game.CheckRegionID(static_cast<std::uint16_t>(regionId))) {
        return fail(eBRPE_INVALID_VALUE);
    }
    const auto region = static_cast<std::uint16_t>(regionId);
    if (kind != Msg::kBattleHunt && kind != Msg::kBattleStage) {
        return fail(eBRPE_INVALID_VALUE);
    }
    RegionInfo regionInfo;
    if (!game.GetRegionInfo(region, regionInfo) || (kind == Msg::kBattleStage && !game.LoadAdventureStages())) {
        return fail(eBRPE_PROCESS_ERROR);
    }
    cBrisaleUser& user = *m_user;
    const std::uint32_t userId = user.GetUserId();
    const std::uint16_t serverNum = user.GetServerNum();
    const std::uint16_t slotNum = user.GetSlotNum();
    std::vector<DeckSlot> deck;
    if (!user.CheckBattlePetsInDeck(static_cast<std::int16_t>(user.GetPlayerInfo().sel_deck_id), deck)) {
        return fail(eBRPE_PROCESS_ERROR);
    }
    std::vector<BattleMonsterEntry> teamA;
    for (const DeckSlot& slot : deck) {
        BattleMonsterEntry e;
        e.user_id = userId;
        e.server_num = serverNum;
        e.slot_num = slotNum;
        e.flags = kBattleOwnDragon;
        e.id = slot.pet_id;
        e.position = slot.deck_index;
        e.leader = slot.leader;
        teamA.push_back(e);
    }

    std::vector<std::vector<std::uint32_t>> groups;
    AdventureStageEntry stage;
    if (kind == Msg::kBattleHunt) {
        if (deck.empty() || !regionInfo.enable_battle_mode) {
            return fail(eBRPE_INVALID_VALUE);
        }
    } else {
        if (!regionInfo.enable_exploration_mode) {
            return fail(eBRPE_INVALID_VALUE);
        }
        std::u16string script;
        if (!DB::GetAdventureStageInfo(userId, serverNum, slotNum, region, stageId, stage, script)) {
            return fail(eBRPE_PROCESS_ERROR);
        }
        if (!stage.enabled || (deck.empty() && !(stage.friend_joined && stage.friend_current_hp > 0))) {
            return fail(eBRPE_INVALID_VALUE);
        }
        bool inProgress = false;
        if (!DB::AdventureStageIsInProgress(userId, serverNum, slotNum, region, stageId, inProgress) || !inProgress) {
            return fail(eBRPE_INVALID_VALUE);
        }
        std::vector<std::int32_t> steps;
        std::int32_t step = -1;
        std::int32_t lastClear = -1;
        if (!game.GetAdventureStageStep(region, stageId, steps) ||
            !DB::GetAdventureStageStep(userId, serverNum, slotNum, region, stageId, step) || step < 0 ||
            static_cast<std::size_t>(step) >= steps.size() ||
            !DB::GetAdventureStageLastClearStep(userId, serverNum, slotNum, region, stageId, lastClear) ||
            lastClear >= step || steps[static_cast<std::size_t>(step)] != kStepBattle ||
            !game.GetAdventureStageBattle(region, stageId, static_cast<std::uint32_t>(step), groups)) {
            return fail(eBRPE_PROCESS_ERROR);
        }
        if (stage.friend_joined) {
            BattleMonsterEntry e;
            e.user_id = stage.friend_user_id;
            e.server_num = stage.friend_server_num;
            e.slot_num = stage.friend_slot_num;
            e.flags = kFriendDragon;
            e.id = stage.friend_dragon_id;
            e.position = stage.friend_deck_index;
            e.preset[0] = stage.friend_current_hp;
            e.preset[1] = stage.friend_max_hp;
            e.preset[2] = stage.friend_current_mp;
            e.preset[3] = stage.friend_max_mp;
            e.preset[4] = static_cast<std::int32_t>(stage.friend_striking_power);
            e.preset[5] = static_cast<std::int32_t>(stage.friend_defensive_power);
            e.preset[6] = static_cast<std::int32_t>(stage.friend_agility);
            teamA.push_back(e);
        }
    }
    if (teamA.empty()) {
        return fail(eBRPE_INVALID_VALUE);
    }
    for (const BattleMonsterEntry& e : teamA) {
        switch (Msg::BattleUnitForm(e.flags)) {
        case kBattleOwnAssistant:
            if (e.id != user.GetAssistantInfo().id) {
                return fail(eBRPE_INVALID_VALUE);
            }
            break;
        case kBattleOwnDragon: {
            if (!user.CheckDragonID(e.id)) {
                return fail(eBRPE_INVALID_VALUE);
            }
            std::uint8_t hatched = 0;
            if (!user.IsDragonHatching(e.id, hatched)) {
                return fail(eBRPE_PROCESS_ERROR);
            }
            if (hatched == 0) {
                return fail(eBRPE_INVALID_VALUE);
            }
            break;
        }
        case kBattleOtherAssistant:
        case kBattleMonster:
            break;
        case kBattleOtherDragon: {
            bool owned = false;
            if (!DB::CheckDragon(e.user_id, e.server_num, e.slot_num, e.id, owned)) {
                return fail(eBRPE_PROCESS_ERROR);
            }
            if (!owned) {
                return fail(eBRPE_INVALID_VALUE);
            }
            break;
        }
        default:
            return fail(eBRPE_INVALID_VALUE);
        }
    }

    std::vector<BattleMonsterEntry> teamB;
    if (restart) {
        if (!DB::GetBattleState(userId, serverNum, slotNum, teamB)) {
            return fail(eBRPE_PROCESS_ERROR);
        }
    } else if (groups.empty()) {
        std::uint32_t count = 4;
        switch (region) {
        case 0:
            count = 1 + static_cast<std::uint32_t>(GameRandom().Next() % 2);
            break;
        case 1:
            count = 2 + static_cast<std::uint32_t>(GameRandom().Next() % 2);
            break;
        case 2:
            count = 3 + static_cast<std::uint32_t>(GameRandom().Next() % 2);
            break;
        default:
            break;
        }
        if (!game.GetRandomMonster(region, count, teamB)) {
            return fail(eBRPE_PROCESS_ERROR);
        }
    } else {
        const std::vector<std::uint32_t>& group = groups[GameRandom().Next() % groups.size()];
        for (std::size_t i = 0; i < group.size(); ++i) {
            BattleMonsterEntry e;
            e.flags = kBattleMonster;
            e.id = group[i];
            e.position = static_cast<std::uint8_t>(i);
            teamB.push_back(e);
        }
    }
    const bool playerA = IsPlayerTeamEntries(teamA);
    const bool playerB = IsPlayerTeamEntries(teamB);
    if (playerA && playerB) {
        return fail(eBRPE_PROCESS_ERROR);
    }

    BattleCmdRecord record;
    std::vector<DragonStatus> results;
    std::vector<DragonStatus> enemyResults;
    if (!user.CreateBattleCmd(region, teamA, teamB, record, results, nullptr, &enemyResults, restart) ||
        record.commands.empty() || record.teamA.empty() || record.teamB.empty()) {
        return fail(eBRPE_PROCESS_ERROR);
    }
    // A reply cut short would play back a different battle: refuse before
    // anything is stored.
    if (reply.GetWritePos() - cStdPacket::kHeaderSize +
            BlockBound(record, user.GetPlayerInfo().inventory.size(), restart ? teamB.size() : 0) >
        cStdPacket::kMaxBody) {
        return fail(eBRPE_PROCESS_ERROR);
    }

    // From here the database changes: every failure also puts memory back as
    // the caller's rollback leaves the database.
    const UserMemory before(user);
    auto failStored = [&](std::uint32_t code) {
        before.Restore(user);
        return fail(code);
    };
    const std::vector<BattleMonsterEntry>& playerTeam = playerA ? teamA : teamB;
    const std::vector<BattleMonsterEntry>& otherTeam = playerA ? teamB : teamA;
    if (playerA || playerB) {
        if (results.size() != playerTeam.size()) {
            return failStored(eBRPE_PROCESS_ERROR);
        }
        const std::uint8_t assistantId = user.GetAssistantInfo().id;
        for (std::size_t i = 0; i < playerTeam.size(); ++i) {
            const BattleMonsterEntry& e = playerTeam[i];
            const DragonStatus& r = results[i];
            switch (Msg::BattleUnitForm(e.flags)) {
            case kBattleOwnAssistant:
                if (!DB::SetAssistantStatus(userId, serverNum, slotNum, assistantId, r)) {
                    return failStored(eBRPE_PROCESS_ERROR);
                }
                if (r.current_hp <= 0 && (!DB::SetAssistantWaitState(userId, serverNum, slotNum, assistantId, false) ||
                                          !DB::SetHealth(false, userId, serverNum, slotNum, assistantId,
                                                         user.GetAssistantInfo().health | kDownHealth))) {
                    return failStored(eBRPE_PROCESS_ERROR);
                }
                user.SetAssistantStatus(r);
                if (r.current_hp < 1) {
                    AssistantInfo a = user.GetAssistantInfo();
                    a.is_wait_state = 0;
                    a.health |= kDownHealth;
                    user.SetAssistantRecord(a);
                }
                break;
            case kBattleOwnDragon: {
                if (!DB::SetDragonStatus(userId, serverNum, slotNum, e.id, r)) {
                    return failStored(eBRPE_PROCESS_ERROR);
                }
                std::uint32_t health = 0;
                if (r.current_hp <= 0 &&
                    (!DB::SetDragonWaitState(userId, serverNum, slotNum, e.id, false) ||
                     !user.cCommonUserData::GetDragonHealth(e.id, health) ||
                     !DB::SetHealth(true, userId, serverNum, slotNum, e.id, health | kDownHealth))) {
                    return failStored(eBRPE_PROCESS_ERROR);
                }
                if (!user.SetDragonStatus(e.id, r)) {
                    return failStored(eBRPE_PROCESS_ERROR);
                }
                if (r.current_hp < 1 &&
                    (!user.SetDragonWaitState(e.id, 0) || !user.SetDragonHealth(e.id, health | kDownHealth))) {
                    return failStored(eBRPE_PROCESS_ERROR);
                }
                break;
            }
            case kBattleOtherAssistant:
            case kBattleMonster:
                break;
            case kBattleOtherDragon:
                if (kind == Msg::kBattleStage &&
                    !DB::SetAdventureFriendStatus(userId, serverNum, slotNum, region, stageId, r)) {
                    return failStored(eBRPE_PROCESS_ERROR);
                }
                break;
            default:
                return failStored(eBRPE_INVALID_VALUE);
            }
        }
    }

    bool won = false;
    std::int32_t gold = 0;
    std::int32_t cash = 0;
    std::uint32_t exp = 0;
    std::int32_t itemCount = 0;
    std::vector<ItemPair> items;
    bool endSeen = false;
    for (const BattleCommand& c : record.commands) {
        switch (c.kind) {
        case kCmdBattleEnd:
            if (!endSeen) {
                won = (c.actor & kActorTeamA) != 0;
                endSeen = true;
            }
            break;
        case kCmdGold:
            gold += static_cast<std::int32_t>(c.target);
            break;
        case kCmdCash:
            cash += static_cast<std::int32_t>(c.target);
            break;
        case kCmdExp:
            exp += c.target;
            break;
        case kCmdItem:
            // An item reward names the item as its actor and the count as its target.
            items.push_back({c.actor, c.target});
            itemCount += static_cast<std::int32_t>(c.target);
            break;
        default:
            break;
        }
    }
    const bool playerWon = playerA ? won : !won;
    std::uint32_t battleId = 0;
    if (!DB::SetBattleInfo(userId, serverNum, slotNum, region, playerWon, static_cast<std::int32_t>(kind), itemCount,
                           gold, cash, &battleId)) {
        return failStored(eBRPE_PROCESS_ERROR);
    }
    Msg::BattleBlock block;
    if (kind == Msg::kBattleHunt) {
        AssistantUpdate growth;
        if (!DB::SetAssistantExp(userId, serverNum, slotNum, user.GetAssistantInfo().id, exp, growth)) {
            return failStored(eBRPE_PROCESS_ERROR);
        }
        user.SetAssistantInfo(growth);
        block.has_assistant = 1;
        block.assistant = growth;
    }
    if (cServerEventManager* events = GetEventManager(); events != nullptr && !events->UpdateBattleInfo(otherTeam)) {
        return failStored(eBRPE_PROCESS_ERROR);
    }
    if (!DB::SetBattleItems(userId, serverNum, slotNum, region, battleId, items)) {
        return failStored(eBRPE_PROCESS_ERROR);
    }
    if (kind == Msg::kBattleHunt) {
        for (const BattleCommand& c : record.commands) {
            bool paid = true;
            if (c.kind == kCmdGold) {
                paid = user.SaveGold(static_cast<std::int32_t>(c.target));
            } else if (c.kind == kCmdCash) {
                paid = user.SaveCash(static_cast<std::int32_t>(c.target));
            } else if (c.kind == kCmdItem) {
                InvenSlot item;
                item.item_id = c.actor;
                item.count = static_cast<std::uint16_t>(c.target);
                item.dyeing_color = 0xFFFFFFFF;
                paid = user.PushItem(item);
            }
            if (!paid) {
                return failStored(eBRPE_PROCESS_ERROR);
            }
        }
    } else {
        if (!DB::AddAdventureStageAcquisitionList(userId, serverNum, slotNum, exp, gold, cash, items)) {
            return failStored(eBRPE_PROCESS_ERROR);
        }
        if (!playerWon) {
            std::vector<CombatantCondition> conditions(otherTeam.size());
            for (std::size_t i = 0; i < otherTeam.size() && i < enemyResults.size(); ++i) {
                conditions[i] = {enemyResults[i].current_hp, enemyResults[i].max_hp, enemyResults[i].current_mp,
                                 enemyResults[i].max_mp};
            }
            if (!DB::SetFailedAdventureStage(userId, serverNum, slotNum, region, stageId) ||
                !DB::SetBattleState(userId, serverNum, slotNum, otherTeam, conditions) || !user.SetCureForDeckPets()) {
                return failStored(eBRPE_PROCESS_ERROR);
            }
        }
    }

    // The block itself; a read that fails here replaces the whole reply.
    auto failWhole = [&](std::uint32_t code) {
        const std::uint16_t id = reply.GetId();
        reply.Reset();
        reply.SetId(id);
        return failStored(code);
    };
    block.team_a = record.teamA;
    block.team_b = record.teamB;
    const bool playerSideA = playerA;
    for (int side = 0; side < 2; ++side) {
        const std::vector<BattleMonsterEntry>& entries = side == 0 ? record.teamA : record.teamB;
        const bool isPlayerList = side == 0 ? playerSideA : (playerB && !playerA);
        std::vector<Msg::BattleUnitRecord>& units = side == 0 ? block.units_a : block.units_b;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const BattleMonsterEntry& e = entries[i];
            Msg::BattleUnitRecord u;
            u.flags = e.flags;
            u.id = e.id;
            const DragonStatus* result = isPlayerList && i < results.size() ? &results[i] : nullptr;
            if (result != nullptr) {
                u.status = *result;
            }
            switch (Msg::BattleUnitForm(e.flags)) {
            case kBattleOwnAssistant:
                u.wait_state = user.GetAssistantInfo().is_wait_state;
                u.health = user.GetAssistantInfo().health;
                break;
            case kBattleOwnDragon: {
                int index = 0;
                const DragonInfo* d = user.FindDragonInfo(e.id);
                if (!user.GetDragonIdx(e.id, index) || d == nullptr || !user.GetDragonHealth(e.id, u.health)) {
                    return failWhole(eBRPE_PROCESS_ERROR);
                }
                u.wait_state = user.FindDragonInfo(e.id)->is_wait_state;
                break;
            }
            case kBattleOtherAssistant:
            case kBattleMonster:
                break;
            case kBattleOtherDragon: {
                u.player_side = isPlayerList ? 1 : 0;
                if (isPlayerList) {
                    std::vector<DragonInfo> owned;
                    if (!DB::GetPCIDName(e.user_id, e.server_num, e.slot_num, u.owner_name) ||
                        !DB::GetDragonInfo(e.user_id, e.server_num, e.slot_num, owned, false, e.id) ||
                        owned.size() != 1) {
                        return failWhole(eBRPE_INVALID_VALUE);
                    }
                    u.pet_type = owned.front().type;
                    u.genome = owned.front().genome;
                }
                break;
            }
            default:
                return failWhole(eBRPE_INVALID_VALUE);
            }
            units.push_back(u);
        }
    }
    block.commands.reserve(record.commands.size());
    for (const BattleCommand& c : record.commands) {
        block.commands.push_back({c.kind, c.actor, c.target, c.value, c.extra});
    }
    block.inventory = user.GetPlayerInfo().inventory;
    block.gold = static_cast<std::uint32_t>(user.GetPlayerInfo().gold);
    block.cash = static_cast<std::uint32_t>(user.GetUserInfo().cash);
    block.restart = restart ? 1 : 0;
    if (restart) {
        for (const BattleMonsterEntry& e : teamB) {
            block.saved.push_back({e.preset[0], e.preset[1], e.preset[2], e.preset[3]});
        }
    }
    reply.WriteU8(kReplySuccess);
    if (!block.Write(reply) || reply.IsOverflowed()) {
        return failWhole(eBRPE_PROCESS_ERROR);
    }
    return true;
}

} // namespace Lumra
