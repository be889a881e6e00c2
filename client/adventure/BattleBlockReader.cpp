/*
 * Turns a battle reply into the data the battle is played from and brings the player's model up to
 * date with its result. ReadBattleBlock empties its outputs and parses the whole reply, then
 * ApplySide handles side A and side B. Assistant, inventory, gold and cash follow, and the quest
 * count comes last. The order matters, because old values must be copied before the new ones
 * overwrite them.
 */
#include "client/adventure/BattleBlockReader.h"

#include "client/core/ClientEventManager.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/core/QuickDialog.h"
#include "client/core/ScreenKit.h"
#include "framework/StdPacket.h"

namespace Lumra {

namespace {

bool HoldsParty(const std::vector<BattleMonsterEntry>& entries)
{
    for (const BattleMonsterEntry& entry : entries) {
        if ((entry.flags & kBattlePartyFlags) != 0) {
            return true;
        }
    }
    return false;
}

// Swaps rather than copies: a unit at 80 of 100 hp, given a head of 50 and 100, comes out at 50,
// and the head then holds 80. The head must have room for four values, hp before mp and current
// before max.
void ExchangeHead(DragonStatus& status, std::int32_t* head)
{
    std::int32_t* fields[4] = {&status.current_hp, &status.max_hp, &status.current_mp, &status.max_mp};
    for (int i = 0; i < 4; ++i) {
        std::swap(*fields[i], head[i]);
    }
}

// One side's units applied to the player, their looks and earlier status kept.
void ApplySide(cPlayer& player, const std::vector<Msg::BattleUnitRecord>& units, std::vector<DragonStatus>& before,
               std::vector<BattleUnitLook>& looks, std::int32_t* statusHead)
{
    // One look for each unit, so both lists share their indexes; forms that fill in nothing keep
    // an empty look.
    looks.assign(units.size(), {});
    for (std::size_t i = 0; i < units.size(); ++i) {
        const Msg::BattleUnitRecord& unit = units[i];
        BattleUnitLook& look = looks[i];
        switch (Msg::BattleUnitForm(unit.flags)) {
        case kBattleOwnAssistant: {
            look.status = player.GetAssistantInfo().status;
            before.push_back(look.status);
            player.SetAssistantStatus(unit.status);
            // Copied after SetAssistantStatus, so that the record handed back carries the new
            // status.
            AssistantInfo info = player.GetAssistantInfo();
            info.is_wait_state = unit.wait_state;
            info.health = unit.health;
            player.SetAssistantRecord(info);
            break;
        }
        case kBattleOwnDragon: {
            DragonInfo* dragon = player.FindDragon(unit.id);
            if (dragon != nullptr) {
                look.status = dragon->status;
            }
            // Added even when the player has no such dragon, as an empty status, so that later
            // entries keep their positions.
            before.push_back(look.status);
            if (dragon != nullptr) {
                dragon->status = unit.status;
                dragon->is_wait_state = unit.wait_state;
                dragon->health = unit.health;
            }
            break;
        }
        case kBattleOtherAssistant:
            before.push_back(unit.status);
            break;
        case kBattleOtherDragon: {
            DragonStatus status = unit.status;
            if (statusHead != nullptr) {
                ExchangeHead(status, statusHead);
            }
            before.push_back(status);
            look.status = status;
            // Genome, type and name are kept only for a dragon from a player's side; the name is
            // cut to kNameSize - 1 characters.
            if (unit.player_side != 0) {
                look.genome = unit.genome;
                look.type = unit.pet_type;
                look.name = unit.owner_name.substr(0, BattleUnitLook::kNameSize - 1);
            }
            break;
        }
        // Other forms add nothing to the earlier statuses, so that list counts only the handled
        // units, side A's and then side B's.
        default:
            break;
        }
    }
}

} // namespace

bool ReadBattleBlock(cStdPacket& reply, BattleData& data, std::vector<DragonStatus>& statusBefore, BattleLooks& looks,
                     std::int32_t* statusHead)
{
    // The previous battle's lists go first, whatever this reply holds: a
    // refused block must not be played as the last battle again.
    data = {};
    statusBefore.clear();
    looks = {};
    Msg::BattleBlock block;
    // Read whole before anything is applied: a cut or garbled reply would
    // leave the player model half the server's and half its own.
    if (!block.Read(reply)) {
        return false;
    }
    cGameStateManager* manager = &Manager();
    cPlayer& player = manager->Player();
    // Turned off before the player's values change, and not turned on again in this function.
    if (cQuickDialog* bar = manager->QuickDialog()) {
        bar->SetStatusEnabled(false);
    }
    // Taken before ApplySide, which may replace the assistant's status with the one from the
    // battle.
    data.assistant = player.GetAssistantInfo().status;

    data.sideA = block.team_a;
    ApplySide(player, block.units_a, statusBefore, looks.sideA, statusHead);
    data.sideB = block.team_b;
    ApplySide(player, block.units_b, statusBefore, looks.sideB, statusHead);
    data.commands = std::move(block.commands);
    // Comes after both sides, so a full assistant record in the reply has the last word over what
    // ApplySide set.
    if (block.has_assistant != 0) {
        player.SetAssistantInfo(block.assistant);
    }
    PlayerInfo info = player.GetPlayerInfo();
    // An empty list leaves the player's inventory as it was, while gold and cash are set every
    // time.
    if (!block.inventory.empty()) {
        info.inventory = block.inventory;
    }
    info.gold = std::int32_t(block.gold);
    player.ApplyPlayerInfo(info);
    UserInfo user = player.GetUserInfo();
    user.cash = std::int32_t(block.cash);
    player.SetUserInfo(user);
    data.restart = block.restart;
    data.saved = std::move(block.saved);

    // The other side's monsters count toward the quests when side A wins.
    const bool partyA = HoldsParty(data.sideA);
    if (partyA || HoldsParty(data.sideB)) {
        for (const Msg::BattleCommandFields& command : data.commands) {
            if (command.kind != kBattleCmdEnd) {
                continue;
            }
            cClientEventManager* events = manager->ClientEvents();
            if ((command.actor & kActorTeamA) != 0 && events != nullptr) {
                events->UpdateBattleInfo(partyA ? data.sideB : data.sideA);
            }
            // Only the first end command counts, whether side A won or not.
            break;
        }
    }
    return true;
}

} // namespace Lumra
