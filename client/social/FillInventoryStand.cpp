/*
 * Sets up a scrolling stand as the bag window, and refills a stand from the player's inventory.
 * The refill can be repeated, since it empties the cells before it adds the held entries.
 */
#include "client/core/Player.h"
#include "client/core/ScreenKit.h"
#include "client/social/DisplayStand.h"
#include "client/social/ScrollDS.h"

namespace Lumra {

namespace {

constexpr std::int32_t kBagStandListHeight = 361;
constexpr std::uint32_t kBagStandTextBag = 84;

} // namespace

bool InitBagStand(cScrollDS& stand, cClientHost* app, cRenderer* renderer)
{
    if (!stand.Init(app, renderer, 4, 4, 4, 4, 66, 66, UiLook::kBagWindow)) {
        return false;
    }
    // A sound that does not load leaves the rows silent.
    stand.SetSlotSelectSound();
    stand.SetListHeight(kBagStandListHeight);
    stand.SetIconArea(2, 1, 83, 77);
    stand.SetGoldBarOffset(119, -32);
    stand.SetPageButtonOffset(0, 12);
    stand.SetCountView(true);
    Show(stand.GoldBar(), true);
    stand.SetInventoryMode(true);
    stand.DrawFrameText(10, 4, TextOf(kBagStandTextBag), kWhite, true);
    return true;
}

bool FillInventoryStand(const cPlayer& player, cDisplayStand& stand)
{
    // Read before ClearCells and SetPageCount, so the page to return to does not depend on what
    // they do.
    const std::int32_t page = stand.GetCurrentPage();
    stand.ClearCells();
    bool ok = true;
    const PlayerInfo& info = player.GetPlayerInfo();
    for (const InvenSlot& slot : info.inventory) {
        if (slot.item_id != 0) {
            // AddItem stands left of the && so that one failed entry does not stop the later ones
            // from being added.
            ok = stand.AddItem(slot) && ok;
        }
    }
    ok = stand.SetPageCount(info.inven_slot_cnt) && ok;
    stand.DescriptionPanel().EraseText();
    stand.ShowPage(page);
    return stand.UpdateSlotCountText() && ok;
}

} // namespace Lumra
