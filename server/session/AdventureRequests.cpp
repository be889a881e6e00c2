// Adventure stages: the stage list of a region and entering (or resuming) a stage.
#include "server/session/BrisaleSession.h"

#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/StageRules.h"
#include "gamedata/messages/AdventureMessages.h"
#include "server/db/DBAccounts.h"
#include "server/db/DBAdventure.h"
#include "server/db/DBAdventureList.h"
#include "server/db/DBCare.h"
#include "server/db/DBConventions.h"
#include "server/db/DBHabitats.h"
#include "server/db/DBMail.h"
#include "server/user/BrisaleUser.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Lumra {

namespace {

constexpr std::int32_t kStrangerToken = 5;
constexpr std::int32_t kFriendToken = 10;

cGameManager& AdventureGame()
{
    return *cSingleTone<cGameManager>::GetInstance();
}

// Region known and open to adventures: 0, else the refusal code. The stage
// scripts are read on the first adventure request.
std::uint32_t CheckAdventureRegion(std::uint32_t regionId)
{
    if (!AdventureGame().LoadAdventureStages()) {
        return eBRPE_PROCESS_ERROR;
    }
    if (regionId > 0xFFFF || !AdventureGame().CheckRegionID(static_cast<std::uint16_t>(regionId))) {
        return eBRPE_INVALID_VALUE;
    }
    RegionInfo region;
    if (!AdventureGame().GetRegionInfo(static_cast<std::uint16_t>(regionId), region)) {
        return eBRPE_PROCESS_ERROR;
    }
    return region.enable_exploration_mode ? 0u : static_cast<std::uint32_t>(eBRPE_INVALID_VALUE);
}

void CopyName(std::u16string_view name, char16_t (&out)[DragonInfo::kNameSize])
{
    std::fill(std::begin(out), std::end(out), u'\0');
    std::copy_n(name.begin(), std::min(name.size(), DragonInfo::kNameSize - 1), out);
}

// The borrowed dragon as the stage row keeps it, under its owner's name.
bool BorrowedRecord(const AdventureStageEntry& stage, DragonInfo& out, std::uint32_t& code)
{
    std::vector<DragonInfo> found;
    std::u16string owner;
    if (!DB::GetDragonInfo(stage.friend_user_id, stage.friend_server_num, stage.friend_slot_num, found, false,
                           stage.friend_dragon_id) ||
        found.size() != 1 ||
        !DB::GetPCIDName(stage.friend_user_id, stage.friend_server_num, stage.friend_slot_num, owner)) {
        code = eBRPE_INVALID_VALUE;
        return false;
    }
    out = found.front();
    CopyName(owner, out.name);
    out.status.current_hp = stage.friend_current_hp;
    out.status.max_hp = stage.friend_max_hp;
    out.status.current_mp = stage.friend_current_mp;
    out.status.max_mp = stage.friend_max_mp;
    out.status.striking_power = stage.friend_striking_power;
    out.status.defensive_power = stage.friend_defensive_power;
    out.status.agility = stage.friend_agility;
    return true;
}

} // namespace

bool cBrisaleSession::ReadAdventureStageListReq(cStdPacket& request)
{
    Msg::ReadAdventureStageListReq body;
    if (!ReadRequest(request, body)) {
        return false;
    }
    if (const std::uint32_t code = CheckAdventureRegion(body.region_id); code != 0) {
        return Fail(request, code);
    }
    const auto region = static_cast<std::uint16_t>(body.region_id);
    std::vector<AdventureStageEntry> rows;
    std::vector<std::u16string> scripts;
    if (!DB::GetAdventureStageInfoAll(m_user->GetUserId(), m_user->GetServerNum(), m_user->GetSlotNum(), region, rows,
                                      scripts)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    cGameManager& game = AdventureGame();
    Msg::ReadAdventureStageListAns answer;
    for (const AdventureStageEntry& row : rows) {
        Msg::AdventureStageListEntry e;
        e.enabled = row.enabled ? 1 : 0;
        e.clear_count = row.clear_count;
        e.step = row.step;
        e.last_clear_step = row.last_clear_step;
        e.stage_id = row.stage_id;
        e.remaining_ms = row.remaining_ms;
        std::vector<std::int32_t> steps;
        if (!game.GetAdventureStageName(region, row.stage_id, e.name) ||
            !game.GetAdventureStageLevel(region, row.stage_id, e.required_level) ||
            !game.GetAdventureStamina(region, row.stage_id, e.stamina_cost) ||
            !game.GetAdventureStageStep(region, row.stage_id, steps)) {
            return Fail(request, eBRPE_PROCESS_ERROR);
        }
        for (std::size_t i = steps.size(); i-- > 0;) {
            if (steps[i] != kStepBattle) {
                continue;
            }
            std::vector<std::vector<std::uint32_t>> groups;
            if (!game.GetAdventureStageBattle(region, row.stage_id, static_cast<std::uint32_t>(i), groups)) {
                return Fail(request, eBRPE_PROCESS_ERROR);
            }
            for (const std::vector<std::uint32_t>& group : groups) {
                e.bosses.insert(e.bosses.end(), group.begin(), group.end());
            }
            break;
        }
        answer.stages.push_back(std::move(e));
    }
    cStdPacket reply = BeginReply(request);
    answer.Write(reply);
    return SendLargeReply(reply);
}

bool cBrisaleSession::SelectAdventureStageReq(cStdPacket& request)
{
    Msg::SelectAdventureStageReq body;
    if (!ReadRequest(request, body)) {
        return false;
    }
    if (const std::uint32_t code = CheckAdventureRegion(body.region_id); code != 0) {
        return Fail(request, code);
    }
    cGameManager& game = AdventureGame();
    cBrisaleUser& user = *m_user;
    const auto region = static_cast<std::uint16_t>(body.region_id);
    const std::uint16_t stageId = body.stage_id;
    const std::uint32_t userId = user.GetUserId();
    const std::uint16_t serverNum = user.GetServerNum();
    const std::uint16_t slotNum = user.GetSlotNum();

    std::uint32_t level = 0;
    if (!game.GetAdventureStageLevel(region, stageId, level)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (static_cast<std::int64_t>(user.GetAssistantStatus().level) < static_cast<std::int64_t>(level)) {
        return Fail(request, eBRPE_WRONG_STATE);
    }
    AdventureStageEntry stage;
    std::u16string script;
    if (!DB::GetAdventureStageInfo(userId, serverNum, slotNum, region, stageId, stage, script)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (!stage.enabled) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    bool inProgress = false;
    if (!DB::AdventureStageIsInProgress(userId, serverNum, slotNum, region, stageId, inProgress)) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    std::vector<std::int32_t> steps;
    if (!game.GetAdventureStageStep(region, stageId, steps)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }

    Msg::SelectAdventureStageAns answer;
    answer.steps = steps;
    if (inProgress) {
        answer.resumed = 1;
        if (stage.friend_joined) {
            std::uint32_t code = 0;
            if (!BorrowedRecord(stage, answer.borrowed, code)) {
                return Fail(request, code);
            }
            answer.join = 1;
            answer.position = stage.friend_deck_index;
        }
        std::int32_t step = -1;
        if (!DB::GetAdventureStageStep(userId, serverNum, slotNum, region, stageId, step)) {
            return Fail(request, eBRPE_PROCESS_ERROR);
        }
        if (step < 0) {
            DB::cTransaction transaction;
            if (!transaction.IsActive() || !DB::SetNextAdventureStage(userId, serverNum, slotNum, region, stageId) ||
                !transaction.Commit()) {
                return Fail(request, eBRPE_PROCESS_ERROR);
            }
            step = 0;
        }
        answer.current_step = step;
        std::vector<DeckSlot> deck;
        if (!user.CheckBattlePetsInDeck(static_cast<std::int16_t>(user.GetPlayerInfo().sel_deck_id), deck)) {
            return Fail(request, eBRPE_PROCESS_ERROR);
        }
        if (deck.empty() && !(stage.friend_joined && stage.friend_current_hp > 0)) {
            return Fail(request, eBRPE_WRONG_STATE);
        }
        answer.deck_id = user.GetPlayerInfo().sel_deck_id;
        answer.token = user.GetPlayerInfo().token;
        cStdPacket reply = BeginReply(request);
        answer.Write(reply);
        return SendReply(reply);
    }

    bool ready = false;
    if (!DB::IsReadyToAdventureStage(region, stageId, ready)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (!ready) {
        return Fail(request, eBRPE_OUT_OF_STEP);
    }
    if (!body.has_deck || !game.CheckDeckID(body.deck_id) || !user.SetSelDeckID(body.deck_id)) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    std::uint16_t cost = 0;
    if (!game.GetAdventureStamina(region, stageId, cost)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    if (user.GetStamina(1) < cost) {
        return Fail(request, eBRPE_NOT_ENOUGH_STAMINA);
    }

    const auto deckId = static_cast<std::int16_t>(body.deck_id);
    std::vector<DeckSlot> slots;
    if (!user.GetUserDeckInfo(deckId, slots)) {
        return Fail(request, eBRPE_PROCESS_ERROR);
    }
    const bool join = body.join != 0;
    bool isFriend = false;
    DragonInfo borrowed;
    std::u16string ownerName;
    if (join) {
        // The owner is whoever the stored rows say holds that dragon: the
        // request only names it, and tokens and mail go to that character.
        isFriend = user.IsFriend(body.friend_user_id, body.friend_server_num, body.friend_slot_num);
        const bool freePosition = std::any_of(slots.begin(), slots.end(), [&](const DeckSlot& s) {
            return s.is_empty != 0 && s.deck_index == body.position;
        });
        if (!freePosition) {
            return Fail(request, eBRPE_INVALID_VALUE);
        }
        if (body.friend_user_id == userId && body.friend_server_num == serverNum && body.friend_slot_num == slotNum) {
            return Fail(request, eBRPE_INVALID_VALUE);
        }
        bool owned = false;
        if (!DB::CheckDragon(body.friend_user_id, body.friend_server_num, body.friend_slot_num, body.friend_dragon_id,
                             owned)) {
            return Fail(request, eBRPE_PROCESS_ERROR);
        }
        std::vector<DragonInfo> found;
        if (!owned ||
            !DB::GetDragonInfo(body.friend_user_id, body.friend_server_num, body.friend_slot_num, found, false,
                               body.friend_dragon_id) ||
            found.size() != 1 ||
            !DB::GetPCIDName(body.friend_user_id, body.friend_server_num, body.friend_slot_num, ownerName)) {
            return Fail(request, eBRPE_INVALID_VALUE);
        }
        if (isFriend && !user.IsFriendRejoinable(body.friend_user_id, body.friend_server_num, body.friend_slot_num)) {
            return Fail(request, eBRPE_INVALID_VALUE);
        }
        // The mail to the owner travels on this server only.
        if (body.friend_server_num != serverNum) {
            return Fail(request, eBRPE_INVALID_VALUE);
        }
        borrowed = found.front();
    }
    std::vector<DragonInfo> party;
    std::size_t leader = 0;
    for (const DeckSlot& slot : slots) {
        if (slot.is_empty != 0) {
            continue;
        }
        DragonInfo d;
        if (!user.GetDragonInfo(slot.pet_id, d)) {
            return Fail(request, eBRPE_INVALID_VALUE);
        }
        if (slot.leader != 0) {
            leader = party.size();
        }
        party.push_back(d);
    }
    if (party.empty() && !(join && borrowed.status.max_hp > 0)) {
        return Fail(request, eBRPE_WRONG_STATE);
    }
    bool changed = false;
    std::vector<DragonInfo> second;
    if (join) {
        second.push_back(borrowed);
    }
    if (!party.empty() && !game.ApplyPassiveSkills(party, leader, join ? &second : nullptr, changed)) {
        return Fail(request, eBRPE_INVALID_VALUE);
    }
    if (join) {
        borrowed = second.front();
    }

    // Memory follows the database when the transaction is rolled back.
    const PlayerInfo playerBefore = user.GetPlayerInfo();
    const AssistantInfo assistantBefore = user.GetAssistantInfo();
    std::vector<DragonInfo> dragonsBefore;
    user.GetDragonInfo(dragonsBefore);
    auto restore = [&] {
        user.SetPlayerInfo(playerBefore);
        user.SetAssistantRecord(assistantBefore);
        for (const DragonInfo& d : dragonsBefore) {
            if (DragonInfo* now = user.FindDragonInfo(d.id); now != nullptr) {
                now->status = d.status;
            }
        }
    };
    std::uint32_t code = 0;
    {
        DB::cTransaction transaction;
        auto failed = [&](std::uint32_t c) {
            code = c;
            return false;
        };
        const std::int32_t token = isFriend ? kFriendToken : kStrangerToken;
        const bool ok = [&] {
            if (!transaction.IsActive() || !user.UseStamina(static_cast<std::int16_t>(cost))) {
                return failed(eBRPE_PROCESS_ERROR);
            }
            if (changed) {
                for (const DragonInfo& d : party) {
                    if (!DB::SetDragonStatus(userId, serverNum, slotNum, d.id, d.status) ||
                        !user.SetDragonStatus(d.id, d.status)) {
                        return failed(eBRPE_PROCESS_ERROR);
                    }
                    answer.party.push_back({d.id, d.status});
                }
                answer.passive = 1;
            }
            // Any other stage under way ends only with this start.
            if (!DB::SetResetAdventureStageAll(userId, serverNum, slotNum)) {
                return failed(eBRPE_INVALID_VALUE);
            }
            if (!DB::SetStartAdventureStage(userId, serverNum, slotNum, region, stageId, join, body.friend_user_id,
                                            body.friend_server_num, body.friend_slot_num, body.friend_dragon_id,
                                            body.position, join ? &borrowed : nullptr)) {
                return failed(eBRPE_INVALID_VALUE);
            }
            if (join) {
                if (!user.SaveToken(token)) {
                    return failed(eBRPE_INVALID_VALUE);
                }
                if (!DB::AddMailBox(serverNum, userId, slotNum, body.friend_user_id, body.friend_slot_num, 0, 0, token,
                                    {})) {
                    return failed(eBRPE_PROCESS_ERROR);
                }
                if (isFriend &&
                    !user.UpdateFriendTime(body.friend_user_id, body.friend_server_num, body.friend_slot_num)) {
                    return failed(eBRPE_PROCESS_ERROR);
                }
            }
            if (!DB::SetNextAdventureStage(userId, serverNum, slotNum, region, stageId)) {
                return failed(eBRPE_PROCESS_ERROR);
            }
            if (join && (!DB::GetAdventureStageInfo(userId, serverNum, slotNum, region, stageId, stage, script) ||
                         !BorrowedRecord(stage, answer.borrowed, code))) {
                return failed(eBRPE_INVALID_VALUE);
            }
            return transaction.Commit() || failed(eBRPE_PROCESS_ERROR);
        }();
        if (!ok) {
            transaction.Rollback();
            restore();
            return Fail(request, code);
        }
    }
    answer.current_step = 0;
    answer.token = user.GetPlayerInfo().token;
    answer.deck_id = body.deck_id;
    answer.join = join ? 1 : 0;
    answer.position = body.position;
    answer.stamina_paid = cost;
    cStdPacket reply = BeginReply(request);
    answer.Write(reply);
    return SendReply(reply);
}

} // namespace Lumra
