// The pet menu's steps of the scripted tutorial: pointers over the list, the
// detail tab, the breeding popup and the menu bar, each step ending when the
// player did what it points at.

#include "client/core/GameStateManager.h"
#include "client/core/MenuButtonMark.h"

#include "client/core/ScreenKit.h"
#include "client/core/Player.h"
#include "client/core/QuickDialog.h"
#include "client/pets/PetButton.h"
#include "client/pets/PetMenu.h"
#include "client/pets/PetScreens.h"
#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "ui/AlarmButton.h"
#include "ui/ButtonBar.h"
#include "ui/ResizingBox.h"

namespace Lumra {
namespace {

// Guides the player through the pet menu one step at a time by pointing at a control and closing
// off the ways around it. StartEvent receives the kind of step and StartTutorialStep sets it up,
// returning false when the present mode or dragons do not allow it, so that the step is passed
// over. While m_inEvent is true, HandleEventInput feeds input only to the parts the step needs,
// runs the normal mode code through UpdateMode, and clears m_inEvent once the player has done it.
// Depths, locks and marks changed by a step are partly undone at its end and partly left for the
// next one.
const char16_t* const kMarkFiles[] = {
    u"ResourceFiles/Tutorial/tutorial_button_menubutton.lsf", u"ResourceFiles/Tutorial/tutorial_button_infotab.lsf",
    u"ResourceFiles/Tutorial/tutorial_button_memu1.lsf",      u"ResourceFiles/Tutorial/tutorial_button_menubutton.lsf",
    u"ResourceFiles/Tutorial/tutorial_button_quickmemu1.lsf", u"ResourceFiles/Tutorial/tutorial_push.lsf",
};

constexpr std::int32_t kPetMenuTutorial = 6;
// The breeding tutorial's steps, by the event kind its script gives.
enum : std::int32_t {
    kPetStepPickDragon = 2,      // the first dragon of the list
    kPetStepInfoTab = 3,         // its information tab
    kPetStepBreedButton = 4,     // the bar's breed button
    kPetStepPartnerSlot = 5,     // the partner's place in the breeding popup
    kPetStepChoosePartner = 6,   // a partner from the list
    kPetStepConfirmBreeding = 7, // breeding with the partner chosen
    kPetStepHatchEgg = 8,        // the newest dragon, the egg, hatched
    kPetStepNameDragon = 9,      // the hatched dragon's name
    kPetStepOpenMenu = 10,       // the main menu's button, then the deck icon
    kPetStepTutorial = 16,       // the pet menu's tutorial in the tutorial window
};
// The three depths work as layers: a mark at 1003 stands over the dim at 1001, and 1002 is left
// for a control lifted out of the dim. The dim goes back to 1000 when a step is done with it.
constexpr std::int32_t kMarkDepth = 1003;
constexpr std::int32_t kDimDepth = 1001;
constexpr std::int32_t kPlainDepth = 1000;
constexpr std::int32_t kLockControls = kPetViewStepControls;

bool Blinking()
{
    // The clock counts milliseconds, so a mark shows for the first half of each second: a reading
    // of 12300 leaves 300 and shows it, 12700 leaves 700 and hides it.
    return timeGetTime() % 1000 < 500;
}

bool IsPicked(const cPetButton* box)
{
    // A press may be seen as either state, so both count. A missing slot counts as not picked.
    return box != nullptr && (box->GetState() == kControlSelected || box->GetState() == kControlClicked);
}

} // namespace

bool cPetMenu::InitTutorialMarks()
{
    for (std::size_t i = 0; i < tutorialMarks.size(); ++i) {
        cImageBox& mark = tutorialMarks[i];
        // Each mark takes the file at its own index, so kMarkFiles must keep the order of the
        // kMark constants and have an entry for each mark.
        if (!mark.Create(m_renderer, 1, 1) || !mark.AddImageFile(kMarkFiles[i])) {
            return false;
        }
        Show(mark, false);
    }
    return true;
}

// Takes position and width from a control; the overload below does the placing and can also serve
// an area such as the page list.
void cPetMenu::PlaceMarkAbove(std::size_t n, const cUIBoxWithFP& target, std::int32_t depth)
{
    PlaceMarkAbove(n, target.GetX(), target.GetY(), std::int32_t(target.GetWidth()), depth);
}

// Centres the mark over the given width, 2 pixels above y. A mark 20 wide and 30 high over a
// target at x 100, y 200 and 60 wide goes to 120, 168.
void cPetMenu::PlaceMarkAbove(std::size_t n, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t depth)
{
    cImageBox& mark = tutorialMarks[n];
    std::int32_t top = y - std::int32_t(mark.GetHeight()) - 2;
    // The sort list stands just above the list's first row: a pointer over
    // it would seem to mean the list, so it comes down onto what it means.
    const cComboBox& sort = petList.Sorting().Combo();
    const std::int32_t left = x + (width - std::int32_t(mark.GetWidth())) / 2;
    // The two rectangles overlap only if they do so both across and down. With the mark at 168 to
    // 198 and a sort list at 150 to 174, they cross in height, and the mark moves down to 176.
    if (sort.IsVisible() && left < sort.GetX() + std::int32_t(sort.GetWidth()) &&
        sort.GetX() < left + std::int32_t(mark.GetWidth()) && top < sort.GetY() + std::int32_t(sort.GetHeight()) &&
        sort.GetY() < top + std::int32_t(mark.GetHeight())) {
        top = sort.GetY() + std::int32_t(sort.GetHeight()) + 2;
    }
    mark.SetPosition(left, top);
    mark.SetDepth(depth);
    Show(mark, true);
}

void cPetMenu::BlinkMark(std::size_t n)
{
    tutorialMarks[n].SetVisible(Blinking());
}

void cPetMenu::HideMark(std::size_t n)
{
    Show(tutorialMarks[n], false);
}

void cPetMenu::LockListControls()
{
    petList.LockControlsForStep(kLockControls);
}

// Whether the selected dragon can be bred now: with a step that cannot be
// done, the tutorial would hold the screen for good.
bool cPetMenu::TutorialCanBreed()
{
    cPlayer& player = Manager().Player();
    std::uint8_t hatched = 0;
    std::int16_t matings = 0;
    std::uint16_t type = 0;
    std::int32_t partners = 0;
    PetInfo info;
    std::uint32_t habitat = 0;
    std::vector<std::uint16_t> free;
    // The conditions match what UpdateBreedPopup demands for a normal mating, with a partner of
    // the same species still to be picked. Their order matters: type must be read before
    // GetPetInfo, info before the prices and habitat before its free places, and the chain stops
    // at the first failure.
    return player.IsDragonHatching(dragonA, hatched) && hatched != 0 && player.GetDragonMatingCount(dragonA, matings) &&
           matings >= 1 && player.GetDragonType(dragonA, type) && petList.CountSameTypeHatched(dragonA, partners) &&
           partners > 0 && Game().GetPetInfo(type, info) && player.GetPlayerInfo().gold >= info.normal_mating_gold &&
           player.GetUserInfo().cash >= info.normal_mating_cash && player.GetUserDragonHabitatID(dragonA, habitat) &&
           player.GetDragonHabitatEmptyList(habitat, free) && !free.empty();
}

bool cPetMenu::TutorialNewestIsEgg() const
{
    std::uint8_t hatched = 1;
    // The last button is taken as the newest dragon, so the list must not be empty before back()
    // is used. A dragon whose state cannot be read does not count as an egg.
    return !petList.PetButtons().empty() &&
           Manager().Player().IsDragonHatching(petList.PetButtons().back()->GetPetId(), hatched) && hatched == 0;
}

// Passes input to the popup's buttons alone, so that its slots get none during the confirming
// step.
bool cPetMenu::FeedBreedButtons(const UIInputEvent* events, int count)
{
    for (cButton& button : breeding) {
        if (!button.ProcessInput(events, count)) {
            return false;
        }
    }
    return true;
}

bool cPetMenu::StartEvent(std::int32_t kind)
{
    m_eventKind = kind;
    m_inEvent = false;
    // Kinds 3 to 10 hide the assistant even if their step is then passed over. The first step
    // hides it itself, and only once it has really started.
    if (kind >= kPetStepInfoTab && kind <= kPetStepOpenMenu) {
        Manager().Player().ShowAssistant(false);
    }
    // A step the player cannot do here is passed at once (the event goes on),
    // and so is a kind this screen has no step for.
    m_inEvent = StartTutorialStep(kind);
    return true;
}

// Returns true if the step now waits for the player. Each case tests the mode and whatever it
// points at before it changes the screen, so a step passed over leaves no mark or lock behind.
bool cPetMenu::StartTutorialStep(std::int32_t kind)
{
    cGameStateManager& manager = Manager();
    cPlayer& player = manager.Player();
    switch (kind) {
    case kPetStepPickDragon:
        if (mode != kModeBrowse || petList.PetButtons().empty()) {
            return false;
        }
        // All the main keys are closed, so choosing the first dragon is the only way on.
        for (std::int32_t key : {kKeyFarewell, kKeyBreed, kKeyInject, kKeyHatch, kKeyBack}) {
            SetPetBarButton(kGroupMain, key, false);
        }
        petList.SetEventStep(kPetViewStepFirstPet);
        PlaceMarkAbove(kMarkPush, *petList.PetButtons().front(), kMarkDepth);
        player.ShowAssistant(false);
        return true;
    case kPetStepInfoTab: {
        const cRadioBox& tab = petList.Detail().Tab(kDetailTabGenes);
        if (mode != kModeBrowse || !tab.IsVisible()) {
            return false;
        }
        cImageBox& mark = tutorialMarks[kMarkInfoTab];
        mark.SetPosition(tab.GetX() + (std::int32_t(tab.GetWidth()) - std::int32_t(mark.GetWidth())) / 2 + 3,
                         tab.GetY() + (std::int32_t(tab.GetHeight()) - std::int32_t(mark.GetHeight())) / 2);
        mark.SetDepth(kMarkDepth);
        Show(mark, true);
        // The dim is raised above the plain controls to cover the list; the tab is then lifted to
        // 1002 and the mark stands at 1003.
        dimBox.SetDepth(kDimDepth);
        Show(dimBox, true);
        petList.SetEventStep(kPetViewStepMiddleTab);
        // The tab to press stands out of the dim with its pointer.
        tutorialTabDepth = tab.GetDepth();
        petList.Detail().SetTabDepth(kDetailTabGenes, kDimDepth + 1);
        return true;
    }
    case kPetStepBreedButton:
        if (mode != kModeBrowse || !TutorialCanBreed()) {
            // No pair to breed: the list and the bar are the player's again.
            petList.SetEventStep(kPetViewStepFree);
            UpdateBarForSelection(true);
            SetPetBarButton(kGroupMain, kKeyBack, true);
            return false;
        }
        // Farewell and back would lead away from the step, so only breeding is opened.
        SetPetBarButton(kGroupMain, kKeyFarewell, false);
        SetPetBarButton(kGroupMain, kKeyBack, false);
        SetPetBarButton(kGroupMain, kKeyBreed, true);
        return true;
    case kPetStepPartnerSlot:
        if (mode != kModeBreedPopup || breeding.Slot(kSlotPartner) == nullptr) {
            return false;
        }
        // With mating and cancel disabled, the partner slot is the only thing left to press in the
        // popup.
        for (cButton& button : breeding) {
            button.SetEnable(false);
        }
        PlaceMarkAbove(kMarkPush, *breeding.Slot(kSlotPartner), kMarkDepth);
        LockListControls();
        return true;
    case kPetStepChoosePartner:
        if (mode != kModePartnerChoice) {
            return false;
        }
        // Leaving without a partner would bring back the popup the step has just led out of.
        SetPetBarButton(kGroupPartner, kKeyCancel, false);
        // The mark points at the page list as a whole, since any dragon left in it will do as the
        // partner.
        PlaceMarkAbove(kMarkPush, petList.PageList().GetX(), petList.PageList().GetY(),
                       std::int32_t(petList.PageList().GetWidth()), kMarkDepth);
        LockListControls();
        return true;
    case kPetStepConfirmBreeding:
        if (mode != kModeBreedPopup || partnerChosen == 0) {
            return false;
        }
        // Everything is closed first and the normal mating opened afterwards: cancel, the special
        // mating and a change of partner all stay out of reach.
        for (cButton& button : breeding) {
            button.SetEnable(false);
        }
        if (breeding.Slot(kSlotPartner) != nullptr) {
            breeding.Slot(kSlotPartner)->SetEnable(false);
        }
        breeding.Button(kNormalMating).SetEnable(true);
        return true;
    case kPetStepHatchEgg:
        if (mode != kModeBrowse || !TutorialNewestIsEgg()) {
            return false;
        }
        // The hatch key is left out on purpose, because it leads to the name entry this step is
        // waiting for.
        for (std::int32_t key : {kKeyFarewell, kKeyBreed, kKeyInject, kKeyBack}) {
            SetPetBarButton(kGroupMain, key, false);
        }
        petList.SetEventStep(kPetViewStepLastPet);
        PlaceMarkAbove(kMarkPush, *petList.PetButtons().back(), kMarkDepth);
        return true;
    case kPetStepNameDragon:
        if (mode != kModeNameEntry) {
            return false;
        }
        // Cancel would close the name window and leave the egg unhatched, so confirming a name is
        // the only way out.
        SetPetBarButton(kGroupName, kKeyCancel, false);
        return true;
    case kPetStepOpenMenu: {
        cQuickDialog* quick = manager.QuickDialog();
        // The menu dialog and its button are both needed for the pointer, so the step is passed
        // over if either is missing.
        if (mode != kModeBrowse || quick == nullptr || quick->MenuButton() == nullptr) {
            return false;
        }
        cImageBox& mark = tutorialMarks[kMarkQuickButton];
        const cUIBoxWithFP& button = *quick->MenuButton();
        PlaceOnMenuIcon(mark, button);
        mark.SetDepth(kMarkDepth);
        Show(mark, true);
        dimBox.SetDepth(kDimDepth);
        Show(dimBox, true);
        LockListControls();
        // Only the deck icon answers while the menu is open.
        quick->SetMode(cQuickDialog::kLockDeckMenu);
        return true;
    }
    case kPetStepTutorial:
        // A tutorial that does not open has nothing to wait for.
        return player.StartTutorial(kPetMenuTutorial);
    default:
        return false;
    }
}

// Runs one frame of the current step and returns false if a part it feeds fails. Outside a step it
// does nothing and returns true. A step's end only clears m_inEvent; the next step arrives through
// StartEvent.
bool cPetMenu::HandleEventInput(const UIInputEvent* events, int count)
{
    if (!m_inEvent) {
        return true;
    }
    cGameStateManager& manager = Manager();
    for (cImageBox& mark : tutorialMarks) {
        if (!mark.ProcessInput(events, count)) {
            return false;
        }
    }
    bool ok = true;
    switch (m_eventKind) {
    case kPetStepPickDragon:
        ok = petList.Update() && UpdateMode(events, count);
        BlinkMark(kMarkPush);
        if (petList.IsDetailShown()) {
            HideMark(kMarkPush);
            // Selecting a dragon can set the bar for it, so the keys are closed again before the
            // next step starts.
            for (std::int32_t key : {kKeyFarewell, kKeyBreed, kKeyInject, kKeyHatch, kKeyBack}) {
                SetPetBarButton(kGroupMain, key, false);
            }
            m_inEvent = false;
        }
        break;
    case kPetStepInfoTab:
        ok = petList.Update();
        if (petList.DetailTab() == 1) {
            // The tab gets back the depth saved at the start of the step, and the dim returns to
            // its plain depth so that later popups are layered as usual.
            petList.Detail().SetTabDepth(kDetailTabGenes, tutorialTabDepth);
            Show(dimBox, false);
            dimBox.SetDepth(kPlainDepth);
            HideMark(kMarkInfoTab);
            m_inEvent = false;
        }
        break;
    case kPetStepBreedButton: {
        ok = petList.Update() && manager.UpdateButtonBar(events, count);
        // The click is read after the bar took its input and before UpdateMode acts on it, as that
        // call may change the mode and the bar's group.
        const bool breed = manager.IsBarButtonClicked(kGroupMain, kKeyBreed);
        ok = ok && UpdateMode(events, count);
        if (breed) {
            petList.SetEventStep(kPetViewStepFree);
            m_inEvent = false;
        }
        break;
    }
    case kPetStepPartnerSlot: {
        // Only the slot receives input here; the popup's buttons get none.
        cPetButton* slot = breeding.Slot(kSlotPartner);
        ok = slot == nullptr || slot->ProcessInput(events, count);
        BlinkMark(kMarkPush);
        // This has to be read before UpdateMode: a pressed slot makes UpdatePairPopup close the
        // popup and go on to the list.
        const bool picked = IsPicked(slot);
        ok = ok && UpdateMode(events, count);
        if (picked) {
            HideMark(kMarkPush);
            m_inEvent = false;
        }
        break;
    }
    case kPetStepChoosePartner: {
        ok = manager.UpdateButtonBar(events, count) && petList.Update();
        const cAlarmButton* confirm =
            manager.ButtonBar() != nullptr ? manager.ButtonBar()->GetButton(kGroupPartner, kKeyConfirm) : nullptr;
        // An enabled confirm key shows that a partner is selected, so the pointer over the list
        // has done its work. Until then it keeps blinking.
        if (confirm != nullptr && confirm->IsEnable()) {
            HideMark(kMarkPush);
        } else {
            BlinkMark(kMarkPush);
        }
        // Also read before UpdateMode, since handling the click reopens the breeding popup and
        // switches the bar's group.
        const bool chosen = manager.IsBarButtonClicked(kGroupPartner, kKeyConfirm);
        ok = ok && UpdateMode(events, count);
        if (chosen) {
            HideMark(kMarkPush);
            m_inEvent = false;
        }
        break;
    }
    case kPetStepConfirmBreeding:
        // This step lasts through the request, the reveal and the new pet dialog, so the buttons
        // and the dialog are both fed until FinishNewPet returns to the list.
        if (mode != kModeBrowse) {
            ok = FeedBreedButtons(events, count) && newPetDialog.Update() && UpdateMode(events, count);
        }
        // Tested separately after UpdateMode, so the step ends in the same frame that brings the
        // list back.
        if (mode == kModeBrowse) {
            m_inEvent = false;
        }
        break;
    case kPetStepHatchEgg:
        ok = manager.UpdateButtonBar(events, count) && petList.Update() && UpdateMode(events, count);
        // The keys are closed on each frame in the list, because a selection may open them again.
        if (mode == kModeBrowse) {
            BlinkMark(kMarkPush);
            // Only the way to the name entry stays open.
            for (std::int32_t key : {kKeyFarewell, kKeyBreed, kKeyInject, kKeyBack}) {
                SetPetBarButton(kGroupMain, key, false);
            }
        }
        // The egg chosen and the name entry open: the next step names it.
        if (mode == kModeNameEntry) {
            HideMark(kMarkPush);
            m_inEvent = false;
        }
        break;
    case kPetStepNameDragon:
        // The step covers typing, the request and its reply. A refused name returns to the name
        // entry and keeps the step going; only the return to the list ends it.
        if (mode != kModeBrowse) {
            ok = manager.UpdateButtonBar(events, count) && petList.Update() && FeedNameWindow(events, count) &&
                 dimBox.ProcessInput(events, count) && UpdateMode(events, count);
        }
        if (mode == kModeBrowse) {
            petList.SetEventStep(kPetViewStepFree);
            m_inEvent = false;
        }
        break;
    case kPetStepOpenMenu: {
        cQuickDialog* quick = manager.QuickDialog();
        // Without the menu dialog there is nothing to wait for, so the step ends instead of
        // holding the screen.
        if (quick == nullptr) {
            m_inEvent = false;
            break;
        }
        ok = manager.UpdateQuickDialog();
        // The visible dim doubles as a flag: it is hidden below, so the pointer moves from the
        // menu button to the icon only once, on the first frame with the panel open.
        if (quick->IsPanelShown() && dimBox.IsVisible()) {
            HideMark(kMarkQuickButton);
            if (cAlarmButton* icon = quick->Icon(cQuickDialog::kIconDeckMenu)) {
                cImageBox& mark = tutorialMarks[kMarkQuickIcon];
                mark.SetPosition(icon->GetX() + (std::int32_t(icon->GetWidth()) - std::int32_t(mark.GetWidth())) / 2,
                                 icon->GetY() + (std::int32_t(icon->GetHeight()) - std::int32_t(mark.GetHeight())) / 2);
                mark.SetDepth(kMarkDepth);
                Show(mark, true);
            }
            Show(dimBox, false);
            dimBox.SetDepth(kPlainDepth);
        }
        if (cAlarmButton* icon = quick->Icon(cQuickDialog::kIconDeckMenu);
            icon != nullptr && icon->GetState() == kControlClicked) {
            // The lock set at the start of the step is lifted as soon as the deck icon is clicked,
            // so the menu answers normally again.
            quick->SetMode(cQuickDialog::kLockNone);
            HideMark(kMarkQuickIcon);
            m_inEvent = false;
        }
        break;
    }
    case kPetStepTutorial:
        ok = manager.UpdateButtonBar(events, count);
        // The tutorial window decides when this step is over; the main bar group is then put back
        // for the list.
        if (manager.Player().IsTutorialFinished()) {
            manager.SwitchBarGroup(kGroupMain);
            m_inEvent = false;
        }
        break;
    // A kind without a case ends at once, so it cannot hold the input.
    default:
        m_inEvent = false;
        break;
    }
    // Runs after the step's own work, when the selection and mode for this frame are settled.
    SyncIdleMotion();
    return ok;
}

} // namespace Lumra
