/*
 * Writes the server's replies into the player model. Most functions here copy the current record,
 * overwrite the fields the reply carries and hand the whole record back, so the other fields keep
 * their values. Gold and the bag travel in the player record, cash in the account record, so a
 * reply with both makes two such trips. Amounts are the server's new totals, not differences, and
 * are assigned as they come. The character load comes before the dragon records, because it
 * empties the dragon list they fill.
 */
#include "client/core/PlayerReplies.h"

#include "client/core/Player.h"
#include "gamedata/messages/CharacterLoadMessages.h"
#include "gamedata/messages/DragonListMessages.h"
#include "gamedata/messages/FriendMessages.h"
#include "gamedata/messages/MailMessages.h"
#include "gamedata/messages/ShopMessages.h"

#include <algorithm>

namespace Lumra {

namespace {

// Copies at most N - 1 units and zeroes the rest, so the array always ends in a zero and keeps
// nothing of an older text. With N = 8, a text of 4 units is followed by 4 zeros and one of 10 is
// cut to 7.
template <std::size_t N> void RepliesCopyText(char16_t (&out)[N], const std::u16string& text)
{
    const std::size_t count = std::min(text.size(), N - 1);
    std::copy_n(text.data(), count, out);
    std::fill(out + count, out + N, u'\0');
}

} // namespace

void ApplyCharacterLoad(cPlayer& player, const Msg::GetPlayerInfoAns& answer)
{
    player.SetCharacterKey(answer.server_num, answer.slot_num);

    // Begun as a new record, not as a copy of the player's, so no field of a character loaded
    // earlier is carried over through it.
    PlayerInfo info;
    RepliesCopyText(info.char_name, answer.char_name);
    info.char_slot_num = answer.slot_num;
    info.server_num = answer.server_num;
    info.inventory = answer.inventory;
    info.inven_space_cnt = answer.inven_space_cnt;
    info.inven_slot_cnt = answer.inven_slot_cnt;
    info.attendance_available = answer.attendance_available;
    info.gold = answer.gold;
    RepliesCopyText(info.self_introduction, answer.self_introduction);
    info.token = answer.token;
    info.sel_deck_id = answer.sel_deck_id;
    info.attendance = answer.attendance;
    player.ApplyPlayerInfo(info);
    // At 03:00 the reply holds -3600000, and the game day is then 23 hours (82800000 ms) old.
    player.SetAttendanceDayStart(answer.since_four);

    const auto& wire = answer.assistant;
    // Begun as a copy, so fields not assigned below keep their values. Status and stamina go in
    // separately, through the update further down.
    AssistantInfo assistant = player.GetAssistantInfo();
    assistant.id = wire.id;
    assistant.char_id = wire.char_id;
    assistant.health = wire.health;
    assistant.arena_point = wire.arena_point;
    assistant.is_wait_state = wire.is_wait_state;
    assistant.hair_id = wire.hair_id;
    assistant.hair_color = wire.hair_color;
    assistant.skills = wire.skills;
    player.SetAssistantRecord(assistant);
    // Every loaded character comes with its assistant.
    player.SetAssistantPresent(true);
    AssistantUpdate update;
    update.status = wire.status;
    update.stamina_clock = wire.stamina_elapsed;
    update.maximum_cost = wire.maximum_cost;
    update.current_stamina = wire.current_stamina;
    update.max_stamina = wire.max_stamina;
    player.SetAssistantInfo(update);

    player.SetDragonHabitatList(answer.habitats);
    // A count of 0 leaves the list empty, so ApplyDragonRecords finds no dragon of an earlier
    // character and appends the new ones.
    player.ResetDragonList(0);
    for (std::size_t i = 0; i < Msg::GetPlayerInfoAns::kLists; ++i) {
        // Indexes 0, 1 and 2 become kinds 1, 2 and 4. The shop lists bring their own kind in the
        // reply and need no such mapping.
        const std::uint32_t kind = i == 2 ? 4u : static_cast<std::uint32_t>(i + 1);
        player.SetShopMakingList(kind, answer.recipes[i]);
        player.SetShopList(answer.shops[i].kind, answer.shops[i].items);
    }
    player.SetUserDeckList(answer.decks);
    player.SetMailCount(answer.mail_count);
    player.SetItemMakingList(answer.making);
    // The first argument picks the list: 0 for the assistant's cures, 1 for the dragons'.
    player.SetCureStateList(0, answer.assistant_cures);
    player.SetCureStateList(1, answer.dragon_cures);
    player.SetAdventureProgressRate(answer.adventure_progress);
}

// A known dragon is overwritten whole in its existing record, and an unknown one is added. Dragons
// the reply does not name are left as they are.
void ApplyDragonRecords(cPlayer& player, const Msg::DragonRecordList& records)
{
    for (const DragonInfo& record : records.dragons) {
        if (DragonInfo* known = player.FindDragon(record.id)) {
            *known = record;
        } else {
            player.AddDragonInfo(record);
        }
    }
}

// The bag is replaced even by an empty list, unlike in ApplyEventReward.
void ApplyBagAndGold(cPlayer& player, const std::vector<InvenSlot>& inventory, std::int32_t gold)
{
    PlayerInfo info = player.GetPlayerInfo();
    info.inventory = inventory;
    info.gold = gold;
    player.ApplyPlayerInfo(info);
}

void ApplyPurchase(cPlayer& player, const Msg::BuyItemAcceptAns& answer)
{
    ApplyBagAndGold(player, answer.inventory, answer.gold);
    UserInfo account = player.GetUserInfo();
    account.cash = answer.cash;
    player.SetUserInfo(account);
}

void ApplyMailBox(cPlayer& player, const Msg::ReadMailBoxAns& answer)
{
    player.SetMailCount(answer.unread);
}

void ApplyFriendList(cPlayer& player, const Msg::GetFriendListAns& answer)
{
    // Only the `info` part of each entry goes to the model, in the reply's order.
    std::vector<FriendInfo> friends;
    friends.reserve(answer.friends.size());
    for (const auto& entry : answer.friends) {
        friends.push_back(entry.info);
    }
    player.SetFriendList(friends);
}

// The reply brings only the gold left after paying; the stamina itself is refilled by the model's
// own StaminaRecovery.
void ApplyStaminaRecovery(cPlayer& player, int gold)
{
    PlayerInfo info = player.GetPlayerInfo();
    info.gold = gold;
    player.ApplyPlayerInfo(info);
    player.StaminaRecovery();
}

void ApplyEventReward(cPlayer& player, const std::vector<InvenSlot>& inventory, std::int32_t gold)
{
    PlayerInfo info = player.GetPlayerInfo();
    // An empty list here means the bag is unchanged, so the current one is kept and only the gold
    // is set.
    if (!inventory.empty()) {
        info.inventory = inventory;
    }
    info.gold = gold;
    player.ApplyPlayerInfo(info);
}

void ApplyEventMoney(cPlayer& player, std::int32_t gold, std::int32_t cash)
{
    PlayerInfo info = player.GetPlayerInfo();
    info.gold = gold;
    player.ApplyPlayerInfo(info);
    UserInfo account = player.GetUserInfo();
    account.cash = cash;
    player.SetUserInfo(account);
}

} // namespace Lumra
