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
#include <iterator>
#include <optional>
#include <vector>

namespace Lumra {

namespace {

// Serves a battle request in one pass: CreateBattleCmd builds and checks both teams, has the user
// object simulate the fight, stores the results and writes the playback block into the reply. A
// BattleRequest carries the teams, stage groups, command record and results from step to step, and
// each step returns kBattleOk or the reply code that ends the request. GatherTeamA must run before
// GatherTeamB because it loads the stage's monster groups. Checks, simulation and the size test
// come before the first store; after it, a failure also restores the user's memory.
// GetBattleCmdReq wraps this in a database transaction and sends the reply once that has ended.
constexpr std::uint32_t kDownHealth = 0x10;
// The 0x80 bit lies inside the 0xC3 mask of IsPlayerTeamEntries, so a team made up of just the
// friend's dragon, with an empty deck, still counts as the player's team.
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
    // Upper size of one described unit. The name is counted at full length, two bytes per
    // character, and the genome is counted even for units that DescribeUnits leaves without one,
    // so the sum can exceed the real size but is meant not to fall below it. A field added to the
    // unit record has to be added here as well.
    constexpr std::size_t kUnitMax =
        8 + 1 + DragonStatus::kWireSize + 2 * (PlayerInfo::kNameSize) + 2 + DnaRecord::kWireSize;
    std::size_t items = 0;
    for (const BattleCommand& c : record.commands) {
        // Each item command counts as one new slot, as if nothing stacked: 40 slots and 2 item
        // commands are sized as 42. Stage battles are sized the same way, although their items do
        // not go into the bag here.
        items += c.kind == kBattleCmdItem ? 1 : 0;
    }
    // The terms follow the parts of the block: teams with their units, commands, the assistant's
    // update, inventory, money and the restart list. A saved monster takes 16 bytes, its four
    // 4-byte values, so 3 saved monsters add 48.
    return 1 + 4 + record.teamA.size() * (Msg::kBattleEntryWireSize + kUnitMax) + 4 +
           record.teamB.size() * (Msg::kBattleEntryWireSize + kUnitMax) + 4 +
           record.commands.size() * BattleCommand::kWireSize + 1 + AssistantUpdate::kWireSize + 4 +
           (inventory + items) * InvenSlot::kWireSize + 4 + 4 + 1 + 4 + savedMonsters * 16;
}

bool IsPlayerTeamEntries(const std::vector<BattleMonsterEntry>& entries)
{
    // Own units and borrowed ones (0x40, 0x80) make a player team.
    constexpr std::uint32_t kPlayerBits = 0xC3;
    // One matching unit is enough to make the whole list a player team; an empty list gives false.
    for (const BattleMonsterEntry& e : entries) {
        if ((e.flags & kPlayerBits) != 0) {
            return true;
        }
    }
    return false;
}

// A step's outcome: kBattleOk or the reply code of its failure.
constexpr std::uint32_t kBattleOk = 0;

// One battle request as its steps pass it on.
struct BattleRequest {
    cBrisaleUser& user;
    cGameManager& game;
    std::uint32_t userId;
    std::uint16_t serverNum;
    std::uint16_t slotNum;
    std::uint16_t region;
    std::uint32_t kind;
    std::uint16_t stageId;
    // Set when a lost stage battle is fought again: it skips the lost-stage check in GatherTeamA,
    // makes GatherTeamB load the saved monsters and adds their saved values to the reply.
    bool restart;
    RegionInfo regionInfo{};
    std::vector<BattleMonsterEntry> teamA{};
    std::vector<BattleMonsterEntry> teamB{};
    // The stage step's monster groups; empty on a hunt.
    std::vector<std::vector<std::uint32_t>> groups{};
    BattleCmdRecord record{};
    // Conditions of the player team after the fight, matched by index: results[i] belongs to
    // PlayerTeam()[i]. StoreConditions refuses the battle when the sizes differ.
    std::vector<DragonStatus> results{};
    // The same for the opposing side, in the order of OtherTeam(). StoreOutcome reads it after a
    // lost stage to save how far the enemies were worn down.
    std::vector<DragonStatus> enemyResults{};
    // At most one of these two flags is true once CreateBattleCmd has passed its check; both are
    // still false while the teams are being gathered, so PlayerTeam() and OtherTeam() mean nothing
    // before that.
    bool playerA = false;
    bool playerB = false;

    // Falls back to team B whenever playerA is false, even if neither side is the player's.
    // StoreConditions tests both flags first for that reason.
    const std::vector<BattleMonsterEntry>& PlayerTeam() const { return playerA ? teamA : teamB; }
    const std::vector<BattleMonsterEntry>& OtherTeam() const { return playerA ? teamB : teamA; }
};

// What the battle pays out, from its commands.
struct BattleRewards {
    // True when team A won, which is the player's victory only if the player fights as team A;
    // StoreOutcome makes that conversion.
    bool won = false;
    std::int32_t gold = 0;
    std::int32_t cash = 0;
    std::uint32_t exp = 0;
    // Sum of the item counts, not the number of entries: rewards of 2 and 3 pieces give itemCount
    // 5 with two entries in items.
    std::int32_t itemCount = 0;
    std::vector<ItemPair> items;
};

// Team A: the deck's dragons, and on a stage the friend's dragon that joined.
std::uint32_t GatherTeamA(BattleRequest& battle)
{
    cBrisaleUser& user = battle.user;
    std::vector<DeckSlot> deck;
    if (!user.CheckBattlePetsInDeck(static_cast<std::int16_t>(user.GetPlayerInfo().sel_deck_id), deck)) {
        return eBRPE_PROCESS_ERROR;
    }
    battle.teamA = DeckEntries(deck, battle.userId, battle.serverNum, battle.slotNum, kBattleOwnDragon);
    if (battle.kind == Msg::kBattleHunt) {
        // The conditional operator binds looser than ||, so either an empty deck or a region
        // without battle mode gives the invalid value code. A hunt ends here with groups still
        // empty, which later sends GatherTeamB to the random monsters.
        return deck.empty() || !battle.regionInfo.enable_battle_mode ? eBRPE_INVALID_VALUE : kBattleOk;
    }
    if (!battle.regionInfo.enable_exploration_mode) {
        return eBRPE_INVALID_VALUE;
    }
    const std::uint32_t userId = battle.userId;
    const std::uint16_t serverNum = battle.serverNum;
    const std::uint16_t slotNum = battle.slotNum;
    const std::uint16_t region = battle.region;
    const std::uint16_t stageId = battle.stageId;
    AdventureStageEntry stage;
    std::u16string script;
    if (!DB::GetAdventureStageInfo(userId, serverNum, slotNum, region, stageId, stage, script)) {
        return eBRPE_PROCESS_ERROR;
    }
    // An empty deck is accepted on a stage only if a friend joined and that friend's dragon still
    // has health left, since it would then fight alone.
    if (!stage.enabled || (deck.empty() && !(stage.friend_joined && stage.friend_current_hp > 0))) {
        return eBRPE_INVALID_VALUE;
    }
    bool inProgress = false;
    // A failed query and a stage that is not in progress both give the same invalid value code.
    if (!DB::AdventureStageIsInProgress(userId, serverNum, slotNum, region, stageId, inProgress) || !inProgress) {
        return eBRPE_INVALID_VALUE;
    }
    // A lost battle is fought again only through its paid restart.
    bool lost = false;
    // The flag tells the two failures apart: a recorded loss answers wrong state, while a query
    // that fails with the flag still false answers process error. A restart skips the query
    // altogether.
    if (!battle.restart && (!DB::CheckFailedAdventureStage(userId, serverNum, slotNum, lost) || lost)) {
        return lost ? eBRPE_WRONG_STATE : eBRPE_PROCESS_ERROR;
    }
    std::vector<std::int32_t> steps;
    std::int32_t step = -1;
    std::int32_t lastClear = -1;
    // The user's current step must exist in the stage's step list, must not be cleared yet and
    // must be a battle. With step 2, a last cleared step of 1 passes and 2 is refused, so a won
    // step cannot be fought for rewards again. The sign test has to come before the cast to
    // size_t, or -1 would turn into a huge index. The last call fills the groups GatherTeamB draws
    // from.
    if (!battle.game.GetAdventureStageStep(region, stageId, steps) ||
        !DB::GetAdventureStageStep(userId, serverNum, slotNum, region, stageId, step) || step < 0 ||
        static_cast<std::size_t>(step) >= steps.size() ||
        !DB::GetAdventureStageLastClearStep(userId, serverNum, slotNum, region, stageId, lastClear) ||
        lastClear >= step || steps[static_cast<std::size_t>(step)] != kStepBattle ||
        !battle.game.GetAdventureStageBattle(region, stageId, static_cast<std::uint32_t>(step), battle.groups)) {
        return eBRPE_PROCESS_ERROR;
    }
    if (stage.friend_joined) {
        BattleMonsterEntry e;
        e.user_id = stage.friend_user_id;
        e.server_num = stage.friend_server_num;
        e.slot_num = stage.friend_slot_num;
        e.flags = kFriendDragon;
        e.id = stage.friend_dragon_id;
        e.position = stage.friend_deck_index;
        // The friend's dragon brings its stored condition along in the entry: current and maximum
        // health, current and maximum mp, then striking power, defensive power and agility. The
        // order of these slots matters, as the values carry no labels.
        e.preset[0] = stage.friend_current_hp;
        e.preset[1] = stage.friend_max_hp;
        e.preset[2] = stage.friend_current_mp;
        e.preset[3] = stage.friend_max_mp;
        e.preset[4] = static_cast<std::int32_t>(stage.friend_striking_power);
        e.preset[5] = static_cast<std::int32_t>(stage.friend_defensive_power);
        e.preset[6] = static_cast<std::int32_t>(stage.friend_agility);
        // Appended after the deck's dragons, so the friend's result is the last one in
        // battle.results when StoreConditions walks the team.
        battle.teamA.push_back(e);
    }
    return kBattleOk;
}

// Every unit of team A is the user's, or a dragon its owner still has.
std::uint32_t CheckTeamA(const BattleRequest& battle)
{
    if (battle.teamA.empty()) {
        return eBRPE_INVALID_VALUE;
    }
    cBrisaleUser& user = battle.user;
    for (const BattleMonsterEntry& e : battle.teamA) {
        // The switch works on the form taken from the flags rather than on the raw flags, because
        // an entry may carry extra bits, as the friend's does.
        switch (Msg::BattleUnitForm(e.flags)) {
        case kBattleOwnAssistant:
            if (e.id != user.GetAssistantInfo().id) {
                return eBRPE_INVALID_VALUE;
            }
            break;
        case kBattleOwnDragon: {
            if (!user.CheckDragonID(e.id)) {
                return eBRPE_INVALID_VALUE;
            }
            // A failed lookup is a process error, while a dragon whose value comes back as 0 is an
            // invalid choice by the client.
            std::uint8_t hatched = 0;
            if (!user.IsDragonHatching(e.id, hatched)) {
                return eBRPE_PROCESS_ERROR;
            }
            if (hatched == 0) {
                return eBRPE_INVALID_VALUE;
            }
            break;
        }
        case kBattleOtherAssistant:
        case kBattleMonster:
            break;
        case kBattleOtherDragon: {
            bool owned = false;
            // The owner is asked anew in the database for each battle, since the stage entry only
            // remembers the dragon's id and the friend may have parted with it since joining.
            if (!DB::CheckDragon(e.user_id, e.server_num, e.slot_num, e.id, owned)) {
                return eBRPE_PROCESS_ERROR;
            }
            if (!owned) {
                return eBRPE_INVALID_VALUE;
            }
            break;
        }
        default:
            return eBRPE_INVALID_VALUE;
        }
    }
    return kBattleOk;
}

// Team B: the saved monsters of a restart, one of the stage step's groups,
// or on a hunt monsters drawn by region.
std::uint32_t GatherTeamB(BattleRequest& battle)
{
    // Loads the monsters that StoreOutcome saved with SetBattleState when the stage was lost. This
    // comes before the group draw, so a restart meets the same enemies instead of new ones.
    if (battle.restart) {
        return DB::GetBattleState(battle.userId, battle.serverNum, battle.slotNum, battle.teamB) ? kBattleOk
                                                                                                 : eBRPE_PROCESS_ERROR;
    }
    // The test is on the groups, not on the battle kind, which also keeps the modulo in the draw
    // below from dividing by zero.
    if (battle.groups.empty()) {
        // The first regions' hunts meet one more monster or none; every later one four.
        constexpr std::uint32_t kHuntFewestMonsters[] = {1, 2, 3};
        std::uint32_t count = 4;
        if (battle.region < std::size(kHuntFewestMonsters)) {
            // Region 0 draws 1 or 2 monsters, region 1 draws 2 or 3, region 2 draws 3 or 4, and
            // from region 3 on the count stays 4.
            count = kHuntFewestMonsters[battle.region] + static_cast<std::uint32_t>(GameRandom().Next() % 2);
        }
        return battle.game.GetRandomMonster(battle.region, count, battle.teamB) ? kBattleOk : eBRPE_PROCESS_ERROR;
    }
    const std::vector<std::uint32_t>& group = battle.groups[GameRandom().Next() % battle.groups.size()];
    for (std::size_t i = 0; i < group.size(); ++i) {
        BattleMonsterEntry e;
        e.flags = kBattleMonster;
        e.id = group[i];
        // The monster's place in the group becomes its position in the fight, so the order inside
        // a group is meaningful.
        e.position = static_cast<std::uint8_t>(i);
        battle.teamB.push_back(e);
    }
    return kBattleOk;
}

// The player team's condition after the battle, in the database and in memory.
std::uint32_t StoreConditions(BattleRequest& battle)
{
    if (!battle.playerA && !battle.playerB) {
        return kBattleOk;
    }
    const std::vector<BattleMonsterEntry>& playerTeam = battle.PlayerTeam();
    // Results are matched to units by index alone, so a differing count would write one unit's
    // condition to another.
    if (battle.results.size() != playerTeam.size()) {
        return eBRPE_PROCESS_ERROR;
    }
    cBrisaleUser& user = battle.user;
    const std::uint32_t userId = battle.userId;
    const std::uint16_t serverNum = battle.serverNum;
    const std::uint16_t slotNum = battle.slotNum;
    const std::uint8_t assistantId = user.GetAssistantInfo().id;
    for (std::size_t i = 0; i < playerTeam.size(); ++i) {
        const BattleMonsterEntry& e = playerTeam[i];
        const DragonStatus& r = battle.results[i];
        // In each case the database is written first and the user object second, so a failed write
        // leaves that unit's memory untouched. Units handled earlier in the loop have already
        // changed; the caller restores them.
        switch (Msg::BattleUnitForm(e.flags)) {
        case kBattleOwnAssistant:
            if (!DB::SetAssistantStatus(userId, serverNum, slotNum, assistantId, r)) {
                return eBRPE_PROCESS_ERROR;
            }
            // An assistant with no health left loses its wait state and gains the down bit. The
            // bit is added with OR, so other health bits survive: 0x03 becomes 0x13, and a bit
            // already set stays set.
            if (r.current_hp <= 0 && (!DB::SetAssistantWaitState(userId, serverNum, slotNum, assistantId, false) ||
                                      !DB::SetHealth(false, userId, serverNum, slotNum, assistantId,
                                                     user.GetAssistantInfo().health | kDownHealth))) {
                return eBRPE_PROCESS_ERROR;
            }
            user.SetAssistantStatus(r);
            if (r.current_hp < 1) {
                // The record is copied after the new status was set, so writing the whole record
                // back does not bring the old status with it.
                AssistantInfo a = user.GetAssistantInfo();
                a.is_wait_state = 0;
                a.health |= kDownHealth;
                user.SetAssistantRecord(a);
            }
            break;
        case kBattleOwnDragon: {
            if (!DB::SetDragonStatus(userId, serverNum, slotNum, e.id, r)) {
                return eBRPE_PROCESS_ERROR;
            }
            std::uint32_t health = 0;
            // The dragon's health bits are read only when it has fallen. The memory update further
            // down uses the same value and relies on its condition being the same test on whole
            // numbers; change one and the other must follow.
            if (r.current_hp <= 0 && (!DB::SetDragonWaitState(userId, serverNum, slotNum, e.id, false) ||
                                      !user.cCommonUserData::GetDragonHealth(e.id, health) ||
                                      !DB::SetHealth(true, userId, serverNum, slotNum, e.id, health | kDownHealth))) {
                return eBRPE_PROCESS_ERROR;
            }
            if (!user.SetDragonStatus(e.id, r)) {
                return eBRPE_PROCESS_ERROR;
            }
            if (r.current_hp < 1 &&
                (!user.SetDragonWaitState(e.id, 0) || !user.SetDragonHealth(e.id, health | kDownHealth))) {
                return eBRPE_PROCESS_ERROR;
            }
            break;
        }
        case kBattleOtherAssistant:
        case kBattleMonster:
            break;
        case kBattleOtherDragon:
            // A borrowed dragon's condition is kept with the stage rather than with its owner, so
            // the friend's own record is not touched by this battle.
            if (battle.kind == Msg::kBattleStage &&
                !DB::SetAdventureFriendStatus(userId, serverNum, slotNum, battle.region, battle.stageId, r)) {
                return eBRPE_PROCESS_ERROR;
            }
            break;
        default:
            return eBRPE_INVALID_VALUE;
        }
    }
    return kBattleOk;
}

// Sums the payout without paying anything; StoreOutcome decides where it goes. Only the first end
// command sets the winner, and with none in the list won stays false. An empty list gives zero
// totals and no items.
BattleRewards TallyRewards(const BattleCmdRecord& record)
{
    BattleRewards rewards;
    bool endSeen = false;
    for (const BattleCommand& c : record.commands) {
        switch (c.kind) {
        case kBattleCmdEnd:
            if (!endSeen) {
                rewards.won = (c.actor & kActorTeamA) != 0;
                endSeen = true;
            }
            break;
        case kBattleCmdGold:
            rewards.gold += static_cast<std::int32_t>(c.target);
            break;
        case kBattleCmdCash:
            rewards.cash += static_cast<std::int32_t>(c.target);
            break;
        case kBattleCmdExp:
            rewards.exp += c.target;
            break;
        case kBattleCmdItem:
            // An item reward names the item as its actor and the count as its target.
            rewards.items.push_back({c.actor, c.target});
            rewards.itemCount += static_cast<std::int32_t>(c.target);
            break;
        default:
            break;
        }
    }
    return rewards;
}

// The battle's record and its payout: on a hunt the assistant's experience
// (into `block`) and the rewards paid into the bag; on a stage the rewards
// listed for the stage's end and a lost stage's state.
std::uint32_t StoreOutcome(BattleRequest& battle, cServerEventManager* events, Msg::BattleBlock& block)
{
    cBrisaleUser& user = battle.user;
    const std::uint32_t userId = battle.userId;
    const std::uint16_t serverNum = battle.serverNum;
    const std::uint16_t slotNum = battle.slotNum;
    const BattleRewards rewards = TallyRewards(battle.record);
    // Turns team A's result into the player's: if team A won and the player fights as team B, the
    // player lost.
    const bool playerWon = battle.playerA ? rewards.won : !rewards.won;
    std::uint32_t battleId = 0;
    // Comes first because it yields battleId, which SetBattleItems needs to attach the items to
    // this battle.
    if (!DB::SetBattleInfo(userId, serverNum, slotNum, battle.region, playerWon, static_cast<std::int32_t>(battle.kind),
                           rewards.itemCount, rewards.gold, rewards.cash, &battleId)) {
        return eBRPE_PROCESS_ERROR;
    }
    if (battle.kind == Msg::kBattleHunt) {
        AssistantUpdate growth;
        if (!DB::SetAssistantExp(userId, serverNum, slotNum, user.GetAssistantInfo().id, rewards.exp, growth)) {
            return eBRPE_PROCESS_ERROR;
        }
        // Memory takes over the growth the database call returned, and the same value goes into
        // the block, so all three agree. On a stage the block's assistant part stays unset.
        user.SetAssistantInfo(growth);
        block.has_assistant = 1;
        block.assistant = growth;
    }
    // The event manager is told which enemies were met, and may be absent. The events it affects
    // are woken only after the commit, in GetBattleCmdReq.
    if (events != nullptr && !events->UpdateBattleInfo(battle.OtherTeam())) {
        return eBRPE_PROCESS_ERROR;
    }
    if (!DB::SetBattleItems(userId, serverNum, slotNum, battle.region, battleId, rewards.items)) {
        return eBRPE_PROCESS_ERROR;
    }
    if (battle.kind == Msg::kBattleHunt) {
        // Pays command by command instead of using the totals. Experience is left out because the
        // assistant already received it above. If one payment fails, the earlier ones are undone
        // by the caller's restore and rollback.
        for (const BattleCommand& c : battle.record.commands) {
            bool paid = true;
            if (c.kind == kBattleCmdGold) {
                paid = user.SaveGold(static_cast<std::int32_t>(c.target));
            } else if (c.kind == kBattleCmdCash) {
                paid = user.SaveCash(static_cast<std::int32_t>(c.target));
            } else if (c.kind == kBattleCmdItem) {
                InvenSlot item;
                item.item_id = c.actor;
                item.count = static_cast<std::uint16_t>(c.target);
                item.dyeing_color = 0xFFFFFFFF;
                paid = user.PushItem(item);
            }
            if (!paid) {
                return eBRPE_PROCESS_ERROR;
            }
        }
        return kBattleOk;
    }
    // Stage rewards are only added to a list here and do not reach the bag, so gold, cash and
    // inventory in the reply do not include them.
    if (!DB::AddAdventureStageAcquisitionList(userId, serverNum, slotNum, rewards.exp, rewards.gold, rewards.cash,
                                              rewards.items)) {
        return eBRPE_PROCESS_ERROR;
    }
    if (!playerWon) {
        const std::vector<BattleMonsterEntry>& otherTeam = battle.OtherTeam();
        std::vector<CombatantCondition> conditions(otherTeam.size());
        // The list has one condition per enemy even if fewer results came back; those without a
        // result keep their default values.
        for (std::size_t i = 0; i < otherTeam.size() && i < battle.enemyResults.size(); ++i) {
            const DragonStatus& r = battle.enemyResults[i];
            conditions[i] = {r.current_hp, r.max_hp, r.current_mp, r.max_mp};
        }
        // The failed mark is what GatherTeamA looks for to refuse an ordinary new attempt, and the
        // battle state is what a restart loads, so the two must be stored together.
        if (!DB::SetFailedAdventureStage(userId, serverNum, slotNum, battle.region, battle.stageId) ||
            !DB::SetBattleState(userId, serverNum, slotNum, otherTeam, conditions) || !user.SetCureForDeckPets()) {
            return eBRPE_PROCESS_ERROR;
        }
    }
    return kBattleOk;
}

// The block's units of both teams as the client draws them.
std::uint32_t DescribeUnits(const BattleRequest& battle, Msg::BattleBlock& block)
{
    cBrisaleUser& user = battle.user;
    for (int side = 0; side < 2; ++side) {
        // Uses the teams from the battle record, which are the ones sent to the client, so units_a
        // and units_b line up with team_a and team_b by index.
        const std::vector<BattleMonsterEntry>& entries = side == 0 ? battle.record.teamA : battle.record.teamB;
        const bool isPlayerList = side == 0 ? battle.playerA : (battle.playerB && !battle.playerA);
        std::vector<Msg::BattleUnitRecord>& units = side == 0 ? block.units_a : block.units_b;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const BattleMonsterEntry& e = entries[i];
            Msg::BattleUnitRecord u;
            u.flags = e.flags;
            u.id = e.id;
            // Only player units carry a result. Enemy units, and indices beyond the results, are
            // sent with the default status.
            const DragonStatus* result = isPlayerList && i < battle.results.size() ? &battle.results[i] : nullptr;
            if (result != nullptr) {
                u.status = *result;
            }
            switch (Msg::BattleUnitForm(e.flags)) {
            case kBattleOwnAssistant:
                // Read after StoreConditions has updated memory, so a unit that fell in this
                // battle already shows its cleared wait state and down bit.
                u.wait_state = user.GetAssistantInfo().is_wait_state;
                u.health = user.GetAssistantInfo().health;
                break;
            case kBattleOwnDragon: {
                int index = 0;
                const DragonInfo* d = user.FindDragonInfo(e.id);
                if (!user.GetDragonIdx(e.id, index) || d == nullptr || !user.GetDragonHealth(e.id, u.health)) {
                    return eBRPE_PROCESS_ERROR;
                }
                u.wait_state = user.FindDragonInfo(e.id)->is_wait_state;
                break;
            }
            case kBattleOtherAssistant:
            case kBattleMonster:
                break;
            case kBattleOtherDragon: {
                u.player_side = isPlayerList ? 1 : 0;
                // The client cannot look up a borrowed dragon in the user's own data, so the
                // owner's name, type and genome are fetched for it. Exactly one dragon must come
                // back, otherwise the request fails.
                if (isPlayerList) {
                    std::vector<DragonInfo> owned;
                    if (!DB::GetPCIDName(e.user_id, e.server_num, e.slot_num, u.owner_name) ||
                        !DB::GetDragonInfo(e.user_id, e.server_num, e.slot_num, owned, false, e.id) ||
                        owned.size() != 1) {
                        return eBRPE_INVALID_VALUE;
                    }
                    u.pet_type = owned.front().type;
                    u.genome = owned.front().genome;
                }
                break;
            }
            default:
                return eBRPE_INVALID_VALUE;
            }
            units.push_back(u);
        }
    }
    return kBattleOk;
}

} // namespace

bool cBrisaleSession::GetBattleCmdReq(cStdPacket& request)
{
    Msg::GetBattleCmdReq body;
    body.Read(request);
    cStdPacket reply(Msg::GetBattleCmdAns::kId);
    bool ok = false;
    {
        // A failed commit takes back what the battle changed in memory too.
        std::optional<UserMemory> before;
        // Taken before the transaction and only with a user present. The restore below needs no
        // null test, because CreateBattleCmd fails without a user and the commit is then never
        // reached.
        if (m_user != nullptr) {
            before.emplace(*m_user);
        }
        DB::cTransaction transaction;
        if (!transaction.IsActive()) {
            reply.WriteU8(kReplyFailure).WriteU32(eBRPE_PROCESS_ERROR);
        } else if (CreateBattleCmd(reply, body.region_id, body.kind, body.stage_id, false)) {
            // Committed only after CreateBattleCmd succeeded; on failure that method has already
            // written the error and restored memory itself.
            ok = transaction.Commit();
            if (!ok) {
                before->Restore(*m_user);
                // The success block is already in the reply at this point, so it has to be cleared
                // and the id set again before the failure is written.
                reply.Reset();
                reply.SetId(Msg::GetBattleCmdAns::kId);
                reply.WriteU8(kReplyFailure).WriteU32(eBRPE_PROCESS_ERROR);
            }
        }
    }
    // Runs after the transaction's scope has ended and only on success, so events are not woken
    // for a battle that was not stored.
    if (cServerEventManager* events = ok ? GetEventManager() : nullptr) {
        events->WakeMetEvents();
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
    // The range is tested before the cast: region 0x10001 would otherwise shrink to 1 and pass as
    // an existing region.
    if (m_user == nullptr || regionId > 0xFFFF || !game.CheckRegionID(static_cast<std::uint16_t>(regionId))) {
        return fail(eBRPE_INVALID_VALUE);
    }
    if (kind != Msg::kBattleHunt && kind != Msg::kBattleStage) {
        return fail(eBRPE_INVALID_VALUE);
    }
    cBrisaleUser& user = *m_user;
    BattleRequest battle{.user = user,
                         .game = game,
                         .userId = user.GetUserId(),
                         .serverNum = user.GetServerNum(),
                         .slotNum = user.GetSlotNum(),
                         .region = static_cast<std::uint16_t>(regionId),
                         .kind = kind,
                         .stageId = stageId,
                         .restart = restart};
    // For a stage the stage tables are loaded here, before GatherTeamA asks the game manager for
    // steps and groups.
    if (!game.GetRegionInfo(battle.region, battle.regionInfo) ||
        (kind == Msg::kBattleStage && !game.LoadAdventureStages())) {
        return fail(eBRPE_PROCESS_ERROR);
    }
    if (const std::uint32_t code = GatherTeamA(battle); code != kBattleOk) {
        return fail(code);
    }
    if (const std::uint32_t code = CheckTeamA(battle); code != kBattleOk) {
        return fail(code);
    }
    if (const std::uint32_t code = GatherTeamB(battle); code != kBattleOk) {
        return fail(code);
    }
    battle.playerA = IsPlayerTeamEntries(battle.teamA);
    battle.playerB = IsPlayerTeamEntries(battle.teamB);
    // Only one side can own the results, so a battle between two player teams is refused.
    if (battle.playerA && battle.playerB) {
        return fail(eBRPE_PROCESS_ERROR);
    }
    // The fight is simulated before anything is stored. An empty command list or an empty team
    // counts as a failure, since the client would have nothing to play back.
    if (!user.CreateBattleCmd(battle.region, battle.teamA, battle.teamB, battle.record, battle.results, nullptr,
                              &battle.enemyResults, restart) ||
        battle.record.commands.empty() || battle.record.teamA.empty() || battle.record.teamB.empty()) {
        return fail(eBRPE_PROCESS_ERROR);
    }
    // A reply cut short would play back a different battle: refuse before
    // anything is stored.
    if (reply.GetWritePos() - cStdPacket::kHeaderSize +
            BlockBound(battle.record, user.GetPlayerInfo().inventory.size(), restart ? battle.teamB.size() : 0) >
        cStdPacket::kMaxBody) {
        return fail(eBRPE_PROCESS_ERROR);
    }

    // From here the database changes: every failure also puts memory back as
    // the caller's rollback leaves the database.
    const UserMemory before(user);
    // Enough for the two storing steps, because they fill only the block and leave the reply
    // untouched; the error can simply be appended.
    auto failStored = [&](std::uint32_t code) {
        before.Restore(user);
        return fail(code);
    };
    Msg::BattleBlock block;
    if (const std::uint32_t code = StoreConditions(battle); code != kBattleOk) {
        return failStored(code);
    }
    if (const std::uint32_t code = StoreOutcome(battle, GetEventManager(), block); code != kBattleOk) {
        return failStored(code);
    }

    // The block itself; a read that fails here replaces the whole reply.
    auto failWhole = [&](std::uint32_t code) {
        // The id is saved before Reset and set again after it. Clearing the reply also drops
        // anything the caller wrote ahead of the block, leaving just the failure code.
        const std::uint16_t id = reply.GetId();
        reply.Reset();
        reply.SetId(id);
        return failStored(code);
    };
    block.team_a = battle.record.teamA;
    block.team_b = battle.record.teamB;
    if (const std::uint32_t code = DescribeUnits(battle, block); code != kBattleOk) {
        return failWhole(code);
    }
    block.commands.reserve(battle.record.commands.size());
    for (const BattleCommand& c : battle.record.commands) {
        block.commands.push_back({c.kind, c.actor, c.target, c.value, c.extra});
    }
    // Inventory and money are read after StoreOutcome, so on a hunt they already contain the
    // rewards.
    block.inventory = user.GetPlayerInfo().inventory;
    block.gold = static_cast<std::uint32_t>(user.GetPlayerInfo().gold);
    block.cash = static_cast<std::uint32_t>(user.GetUserInfo().cash);
    block.restart = restart ? 1 : 0;
    if (restart) {
        // Sends the first four preset values of each reloaded monster. The list is filled only on
        // a restart, matching the saved count that BlockBound was given.
        for (const BattleMonsterEntry& e : battle.teamB) {
            block.saved.push_back({e.preset[0], e.preset[1], e.preset[2], e.preset[3]});
        }
    }
    reply.WriteU8(kReplySuccess);
    // The size test above worked with an estimate; this catches a block that still did not fit.
    // The success byte is already written by then, so the whole reply is replaced.
    if (!block.Write(reply) || reply.IsOverflowed()) {
        return failWhole(eBRPE_PROCESS_ERROR);
    }
    return true;
}

} // namespace Lumra
