#pragma once

#include "server/user/BrisaleUser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Lumra::TestKit {

// The selected deck barely stands, in the server's memory: one hit point and
// no strength, so its next battle is lost. With `lasting`, the strength a
// cure restores goes too, so a battle fought again after a restart is lost
// as well.
inline void WeakenDeck(cBrisaleUser& user, bool lasting = false)
{
    std::vector<DeckSlot> deck;
    ASSERT_TRUE(user.CheckBattlePetsInDeck(static_cast<std::int16_t>(user.GetPlayerInfo().sel_deck_id), deck));
    for (const DeckSlot& slot : deck) {
        DragonInfo* dragon = user.FindDragonInfo(slot.pet_id);
        ASSERT_NE(dragon, nullptr);
        dragon->status.current_hp = 1;
        dragon->status.max_hp = 1;
        dragon->status.striking_power = 0;
        if (lasting) {
            dragon->status.pure_striking_power = 0;
        }
    }
}

} // namespace Lumra::TestKit
