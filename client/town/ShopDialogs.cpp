/*
 * Helpers that set up and read the lists, gauges and picture boxes of the shop dialogs. They keep
 * no state: each works on the control passed in. InitInventoryList builds on InitIconList, and the
 * Cell functions read a stand's cells by index.
 */
#include "client/town/ShopDialogs.h"

#include "client/core/ScreenKit.h"
#include "client/core/UiLook.h"
#include "client/social/ScrollDS.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "ui/ImageBox.h"
#include "ui/ProgressBox.h"

namespace Lumra::ShopDialog {

namespace {

constexpr int kTextBag = 84;

} // namespace

bool InitIconList(cScrollDS& list, cClientHost* app, cRenderer* renderer, const char16_t* window,
                  std::int32_t listHeight)
{
    // The height is set only once Init has succeeded; if either fails, the list is left without
    // the placement below.
    if (!list.Init(app, renderer, 4, 4, 4, 4, 66, 66, window) || !list.SetListHeight(listHeight)) {
        return false;
    }
    list.SetIconArea(2, 1, 83, 77);
    list.SetGoldBarOffset(119, -32);
    list.SetPageButtonOffset(0, 12);
    return true;
}

bool InitInventoryList(cScrollDS& list, cClientHost* app, cRenderer* renderer, std::int32_t listHeight)
{
    // The shared layout comes first; on failure no bag setting is applied.
    if (!InitIconList(list, app, renderer, UiLook::kBagWindow, listHeight)) {
        return false;
    }
    // The bag's descriptions tell what an item would sell for.
    list.SetCountView(true);
    list.SetInventoryMode(true);
    list.DrawFrameText(10, 4, TextOf(kTextBag), UiLook::kWhite, true);
    list.SelectPage(0);
    list.DescriptionPanel().SetEnable(false);
    list.SetVisible(false);
    return true;
}

void DressMakingGauge(cProgressBox& gauge, std::uint32_t middleWidth)
{
    // Background and fill get the same middle width, so both span the same stretch; the end pieces
    // take no width.
    gauge.SetBgMiddleImage(u"ResourceFiles/Shop/MakingDlg/making_progress_bar_bg_m.lsf", middleWidth);
    gauge.SetMainMiddleImage(u"ResourceFiles/Shop/MakingDlg/making_progress_bar_main_m.lsf", middleWidth);
    gauge.SetBgLeftImage(u"ResourceFiles/Shop/MakingDlg/making_progress_bar_bg_l.lsf");
    gauge.SetBgRightImage(u"ResourceFiles/Shop/MakingDlg/making_progress_bar_bg_r.lsf");
    gauge.MainLeft().AddImageFile(u"ResourceFiles/Shop/MakingDlg/making_progress_bar_main_l.lsf");
    gauge.SetMainRightImage(u"ResourceFiles/Shop/MakingDlg/making_progress_bar_main_r.lsf");
}

bool ShowPicture(cImageBox& box, const char16_t* file)
{
    // Dropping the images drops the face layer with them.
    box.ClearImages();
    // The layer must be added after the clearing, which would otherwise remove it again.
    box.AddLayer();
    box.SetDrawLayers(false);
    // A null file counts as success and leaves the box empty; false means only that a given
    // picture could not be added.
    return file == nullptr || box.AddImageFile(file);
}

void SetSelectable(cDisplayStand& stand, bool on)
{
    stand.SetActive(on);
}

std::size_t CellCount(const cDisplayStand& stand)
{
    return stand.Cells().size();
}

std::int32_t CellState(const cDisplayStand& stand, std::size_t index)
{
    // The index is not checked, so it must be below CellCount: with 12 cells, 0 to 11.
    const cButton* control = stand.Cells()[index].control;
    return control != nullptr ? control->GetState() : 0;
}

const InvenSlot& CellSlot(const cDisplayStand& stand, std::size_t index)
{
    // This refers to the slot inside the stand's cell, so copy it if it must outlast a change to
    // the cells.
    return stand.Cells()[index].slot;
}

} // namespace Lumra::ShopDialog
