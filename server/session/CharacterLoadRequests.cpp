// Loading a character: the clean-ups a fresh load needs, then its whole state in one reply.
#include "server/session/BrisaleSession.h"
#include "gamedata/SharedRecords.h"
#include "gamedata/ReplyCodes.h"

#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "gamedata/GameManager.h"
#include "gamedata/messages/CharacterLoadMessages.h"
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

#include <algorithm>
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
constexpr std::size_t kCostumeSlots = 9;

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

// Tutorial resets (the first tutorial event found decides), in one
// transaction. A tutorial whose script did not load
// is left out of the game, and so is its reset: the keeper's dragons stay.
bool ApplyLoadResets(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                     const std::vector<CurrentEventState>& events, const cServerEventManager* loaded)
{
    DB::cTransaction transaction;
    if (!transaction.IsActive()) {
        return false;
    }
    for (const CurrentEventState& row : events) {
        if (loaded != nullptr && loaded->FindEvent(row.event_id) == nullptr) {
            continue;
        }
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
    // A run left at its lost battle is kept: entering it again asks that
    // battle's question, as a run left mid-battle resumes at its battle.
    return transaction.Commit();
}

// Each section below reads its part of the character, fills the server's
// copy and the reply. Those returning false had a read fail that would leave
// the server's copy out of step with the database.

bool LoadPlayerSection(const DB::CharacterKey& key, cBrisaleUser& user, Msg::GetPlayerInfoAns& answer)
{
    PlayerInfo player;
    const bool read = DB::GetPCInfo(key.user_id, key.server_num, key.char_slot_num, player);
    user.SetPlayerInfo(player);
    answer.inven_slot_cnt = player.inven_slot_cnt;
    answer.char_name = player.char_name;
    answer.server_num = key.server_num;
    answer.slot_num = key.char_slot_num;
    answer.gold = player.gold;
    answer.self_introduction = player.self_introduction;
    answer.inven_space_cnt = player.inven_space_cnt;
    answer.token = player.token;
    answer.sel_deck_id = player.sel_deck_id;
    answer.attendance = player.attendance;
    answer.attendance_available = player.attendance_available;
    answer.inventory = player.inventory;

    bool claimable = false;
    std::uint8_t day = 0;
    std::uint32_t elapsedInGameDay = 0;
    DB::CheckCompOfEveryDay(key.user_id, key.server_num, key.char_slot_num, claimable, day, elapsedInGameDay);
    answer.since_four = SinceFourToday(elapsedInGameDay);
    return read;
}

bool LoadHabitatSection(const DB::CharacterKey& key, cBrisaleUser& user, Msg::GetPlayerInfoAns& answer)
{
    const bool read = DB::GetUserDragonHabitatList(key.user_id, key.server_num, key.char_slot_num, answer.habitats);
    user.SetDragonHabitatList(answer.habitats);
    return read;
}

// A dragon still under its species' name in another language (the game was
// played in that one before) takes the species' name in the game's language;
// a name its keeper gave stays. One that cannot be stored keeps its name.
void NameDefaultNamedDragons(const DB::CharacterKey& key, std::vector<DragonInfo>& dragons)
{
    cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    for (DragonInfo& dragon : dragons) {
        const std::u16string name(dragon.name, std::find(dragon.name, dragon.name + DragonInfo::kNameSize, u'\0'));
        std::u16string species;
        if (!game->GetPetName(dragon.type, species) || species.empty() || name == species ||
            species.size() > DB::kDragonNameMax || !game->IsPetNameInAnyLanguage(dragon.type, name)) {
            continue;
        }
        if (DB::SetDragonName(key.user_id, key.server_num, key.char_slot_num, dragon.id, species)) {
            CopyToField(dragon.name, DragonInfo::kNameSize, species);
        }
    }
}

bool LoadDragonSection(const DB::CharacterKey& key, cBrisaleUser& user, Msg::GetPlayerInfoAns& answer)
{
    std::vector<DragonInfo> dragons;
    const bool read = DB::GetDragonInfo(key.user_id, key.server_num, key.char_slot_num, dragons, true, 0);
    NameDefaultNamedDragons(key, dragons);
    user.SetDragonInfo(dragons);
    user.GetDragonInfo(dragons);
    answer.dragon_ids.reserve(dragons.size());
    for (const DragonInfo& dragon : dragons) {
        answer.dragon_ids.push_back(dragon.id);
    }
    return read;
}

// Trips started before a restart go on from where the database has them.
bool LoadTrips(const DB::CharacterKey& key, cBrisaleUser& user)
{
    std::vector<GatherState> gathers;
    bool read = DB::GetGather(key.user_id, key.server_num, key.char_slot_num, gathers);
    user.SetGatherList(gathers);
    std::vector<FreeActivitiesState> outings;
    read = DB::GetFreeActivities(key.user_id, key.server_num, key.char_slot_num, outings) && read;
    user.SetFreeActivitiesList(outings);
    return read;
}

bool LoadAssistantSection(const DB::CharacterKey& key, cBrisaleUser& user, Msg::GetPlayerInfoAns& answer,
                          AssistantInfo& assistant)
{
    std::vector<AssistantInfo> assistants;
    const bool read = DB::GetAssistantInfo(key.user_id, key.server_num, key.char_slot_num, assistants, true, 0);
    if (!assistants.empty()) {
        assistant = assistants.front();
        DB::UpdateStamina(key.user_id, key.server_num, key.char_slot_num, assistant);
    }
    const std::int64_t sinceStamina = -MillisecondsUntil(assistant.stamina_clock, 0);
    Msg::GetPlayerInfoAns::Assistant& wire = answer.assistant;
    wire.id = assistant.id;
    wire.char_id = assistant.char_id;
    wire.health = assistant.health;
    wire.arena_point = assistant.arena_point;
    wire.maximum_cost = assistant.maximum_cost;
    wire.current_stamina = assistant.current_stamina;
    wire.max_stamina = assistant.max_stamina;
    wire.stamina_elapsed =
        sinceStamina > 0 ? static_cast<std::uint32_t>(std::min<std::int64_t>(sinceStamina, UINT32_MAX)) : 0;
    wire.is_wait_state = assistant.is_wait_state;
    wire.status = assistant.status;
    wire.hair_id = assistant.hair_id;
    wire.hair_color = assistant.hair_color;
    user.SetAssistantRecord(assistant);
    wire.skills = assistant.skills;
    return read;
}

void LoadRecipeSection(const DB::CharacterKey& key, cBrisaleUser& user, Msg::GetPlayerInfoAns& answer)
{
    for (std::size_t i = 0; i < kRecipeKinds.size(); ++i) {
        std::vector<MakingItemInfo>& recipes = answer.recipes[i];
        DB::GetPCMakingItemList(key.user_id, key.server_num, key.char_slot_num, kRecipeKinds[i], recipes);
        user.SetShopMakingList(kRecipeKinds[i], recipes);
    }
}

bool LoadDeckSection(const DB::CharacterKey& key, cBrisaleUser& user, Msg::GetPlayerInfoAns& answer)
{
    const bool read = DB::GetUserDeckInfo(key.user_id, key.server_num, key.char_slot_num, answer.decks);
    user.SetUserDeckList(answer.decks);
    return read;
}

void LoadMailSection(const DB::CharacterKey& key, cBrisaleUser& user, Msg::GetPlayerInfoAns& answer)
{
    DB::GetMailCount(key.server_num, key.user_id, key.char_slot_num, answer.mail_count, false);
    user.SetMailCount(answer.mail_count);
}

void LoadItemMakingSection(const DB::CharacterKey& key, cBrisaleUser& user, Msg::GetPlayerInfoAns& answer)
{
    DB::GetMakingItemState(key.user_id, key.server_num, key.char_slot_num, answer.making);
    user.SetItemMakingList(answer.making);
}

// The assistant has at most one cure; the reply carries only the first.
void LoadCureSection(const DB::CharacterKey& key, cBrisaleUser& user, Msg::GetPlayerInfoAns& answer)
{
    std::vector<CureState> assistantCures;
    DB::GetAssistantCureState(key.user_id, key.server_num, key.char_slot_num, assistantCures);
    user.SetCureStateList(0, assistantCures);
    if (!assistantCures.empty()) {
        answer.assistant_cures.push_back(assistantCures.front());
    }
    DB::GetDragonCureState(key.user_id, key.server_num, key.char_slot_num, answer.dragon_cures);
    user.SetCureStateList(1, answer.dragon_cures);
}

void LoadCostumeSection(const DB::CharacterKey& key, std::uint8_t assistantId, Msg::GetPlayerInfoAns& answer)
{
    DB::GetAssistantEquipInfo(key.user_id, key.server_num, key.char_slot_num, assistantId, answer.costumes);
    answer.costumes.resize(kCostumeSlots);
}

void LoadShopSection(const DB::CharacterKey& key, Msg::GetPlayerInfoAns& answer)
{
    for (std::size_t i = 0; i < kShopKinds.size(); ++i) {
        answer.shops[i].kind = kShopKinds[i];
        DB::GetPCShopSellList(key.user_id, key.server_num, key.char_slot_num, kShopKinds[i], answer.shops[i].items);
    }
}

void LoadPlotSection(const DB::CharacterKey& key, Msg::GetPlayerInfoAns& answer)
{
    cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    std::vector<CultivationState> plots;
    DB::GetAllUserCultivationList(key.user_id, key.server_num, key.char_slot_num, plots);
    answer.plots.reserve(plots.size());
    for (const CultivationState& plot : plots) {
        CultivationInfo info;
        game->GetCultivationList(plot.id, info);
        answer.plots.push_back({plot.id, plot.cultivation_list_id, plot.level,
                                ClampToI32(MillisecondsUntil(plot.growth_clock, info.delay)), plot.grown});
    }
}

void LoadEventSection(cBrisaleUser& user, const std::vector<CurrentEventState>& events, Msg::GetPlayerInfoAns& answer)
{
    answer.events.reserve(events.size());
    for (const CurrentEventState& row : events) {
        answer.events.push_back({row.event_id, row.event_pc, row.condition_pc, row.value, EventTimeLeft(user, row)});
    }
}

// The progress over all stages, and the stage left in progress with its regions.
void LoadAdventureSection(const DB::CharacterKey& key, cBrisaleUser& user, Msg::GetPlayerInfoAns& answer)
{
    // No stage at all counts as no progress.
    std::uint32_t allStages = 0, cleared = 0;
    DB::GetAdventrueCnt(allStages);
    DB::GetAdventrueCnt(key.user_id, key.server_num, key.char_slot_num, cleared);
    answer.adventure_progress = allStages == 0 ? 0.0f : static_cast<float>(cleared) / static_cast<float>(allStages);
    user.SetAdventureProgressRate(answer.adventure_progress);

    bool inProgress = false;
    DB::GetAdventureStageInProgress(key.user_id, key.server_num, key.char_slot_num, inProgress, answer.region_id,
                                    answer.stage_id);
    answer.stage_in_progress = inProgress;
    if (!inProgress) {
        answer.region_id = 0;
        answer.stage_id = 0;
        return;
    }
    DB::LoadUserLocalList(key.user_id, key.server_num, key.char_slot_num, answer.regions);
    AdventureStageEntry stage;
    std::u16string scriptName;
    if (!DB::GetAdventureStageInfo(key.user_id, key.server_num, key.char_slot_num, answer.region_id, answer.stage_id,
                                   stage, scriptName)) {
        return;
    }
    cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    std::u16string name;
    if (game->GetAdventureStageName(answer.region_id, stage.stage_id, name) && !name.empty()) {
        std::uint32_t level = 0;
        std::uint16_t cost = 0;
        game->GetAdventureStageLevel(answer.region_id, stage.stage_id, level);
        game->GetAdventureStamina(answer.region_id, stage.stage_id, cost);
        stage.required_level = static_cast<std::uint16_t>(level);
        stage.stamina_cost = cost;
    }
    answer.stages.push_back({static_cast<std::uint8_t>(stage.enabled ? 1 : 0), stage.clear_count, stage.required_level,
                             stage.step, stage.last_clear_step, stage.stage_id,
                             static_cast<std::int16_t>(stage.stamina_cost), name, stage.remaining_ms});
}

} // namespace

bool cBrisaleSession::GetPlayerInfoReq(cStdPacket& packet)
{
    Msg::GetPlayerInfoReq body;
    const bool read = body.Read(packet);
    const std::uint32_t userId = body.user_id;
    const std::uint16_t serverNum = body.server_num, slotNum = body.slot_num;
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
    if (!read || userId != user->GetUserId() || !DB::CheckPCSlot(userId, serverNum, slotNum)) {
        return fail(eBRPE_INVALID_VALUE);
    }
    user->SetCharacterKey(serverNum, slotNum);
    // The events of a character loaded before never run on against this one.
    if (cUserEvents* held = user->GetEventManager(); held != nullptr && !held->ResetEvents()) {
        return fail(eBRPE_PROCESS_ERROR);
    }

    std::vector<CurrentEventState> events;
    if (!DB::GetUserCurrentEvent(userId, serverNum, slotNum, events)) {
        return fail(eBRPE_PROCESS_ERROR);
    }
    auto* manager = dynamic_cast<cServerEventManager*>(user->GetEventManager());
    if (manager != nullptr && !manager->AddEvents(events)) {
        return fail(eBRPE_PROCESS_ERROR);
    }

    // The tutorial resets and the stage clean-up stand or fall together: a
    // failure midway must not leave a stage row half reset.
    if (!ApplyLoadResets(userId, serverNum, slotNum, events, manager)) {
        return fail(eBRPE_PROCESS_ERROR);
    }

    // Every section runs even after a failed read, as the server's copy is
    // filled section by section; the load is then refused as a whole.
    const DB::CharacterKey key{userId, serverNum, slotNum};
    Msg::GetPlayerInfoAns answer;
    AssistantInfo assistant;
    bool modelRead = LoadPlayerSection(key, *user, answer);
    modelRead = LoadHabitatSection(key, *user, answer) && modelRead;
    modelRead = LoadDragonSection(key, *user, answer) && modelRead;
    modelRead = LoadTrips(key, *user) && modelRead;
    modelRead = LoadAssistantSection(key, *user, answer, assistant) && modelRead;
    LoadRecipeSection(key, *user, answer);
    modelRead = LoadDeckSection(key, *user, answer) && modelRead;
    LoadMailSection(key, *user, answer);
    LoadItemMakingSection(key, *user, answer);
    LoadCureSection(key, *user, answer);
    LoadCostumeSection(key, assistant.id, answer);
    LoadShopSection(key, answer);
    LoadPlotSection(key, answer);
    LoadEventSection(*user, events, answer);
    LoadAdventureSection(key, *user, answer);

    // The layout may not be cut short. The character's limits keep the reply
    // within one body; one that still overflows is refused, not sent cut.
    cStdPacket reply = BeginReply(packet);
    if (!modelRead || !answer.Write(reply)) {
        return fail(eBRPE_PROCESS_ERROR);
    }
    return SendLargeReply(reply);
}

} // namespace Lumra
