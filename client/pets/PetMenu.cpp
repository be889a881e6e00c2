// The pet menu: its controls, frame loop, browsing and farewell.

#include "client/pets/PetMenu.h"
#include "client/pets/PetMenuTexts.h"
#include "client/pets/PetNameEntry.h"

#include "client/core/ScreenKit.h"
#include "client/core/ReadReply.h"
#include "client/core/RefusalTexts.h"
#include "client/core/BarButtons.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/pets/Pet.h"
#include "client/pets/PetButton.h"
#include "client/pets/PetIdleAnimation.h"
#include "client/pets/PetScreens.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/StringUtil.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/GameManager.h"
#include "gamedata/messages/InjectionMessages.h"
#include "gamedata/messages/MatingMessages.h"
#include "gamedata/messages/HabitatMessages.h"
#include "gamedata/messages/ServiceMessages.h"
#include "platform/InputEvents.h"
#include "ui/AlarmButton.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenBox.h"

#include <algorithm>

namespace Lumra {
namespace {

// Runs the pet menu as a state machine over mode. Init builds the controls; each Update first
// holds back while a request is unanswered, then feeds input to the controls and runs the one step
// that belongs to the mode. A farewell, for example, leaves through Send, its reply comes back
// through OnPacket and OnReply into OnFarewell, which stores replyResult and ends the wait, and a
// later Update runs FinishFarewell. dragonA holds the dragon picked in the list, on which the
// bar's state and the farewell depend.
constexpr std::uint32_t kDim = 0xB4000000u;
constexpr std::int32_t kAssistantDepth = 1005;

// Reply code 8 gets the same text that UpdateMainButtons shows, without sending, when fewer than
// two dragons are left.
constexpr RefusalText kFarewellRefusals[] = {{8, PetMenuText::kLastDragon}};

// Each choosing group ends in the same pair: take it (under the group's own
// caption) or cancel.
constexpr BarButton PetMenuConfirm(std::int32_t group, std::uint32_t caption)
{
    // kKeyConfirm and kKeyCancel share the values 3 and 4 with kKeyHatch and kKeyBack, so a key
    // means nothing without its group.
    return {group, cPetMenu::kKeyConfirm, u"ResourceFiles/Buttons/0_5.lsf", caption, kPetScreenSelectSound};
}

constexpr BarButton PetMenuCancel(std::int32_t group)
{
    return {group, cPetMenu::kKeyCancel, u"ResourceFiles/Buttons/0_6.lsf", PetMenuText::kCancel, kPetScreenPrevSound};
}

// The pet menu's bar: the main group, the name entry and the two choices.
// Injection and hatching have buttons of their own in the main group: the
// browse mode offers no other way into them.
const BarButton kPetMenuBar[] = {
    {cPetMenu::kGroupMain, cPetMenu::kKeyFarewell, u"ResourceFiles/Buttons/8_1.lsf", PetMenuText::kFarewell,
     kPetScreenSelectSound},
    {cPetMenu::kGroupMain, cPetMenu::kKeyBreed, u"ResourceFiles/Buttons/8_3.lsf", PetMenuText::kBreeding,
     kPetScreenSelectSound},
    {cPetMenu::kGroupMain, cPetMenu::kKeyInject, u"ResourceFiles/Buttons/8_2.lsf", PetMenuText::kInject,
     kPetScreenSelectSound},
    {cPetMenu::kGroupMain, cPetMenu::kKeyHatch, u"ResourceFiles/Buttons/8_4.lsf", PetMenuText::kHatch,
     kPetScreenSelectSound},
    {cPetMenu::kGroupMain, cPetMenu::kKeyBack, u"ResourceFiles/Buttons/0_2.lsf", PetMenuText::kBack,
     kPetScreenPrevSound},
    PetMenuConfirm(cPetMenu::kGroupName, PetMenuText::kConfirm),
    PetMenuCancel(cPetMenu::kGroupName),
    PetMenuConfirm(cPetMenu::kGroupPartner, PetMenuText::kChoose),
    PetMenuCancel(cPetMenu::kGroupPartner),
    PetMenuConfirm(cPetMenu::kGroupDonor, PetMenuText::kChoose),
    PetMenuCancel(cPetMenu::kGroupDonor),
};

cButtonBar* Bar()
{
    return Manager().ButtonBar();
}

} // namespace

cPetMenu::cPetMenu() = default;

cPetMenu::~cPetMenu()
{
    // The manager deletes a screen it leaves without releasing it first.
    Release();
}

void cPetMenu::ShowText(std::uint32_t id)
{
    ShowMessageBox(TextOf(id), 0, 0xFFFFFFFFu);
}

bool cPetMenu::Send(cStdPacket& packet)
{
    return SendPetScreenRequest(*this, packet);
}

void cPetMenu::OnPacket(cStdPacket& packet, void* user)
{
    if (user != nullptr) {
        static_cast<cPetMenu*>(user)->OnReply(packet);
    }
}

void cPetMenu::OnReply(cStdPacket& packet)
{
    switch (packet.GetId()) {
    case Msg::DragonHatchingAns::kId:
        OnHatching(packet);
        break;
    case Msg::DragonFarewellAns::kId:
        OnFarewell(packet);
        break;
    case Msg::CreatePetAns::kId:
        OnCreatePet(packet);
        break;
    case Msg::DNAInjectionAns::kId:
        OnDnaInjection(packet);
        break;
    default:
        break;
    }
}

bool cPetMenu::Init(cClientHost* app, cRenderer* renderer)
{
    if (!Attach(app, renderer)) {
        return false;
    }
    // Set before the first control is made, so that Release does its work even if a later step
    // returns false.
    m_released = false;
    m_replies.Take();
    if (!MakePetScreenBackground(background, renderer)) {
        return false;
    }
    if (!InitTutorialMarks()) {
        return false;
    }
    const LogicalSize& screen = LogicalScreenSize();
    if (!dimBox.Create(renderer, screen.width, screen.height)) {
        return false;
    }
    dimBox.SetColor(kDim);
    // What the dim lies over stays under it, whatever its depth.
    dimBox.SetCovering(true);
    Show(dimBox, false);
    if (!newPetDialog.Init(app, renderer)) {
        return false;
    }
    newPetDialog.Close();
    if (!InitBar()) {
        return false;
    }
    savedPage = 0;
    if (!petList.Init(app, renderer, kPetViewHabitat)) {
        return false;
    }
    // Read, changed and written back, so the list's other options stay as they are.
    PetViewOptions options = petList.Options();
    options.showDeckMarks = true;
    options.fullHabitatNote = true;
    petList.SetOptions(options);
    if (!InitNameWindow() || !breeding.Init(renderer) || !injection.Init(renderer)) {
        return false;
    }
    Show(dimBox, false);
    petList.HideDetail();
    cPlayer& player = ClientPlayer();
    // Saved before it is overwritten; the other way round, Release would put back 1005 instead of
    // the earlier depth.
    savedAssistantDepth = player.GetCharacterDepth(cPlayer::kAssistantPortrait);
    player.SetCharacterDepth(cPlayer::kAssistantPortrait, kAssistantDepth);
    if (!ResetPetList()) {
        return false;
    }
    mode = kModeBrowse;
    return true;
}

bool cPetMenu::InitBar()
{
    if (!ShowBarButtons(kPetMenuBar)) {
        return false;
    }
    Manager().SwitchBarGroup(kGroupMain);
    return true;
}

bool cPetMenu::InitNameWindow()
{
    const std::string font = UiFontFile();
    if (!MakeNameFrame(nameWindow, m_renderer, font, 20, TextOf(PetMenuText::kHatchTitle)) ||
        !MakeNameEdit(nameEdit, nameWindow, m_renderer, font, TextOf(PetMenuText::kNameLabel),
                      TextOf(PetMenuText::kNameHint))) {
        return false;
    }
    Show(nameWindow, false);
    Show(nameEdit, false);
    return true;
}

bool cPetMenu::ResetPetList()
{
    // The list's own layout stands it at the bottom: above the bar here.
    if (!RefillPetListOverBar(petList, 0)) {
        return false;
    }
    const std::int32_t perPage = petList.PageList().GetRowCount() * petList.PageList().GetColumnCount();
    savedPage = std::clamp(savedPage, 0, std::max(perPage - 1, 0));
    const std::int32_t pages = petList.PageList().GetPageCount();
    // With 2 pages, a savedPage of 3 shows page 1. The inner max keeps the upper bound at 0 for a
    // list without pages, as std::clamp must not be given an upper bound below the lower one.
    petList.SetDeckPage(std::clamp(savedPage, 0, std::max(pages - 1, 0)));
    petList.UpdateDeckPageTitle();
    ShowMainBarGroup();
    return true;
}

void cPetMenu::ShowMainBarGroup()
{
    ShowPetBarGroup(kGroupMain, {kKeyFarewell, kKeyBreed, kKeyInject, kKeyHatch});
}

bool cPetMenu::UpdateBarForSelection(bool switchGroup)
{
    // Cleared first, so a failed lookup of the dragon leaves breeding off; the bar is then not
    // touched either.
    canBreed = 0;
    std::uint8_t hatched = 0;
    if (!ClientPlayer().IsDragonHatching(dragonA, hatched)) {
        return false;
    }
    canBreed = hatched != 0 ? 1 : 0;
    cButtonBar* bar = Bar();
    if (bar == nullptr) {
        return true;
    }
    // A hatched dragon can breed and be injected but not hatch; for an egg it is the reverse.
    // Farewell is open to both.
    const struct {
        std::int32_t key;
        bool enable;
    } states[] = {
        {kKeyFarewell, true}, {kKeyBreed, canBreed != 0}, {kKeyInject, canBreed != 0}, {kKeyHatch, canBreed == 0}};
    // Taken before the switch below. With another group showing and switchGroup false, only the
    // defaults change and the buttons' present state is left alone.
    const bool shown = bar->GetCurrentGroup() == kGroupMain;
    if (!shown && switchGroup) {
        Manager().SwitchBarGroup(kGroupMain);
    }
    // As the defaults, which the end of a group's slide applies; and at once
    // when the group is (now) shown.
    for (const auto& s : states) {
        bar->SetButtonDefaultEnable(kGroupMain, s.key, s.enable);
        if (shown || switchGroup) {
            bar->SetButtonEnable(kGroupMain, s.key, s.enable);
        }
    }
    return true;
}

bool cPetMenu::FeedControls(const UIInputEvent* events, int count)
{
    // The chain stops at the first control that returns false, so the order decides which controls
    // still get the frame's input; the new-pet dialog comes last.
    if (!background.ProcessInput(events, count) || !dimBox.ProcessInput(events, count) || !petList.Update() ||
        !FeedNameWindow(events, count) || !breeding.Update(events, count) || !injection.Update(events, count)) {
        return false;
    }
    return newPetDialog.Update();
}

bool cPetMenu::FeedNameWindow(const UIInputEvent* events, int count)
{
    return nameWindow.ProcessInput(events, count) && nameEdit.ProcessInput(events, count) &&
           nameNote.Update(nameWindow, nameEdit,
                           [this] { return DrawNameTitle(nameWindow, TextOf(PetMenuText::kHatchTitle)); });
}

bool cPetMenu::Update()
{
    // While the menu's own request is out, neither input nor a mode step is processed. The reply
    // handler has to call SetWaiting(false), as OnFarewell does, or the finishing step would not
    // run.
    if (IsWaiting()) {
        return false;
    }
    if (petList.IsWaitingReply()) {
        // The view's own request (renaming, habitat expansion, an item):
        // its finishing step runs in its first Update after the reply.
        return true;
    }
    const UIInputEvent* events = Manager().FrameEvents();
    const int count = Manager().FrameEventCount();
    if (!FeedControls(events, count)) {
        // The list may have changed its model before another control ended the frame, so the idle
        // motion is matched here too.
        SyncIdleMotion();
        return false;
    }
    SyncPetMenuLock({&petList});
    const bool ok = UpdateMode(events, count);
    SyncIdleMotion();
    return ok;
}

void cPetMenu::SyncIdleMotion()
{
    cPet* model = petList.GetPetModel();
    // The remembered pointer is only compared here, not followed, and the motion is detached by
    // idleKey, so the old model is not needed any more. A dragon that is not the player's own gets
    // no motion, and idleModel then stays null.
    if (model == idleModel) {
        return;
    }
    StopIdleMotion();
    if (model != nullptr && petList.IsOwnSelected() && ClientPlayer().CheckDragonID(model->GetPetKey())) {
        AttachIdleMotion(ClientPlayer(), *model);
        idleModel = model;
        idleKey = model->GetPetKey();
    }
}

void cPetMenu::StopIdleMotion()
{
    // A second call does nothing, as the first one clears idleModel. OnFarewell and Release call
    // this before the dragon or the list is taken away.
    if (idleModel != nullptr) {
        DetachIdleMotion(ClientPlayer(), idleKey);
    }
    idleModel = nullptr;
    idleKey = 0;
}

bool cPetMenu::UpdateMode(const UIInputEvent*, int)
{
    // One step per frame: a mode set inside a step takes effect in a later Update. The partner and
    // the donor choice share a method and differ only in the popup handed over.
    switch (mode) {
    case kModeBrowse:
        return UpdateBrowse();
    case kModeNameEntry:
        return UpdateNameEntry();
    case kModeHatchReply:
        return FinishHatching();
    case kModeFarewellReply:
        return FinishFarewell();
    case kModeBreedPopup:
        return UpdateBreedPopup();
    case kModePartnerChoice:
        return UpdateSecondChoice(breeding);
    case kModeBreedReply:
        return FinishBreeding();
    case kModeInjectPopup:
        return UpdateInjectPopup();
    case kModeDonorChoice:
        return UpdateSecondChoice(injection);
    case kModeInjectReply:
        return FinishInjection();
    case kModeNewPet:
        return FinishNewPet();
    case kModeBreedResult:
        return UpdateBreedResult();
    default:
        return true;
    }
}

bool cPetMenu::Render()
{
    // The dim is drawn after the list it lies over and before the name window and the popups; the
    // tutorial marks and what the player model draws come last.
    if (!background.Render() || !petList.Render() || !dimBox.Render() || !nameWindow.Render() || !nameEdit.Render() ||
        !breeding.Render()) {
        return false;
    }
    injection.Render();
    if (!newPetDialog.Render()) {
        return false;
    }
    for (cImageBox& mark : tutorialMarks) {
        mark.Render();
    }
    return ClientPlayer().Render();
}

bool cPetMenu::Release()
{
    // A false here means there is nothing to release, so a repeated call, such as the destructor's
    // after an explicit Release, skips the teardown.
    if (!BeginPetScreenRelease(m_released, m_replies)) {
        return true;
    }
    StopIdleMotion();
    ClientPlayer().SetCharacterDepth(cPlayer::kAssistantPortrait, savedAssistantDepth);
    petList.ForgetRecords();
    petList.Release();
    background.Release();
    for (cImageBox& mark : tutorialMarks) {
        mark.Release();
    }
    dimBox.Release();
    nameWindow.Release();
    nameEdit.Release();
    breeding.Release();
    injection.Release();
    newPetDialog.Release();
    return true;
}

// ---- Browse and farewell.

bool cPetMenu::UpdateBrowse()
{
    cGameStateManager& manager = Manager();
    if (manager.IsBarButtonClicked(kGroupMain, kKeyBack)) {
        manager.ReturnToTown(true);
        return true;
    }
    if (petList.IsDetailShown()) {
        // RequestFarewell sends dragonA, not the list's selection, so the picked id has to be
        // taken over here before a button can act on it.
        dragonA = petList.SelectedPetId();
        UpdateBarForSelection(true);
        return true;
    }
    ExplainGreyedActions();
    return UpdateMainButtons();
}

void cPetMenu::ExplainGreyedActions()
{
    cButtonBar* bar = Bar();
    // Back stands for the whole bar: UpdateBarForSelection leaves it alone, so a greyed Back means
    // a locked bar and not a missing pick.
    const cAlarmButton* back = bar != nullptr ? bar->GetButton(kGroupMain, kKeyBack) : nullptr;
    // A locked bar (the sort list open, a lesson) or a picked dragon: the
    // grey says enough.
    if (back == nullptr || !back->IsEnable() || bar->GetCurrentGroup() != kGroupMain || IsInEvent() ||
        petList.GetPetModel() != nullptr) {
        // Forgotten here, so a press from before the lock cannot pair up with a release after it.
        greyedPress = -1;
        return;
    }
    const UIInputEvent* events = Manager().FrameEvents();
    const int count = Manager().FrameEventCount();
    const auto greyedAt = [bar](std::int32_t x, std::int32_t y) {
        for (const std::int32_t key : {kKeyFarewell, kKeyBreed, kKeyInject, kKeyHatch}) {
            const cAlarmButton* button = bar->GetButton(kGroupMain, key);
            if (button != nullptr && button->IsVisible() && !button->IsEnable() && button->HitTest(x, y)) {
                return key;
            }
        }
        return std::int32_t(-1);
    };
    for (int i = 0; i < count && events != nullptr; ++i) {
        if (events[i].code == kMouseLeftPressed) {
            greyedPress = greyedAt(events[i].x, events[i].y);
        } else if (events[i].code == kMouseLeftReleased) {
            // Press and release have to hit the same greyed button. Down and up on Breed gives 1
            // and 1 and shows the text; up on Inject gives 2 and does not. The test for 0 or more
            // keeps a click beside the buttons, -1 both times, from counting.
            const bool refused = greyedPress >= 0 && greyedAt(events[i].x, events[i].y) == greyedPress;
            greyedPress = -1;
            if (refused) {
                ShowText(PetMenuText::kPickFirst);
            }
        }
    }
}

bool cPetMenu::UpdateMainButtons()
{
    cGameStateManager& manager = Manager();
    cPlayer& player = ClientPlayer();
    if (manager.IsBarButtonClicked(kGroupMain, kKeyFarewell)) {
        if (player.GetDragonCount() < 2) {
            ShowText(PetMenuText::kLastDragon);
            return true;
        }
        std::uint16_t type = 0;
        player.GetDragonType(dragonA, type);
        PetInfo info;
        Game().GetPetInfo(type, info);
        // Two values in order: who takes the dragon in, and the thanks in gold.
        std::u16string question = TextOf(PetMenuText::kFarewellQuestion);
        // The thanks are a fifth of the pet's normal mating price: 1000 gives 200.
        const std::u16string values[] = {TextOf(PetMenuText::kEggKeeper), FormatThousands(info.normal_mating_gold / 5)};
        std::size_t at = 0;
        for (const std::u16string& value : values) {
            // A placeholder is % and the character after it. With the values XX and 200, A%1B%2
            // first becomes AXXB%2, the search goes on at index 3, and the result is AXXB200.
            // Moving past the inserted text keeps a % inside it from being taken as a placeholder;
            // a lone % at the end stops the loop.
            at = question.find(u'%', at);
            if (at == std::u16string::npos || at + 1 >= question.size()) {
                break;
            }
            question.replace(at, 2, value);
            at += value.size();
        }
        if (ShowMessageBox(question, 1, 0xFFFFFFFFu) == 0) {
            // Remembered for FinishFarewell, which returns to this page once the dragon's button
            // is gone.
            savedPage = petList.PageList().GetCurrentPage();
            // The mode changes only when the request went out; after a failed send there would be
            // no reply to finish on.
            if (RequestFarewell()) {
                mode = kModeFarewellReply;
            }
        }
        return true;
    }
    if (manager.IsBarButtonClicked(kGroupMain, kKeyBreed)) {
        return StartPair(breeding);
    }
    if (manager.IsBarButtonClicked(kGroupMain, kKeyInject)) {
        return StartPair(injection);
    }
    if (manager.IsBarButtonClicked(kGroupMain, kKeyHatch)) {
        if (OpenNameWindow()) {
            mode = kModeNameEntry;
        }
        return true;
    }
    return true;
}

bool cPetMenu::RequestFarewell()
{
    Msg::DragonFarewellReq request;
    request.dragon_id = dragonA;
    return Send(request);
}

void cPetMenu::OnFarewell(cStdPacket& packet)
{
    // The dragon that leaves may be the one moving in the detail panel.
    StopIdleMotion();
    Msg::DragonFarewellAns answer;
    // Comes before the reading, so that a refused or unreadable reply ends the wait as well.
    SetWaiting(false);
    replyResult = std::int32_t(ReadReply(packet, answer));
    if (replyResult != 0) {
        return;
    }
    // A reply that cannot be applied still ends the wait, as a failure.
    if (!ClientPlayer().DeleteDragon(answer.dragon_id)) {
        replyResult = 13;
        return;
    }
    // The id comes from the reply, and the button goes only after the player model has dropped the
    // dragon, so a failed deletion leaves the list and the gold as they were.
    petList.RemovePetButton(answer.dragon_id);
    KeepGold(answer.gold);
}

void cPetMenu::KeepGold(std::int32_t gold)
{
    cPlayer& player = ClientPlayer();
    PlayerInfo info = player.GetPlayerInfo();
    info.gold = gold;
    player.ApplyPlayerInfo(info);
}

bool cPetMenu::FinishFarewell()
{
    // On success the departed dragon's detail is closed and the bar returns to its state without a
    // pick. A refusal closes nothing, so the player can go on with the same dragon.
    if (replyResult == 0) {
        Show(dimBox, false);
        petList.HideDetail();
        petList.SetDeckPage(savedPage);
        ShowMainBarGroup();
    } else {
        // 13 and any code the table does not name: the screen must go on.
        ShowText(RefusalTextOf(replyResult, kFarewellRefusals, kTextFailed));
    }
    mode = kModeBrowse;
    return true;
}

} // namespace Lumra
