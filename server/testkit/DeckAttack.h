#pragma once

#include "server/user/BrisaleUser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Lumra::TestKit {

// The built content gives no starting dragon a blow that hurts with the plain
// attack, so every battle would run to its length cap: the dragons of the
// selected deck learn one (skill 5 at level 3) so battles are won and lost.
inline void TeachDeckAttack(cBrisaleUser& user)
{
    std::vector<DeckSlot> deck;
    ASSERT_TRUE(user.CheckBattlePetsInDeck(static_cast<std::int16_t>(user.GetPlayerInfo().sel_deck_id), deck));
    ASSERT_FALSE(deck.empty());
    for (const DeckSlot& slot : deck) {
        DragonInfo* dragon = user.FindDragonInfo(slot.pet_id);
        ASSERT_NE(dragon, nullptr);
        DragonSkill roar;
        roar.skill_id = 5;
        roar.is_learn = 1;
        roar.current_level = 3;
        dragon->skills.push_back(roar);
    }
}

} // namespace Lumra::TestKit
