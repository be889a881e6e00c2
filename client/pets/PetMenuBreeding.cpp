// The pet menu's popups (their slots, buttons and arrows) and breeding: the
// partner choice, the request, the reply and the presentation of the egg.

#include "client/core/ReadReply.h"

#include "client/core/ScreenKit.h"
#include "client/core/RefusalTexts.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/core/TextEllipsis.h"
#include "client/pets/PetButton.h"
#include "client/pets/PetMenu.h"
#include "client/pets/PetScreens.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/Text.h"
#include "gamedata/GameManager.h"
#include "gamedata/messages/MatingMessages.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenBox.h"

#include <algorithm>
#include <string>

namespace Lumra {
namespace {

constexpr char16_t kPopupBack[] = u"ResourceFiles/PetMenu/habitat_popup_back.lsf";
constexpr char16_t kPopupButtons[3][48] = {u"ResourceFiles/PetMenu/habitat_popup_button1.lsf",
                                           u"ResourceFiles/PetMenu/habitat_popup_button2.lsf",
                                           u"ResourceFiles/PetMenu/habitat_popup_button3.lsf"};
constexpr char16_t kSlotImage[] = u"ResourceFiles/PetMenu/habitat_combine_1.lsf";
constexpr char16_t kEmptySlotImage[] = u"ResourceFiles/PetMenu/habitat_combine_1_2.lsf";
constexpr char16_t kResultSlotImage[] = u"ResourceFiles/PetMenu/habitat_combine_1_result.lsf";
constexpr char16_t kArrowImage[] = u"ResourceFiles/PetMenu/habitat_combine_2.lsf";
constexpr char16_t kSlotSound[] = u"ResourceFiles/Sounds/normal_btn.wav";

enum : std::uint32_t {
    kTextNotEnoughGold = 3,
    kTextCancel = 98,
    kTextBreeding = 139,
    kTextInjectTitle = 143,
    kTextMate = 144,
    kTextLastMating = 145,
    kTextBreedQuestion = 146,
    kTextNoMatings = 147,
    kTextNoPartner = 148,
    kTextBadPair = 149,
    kTextOtherSpecies = 150,
    kTextStillEgg = 151,
    kTextNotEnoughCash = 152,
    kTextNoRoom = 153,
    kTextNothingChanges = 158,
    kTextHabitatFull = 159,
    kTextCannotMate = 160,
    kTextSpecialMate = 2333,
};

bool SetBarDrawn(bool drawn)
{
    return Manager().SetButtonBarVisible(drawn);
}

// Centred text on a button: horizontally, at `y` (or centred vertically when y < 0).
void CentreText(cButton& button, const std::u16string& text, std::int32_t y)
{
    const std::int32_t x = (std::int32_t(button.GetWidth()) - button.MeasureText(text)) / 2;
    const std::int32_t top = y >= 0 ? y : (std::int32_t(button.GetHeight()) - button.GetLineHeight()) / 2;
    button.DrawTextW(x, top, text, kBlack, true, true);
}

} // namespace

// ---- What both popups share.

bool cPetMenu::InitPopup(cStaticText& popup, std::int32_t fontSize)
{
    const LogicalSize& screen = LogicalScreenSize();
    if (!popup.Create(m_renderer, 1, 1) || !popup.SetImageFile(0, kPopupBack) ||
        !popup.LoadFont(Game().GetFontFile(1, 0), fontSize)) {
        return false;
    }
    popup.SizeToImage();
    const std::uint32_t height = popup.GetHeight();
    popup.SetSize(screen.width, height);
    popup.SetPosition(0, std::int32_t(screen.height) - std::int32_t(height));
    popup.SetTextStyle(kTextShadow);
    popup.SetOutlineColor(kBlack);
    Show(popup, false);
    return true;
}

bool cPetMenu::InitPopupButton(cButton& button, const char16_t* image, std::int32_t fontSize, const char16_t* sound)
{
    if (!button.Create(m_renderer, 1, 1) || !button.SetImageFile(0, image) ||
        !button.LoadFont(Game().GetFontFile(1, 0), fontSize)) {
        return false;
    }
    button.SizeToImage();
    button.SetTextStyle(kTextShadow);
    button.SetOutlineColor(0x40000000u);
    if (cSoundFactory* sounds = Manager().Sounds()) {
        button.SetSound(kControlPressed, sound, sounds);
    }
    Show(button, false);
    return true;
}

bool cPetMenu::InitPopups()
{
    if (!InitPopup(breedPopup, 20) || !InitPopup(injectPopup, 22)) {
        return false;
    }
    const std::u16string injectTitle = PetScreenText(kTextInjectTitle);
    injectPopup.DrawTextW(12, 12, injectTitle, 0xFFFFFFFFu, true, true);
    if (!InitPopupButton(breedButtons[kSpecialMating], kPopupButtons[0], 14, kPetScreenSelectSound) ||
        !InitPopupButton(breedButtons[kNormalMating], kPopupButtons[1], 14, kPetScreenSelectSound) ||
        !InitPopupButton(breedButtons[kBreedCancel], kPopupButtons[2], 20, kPetScreenPrevSound) ||
        !InitPopupButton(injectButtons[kInjectButton], kPopupButtons[1], 14, kPetScreenSelectSound) ||
        !InitPopupButton(injectButtons[kInjectCancel], kPopupButtons[2], 20, kPetScreenPrevSound)) {
        return false;
    }
    // The pair stands 24 units left of the popup's centre (96, not 48, in the sum).
    const auto place = [](cStaticText& popup, cButton& first, cButton& second) {
        const auto w1 = std::int32_t(first.GetWidth());
        const auto w2 = std::int32_t(second.GetWidth());
        const std::int32_t x = (std::int32_t(popup.GetWidth()) - w1 - w2 - 96) / 2;
        const std::int32_t bottom = popup.GetY() + std::int32_t(popup.GetHeight()) - 4;
        first.SetPosition(popup.GetX() + x, bottom - std::int32_t(first.GetHeight()));
        second.SetPosition(popup.GetX() + x + w1 + 48, bottom - std::int32_t(second.GetHeight()));
    };
    place(breedPopup, breedButtons[kNormalMating], breedButtons[kBreedCancel]);
    // The special mating stands left of the normal one, the same gap apart.
    cButton& special = breedButtons[kSpecialMating];
    special.SetPosition(breedButtons[kNormalMating].GetX() - 48 - std::int32_t(special.GetWidth()),
                        breedButtons[kNormalMating].GetY());
    place(injectPopup, injectButtons[kInjectButton], injectButtons[kInjectCancel]);
    for (auto* arrows : {&breedArrows, &injectArrows}) {
        for (std::size_t i = 0; i < arrows->size(); ++i) {
            cImageBox& arrow = (*arrows)[i];
            if (!arrow.Create(m_renderer, 1, 1) || !arrow.SetImageFile(0, kArrowImage)) {
                return false;
            }
            arrow.SizeToImage();
            if (i == 0) {
                arrow.FlipHorizontal();
            }
            Show(arrow, false);
        }
    }
    return true;
}

void cPetMenu::ShowPopup(cStaticText& popup, std::array<cImageBox, 2>& arrows, cButton* buttons, std::size_t count,
                         bool show)
{
    Show(popup, show);
    for (cImageBox& arrow : arrows) {
        Show(arrow, show);
    }
    for (std::size_t i = 0; i < count; ++i) {
        Show(buttons[i], show);
    }
}

bool cPetMenu::FillSlot(cPetButton& slot, std::uint32_t dragonId, std::int32_t buildMode, bool withName)
{
    slot.SetPetId(dragonId);
    if (!slot.SetFromUserPet(dragonId, buildMode)) {
        return false;
    }
    if (!withName) {
        slot.Label().EraseText();
        return true;
    }
    DragonInfo dragon;
    if (ClientPlayer().GetDragonInfo(dragonId, dragon)) {
        // The slot is narrower than a list button: a name is cut to what its
        // face draws inside the slot, whatever the language.
        std::u16string name = dragon.name;
        cStaticText& label = slot.Label();
        EllipsizeTextToPlate(label, name, std::int32_t(slot.GetWidth()) - 8, std::int32_t(slot.GetHeight()));
        const std::int32_t x = (std::int32_t(slot.GetWidth()) - label.MeasureText(name)) / 2;
        const std::int32_t y = std::int32_t(slot.GetHeight()) - label.GetLineHeight() - 6;
        slot.SetLabelText(x, y, name, 0xFFFFFFFFu, true);
    }
    return true;
}

bool cPetMenu::MakePopupSlots(std::array<std::unique_ptr<cPetButton>, 3>& slots, const cStaticText& popup)
{
    const std::string font = Game().GetFontFile(1, 0);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        auto slot = std::make_unique<cPetButton>();
        if (!slot->Create(m_renderer, 1, 1) ||
            !slot->SetImageFile(0, i == kSlotResult ? kResultSlotImage : kSlotImage)) {
            return false;
        }
        slot->SizeToImage();
        slot->SetSize(slot->GetWidth(), slot->GetHeight());
        slot->SetThumbnailSize(std::int32_t(slot->GetWidth()) - 4, std::int32_t(slot->GetHeight()) - 4);
        if (!slot->Label().LoadFont(font, 15)) {
            return false;
        }
        slot->Label().SetTextStyle(kTextOutline);
        slot->Label().SetOutlineColor(kBlack);
        slot->SetThumbnailScale(0.6f, 0.6f);
        slot->SetThumbnailOffset(0, -8);
        if (cSoundFactory* sounds = Manager().Sounds()) {
            slot->SetSound(kControlPressed, kSlotSound, sounds);
        }
        slot->SetDepth(popup.GetDepth() + 1);
        slots[i] = std::move(slot);
    }
    slots[kSlotFirst]->Select(true);
    // The result slot centred 16 below the popup's top, the arrows beside it
    // and the parents beyond them, each overlapping its arrow by one.
    cPetButton& result = *slots[kSlotResult];
    const std::int32_t top = popup.GetY() + 16;
    const std::int32_t rx = popup.GetX() + (std::int32_t(popup.GetWidth()) - std::int32_t(result.GetWidth())) / 2;
    result.SetPosition(rx, top);
    std::array<cImageBox, 2>& arrows = &popup == &breedPopup ? breedArrows : injectArrows;
    const std::int32_t arrowY = top + (std::int32_t(result.GetHeight()) - std::int32_t(arrows[0].GetHeight())) / 2;
    arrows[0].SetPosition(rx - std::int32_t(arrows[0].GetWidth()), arrowY);
    arrows[1].SetPosition(rx + std::int32_t(result.GetWidth()), arrowY);
    slots[kSlotFirst]->SetPosition(arrows[0].GetX() - std::int32_t(slots[kSlotFirst]->GetWidth()) + 1, top);
    slots[kSlotPartner]->SetPosition(arrows[1].GetX() + std::int32_t(arrows[1].GetWidth()) - 1, top);
    return true;
}

bool cPetMenu::BackToBrowse(std::uint32_t select)
{
    petList.FilterHatched(true);
    const std::int32_t perPage = petList.pageList.GetRowCount() * petList.pageList.GetColumnCount();
    savedPage = std::clamp(savedPage, 0, std::max(perPage - 1, 0));
    petList.SetDeckPage(savedPage);
    petList.SelectPet(select);
    petList.ShowSelectedDetail();
    UpdateBarForSelection(true);
    SetBarDrawn(true);
    mode = kModeBrowse;
    return true;
}

// ---- Breeding.

bool cPetMenu::OpenBreedPopup()
{
    SetBarDrawn(false);
    petList.active = 0;
    petList.ResetButtons();
    ShowPopup(breedPopup, breedArrows, breedButtons.data(), breedButtons.size(), true);
    if (!MakePopupSlots(breedPetButtons, breedPopup)) {
        return false;
    }
    FillSlot(*breedPetButtons[kSlotFirst], dragonA, 0, true);
    FillSlot(*breedPetButtons[kSlotResult], dragonA, 1, false);
    cPetButton& partner = *breedPetButtons[kSlotPartner];
    if (partnerChosen != 0) {
        FillSlot(partner, dragonB, 0, true);
    } else {
        partner.SetImageFile(0, kEmptySlotImage);
    }
    breedPopup.EraseText();
    const std::u16string title = PetScreenText(kTextBreeding);
    // At the left like the injection popup's title: centred, the outcome slot would cover it.
    breedPopup.DrawTextW(12, 12, title, 0xFFFFFFFFu, true, true);
    Show(dimBox, partnerChosen == 0);

    cPlayer& player = ClientPlayer();
    PetInfo info;
    std::uint16_t type = 0;
    player.GetDragonType(dragonA, type);
    Game().GetPetInfo(type, info);
    cButton& mate = breedButtons[kNormalMating];
    mate.EraseText();
    mate.SetFontSize(14);
    CentreText(mate, PetScreenText(kTextMate), 5);
    mate.SetFontSize(16);
    mate.DrawTextW(64, 32, FromUtf8(std::to_string(info.normal_mating_gold)), kBlack, false, true);
    cButton& cancel = breedButtons[kBreedCancel];
    cancel.EraseText();
    cancel.SetFontSize(14);
    CentreText(cancel, PetScreenText(kTextCancel), -1);

    // The special mating is paid in cash (and gold); its button shows the cash.
    cButton& special = breedButtons[kSpecialMating];
    special.EraseText();
    special.SetFontSize(14);
    CentreText(special, PetScreenText(kTextSpecialMate), 5);
    special.SetFontSize(16);
    special.DrawTextW(64, 32, FromUtf8(std::to_string(info.special_mating_cash)), kBlack, false, true);

    special.SetEnable(partnerChosen != 0 && player.GetUserInfo().cash >= info.special_mating_cash);
    mate.SetEnable(partnerChosen != 0 && player.GetPlayerInfo().gold >= info.normal_mating_gold);
    Manager().SwitchBarGroup(kGroupBreedPopup);
    return true;
}

void cPetMenu::CloseBreedPopup()
{
    for (auto& slot : breedPetButtons) {
        slot.reset();
    }
    Show(dimBox, false);
    petList.active = 1;
    ShowPopup(breedPopup, breedArrows, breedButtons.data(), breedButtons.size(), false);
    petList.ShowBreedingPreview(false, std::int32_t(breedPopup.GetHeight()), nullptr, nullptr);
}

bool cPetMenu::UpdateBreedPopup()
{
    cPlayer& player = ClientPlayer();
    const bool specialMating = breedButtons[kSpecialMating].GetState() == kControlClicked;
    if (specialMating || breedButtons[kNormalMating].GetState() == kControlClicked) {
        std::int16_t countA = 0;
        std::int16_t countB = 0;
        if (!player.GetDragonMatingCount(dragonA, countA) ||
            (partnerChosen != 0 && !player.GetDragonMatingCount(dragonB, countB))) {
            return false;
        }
        const bool last = countA == 1 || countB == 1;
        if (ShowMessageBox(PetScreenText(last ? kTextLastMating : kTextBreedQuestion), 1, 0xFFFFFFFFu) != 0) {
            return true;
        }
        std::uint16_t typeA = 0;
        std::uint16_t typeB = 0;
        std::uint8_t hatchedA = 0;
        std::uint8_t hatchedB = 0;
        PetInfo info;
        if (countA < 1 || (partnerChosen != 0 && countB < 1)) {
            ShowText(kTextNoMatings);
        } else if (partnerChosen == 0) {
            ShowText(kTextNoPartner);
        } else if (dragonA == dragonB || !player.GetDragonType(dragonA, typeA) ||
                   !player.GetDragonType(dragonB, typeB)) {
            ShowText(kTextBadPair);
        } else if (typeA != typeB) {
            ShowText(kTextOtherSpecies);
        } else if (!player.IsDragonHatching(dragonA, hatchedA) || !player.IsDragonHatching(dragonB, hatchedB) ||
                   hatchedA == 0 || hatchedB == 0) {
            ShowText(kTextStillEgg);
        } else if (!Game().GetPetInfo(typeA, info) ||
                   player.GetPlayerInfo().gold < (specialMating ? info.special_mating_gold : info.normal_mating_gold)) {
            ShowText(kTextNotEnoughGold);
        } else if (player.GetUserInfo().cash < (specialMating ? info.special_mating_cash : info.normal_mating_cash)) {
            ShowText(kTextNotEnoughCash);
        } else {
            std::uint32_t habitat = 0;
            std::vector<std::uint16_t> free;
            if (!player.GetUserDragonHabitatID(dragonA, habitat) || !player.GetDragonHabitatEmptyList(habitat, free)) {
                return false;
            }
            if (free.empty()) {
                ShowText(kTextNoRoom);
            } else {
                matingType = specialMating ? Msg::CreatePetReq::kSpecial : Msg::CreatePetReq::kNormal;
                if (RequestCreatePet()) {
                    mode = kModeBreedReply;
                }
            }
        }
        return true;
    }
    if (breedButtons[kBreedCancel].GetState() == kControlClicked) {
        CloseBreedPopup();
        return BackToBrowse(dragonA);
    }
    cPetButton* partner = breedPetButtons[kSlotPartner].get();
    if (partner != nullptr && (partner->GetState() == kControlSelected || partner->GetState() == kControlClicked)) {
        std::int32_t candidates = 0;
        petList.CountSameTypeHatched(dragonA, candidates);
        if (candidates == 0) {
            ShowText(kTextNoPartner);
            return true;
        }
        std::uint16_t type = 0;
        ClientPlayer().GetDragonType(dragonA, type);
        Show(dimBox, false);
        petList.active = 1;
        ShowPopup(breedPopup, breedArrows, breedButtons.data(), breedButtons.size(), false);
        for (auto& slot : breedPetButtons) {
            slot.reset();
        }
        SetBarDrawn(true);
        petList.ShowBreedingPreview(false, std::int32_t(breedPopup.GetHeight()), nullptr, nullptr);
        petList.FilterByType(type);
        petList.RemovePetFromList(dragonA);
        Manager().SwitchBarGroup(kGroupPartner);
        SetPetBarButton(kGroupPartner, kKeyConfirm, false);
        mode = kModePartnerChoice;
    }
    return true;
}

// The second dragon of a pairing, picked from the list under the bar group:
// true once the player confirmed or cancelled, with both parents read when
// one was chosen.
bool cPetMenu::ChooseSecondDragon(std::int32_t group)
{
    cGameStateManager& manager = Manager();
    cPlayer& player = ClientPlayer();
    if (petList.detailShown != 0) {
        dragonB = petList.selectedPetId;
        SetPetBarButton(group, kKeyConfirm, true);
        return false;
    }
    const bool confirm = manager.IsBarButtonClicked(group, kKeyConfirm);
    const bool cancel = !confirm && manager.IsBarButtonClicked(group, kKeyCancel);
    if (!confirm && !cancel) {
        return false;
    }
    if (confirm) {
        partnerChosen = 1;
        dragonB = petList.selectedPetId;
    } else {
        savedPage = petList.pageList.GetCurrentPage();
    }
    petList.HideDetail();
    if (partnerChosen != 0) {
        player.GetDragonInfo(dragonA, parentInfoA);
        player.GetDragonInfo(dragonB, parentInfoB);
    }
    return true;
}

bool cPetMenu::UpdatePartnerChoice()
{
    if (!ChooseSecondDragon(kGroupPartner)) {
        return true;
    }
    if (partnerChosen != 0) {
        petList.ShowBreedingPreview(true, std::int32_t(breedPopup.GetHeight()), &parentInfoA, &parentInfoB);
    }
    Show(dimBox, false);
    if (OpenBreedPopup()) {
        mode = kModeBreedPopup;
    }
    return true;
}

bool cPetMenu::RequestCreatePet()
{
    cPlayer& player = ClientPlayer();
    player.GetDragonInfo(dragonA, parentInfoA);
    player.GetDragonInfo(dragonB, parentInfoB);
    Msg::CreatePetReq request;
    request.mating_type = matingType;
    request.female_id = dragonA;
    request.male_id = dragonB;
    cStdPacket packet(Msg::CreatePetReq::kId);
    return request.Write(packet) && Send(packet);
}

void cPetMenu::OnCreatePet(cStdPacket& packet)
{
    Msg::CreatePetAns answer;
    SetWaiting(false);
    if (const std::uint32_t code = ReadReplyCode(packet); code != 0) {
        replyResult = std::int32_t(code);
        return;
    }
    if (!answer.Read(packet)) {
        replyResult = 13;
        return;
    }
    cPlayer& player = ClientPlayer();
    firstParentId = dragonA;
    PlayerInfo info = player.GetPlayerInfo();
    info.gold = answer.gold;
    player.ApplyPlayerInfo(info);
    UserInfo user = player.GetUserInfo();
    user.cash = answer.cash;
    player.SetUserInfo(user);
    for (const DragonInfo& born : answer.born.dragons) {
        player.AddDragonInfo(born);
        dragonA = born.id;
    }
    replyResult = 0;
}

bool cPetMenu::FinishBreeding()
{
    switch (replyResult) {
    case 0: {
        DragonInfo child;
        ClientPlayer().GetDragonInfo(dragonA, child);
        petList.StartBreedingReveal(child);
        mode = kModeBreedResult;
        return true;
    }
    case 4:
        ShowText(kTextNotEnoughGold);
        break;
    case 5:
        ShowText(kTextNotEnoughCash);
        break;
    case 8:
        ShowText(kTextCannotMate);
        break;
    case 9:
        ShowText(kTextHabitatFull);
        break;
    case 11:
        ShowText(kTextRefused);
        break;
    case 14:
        ShowText(kTextNothingChanges);
        break;
    default:
        // 13 and any code the table does not name go back to the popup too.
        ShowText(kTextFailed);
        break;
    }
    mode = kModeBreedPopup;
    return true;
}

bool cPetMenu::UpdateBreedResult()
{
    cGameStateManager& manager = Manager();
    if (!petList.UpdateBreedingReveal(manager.FrameEvents(), manager.FrameEventCount())) {
        return false;
    }
    if (petList.revealRunning != 0) {
        return true;
    }
    cPlayer& player = ClientPlayer();
    // A parent whose last mating this was leaves: no motion may follow it.
    StopIdleMotion();
    for (std::uint32_t parent : {firstParentId, dragonB}) {
        std::uint8_t removed = 0;
        if (player.SubDragonMatingCount(parent, removed) && removed != 0) {
            petList.RemovePetButton(parent);
        }
    }
    CloseBreedPopup();
    petList.active = 0;
    petList.ResetButtons();
    DragonInfo child;
    if (player.GetDragonInfo(dragonA, child)) {
        newPetDialog.Show({child});
        newPetDialog.shown = 1;
        newPetDialog.active = 1;
        mode = kModeNewPet;
    } else {
        BackToBrowse(firstParentId);
    }
    manager.SetButtonBarInput(false);
    SetBarDrawn(true);
    return true;
}

bool cPetMenu::FinishNewPet()
{
    if (newPetDialog.closed == 0) {
        return true;
    }
    newPetDialog.shown = 0;
    newPetDialog.active = 0;
    petList.AddPetButton(dragonA);
    petList.FilterHatched(true);
    UpdateBarForSelection(false);
    Manager().SetButtonBarInput(true);
    mode = kModeBrowse;
    ShowMainBarGroup();
    petList.active = 1;
    petList.SelectPet(dragonA);
    petList.ShowSelectedDetail();
    UpdateBarForSelection(true);
    return true;
}

} // namespace Lumra
