// The pet menu's pairing popups (what breeding and injection share) and
// breeding: the partner choice, the request, the reply and the presentation
// of the egg.

#include "client/core/ReadReply.h"

#include "client/core/ScreenKit.h"
#include "client/core/RefusalTexts.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/pets/PetButton.h"
#include "client/pets/PetMenu.h"
#include "client/pets/PetMenuTexts.h"
#include "client/pets/PetScreens.h"
#include "framework/StdPacket.h"
#include "framework/StringUtil.h"
#include "framework/Text.h"
#include "gamedata/GameManager.h"
#include "gamedata/messages/MatingMessages.h"
#include "ui/ButtonBar.h"

#include <algorithm>
#include <string>

namespace Lumra {
namespace {

// Runs the two-dragon popups and carries a breeding from the popup to the new egg. StartPair opens
// a popup for dragonA; pressing its second slot leads to the list, and UpdateSecondChoice comes
// back with dragonB and partnerChosen set. UpdateBreedPopup checks the pair and sends the request,
// OnCreatePet stores the answer, and FinishBreeding, UpdateBreedResult and FinishNewPet then show
// the reveal and the new pet dialog before the list returns. The steps are tied together by mode,
// which each one moves on, and by dragonA, which means the first parent until the answer arrives
// and the newborn afterwards.
constexpr char16_t kBreedingButtons[3][48] = {u"ResourceFiles/PetMenu/habitat_popup_button1.lsf",
                                              u"ResourceFiles/PetMenu/habitat_popup_button2.lsf",
                                              u"ResourceFiles/PetMenu/habitat_popup_button3.lsf"};
constexpr std::uint32_t kBreedingBlack = 0xFF000000u;

// Pairs the reply codes of a refused breeding with the text FinishBreeding shows: code 9, for
// example, gives kHabitatFull.
constexpr RefusalText kBreedingRefusals[] = {
    {4, PetMenuText::kNotEnoughGold}, {5, PetMenuText::kNotEnoughCash},   {8, PetMenuText::kCannotMate},
    {9, PetMenuText::kHabitatFull},   {14, PetMenuText::kNothingChanges},
};

// The question with what the mating costs, as the species' row prices it.
std::u16string BreedQuestion(std::uint16_t type, bool last, bool special)
{
    std::u16string question = TextOf(last ? PetMenuText::kLastMating : PetMenuText::kBreedQuestion);
    PetInfo info;
    // A species without a row still gets its question, only without price lines.
    if (!Game().GetPetInfo(type, info)) {
        return question;
    }
    const std::int64_t gold = special ? info.special_mating_gold : info.normal_mating_gold;
    const std::int64_t cash = special ? info.special_mating_cash : info.normal_mating_cash;
    // A price of zero adds no line, so a mating that costs 1500 gold and 0 cash asks with the gold
    // line alone.
    if (gold > 0) {
        question += u'\n' + FilledText(PetMenuText::kGoldPrice, FormatThousands(gold));
    }
    if (cash > 0) {
        question += u'\n' + FilledText(PetMenuText::kCashPrice, FormatThousands(cash));
    }
    return question;
}

bool SetBarDrawn(bool drawn)
{
    return Manager().SetButtonBarVisible(drawn);
}

} // namespace

// The shared popup code reads what differs between breeding and injection from this record,
// including which list methods count, filter and preview the candidates. Cancel has to stay the
// last button, because UpdatePairPopup finds it by ButtonCount() - 1, which is index 2 here.
const PetPairPolicy cPetMenu::kBreedingPair = {
    .titleFontSize = 20,
    .titleText = PetMenuText::kBreeding,
    .buttons = {{{kBreedingButtons[0], 14, kPetScreenSelectSound},
                 {kBreedingButtons[1], 14, kPetScreenSelectSound},
                 {kBreedingButtons[2], 20, kPetScreenPrevSound}}},
    .buttonCount = 3,
    .popupMode = kModeBreedPopup,
    .choiceMode = kModePartnerChoice,
    .popupGroup = kGroupBreedPopup,
    .choiceGroup = kGroupPartner,
    .noCandidatesText = PetMenuText::kNoPartner,
    .countCandidates = &cPetSelectView::CountSameTypeHatched,
    .filterCandidates = &cPetSelectView::FilterByType,
    .preview = &cPetSelectView::ShowBreedingPreview,
};

// ---- What both popups share.

bool cPetMenu::OpenPopup(cPetPairPopup& popup)
{
    // The popup is told apart by its address, so it must be the breeding or injection member
    // itself and not a copy. The mode changes only after the opener succeeded.
    if (!(&popup == &breeding ? OpenBreedPopup() : OpenInjectPopup())) {
        return false;
    }
    mode = popup.Policy().popupMode;
    return true;
}

bool cPetMenu::StartPair(cPetPairPopup& popup)
{
    // Both are cleared before the popup opens, since ShowPairPopup fills the second slot and sets
    // the dim from them. dragonA must already hold the first dragon.
    partnerChosen = 0;
    dragonB = 0;
    OpenPopup(popup);
    return true;
}

// The popup over the list with the first dragon, and the second once chosen;
// the list waits beneath it.
bool cPetMenu::ShowPairPopup(cPetPairPopup& popup)
{
    SetBarDrawn(false);
    petList.SetActive(false);
    petList.ResetButtons();
    if (!popup.Open()) {
        return false;
    }
    cPetPairPopup::FillSlot(*popup.Slot(kSlotFirst), dragonA, 0, true);
    popup.FillSecond(dragonB, partnerChosen != 0);
    // The dim lies over the list only while there is no partner. With a pair chosen, the list's
    // preview is up instead and must not be darkened.
    Show(dimBox, partnerChosen == 0);
    return true;
}

// Undoes ShowPairPopup except for the button bar, which stays hidden: the callers here show it
// again themselves once they know which group or mode comes next.
void cPetMenu::ClosePairPopup(cPetPairPopup& popup)
{
    popup.Close();
    Show(dimBox, false);
    petList.SetActive(true);
    (petList.*popup.Policy().preview)(false, popup.Height(), nullptr, nullptr);
}

// The cancel button (the last) and the second slot, which sends the player to
// the list for the second dragon.
bool cPetMenu::UpdatePairPopup(cPetPairPopup& popup)
{
    const PetPairPolicy& policy = popup.Policy();
    if (popup.Clicked(popup.ButtonCount() - 1)) {
        ClosePairPopup(popup);
        return BackToBrowse(dragonA);
    }
    if (!popup.SecondPressed()) {
        return true;
    }
    std::int32_t candidates = 0;
    (petList.*policy.countCandidates)(dragonA, candidates);
    // With nobody to choose from, the popup stays open and the mode is unchanged, so the player
    // never lands in an empty list.
    if (candidates == 0) {
        ShowText(policy.noCandidatesText);
        return true;
    }
    std::uint16_t type = 0;
    ClientPlayer().GetDragonType(dragonA, type);
    ClosePairPopup(popup);
    SetBarDrawn(true);
    (petList.*policy.filterCandidates)(type);
    // The first dragon passes its own filter, so it is taken out afterwards; otherwise it could be
    // picked as its own partner.
    petList.RemovePetFromList(dragonA);
    Manager().SwitchBarGroup(policy.choiceGroup);
    // Confirm stays disabled until ChooseSecondDragon sees a dragon's detail, so it cannot be
    // pressed with nobody selected.
    SetPetBarButton(policy.choiceGroup, kKeyConfirm, false);
    mode = policy.choiceMode;
    return true;
}

// The second dragon of a pairing, picked from the list under the bar group:
// true once the player confirmed or cancelled, with both dragons read when
// one was chosen.
bool cPetMenu::ChooseSecondDragon(std::int32_t group)
{
    cGameStateManager& manager = Manager();
    cPlayer& player = ClientPlayer();
    if (petList.IsDetailShown()) {
        // Looking at a dragon already moves dragonB, but partnerChosen is left alone here: only
        // the confirm key turns the selection into a choice.
        dragonB = petList.SelectedPetId();
        SetPetBarButton(group, kKeyConfirm, true);
        return false;
    }
    const bool confirm = manager.IsBarButtonClicked(group, kKeyConfirm);
    // Cancel is asked only when confirm was not clicked, so one frame never yields both answers.
    const bool cancel = !confirm && manager.IsBarButtonClicked(group, kKeyCancel);
    if (!confirm && !cancel) {
        return false;
    }
    if (confirm) {
        partnerChosen = 1;
        dragonB = petList.SelectedPetId();
    } else {
        savedPage = petList.PageList().GetCurrentPage();
    }
    petList.HideDetail();
    if (partnerChosen != 0) {
        // Both records are copied now because UpdateSecondChoice passes their addresses to the
        // preview right after this returns.
        player.GetDragonInfo(dragonA, parentInfoA);
        player.GetDragonInfo(dragonB, parentInfoB);
    }
    return true;
}

// Back from the list to the popup, previewing the pair once there is one.
bool cPetMenu::UpdateSecondChoice(cPetPairPopup& popup)
{
    const PetPairPolicy& policy = popup.Policy();
    if (!ChooseSecondDragon(policy.choiceGroup)) {
        return true;
    }
    if (partnerChosen != 0) {
        (petList.*policy.preview)(true, popup.Height(), &parentInfoA, &parentInfoB);
    }
    Show(dimBox, false);
    OpenPopup(popup);
    return true;
}

// Returns from a popup to the plain list with the given dragon selected. The filter comes first,
// to undo the narrowing of a partner choice, and the selection comes before the detail and the
// bar, which are both drawn for it.
bool cPetMenu::BackToBrowse(std::uint32_t select)
{
    petList.FilterHatched(true);
    const std::int32_t perPage = petList.PageList().GetRowCount() * petList.PageList().GetColumnCount();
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
    if (!ShowPairPopup(breeding)) {
        return false;
    }
    // The child has its parents' species, so dragonA alone is enough to draw the egg, even before
    // a partner is chosen.
    cPetPairPopup::FillSlot(*breeding.Slot(kSlotResult), dragonA, 1, false);

    cPlayer& player = ClientPlayer();
    PetInfo info;
    std::uint16_t type = 0;
    player.GetDragonType(dragonA, type);
    Game().GetPetInfo(type, info);
    // Each mating's button shows its price: gold for the normal one, cash for the special one, a
    // pixel high so a thousands mark's tail stays on the plate.
    const auto price = [this](std::size_t i, std::uint32_t caption, std::int64_t amount) {
        cButton& button = breeding.Button(i);
        // The popup is opened again after each choice, so the old caption and price are erased
        // before new ones are drawn. The font size is switched between the two texts, as each is
        // drawn in the size set at that moment.
        button.EraseText();
        button.SetFontSize(14);
        breeding.CentreCaption(i, TextOf(caption), 5);
        button.SetFontSize(16);
        button.DrawTextW(64, 31, FormatThousands(amount), kBreedingBlack, false, true);
    };
    price(kNormalMating, PetMenuText::kMate, info.normal_mating_gold);
    cButton& cancel = breeding.Button(kBreedCancel);
    cancel.EraseText();
    cancel.SetFontSize(14);
    breeding.CentreCaption(kBreedCancel, TextOf(PetMenuText::kCancel), -1);
    price(kSpecialMating, PetMenuText::kSpecialMate, info.special_mating_cash);

    // Each button opens only with a partner and enough of the currency it shows: at a price of 50
    // cash, 49 leaves it disabled and 50 enables it. UpdateBreedPopup checks both currencies again
    // on the click.
    breeding.Button(kSpecialMating)
        .SetEnable(partnerChosen != 0 && player.GetUserInfo().cash >= info.special_mating_cash);
    breeding.Button(kNormalMating)
        .SetEnable(partnerChosen != 0 && player.GetPlayerInfo().gold >= info.normal_mating_gold);
    Manager().SwitchBarGroup(kGroupBreedPopup);
    return true;
}

// Handles one frame of the popup. A click on a mating button is answered completely here; anything
// else goes to UpdatePairPopup for the cancel button and the second slot.
bool cPetMenu::UpdateBreedPopup()
{
    cPlayer& player = ClientPlayer();
    const bool specialMating = breeding.Clicked(kSpecialMating);
    if (specialMating || breeding.Clicked(kNormalMating)) {
        // Both counts start at 0, so without a partner countB stays 0 and cannot trigger the
        // last-mating question below.
        std::int16_t countA = 0;
        std::int16_t countB = 0;
        if (!player.GetDragonMatingCount(dragonA, countA) ||
            (partnerChosen != 0 && !player.GetDragonMatingCount(dragonB, countB))) {
            return false;
        }
        // One parent on its final mating is enough for the warning: counts of 3 and 1 give true, 3
        // and 2 give false.
        const bool last = countA == 1 || countB == 1;
        std::uint16_t pairType = 0;
        player.GetDragonType(dragonA, pairType);
        // Any answer other than 0 drops the mating and leaves the popup as it was.
        if (ShowMessageBox(BreedQuestion(pairType, last, specialMating), 1, 0xFFFFFFFFu) != 0) {
            return true;
        }
        std::uint16_t typeA = 0;
        std::uint16_t typeB = 0;
        std::uint8_t hatchedA = 0;
        std::uint8_t hatchedB = 0;
        PetInfo info;
        // The tests run as one chain, so the player is told only the first obstacle. Later tests
        // lean on earlier ones: the prices in info are read only after GetPetInfo filled it for a
        // type both dragons share.
        if (countA < 1 || (partnerChosen != 0 && countB < 1)) {
            ShowText(PetMenuText::kNoMatings);
        } else if (partnerChosen == 0) {
            ShowText(PetMenuText::kNoPartner);
        } else if (dragonA == dragonB || !player.GetDragonType(dragonA, typeA) ||
                   !player.GetDragonType(dragonB, typeB)) {
            ShowText(PetMenuText::kBadPair);
        } else if (typeA != typeB) {
            ShowText(PetMenuText::kOtherSpecies);
        } else if (!player.IsDragonHatching(dragonA, hatchedA) || !player.IsDragonHatching(dragonB, hatchedB) ||
                   hatchedA == 0 || hatchedB == 0) {
            ShowText(PetMenuText::kStillEgg);
        } else if (!Game().GetPetInfo(typeA, info) ||
                   player.GetPlayerInfo().gold < (specialMating ? info.special_mating_gold : info.normal_mating_gold)) {
            ShowText(PetMenuText::kNotEnoughGold);
        } else if (player.GetUserInfo().cash < (specialMating ? info.special_mating_cash : info.normal_mating_cash)) {
            ShowText(PetMenuText::kNotEnoughCash);
        } else {
            // The place is looked for in the first dragon's habitat; where the partner lives does
            // not matter.
            std::uint32_t habitat = 0;
            std::vector<std::uint16_t> free;
            if (!player.GetUserDragonHabitatID(dragonA, habitat) || !player.GetDragonHabitatEmptyList(habitat, free)) {
                return false;
            }
            if (free.empty()) {
                ShowText(PetMenuText::kNoRoom);
            } else {
                // RequestCreatePet takes no arguments and reads the kind from this member, so it
                // is set before the call. The mode moves on only if the request went out;
                // otherwise the popup stays usable.
                matingType = specialMating ? Msg::CreatePetReq::kSpecial : Msg::CreatePetReq::kNormal;
                if (RequestCreatePet()) {
                    mode = kModeBreedReply;
                }
            }
        }
        return true;
    }
    return UpdatePairPopup(breeding);
}

// Sends the pair in the order it was chosen: the first dragon as the female, the second as the
// male. Both parents' records are refreshed just before.
bool cPetMenu::RequestCreatePet()
{
    cPlayer& player = ClientPlayer();
    player.GetDragonInfo(dragonA, parentInfoA);
    player.GetDragonInfo(dragonB, parentInfoB);
    Msg::CreatePetReq request;
    request.mating_type = matingType;
    request.female_id = dragonA;
    request.male_id = dragonB;
    return Send(request);
}

void cPetMenu::OnCreatePet(cStdPacket& packet)
{
    Msg::CreatePetAns answer;
    // The wait ends before the reply is read, so a refusal releases the screen too. FinishBreeding
    // then acts on replyResult.
    SetWaiting(false);
    replyResult = std::int32_t(ReadReply(packet, answer));
    if (replyResult != 0) {
        return;
    }
    cPlayer& player = ClientPlayer();
    // The loop below overwrites dragonA, while UpdateBreedResult still needs the first parent to
    // count down its matings.
    firstParentId = dragonA;
    KeepGold(answer.gold);
    // The whole record is copied and written back with only the cash changed, so its other fields
    // survive.
    UserInfo user = player.GetUserInfo();
    user.cash = answer.cash;
    player.SetUserInfo(user);
    for (const DragonInfo& born : answer.born.dragons) {
        player.AddDragonInfo(born);
        // With several newborns the last one stays in dragonA: ids 41 and 42 leave 42, which is
        // the one revealed and announced.
        dragonA = born.id;
    }
    replyResult = 0;
}

bool cPetMenu::FinishBreeding()
{
    if (replyResult == 0) {
        DragonInfo child;
        ClientPlayer().GetDragonInfo(dragonA, child);
        petList.StartBreedingReveal(child);
        mode = kModeBreedResult;
        return true;
    }
    // 13 and any code the table does not name go back to the popup too.
    ShowText(RefusalTextOf(replyResult, kBreedingRefusals, kTextFailed));
    // The popup was never closed while waiting, so setting the mode is enough to continue with the
    // same pair.
    mode = kModeBreedPopup;
    return true;
}

// Returns on each frame until the reveal has run out, then settles the result once: the parents'
// matings, the popup and the dialog for the newborn.
bool cPetMenu::UpdateBreedResult()
{
    cGameStateManager& manager = Manager();
    if (!petList.UpdateBreedingReveal(manager.FrameEvents(), manager.FrameEventCount())) {
        return false;
    }
    if (petList.IsRevealRunning()) {
        return true;
    }
    cPlayer& player = ClientPlayer();
    // A parent whose last mating this was leaves: no motion may follow it.
    StopIdleMotion();
    // The matings are counted down here rather than on the reply, so a parent that leaves keeps
    // its button until the reveal is over.
    for (std::uint32_t parent : {firstParentId, dragonB}) {
        std::uint8_t removed = 0;
        if (player.SubDragonMatingCount(parent, removed) && removed != 0) {
            petList.RemovePetButton(parent);
        }
    }
    ClosePairPopup(breeding);
    petList.SetActive(false);
    petList.ResetButtons();
    // The newborn is announced if the player model knows it; otherwise the list comes back on the
    // first parent.
    DragonInfo child;
    if (player.GetDragonInfo(dragonA, child)) {
        newPetDialog.Show({child});
        newPetDialog.Open();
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
    if (!newPetDialog.Closed()) {
        return true;
    }
    newPetDialog.Close();
    // The newborn gets its button only after the dialog was closed. This has to come before
    // SelectPet, which looks for it in the list.
    petList.AddPetButton(dragonA);
    petList.FilterHatched(true);
    UpdateBarForSelection(false);
    // UpdateBreedResult switched the bar's input off so that it could not be used behind the
    // dialog.
    Manager().SetButtonBarInput(true);
    mode = kModeBrowse;
    ShowMainBarGroup();
    petList.SetActive(true);
    petList.SelectPet(dragonA);
    petList.ShowSelectedDetail();
    UpdateBarForSelection(true);
    return true;
}

} // namespace Lumra
