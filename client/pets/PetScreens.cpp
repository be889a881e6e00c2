/*
 * Helpers for the steps the dragon screens have in common: sending a request and reading its
 * result, setting up the button bar, placing a list above it and releasing the screen. They keep
 * no state of their own; flags and results live in the caller's arguments, and the bar and quick
 * menu are reached through the game state manager. Either of those may be absent, and the step
 * that needs it is then skipped. A screen is marked as waiting only after its packet went out.
 */
#include "client/pets/PetScreens.h"

#include "client/core/GameStateFactory.h"
#include "client/core/GameStateManager.h"
#include "client/core/QuickDialog.h"
#include "client/core/ReadReply.h"
#include "client/core/ReceiverScope.h"
#include "client/core/ScreenKit.h"
#include "client/pets/DeckMenu.h"
#include "client/pets/PetBook.h"
#include "client/pets/PetMenu.h"
#include "client/pets/PetSelectView.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/GameManager.h"
#include "ui/ButtonBar.h"
#include "ui/ImageBox.h"

namespace Lumra {

bool BeginPetScreenRelease(bool& released, cReceiverScope& replies)
{
    if (released) {
        return false;
    }
    released = true;
    replies.Drop();
    return true;
}

bool PetReplySucceeded(cStdPacket& packet, std::int32_t& result)
{
    const std::uint32_t code = ReadReplyCode(packet);
    if (code != 0) {
        // Written on failure only: on success `result` keeps its earlier value, so a caller that
        // reads it later must reset it first.
        result = std::int32_t(code);
    }
    return code == 0;
}

bool SendPetScreenRequest(cGameState& screen, cStdPacket& packet)
{
    if (!GetClientSocket()->Send(packet)) {
        return false;
    }
    screen.SetWaiting(true);
    return true;
}

void SetPetBarButton(std::int32_t group, std::int32_t key, bool enable)
{
    if (cButtonBar* bar = Manager().ButtonBar()) {
        bar->SetButtonDefaultEnable(group, key, enable);
        bar->SetButtonEnable(group, key, enable);
    }
}

void ShowPetBarGroup(std::int32_t group, std::initializer_list<std::int32_t> disabled)
{
    cGameStateManager& manager = Manager();
    manager.SetButtonBarInput(true);
    manager.SetButtonBarVisible(true);
    manager.SwitchBarGroup(group);
    // Only the listed keys are touched. A key disabled by an earlier call is not enabled again
    // here.
    for (std::int32_t key : disabled) {
        SetPetBarButton(group, key, false);
    }
}

void SyncPetMenuLock(std::initializer_list<cPetSelectView*> lists)
{
    bool opened = false;
    bool closed = false;
    for (cPetSelectView* list : lists) {
        const std::int32_t result = list->Sorting().Chosen();
        opened = opened || result == kComboOpened;
        closed = closed || result == kComboChanged || result == kComboClosed;
    }
    // With no sort keys opened or closed, the bar and the menu are left alone, so a lock set
    // elsewhere stands.
    if (!opened && !closed) {
        return;
    }
    if (cButtonBar* bar = Manager().ButtonBar()) {
        bar->EnableGroup(bar->GetCurrentGroup(), !opened);
    }
    if (cQuickDialog* menu = Manager().QuickDialog()) {
        menu->SetEnable(!opened);
    }
}

void PlacePetListOverBar(cPetSelectView& view, std::int32_t gap)
{
    const cButtonBar* bar = Manager().ButtonBar();
    const std::int32_t barHeight = bar != nullptr ? std::int32_t(bar->GetHeight()) : 0;
    // A bar 80 high and a gap of 10 give y = -90; without a bar the gap alone counts.
    view.SetPosition(0, -(barHeight + gap));
}

bool RefillPetListOverBar(cPetSelectView& view, std::int32_t gap)
{
    view.ForgetRecords();
    // The steps run in this order and stop at the first failure, which leaves the list where it
    // was.
    if (!view.BuildItemButtons() || !view.ClearPetButtons() || !view.SetMode(kPetViewModeBrowse, true)) {
        return false;
    }
    PlacePetListOverBar(view, gap);
    return true;
}

bool MakePetScreenBackground(cImageBox& background, cRenderer* renderer)
{
    // The backdrop is the ground the dragon screens write on.
    background.SetPlate(true);
    if (!background.Create(renderer, 1, 1) || !background.AddImageFile(kPetScreenBackground)) {
        return false;
    }
    Manager().FitBackground(&background);
    background.SetDepth(0);
    return true;
}

void RegisterPetScreens(cGameStateFactory& factory)
{
    // Each entry is a function, so a screen is built only when the factory calls it, and anew each
    // time.
    factory.Register(kStatePetMenu, []() -> cGameState* { return new cPetMenu; });
    factory.Register(kStateDeckMenu, []() -> cGameState* { return new cDeckMenu; });
    factory.Register(kStatePetBook, []() -> cGameState* { return new cPetBook; });
}

} // namespace Lumra
