// The deck menu's steps of the scripted tutorial: an empty position pointed
// at, a dragon put in it, the deck filled, saved, and the screen given back.

#include "client/core/GameStateManager.h"

#include "client/core/ScreenKit.h"
#include "client/core/Player.h"
#include "client/pets/DeckMenu.h"
#include "client/pets/PetButton.h"
#include "client/pets/PetScreens.h"
#include "framework/GameClock.h"
#include "ui/ButtonBar.h"

#include <algorithm>

namespace Lumra {
namespace {

constexpr std::int32_t kDeckFilled = 3;
// The deck tutorial's steps, by the event kind its script gives.
enum : std::int32_t {
    kDeckStepEmptyPosition = 11, // an empty position of the deck
    kDeckStepChooseDragon = 12,  // a dragon from the list to fill it
    kDeckStepFillDeck = 13,      // the deck filled as far as it goes
    kDeckStepSave = 14,          // the deck saved
    kDeckStepDone = 15,          // every button the player's again
};
constexpr std::uint32_t kNpcOne = 1;
constexpr std::int32_t kLockOccupied = kPetViewStepOccupied;
constexpr std::int32_t kLockDeck = kPetViewStepDeck;

void SetKeys(std::int32_t group, std::initializer_list<std::int32_t> keys, bool enable)
{
    for (std::int32_t key : keys) {
        SetPetBarButton(group, key, enable);
    }
}

bool IsPicked(const cPetButton& button)
{
    return button.GetState() == kControlSelected || button.GetState() == kControlClicked;
}

} // namespace

// The position the first step points at: the deck's fourth, or its first
// empty one when the fourth holds a dragon.
cPetButton* cDeckMenu::FirstEmptyPosition() const
{
    const std::int32_t slots = deckView.GetSlotsPerDeck();
    const std::size_t first = std::size_t(CurrentDeck() * slots);
    const std::size_t fourth = first + 3;
    if (slots > 3 && fourth < deckView.PetButtons().size() && deckView.PetButtons()[fourth]->IsEmpty()) {
        return deckView.PetButtons()[fourth];
    }
    for (std::size_t i = first; i < first + std::size_t(std::max(slots, 0)) && i < deckView.PetButtons().size(); ++i) {
        if (deckView.PetButtons()[i]->IsEmpty()) {
            return deckView.PetButtons()[i];
        }
    }
    return nullptr;
}

// Whether one more of the player's dragons could join the current deck: an
// empty position and a hatched dragon outside the deck that the cost allows.
bool cDeckMenu::DeckCanGrow() const
{
    const cPetButton* empty = FirstEmptyPosition();
    if (empty == nullptr) {
        return false;
    }
    const std::int32_t slots = deckView.GetSlotsPerDeck();
    const std::int32_t deck = CurrentDeck();
    std::int32_t position = 0;
    for (std::int32_t p = 0; p < slots; ++p) {
        if (deckView.PetButtons()[std::size_t(deck * slots + p)] == empty) {
            position = p;
        }
    }
    cPlayer& player = Manager().Player();
    for (const auto& dragon : player.GetDragons()) {
        if (dragon->is_hatching == 0) {
            continue;
        }
        bool inDeck = false;
        for (std::int32_t p = 0; p < slots; ++p) {
            const cPetButton* button = deckView.PetButtons()[std::size_t(deck * slots + p)];
            inDeck = inDeck || (!button->IsEmpty() && button->GetPetId() == dragon->id);
        }
        if (!inDeck && CheckDeckCost(position, dragon->id)) {
            return true;
        }
    }
    return false;
}

bool cDeckMenu::StartEvent(std::int32_t kind)
{
    m_eventKind = kind;
    m_inEvent = false;
    // A step the player cannot do here is passed at once, and so is a kind
    // this screen has no step for: either would hold the screen for good.
    m_inEvent = StartTutorialStep(kind);
    return true;
}

bool cDeckMenu::StartTutorialStep(std::int32_t kind)
{
    cPlayer& player = Manager().Player();
    if (kind >= kDeckStepChooseDragon && kind <= kDeckStepDone) {
        player.ShowAssistant(false);
    }
    switch (kind) {
    case kDeckStepEmptyPosition: {
        // With no dragon that could join, the picker would open empty with
        // its way back locked.
        cPetButton* target = menuMode == kModeDeckView && DeckCanGrow() ? FirstEmptyPosition() : nullptr;
        if (target == nullptr) {
            return false;
        }
        player.HideCharacter(kNpcOne);
        tutorialPointer.SetPosition(
            target->GetX() + (std::int32_t(target->GetWidth()) - std::int32_t(tutorialPointer.GetWidth())) / 2,
            target->GetY() - std::int32_t(tutorialPointer.GetHeight()) - 2);
        tutorialPointer.SetDepth(1003);
        tutorialPointer.SetEnable(true);
        tutorialPointer.SetVisible(true);
        SetKeys(kGroupDeck, {kKeyEmpty, kKeyLeader, kKeySelect, kKeySave, kKeyBack}, false);
        // Only empty positions answer, and the deck stays on its page.
        deckView.SetEventStep(kLockOccupied);
        return true;
    }
    case kDeckStepChooseDragon:
        if (menuMode != kModeChoosePet || petListView.PageList().PageItems().empty()) {
            return false;
        }
        SetKeys(kGroupChoose, {kKeyBack}, false);
        return true;
    case kDeckStepFillDeck:
        SetKeys(kGroupDeck, {kKeyEmpty, kKeyLeader, kKeySelect, kKeySave, kKeyBack}, false);
        return true;
    case kDeckStepSave:
        if (menuMode != kModeDeckView) {
            return false;
        }
        SetKeys(kGroupDeck, {kKeyEmpty, kKeyLeader, kKeySelect, kKeyBack}, false);
        SetKeys(kGroupDeck, {kKeySave}, true);
        deckView.SetEventStep(kLockDeck);
        return true;
    case kDeckStepDone:
        SetKeys(kGroupDeck, {kKeyEmpty, kKeyLeader, kKeySelect, kKeySave}, true);
        SetKeys(kGroupDeck, {kKeyBack}, true);
        return true;
    default:
        return false;
    }
}

bool cDeckMenu::HandleEventInput(const UIInputEvent* events, int count)
{
    if (!m_inEvent) {
        return true;
    }
    cGameStateManager& manager = Manager();
    if (!tutorialPointer.ProcessInput(events, count)) {
        return false;
    }
    bool ok = true;
    switch (m_eventKind) {
    case kDeckStepEmptyPosition: {
        ok = deckView.Update() && manager.UpdateButtonBar(events, count);
        tutorialPointer.SetVisible(timeGetTime() % 1000 < 500);
        const bool picked = std::any_of(deckView.PetButtons().begin(), deckView.PetButtons().end(),
                                        [](const cPetButton* b) { return b->IsEmpty() && IsPicked(*b); });
        if (picked) {
            tutorialPointer.SetVisible(false);
            tutorialPointer.SetEnable(false);
            m_inEvent = false;
            deckView.SetEventStep(0);
        }
        ok = ok && UpdateMode();
        break;
    }
    case kDeckStepChooseDragon: {
        ok = petListView.Update() && manager.UpdateButtonBar(events, count);
        const std::vector<cButton*> page = petListView.PageList().PageItems();
        const bool clicked =
            std::any_of(page.begin(), page.end(), [](const cButton* b) { return b->GetState() == kControlClicked; });
        if (clicked) {
            m_inEvent = false;
        }
        ok = ok && UpdateMode();
        break;
    }
    case kDeckStepFillDeck: {
        ok = deckView.Update() && petListView.Update() && manager.UpdateButtonBar(events, count) && UpdateMode();
        std::int32_t held = 0;
        deckView.CountPetsInDeck(CurrentDeck(), held);
        // A keeper with fewer dragons than the step asks for, or a deck the
        // cost keeps from growing, ends it with what she has.
        if (held >= kDeckFilled || (menuMode == kModeDeckView && !DeckCanGrow())) {
            m_inEvent = false;
        }
        break;
    }
    case kDeckStepSave: {
        ok = deckView.Update() && manager.UpdateButtonBar(events, count) && UpdateMode();
        bool changed = true;
        if (menuMode == kModeDeckView && !IsWaiting() && IsDeckChanged(changed) && !changed) {
            deckView.SetEventStep(0);
            m_inEvent = false;
        }
        break;
    }
    case kDeckStepDone:
        deckView.SetEventStep(0);
        for (const auto& [group, key] :
             {std::pair{kGroupDeck, kKeyEmpty}, std::pair{kGroupDeck, kKeyLeader}, std::pair{kGroupDeck, kKeySave},
              std::pair{kGroupDeck, kKeyBack}, std::pair{kGroupChoose, kKeyBack}}) {
            if (cButtonBar* bar = manager.ButtonBar()) {
                bar->SetButtonDefaultEnable(group, key, true);
            }
        }
        m_inEvent = false;
        break;
    default:
        m_inEvent = false;
        break;
    }
    return ok;
}

} // namespace Lumra
