// The pet menu's DNA injection: the popup with its preview, the donor choice,
// the request and its reply.

#include "client/core/ReadReply.h"

#include "client/core/ScreenKit.h"
#include "client/core/RefusalTexts.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/pets/PetButton.h"
#include "client/pets/PetMenu.h"
#include "client/pets/PetScreens.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/Text.h"
#include "gamedata/GameManager.h"
#include "gamedata/messages/InjectionMessages.h"
#include "ui/ButtonBar.h"

#include <algorithm>
#include <string>

namespace Lumra {
namespace {

constexpr char16_t kEmptySlotImage[] = u"ResourceFiles/PetMenu/habitat_combine_1_2.lsf";

enum : std::uint32_t {
    kTextNotEnoughGold = 3,
    kTextCancel = 98,
    kTextNoDonor = 148,
    kTextBadPair = 149,
    kTextStillEgg = 151,
    kTextNotEnoughCash = 152,
    kTextNoRoom = 153,
    kTextInject = 154,
    kTextInjectQuestion = 155,
    kTextNothingToGive = 156,
    kTextNoCandidates = 157,
    kTextNothingChanges = 158,
    kTextTook = 163,
    kTextDidNotTake = 164,
};

} // namespace

bool cPetMenu::InjectionPrice(std::uint32_t target, std::uint32_t donor, std::int64_t& price, bool& matched,
                              std::vector<InjectionEntry>* entries)
{
    cPlayer& player = ClientPlayer();
    std::uint16_t targetType = 0;
    std::uint16_t donorType = 0;
    std::vector<InjectionEntry> list;
    if (!player.GetDragonType(target, targetType) || !player.GetDragonType(donor, donorType) ||
        !cSingleTone<cGameManager>::GetInstance()->GetInjectionInfo(targetType, list)) {
        return false;
    }
    price = 0;
    matched = false;
    for (const InjectionEntry& entry : list) {
        if (entry.injection_id != donorType) {
            continue;
        }
        matched = true;
        price += entry.gold_cost;
        if (entries != nullptr) {
            entries->push_back(entry);
        }
    }
    return true;
}

bool cPetMenu::OpenInjectPopup()
{
    Manager().SetButtonBarVisible(false);
    petList.active = 0;
    petList.ResetButtons();
    ShowPopup(injectPopup, injectArrows, injectButtons.data(), injectButtons.size(), true);
    if (!MakePopupSlots(injectPetButtons, injectPopup)) {
        return false;
    }
    FillSlot(*injectPetButtons[kSlotFirst], dragonA, 0, true);
    cPetButton& donor = *injectPetButtons[kSlotPartner];
    if (partnerChosen != 0) {
        FillSlot(donor, dragonB, 0, true);
    } else {
        donor.SetImageFile(0, kEmptySlotImage);
    }
    Show(dimBox, partnerChosen == 0);
    cButton& inject = injectButtons[kInjectButton];
    inject.EraseText();
    inject.SetFontSize(14);
    inject.DrawTextW(11, 10, PetScreenText(kTextInject), kBlack, true, true);
    cButton& cancel = injectButtons[kInjectCancel];
    cancel.EraseText();
    const std::u16string cancelText = PetScreenText(kTextCancel);
    cancel.DrawTextW((std::int32_t(cancel.GetWidth()) - cancel.MeasureText(cancelText)) / 2,
                     (std::int32_t(cancel.GetHeight()) - cancel.GetLineHeight()) / 2, cancelText, kBlack, true, true);
    inject.SetEnable(partnerChosen != 0);
    bool ok = true;
    if (partnerChosen != 0) {
        std::int64_t price = 0;
        bool matched = false;
        std::vector<InjectionEntry> entries;
        if (!InjectionPrice(dragonA, dragonB, price, matched, &entries)) {
            ok = false;
        } else {
            inject.DrawTextW(64, 42, FromUtf8(std::to_string(price)), kBlack, false, true);
            if (ClientPlayer().GetPlayerInfo().gold < price) {
                inject.SetEnable(false);
            }
            DnaRecord preview;
            std::uint16_t type = 0;
            ClientPlayer().GetDragonType(dragonA, type);
            if (ClientPlayer().GetInjectionGenome(dragonA, dragonB, entries, preview)) {
                // The genes the listed loci would give, drawn as a grown dragon.
                // Like the breeding popup's egg, the slot takes the target's id
                // first: a slot without one stays empty.
                cPetButton& result = *injectPetButtons[kSlotResult];
                result.SetPetId(dragonA);
                if (!result.SetFromDna(0, &preview, type, 2)) {
                    ok = false;
                }
                result.Label().EraseText();
            } else {
                ok = false;
            }
        }
    } else {
        inject.DrawTextW(64, 42, u"-", kBlack, false, true);
    }
    Manager().SwitchBarGroup(kGroupInjectPopup);
    return ok;
}

void cPetMenu::CloseInjectPopup()
{
    for (auto& slot : injectPetButtons) {
        slot.reset();
    }
    Show(dimBox, false);
    petList.active = 1;
    ShowPopup(injectPopup, injectArrows, injectButtons.data(), injectButtons.size(), false);
    petList.ShowInjectionPreview(false, std::int32_t(injectPopup.GetHeight()), nullptr, nullptr);
}

bool cPetMenu::UpdateInjectPopup()
{
    cPlayer& player = ClientPlayer();
    if (injectButtons[kInjectButton].GetState() == kControlClicked) {
        if (ShowMessageBox(PetScreenText(kTextInjectQuestion), 1, 0xFFFFFFFFu) != 0) {
            return true;
        }
        if (partnerChosen == 0) {
            ShowText(kTextNoDonor);
            return true;
        }
        if (dragonA == dragonB || !player.CheckDragonID(dragonA) || !player.CheckDragonID(dragonB)) {
            ShowText(kTextBadPair);
            return true;
        }
        std::int64_t price = 0;
        bool matched = false;
        if (!InjectionPrice(dragonA, dragonB, price, matched, nullptr)) {
            return false;
        }
        std::uint8_t hatchedA = 0;
        std::uint8_t hatchedB = 0;
        std::uint32_t habitat = 0;
        std::vector<std::uint16_t> free;
        if (!matched) {
            ShowText(kTextNothingToGive);
        } else if (!player.IsDragonHatching(dragonA, hatchedA) || !player.IsDragonHatching(dragonB, hatchedB) ||
                   hatchedA == 0 || hatchedB == 0) {
            ShowText(kTextStillEgg);
        } else if (player.GetPlayerInfo().gold < price) {
            ShowText(kTextNotEnoughGold);
        } else if (!player.GetUserDragonHabitatID(dragonA, habitat) ||
                   !player.GetDragonHabitatEmptyList(habitat, free) || free.empty()) {
            ShowText(kTextNoRoom);
        } else if (RequestDnaInjection()) {
            mode = kModeInjectReply;
        }
        return true;
    }
    if (injectButtons[kInjectCancel].GetState() == kControlClicked) {
        CloseInjectPopup();
        return BackToBrowse(dragonA);
    }
    cPetButton* donor = injectPetButtons[kSlotPartner].get();
    if (donor != nullptr && (donor->GetState() == kControlSelected || donor->GetState() == kControlClicked)) {
        std::int32_t candidates = 0;
        petList.CountInjectionDonors(dragonA, candidates);
        if (candidates == 0) {
            ShowText(kTextNoCandidates);
            return true;
        }
        std::uint16_t type = 0;
        player.GetDragonType(dragonA, type);
        Show(dimBox, false);
        petList.active = 1;
        ShowPopup(injectPopup, injectArrows, injectButtons.data(), injectButtons.size(), false);
        for (auto& slot : injectPetButtons) {
            slot.reset();
        }
        Manager().SetButtonBarVisible(true);
        petList.ShowInjectionPreview(false, std::int32_t(injectPopup.GetHeight()), nullptr, nullptr);
        petList.FilterInjectionDonors(type);
        petList.RemovePetFromList(dragonA);
        Manager().SwitchBarGroup(kGroupDonor);
        SetPetBarButton(kGroupDonor, kKeyConfirm, false);
        mode = kModeDonorChoice;
    }
    return true;
}

bool cPetMenu::UpdateDonorChoice()
{
    if (!ChooseSecondDragon(kGroupDonor)) {
        return true;
    }
    if (partnerChosen != 0) {
        petList.ShowInjectionPreview(true, std::int32_t(injectPopup.GetHeight()), &parentInfoA, &parentInfoB);
    }
    Show(dimBox, false);
    if (OpenInjectPopup()) {
        mode = kModeInjectPopup;
    }
    return true;
}

bool cPetMenu::RequestDnaInjection()
{
    Msg::DNAInjectionReq request;
    request.receiver_id = dragonA;
    request.donor_id = dragonB;
    cStdPacket packet(Msg::DNAInjectionReq::kId);
    return request.Write(packet) && Send(packet);
}

void cPetMenu::OnDnaInjection(cStdPacket& packet)
{
    StopIdleMotion();
    Msg::DNAInjectionAns answer;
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
    PlayerInfo info = player.GetPlayerInfo();
    info.gold = answer.gold;
    player.ApplyPlayerInfo(info);
    // Whatever the player model lacks, the screen goes on: the gold is paid
    // and the donor is gone on the server.
    if (answer.success != 0) {
        player.SetDragonGenome(dragonA, answer.genome);
        player.SetDragonStatus(dragonA, answer.status);
        std::vector<DragonSkill> skills;
        for (const Msg::InjectionSkill& s : answer.skills) {
            DragonSkill skill;
            skill.skill_id = s.skill_id;
            skill.value = s.value;
            skill.current_level = s.current_level;
            skill.is_training = s.is_training;
            skill.end_training = s.end_training;
            skill.is_learn = s.is_learn;
            skills.push_back(skill);
        }
        if (player.CheckDragonID(dragonA)) {
            player.SetDragonSkill(dragonA, skills);
        }
    }
    player.DeleteDragon(dragonB);
    petList.RemovePetButton(dragonB);
    // The target's button shows its new genes from the player's own record.
    if (std::uint16_t type = 0; player.GetDragonType(dragonA, type)) {
        petList.SetPetOnButtonById(dragonA, nullptr, type, 0, false, nullptr, nullptr, nullptr);
    }
    ShowText(answer.success != 0 ? kTextTook : kTextDidNotTake);
    replyResult = 0;
}

bool cPetMenu::FinishInjection()
{
    switch (replyResult) {
    case 0:
        CloseInjectPopup();
        petList.SetDeckPage(savedPage);
        petList.FilterHatched(true);
        UpdateBarForSelection(false);
        Manager().SetButtonBarVisible(true);
        ShowMainBarGroup();
        petList.SelectPet(dragonA);
        petList.ShowSelectedDetail();
        UpdateBarForSelection(true);
        mode = kModeBrowse;
        return true;
    case 4:
        ShowText(kTextNotEnoughGold);
        break;
    case 5:
        ShowText(kTextNotEnoughCash);
        break;
    case 11:
        ShowText(kTextRefused);
        break;
    case 14:
        ShowText(kTextNothingChanges);
        break;
    default:
        ShowText(kTextFailed);
        break;
    }
    mode = kModeInjectPopup;
    return true;
}

} // namespace Lumra
