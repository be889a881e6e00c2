#pragma once

#include "client/core/RequestDialog.h"
#include "gamedata/CharacterRecords.h"

#include <cstddef>
#include <cstdint>

namespace Lumra {

class cClientHost;
class cImageBox;
class cProgressBox;
class cDisplayStand;
class cRenderer;
class cScrollDS;

// What the shop dialogs that show the player's bag on a stand share.
namespace ShopDialog {

// A dialog the shop owns: closing hides it and stops its input.
class cEmbedded : public cRequestDialog {
public:
    void Close() override { m_shown = m_active = false; }
};

// The empty selection: no item, undyed.
constexpr InvenSlot EmptySlot()
{
    return InvenSlot{0, 0, 0, 0xFFFFFFFFu, 0, 0};
}

// A list of 66 x 66 icons in the bag's `window` picture, `listHeight` tall,
// with the icon area, gold bar and page buttons placed for those windows.
bool InitIconList(cScrollDS& list, cClientHost* app, cRenderer* renderer, const char16_t* window,
                  std::int32_t listHeight);

// The bag as every shop dialog sets it up: rows of 66 x 66 icons in a list
// `listHeight` tall, sell prices in the descriptions, the expand button and
// slot count, titled; hidden until the dialog opens.
bool InitInventoryList(cScrollDS& list, cClientHost* app, cRenderer* renderer, std::int32_t listHeight);

// The workshop's progress bar pictures on `gauge`, its middle pieces
// `middleWidth` wide.
void DressMakingGauge(cProgressBox& gauge, std::uint32_t middleWidth);

// The box shows only this picture (none: nothing), sized to it.
bool ShowPicture(cImageBox& box, const char16_t* file);

// A list that is not selectable takes no input.
void SetSelectable(cDisplayStand& stand, bool on);

std::size_t CellCount(const cDisplayStand& stand);
// The state code the cell's control reports this frame (0 without a control).
std::int32_t CellState(const cDisplayStand& stand, std::size_t index);
const InvenSlot& CellSlot(const cDisplayStand& stand, std::size_t index);

} // namespace ShopDialog

} // namespace Lumra
