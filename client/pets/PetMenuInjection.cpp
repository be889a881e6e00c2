// The pet menu's DNA injection: the popup with its preview, the donor choice,
// the request and its reply.

#include "client/core/ReadReply.h"

#include "client/core/ScreenKit.h"
#include "client/core/RefusalTexts.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/pets/PetButton.h"
#include "client/pets/PetMenu.h"
#include "client/pets/PetMenuTexts.h"
#include "client/pets/PetScreens.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/StringUtil.h"
#include "framework/Text.h"
#include "gamedata/GameManager.h"
#include "gamedata/messages/InjectionMessages.h"
#include "ui/ButtonBar.h"

#include <algorithm>
#include <string>

namespace Lumra {
namespace {

// Lets one dragon receive genes from another, which is used up in the process. OpenInjectPopup
// fills the popup for dragonA and, once a donor is in dragonB, adds the price and a preview of the
// resulting dragon. UpdateInjectPopup asks and checks, RequestDnaInjection sends the pair,
// OnDnaInjection applies the answer to the player model and the list, and FinishInjection closes
// the popup or returns to it after a refusal. The price comes from InjectionPrice at each stage,
// so the button, the question and the gold check agree.
constexpr char16_t kInjectionButtons[2][48] = {u"ResourceFiles/PetMenu/habitat_popup_button2.lsf",
                                               u"ResourceFiles/PetMenu/habitat_popup_button3.lsf"};
constexpr std::uint32_t kInjectionBlack = 0xFF000000u;

// The target's habitat has a free place once the donor has gone: a donor
// living beside the target frees its own.
bool TargetHasRoom(std::uint32_t target, std::uint32_t donor)
{
    cPlayer& player = ClientPlayer();
    std::uint32_t habitat = 0;
    std::uint32_t donorHabitat = 0;
    std::vector<std::uint16_t> free;
    if (!player.GetUserDragonHabitatID(target, habitat) || !player.GetDragonHabitatEmptyList(habitat, free)) {
        // A habitat that cannot be found or listed counts as having no room.
        return false;
    }
    // With the target in a full habitat 3, a donor also living in 3 gives true and a donor living
    // in 4 gives false. The donor's habitat is looked up only when no place is free.
    return !free.empty() || (player.GetUserDragonHabitatID(donor, donorHabitat) && donorHabitat == habitat);
}

// Reply codes missing from this table are shown by FinishInjection as kTextFailed.
constexpr RefusalText kInjectionRefusals[] = {
    {4, PetMenuText::kNotEnoughGold},
    {5, PetMenuText::kNotEnoughCash},
    {14, PetMenuText::kNothingChanges},
};

} // namespace

// The same record as the breeding popup's, with two buttons: cancel is the last here too, at index
// 1, where UpdatePairPopup expects it. The candidates are injection donors instead of hatched
// dragons of one species.
const PetPairPolicy cPetMenu::kInjectionPair = {
    .titleFontSize = 22,
    .titleText = PetMenuText::kInjectTitle,
    .buttons = {{{kInjectionButtons[0], 14, kPetScreenSelectSound}, {kInjectionButtons[1], 20, kPetScreenPrevSound}}},
    .buttonCount = 2,
    .popupMode = kModeInjectPopup,
    .choiceMode = kModeDonorChoice,
    .popupGroup = kGroupInjectPopup,
    .choiceGroup = kGroupDonor,
    .noCandidatesText = PetMenuText::kNoCandidates,
    .countCandidates = &cPetSelectView::CountInjectionDonors,
    .filterCandidates = &cPetSelectView::FilterInjectionDonors,
    .preview = &cPetSelectView::ShowInjectionPreview,
};

// Adds up the gold of the target species' entries that name the donor's species. With entries (7,
// 300), (9, 50) and (7, 200) and a donor of type 7, the price is 500. No such entry is still a
// success, with matched false and price 0; false means a dragon or the table could not be read,
// and then price and matched are left untouched.
bool cPetMenu::InjectionPrice(std::uint32_t target, std::uint32_t donor, std::int64_t& price, bool& matched,
                              std::vector<InjectionEntry>* entries)
{
    cPlayer& player = ClientPlayer();
    std::uint16_t targetType = 0;
    std::uint16_t donorType = 0;
    std::vector<InjectionEntry> list;
    if (!player.GetDragonType(target, targetType) || !player.GetDragonType(donor, donorType) ||
        !Game().GetInjectionInfo(targetType, list)) {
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
        // Entries are appended without clearing the vector first, so the caller hands in an empty
        // one. Callers that need only the price pass null.
        if (entries != nullptr) {
            entries->push_back(entry);
        }
    }
    return true;
}

// The question with what the injection costs, once a donor is chosen.
std::u16string cPetMenu::InjectQuestion()
{
    std::u16string question = TextOf(PetMenuText::kInjectQuestion);
    std::int64_t price = 0;
    bool matched = false;
    // The click handler asks before it checks for a donor, so the question must also work without
    // one, or without a matching entry; it then carries no price.
    if (partnerChosen != 0 && InjectionPrice(dragonA, dragonB, price, matched, nullptr) && matched) {
        question += u'\n' + FilledText(PetMenuText::kGoldPrice, FormatThousands(price));
    }
    return question;
}

bool cPetMenu::OpenInjectPopup()
{
    if (!ShowPairPopup(injection)) {
        return false;
    }
    // Laid out as the mating button: the caption centred on top, the price beside the coin.
    cButton& inject = injection.Button(kInjectButton);
    inject.EraseText();
    inject.SetFontSize(14);
    injection.CentreCaption(kInjectButton, TextOf(PetMenuText::kInject), 5);
    inject.SetFontSize(16);
    injection.Button(kInjectCancel).EraseText();
    injection.CentreCaption(kInjectCancel, TextOf(PetMenuText::kCancel), -1);
    // This is only the starting state: too little gold or a habitat without room disables the
    // button again further down.
    inject.SetEnable(partnerChosen != 0);
    bool ok = true;
    if (partnerChosen != 0) {
        std::int64_t price = 0;
        bool matched = false;
        // The entries that made up the price also go to GetInjectionGenome, so the preview shows
        // exactly what is being paid for.
        std::vector<InjectionEntry> entries;
        if (!InjectionPrice(dragonA, dragonB, price, matched, &entries)) {
            ok = false;
        } else {
            inject.DrawTextW(64, 31, FormatThousands(price), kInjectionBlack, false, true);
            // Having exactly the price is enough: at 500, the button is disabled with 499 gold and
            // stays enabled with 500.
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
                cPetButton& result = *injection.Slot(kSlotResult);
                result.SetPetId(dragonA);
                result.EraseLabel();
                if (!result.SetFromDna(0, &preview, type, 2)) {
                    ok = false;
                }
            } else {
                ok = false;
            }
        }
    } else {
        // Without a donor there is no price yet, so a dash stands in its place.
        inject.DrawTextW(64, 31, u"-", kInjectionBlack, false, true);
    }
    Manager().SwitchBarGroup(kGroupInjectPopup);
    // A target whose habitat has no free place, even with the donor gone,
    // cannot take the injection: said with the preview, before any question
    // is asked.
    if (partnerChosen != 0 && !TargetHasRoom(dragonA, dragonB)) {
        // This comes last so that nothing above can enable the button again.
        inject.SetEnable(false);
        ShowText(PetMenuText::kNoRoom);
    }
    return ok;
}

// Handles one frame of the popup. The question comes first and the checks follow a yes, each
// refusal leaving the popup open; clicks on cancel or the donor slot go to UpdatePairPopup.
bool cPetMenu::UpdateInjectPopup()
{
    cPlayer& player = ClientPlayer();
    if (injection.Clicked(kInjectButton)) {
        if (ShowMessageBox(InjectQuestion(), 1, 0xFFFFFFFFu) != 0) {
            return true;
        }
        if (partnerChosen == 0) {
            ShowText(PetMenuText::kNoDonor);
            return true;
        }
        // Both ids are looked up again because a dragon may have left the player model since it
        // was chosen.
        if (dragonA == dragonB || !player.CheckDragonID(dragonA) || !player.CheckDragonID(dragonB)) {
            ShowText(PetMenuText::kBadPair);
            return true;
        }
        std::int64_t price = 0;
        bool matched = false;
        // The price is worked out afresh for the gold check below instead of being remembered from
        // the popup.
        if (!InjectionPrice(dragonA, dragonB, price, matched, nullptr)) {
            return false;
        }
        std::uint8_t hatchedA = 0;
        std::uint8_t hatchedB = 0;
        // As no matching entry means a price of 0, the gold check alone would let such a pair
        // through; this test has to stand before it.
        if (!matched) {
            ShowText(PetMenuText::kNothingToGive);
        } else if (!player.IsDragonHatching(dragonA, hatchedA) || !player.IsDragonHatching(dragonB, hatchedB) ||
                   hatchedA == 0 || hatchedB == 0) {
            ShowText(PetMenuText::kStillEgg);
        } else if (player.GetPlayerInfo().gold < price) {
            ShowText(PetMenuText::kNotEnoughGold);
        } else if (!TargetHasRoom(dragonA, dragonB)) {
            // The popup already disables its button for this case, but the room is checked again
            // right before sending. The mode changes only if the request went out.
            ShowText(PetMenuText::kNoRoom);
        } else if (RequestDnaInjection()) {
            mode = kModeInjectReply;
        }
        return true;
    }
    return UpdatePairPopup(injection);
}

// The roles are fixed by the order of choice: the first dragon receives and the second gives.
bool cPetMenu::RequestDnaInjection()
{
    Msg::DNAInjectionReq request;
    request.receiver_id = dragonA;
    request.donor_id = dragonB;
    return Send(request);
}

void cPetMenu::OnDnaInjection(cStdPacket& packet)
{
    // The donor's button is removed below, so no idle motion may still be running on it.
    StopIdleMotion();
    Msg::DNAInjectionAns answer;
    SetWaiting(false);
    replyResult = std::int32_t(ReadReply(packet, answer));
    // A refusal leaves gold, donor and target as they were; FinishInjection shows the reason.
    if (replyResult != 0) {
        return;
    }
    cPlayer& player = ClientPlayer();
    KeepGold(answer.gold);
    // Whatever the player model lacks, the screen goes on: the gold is paid
    // and the donor is gone on the server.
    if (answer.success != 0) {
        // Only an injection that took changes the target. The gold above and the donor below are
        // settled in both cases.
        player.SetDragonGenome(dragonA, answer.genome);
        player.SetDragonStatus(dragonA, answer.status);
        std::vector<DragonSkill> skills;
        // The message has its own skill type, so each skill is copied field by field into the
        // model's type, and the finished list is handed over in one call.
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
    // The donor leaves the player model first and then the list, so the two agree again before the
    // target's button is redrawn.
    player.DeleteDragon(dragonB);
    petList.RemovePetButton(dragonB);
    // The target's button shows its new genes from the player's own record.
    if (std::uint16_t type = 0; player.GetDragonType(dragonA, type)) {
        petList.SetPetOnButtonById(dragonA, nullptr, type, 0, false, nullptr, nullptr, nullptr);
    }
    ShowText(answer.success != 0 ? PetMenuText::kTook : PetMenuText::kDidNotTake);
    // Zero means the request was answered, not that the injection took: FinishInjection closes the
    // popup after both outcomes, and the text above tells them apart.
    replyResult = 0;
}

// After a refusal the popup is still open with the same pair, so only the mode is set back. After
// an answer the popup is closed, and the list returns with the target selected.
bool cPetMenu::FinishInjection()
{
    if (replyResult != 0) {
        ShowText(RefusalTextOf(replyResult, kInjectionRefusals, kTextFailed));
        mode = kModeInjectPopup;
        return true;
    }
    ClosePairPopup(injection);
    petList.SetDeckPage(savedPage);
    petList.FilterHatched(true);
    // The bar is updated without a selection first and again with one after SelectPet, once the
    // main group is back.
    UpdateBarForSelection(false);
    Manager().SetButtonBarVisible(true);
    ShowMainBarGroup();
    petList.SelectPet(dragonA);
    petList.ShowSelectedDetail();
    UpdateBarForSelection(true);
    mode = kModeBrowse;
    return true;
}

} // namespace Lumra
