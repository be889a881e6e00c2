/*
 * Runs the screen on which a player fills decks with dragons, names a leader, picks the deck to
 * take along and saves the result. Init builds two views: deckView holds the slots of the decks,
 * and petListView, hidden at first, offers dragons for one slot. Edits live in deckView's buttons
 * until a save sends them. Each Update feeds input to the views and then runs the step of the
 * current menuMode, which reads the button states they left. The two request modes send on entry;
 * OnPacket stores the answer in replyError and ends the wait, and the next Update finishes the
 * request.
 */
#include "client/core/ModeSwitch.h"
#include "client/pets/DeckMenu.h"

#include "client/core/ScreenKit.h"
#include "client/core/ReadReply.h"
#include "client/core/RefusalTexts.h"
#include "client/core/BarButtons.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/pets/PetButton.h"
#include "client/pets/PetScreens.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/GameManager.h"
#include "gamedata/messages/DeckMessages.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenBox.h"

namespace Lumra {
namespace {

// Depth the assistant's portrait takes while this screen is open. Init keeps the old depth first
// and Release puts it back, since the portrait belongs to the player and not to the screen.
constexpr std::int32_t kPortraitDepth = 1005;
constexpr char16_t kTutorialPointer[] = u"ResourceFiles/Tutorial/tutorial_push.lsf";

// Text numbers looked up through TextOf. kTextSaved serves twice: after a save succeeds, and when
// save is pressed with nothing changed.
enum : std::uint32_t {
    kTextSaved = 81,
    kDeckMenuTextBack = 86,
    kTextEmpty = 94,
    kTextLeader = 95,
    kTextTakeAlong = 96,
    kTextSave = 97,
    kDeckMenuTextCancel = 98,
    kTextSelected = 99,
    kTextEmptyQuestion = 100,
    kTextNoLeader = 101,
    kTextSelectQuestion = 102,
    kTextAlreadySelected = 103,
    kTextLeaveQuestion = 104,
    kTextNoEmptyFlag = 105,
    kTextNoLeaderFlag = 106,
    kTextNoPetId = 107,
    kTextNotOwned = 108,
    kTextNotHatched = 109,
    kTextTooCostly = 110,
    kTextClickToAdd = 31580,
};

// kKeyBack stands in both groups with different pictures and texts, so a click on it must be asked
// for together with its group: in kGroupDeck it leaves the screen, in kGroupChoose it only cancels
// the choice.
const BarButton kDeckMenuBar[] = {
    {cDeckMenu::kGroupDeck, cDeckMenu::kKeyEmpty, u"ResourceFiles/Buttons/9_1.lsf", kTextEmpty, kPetScreenSelectSound},
    {cDeckMenu::kGroupDeck, cDeckMenu::kKeyLeader, u"ResourceFiles/Buttons/9_2.lsf", kTextLeader,
     kPetScreenSelectSound},
    {cDeckMenu::kGroupDeck, cDeckMenu::kKeySelect, u"ResourceFiles/Buttons/9_3.lsf", kTextTakeAlong,
     kPetScreenSelectSound},
    {cDeckMenu::kGroupDeck, cDeckMenu::kKeySave, u"ResourceFiles/Buttons/9_4.lsf", kTextSave, kPetScreenSelectSound},
    {cDeckMenu::kGroupDeck, cDeckMenu::kKeyBack, u"ResourceFiles/Buttons/0_2.lsf", kDeckMenuTextBack,
     kPetScreenPrevSound},
    {cDeckMenu::kGroupChoose, cDeckMenu::kKeyBack, u"ResourceFiles/Buttons/0_6.lsf", kDeckMenuTextCancel,
     kPetScreenPrevSound},
};

void DeckMenuShowText(std::uint32_t id)
{
    ShowMessageBox(TextOf(id), 0, 0xFFFFFFFFu);
}

// Only the answer 0 counts as yes; any other result of the box is taken as no.
bool Ask(std::uint32_t id)
{
    return ShowMessageBox(TextOf(id), 1, 0xFFFFFFFFu) == 0;
}

void SetBarButton(std::int32_t key, bool enable)
{
    SetPetBarButton(cDeckMenu::kGroupDeck, key, enable);
}

} // namespace

cDeckMenu::cDeckMenu() = default;

cDeckMenu::~cDeckMenu()
{
    Release();
}

// A static entry for replies: `user` must be the cDeckMenu itself, because it is cast back without
// a check. A null user and packets other than the two deck answers are ignored.
void cDeckMenu::OnPacket(cStdPacket& packet, void* user)
{
    const std::uint16_t id = packet.GetId();
    if (user != nullptr && (id == Msg::SelDeckIDAns::kId || id == Msg::SetDeckAns::kId)) {
        static_cast<cDeckMenu*>(user)->OnDeckReply(packet);
    }
}

// One handler does for both answers because just the code is kept; menuMode still tells which
// request it belongs to when UpdateMode next runs.
void cDeckMenu::OnDeckReply(cStdPacket& packet)
{
    replyError = std::int32_t(ReadReplyCode(packet));
    SetWaiting(false);
}

bool cDeckMenu::Init(cClientHost* app, cRenderer* renderer)
{
    if (!Attach(app, renderer)) {
        return false;
    }
    m_released = false;
    cGameStateManager& manager = Manager();
    m_replies.Take();
    if (!tutorialPointer.Create(renderer, 1, 1) || !tutorialPointer.AddImageFile(kTutorialPointer)) {
        return false;
    }
    tutorialPointer.SetEnable(false);
    tutorialPointer.SetVisible(false);
    if (!MakePetScreenBackground(background, renderer) || !ShowBarButtons(kDeckMenuBar)) {
        return false;
    }
    manager.SwitchBarGroup(kGroupDeck);
    if (!deckView.Init(app, renderer, kPetViewDeck) || !petListView.Init(app, renderer, kPetViewHabitat)) {
        return false;
    }
    // The dragon list is filled here and then kept hidden and inactive, so that it takes no part
    // until EnterChoosePet turns it on.
    if (!RefillPetListOverBar(petListView, 0)) {
        return false;
    }
    petListView.SetActive(false);
    petListView.ResetButtons();
    petListView.SetVisible(false);
    cPlayer& player = ClientPlayer();
    // The old depth has to be read before it is overwritten, or Release would have nothing to
    // restore.
    savedPortraitDepth = player.GetCharacterDepth(cPlayer::kAssistantPortrait);
    player.SetCharacterDepth(cPlayer::kAssistantPortrait, kPortraitDepth);
    // Called directly and not through SetMode, so a deck view that can't be filled makes Init
    // fail; menuMode is set only once it has worked.
    if (!EnterDeckView()) {
        return false;
    }
    menuMode = kModeDeckView;
    return true;
}

bool cDeckMenu::Release()
{
    // When this answers false nothing more is torn down. The destructor calls Release too, so the
    // call has to bear being repeated.
    if (!BeginPetScreenRelease(m_released, m_replies)) {
        return true;
    }
    ClientPlayer().SetCharacterDepth(cPlayer::kAssistantPortrait, savedPortraitDepth);
    background.Release();
    deckView.Release();
    petListView.Release();
    tutorialPointer.Release();
    return true;
}

bool cDeckMenu::Update()
{
    // While a deck request is out no input is read and no mode step runs. That keeps
    // requestEntries as they were sent until FinishSetDeck stores them.
    if (IsWaiting()) {
        return false;
    }
    // A view waiting for a reply of its own also holds back input and mode steps, but the screen
    // answers true here.
    if (deckView.IsWaitingReply() || petListView.IsWaitingReply()) {
        return true;
    }
    const UIInputEvent* events = Manager().FrameEvents();
    const int count = Manager().FrameEventCount();
    // The order matters: the views take in this frame's input first, and UpdateMode afterwards
    // acts on the button states that result.
    if (!background.ProcessInput(events, count) || !deckView.Update() || !petListView.Update()) {
        return false;
    }
    SyncPetMenuLock({&deckView, &petListView});
    return UpdateMode();
}

bool cDeckMenu::Render()
{
    // Drawn in this order, with the tutorial pointer last. The first part that fails ends the
    // chain and the ones after it are not drawn.
    return background.Render() && deckView.Render() && petListView.Render() && ClientPlayer().Render() &&
           tutorialPointer.Render();
}

// Entering kModeSaveOut or kModeSelectOut sends a request. The matching second half stands in
// UpdateMode, so a new mode needs its place in both.
bool cDeckMenu::SetMode(std::int32_t mode)
{
    static constexpr ModeEntry<cDeckMenu> kModes[] = {{kModeDeckView, &cDeckMenu::EnterDeckView},
                                                      {kModeChoosePet, &cDeckMenu::EnterChoosePet},
                                                      {kModeSaveOut, &cDeckMenu::RequestSetDeck},
                                                      {kModeSelectOut, &cDeckMenu::RequestSelectDeck}};
    return SwitchMode(*this, kModes, mode, menuMode);
}

bool cDeckMenu::UpdateMode()
{
    switch (menuMode) {
    case kModeDeckView:
        return UpdateDeckView();
    case kModeChoosePet:
        return UpdateChoosePet();
    case kModeSaveOut:
        return FinishSetDeck();
    case kModeSelectOut:
        return FinishSelectDeck();
    default:
        return true;
    }
}

bool cDeckMenu::EnterDeckView()
{
    if (!RefillPetListOverBar(deckView, 11)) {
        return false;
    }
    deckView.UpdateDeckCostText();
    ShowPetBarGroup(kGroupDeck, {kKeyEmpty, kKeyLeader});
    return true;
}

// Guards against an index outside the buttons, such as a negative one, before looking at the slot;
// no valid selection counts as holding no dragon.
bool cDeckMenu::SelectedHoldsDragon() const
{
    const std::int32_t index = deckView.SelectedIndex();
    return index >= 0 && std::size_t(index) < deckView.PetButtons().size() &&
           !deckView.PetButtons()[std::size_t(index)]->IsEmpty();
}

bool cDeckMenu::UpdateDeckView()
{
    cGameStateManager& manager = Manager();
    for (std::size_t i = 0; i < deckView.PetButtons().size(); ++i) {
        cPetButton& button = *deckView.PetButtons()[i];
        // deckView holds the buttons of every deck; those not on the page shown are passed over,
        // so a state left on them can't start anything.
        if (!deckView.PageList().Contains(&button)) {
            continue;
        }
        const std::int32_t state = button.GetState();
        // A filled slot that is merely selected shows its dragon and offers the empty and leader
        // buttons. The chooser opens when a filled slot reaches the clicked state, while an empty
        // slot opens it as soon as it is selected.
        if (state == kControlSelected && !button.IsEmpty()) {
            if (!deckView.IsDetailShown()) {
                return false;
            }
            const bool holds = SelectedHoldsDragon();
            SetBarButton(kKeyEmpty, holds);
            SetBarButton(kKeyLeader, holds);
            break;
        }
        if (state == kControlClicked || (state == kControlSelected && button.IsEmpty())) {
            // The index must be stored before the mode changes: UpdateChoosePet puts the chosen
            // dragon into the slot that SelectedIndex names.
            deckView.SetSelectedIndex(std::int32_t(i));
            SetMode(kModeChoosePet);
            return true;
        }
    }
    const std::int32_t slots = deckView.GetSlotsPerDeck();
    if (manager.IsBarButtonClicked(kGroupDeck, kKeyEmpty)) {
        if (Ask(kTextEmptyQuestion)) {
            deckView.EmptySlot(deckView.SelectedIndex());
            deckView.HideDetail();
            deckView.UpdateDeckCostText();
            SetBarButton(kKeyEmpty, false);
            SetBarButton(kKeyLeader, false);
        }
    } else if (manager.IsBarButtonClicked(kGroupDeck, kKeyLeader)) {
        // The index runs over all decks, while SetLeader gets the place within one. With 5 slots
        // to a deck, selected index 7 gives place 2. The test on `slots` avoids a division by
        // zero.
        if (!deckView.SetLeader(CurrentDeck(), slots > 0 ? deckView.SelectedIndex() % slots : 0)) {
            DeckMenuShowText(kTextNoLeader);
        }
    } else if (manager.IsBarButtonClicked(kGroupDeck, kKeySelect)) {
        if (Ask(kTextSelectQuestion)) {
            if (CurrentDeck() == std::int32_t(ClientPlayer().GetPlayerInfo().sel_deck_id)) {
                DeckMenuShowText(kTextAlreadySelected);
            } else {
                SetMode(kModeSelectOut);
            }
        }
    } else if (manager.IsBarButtonClicked(kGroupDeck, kKeySave)) {
        bool changed = false;
        // Only a comparison that worked and found no difference skips the request. If the decks
        // can't be compared, the save goes on to BuildDeckRequest.
        if (IsDeckChanged(changed) && !changed) {
            DeckMenuShowText(kTextSaved);
        } else if (BuildDeckRequest()) {
            SetMode(kModeSaveOut);
        }
    } else if (manager.IsBarButtonClicked(kGroupDeck, kKeyBack)) {
        bool changed = false;
        IsDeckChanged(changed);
        if (!changed || Ask(kTextLeaveQuestion)) {
            manager.ReturnToTown(true);
        }
    } else if (deckView.PageList().PageBox().PrevButton().GetState() == kControlClicked ||
               deckView.PageList().PageBox().NextButton().GetState() == kControlClicked) {
        // Turning the page drops the detail and the button states, which belonged to a slot on the
        // page being left.
        deckView.HideDetail();
        deckView.ResetButtons();
    }
    return true;
}

// Compares the buttons of all decks, not just the one shown, with the player's stored decks. The
// return value says whether the comparison could be made, `changed` what it found; `changed` is
// false whenever the result is false.
bool cDeckMenu::IsDeckChanged(bool& changed) const
{
    changed = false;
    const std::int32_t slots = deckView.GetSlotsPerDeck();
    if (slots <= 0) {
        return false;
    }
    const cPlayer& player = ClientPlayer();
    for (std::size_t i = 0; i < deckView.PetButtons().size(); ++i) {
        const cPetButton& button = *deckView.PetButtons()[i];
        std::vector<DeckSlot> entries;
        if (!player.GetUserDeckInfo(std::int16_t(std::int32_t(i) / slots), entries)) {
            return false;
        }
        // With 5 slots to a deck, button 7 is compared with entry 2 of deck 1 (7 / 5 and 7 % 5).
        const std::size_t position = i % std::size_t(slots);
        if (position >= entries.size()) {
            return false;
        }
        const DeckSlot& stored = entries[position];
        const bool emptyHere = button.IsEmpty();
        const bool emptyThere = stored.is_empty != 0;
        // Two empty slots match whatever dragon number or leader flag the stored one still
        // carries. Filled slots must agree in both, so moving the leader alone counts as a change.
        if (emptyHere != emptyThere ||
            (!emptyHere && (button.GetPetId() != stored.pet_id || button.IsLeader() != (stored.leader != 0)))) {
            changed = true;
            return true;
        }
    }
    return true;
}

// Fills requestEntries with every slot of every deck, empty ones included, then checks the
// dragons. On a failed check it says why and answers false; the entries stay filled, but the
// caller then sends nothing.
bool cDeckMenu::BuildDeckRequest()
{
    requestEntries.clear();
    const std::int32_t slots = deckView.GetSlotsPerDeck();
    if (slots <= 0) {
        DeckMenuShowText(kTextNoEmptyFlag);
        return false;
    }
    cPlayer& player = ClientPlayer();
    for (std::size_t i = 0; i < deckView.PetButtons().size(); ++i) {
        const cPetButton& button = *deckView.PetButtons()[i];
        DeckSlot entry;
        // Button numbers turn into deck and place by division: with 5 slots, button 12 becomes
        // deck 2, index 2. IsDeckChanged and CheckDeckCost rely on the same layout.
        entry.deck_id = std::int16_t(std::int32_t(i) / slots);
        entry.deck_index = std::uint8_t(std::int32_t(i) % slots);
        entry.is_empty = button.IsEmpty() ? 1 : 0;
        entry.leader = button.IsLeader() ? 1 : 0;
        entry.pet_id = button.IsEmpty() ? 0 : button.GetPetId();
        requestEntries.push_back(entry);
    }
    for (const DeckSlot& entry : requestEntries) {
        if (entry.is_empty != 0) {
            continue;
        }
        std::uint8_t hatched = 0;
        if (!player.CheckDragonID(entry.pet_id)) {
            DeckMenuShowText(kTextNotOwned);
            return false;
        }
        // A failed lookup is treated like a dragon that has not hatched.
        if (!player.IsDragonHatching(entry.pet_id, hatched) || hatched == 0) {
            DeckMenuShowText(kTextNotHatched);
            return false;
        }
    }
    return true;
}

bool cDeckMenu::EnterChoosePet()
{
    deckView.ResetButtons();
    deckView.SetVisible(false);
    deckView.SetActive(false);
    deckView.HideDetail();
    petListView.FilterHatched(false);
    PlacePetListOverBar(petListView, 0);
    petListView.SetActive(true);
    petListView.SetVisible(true);
    const std::int32_t slots = deckView.GetSlotsPerDeck();
    const std::int32_t deck = CurrentDeck();
    // Takes the dragons already in the current deck off the list, so none can be put in it twice;
    // that includes the one in the slot being changed. With 5 slots, deck 1 covers buttons 5 to 9.
    // Dragons used only in other decks stay on offer.
    for (std::int32_t p = 0; p < slots; ++p) {
        const std::size_t i = std::size_t(deck * slots + p);
        if (i < deckView.PetButtons().size() && !deckView.PetButtons()[i]->IsEmpty()) {
            petListView.RemovePetFromList(deckView.PetButtons()[i]->GetPetId());
        }
    }
    Manager().SwitchBarGroup(kGroupChoose);
    return true;
}

// Swaps the views back without refilling deckView, unlike EnterDeckView. Callers set menuMode
// themselves for that reason, instead of going through SetMode.
void cDeckMenu::ReturnToDeckView()
{
    deckView.SetVisible(true);
    deckView.SetActive(true);
    petListView.SetActive(false);
    petListView.SetVisible(false);
    petListView.HideDetail();
    petListView.ResetButtons();
    petListView.SetCardHint(kNoPet, {});
    Manager().SwitchBarGroup(kGroupDeck);
    // Outside an event the two buttons follow the selected slot: enabled after a dragon was added,
    // disabled when the choice for an empty slot was cancelled. During an event they are left as
    // they are.
    if (!m_inEvent) {
        const bool holds = SelectedHoldsDragon();
        SetBarButton(kKeyEmpty, holds);
        SetBarButton(kKeyLeader, holds);
    }
}

bool cDeckMenu::UpdateChoosePet()
{
    if (Manager().IsBarButtonClicked(kGroupChoose, kKeyBack)) {
        ReturnToDeckView();
        menuMode = kModeDeckView;
        return true;
    }
    // A first click picks a dragon; its card says that the next one adds it.
    std::uint32_t picked = kNoPet;
    for (const cPetButton* button : petListView.PetButtons()) {
        if (petListView.PageList().Contains(button) && button->IsSelected()) {
            picked = button->GetPetId();
        }
    }
    // Set anew on each pass, so the hint moves with the selection; with nothing picked on this
    // page it is called with kNoPet.
    petListView.SetCardHint(picked, TextOf(kTextClickToAdd));
    for (cPetButton* button : petListView.PetButtons()) {
        if (!petListView.PageList().Contains(button) || button->GetState() != kControlClicked) {
            continue;
        }
        const std::uint32_t dragon = petListView.SelectedPetId();
        const std::int32_t slots = deckView.GetSlotsPerDeck();
        const std::int32_t index = deckView.SelectedIndex();
        // The chosen dragon is tried in the selected slot's place before anything changes. On
        // refusal the mode stays, so the player can pick another one.
        if (!CheckDeckCost(slots > 0 ? index % slots : 0, dragon)) {
            DeckMenuShowText(kTextTooCostly);
            return true;
        }
        // The player's own dragon: its record stays the player's, with its
        // name and items, and nothing is copied in beside it.
        std::uint16_t type = 0;
        ClientPlayer().GetDragonType(dragon, type);
        deckView.SetButtonPetId(index, dragon);
        deckView.SetPetOnButton(index, dragon, nullptr, type, 0, nullptr, nullptr, nullptr);
        std::int32_t deck = 0;
        deckView.GetDeckOfButton(index, deck);
        deckView.SelectPetInDeck(deck, dragon);
        deckView.ShowSelectedDetail();
        deckView.EnsureLeaders();
        // Comes after the dragon is in its slot, because ReturnToDeckView looks at that slot to
        // decide which bar buttons to enable.
        ReturnToDeckView();
        deckView.UpdateDeckCostText();
        menuMode = kModeDeckView;
        return true;
    }
    return true;
}

// Adds up the current deck as it would be with `dragon` at `position`: the dragon now in that
// place is not counted, and empty slots cost nothing. Costs of 20 and 10 kept beside a new 30 make
// 60, which passes at a maximum of 60 and fails at 59.
bool cDeckMenu::CheckDeckCost(std::int32_t position, std::uint32_t dragon) const
{
    cPlayer& player = ClientPlayer();
    cGameManager& game = Game();
    const std::int32_t slots = deckView.GetSlotsPerDeck();
    const std::int32_t deck = CurrentDeck();
    std::int64_t sum = 0;
    for (std::int32_t p = 0; p < slots; ++p) {
        std::uint32_t id = 0;
        const std::size_t i = std::size_t(deck * slots + p);
        if (p == position) {
            id = dragon;
        } else if (i < deckView.PetButtons().size() && !deckView.PetButtons()[i]->IsEmpty()) {
            id = deckView.PetButtons()[i]->GetPetId();
        } else {
            continue;
        }
        std::uint16_t type = 0;
        PetInfo info;
        // A dragon whose type or data can't be found fails the whole check, and the player sees
        // the same text as for a deck that costs too much.
        if (!player.GetDragonType(id, type) || !game.GetPetInfo(type, info)) {
            return false;
        }
        sum += info.cost;
    }
    return sum <= player.GetAssistantInfo().maximum_cost;
}

bool cDeckMenu::RequestSelectDeck()
{
    Msg::SelDeckIDReq request;
    request.deck_id = std::uint16_t(CurrentDeck());
    return SendAndWait(request);
}

bool cDeckMenu::SendAndWait(cStdPacket& packet)
{
    return SendPetScreenRequest(*this, packet);
}

bool cDeckMenu::FinishSelectDeck()
{
    // The player's selected deck changes only once the server has agreed; after a refusal the old
    // one stands.
    if (replyError == 0) {
        ClientPlayer().SetSelDeckID(std::uint16_t(CurrentDeck()));
        deckView.UpdateDeckPageTitle();
    }
    return FinishDeckRequest(kTextSelected);
}

// Back to the deck view, saying `done` or why the request failed.
bool cDeckMenu::FinishDeckRequest(std::uint32_t done)
{
    // Code 0 means success. For other codes the text comes from RefusalTextOf, which is handed
    // kTextFailed as well. Either way the screen returns to the deck view with the edits still on
    // its buttons.
    DeckMenuShowText(replyError == 0 ? done : RefusalTextOf(replyError, {}, kTextFailed));
    menuMode = kModeDeckView;
    return true;
}

bool cDeckMenu::RequestSetDeck()
{
    Msg::SetDeckReq request;
    // The entries are copied into the request and kept here too, since the answer brings back just
    // a code and FinishSetDeck needs them.
    request.slots = requestEntries;
    return SendAndWait(request);
}

bool cDeckMenu::FinishSetDeck()
{
    if (replyError == 0) {
        // Stores what was sent as the player's own decks, which IsDeckChanged later compares
        // against. After a refusal this is skipped, so the edits still count as unsaved.
        ClientPlayer().UpdateUserDeckInfo(requestEntries);
    }
    return FinishDeckRequest(kTextSaved);
}

} // namespace Lumra
