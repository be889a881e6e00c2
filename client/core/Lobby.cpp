/*
 * Takes a signed-in account to a loaded character through a chain of requests run as a state
 * machine. SetMode sends the request of the mode it enters and starts waiting; HandlePacket stores
 * the reply and ends the wait through Fail; the next Update lets RunHandler pick the following
 * mode from m_mode and m_error. The usual road is slot list, slot choice, player state, state
 * check, dragons in batches, then FinishDownload. An account without a character gets one created
 * first, and the name window opens when the server refuses that name or reports it taken.
 */
#include "client/core/Lobby.h"

#include "client/core/ScreenKit.h"
#include "client/core/LoadFailureText.h"
#include "client/core/ClientEvent.h"
#include "client/core/ReadReply.h"
#include "client/core/ClientEventManager.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/core/PlayerReplies.h"
#include "client/core/RefusalTexts.h"
#include "client/core/SendRequest.h"
#include "framework/GameClock.h"
#include "framework/LoadFailure.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/Event.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/CharacterLoadMessages.h"
#include "gamedata/messages/DragonListMessages.h"
#include "gamedata/messages/LoginMessages.h"
#include "ui/Button.h"
#include "ui/EditControl.h"
#include "ui/ImageBox.h"
#include "ui/ScreenBox.h"
#include "ui/StaticText.h"
#include "ui/UIManager.h"
#include "platform/Window.h"
#include "gamedata/CSVLoader.h"
#include "gamedata/ItemRecords.h"

#include <tuple>

#include <algorithm>

namespace Lumra {

namespace {

constexpr char16_t kLobbyBackground[] = u"ResourceFiles/BG/bg00011.lsf";
constexpr char16_t kBand[] = u"ResourceFiles/NPC/Common/main_bar3.lsf";
constexpr char16_t kNameWindowImage[] = u"ResourceFiles/Common/find_wnd.lsf";
constexpr char16_t kNameEdit[] = u"ResourceFiles/Common/find_edit.lsf";
constexpr char16_t kYesButton[] = u"ResourceFiles/Common/popup_yes_btn_v2.lsf";
constexpr char16_t kNoButton[] = u"ResourceFiles/Common/popup_no_btn_v2.lsf";

constexpr std::uint32_t kTextTitle = 126;
constexpr std::uint32_t kTextCaption = 323;
constexpr std::uint32_t kTextNamePrompt = 127;
constexpr std::uint32_t kTextNameOk = 128;
constexpr std::uint32_t kTextNameCancel = 98;
constexpr int kTextNameEmpty = 129;
constexpr int kLobbyTextNameTaken = 130;
constexpr std::uint32_t kTextSlotEmpty = 131;
constexpr std::uint32_t kLobbyTextNameLength = 1530;
constexpr std::uint32_t kTextQuestSkipped = 1720;
constexpr std::uint32_t kTextQuestsSkipped = 1721;
constexpr std::uint32_t kTextQuestsSkippedMore = 1722;
// The damaged quests a notice names; the log names each.
constexpr std::size_t kDamagedQuestsNamed = 3;

// Paper: light enough to read on the band wherever the backdrop shows through.
constexpr std::uint32_t kCaptionColour = UiLook::kPaper;
constexpr std::uint32_t kSlotNameColour = 0xffdcdcdcu;
constexpr std::uint32_t kGameServer = 0;
// The server's codes the lobby tells apart.
constexpr std::int32_t kErrNameTaken = std::int32_t(eBRPE_NOT_FOUND);
// Signed like the parameter of Fail, to which HandlePacket casts the unsigned reply code; 0 stands
// for success throughout the lobby.
constexpr std::int32_t kErrRefused = std::int32_t(eBRPE_INVALID_VALUE);
constexpr std::int32_t kErrFailed = std::int32_t(eBRPE_PROCESS_ERROR);

// Style 1 is the regular face of the language, style 2 the bold one.
std::string Font(int style)
{
    return Game().GetFontFile(1, style == 2 ? 1 : 0);
}

// Each line centred in the box; the block centred vertically when `top` is negative.
bool LobbyDrawCentred(cStaticText& box, std::u16string_view text, std::uint32_t colour, std::int32_t top)
{
    std::vector<std::u16string_view> lines;
    // Splits at each line break. An empty text still yields one empty line, and a break at the
    // very end yields an empty last line, which counts in the height of the block.
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(u'\n', start);
        lines.push_back(text.substr(start, end == std::u16string_view::npos ? end : end - start));
        if (end == std::u16string_view::npos) {
            break;
        }
        start = end + 1;
    }
    const std::int32_t lineHeight = box.GetLineHeight();
    // In a box 64 high with lines of 20, two lines start at (64 - 40) / 2 = 12. A `top` of 0 or
    // more is taken as it is.
    std::int32_t y = top >= 0 ? top : (std::int32_t(box.GetHeight()) - lineHeight * std::int32_t(lines.size())) / 2;
    bool first = true;
    for (std::u16string_view line : lines) {
        const std::int32_t x = (std::int32_t(box.GetWidth()) - box.MeasureText(line)) / 2;
        // A line wider than the box would get a negative x; it starts at the left edge instead and
        // keeps its beginning in view. `first` is true for the opening line alone.
        if (!box.DrawTextW(std::max(x, 0), y, line, colour, first, true)) {
            return false;
        }
        first = false;
        y += lineHeight;
    }
    return true;
}

// The notice of quests left out as the character loads: one named with its
// file and why; several counted, the first few named and the rest counted.
std::u16string DamagedQuestsNotice(const std::vector<LoadFailure>& leftOut)
{
    // Expects at least one failure, which ReadPlayerState checks before calling. With five left
    // out, the text gives the count 5, names three of them on lines of their own and ends with a
    // line counting the other 2.
    std::u16string text = leftOut.size() == 1 ? std::u16string(TextOf(kTextQuestSkipped))
                                              : FilledText(kTextQuestsSkipped, std::int32_t(leftOut.size()));
    const std::size_t named = std::min(leftOut.size(), kDamagedQuestsNamed);
    for (std::size_t i = 0; i < named; ++i) {
        text += u"\n" + LoadFailureText(leftOut[i]);
    }
    if (leftOut.size() > named) {
        text += u"\n" + FilledText(kTextQuestsSkippedMore, std::int32_t(leftOut.size() - named));
    }
    return text;
}

} // namespace

cLobby::cLobby() = default;

cLobby::~cLobby()
{
    Release();
}

cPlayer& cLobby::Player()
{
    return ClientPlayer();
}

// Builds a strip as wide as the screen with one centred text. The font and text style are set
// before the text is drawn, and the box has its final size by then, because the centring measures
// both.
bool cLobby::MakeBand(cStaticText& band, std::int32_t fontSize, std::uint32_t textId, std::uint32_t colour)
{
    const LogicalSize screen = LogicalScreenSize();
    band.SetPlate(true);
    // SizeToImage gives the band the height of its picture; SetSize then keeps that height and
    // stretches only the width back to the screen.
    if (!band.Create(m_renderer, screen.width, 64) || !band.AddImageFile(kBand) || !band.SizeToImage() ||
        !band.SetSize(screen.width, band.GetHeight()) || !band.LoadFont(Font(2), fontSize)) {
        return false;
    }
    band.SetTextStyle(2);
    band.SetOutlineColor(kBlack);
    return LobbyDrawCentred(band, TextOf(textId), colour, -1);
}

// Creates every control once, hidden where the first modes do not need it. Positions are worked
// out from sizes that are known only after an image is loaded, so each control is created and
// sized before it is placed. A false return can leave some controls unmade, and Init passes the
// failure on.
bool cLobby::BuildControls()
{
    cGameStateManager* manager = &Manager();
    const LogicalSize screen = LogicalScreenSize();
    const std::int32_t width = std::int32_t(screen.width);
    const std::int32_t height = std::int32_t(screen.height);

    m_background = std::make_unique<cImageBox>();
    // The backdrop is the ground the screen writes on.
    m_background->SetPlate(true);
    if (!m_background->Create(m_renderer, 710, 1136) || !m_background->AddImageFile(kLobbyBackground)) {
        return false;
    }
    m_background->SetDepth(0);
    manager->FitBackground(m_background.get());

    m_title = std::make_unique<cStaticText>();
    m_caption = std::make_unique<cStaticText>();
    if (!MakeBand(*m_title, 24, kTextTitle, kWhite)) {
        return false;
    }
    const std::int32_t titleY = (height - std::int32_t(m_title->GetHeight())) / 2;
    m_title->SetPosition(0, titleY);
    if (!MakeBand(*m_caption, 16, kTextCaption, kCaptionColour)) {
        return false;
    }
    // On a screen 1136 high with a title band of 64, the title stands at 536 and the caption at
    // 536 + 64 + 100 = 700, leaving 100 between the two bands.
    m_caption->SetPosition(0, titleY + std::int32_t(m_title->GetHeight()) + 100);

    // The slots are kept for their names only: the lobby never shows them.
    for (int i = 0; i < kSlots; ++i) {
        Slot& slot = m_slots[std::size_t(i)];
        slot.button = std::make_unique<cButton>();
        slot.empty = true;
        if (!slot.button->Create(m_renderer, 8, 8) || !slot.button->LoadFont(Font(1), 18)) {
            return false;
        }
        slot.button->SetPosition(width / 2 - 4, height / 2 - 12 + 8 * i);
        slot.button->SetVisible(false);
        slot.button->SetEnable(false);
    }

    const bool japanese = Game().m_languageId == 3;
    m_nameWindow = std::make_unique<cStaticText>();
    m_nameWindow->SetPlate(true);
    // The prompt starts 16 below the top edge instead of being centred vertically, since the name
    // field takes the middle of the window and the buttons its foot.
    if (!m_nameWindow->Create(m_renderer, 400, 200) || !m_nameWindow->AddImageFile(kNameWindowImage) ||
        !m_nameWindow->SizeToImage() || !m_nameWindow->LoadFont(Font(1), japanese ? 16 : 20) ||
        !LobbyDrawCentred(*m_nameWindow, TextOf(kTextNamePrompt), kWhite, 16)) {
        return false;
    }
    const std::int32_t windowW = std::int32_t(m_nameWindow->GetWidth());
    const std::int32_t windowH = std::int32_t(m_nameWindow->GetHeight());
    const std::int32_t windowX = (width - windowW) / 2;
    const std::int32_t windowY = (height - windowH) / 2;
    m_nameWindow->SetPosition(windowX, windowY);

    m_nameField = std::make_unique<cEditControl>();
    if (!m_nameField->Create(m_renderer, 300, 40) || !m_nameField->AddImageFile(kNameEdit) ||
        !m_nameField->SizeToImage() || !m_nameField->LoadFont(Font(1), 17)) {
        return false;
    }
    // The name sits inside the slot's rim, centred on its height.
    m_nameField->SetTextStyle(
        {10, (std::int32_t(m_nameField->GetHeight()) - m_nameField->GetLineHeight()) / 2, kBlack});
    if (cAPI* window = manager->Window()) {
        // The keyboard for the editing keys: a typo is taken back with Backspace.
        m_nameField->SetInput(manager->Keyboard(), window->InputState());
    }
    // Centred across the window and raised 6 above its vertical middle.
    m_nameField->SetPosition(windowX + (windowW - std::int32_t(m_nameField->GetWidth())) / 2,
                             windowY + (windowH - std::int32_t(m_nameField->GetHeight())) / 2 - 6);

    m_yes = std::make_unique<cButton>();
    m_no = std::make_unique<cButton>();
    // The gap between the buttons is 16 wide and centred on the window: with windowX 100 and
    // windowW 400 the middle is 300, the yes button ends at 292 and the no button starts at 308.
    std::int32_t buttonX = windowX + windowW / 2 - 8;
    for (auto [button, image, label] :
         {std::tuple{m_yes.get(), kYesButton, kTextNameOk}, std::tuple{m_no.get(), kNoButton, kTextNameCancel}}) {
        // The faces are members of the UI atlas: adding one sizes the button.
        if (!button->Create(m_renderer, 16, 16) || !button->AddImageFile(image) || !button->LoadFont(Font(1), 16)) {
            return false;
        }
        // Dark on the leaf and ember faces, where white stays pale.
        button->SetTextStyle(kTextPlain);
        button->SetOutlineColor(kBlack);
        if (!LobbyDrawCentred(*button, TextOf(label), UiLook::kButtonInk, -1)) {
            return false;
        }
        const std::int32_t w = std::int32_t(button->GetWidth());
        button->SetPosition(button == m_yes.get() ? buttonX - w : buttonX + 16,
                            windowY + windowH - std::int32_t(button->GetHeight()) - 16);
    }
    // Comes last because ShowNameWindow reaches into the title, the window, the field and both
    // buttons without checking that they exist.
    ShowNameWindow(false);
    return true;
}

// The controls must stand before the first request goes out, since the slot list reply draws on
// the slot buttons. The counters and the error are cleared first, so that nothing of an earlier
// run reaches the handlers.
bool cLobby::Init(cClientHost* app, cRenderer* renderer)
{
    if (!Attach(app, renderer)) {
        return false;
    }
    if (!BuildControls()) {
        return false;
    }
    m_dragonIds.clear();
    m_dragonsSent = 0;
    m_error = 0;
    // Taken before SetMode sends the first request, and given up again by the Drop in Release.
    m_replies.Take();
    Player().SetCharacterKey(kGameServer, Player().GetSlotNum());
    SetMode(kSlotList);
    return true;
}

void cLobby::ShowNameWindow(bool show)
{
    // The window stands over the middle of the title band: the band steps
    // aside rather than show its words cut behind the window.
    m_title->SetVisible(!show);
    m_nameWindow->SetVisible(show);
    m_nameWindow->SetEnable(show);
    m_nameField->SetVisible(show);
    m_nameField->SetEnable(show);
    m_yes->SetVisible(show);
    m_yes->SetEnable(show);
    m_no->SetVisible(show);
    m_no->SetEnable(show);
}

// Enters a mode and does its opening work: a request, or showing the name window. Modes without a
// case, such as kIdle and kChooseSlot, are simply stored, and RunHandler decides what they do on
// the next Update.
bool cLobby::SetMode(std::int32_t mode)
{
    const UserInfo& account = Player().GetUserInfo();
    bool sent = true;
    switch (mode) {
    case kSlotList:
        sent = SendRequest(Msg::GetUserPCSlotInfoReq{account.id, std::uint16_t(kGameServer)});
        break;
    case kPlayerState:
        sent = SendRequest(Msg::GetPlayerInfoReq{account.id, std::uint16_t(kGameServer), Player().GetSlotNum()});
        break;
    case kNameWindow:
        ShowNameWindow(true);
        // The player types at once, without clicking into the field first.
        m_nameField->ClearText();
        m_nameField->Select(true);
        for (Slot& slot : m_slots) {
            slot.button->SetEnable(false);
        }
        break;
    case kCreate:
        // The name is read from the edit field even when the player never saw it: ChooseSlot puts
        // the account name there. The field must therefore keep its text until this request is
        // built.
        sent = SendRequest(
            Msg::CreatePCSlotReq{account.id, std::uint16_t(kGameServer), m_selectedSlot, m_nameField->GetText()});
        break;
    case kCheckState:
        sent = SendRequest(Msg::Empty<kPacketCheckPlayerStateReq>{});
        break;
    case kDragons:
        sent = SendDragonBatch();
        break;
    default:
        break;
    }
    // When sending fails, m_mode, m_error and the waiting flag keep their values, so the next
    // Update runs the handler of the old mode again.
    if (!sent) {
        return false;
    }
    // Only the modes that sent a request wait. The old error is cleared here so that the handler
    // judges this request by its own reply.
    if (mode == kSlotList || mode == kPlayerState || mode == kCreate || mode == kCheckState || mode == kDragons) {
        m_error = 0;
        SetWaiting(true);
    }
    m_mode = mode;
    return true;
}

// Asks for the next run of dragon ids. Were kDragonBatch 30, then 70 ids would go out as 30, 30
// and 10, with last_batch set on the third request alone.
bool cLobby::SendDragonBatch()
{
    const std::uint32_t total = std::uint32_t(m_dragonIds.size());
    // The inner min keeps the unsigned subtraction from wrapping if more were counted as sent than
    // there are ids.
    const std::uint32_t count = std::min(total - std::min(m_dragonsSent, total), kDragonBatch);
    Msg::GetPlayerPetListReq request;
    request.dragon_ids.assign(m_dragonIds.begin() + m_dragonsSent, m_dragonIds.begin() + m_dragonsSent + count);
    // With no dragons at all, 0 + 0 >= 0 holds, so one empty batch marked as the last is still
    // sent, and its reply leads to FinishDownload.
    request.last_batch = m_dragonsSent + count >= total ? 1 : 0;
    if (!SendRequest(request)) {
        return false;
    }
    // Advanced only after a successful send, so a failed attempt is repeated with the same ids.
    m_dragonsSent += count;
    return true;
}

// False while a reply is outstanding, before any control sees the input: neither clicks nor typing
// reach the lobby during a request. Otherwise the controls take their input first and RunHandler
// follows, because HandleNameWindow reads the button states.
bool cLobby::Update()
{
    if (IsWaiting()) {
        return false;
    }
    cGameStateManager* manager = &Manager();
    const UIInputEvent* events = manager->FrameEvents();
    const int count = manager->FrameEventCount();
    if (!m_background->ProcessInput(events, count) || !m_title->ProcessInput(events, count) ||
        !m_caption->ProcessInput(events, count)) {
        return false;
    }
    for (Slot& slot : m_slots) {
        if (!slot.button->ProcessInput(events, count)) {
            return false;
        }
    }
    if (!m_nameWindow->ProcessInput(events, count) || !m_nameField->ProcessInput(events, count) ||
        !m_yes->ProcessInput(events, count) || !m_no->ProcessInput(events, count) ||
        !m_nameNote.Update(*m_nameWindow, *m_nameField,
                           [this] { return LobbyDrawCentred(*m_nameWindow, TextOf(kTextNamePrompt), kWhite, 16); })) {
        return false;
    }
    RunHandler();
    return true;
}

// Chooses the next step once the wait is over. m_mode still names the request just answered and
// m_error holds its result, so each case reads as what to do after that reply.
void cLobby::RunHandler()
{
    cGameStateManager* manager = &Manager();
    switch (m_mode) {
    case kSlotList:
        if (m_error == kErrFailed) {
            // Without the slot list the lobby cannot go on: back to the login.
            manager->ShowText(kTextFailed);
            // kIdle has no case here, so the notice is shown and the state requested once rather
            // than again on each Update.
            SetMode(kIdle);
            manager->RequestState(kStateLogin);
        } else {
            SetMode(kChooseSlot);
        }
        break;
    case kChooseSlot:
        ChooseSlot();
        break;
    case kPlayerState:
        if (m_error == kErrRefused || m_error == kErrFailed) {
            manager->ShowText(m_error == kErrRefused ? kTextRefused : kTextFailed);
            SetMode(kChooseSlot);
        } else {
            SetMode(kCheckState);
        }
        break;
    case kNameWindow:
        HandleNameWindow();
        break;
    case kCreate:
        if (m_error == 0) {
            // The new character is recorded as present, and its key set, before kPlayerState is
            // entered, because that request takes its slot number from the player.
            m_slots[m_selectedSlot].empty = false;
            Player().SetCharacterKey(kGameServer, m_selectedSlot);
            SetMode(kPlayerState);
        } else if (m_error == kErrRefused) {
            // A name the server refuses (an account name too long for a
            // character) would be sent again for ever: the player picks one.
            manager->ShowText(kTextRefused);
            SetMode(kNameWindow);
        } else if (m_error == kErrFailed) {
            manager->ShowText(kTextFailed);
            SetMode(kChooseSlot);
        } else if (m_error == kErrNameTaken) {
            manager->ShowText(kLobbyTextNameTaken);
            SetMode(kNameWindow);
        }
        break;
    case kCheckState:
        if (m_error != 0) {
            manager->ShowText(kTextFailed);
            SetMode(kIdle);
        } else {
            // The count restarts before the first batch; the ids themselves were collected by
            // ReadPlayerState.
            m_dragonsSent = 0;
            SetMode(kDragons);
        }
        break;
    case kDragons:
        if (m_error == 0) {
            // A good reply to one batch leads to the next until all ids have been sent; the reply
            // to the last batch ends the download.
            if (m_dragonsSent < m_dragonIds.size()) {
                SetMode(kDragons);
            } else {
                FinishDownload();
            }
        } else if (m_error == kErrRefused || m_error == kErrFailed) {
            manager->ShowText(m_error == kErrRefused ? kTextRefused : kTextFailed);
            SetMode(kIdle);
        }
        break;
    default:
        break;
    }
}

// Takes the first slot that holds a character, without asking the player: with slots 0 and 1 both
// filled, slot 0 is loaded. With all of them empty it goes straight to creating one.
void cLobby::ChooseSlot()
{
    for (int i = 0; i < kSlots; ++i) {
        if (!m_slots[std::size_t(i)].empty) {
            Player().SetCharacterKey(kGameServer, std::uint16_t(i));
            SetMode(kPlayerState);
            return;
        }
    }
    // No character yet: one named after the account in the first slot.
    m_selectedSlot = 0;
    Player().SetCharacterKey(kGameServer, m_selectedSlot);
    const UserInfo& account = Player().GetUserInfo();
    // The search stops at the end of the array, so a login name that fills it without a terminator
    // is still read within bounds.
    const std::u16string name(account.login_name,
                              std::find(std::begin(account.login_name), std::end(account.login_name), u'\0'));
    // The field is emptied first, so that the account name replaces earlier text rather than
    // joining it.
    m_nameField->ClearText();
    m_nameField->InsertText(name);
    SetMode(kCreate);
}

// Acts on a click of either button. A rejected name changes no mode: the window stays open with
// the typed text in place, ready to be corrected.
void cLobby::HandleNameWindow()
{
    cGameStateManager* manager = &Manager();
    if (m_yes->GetState() == kControlClicked) {
        const std::u16string name = m_nameField->GetText();
        if (name.empty()) {
            manager->ShowText(kTextNameEmpty);
        } else if (name.size() < kMinName || name.size() > kMaxName) {
            // Both limits are themselves allowed. The length is counted in UTF-16 units, so a
            // character outside the basic plane counts as two.
            std::u16string text;
            FormatText(text, TextOf(kLobbyTextNameLength), std::int32_t(kMinName), std::int32_t(kMaxName), 0);
            manager->ShowMessageBox(text, 0);
        } else {
            // Hiding the window does not clear the field, from which kCreate then reads the name.
            ShowNameWindow(false);
            SetMode(kCreate);
        }
    } else if (m_no->GetState() == kControlClicked) {
        ShowNameWindow(false);
        SetMode(kChooseSlot);
    }
}

// Runs after the last dragon batch has been answered. The events were added by ReadPlayerState, so
// they are set running only once the dragon records are filled too.
void cLobby::FinishDownload()
{
    Player().StartNurturing();
    cGameStateManager* manager = &Manager();
    if (cClientEventManager* events = manager->ClientEvents()) {
        events->SetRunning(true);
    }
    // Going idle first keeps the next Update from finishing the download a second time while the
    // state change is pending.
    SetMode(kIdle);
    // Without a world map in the build the adventure waits in the player
    // model, and the road goes on to the assistant menu rather than hanging.
    const bool worldMap = Player().IsAdventureInProgress() && manager->Factory().IsRegistered(kStateWorldMap);
    manager->RequestState(worldMap ? kStateWorldMap : kStateAssistantMenu);
}

bool cLobby::Render()
{
    if (!m_background->Render() || !m_title->Render() || !m_caption->Render()) {
        return false;
    }
    for (Slot& slot : m_slots) {
        if (!slot.button->Render()) {
            return false;
        }
    }
    return m_nameWindow->Render() && m_nameField->Render() && m_yes->Render() && m_no->Render();
}

// The destructor calls this as well, so it can run after an earlier Release; resetting an empty
// pointer does nothing.
bool cLobby::Release()
{
    // Dropped before the controls go, since ReadSlotList draws on the slot buttons without
    // checking them.
    m_replies.Drop();
    for (Slot& slot : m_slots) {
        slot.button.reset();
    }
    m_slotNames.clear();
    m_background.reset();
    m_title.reset();
    m_caption.reset();
    m_nameWindow.reset();
    m_nameField.reset();
    m_yes.reset();
    m_no.reset();
    return true;
}

// `lobby` must point to a cLobby, as the cast has no means of checking it.
void cLobby::OnPacket(cStdPacket& packet, void* lobby)
{
    static_cast<cLobby*>(lobby)->HandlePacket(packet);
}

// Ends the wait for a reply, for success as well as failure: the readers call it with 0 when all
// went well. Since Update does nothing while waiting, a reply path that skipped this call would
// leave the lobby standing still.
void cLobby::Fail(std::int32_t code)
{
    m_error = std::int32_t(code);
    SetWaiting(false);
}

// Sorts out the lobby's own five replies and leaves other packets before anything is read from
// them. The reply code is read ahead of the body, and a body is read only when that code is 0.
void cLobby::HandlePacket(cStdPacket& packet)
{
    const std::uint16_t id = packet.GetId();
    if (id != kPacketCreatePCSlotAns && id != kPacketGetUserPCSlotInfoAns && id != kPacketGetPlayerInfoAns &&
        id != kPacketCheckPlayerStateAns && id != kPacketGetPlayerPetListAns) {
        return;
    }
    const std::uint32_t code = ReadReplyCode(packet);
    if (id == kPacketCheckPlayerStateAns) {
        // A refused check would leave the lobby waiting for ever.
        Fail(code == 0 ? 0 : kErrFailed);
        return;
    }
    if (code != 0) {
        Fail(std::int32_t(code));
        return;
    }
    switch (id) {
    case kPacketCreatePCSlotAns:
        Fail(0);
        break;
    case kPacketGetUserPCSlotInfoAns:
        ReadSlotList(packet);
        break;
    case kPacketGetPlayerInfoAns:
        ReadPlayerState(packet);
        break;
    case kPacketGetPlayerPetListAns:
        ReadDragons(packet);
        break;
    default:
        break;
    }
}

// Marks the slots that hold a character and draws their names. A slot the answer does not mention
// keeps the empty flag set by BuildControls, and ChooseSlot relies on these flags.
void cLobby::ReadSlotList(cStdPacket& packet)
{
    Msg::GetUserPCSlotInfoAns answer;
    if (!answer.Read(packet)) {
        Fail(kErrFailed);
        return;
    }
    m_slotNames.clear();
    for (const auto& entry : answer.slots) {
        // A slot number beyond the lobby's array is passed over, as it would index outside
        // m_slots.
        if (entry.slot_num >= kSlots) {
            continue;
        }
        Slot& slot = m_slots[entry.slot_num];
        slot.empty = false;
        // The kept name is cut to kMaxName units, while the button below is given the full one.
        m_slotNames.push_back({entry.name.substr(0, kMaxName), entry.slot_num});
        LobbyDrawCentred(*slot.button, entry.name, kSlotNameColour, -1);
    }
    for (Slot& slot : m_slots) {
        if (slot.empty) {
            LobbyDrawCentred(*slot.button, TextOf(kTextSlotEmpty), kWhite, -1);
        }
    }
    Fail(0);
}

// Spreads one large answer over the player, the assistant's costume, the plots, the events and the
// adventure. Times given as what is left are turned into points on the client's clock, with `now`
// taken once so that they share one reference. Fail(0) comes at the very end, when all of it is in
// place.
void cLobby::ReadPlayerState(cStdPacket& packet)
{
    const std::uint32_t start = timeGetTime();
    Msg::GetPlayerInfoAns answer;
    if (!answer.Read(packet)) {
        Fail(kErrFailed);
        return;
    }
    cPlayer& player = Player();
    ApplyCharacterLoad(player, answer);

    // The dragons are empty records until their batches arrive.
    player.ResetDragonList(std::uint32_t(answer.dragon_ids.size()));
    // The list has been resized to the number of ids, so indexing is in range. Each record gets
    // its id now because ReadDragons looks it up by id; m_dragonIds keeps the same order for the
    // batches.
    for (std::size_t i = 0; i < answer.dragon_ids.size(); ++i) {
        player.GetDragons()[i]->id = answer.dragon_ids[i];
        m_dragonIds.push_back(answer.dragon_ids[i]);
    }
    cGameStateManager* manager = &Manager();
    manager->DressAssistant(answer.costumes);

    cGameManager* game = &Game();
    const std::uint32_t now = timeGetTime();
    std::vector<CultivationState> plots;
    for (const auto& plot : answer.plots) {
        CultivationInfo info;
        game->GetCultivationList(plot.id, info);
        // The server counts down to ripeness; the client keeps the growth's start.
        const std::int64_t begun =
            std::int64_t(start) + plot.ms_until_ripe - std::int64_t(info.delay) + std::int64_t(now - start);
        // With now at 100000, a delay of 60000 and 20000 left, growth began at 100000 + 20000 -
        // 60000 = 60000. The signed 64-bit sum can fall below zero when the clock is younger than
        // the growth, and is then stored as 0.
        plots.push_back({plot.id, plot.list_id, plot.level, begun > 0 ? std::uint32_t(begun) : 0u, plot.grown});
    }
    player.SetCultivationList(std::move(plots));

    if (cClientEventManager* events = manager->ClientEvents()) {
        std::vector<cClientEventManager::EventEntry> entries;
        for (const auto& event : answer.events) {
            entries.push_back({event.event_id, event.event_pc, event.condition_pc, std::int32_t(event.value), 0});
        }
        // The character plays on without the quests; the player learns which files to repair.
        if (std::vector<LoadFailure> leftOut; !events->AddEvents(entries, &leftOut) && !leftOut.empty()) {
            manager->ShowMessageBox(DamagedQuestsNotice(leftOut), 0);
        }
        // A second pass, because the events must have been added before they can be found; one
        // that was left out has no entry and is skipped.
        for (const auto& wire : answer.events) {
            cClientEvent* event = events->FindEvent(wire.event_id);
            if (event == nullptr) {
                continue;
            }
            const cCSVLoader& table = event->Table();
            const std::uint32_t row = event->GetConditionPC();
            // The row is checked first, since a condition position may lie past the end of the
            // table. Only a row that sets a time condition carries a duration in column 3.
            if (row < table.GetRowCount() && table.GetNumber(row, 1) == cEvent::kActionSetCondition &&
                table.GetNumber(row, 2) == cEvent::kConditionTime) {
                // The condition began (duration - time left) ago on the client clock.
                const std::uint32_t duration = table.GetNumberU(row, 3);
                // With a duration of 60000 and 20000 left, the start is now - 40000. The min caps
                // the time left at the duration, so a larger value gives a start of now instead of
                // an unsigned wrap.
                event->SetConditionStart(now - (duration - std::min(duration, wire.ms_left)));
            }
        }
        // Follows the loop so that the alarms are refreshed with the restored condition starts.
        events->RefreshAlarms();
    }

    AdventureState adventure;
    adventure.in_progress = answer.stage_in_progress ? 1 : 0;
    // Without a stage in progress the other fields keep their defaults, and that state is still
    // handed to the player below.
    if (answer.stage_in_progress) {
        adventure.region_id = answer.region_id;
        adventure.stage_id = answer.stage_id;
        adventure.regions = answer.regions;
        for (const auto& stage : answer.stages) {
            AdventureStageState state;
            state.enabled = stage.enabled;
            state.clear_count = stage.clear_count;
            state.required_level = stage.required_level;
            state.step = stage.step;
            state.last_clear_step = stage.last_clear_step;
            state.stage_id = stage.stage_id;
            state.stamina_cost = stage.stamina_cost;
            // The name comes as the number of its text.
            std::uint32_t textId = 0;
            // Reads the leading digits only: "1530" gives 1530 and "12a" gives 12. An empty name
            // stays empty instead of being looked up as text 0.
            for (char16_t c : stage.name) {
                if (c < u'0' || c > u'9') {
                    break;
                }
                textId = textId * 10 + std::uint32_t(c - u'0');
            }
            state.name = stage.name.empty() ? std::u16string() : std::u16string(TextOf(textId));
            // The time left becomes an end point on the client clock, while 0 stays 0 and so
            // remains distinct from an end that falls at this moment.
            state.clock = stage.remaining_ms == 0 ? 0 : now + stage.remaining_ms;
            adventure.stages.push_back(std::move(state));
        }
    }
    player.SetAdventureState(std::move(adventure));
    Fail(0);
}

// Fills the records that ReadPlayerState created with nothing but an id. Each batch is matched by
// id, so the order of the dragons within an answer does not matter.
void cLobby::ReadDragons(cStdPacket& packet)
{
    Msg::GetPlayerPetListAns answer;
    if (!answer.Read(packet)) {
        Fail(kErrFailed);
        return;
    }
    cPlayer& player = Player();
    for (const DragonInfo& record : answer.dragons) {
        DragonInfo* known = player.FindDragon(record.id);
        if (known == nullptr) {
            // Not one of the loaded character's dragons: the download cannot finish.
            Fail(kErrFailed);
            // Records earlier in the same answer have already been stored by then; the error sends
            // the kDragons handler to its failure notice and on to kIdle.
            return;
        }
        *known = record;
    }
    Fail(0);
}

} // namespace Lumra
