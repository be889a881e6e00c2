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
