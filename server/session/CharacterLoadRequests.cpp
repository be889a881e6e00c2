// Loading a character: the clean-ups a fresh load needs, then its whole state in one reply.
#include "server/session/BrisaleSession.h"
#include "gamedata/SharedRecords.h"
#include "gamedata/ReplyCodes.h"

#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "gamedata/CharacterWire.h"
#include "gamedata/GameManager.h"
#include "server/db/DBAccounts.h"
#include "server/db/DBAdventure.h"
#include "server/db/DBAdventureList.h"
#include "server/db/DBArena.h"
#include "server/db/DBAssistant.h"
#include "server/db/DBCare.h"
#include "server/db/DBCharacterDeletion.h"
#include "server/db/DBConventions.h"
#include "server/db/DBCultivation.h"
#include "server/db/DBDecks.h"
#include "server/db/DBEvents.h"
#include "server/db/DBGather.h"
#include "server/db/DBHabitats.h"
#include "server/db/DBItemMaking.h"
#include "server/db/DBMail.h"
#include "server/db/DBPetBook.h"
#include "server/user/BrisaleUser.h"
#include "server/user/ServerEvent.h"
#include "server/user/ServerEventManager.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Lumra {

namespace {

constexpr std::array<std::uint32_t, 3> kRecipeKinds = {1, 2, 4};
constexpr std::array<std::uint32_t, 3> kShopKinds = {1, 2, 4};
constexpr std::uint32_t kTutorialDeckEvent = 0;
constexpr std::uint32_t kTutorialStageEvent = 9;
constexpr std::uint32_t kTutorialDragonLimit = 2;

// Milliseconds from now until `clock + span`, computed wide so a clock far
// in the past cannot wrap.
std::int64_t MillisecondsUntil(std::uint32_t clock, std::uint32_t span)
{
    return static_cast<std::int64_t>(clock) + span - static_cast<std::int64_t>(timeGetTime());
}

std::int32_t ClampToI32(std::int64_t v)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

void WriteItemMaking(cStdPacket& reply, const ItemMakingState& s)
{
    reply.WriteU32(s.local_id).WriteU32(s.item_id).WriteU32(s.start_clock);
    reply.WriteU32(static_cast<std::uint32_t>(s.item_cnt)).WriteFloat(s.progress).WriteU32(s.making_id);
    reply.WriteU8(s.is_complete).WriteU8(0).WriteU8(0).WriteU8(0);
}

void WriteDeckSlot(cStdPacket& reply, const DeckSlot& s)
{
    reply.WriteU32(s.pet_id).WriteU16(static_cast<std::uint16_t>(s.deck_id)).WriteU8(s.deck_index);
    reply.WriteU8(s.is_empty).WriteU8(s.leader).WriteU8(0).WriteU8(0).WriteU8(0);
}

// The time left of an event waiting on a time condition, else 0.
std::uint32_t EventTimeLeft(cBrisaleUser& user, const CurrentEventState& row)
{
    auto* events = dynamic_cast<cServerEventManager*>(user.GetEventManager());
    const cServerEvent* event = events != nullptr ? events->FindEvent(row.event_id) : nullptr;
    if (event == nullptr) {
        return 0;
    }
    const cCSVLoader& table = event->Table();
    const std::uint32_t conditionRow = event->GetConditionPC();
    if (conditionRow >= table.GetRowCount() || table.GetNumber(conditionRow, 1) != cEvent::kActionSetCondition ||
        table.GetNumber(conditionRow, 2) != cEvent::kConditionTime) {
        return 0;
    }
    const std::int64_t left = MillisecondsUntil(row.condition_clock, table.GetNumberU(conditionRow, 3));
    return left < 1 ? 0 : static_cast<std::uint32_t>(std::min<std::int64_t>(left, UINT32_MAX));
}

// Tutorial resets (the first tutorial event found decides) and the stage rows
// left in progress, in one transaction.
bool ApplyLoadResets(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                     const std::vector<CurrentEventState>& events)
{
    DB::cTransaction transaction;
    if (!transaction.IsActive()) {
        return false;
    }
    for (const CurrentEventState& row : events) {
        if (row.event_id == kTutorialDeckEvent) {
            std::uint32_t dragons = 0;
            if (!DB::ClearPetInDeck(userId, serverNum, slotNum) ||
                !DB::GetDragonSize(userId, serverNum, slotNum, dragons) ||
                (dragons > kTutorialDragonLimit && !DB::ResetUserDragonsForTutorial(userId, serverNum, slotNum))) {
                return false;
            }
            break;
        }
        if (row.event_id == kTutorialStageEvent) {
            std::uint32_t dragons = 0;
            std::vector<std::uint32_t> ids;
            if (!DB::GetDragonSize(userId, serverNum, slotNum, dragons) ||
                !DB::GetDragonIDList(userId, serverNum, slotNum, ids) ||
                !DB::ResetUserDragonsForTutorial(userId, serverNum, slotNum, ids)) {
                return false;
            }
            break;
        }
    }
    return DB::CheckAdventureStageAll(userId, serverNum, slotNum) && transaction.Commit();
}

} // namespace

bool cBrisaleSession::GetPlayerInfoReq(cStdPacket& packet)
{
    cStdPacket reply = BeginReply(packet);
    std::uint32_t userId = 0;
    std::uint16_t serverNum = 0, slotNum = 0;
    packet.ReadU32(userId).ReadU16(serverNum).ReadU16(slotNum);
    cBrisaleUser* user = m_user;
    if (user == nullptr) {
        return Fail(packet, eBRPE_INVALID_VALUE);
    }
    user->SetUpdate(0);
    // Any early stop lets the user's per-frame update run again.
    auto fail = [&](std::uint32_t code) {
        user->SetUpdate(1);
        return Fail(packet, code);
    };
    if (packet.IsUnderflowed() || userId != user->GetUserId() || !DB::CheckPCSlot(userId, serverNum, slotNum)) {
        return fail(eBRPE_INVALID_VALUE);
    }
    user->SetCharacterKey(serverNum, slotNum);

    std::vector<CurrentEventState> events;
    if (!DB::GetUserCurrentEvent(userId, serverNum, slotNum, events)) {
        return fail(eBRPE_PROCESS_ERROR);
    }
    if (auto* manager = dynamic_cast<cServerEventManager*>(user->GetEventManager())) {
        if (!manager->AddEvents(events)) {
            return fail(eBRPE_PROCESS_ERROR);
        }
    }

    // The tutorial resets and the stage clean-up stand or fall together: a
    // failure midway must not leave a stage row half reset.
    if (!ApplyLoadResets(userId, serverNum, slotNum, events)) {
        return fail(eBRPE_PROCESS_ERROR);
    }

    // The reads that fill the server's copy of the character must succeed: a
    // failed one would leave that copy out of step with the database.
    bool modelRead = true;
    PlayerInfo player;
    modelRead = DB::GetPCInfo(userId, serverNum, slotNum, player) && modelRead;
    user->SetPlayerInfo(player);
    reply.WriteU8(player.inven_slot_cnt).WriteWString(player.char_name);
    reply.WriteU16(serverNum).WriteU16(slotNum).WriteU32(static_cast<std::uint32_t>(player.gold));
    reply.WriteWString(player.self_introduction).WriteU16(player.inven_space_cnt);
    reply.WriteU32(static_cast<std::uint32_t>(player.token)).WriteU16(player.sel_deck_id);
    reply.WriteU16(player.attendance).WriteU8(player.attendance_available);
    reply.WriteU32(static_cast<std::uint32_t>(player.inventory.size()));
    WriteWireRun(reply, player.inventory);

    bool claimable = false;
    std::uint8_t day = 0;
    std::uint32_t elapsedInGameDay = 0;
    DB::CheckCompOfEveryDay(userId, serverNum, slotNum, claimable, day, elapsedInGameDay);
    reply.WriteU32(static_cast<std::uint32_t>(SinceFourToday(elapsedInGameDay)));

    std::vector<DragonHabitat> habitats;
    modelRead = DB::GetUserDragonHabitatList(userId, serverNum, slotNum, habitats) && modelRead;
    reply.WriteU32(static_cast<std::uint32_t>(habitats.size()));
    WriteWireRun(reply, habitats);
    user->SetDragonHabitatList(habitats);

    std::vector<DragonInfo> dragons;
    modelRead = DB::GetDragonInfo(userId, serverNum, slotNum, dragons, true, 0) && modelRead;
    user->SetDragonInfo(dragons);
    user->GetDragonInfo(dragons);
    reply.WriteU32(static_cast<std::uint32_t>(dragons.size()));
    for (const DragonInfo& dragon : dragons) {
        reply.WriteU32(dragon.id);
    }

    // Trips started before a restart go on from where the database has them.
    std::vector<GatherState> gathers;
    modelRead = DB::GetGather(userId, serverNum, slotNum, gathers) && modelRead;
    user->SetGatherList(gathers);
    std::vector<FreeActivitiesState> outings;
    modelRead = DB::GetFreeActivities(userId, serverNum, slotNum, outings) && modelRead;
    user->SetFreeActivitiesList(outings);

    std::vector<AssistantInfo> assistants;
    modelRead = DB::GetAssistantInfo(userId, serverNum, slotNum, assistants, true, 0) && modelRead;
    AssistantInfo assistant;
    if (!assistants.empty()) {
        assistant = assistants.front();
        DB::UpdateStamina(userId, serverNum, slotNum, assistant);
    }
    const std::int64_t sinceStamina = -MillisecondsUntil(assistant.stamina_clock, 0);
    reply.WriteU8(assistant.id).WriteU32(assistant.char_id).WriteU32(assistant.health);
    reply.WriteU32(static_cast<std::uint32_t>(assistant.arena_point));
    reply.WriteU16(assistant.maximum_cost).WriteU16(assistant.current_stamina).WriteU16(assistant.max_stamina);
    reply.WriteU32(sinceStamina > 0 ? static_cast<std::uint32_t>(std::min<std::int64_t>(sinceStamina, UINT32_MAX)) : 0);
    reply.WriteU8(assistant.is_wait_state);
    WriteWire(reply, assistant.status);
    reply.WriteU16(assistant.hair_id).WriteU32(assistant.hair_color);
    user->SetAssistantRecord(assistant);
    reply.WriteU32(static_cast<std::uint32_t>(assistant.skills.size()));
    for (const DragonSkill& skill : assistant.skills) {
        reply.WriteU32(skill.skill_id).WriteU8(1).WriteFloat(skill.value).WriteU32(0);
        reply.WriteU8(skill.current_level).WriteU8(skill.is_training).WriteU8(skill.end_training).WriteU8(skill.is_learn);
    }

    for (const std::uint32_t kind : kRecipeKinds) {
        std::vector<MakingItemInfo> recipes;
        DB::GetPCMakingItemList(userId, serverNum, slotNum, kind, recipes);
        user->SetShopMakingList(kind, recipes);
        reply.WriteU32(static_cast<std::uint32_t>(recipes.size()));
        for (const MakingItemInfo& recipe : recipes) {
            reply.WriteU32(recipe.item_id).WriteU32(recipe.making_time).WriteU32(static_cast<std::uint32_t>(recipe.price));
            reply.WriteU32(recipe.level_min).WriteU32(static_cast<std::uint32_t>(recipe.ingredients.size()));
            for (const MakingIngredient& part : recipe.ingredients) {
                reply.WriteU32(part.ingredient_item_id).WriteU16(static_cast<std::uint16_t>(part.number_of_required));
                reply.WriteU16(0);
            }
        }
    }

    std::vector<DeckSlot> decks;
    modelRead = DB::GetUserDeckInfo(userId, serverNum, slotNum, decks) && modelRead;
    user->SetUserDeckList(decks);
    reply.WriteU32(static_cast<std::uint32_t>(decks.size()));
    for (const DeckSlot& slot : decks) {
        WriteDeckSlot(reply, slot);
    }

    std::uint32_t mailCount = 0;
    DB::GetMailCount(serverNum, userId, slotNum, mailCount, false);
    user->SetMailCount(mailCount);
    reply.WriteU32(mailCount);

    std::vector<ItemMakingState> making;
    DB::GetMakingItemState(userId, serverNum, slotNum, making);
    user->SetItemMakingList(making);
    reply.WriteU32(static_cast<std::uint32_t>(making.size()));
    for (const ItemMakingState& state : making) {
        WriteItemMaking(reply, state);
    }

    std::vector<CureState> assistantCures, dragonCures;
    DB::GetAssistantCureState(userId, serverNum, slotNum, assistantCures);
    user->SetCureStateList(0, assistantCures);
    reply.WriteU32(assistantCures.empty() ? 0 : 1);
    if (!assistantCures.empty()) {
        WriteWire(reply, assistantCures.front());
    }
    DB::GetDragonCureState(userId, serverNum, slotNum, dragonCures);
    user->SetCureStateList(1, dragonCures);
    reply.WriteU32(static_cast<std::uint32_t>(dragonCures.size()));
    WriteWireRun(reply, dragonCures);

    std::vector<CostumeSlot> costumes;
    DB::GetAssistantEquipInfo(userId, serverNum, slotNum, assistant.id, costumes);
    costumes.resize(9);
    reply.WriteU32(static_cast<std::uint32_t>(costumes.size()));
    WriteWireRun(reply, costumes);

    for (const std::uint32_t kind : kShopKinds) {
        std::vector<std::uint32_t> items;
        DB::GetPCShopSellList(userId, serverNum, slotNum, kind, items);
        reply.WriteU32(kind).WriteU32(static_cast<std::uint32_t>(items.size()));
        for (const std::uint32_t item : items) {
            reply.WriteU32(item);
        }
    }

    cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    std::vector<CultivationState> plots;
    DB::GetAllUserCultivationList(userId, serverNum, slotNum, plots);
    reply.WriteU32(static_cast<std::uint32_t>(plots.size()));
    for (const CultivationState& plot : plots) {
        CultivationInfo info;
        game->GetCultivationList(plot.id, info);
        reply.WriteU32(plot.id).WriteU32(plot.cultivation_list_id).WriteU32(plot.level);
        reply.WriteU32(static_cast<std::uint32_t>(ClampToI32(MillisecondsUntil(plot.growth_clock, info.delay))));
        reply.WriteU8(plot.grown);
    }

    reply.WriteU32(static_cast<std::uint32_t>(events.size()));
    for (const CurrentEventState& row : events) {
        reply.WriteU32(row.event_id).WriteU32(row.event_pc).WriteU32(row.condition_pc).WriteU32(row.value);
        reply.WriteU32(EventTimeLeft(*user, row));
    }

    // No stage at all counts as no progress.
    std::uint32_t allStages = 0, cleared = 0;
    DB::GetAdventrueCnt(allStages);
    DB::GetAdventrueCnt(userId, serverNum, slotNum, cleared);
    const float progress = allStages == 0 ? 0.0f : static_cast<float>(cleared) / static_cast<float>(allStages);
    user->SetAdventureProgressRate(progress);
    reply.WriteFloat(progress);

    bool inProgress = false;
    std::uint16_t regionId = 0, stageId = 0;
    DB::GetAdventureStageInProgress(userId, serverNum, slotNum, inProgress, regionId, stageId);
    reply.WriteU8(inProgress ? 1 : 0);
    if (inProgress) {
        reply.WriteU16(regionId).WriteU16(stageId);
        std::vector<RegionTimeInfo> regions;
        DB::LoadUserLocalList(userId, serverNum, slotNum, regions);
        reply.WriteU32(static_cast<std::uint32_t>(regions.size()));
        for (const RegionTimeInfo& region : regions) {
            reply.WriteU16(region.region_id).WriteU16(0).WriteU32(region.remaining_ms);
        }
        std::vector<AdventureStageEntry> stages(1);
        std::u16string scriptName;
        if (!DB::GetAdventureStageInfo(userId, serverNum, slotNum, regionId, stageId, stages.front(), scriptName)) {
            stages.clear();
        }
        reply.WriteU32(static_cast<std::uint32_t>(stages.size()));
        for (AdventureStageEntry& stage : stages) {
            std::u16string name;
            if (game->GetAdventureStageName(regionId, stage.stage_id, name) && !name.empty()) {
                std::uint32_t level = 0;
                std::uint16_t cost = 0;
                game->GetAdventureStageLevel(regionId, stage.stage_id, level);
                game->GetAdventureStamina(regionId, stage.stage_id, cost);
                stage.required_level = static_cast<std::uint16_t>(level);
                stage.stamina_cost = cost;
            }
            reply.WriteU8(stage.enabled ? 1 : 0).WriteU32(stage.clear_count).WriteU32(stage.required_level);
            reply.WriteU32(static_cast<std::uint32_t>(stage.step)).WriteU32(static_cast<std::uint32_t>(stage.last_clear_step));
            reply.WriteU16(stage.stage_id).WriteU16(stage.stamina_cost).WriteWString(name).WriteU32(stage.remaining_ms);
        }
    }

    // The layout may not be cut short. The character's limits keep the reply
    // within one body; one that still overflows is refused, not sent cut.
    if (!modelRead || reply.IsOverflowed()) {
        return fail(eBRPE_PROCESS_ERROR);
    }
    return SendLargeReply(reply);
}

} // namespace Lumra
