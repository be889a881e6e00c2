// The login screen's machine: mode entry actions, the per-frame handlers and
// the replies. Every mode leaves on every reply code: one it does not list
// returns to the account list with the generic error text.

#include "client/core/ReadReply.h"

#include "client/core/ScreenKit.h"
#include "client/core/FieldKeys.h"
#include "client/core/GameStateManager.h"
#include "client/core/Login.h"
#include "client/core/LoginPackets.h"
#include "client/core/Player.h"
#include "client/core/RefusalTexts.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/Text.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"

#include <algorithm>

namespace Lumra {

namespace {

// Text ids.
constexpr std::uint32_t kTextNotSent = 0;
constexpr std::uint32_t kTextNoAccount = 1;
constexpr std::uint32_t kTextWrongPassword = 2;
constexpr std::uint32_t kTextInvalid = 7;
constexpr std::uint32_t kTextServerFailure = 11;
constexpr std::uint32_t kTextEmptyAccount = 28;
constexpr std::uint32_t kTextEmptyPassword = 29;
constexpr std::uint32_t kTextNameTaken = 130;
constexpr std::uint32_t kTextEnterName = 132;
constexpr std::uint32_t kTextJoined = 133;
constexpr std::uint32_t kTextNameLength = 1530;
constexpr std::uint32_t kTextListFull = 1661;
constexpr std::uint32_t kTextConfirmDelete = 1665;
constexpr std::uint32_t kTextEmptyList = 1671;
constexpr std::uint32_t kTextNotOpen = 1690;

// Stored in m_errorCode by the client itself when a request cannot be built or sent. It shares
// that field with the reply codes, so a reply carrying 1 would be reported in the same way.
constexpr std::int32_t kCodeNotSent = 1;
// Every code the screen does not know gets the generic error, the value the
// request may not carry too.
constexpr RefusalText kLoginRefusals[] = {
    {kCodeNotSent, kTextNotSent},
    {eBRPE_NOT_FOUND, kTextNoAccount},
    {3, kTextWrongPassword},
    {eBRPE_INVALID_VALUE, kTextServerFailure},
};
// Both ends are allowed: in the name window 3 and 7 characters pass, 2 and 8 are refused. The join
// form has its own, wider limits below.
constexpr std::int32_t kNameMin = 3, kNameMax = 7;
constexpr std::int32_t kJoinNameMin = 3, kJoinNameMax = 16;
constexpr std::int32_t kJoinPasswordMin = 8, kJoinPasswordMax = 32;

bool Clicked(const cButton& button)
{
    return button.GetState() == kControlClicked;
}

std::int32_t Length(const cEditControl& field)
{
    return field.GetLength();
}

bool Empty(const cEditControl& field)
{
    return field.GetLength() == 0;
}

std::u16string LengthRule(const char16_t* head, std::int32_t low, std::int32_t high)
{
    return std::u16string(head) + ToU16(static_cast<long long>(low)) + u"~" + ToU16(static_cast<long long>(high)) +
           u"자여야 합니다.";
}

} // namespace

void cLogin::SetField(cEditControl& field, std::u16string_view text)
{
    field.ClearText();
    field.InsertText(text);
}

std::int32_t cLogin::Notify(std::u16string_view text, std::int32_t kind)
{
    return m_manager->ShowMessageBox(text, kind);
}

std::int32_t cLogin::NotifyText(std::uint32_t id, std::int32_t kind)
{
    return Notify(TextOf(id), kind);
}

// Raises the waiting flag only once the socket has taken the packet; OnPacket lowers it when a
// reply arrives. On failure nothing waits and m_errorCode holds the cause, which the reply mode's
// handler then reports as if a reply had brought it.
bool cLogin::Send(const cStdPacket& packet)
{
    if (!GetClientSocket()->Send(packet)) {
        m_errorCode = kCodeNotSent;
        return false;
    }
    SetWaiting(true);
    return true;
}

// Leaving the switch with break stores the mode, while a return inside it keeps the old one. A
// request that fails to go out still enters its reply mode, because that mode's handler is where
// the error is shown and the way back is chosen.
bool cLogin::SetMode(std::int32_t mode)
{
    switch (mode) {
    case kModeLoginWindow:
        // The list would show through the window: it waits behind it.
        ShowAccountList(false);
        ShowLoginWindow(true);
        break;
    case kModeLoginReply: {
        cStdPacket packet(0);
        if (!LoginWire::CheckUserInfo(packet, m_accountField.GetText(), m_passwordField.GetText())) {
            m_errorCode = kCodeNotSent;
        } else {
            Send(packet);
        }
        break;
    }
    case kModeEnter:
        break;
    case kModeTerms:
        Show(m_joinWindow, true);
        ShowTerms(true);
        break;
    case kModeJoinForm:
        ShowJoinForm(true);
        break;
    case kModeJoinReply: {
        // All four fields must be filled, also when the name window has filled them. Only fields 0
        // and 2, name and password, are sent; 1 and 3 hold the repeats that HandleJoinForm
        // compares.
        for (const cEditControl& field : m_joinFields) {
            if (Empty(field)) {
                return false;
            }
        }
        cStdPacket packet(0);
        if (!LoginWire::UserJoin(packet, m_joinFields[0].GetText(), m_joinFields[2].GetText())) {
            m_errorCode = kCodeNotSent;
        } else {
            Send(packet);
        }
        break;
    }
    case kModeAccountList:
        // With an automatic login pending the controls stay as they are, and HandleAccountList
        // logs in on its next run.
        if (!m_autoLogin) {
            ShowLoginWindow(false);
            ShowAccountList(true);
        }
        break;
    case kModeListReply:
    case kModeDeleteReply: {
        // Loading sends this packet as it is. For a delete, EraseASlot overwrites it with its own
        // request, so both modes share the sending code below.
        cStdPacket packet = LoginWire::LoadUserList();
        if (mode == kModeDeleteReply) {
            // The index is checked before use, as m_selected is -1 with nothing chosen. This
            // return comes before m_listReceived is touched, so the list on screen still counts as
            // received.
            if (m_selected < 0 || std::size_t(m_selected) >= m_accounts.size() ||
                !LoginWire::EraseASlot(packet, m_accounts[std::size_t(m_selected)].name)) {
                return false;
            }
            m_listReceived = false;
        }
        // Reset before sending, not after: Send may store its own failure here, and that must
        // reach HandleListReply.
        m_errorCode = 0;
        Send(packet);
        break;
    }
    case kModeNameWindow:
        ShowNameWindow(true);
        // The player types at once, without clicking into the field first.
        m_nameField.ClearText();
        m_nameField.Select(true);
        ShowAccountList(false);
        for (int i = kButtonNewAccount; i <= kButtonOptions; ++i) {
            Show(*m_buttons[std::size_t(i)], false);
        }
        break;
    default:
        return false;
    }
    m_mode = mode;
    return true;
}

// Stores the outcome in m_errorCode and leaves the mode alone; the handler of the current mode
// picks the result up. Packets with other ids are ignored and leave the waiting flag as it is.
void cLogin::OnPacket(cStdPacket& packet, void* self)
{
    auto* login = static_cast<cLogin*>(self);
    const std::uint16_t id = packet.GetId();
    if (id != LoginWire::kJoinAns && id != LoginWire::kLoginAns && id != LoginWire::kListAns &&
        id != LoginWire::kBattleListAns) {
        return;
    }
    // The code is read first, since the body readers below expect the packet to stand just behind
    // it. For any value but 0 the body is not read.
    if (const std::uint32_t code = ReadReplyCode(packet); code != 0) {
        login->m_errorCode = std::int32_t(code);
        if (id == LoginWire::kListAns || id == LoginWire::kBattleListAns) {
            login->m_listReceived = true;
            login->ClearAccounts();
        }
    } else if (id == LoginWire::kLoginAns) {
        UserInfo info;
        if (!LoginWire::ReadLogin(packet, info)) {
            login->m_errorCode = eBRPE_PROCESS_ERROR;
        } else {
            login->m_errorCode = 0;
            if (cPlayer* player = &login->m_manager->Player()) {
                player->SetUserInfo(info);
            }
        }
    } else if (id == LoginWire::kJoinAns) {
        login->m_errorCode = 0;
    } else {
        login->m_listReceived = true;
        login->ReadAccountList(packet, id == LoginWire::kBattleListAns);
    }
    login->SetWaiting(false);
}

// The list control goes first: it was given plain pointers to radio boxes that m_accounts owns,
// and clearing the vector destroys them. m_selected is not changed here.
void cLogin::ClearAccounts()
{
    m_accountList.ClearItems();
    m_accounts.clear();
}

void cLogin::ReadAccountList(cStdPacket& packet, bool battleLook)
{
    ClearAccounts();
    std::vector<std::u16string> names;
    if (!LoginWire::ReadNames(packet, names)) {
        m_errorCode = eBRPE_PROCESS_ERROR;
        RefreshListInfo();
        return;
    }
    const std::string font = UiFontFile();
    const char16_t* image =
        battleLook ? u"ResourceFiles/Battle/battle_title_bar.lsf" : u"ResourceFiles/Common/user_btn01.lsf";
    const char16_t* sound = battleLook ? u"ResourceFiles/Sounds/select03.wav" : u"ResourceFiles/Sounds/normal_btn.wav";
    for (const std::u16string& name : names) {
        Account account;
        account.name = name;
        account.radio = std::make_unique<cRadioBox>();
        cRadioBox& radio = *account.radio;
        // A name whose box cannot be made is left out of m_accounts as well, so an index into
        // m_accounts means a box that was added to the list.
        if (!radio.Create(m_renderer, 1, 1) || !radio.AddImageFile(image)) {
            continue;
        }
        radio.SetColor(0xdcffffffu);
        // Unselected names stay readable on the plaque; the chosen one is white.
        // The plaque lets the sky show through, so the names carry a dark
        // outline of their own to read on whatever lies behind it.
        radio.SetUnselectedTextColor(0xffd8ccb8u);
        if (radio.LoadFont(font, 16)) {
            radio.SetTextStyle(kTextOutline);
            radio.SetOutlineColor(0xff000000u);
            // Centres the text by halving box and text separately: a box 291 wide with a text of
            // 100 starts at 145 - 50 = 95.
            const std::int32_t x = std::int32_t(radio.GetWidth()) / 2 - radio.MeasureText(name) / 2;
            radio.DrawTextW(x, std::int32_t(radio.GetHeight()) / 2 - radio.GetLineHeight() / 2, name, 0xffffffffu, true,
                            true);
        }
        if (m_manager->Sounds() != nullptr) {
            radio.SetSound(kControlPressed, sound, m_manager->Sounds());
        }
        radio.SetGroupStart(m_accounts.empty());
        m_accountList.AddItem(&radio);
        // Moving the account moves only the owning pointer. The box stays at its address, so the
        // pointer given to the list just above remains valid as the vector grows.
        m_accounts.push_back(std::move(account));
    }
    m_accountList.UpdateLayout();
    // Cleared before the refresh, which would otherwise enable log in and delete for an index from
    // the old list.
    m_selected = -1;
    RefreshListInfo();
    m_errorCode = 0;
}

// Runs one handler for the stored mode. Loading and deleting share one because both end in a list
// reply. The events go only to the account list, whose options window needs the position of a
// press.
void cLogin::RunMode(const UIInputEvent* events, int count)
{
    switch (m_mode) {
    case kModeLoginWindow:
        HandleLoginWindow();
        break;
    case kModeLoginReply:
        HandleLoginReply();
        break;
    case kModeEnter:
        HandleEnter();
        break;
    case kModeTerms:
        HandleTerms();
        break;
    case kModeJoinForm:
        HandleJoinForm();
        break;
    case kModeJoinReply:
        HandleJoinReply();
        break;
    case kModeAccountList:
        HandleAccountList(events, count);
        break;
    case kModeListReply:
    case kModeDeleteReply:
        HandleListReply();
        break;
    case kModeNameWindow:
        HandleNameWindow();
        break;
    default:
        break;
    }
}

void cLogin::TryLogin()
{
    if (Empty(m_accountField)) {
        NotifyText(kTextEmptyAccount);
    } else if (Empty(m_passwordField)) {
        NotifyText(kTextEmptyPassword);
    } else {
        SetMode(kModeLoginReply);
    }
}

void cLogin::HandleLoginWindow()
{
    if (m_autoLogin) {
        // Dropped before the attempt, so that a refused automatic login is not tried over and
        // over.
        m_autoLogin = false;
        TryLogin();
    } else if (Clicked(*m_buttons[kButtonLogin]) || EnterIn(m_passwordField)) {
        TryLogin();
    } else if (TabBetween({&m_accountField, &m_passwordField})) {
        return;
    } else if (Clicked(*m_buttons[kButtonJoin])) {
        ShowLoginWindow(false);
        SetMode(kModeTerms);
    } else if (Clicked(*m_buttons[kButtonFindPassword])) {
        // Local accounts have no password to find: the button says so.
        NotifyText(kTextNotOpen);
    }
}

void cLogin::HandleLoginReply()
{
    if (m_errorCode == 0) {
        SetMode(kModeEnter);
        return;
    }
    NotifyText(RefusalTextOf(m_errorCode, kLoginRefusals, kTextServerFailure));
    m_passwordField.ClearText();
    m_passwordField.Select(true);
    SetMode(kModeAccountList);
    // ShowAccountList(true) does not bring back log in and delete. This call does, and it must
    // come after SetMode because it looks at whether the list is visible.
    RefreshListInfo();
}

// Saves only when name or password differs from what was last stored, then keeps the new pair to
// compare with next time. The lobby is requested either way.
void cLogin::HandleEnter()
{
    const std::u16string account = m_accountField.GetText();
    const std::u16string password = m_passwordField.GetText();
    if (account != m_storedAccount || password != m_storedPassword) {
        // Only the name and the flag reach the settings file.
        Game().SaveLogin(m_saveLogin.IsChecked() ? 1 : 0, account, password);
        m_storedAccount = account;
        m_storedPassword = password;
    }
    m_manager->RequestState(kStateLobby);
}

void cLogin::HandleTerms()
{
    if (Clicked(*m_buttons[kButtonAgree])) {
        if (m_agreement.IsChecked()) {
            ShowTerms(false);
            Show(*m_buttons[kButtonDecline], false);
            // The join window is left visible on purpose: entering the form shows only the
            // controls that lie on it.
            SetMode(kModeJoinForm);
        } else {
            Notify(u"약관에 대한 동의가 필요합니다.");
        }
    } else if (Clicked(*m_buttons[kButtonDecline])) {
        Show(m_joinWindow, false);
        ShowTerms(false);
        Show(*m_buttons[kButtonDecline], false);
        SetMode(kModeLoginWindow);
    }
}

// The checks run from missing text to mismatch to length, and the first that fails gives the only
// message. By the time lengths are tested each pair is equal, so both halves of a pair give the
// same result.
void cLogin::HandleJoinForm()
{
    if (TabBetween({&m_joinFields[0], &m_joinFields[1], &m_joinFields[2], &m_joinFields[3]})) {
        return;
    }
    if (Clicked(*m_buttons[kButtonApply]) || EnterIn(m_joinFields[0])) {
        const cEditControl* f = m_joinFields.data();
        const auto bad = [](const cEditControl& field, std::int32_t low, std::int32_t high) {
            return Length(field) < low || Length(field) > high;
        };
        if (Empty(f[0]) || Empty(f[1])) {
            Notify(u"ID를 입력해 주세요.");
        } else if (Empty(f[2]) || Empty(f[3])) {
            Notify(u"패스워드를 입력해 주세요.");
        } else if (std::u16string_view(f[0].GetText()) != f[1].GetText()) {
            Notify(u"입력하신 ID가 동일하지 않습니다.");
        } else if (std::u16string_view(f[2].GetText()) != f[3].GetText()) {
            Notify(u"입력하신 패스워드가 동일하지 않습니다.");
        } else if (bad(f[0], kJoinNameMin, kJoinNameMax) || bad(f[1], kJoinNameMin, kJoinNameMax)) {
            Notify(LengthRule(u"ID는 ", kJoinNameMin, kJoinNameMax));
        } else if (bad(f[2], kJoinPasswordMin, kJoinPasswordMax) || bad(f[3], kJoinPasswordMin, kJoinPasswordMax)) {
            Notify(LengthRule(u"패스워드는 ", kJoinPasswordMin, kJoinPasswordMax));
        } else {
            Show(m_joinWindow, false);
            ShowJoinForm(false);
            SetMode(kModeJoinReply);
        }
    } else if (Clicked(*m_buttons[kButtonCancelJoin])) {
        // Answer 1 keeps the form open; any other answer leaves it for the login window.
        if (Notify(u"회원 가입을 취소하시겠습니까?", 1) != 1) {
            Show(m_joinWindow, false);
            ShowJoinForm(false);
            SetMode(kModeLoginWindow);
        }
    }
}

// The same code can mean something else here than for a login: eBRPE_NOT_FOUND says that the name
// is taken, while HandleLoginReply reports it as a missing account.
void cLogin::HandleJoinReply()
{
    switch (m_errorCode) {
    case kNoFailure:
        break;
    case eBRPE_NOT_FOUND:
        NotifyText(kTextNameTaken);
        // Entering the form does not show the window behind it, which was hidden before sending.
        // The fields still hold their text, so the player can correct the name.
        Show(m_joinWindow, true);
        SetMode(kModeJoinForm);
        return;
    case eBRPE_INVALID_VALUE:
        NotifyText(kTextInvalid);
        SetMode(kModeAccountList);
        return;
    default:
        // 13, not sent, and every code the screen does not know.
        NotifyText(kTextServerFailure);
        SetMode(kModeAccountList);
        return;
    }
    // Copied before the join fields are emptied below. The login request sent at the end is built
    // from these two fields, so a new account is logged in at once.
    SetField(m_accountField, m_joinFields[0].GetText());
    SetField(m_passwordField, m_joinFields[2].GetText());
    m_saveLogin.SetChecked(true);
    for (cEditControl& field : m_joinFields) {
        field.ClearText();
    }
    NotifyText(kTextJoined);
    SetMode(kModeLoginReply);
}

// Sets m_mode directly, without SetMode's entry action, as the list's controls were not hidden for
// the request.
void cLogin::HandleListReply()
{
    switch (m_errorCode) {
    case kNoFailure:
        m_mode = kModeAccountList;
        return;
    case eBRPE_INVALID_VALUE:
        NotifyText(kTextInvalid);
        break;
    default:
        NotifyText(kTextServerFailure);
        break;
    }
    // The list the failed reply emptied is shown as it stands.
    m_mode = kModeAccountList;
    // Also covers a request that was never sent. Left false, HandleAccountList would send again on
    // its next run and the error box would keep returning.
    m_listReceived = true;
    RefreshListInfo();
}

// A pending automatic login comes first, then fetching the list, since the selection and the
// buttons below mean something only once it has arrived. The options window gets its turn only
// when nothing above has returned.
void cLogin::HandleAccountList(const UIInputEvent* events, int count)
{
    if (m_autoLogin) {
        m_autoLogin = false;
        TryLogin();
        return;
    }
    if (!m_listReceived) {
        SetMode(kModeListReply);
        return;
    }
    // The selection is dropped when no box is selected any more. An emptied list counts too, since
    // none_of is true for no accounts, and this keeps the uses of the index below in range.
    if (m_selected >= 0 &&
        std::none_of(m_accounts.begin(), m_accounts.end(), [](const Account& a) { return a.radio->IsSelected(); })) {
        m_selected = -1;
        RefreshListInfo();
    }
    if (Clicked(*m_buttons[kButtonListLogin]) && m_selected >= 0) {
        // The listed accounts share the one m_accountPassword. Filling the fields lets TryLogin
        // work just as it does from the login window.
        SetField(m_accountField, m_accounts[std::size_t(m_selected)].name);
        SetField(m_passwordField, m_accountPassword);
        m_saveLogin.SetChecked(true);
        TryLogin();
        return;
    }
    if (Clicked(*m_buttons[kButtonDelete]) && m_selected >= 0) {
        if (NotifyText(kTextConfirmDelete, 1) == 0 && !SetMode(kModeDeleteReply)) {
            return;
        }
    }
    for (std::size_t i = 0; i < m_accounts.size(); ++i) {
        if (m_accounts[i].radio->GetState() == kControlSelected) {
            m_selected = std::int32_t(i);
            RefreshListInfo();
            return;
        }
    }
    if (Clicked(*m_buttons[kButtonNewAccount])) {
        if (m_accounts.size() < kMaxAccounts) {
            SetMode(kModeNameWindow);
        } else {
            NotifyText(kTextListFull);
        }
        return;
    }
    HandleOptions(events, count);
}

void cLogin::HandleOptions(const UIInputEvent* events, int count)
{
    if (m_options.Closed()) {
        if (Clicked(*m_buttons[kButtonOptions])) {
            if (m_optionsReady) {
                OpenOptions();
            } else {
                NotifyText(kTextNotOpen);
            }
        }
        // Also taken right after opening, so the press that opened the window is not tested as a
        // press beside it.
        return;
    }
    // A press beside the window closes it, unless its language list or its
    // licences are open; Escape closes it the same way.
    bool close = m_manager->IsEscapePressed() && !m_options.EscapeTaken();
    // Holds back only the mouse: a press outside the window may be meant for the open list or
    // licences. Escape is settled above through EscapeTaken.
    const bool subWindow = m_options.LanguageList().IsOpen() || m_options.LicenceView().IsVisible();
    for (int i = 0; !close && !subWindow && i < count; ++i) {
        close = events[i].code == kMouseLeftPressed && !m_options.Contains(events[i].x, events[i].y);
    }
    if (close) {
        CloseOptions();
    }
}

// The enable states are read before the boxes are hidden, for CloseOptions to put back. Both
// methods must name the same four boxes in the same order, since m_savedEnables is matched by
// position alone.
void cLogin::OpenOptions()
{
    cUIBoxWithFP* saved[4] = {m_buttons[kButtonNewAccount].get(), m_buttons[kButtonListLogin].get(),
                              m_buttons[kButtonDelete].get(), &m_accountList};
    m_buttons[kButtonOptions]->SetEnable(false);
    for (std::size_t i = 0; i < 4; ++i) {
        m_savedEnables[i] = saved[i]->IsEnable();
        Show(*saved[i], false);
    }
    m_options.Open();
}

void cLogin::CloseOptions()
{
    cUIBoxWithFP* saved[4] = {m_buttons[kButtonNewAccount].get(), m_buttons[kButtonListLogin].get(),
                              m_buttons[kButtonDelete].get(), &m_accountList};
    m_buttons[kButtonOptions]->SetEnable(true);
    m_options.Close();
    for (std::size_t i = 0; i < 4; ++i) {
        saved[i]->SetEnable(m_savedEnables[i]);
        // Shown without condition; the refresh at the end hides log in and delete again if there
        // are no accounts.
        saved[i]->SetVisible(true);
    }
    // Log in and delete show only with accounts to act on.
    RefreshListInfo();
}

void cLogin::HandleNameWindow()
{
    // Enter confirms as the first button does.
    if (Clicked(m_nameButtons[0]) || m_manager->IsEnterPressed()) {
        const std::int32_t length = Length(m_nameField);
        if (length == 0) {
            NotifyText(kTextEnterName);
        } else if (length < kNameMin || length > kNameMax) {
            std::u16string text;
            FormatText(text, TextOf(kTextNameLength), kNameMin, kNameMax, 0);
            Notify(text);
        } else {
            ShowNameWindow(false);
            const std::u16string name = m_nameField.GetText();
            // Name and password are each written twice because SetMode refuses a join with an
            // empty field. HandleJoinForm's checks are not run on this path, so the length test
            // above is the one that applies to the name.
            SetField(m_joinFields[0], name);
            SetField(m_joinFields[1], name);
            SetField(m_joinFields[2], m_accountPassword);
            SetField(m_joinFields[3], m_accountPassword);
            SetMode(kModeJoinReply);
        }
    } else if (Clicked(m_nameButtons[1]) || m_manager->IsEscapePressed()) {
        // Escape cancels as the second button does.
        ShowNameWindow(false);
        // The list is shown before the refresh, which reads its visibility.
        ShowAccountList(true);
        RefreshListInfo();
        m_mode = kModeAccountList;
    }
}

void cLogin::ShowLoginWindow(bool show)
{
    for (cUIBoxWithFP* box :
         std::initializer_list<cUIBoxWithFP*>{&m_loginWindow, &m_accountField, &m_passwordField, &m_saveLogin}) {
        Show(*box, show);
    }
    for (int i = kButtonLogin; i <= kButtonFindPassword; ++i) {
        Show(*m_buttons[std::size_t(i)], show);
    }
}

void cLogin::ShowTerms(bool show)
{
    for (cUIBoxWithFP* box : std::initializer_list<cUIBoxWithFP*>{&m_termsBackground, &m_termsText, &m_agreement}) {
        Show(*box, show);
    }
    Show(*m_buttons[kButtonAgree], show);
    // Decline is only shown here. HandleTerms hides it itself on both ways out.
    if (show) {
        Show(*m_buttons[kButtonDecline], true);
    }
}

void cLogin::ShowJoinForm(bool show)
{
    Show(m_joinCaption, show);
    for (cEditControl& field : m_joinFields) {
        Show(field, show);
    }
    Show(*m_buttons[kButtonApply], show);
    Show(*m_buttons[kButtonCancelJoin], show);
}

// Log in and delete are only hidden here. Whether they may show depends on the accounts and the
// selection, so that is left to RefreshListInfo.
void cLogin::ShowAccountList(bool show)
{
    Show(m_accountList, show);
    Show(m_listInfo, show);
    Show(m_listInfoBand, show && !m_listInfoText.empty());
    Show(*m_buttons[kButtonNewAccount], show);
    Show(*m_buttons[kButtonOptions], show);
    if (!show) {
        Show(*m_buttons[kButtonListLogin], false);
        Show(*m_buttons[kButtonDelete], false);
    }
}

void cLogin::ShowNameWindow(bool show)
{
    Show(m_nameWindow, show);
    Show(m_nameField, show);
    Show(m_nameButtons[0], show);
    Show(m_nameButtons[1], show);
}

// Brings the buttons, text and band in line with m_accounts and m_selected. It goes by what is
// visible at the moment, so a reply may call it while the list is hidden without making the
// buttons appear.
void cLogin::RefreshListInfo()
{
    const bool any = !m_accounts.empty();
    const bool listShown = m_accountList.IsVisible();
    for (int i : {kButtonListLogin, kButtonDelete}) {
        m_buttons[std::size_t(i)]->SetVisible(any && listShown);
        // With the list shown there are three cases: no accounts hides both buttons, accounts
        // without a selection show them disabled, and a selection enables them.
        m_buttons[std::size_t(i)]->SetEnable(any && listShown && m_selected >= 0);
    }
    m_listInfoText = any ? std::u16string() : TextOf(kTextEmptyList);
    const bool band = !m_listInfoText.empty() && m_listInfo.IsVisible();
    m_listInfoBand.SetVisible(band);
    m_listInfoBand.SetEnable(band);
    if (m_listInfoText.empty()) {
        m_listInfo.EraseText();
    } else {
        const std::int32_t x = std::int32_t(m_listInfo.GetWidth()) / 2 - m_listInfo.MeasureText(m_listInfoText) / 2;
        const std::int32_t y = std::int32_t(m_listInfo.GetHeight()) / 2 - m_listInfo.GetLineHeight() / 2;
        m_listInfo.DrawTextW(x, y, m_listInfoText, 0xffffffffu, true, true);
    }
}

} // namespace Lumra
