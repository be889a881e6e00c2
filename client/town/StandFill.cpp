/*
 * Copies one of the player model's shop lists onto an item stand, filling page after page and
 * dropping goods beyond the fifth page.
 */
#include "client/town/StandFill.h"

#include "client/core/Player.h"
#include "client/social/DisplayStand.h"

namespace Lumra {

namespace {

constexpr std::uint32_t kShopPages = 5;

} // namespace

bool FillShopStand(const cPlayer& player, std::uint32_t kind, cDisplayStand& stand)
{
    if (kind != 1 && kind != 2 && kind != 4) {
        return false;
    }
    const auto& items = player.GetShopList(kind);
    // Tested before the grid, so an empty list succeeds even on a stand without places.
    if (items.empty()) {
        return true;
    }
    const std::int32_t perPage = stand.GetColumns() * stand.GetRows();
    if (perPage <= 0) {
        return false;
    }
    std::uint32_t page = 0;
    std::uint32_t position = 0;
    for (const std::uint32_t itemId : items) {
        if (!stand.AddItem(InvenSlot{itemId, 0, 1, 0xFFFFFFFFu, page, position})) {
            return false;
        }
        // With 12 places a page, the 13th item starts page 1 at place 0.
        if (++position == std::uint32_t(perPage)) {
            position = 0;
            if (++page == kShopPages) {
                break;
            }
        }
    }
    return true;
}

} // namespace Lumra
