#include "client/core/Player.h"
#include "client/social/DisplayStand.h"

namespace Lumra {

bool FillInventoryStand(const cPlayer& player, cDisplayStand& stand)
{
    const std::int32_t page = stand.GetCurrentPage();
    stand.ClearCells();
    bool ok = true;
    const PlayerInfo& info = player.GetPlayerInfo();
    for (const InvenSlot& slot : info.inventory) {
        if (slot.item_id != 0) {
            ok = stand.AddItem(slot) && ok;
        }
    }
    ok = stand.SetPageCount(info.inven_slot_cnt) && ok;
    stand.DescriptionPanel().EraseText();
    stand.ShowPage(page);
    return stand.UpdateSlotCountText() && ok;
}

} // namespace Lumra
