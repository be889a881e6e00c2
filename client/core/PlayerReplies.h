#pragma once

#include "gamedata/CharacterRecords.h"

#include <cstdint>
#include <vector>

namespace Lumra {

class cPlayer;

namespace Msg {
struct GetPlayerInfoAns;
struct DragonRecordList;
struct BuyItemAcceptAns;
struct ReadMailBoxAns;
struct GetFriendListAns;
} // namespace Msg

// Writers of the server's replies into the player model. The screens read a
// reply with its message struct and hand it here, so every screen applies a
// reply the same way.

// The whole character as the lobby loads it; the dragons come after.
void ApplyCharacterLoad(cPlayer& player, const Msg::GetPlayerInfoAns& answer);
// Dragon records of a load batch or a push: a known id is overwritten, a new one appended.
void ApplyDragonRecords(cPlayer& player, const Msg::DragonRecordList& records);
// A reply that carries the whole bag after it (an empty list: the bag is empty
// now) and the gold.
void ApplyBagAndGold(cPlayer& player, const std::vector<InvenSlot>& inventory, std::int32_t gold);
void ApplyPurchase(cPlayer& player, const Msg::BuyItemAcceptAns& answer);
void ApplyMailBox(cPlayer& player, const Msg::ReadMailBoxAns& answer);
void ApplyFriendList(cPlayer& player, const Msg::GetFriendListAns& answer);
// A paid stamina recovery: the gold left, and the gauge full.
void ApplyStaminaRecovery(cPlayer& player, int gold);
// An event's reward: the whole inventory after it (none: the inventory stays)
// and the gold.
void ApplyEventReward(cPlayer& player, const std::vector<InvenSlot>& inventory, std::int32_t gold);
// An event's money row: the character's gold and the account's cash after it.
void ApplyEventMoney(cPlayer& player, std::int32_t gold, std::int32_t cash);

} // namespace Lumra
