/*
 * Drives the friend window: tabs for friends, received requests, and sent invitations with
 * candidates and a name search, plus a profile opened over them. A click makes StepIdle store a
 * record in m_selected and set a mode, whose request goes out through Send. m_waiting then holds
 * Update back until OnReply has stored the answer and its result. StepMode turns that result into
 * a message or fresh rows and returns to idle. Rows are built from m_friendCopy and m_candidates,
 * so a changed player list shows after CopyFriendList and RebuildRows. Open takes the reply
 * handler and Close gives it back.
 */
#include "client/social/FriendDialog.h"

#include "client/core/ModeSwitch.h"
#include "client/social/SocialLook.h"
#include "client/social/OpenPanel.h"

#include "client/core/ScreenKit.h"
#include "client/core/SendRequest.h"
#include "client/core/ControlGroups.h"
#include "client/core/ScreenInput.h"
#include "client/core/ReadReply.h"
#include "client/core/ClientHost.h"
#include "client/core/DialogFrame.h"
#include "client/core/FieldKeys.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/core/RefusalTexts.h"
#include "client/pets/MultiSelectPetButton.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/FriendMessages.h"
#include "platform/Window.h"
#include "ui/EmptyNotice.h"
#include "ui/ScreenBox.h"
#include "ui/TextFit.h"

#include <algorithm>

namespace Lumra {

namespace {

constexpr char16_t kFriendFrameLayout[] = u"ResourceFiles/FriendDialog/friend_popup.xml";
constexpr char16_t kSearchBackImage[] = u"ResourceFiles/FriendDialog/friend_find_back.lsf";
constexpr char16_t kFriendRowImage[] = u"ResourceFiles/FriendDialog/friend_button1_1.lsf";
constexpr char16_t kApproveImage[] = u"ResourceFiles/FriendDialog/friend_button2_2.lsf";
constexpr char16_t kRejectImage[] = u"ResourceFiles/FriendDialog/friend_button2_3.lsf";

constexpr std::uint32_t kFriendTextTitle = 1900;
constexpr std::uint32_t kTextTitleCount = 1901;
constexpr std::uint32_t kFriendTextTabs = 1902; // three in a row
constexpr std::uint32_t kTextDelete = 1905;
constexpr std::uint32_t kTextApprove = 1906;
constexpr std::uint32_t kTextReject = 1907;
constexpr std::uint32_t kFriendTextCancel = 1908;
constexpr std::uint32_t kTextInvite = 1909;
constexpr std::uint32_t kTextSearch = 1910;
constexpr std::uint32_t kTextAskDelete = 1911;
constexpr std::uint32_t kTextAskReject = 1912;
constexpr std::uint32_t kTextAskCancel = 1913;
constexpr std::uint32_t kTextAskInvite = 1914;
constexpr std::uint32_t kTextEmptySearch = 1915;
constexpr std::uint32_t kTextNoSuchName = 1916;
constexpr std::uint32_t kTextSelfSearch = 1917;
constexpr std::uint32_t kTextChanged = 1918;
constexpr std::uint32_t kTextMyProfile = 1919;
constexpr std::uint32_t kTextInviteRefused = 1927;
constexpr std::uint32_t kTextEmptyTabs = 2080; // three in a row

constexpr DialogFrameSpec kFriendFrame = {u"ResourceFiles/FriendDialog/friend_wnd.lsf",
                                          SocialLook::kCloseButton,
                                          SocialLook::kButtonSound,
                                          SocialLook::kTabOff,
                                          SocialLook::kTabOn,
                                          UiLook::kSelect01,
                                          kFriendTextTabs};

// The palette's paper: light on the title's dark wood.
constexpr std::uint32_t kFriendTitleColour = 0xFFF7EBD3u;
constexpr std::int32_t kFriendListWidth = 566;
constexpr std::int32_t kFriendListHeight = 318;
constexpr std::int32_t kFriendTitleHeight = 64;
// The window's title band and its rounded ends, which hold no letters.
constexpr std::int32_t kFriendTitleBandWidth = 200;
constexpr std::int32_t kFriendTitleBandHeight = 44;
constexpr std::int32_t kFriendTitleBandRound = 14;
constexpr std::int32_t kThumbnailSize = 62;
constexpr float kThumbnailScale = 0.22f;
// The leader stands whole inside its frame's rounded border, whatever its
// species and genes: at most the scale above, less where it must be.
constexpr std::uint8_t kThumbnailFit = 3;
// Where a row's name is centred.
constexpr std::int32_t kNameCentre = 188;

// One action button of a row: its picture, its offset inside the row and the id of its label. Its
// place in the kSubButtons list is the index StepIdle asks for, so on a received request 0
// approves and 1 rejects; reordering a list changes what a click does.
struct SubButtonSpec {
    const char16_t* image;
    std::int32_t x, y;
    std::uint32_t label;
};
// Friends; received (approve, reject); sent; candidates.
const std::vector<SubButtonSpec> kSubButtons[5] = {
    {{SocialLook::kStopButton, 379, 10, kTextDelete}},
    {{kApproveImage, 379, 10, kTextApprove}, {kRejectImage, 455, 10, kTextReject}},
    {{SocialLook::kStopButton, 379, 10, kFriendTextCancel}},
    {{SocialLook::kGoButton, 379, 10, kTextInvite}},
    {},
};
// Indices into kSubButtons after the three tab numbers. Candidates share tab 2 with sent
// invitations but carry a different button, and kNoActions picks the empty list.
constexpr std::size_t kCandidateKind = 3;
constexpr std::size_t kNoActions = 4;

// Asks the game for the current language's font file and falls back to the interface font when the
// query fails.
std::string Font()
{
    std::string file;
    if (!Game().QueryFontFile(std::int32_t(Game().m_languageId), 1, file)) {
        file = UiFontFile();
    }
    return file;
}

// Copies a fixed-size name field up to its first zero, or the whole field when it holds none, so a
// name that fills the field is not read past its end.
std::u16string FriendField(const char16_t* field, std::size_t size)
{
    return std::u16string(field, std::find(field, field + size, u'\0'));
}

// The lists' notices stand on their cream paper: written in the palette's ink.
void InkOnPaper(cStaticText& notice, std::u16string_view text)
{
    notice.SetTextStyle(kTextPlain);
    // Centres the text both ways: in a notice 542 px wide, a text of 300 px starts at (542 - 300)
    // / 2 = 121.
    notice.DrawTextW((std::int32_t(notice.GetWidth()) - notice.MeasureText(text)) / 2,
                     (kEmptyNoticeHeight - notice.GetLineHeight()) / 2, text, UiLook::kInk, true, true);
}

// A hidden button counts as not clicked, whatever state it still holds.
bool FriendClicked(const cButton& button)
{
    return button.IsVisible() && button.GetState() == kControlClicked;
}

} // namespace

cFriendDialog::cFriendDialog() = default;

cFriendDialog::~cFriendDialog()
{
    // The qualified name spells out that this class's own Release runs, which is the one a
    // destructor would reach in any case.
    cFriendDialog::Release();
}

bool cFriendDialog::Release()
{
    // Closed here as well, because Close returns at once when the dialog is already closing and
    // would then not reach the profile. Close also leaves the rows in place, so they are emptied
    // after it.
    m_profile.Close();
    Close();
    ClearRows();
    return true;
}

// Maps a relation's state to the tab that lists it. A state other than the two invitation states
// lands in tab 0, including values this code does not know; RebuildRows gives those rows no action
// button.
std::size_t cFriendDialog::TabOf(std::uint8_t state)
{
    switch (state) {
    case kFriendStateInvited:
        return 2;
    case kFriendStateInvitedBy:
        return 1;
    default:
        return 0;
    }
}

std::unique_ptr<cDialog> cFriendDialog::Make(cClientHost* app, cRenderer* renderer)
{
    return MakeOpenPanel<cFriendDialog>(app, renderer);
}

// Builds the controls and stops at the first one the window cannot do without. Layout comes last
// because it reads the widths and heights that the controls get on the way.
bool cFriendDialog::Init(cClientHost* app, cRenderer* renderer)
{
    if (renderer == nullptr) {
        return false;
    }
    m_app = app;
    m_renderer = renderer;
    cSoundFactory* sounds = HostSounds(app);
    const std::string font = Font();
    if (!BuildDialogFrame(kFriendFrame, {m_window, m_closeButton, m_tabs}, renderer, font, sounds)) {
        return false;
    }
    for (std::size_t i = 0; i < kTabs; ++i) {
        if (!m_lists[i].Create(renderer, kFriendListWidth, kFriendListHeight) ||
            !m_frames[i].LoadXML(renderer, kFriendFrameLayout, kFriendListWidth, kFriendListHeight)) {
            return false;
        }
        m_lists[i].SetSpacing(4);
        m_lists[i].SetItemOrigin(6, 6);
        // A notice is a nicety: the dialog works without one.
        const std::u16string_view empty = TextOf(kTextEmptyTabs + std::uint32_t(i));
        m_emptyNotices[i] = MakeEmptyNotice(renderer, font, kFriendListWidth - 24, empty);
        if (m_emptyNotices[i] != nullptr) {
            InkOnPaper(*m_emptyNotices[i], empty);
        }
    }
    // Created at 1 by 1 as a placeholder size; SizeToImage then gives it the picture's size. This
    // has to happen before the search note is made, which takes its width from here.
    if (!m_searchBack.Create(renderer, 1, 1) || !m_searchBack.AddImageFile(kSearchBackImage) ||
        !m_searchBack.SizeToImage()) {
        return false;
    }
    if (!MakeDialogField(m_searchEdit, renderer, SocialLook::kFindField, font) ||
        !m_searchNote.Create(renderer, font, 14, m_searchBack.GetWidth())) {
        return false;
    }
    for (auto [button, textId] :
         {std::pair{&m_searchButton, kTextSearch}, std::pair{&m_profileButton, kTextMyProfile}}) {
        if (!MakeDialogButton(*button, renderer, font,
                              {SocialLook::kGoButton, textId, 20, SocialLook::kButtonSound, true}, sounds)) {
            return false;
        }
    }
    // The blocker dims everything behind the open profile and catches the
    // clicks around it.
    const LogicalSize screen = LogicalScreenSize();
    // Two pixels larger than the screen each way. Layout puts it at (-1, -1), so on a 1280 by 720
    // screen it spans -1 to 1281 and -1 to 721 and leaves no uncovered edge.
    if (!m_blocker.Create(renderer, screen.width + 2, screen.height + 2)) {
        return false;
    }
    m_blocker.SetColor(0x80000000u);
    m_blocker.SetCovering(true);
    Show(m_blocker, false);
    if (!m_profile.Init(app, renderer)) {
        return false;
    }
    SetDepth(1001);
    // Centres the window on the screen. The casts keep the subtraction signed: a window of 900 on
    // a screen of 800 starts at -50 instead of wrapping round to a huge number.
    return Layout((std::int32_t(screen.width) - std::int32_t(m_window.GetWidth())) / 2,
                  (std::int32_t(screen.height) - std::int32_t(m_window.GetHeight())) / 2);
}

// Stacks the parts relative to the window. The window's own controls use up to depth + 3, the
// blocker sits above them at depth + 8 and the profile above that at depth + 10. A new control of
// the window must stay below the blocker, or it would show undimmed over an open profile.
void cFriendDialog::SetDepth(std::int32_t depth)
{
    m_window.SetDepth(depth);
    for (std::size_t i = 0; i < kTabs; ++i) {
        m_tabs[i].SetDepth(depth + 1);
        m_frames[i].SetDepth(depth + 1);
        m_lists[i].SetDepth(depth + 2);
        if (m_emptyNotices[i] != nullptr) {
            m_emptyNotices[i]->SetDepth(depth + 3);
        }
    }
    m_closeButton.SetDepth(depth + 1);
    m_searchBack.SetDepth(depth + 1);
    m_searchEdit.SetDepth(depth + 2);
    m_searchNote.SetDepth(depth + 2);
    m_searchButton.SetDepth(depth + 2);
    m_profileButton.SetDepth(depth + 1);
    m_blocker.SetDepth(depth + 8);
    m_profile.SetDepth(depth + 10);
}

bool cFriendDialog::Layout(std::int32_t x, std::int32_t y)
{
    m_window.SetPosition(x, y);
    const std::int32_t w = std::int32_t(m_window.GetWidth());
    const std::int32_t h = std::int32_t(m_window.GetHeight());
    m_closeButton.SetPosition(x + w - std::int32_t(m_closeButton.GetWidth()) - 24, y + 10);
    std::int32_t tabX = x + 27;
    // Each tab starts 3 px after the one before, so the tabs follow their pictures' widths. The
    // three lists and their frames share one place, and SelectTab decides which pair is seen.
    for (std::size_t i = 0; i < kTabs; ++i) {
        m_tabs[i].SetPosition(tabX, y + 76);
        tabX += std::int32_t(m_tabs[i].GetWidth()) + 3;
        m_lists[i].SetPosition(x + 19, y + 123);
        m_frames[i].SetPosition(x + 19, y + 123);
        m_lists[i].UpdateLayout();
        if (m_emptyNotices[i] != nullptr) {
            // The notice is 24 px narrower than the list, so 12 px on the left leaves 12 on the
            // right. It stands a third of the way down: 318 / 3 = 106 px below the list's top.
            m_emptyNotices[i]->SetPosition(x + 19 + 12, y + 123 + std::int32_t(kFriendListHeight) / 3);
        }
    }
    const std::int32_t backY = y + h - std::int32_t(m_searchBack.GetHeight()) - 19;
    m_searchBack.SetPosition(x + 14, backY);
    // The field and its button are both centred on this line, so they stay level with each other
    // even when their heights differ.
    const std::int32_t backMid = backY + std::int32_t(m_searchBack.GetHeight()) / 2;
    m_searchEdit.SetPosition(x + 14 + 13, backMid - std::int32_t(m_searchEdit.GetHeight()) / 2);
    m_searchButton.SetPosition(m_searchEdit.GetX() + std::int32_t(m_searchEdit.GetWidth()) + 15,
                               backMid - std::int32_t(m_searchButton.GetHeight()) / 2);
    // Under the window: the list fills it down to the search bar.
    m_searchNote.SetPosition(x + 14, y + h + 6);
    // The own profile's button sits in the title bar, left of the close button.
    m_profileButton.SetPosition(x + 24, y + 12);
    // The profile is centred on the screen, not on this window, so its place does not depend on x
    // and y.
    const LogicalSize screen = LogicalScreenSize();
    m_profile.Layout((std::int32_t(screen.width) - std::int32_t(m_profile.Window().GetWidth())) / 2,
                     (std::int32_t(screen.height) - std::int32_t(m_profile.Window().GetHeight())) / 2);
    m_blocker.SetPosition(-1, -1);
    return true;
}

// Shows the list the player model already holds, then asks the server for a fresh one. The reply
// handler is taken first, so it is in place before the request goes out.
bool cFriendDialog::Open()
{
    m_replies.Take();
    m_closing = false;
    m_updateEnabled = true;
    m_renderEnabled = true;
    CopyFriendList();
    RebuildRows();
    SelectTab(0);
    return SetMode(kFetching);
}

void cFriendDialog::Close()
{
    // A second call does nothing, so the handler is restored once for each time Open took it.
    if (m_closing) {
        return;
    }
    m_profile.Close();
    m_replies.Restore();
    m_closing = true;
}

bool cFriendDialog::Contains(std::int32_t x, std::int32_t y) const
{
    // While the blocker is visible, every point counts as inside the dialog, since the blocker
    // covers the whole screen.
    return m_window.HitTest(x, y) || m_blocker.IsVisible();
}

// Sends a request and marks the dialog as waiting. The flag is set after a successful send,
// because a request that never left gets no answer and Update would stay held back.
template <typename M> bool cFriendDialog::Send(const M& message)
{
    if (!SendRequest(message)) {
        return false;
    }
    m_waiting = true;
    return true;
}

// Enters a mode through the table, which pairs each mode with the function that starts it. The
// functions take no arguments: they read m_selected or the search field, so the caller has to fill
// those before coming here. The result goes back to -1, which StepMode reads as no answer yet.
bool cFriendDialog::SetMode(std::int32_t mode)
{
    static constexpr ModeEntry<cFriendDialog> kModes[] = {{kIdle, nullptr},
                                                          {kFetching, &cFriendDialog::RequestList},
                                                          {kDeleting, &cFriendDialog::RequestDelete},
                                                          {kApproving, &cFriendDialog::RequestApprove},
                                                          {kRejecting, &cFriendDialog::RequestReject},
                                                          {kInviting, &cFriendDialog::RequestInvite},
                                                          {kCancelling, &cFriendDialog::RequestCancelInvite},
                                                          {kSearching, &cFriendDialog::RequestSearch},
                                                          {kProfile, &cFriendDialog::OpenProfile}};
    if (!SwitchMode(*this, kModes, mode, m_mode)) {
        return false;
    }
    m_result = -1;
    return true;
}

bool cFriendDialog::RequestList()
{
    return Send(Msg::GetFriendListReq{1});
}

bool cFriendDialog::RequestDelete()
{
    return Send(Msg::FriendDeleteReq{m_selected});
}

bool cFriendDialog::RequestApprove()
{
    return Send(Msg::FriendRequestApproveReq{m_selected});
}

bool cFriendDialog::RequestReject()
{
    return Send(Msg::FriendRequestRejectReq{m_selected});
}

bool cFriendDialog::RequestInvite()
{
    return Send(Msg::InviteAFriendReq{m_selected});
}

bool cFriendDialog::RequestCancelInvite()
{
    return Send(Msg::InviteAFriendCancelReq{m_selected});
}

bool cFriendDialog::RequestSearch()
{
    // The name is read when the request is made; the answer leads to SelectTab(2), which clears
    // the field.
    return Send(Msg::FindFriendReq{m_searchEdit.GetText()});
}

// Shows one tab's list and frame, hides the others and rewrites the title. The search controls
// belong to tab 2. It does not rebuild rows, so callers with changed data run RebuildRows first;
// the friend count in the title is taken from those rows.
bool cFriendDialog::SelectTab(std::size_t tab)
{
    if (tab >= kTabs) {
        return false;
    }
    m_tab = tab;
    m_tabs[tab].Select(true);
    for (std::size_t i = 0; i < kTabs; ++i) {
        Show(m_lists[i], i == tab);
        Show(m_frames[i], i == tab);
    }
    const bool search = tab == 2;
    Show(m_searchBack, search);
    Show(m_searchEdit, search);
    Show(m_searchButton, search);
    if (search) {
        // Also runs when tab 2 is selected again after an answer, so a finished search leaves an
        // empty field.
        m_searchEdit.ClearText();
    }
    m_searchNote.Hide();
    const std::size_t friends = m_rows[0].size();
    if (friends == 0) {
        m_titleText = TextOf(kFriendTextTitle);
    } else {
        m_titleText = TextOf(kTextTitleCount);
        const std::size_t at = m_titleText.find(u"%d");
        const std::string digits = std::to_string(friends);
        if (at != std::u16string::npos) {
            // Puts the count in place of the two characters of the marker: with 12 friends, \"%d\"
            // becomes \"12\". A text without the marker is shown as it is. The digits are plain
            // ASCII, so they can be widened one by one.
            m_titleText.replace(at, 2, std::u16string(digits.begin(), digits.end()));
        }
    }
    // The title may take 200 - 2 * 14 = 172 px, the band without its rounded ends. The fitting
    // comes before MeasureText and GetLineHeight below, which centre the text at the size it ends
    // up with.
    FitTextToPlate(m_window, m_titleText, 24, kFriendTitleBandWidth - 2 * kFriendTitleBandRound, kFriendTitleBandHeight,
                   kMinLabelFontSize, 1);
    const std::int32_t width = std::int32_t(m_window.GetWidth());
    return m_window.DrawTextW((width - m_window.MeasureText(m_titleText)) / 2,
                              (kFriendTitleHeight - m_window.GetLineHeight()) / 2 + 4, m_titleText, kFriendTitleColour,
                              true, true);
}

// Rows are built from this copy and not from the player's list, so they change when the dialog
// rebuilds them and not in the middle of a step.
void cFriendDialog::CopyFriendList()
{
    m_friendCopy = ClientPlayer().GetFriendList();
}

void cFriendDialog::ClearRows()
{
    for (std::size_t i = 0; i < kTabs; ++i) {
        // The lists hold plain pointers to the buttons that the rows own, so a list is emptied
        // before its rows destroy them.
        m_lists[i].ClearItems();
        m_rows[i].clear();
    }
    m_candidateRows.clear();
}

// Builds one row's button with the name, the leader's picture and the action buttons that kind
// selects in kSubButtons. The caller's row is filled at the very end, so a failure leaves it as it
// was and the half-built button is freed on return.
bool cFriendDialog::MakeRow(const FriendInfo& info, std::size_t kind, FriendRow& row)
{
    auto button = std::make_unique<cMultiSelectButtonWithPetThumbnail>();
    const std::string font = Font();
    if (!button->Create(m_renderer, 1, 1) || !button->AddImageFile(kFriendRowImage) || !button->SizeToImage() ||
        !button->LoadFont(font, 22)) {
        return false;
    }
    const std::u16string name = FriendField(info.char_name, FriendInfo::kNameSize);
    // Starts the name half its width left of the centre: a name of 100 px begins at 188 - 50 =
    // 138.
    button->DrawLabelText(kNameCentre - button->MeasureLabelText(name) / 2,
                          (std::int32_t(button->GetHeight()) - button->GetLineHeight()) / 2, name, kBlack, true);
    if (info.has_leader != 0) {
        std::pair<std::int32_t, std::int32_t> root{0, 0};
        // The second value moves the dragon up or down. A value of 60 scales to 13.2, cut to 13,
        // and the dragon stands at 62 / 2 - 4 + 13 = 40.
        Game().GetThumbnailInfo(info.leader_type, root);
        // Our dragons are drawn large: the whole dragon stands in the small frame,
        // its feet near the foot and the species' own lift scaled down with it.
        const std::int32_t rootY = kThumbnailSize / 2 - 4 + std::int32_t(float(root.second) * kThumbnailScale);
        std::int32_t index = 0;
        // A dragon whose picture cannot be made leaves the row without one.
        if (button->AddPetThumbnail(kThumbnailSize, kThumbnailSize, {root.first, rootY},
                                    {kThumbnailScale, kThumbnailScale}, &index, &info.leader_genome, info.leader_type,
                                    0, kThumbnailFit)) {
            button->SetThumbnailOffset(index, 6, 6);
        }
    }
    for (const SubButtonSpec& spec : kSubButtons[kind]) {
        std::int32_t index = 0;
        if (!button->AddSubButton(&index) || !button->SetSubButtonImage(index, spec.image) ||
            !button->SetSubButtonOffset(index, spec.x, spec.y) || !button->SetSubButtonFont(index, font)) {
            return false;
        }
        cButton* sub = button->GetSubButton(index);
        const std::u16string label = TextOf(spec.label);
        // The label shrinks until it fits its button.
        std::int32_t size = 20;
        sub->SetFontSize(size);
        // Keeps 10 px free in the button's width: on a button of 80 px the label has to come down
        // to 70. The loop ends at size 10 even if the text is still wider. The centring below
        // measures again at the final size.
        while (size > 10 && sub->MeasureText(label) > std::int32_t(sub->GetWidth()) - 10) {
            sub->SetFontSize(--size);
        }
        // White reads on the buttons' green and ember only with a dark rim.
        sub->SetTextStyle(kTextOutline);
        sub->SetOutlineColor(kBlack);
        button->SetSubButtonText(index, (std::int32_t(sub->GetWidth()) - sub->MeasureText(label)) / 2,
                                 (std::int32_t(sub->GetHeight()) - sub->GetLineHeight()) / 2, label, kWhite);
        sub->SetSound(kControlPressed, SocialLook::kButtonSound, HostSounds(m_app));
    }
    button->SetDepth(m_lists[0].GetDepth() + 1);
    // The button passes to the row, which owns it from here. The info is copied, so a click can
    // still use the record after m_friendCopy or m_candidates has been replaced.
    row.button = std::move(button);
    row.info = info;
    return true;
}

// Throws the rows away and builds them again from m_friendCopy and m_candidates. A row that cannot
// be built is left out and makes the result false, while the others are still added.
bool cFriendDialog::RebuildRows()
{
    ClearRows();
    bool ok = true;
    for (const FriendInfo& info : m_friendCopy) {
        const std::size_t tab = TabOf(info.state);
        // A relation in a state of its own is only listed, without an action.
        const bool known = info.state >= kFriendStateFriends && info.state <= kFriendStateInvitedBy;
        FriendRow row;
        if (!MakeRow(info, known ? tab : kNoActions, row)) {
            ok = false;
            continue;
        }
        // The list gets the button's address before the row moves into the vector. That is sound
        // because the move hands over the pointer and the button itself stays where it is on the
        // heap.
        m_lists[tab].AddItem(row.button.get());
        m_rows[tab].push_back(std::move(row));
    }
    for (const FriendInfo& info : m_candidates) {
        FriendRow row;
        if (!MakeRow(info, kCandidateKind, row)) {
            ok = false;
            continue;
        }
        // Candidates join the sent invitations in the third list but keep rows of their own,
        // because their button invites where the other one cancels.
        m_lists[2].AddItem(row.button.get());
        m_candidateRows.push_back(std::move(row));
    }
    for (cScrollList& list : m_lists) {
        list.UpdateLayout();
    }
    return ok;
}

// Feeds the window's controls in a fixed order and stops at the first one that returns false, so
// the later ones do not get this frame's input. The close button and the tabs come before the
// window they lie on.
bool cFriendDialog::InputControls(const UIInputEvent* events, int count)
{
    const FrameInput input{events, count};
    return FeedInput(input, m_closeButton) && FeedEach(input, m_tabs) && FeedInput(input, m_window) &&
           FeedEach(input, m_lists, m_frames) &&
           FeedInput(input, m_searchBack, m_searchEdit, m_searchButton, m_profileButton) &&
           m_searchNote.Update({&m_searchEdit});
}

bool cFriendDialog::Update(const UIInputEvent* events, int count)
{
    // A request is still open. Nothing else runs until OnReply clears the flag, which also keeps
    // m_selected unchanged for the reply that uses it.
    if (m_waiting) {
        return false;
    }
    if (!m_updateEnabled || m_closing) {
        return true;
    }
    // The blocker and the profile take the input before the window's own controls, which are
    // skipped altogether while the blocker is visible.
    if (!m_blocker.ProcessInput(events, count) || !m_profile.Update(events, count)) {
        return false;
    }
    if (!m_blocker.IsVisible() && !InputControls(events, count)) {
        return false;
    }
    if (m_mode == kProfile) {
        // The blocker's click or the profile's own close button, not a
        // release inside the profile.
        const bool releaseInside =
            count > 0 && events[0].code == kMouseLeftReleased &&
            (m_profile.GetMode() != cFriendProfile::kViewing || m_profile.HitWindow(events[0].x, events[0].y));
        if (!releaseInside) {
            StepProfile();
        }
        return true;
    }
    return StepMode();
}

// Opens the profile of m_selected over the dimmed window. The profile is closed first, so that
// Open starts afresh whatever was shown before. No request is sent through Send here, so m_waiting
// stays as it is.
bool cFriendDialog::OpenProfile()
{
    Show(m_blocker, true);
    m_profile.Close();
    // A portrait or dragon that cannot be built leaves the rest of the profile shown.
    m_profile.Open(m_selected);
    return true;
}

// Leaves the profile once the blocker was clicked or the profile has closed itself; until then the
// mode stays. The mode is set directly because idle has nothing to start.
bool cFriendDialog::StepProfile()
{
    if (m_blocker.GetState() == kControlClicked || m_profile.Closed()) {
        Show(m_blocker, false);
        m_profile.Close();
        m_mode = kIdle;
        // A saved introduction shows in the own record the next time.
        SelectTab(m_tab);
    }
    return true;
}

void cFriendDialog::ShowMessage(std::uint32_t textId)
{
    Manager().ShowMessageBox(TextOf(textId), 0);
}

// Asks a question in the message box and takes the answer 0 as consent; any other value leaves
// things as they are.
bool cFriendDialog::Confirm(std::uint32_t textId)
{
    return Manager().ShowMessageBox(TextOf(textId), 1) == 0;
}

// The common end of a request: rebuild the rows, show the tab and go idle. Without copy the friend
// rows come from the old copy, but new candidates still appear, since RebuildRows reads them in
// any case.
void cFriendDialog::AfterAnswer(std::size_t tab, bool copy)
{
    if (copy) {
        CopyFriendList();
    }
    RebuildRows();
    SelectTab(tab);
    m_mode = kIdle;
}

bool cFriendDialog::StepMode()
{
    if (m_mode == kIdle) {
        return StepIdle();
    }
    // Waits while there is no result. The test on the mode also keeps it inside the bounds of
    // answerTab below.
    if (m_mode < kFetching || m_mode > kSearching || m_result < 0) {
        return true;
    }
    const std::int32_t result = m_result;
    // Cleared before the result is handled, so one answer is acted on once.
    m_result = -1;
    // Which tab to show after an answer, indexed by the mode's number. A new or moved mode needs
    // its entry here as well; fetching stays on the current tab.
    const std::size_t answerTab[] = {0, m_tab, 0, 0, 1, 1, 2, 2, m_tab};
    const std::size_t tab = answerTab[m_mode];
    switch (result) {
    case kNoFailure:
        // A withdrawn invitation leaves the copy as the answer left it.
        AfterAnswer(tab, true);
        return true;
    case eBRPE_OUT_OF_STEP:
        // The relation had already changed on the server. OnReply has stored the list that came
        // with the refusal, if it could be read, so copying it brings the rows up to date.
        if (m_mode >= kApproving && m_mode <= kCancelling) {
            ShowMessage(kTextChanged);
            AfterAnswer(tab, true);
            return true;
        }
        break;
    case eBRPE_INVALID_VALUE:
    case eBRPE_PROCESS_ERROR:
        ShowMessage(RefusalTextOf(result));
        Close();
        return true;
    case eBRPE_NOT_FOUND:
    case eBRPE_NOTHING_TO_DO:
        // The same two codes mean different things by mode: to a search, an unknown name or the
        // player's own; to an invitation, a refusal. In both cases the friend list has not
        // changed, so it is not copied.
        if (m_mode == kSearching) {
            ShowMessage(result == eBRPE_NOT_FOUND ? kTextNoSuchName : kTextSelfSearch);
            AfterAnswer(2, false);
            return true;
        }
        if (m_mode == kInviting) {
            // Gone meanwhile, another character of this account, or a full list.
            ShowMessage(kTextInviteRefused);
            AfterAnswer(2, false);
            return true;
        }
        break;
    default:
        break;
    }
    // Any other answer leaves the list as it is, and the window usable.
    ShowMessage(kTextRefused);
    AfterAnswer(m_tab, false);
    return true;
}

// Looks for one action per frame, in order of rank: close, tabs, own profile, the current tab's
// buttons, the search, then a click on a row. Each branch returns, so one frame never starts two
// requests.
bool cFriendDialog::StepIdle()
{
    if (FriendClicked(m_closeButton)) {
        Close();
        return true;
    }
    for (std::size_t i = 0; i < kTabs; ++i) {
        const std::int32_t state = m_tabs[i].GetState();
        if (state != kControlSelected && state != kControlClicked) {
            continue;
        }
        // The player's list can change outside this dialog. A different length is the sign used
        // here to copy it and rebuild the rows before the tab is shown.
        if (ClientPlayer().GetFriendList().size() != m_friendCopy.size()) {
            CopyFriendList();
            RebuildRows();
        }
        SelectTab(i);
        // Too few candidates to offer, so opening this tab fetches the list again, and suggestions
        // come with it.
        if (i == 2 && m_candidateRows.size() < kWantedCandidates) {
            SetMode(kFetching);
        }
        return true;
    }
    if (FriendClicked(m_profileButton)) {
        m_selected = cFriendProfile::OwnRecord();
        SetMode(kProfile);
        return true;
    }
    // The action buttons of the current tab; only the first click counts.
    auto subClicked = [](const FriendRow& row, std::int32_t index) {
        const cButton* sub = row.button->GetSubButton(index);
        // Rows of a kind without actions have no such button, so the pointer is tested before its
        // state is read.
        return sub != nullptr && sub->GetState() == kControlClicked;
    };
    auto act = [&](const FriendRow& row, std::uint32_t question, std::int32_t mode) {
        // Copies the record before the question is put. A question of 0 means none is asked, as
        // for an approval. m_selected has to be set before SetMode, whose request function reads
        // it at once.
        const FriendInfo info = row.info;
        if (question == 0 || Confirm(question)) {
            m_selected = info;
            SetMode(mode);
        }
        return true;
    };
    if (m_tab == 0) {
        for (const FriendRow& row : m_rows[0]) {
            // This tab also lists relations in states unknown to the dialog; the test on the state
            // keeps those from being deleted.
            if (row.info.state == kFriendStateFriends && subClicked(row, 0)) {
                return act(row, kTextAskDelete, kDeleting);
            }
        }
    } else if (m_tab == 1) {
        for (const FriendRow& row : m_rows[1]) {
            if (subClicked(row, 0)) {
                return act(row, 0, kApproving);
            }
            if (subClicked(row, 1)) {
                return act(row, kTextAskReject, kRejecting);
            }
        }
    } else {
        for (const FriendRow& row : m_rows[2]) {
            if (subClicked(row, 0)) {
                return act(row, kTextAskCancel, kCancelling);
            }
        }
        for (const FriendRow& row : m_candidateRows) {
            if (subClicked(row, 0)) {
                return act(row, kTextAskInvite, kInviting);
            }
        }
        // Enter in the field counts as a press of the search button, but not while the button is
        // disabled. An empty field gives a message and sends nothing.
        if (FriendClicked(m_searchButton) || (m_searchButton.IsEnable() && EnterIn(m_searchEdit))) {
            if (m_searchEdit.GetLength() > 0) {
                SetMode(kSearching);
            } else {
                ShowMessage(kTextEmptySearch);
            }
            return true;
        }
    }
    // A row itself opens its profile.
    auto rowClicked = [](const FriendRow& row) { return row.button->GetState() == kControlClicked; };
    // Reached when no action button of the current tab was clicked, so a press on one of those
    // does not also open the row's profile.
    for (const std::vector<FriendRow>* rows : {&m_candidateRows, &m_rows[0], &m_rows[1], &m_rows[2]}) {
        for (const FriendRow& row : *rows) {
            if (rowClicked(row)) {
                m_selected = row.info;
                SetMode(kProfile);
                return true;
            }
        }
    }
    return true;
}

// Turns a reply into data and a result code, and leaves messages and rows to StepMode on a later
// Update.
void cFriendDialog::OnReply(cStdPacket& packet)
{
    const std::uint16_t id = packet.GetId();
    // Replies of this dialog have odd ids within this range. Anything else is left alone and does
    // not end the wait.
    if (id < Msg::GetFriendListAns::kId || id > Msg::FindFriendAns::kId || (id & 1u) == 0) {
        return;
    }
    // Has to come before the answers are read, since they follow the code in the packet.
    const std::uint32_t code = ReadReplyCode(packet);
    cPlayer& player = ClientPlayer();
    auto toInfos = [](const Msg::FriendList& list) {
        std::vector<FriendInfo> infos;
        infos.reserve(list.size());
        for (const Msg::FriendListEntry& entry : list) {
            infos.push_back(entry.info);
        }
        return infos;
    };
    std::int32_t result = 0;
    if (code != 0) {
        result = std::int32_t(code);
        // The other side changed the relation first: the list as it stands now.
        Msg::FriendListAns<0> now;
        // The list is read for this one code; && keeps the packet untouched for the others. If it
        // cannot be read, the player's list stays as it was.
        if (result == eBRPE_OUT_OF_STEP && now.Read(packet)) {
            player.SetFriendList(toInfos(now.friends));
        }
    } else {
        switch (id) {
        case Msg::GetFriendListAns::kId: {
            Msg::GetFriendListAns answer;
            if (!answer.Read(packet)) {
                // An answer that cannot be read becomes a process error, for which StepMode shows
                // a message and closes the dialog.
                result = eBRPE_PROCESS_ERROR;
                break;
            }
            player.SetFriendList(toInfos(answer.friends));
            m_candidates = toInfos(answer.suggestions);
            break;
        }
        case Msg::InviteAFriendAns::kId: {
            Msg::InviteAFriendAns answer;
            if (!answer.Read(packet)) {
                result = eBRPE_PROCESS_ERROR;
                break;
            }
            player.SetFriendList(toInfos(answer.friends));
            // The invited character is no candidate any more.
            std::erase_if(m_candidates, [&](const FriendInfo& c) {
                // A character is told apart by three values together: user id, server number and
                // character slot. The user id alone would also remove other characters of the same
                // account.
                return c.friend_user_id == m_selected.friend_user_id &&
                       c.friend_pc_server_num == m_selected.friend_pc_server_num &&
                       c.friend_pc_char_slot_num == m_selected.friend_pc_char_slot_num;
            });
            break;
        }
        case Msg::FindFriendAns::kId: {
            Msg::FindFriendAns answer;
            if (!answer.Read(packet)) {
                result = eBRPE_PROCESS_ERROR;
                break;
            }
            m_candidates = toInfos(answer.friends);
            break;
        }
        case Msg::FriendRequestApproveAns::kId:
            // For an approval no list is read from the answer. The player's list is updated from
            // m_selected, the record the request was sent for; deleting, rejecting and cancelling
            // work the same way.
            player.SetFriends(m_selected);
            break;
        case Msg::FriendDeleteAns::kId:
        case Msg::FriendRequestRejectAns::kId:
        case Msg::InviteAFriendCancelAns::kId:
            player.DeleteFriendList(m_selected);
            break;
        default:
            break;
        }
    }
    // The result is stored before the wait ends, so the next Update finds it ready for StepMode.
    m_result = result;
    m_waiting = false;
}

bool cFriendDialog::Render()
{
    if (!m_renderEnabled || m_closing) {
        return true;
    }
    if (!m_window.Render() || !m_closeButton.Render() || !RenderEach(m_tabs)) {
        return false;
    }
    for (std::size_t i = 0; i < kTabs; ++i) {
        if (!m_frames[i].Render() || !m_lists[i].Render()) {
            return false;
        }
        // The notice is looked up anew on each frame, so it disappears as soon as its list has a
        // row.
        cStaticText* notice = ShownEmptyNotice(i);
        if (notice != nullptr && !notice->Render()) {
            return false;
        }
    }
    return m_searchBack.Render() && m_searchEdit.Render() && m_searchButton.Render() && m_profileButton.Render() &&
           m_searchNote.Render() && m_blocker.Render() && m_profile.Render();
}

const cFieldNoteLine& cFriendDialog::SearchNote() const
{
    return m_searchNote;
}

// Returns the notice to draw for a tab, or null when the tab number is out of range, no notice
// could be made, the list is hidden or it has rows. The dialog keeps ownership.
cStaticText* cFriendDialog::ShownEmptyNotice(std::size_t tab) const
{
    if (tab >= kTabs || m_emptyNotices[tab] == nullptr || !m_lists[tab].IsVisible() || !m_lists[tab].Items().empty()) {
        return nullptr;
    }
    return m_emptyNotices[tab].get();
}

} // namespace Lumra
