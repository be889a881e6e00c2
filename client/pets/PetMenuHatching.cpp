// The pet menu's hatching: the name entry window, the request and its reply.

#include "client/core/ReadReply.h"

#include "client/core/ScreenKit.h"
#include "client/core/RefusalTexts.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/core/QuickDialog.h"
#include "client/pets/PetMenu.h"
#include "client/pets/PetMenuTexts.h"
#include "client/pets/PetScreens.h"
#include "framework/StdPacket.h"
#include "gamedata/messages/HabitatMessages.h"
#include "platform/Window.h"
#include "ui/ButtonBar.h"

namespace Lumra {
namespace {

constexpr std::size_t kNameMax = 16;

constexpr RefusalText kHatchingRefusals[] = {
    {2, PetMenuText::kNameTaken},
    {8, PetMenuText::kAssistantTooYoung},
};

} // namespace

bool cPetMenu::OpenNameWindow()
{
    std::uint8_t hatched = 0;
    if (!Manager().Player().IsDragonHatching(dragonA, hatched) || hatched != 0) {
        return false;
    }
    Show(dimBox, true);
    Show(nameWindow, true);
    Show(nameEdit, true);
    cGameStateManager& manager = Manager();
    const cAPI* window = manager.Window();
    nameEdit.SetInput(manager.Keyboard(), window != nullptr ? window->InputState() : nullptr);
    nameEdit.ClearText();
    nameEdit.Select(true);
    petList.SetActive(false);
    if (cQuickDialog* menu = manager.QuickDialog()) {
        menu->SetEnable(false);
    }
    manager.SwitchBarGroup(kGroupName);
    // The window's answers are the bar's: it stands over the window's dim.
    if (cButtonBar* bar = manager.ButtonBar()) {
        bar->SetAnswersOverDims(true);
    }
    return true;
}

void cPetMenu::CloseNameWindow()
{
    Show(dimBox, false);
    Show(nameWindow, false);
    Show(nameEdit, false);
    petList.SetActive(true);
    if (cQuickDialog* menu = Manager().QuickDialog()) {
        menu->SetEnable(true);
    }
    if (cButtonBar* bar = Manager().ButtonBar()) {
        bar->SetAnswersOverDims(false);
    }
}

bool cPetMenu::UpdateNameEntry()
{
    cGameStateManager& manager = Manager();
    if (manager.IsBarButtonClicked(kGroupName, kKeyConfirm)) {
        const std::size_t n = std::u16string(nameEdit.GetText()).size();
        if (n == 0) {
            ShowText(PetMenuText::kEmptyName);
        } else if (n > kNameMax) {
            std::u16string message;
            FormatText(message, TextOf(PetMenuText::kNameTooLong), std::int32_t(kNameMax), 0, 0);
            ShowMessageBox(message, 0, 0xFFFFFFFFu);
        } else if (RequestHatching()) {
            mode = kModeHatchReply;
        }
        return true;
    }
    if (manager.IsBarButtonClicked(kGroupName, kKeyCancel)) {
        CloseNameWindow();
        UpdateBarForSelection(true);
        mode = kModeBrowse;
    }
    return true;
}

bool cPetMenu::RequestHatching()
{
    Msg::DragonHatchingReq request;
    request.dragon_id = dragonA;
    request.name = nameEdit.GetText();
    return Send(request);
}

void cPetMenu::OnHatching(cStdPacket& packet)
{
    Msg::DragonHatchingAns answer;
    SetWaiting(false);
    if (!PetReplySucceeded(packet, replyResult)) {
        return;
    }
    const std::u16string name = nameEdit.GetText();
    // A reply the player model cannot take still ends the wait, as a failure.
    replyResult = answer.Read(packet) && Manager().Player().SetDragonHatching(answer.dragon_id, name.c_str()) ? 0 : 13;
}

bool cPetMenu::FinishHatching()
{
    if (replyResult == 0) {
        CloseNameWindow();
        if (!UpdateBarForSelection(true)) {
            return false;
        }
        // The button is drawn again from the player's own dragon: given a
        // genome it would hold a stranger, with no name, detail or farewell.
        std::uint16_t type = 0;
        if (!Manager().Player().GetDragonType(dragonA, type) ||
            !petList.SetPetOnButtonById(dragonA, nullptr, type, 0, false, nullptr, nullptr, nullptr)) {
            return false;
        }
        // The detail panel shows the dragon now, not its egg.
        petList.SelectPet(dragonA);
        petList.ShowSelectedDetail();
        mode = kModeBrowse;
        return true;
    }
    ShowText(RefusalTextOf(replyResult, kHatchingRefusals, kTextFailed));
    mode = kModeNameEntry;
    return true;
}

} // namespace Lumra
