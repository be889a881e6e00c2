#pragma once

// The jewelry house reached as a player reaches it (the smithy's road: the
// lobby, the assistant menu, then the house by its id), with the bag filled
// on the server half.

#include "client/town/JewelryHouse.h"
#include "client/town/tests/WeaponShopFixture.h"
#include "server/user/BrisaleUser.h"

namespace Lumra::WeaponShopTest {

constexpr std::uint32_t kStaff = 1;    // weapon, one jewel slot
constexpr std::uint32_t kGarnet = 186; // jewel for weapons

// The new keeper's starting bag emptied on both halves, so that the test's
// items are the lists' first rows.
inline void EmptyBag(cBrisaleSession& session, cPlayer& player)
{
    cBrisaleUser* user = session.GetUser();
    const std::vector<InvenSlot> bag = user->GetPlayerInfo().inventory;
    for (const InvenSlot& slot : bag) {
        if (slot.item_id != 0) {
            EXPECT_TRUE(user->PopItem(slot.item_id, slot.count, slot.slot_idx, slot.inven_idx));
        }
    }
    PlayerInfo info = player.GetPlayerInfo();
    info.inventory = user->GetPlayerInfo().inventory;
    player.ApplyPlayerInfo(info);
}

// Items put into the character's bag on the server (memory and database);
// the client takes the server's bag over, as a reload would.
inline InvenSlot GiveItem(cBrisaleSession& session, cPlayer& player, std::uint32_t itemId)
{
    cBrisaleUser* user = session.GetUser();
    EXPECT_TRUE(user->PushItem(InvenSlot{itemId, 0, 1, 0xFFFFFFFFu, 0, 0}));
    PlayerInfo info = player.GetPlayerInfo();
    info.inventory = user->GetPlayerInfo().inventory;
    player.ApplyPlayerInfo(info);
    InvenSlot found{};
    for (const InvenSlot& slot : user->GetPlayerInfo().inventory) {
        if (slot.item_id == itemId) {
            found = slot;
        }
    }
    return found;
}

using TestKit::RowSpot;

// Where a list's row lies on the screen: rows are placed in the list's own window.
inline RowSpot SpotOf(cScrollDS& list, std::uint32_t itemId)
{
    for (const StandCell& cell : list.Cells()) {
        if (cell.slot.item_id == itemId && cell.control != nullptr) {
            return TestKit::Spot(list.List(), *cell.control);
        }
    }
    ADD_FAILURE() << "no row for item " << itemId;
    return {};
}

} // namespace Lumra::WeaponShopTest
