/*
 * Shows the shop window in which a clicked row asks for confirmation, sends one request and waits
 * for the answer. Init builds the frame, the footer lines and two scroll lists filled from the
 * game's tables; index 0 means cash and 1 gold for the tabs, lists, rows and footer texts alike.
 * Update feeds the controls and then steps by mode: browsing acts on clicks, the other modes
 * report m_result. OnReply stores the new balances, sets m_result and clears m_waiting, and a
 * later Update shows the outcome and returns to browsing.
 */
#include "client/core/RefusalTexts.h"

#include "client/core/ScreenKit.h"
#include "client/core/SendRequest.h"
#include "client/social/CashShopDialog.h"
#include "client/social/SocialLook.h"
#include "client/social/OpenPanel.h"

#include "client/core/ClientHost.h"
#include "client/core/ControlGroups.h"
#include "client/core/DialogFrame.h"
#include "client/core/ScreenInput.h"
#include "client/core/ReadReply.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/GameManager.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/MoneyShopMessages.h"
#include "ui/ScreenBox.h"
#include "ui/TextFit.h"

namespace Lumra {

namespace {

constexpr char16_t kCashShopRowImage[] = u"ResourceFiles/CashShop/cash_row.lsf";

constexpr std::uint32_t kTextAskPurchase = 221;
constexpr std::uint32_t kTextAskExchange = 222;
constexpr std::uint32_t kCashShopTextDescriptions = 223; // description and hint, two per tab
constexpr std::uint32_t kTextPurchased = 227;
constexpr std::uint32_t kTextExchanged = 228;
constexpr std::uint32_t kTextNoCash = 152;
constexpr RefusalText kCashShopRefusals[] = {{eBRPE_NOT_ENOUGH_CASH, kTextNoCash}};
constexpr std::uint32_t kCashShopTextTabs = 1930; // cash, gold
constexpr std::uint32_t kCashShopTextTitle = 1932;
// The friend window's close button and tabs on the shop's own window.
constexpr DialogFrameSpec kCashShopFrame = {u"ResourceFiles/CashShop/cash_wnd.lsf",
                                            SocialLook::kCloseButton,
                                            SocialLook::kButtonSound,
                                            SocialLook::kTabOff,
                                            SocialLook::kTabOn,
                                            SocialLook::kButtonSound,
                                            kCashShopTextTabs};

constexpr std::uint32_t kDescriptionColour = 0xFFB3DBA6u;
// The palette's paper: light on the title's dark wood.
constexpr std::uint32_t kCashShopTitleColour = 0xFFF7EBD3u;
// The palette's ink.
constexpr std::uint32_t kCashShopRowInk = 0xFF3B2519u;
constexpr std::int32_t kCashShopListWidth = 488;
constexpr std::int32_t kCashShopListHeight = 296;
// The footer's dark plate under the list, in the frame's picture: its left
// edge, its top below the list and its size. The two footer lines share it.
constexpr std::int32_t kFooterX = 14;
constexpr std::int32_t kFooterGap = 13;
constexpr std::int32_t kFooterWidth = 488;
constexpr std::int32_t kFooterHeight = 46;
constexpr std::int32_t kFooterMargin = 8;
constexpr std::int32_t kDescriptionHeight = 25, kDescriptionSize = 17;
constexpr std::int32_t kHintHeight = kFooterHeight - kDescriptionHeight, kHintSize = 14;

} // namespace

cCashShopDialog::cCashShopDialog() = default;

cCashShopDialog::~cCashShopDialog()
{
    cCashShopDialog::Release();
}

bool cCashShopDialog::Release()
{
    Close();
    // The lists hold plain pointers to buttons owned by m_cashRows and m_goldRows. Those vectors
    // are declared after m_lists and so are destroyed before it; emptying the lists here keeps
    // them from pointing at dead buttons.
    for (cScrollList& list : m_lists) {
        list.ClearItems();
    }
    return true;
}

std::unique_ptr<cDialog> cCashShopDialog::Make(cClientHost* app, cRenderer* renderer)
{
    return MakeOpenPanel<cCashShopDialog>(app, renderer);
}

bool cCashShopDialog::Init(cClientHost* app, cRenderer* renderer)
{
    if (renderer == nullptr) {
        return false;
    }
    m_app = app;
    m_renderer = renderer;
    cSoundFactory* sounds = HostSounds(app);
    const std::string font = UiFontFile();
    if (!BuildDialogFrame(kCashShopFrame, {m_frame, m_closeButton, m_tabs}, renderer, font, sounds)) {
        return false;
    }
    const std::u16string title = TextOf(kCashShopTextTitle);
    m_frame.DrawTextW((std::int32_t(m_frame.GetWidth()) - m_frame.MeasureText(title)) / 2,
                      36 - m_frame.GetLineHeight() / 2, title, kCashShopTitleColour, true, true);
    for (cStaticText* line : {&m_description, &m_hint}) {
        const bool description = line == &m_description;
        if (!line->Create(renderer, std::uint32_t(kFooterWidth - 2 * kFooterMargin),
                          std::uint32_t(description ? kDescriptionHeight : kHintHeight)) ||
            !line->LoadFont(font, description ? kDescriptionSize : kHintSize)) {
            return false;
        }
        line->SetTextOnly(true);
        line->SetTextStyle(kTextShadow);
        line->SetOutlineColor(kBlack);
    }
    for (cScrollList& list : m_lists) {
        if (!list.Create(renderer, kCashShopListWidth, kCashShopListHeight)) {
            return false;
        }
        list.SetSpacing(6);
        list.SetItemOrigin(4, 4);
    }
    // The rows, as the shop tables hold them.
    for (const CashShopInfo& info : Game().CashShop()) {
        std::u16string text;
        if (Game().GetCashShopDescText(info.id, text)) {
            AddRow(0, info.id, text);
        }
    }
    for (const GoldShopInfo& info : Game().GoldShop()) {
        std::u16string text;
        if (Game().GetGoldShopDescText(info.id, text)) {
            AddRow(1, info.id, text);
        }
    }
    const std::int32_t depth = 1001;
    m_frame.SetDepth(depth);
    for (cUIBoxWithFP* box : std::initializer_list<cUIBoxWithFP*>{&m_description, &m_hint, &m_closeButton, &m_tabs[0],
                                                                  &m_tabs[1], &m_lists[0], &m_lists[1]}) {
        box->SetDepth(depth + 1);
    }
    const LogicalSize screen = LogicalScreenSize();
    Layout((std::int32_t(screen.width) - std::int32_t(m_frame.GetWidth())) / 2,
           (std::int32_t(screen.height) - std::int32_t(m_frame.GetHeight())) / 2);
    return SelectTab(0);
}

void cCashShopDialog::AddRow(std::size_t tab, std::uint32_t id, const std::u16string& text)
{
    // A row that cannot be built is left out.
    auto button = std::make_unique<cButton>();
    if (!MakeDialogPart(*button, m_renderer, kCashShopRowImage, UiFontFile(), 20)) {
        return;
    }
    // Dark ink on the gold plate: white letters wash out on it.
    button->SetTextStyle(kTextPlain);
    DialogDrawCentred(*button, text, kCashShopRowInk);
    button->SetSound(kControlPressed, SocialLook::kButtonSound, HostSounds(m_app));
    // The list borrows the button and the row vector owns it. Moving the unique_ptr does not move
    // the button itself, so the list's pointer stays good when the vector grows.
    m_lists[tab].AddItem(button.get());
    (tab == 0 ? m_cashRows : m_goldRows).push_back({id, std::move(button)});
}

bool cCashShopDialog::Open()
{
    m_replies.Take();
    m_closed = false;
    m_visible = true;
    m_active = true;
    SetMode(kBrowsing);
    return true;
}

void cCashShopDialog::Close()
{
    // m_closed starts out true, so closing a dialog that was never opened, or closing twice, does
    // not restore a packet handler that is not held.
    if (m_closed) {
        return;
    }
    m_replies.Restore();
    m_closed = true;
}

// Places the parts by fixed offsets from the frame's top left corner. The widths of the frame, the
// close button and tab 1 enter into it, so those must be built first.
bool cCashShopDialog::Layout(std::int32_t x, std::int32_t y)
{
    m_frame.SetPosition(x, y);
    const std::int32_t w = std::int32_t(m_frame.GetWidth());
    for (cScrollList& list : m_lists) {
        list.SetPosition(x + 16, y + 131);
        list.UpdateLayout();
    }
    m_closeButton.SetPosition(x + w - std::int32_t(m_closeButton.GetWidth()) - 24, y + 10);
    // Tab 1 comes first, tab 0 to its right.
    m_tabs[1].SetPosition(x + 27, y + 76);
    m_tabs[0].SetPosition(x + 27 + std::int32_t(m_tabs[1].GetWidth()) + 3, y + 76);
    // The footer starts 131 + 296 + 13 = 440 pixels below the frame's top, and the hint follows 25
    // further down at 465.
    const std::int32_t footerY = y + 131 + kCashShopListHeight + kFooterGap;
    m_description.SetPosition(x + kFooterX + kFooterMargin, footerY);
    m_hint.SetPosition(x + kFooterX + kFooterMargin, footerY + kDescriptionHeight);
    return true;
}

bool cCashShopDialog::SelectTab(std::size_t tab)
{
    // Keeps 1 - tab below within the two lists; with an unsigned tab of 2 it would wrap to a huge
    // index.
    if (tab > 1) {
        return false;
    }
    m_tab = tab;
    m_tabs[tab].Select(true);
    Show(m_lists[tab], true);
    Show(m_lists[1 - tab], false);
    // Text numbers go in pairs: tab 0 takes 223 and 224, tab 1 takes 225 and 226.
    m_descriptionText = TextOf(kCashShopTextDescriptions + 2 * std::uint32_t(tab));
    m_hintText = TextOf(kCashShopTextDescriptions + 2 * std::uint32_t(tab) + 1);
    // Both lines inside the footer's plate, whatever the language.
    FitTextToPlate(m_description, m_descriptionText, kDescriptionSize, std::int32_t(m_description.GetWidth()),
                   kDescriptionHeight, kMinLabelFontSize, 1);
    // The fit is given the full size constant on each tab change, not the size the previous tab's
    // text was left with, and it comes before the drawing below.
    FitTextToPlate(m_hint, m_hintText, kHintSize, std::int32_t(m_hint.GetWidth()), kHintHeight, kMinLabelFontSize, 1);
    DialogDrawCentred(m_description, m_descriptionText, kDescriptionColour);
    DialogDrawCentred(m_hint, m_hintText, kDescriptionColour);
    for (cScrollList& list : m_lists) {
        list.ResetScroll();
    }
    return true;
}

// Entering kBuying or kExchanging is what sends the request, with m_chosenId, which the caller
// must have set before. When the send fails, the mode and the waiting flag stay as they were.
bool cCashShopDialog::SetMode(std::int32_t mode)
{
    if (mode == kBrowsing) {
        Show(m_closeButton, true);
    } else if (mode == kBuying || mode == kExchanging) {
        const bool sent = mode == kBuying ? SendRequest(Msg::CashPurchaseReq{m_chosenId})
                                          : SendRequest(Msg::CashExchangeReq{m_chosenId});
        if (!sent) {
            return false;
        }
        // Below zero means no answer yet, 0 success and another value a refusal code; StepResult
        // goes by this.
        m_result = -1;
        m_waiting = true;
    }
    m_mode = mode;
    return true;
}

bool cCashShopDialog::Update(const UIInputEvent* events, int count)
{
    // While a request is out no control gets input, so a second click cannot send another one.
    // OnReply ends this state.
    if (m_waiting) {
        return false;
    }
    if (!m_active || m_closed) {
        return true;
    }
    const FrameInput input{events, count};
    if (!FeedInput(input, m_closeButton, m_description, m_hint) || !FeedEach(input, m_tabs, m_lists)) {
        return false;
    }
    return m_mode == kBrowsing ? StepBrowsing() : StepResult();
}

// Does at most one thing per call, in a fixed order: close, change tab, then the first clicked
// row.
bool cCashShopDialog::StepBrowsing()
{
    cGameStateManager* manager = &Manager();
    if (m_closeButton.GetState() == kControlClicked) {
        Close();
        return true;
    }
    for (std::size_t i = 0; i < 2; ++i) {
        if (m_tabs[i].GetState() == kControlSelected) {
            return SelectTab(i);
        }
    }
    // Cash packs are bought, gold is exchanged for cash.
    const bool buying = m_tab == 0;
    for (const CashShopRow& row : Rows(m_tab)) {
        if (row.button->GetState() != kControlClicked) {
            continue;
        }
        CashShopInfo cash;
        GoldShopInfo gold;
        // A row the tables no longer hold does nothing.
        const bool listed = buying ? Game().GetCashShopItem(row.id, cash) : Game().GetGoldShopItem(row.id, gold);
        // An answer of 0 counts as consent. The lookup above serves just to check that the row
        // still exists; the records it fills are not used further.
        if (listed && manager->ShowMessageBox(TextOf(buying ? kTextAskPurchase : kTextAskExchange), 1) == 0) {
            m_chosenId = row.id;
            // m_chosenId is set first because SetMode sends it. After a failed send the dialog is
            // still browsing and the row can be clicked again.
            SetMode(buying ? kBuying : kExchanging);
        }
        return true;
    }
    return true;
}

bool cCashShopDialog::StepResult()
{
    if (m_result < 0) {
        return true;
    }
    // Takes the answer and clears it before the box is shown, so one answer is reported once. A 0
    // in kExchanging gives text 228, eBRPE_NOT_ENOUGH_CASH gives 152.
    const std::int32_t result = m_result;
    m_result = -1;
    // Any other refusal is shown too, and the shop stays usable.
    const std::uint32_t text = result == 0 ? (m_mode == kBuying ? kTextPurchased : kTextExchanged)
                                           : RefusalTextOf(result, kCashShopRefusals, kTextRefused);
    Manager().ShowMessageBox(TextOf(text), 0);
    return SetMode(kBrowsing);
}

// Records the outcome for StepResult instead of showing it here. Each path that handles an answer
// clears m_waiting; one that did not would leave Update refusing input.
void cCashShopDialog::OnReply(cStdPacket& packet)
{
    const std::uint16_t id = packet.GetId();
    if (id != Msg::CashPurchaseAns::kId && id != Msg::CashExchangeAns::kId) {
        return;
    }
    if (const std::uint32_t code = ReadReplyCode(packet); code != 0) {
        m_result = std::int32_t(code);
        m_waiting = false;
        return;
    }
    cPlayer& player = ClientPlayer();
    // Works on a copy that is stored at the end, so an answer that cannot be read leaves the
    // player's cash as it was.
    UserInfo account = player.GetUserInfo();
    if (id == Msg::CashPurchaseAns::kId) {
        Msg::CashPurchaseAns answer;
        if (!answer.Read(packet)) {
            m_result = eBRPE_PROCESS_ERROR;
            m_waiting = false;
            return;
        }
        account.cash = answer.cash;
    } else {
        Msg::CashExchangeAns answer;
        if (!answer.Read(packet)) {
            m_result = eBRPE_PROCESS_ERROR;
            m_waiting = false;
            return;
        }
        // An exchange changes two records: gold in the player info, cash in the account. Both
        // values are assigned as the server sent them, not added to the old ones.
        PlayerInfo info = player.GetPlayerInfo();
        info.gold = answer.gold;
        player.ApplyPlayerInfo(info);
        account.cash = answer.cash;
    }
    player.SetUserInfo(account);
    m_result = 0;
    m_waiting = false;
}

bool cCashShopDialog::Render()
{
    if (!m_visible || m_closed) {
        return true;
    }
    return m_frame.Render() && m_description.Render() && m_hint.Render() && m_closeButton.Render() &&
           RenderEach(m_tabs, m_lists);
}

} // namespace Lumra
