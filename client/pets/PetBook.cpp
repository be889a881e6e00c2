/*
 * Asks the server for the recorded species and shows them in a pet list. Init holds the fade, sets
 * up the hidden list and sends the request; the reply handler only stores the result. The next
 * Update, or UpdateDuringEvent while an event holds the screen, passes that result to
 * FinishBookInfo, which shows the list or a message and lets the fade go. The mode records whether
 * that step is still due.
 */
#include "client/pets/PetBook.h"

#include "client/core/ScreenKit.h"
#include "client/core/ReadReply.h"
#include "client/core/RefusalTexts.h"
#include "client/core/BarButtons.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/pets/PetScreens.h"
#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/messages/WorldMessages.h"

namespace Lumra {
namespace {

enum : std::uint32_t { kTextBack = 86 };

// UpdateBrowse asks for the click by this same group and key, so the two must stay in step.
const BarButton kPetBookBar[] = {
    {cPetBook::kGroup, cPetBook::kKeyBack, u"ResourceFiles/Buttons/0_2.lsf", kTextBack, kPetScreenPrevSound},
};

} // namespace

cPetBook::cPetBook() = default;

cPetBook::~cPetBook()
{
    Release();
}

// `user` is the screen that m_replies was built with; packets with another id are ignored.
void cPetBook::OnPacket(cStdPacket& packet, void* user)
{
    if (user != nullptr && packet.GetId() == Msg::GetBookInfoAns::kId) {
        static_cast<cPetBook*>(user)->OnBookInfo(packet);
    }
}

void cPetBook::OnBookInfo(cStdPacket& packet)
{
    Msg::GetBookInfoAns answer;
    // Waiting ends before the result is looked at, because Update does nothing while it lasts and
    // a refused reply must get through to FinishBookInfo too.
    SetWaiting(false);
    if (!PetReplySucceeded(packet, replyResult)) {
        return;
    }
    answer.Read(packet);
    // What the body holds; a short body leaves the rest of the list out.
    bookTypes = answer.pet_types;
    replyResult = 0;
}

bool cPetBook::Init(cClientHost* app, cRenderer* renderer)
{
    if (!Attach(app, renderer)) {
        return false;
    }
    m_released = false;
    cGameStateManager& manager = Manager();
    // The screen fades in once the book has arrived.
    manager.HoldFade();
    // The receiver is in place before the request is sent, so the answer finds this screen.
    m_replies.Take();
    bookTypes.clear();
    if (!MakePetScreenBackground(background, renderer) || !ShowBarButtons(kPetBookBar)) {
        return false;
    }
    manager.SwitchBarGroup(kGroup);
    if (!petList.Init(app, renderer, kPetViewBook)) {
        return false;
    }
    PlacePetListOverBar(petList, 0);
    // The list stays hidden and takes no input until FinishBookInfo has filled it.
    petList.SetActive(false);
    petList.SetVisible(false);
    petList.ResetButtons();
    // Only a request that was sent is waited for; otherwise the screen stays in browse mode and
    // Init still succeeds.
    if (RequestBookInfo()) {
        mode = kModeWaitBook;
    }
    return true;
}

bool cPetBook::RequestBookInfo()
{
    cStdPacket packet(Msg::GetBookInfoReq::kId);
    return SendPetScreenRequest(*this, packet);
}

bool cPetBook::Release()
{
    if (!BeginPetScreenRelease(m_released, m_replies)) {
        return true;
    }
    cGameStateManager* manager = &Manager();
    // A book that never came must not hold the next screen's fade.
    if (manager != nullptr && mode == kModeWaitBook) {
        manager->ReleaseFade();
    }
    background.Release();
    petList.Release();
    return true;
}

bool cPetBook::Update()
{
    // While the request is open no input is handled, not even the back button.
    if (IsWaiting()) {
        return false;
    }
    if (petList.IsWaitingReply()) {
        return true;
    }
    cGameStateManager& manager = Manager();
    if (!background.ProcessInput(manager.FrameEvents(), manager.FrameEventCount()) || !petList.Update()) {
        return false;
    }
    return mode == kModeWaitBook ? FinishBookInfo() : UpdateBrowse();
}

// Does only the pending book step and handles no input. It succeeds at once while the reply is
// still out or after the book has been dealt with.
bool cPetBook::UpdateDuringEvent()
{
    return IsWaiting() || mode != kModeWaitBook || FinishBookInfo();
}

bool cPetBook::UpdateBrowse()
{
    if (Manager().IsBarButtonClicked(kGroup, kKeyBack)) {
        Manager().ReturnToTown(true);
    }
    return true;
}

bool cPetBook::FinishBookInfo()
{
    cGameStateManager& manager = Manager();
    switch (replyResult) {
    case kNoFailure:
        petList.SetBookTypes(bookTypes);
        // A failure here leaves the mode at kModeWaitBook, so the next Update tries again, and a
        // Release in the meantime still lets the fade go.
        if (!petList.BuildItemButtons() || !petList.ClearPetButtons() || !petList.SetMode(kPetViewModeBrowse, true)) {
            return false;
        }
        petList.SetVisible(true);
        petList.SetActive(true);
        manager.SetButtonBarInput(true);
        manager.SetButtonBarVisible(true);
        manager.SwitchBarGroup(kGroup);
        mode = kModeBrowse;
        manager.ResumeFade();
        return true;
    case eBRPE_INVALID_VALUE:
        ShowMessageBox(TextOf(kTextRefused), 0, 0xFFFFFFFFu);
        break;
    default:
        // 13, and a code the book does not know: said once; the back button still leaves.
        ShowMessageBox(TextOf(kTextFailed), 0, 0xFFFFFFFFu);
        break;
    }
    // The screen is shown all the same: behind a held fade the player could
    // not see the way back.
    manager.ReleaseFade();
    // Leaving the wait mode keeps the message from coming up on every Update, and keeps Release
    // from letting the fade go a second time.
    mode = kModeBrowse;
    return true;
}

bool cPetBook::Render()
{
    return background.Render() && petList.Render() && Manager().Player().Render();
}

} // namespace Lumra
