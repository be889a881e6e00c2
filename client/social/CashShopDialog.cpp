#include "client/core/RefusalTexts.h"

#include "client/core/ScreenKit.h"
#include "client/social/CashShopDialog.h"

#include "client/core/ClientHost.h"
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

constexpr char16_t kFrameImage[] = u"ResourceFiles/CashShop/cash_wnd.lsf";
constexpr char16_t kCashShopRowImage[] = u"ResourceFiles/CashShop/cash_row.lsf";
constexpr char16_t kCashShopCloseImage[] = u"ResourceFiles/FriendDialog/friend_close.lsf";
constexpr char16_t kCashShopTabOff[] = u"ResourceFiles/FriendDialog/friend_tab_off.lsf";
constexpr char16_t kCashShopTabOn[] = u"ResourceFiles/FriendDialog/friend_tab_on.lsf";
constexpr char16_t kCashShopButtonSound[] = u"ResourceFiles/Sounds/normal_btn.wav";

constexpr std::uint32_t kTextAskPurchase = 221;
constexpr std::uint32_t kTextAskExchange = 222;
constexpr std::uint32_t kCashShopTextDescriptions = 223; // description and hint, two per tab
constexpr std::uint32_t kTextPurchased = 227;
constexpr std::uint32_t kTextExchanged = 228;
constexpr std::uint32_t kTextNoCash = 152;
constexpr RefusalText kCashShopRefusals[] = {{eBRPE_NOT_ENOUGH_CASH, kTextNoCash}};
constexpr std::uint32_t kCashShopTextTabs = 1930; // cash, gold
constexpr std::uint32_t kCashShopTextTitle = 1932;

constexpr std::uint32_t kDescriptionColour = 0xFFB3DBA6u;
constexpr std::uint32_t kCashShopTitleColour = 0xFF8BC9DEu;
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

// A text centred on a box as wide as the frame.
void DrawCentred(cStaticText& box, const std::u16string& text, std::uint32_t colour)
{
    box.DrawTextW((std::int32_t(box.GetWidth()) - box.MeasureText(text)) / 2,
                  (std::int32_t(box.GetHeight()) - box.GetLineHeight()) / 2, text, colour, true, true);
}

} // namespace

cCashShopDialog::cCashShopDialog() = default;

cCashShopDialog::~cCashShopDialog()
{
    Close();
    for (cScrollList& list : m_lists) {
        list.ClearItems();
    }
}

std::unique_ptr<cQuickPanel> cCashShopDialog::Make(cClientHost* app, cRenderer* renderer)
{
    auto dialog = std::make_unique<cCashShopDialog>();
    if (!dialog->Init(app, renderer)) {
        return nullptr;
    }
    dialog->Open();
    return dialog;
}

bool cCashShopDialog::Init(cClientHost* app, cRenderer* renderer)
{
    if (renderer == nullptr) {
        return false;
    }
    m_app = app;
    m_renderer = renderer;
    cSoundFactory* sounds = app != nullptr ? app->SoundFactory() : nullptr;
    const std::string font = UiFontFile();
    if (!m_frame.Create(renderer, 1, 1) || !m_frame.AddImageFile(kFrameImage) || !m_frame.SizeToImage() ||
        !m_frame.LoadFont(font, 24)) {
        return false;
    }
    m_frame.SetCovering(true);
    m_frame.SetTextStyle(kTextShadow);
    m_frame.SetOutlineColor(kBlack);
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
    if (!m_closeButton.Create(renderer, 1, 1) || !m_closeButton.AddImageFile(kCashShopCloseImage) ||
        !m_closeButton.SizeToImage()) {
        return false;
    }
    m_closeButton.SetSound(kControlPressed, kCashShopButtonSound, sounds);
    for (std::size_t i = 0; i < 2; ++i) {
        cRadioBox& tab = m_tabs[i];
        if (!tab.Create(renderer, 1, 1) || !tab.SetImageFile(0, kCashShopTabOff) ||
            !tab.SetImageFile(3, kCashShopTabOn) || !tab.SetImageFile(4, kCashShopTabOn) || !tab.LoadFont(font, 18)) {
            return false;
        }
        tab.SizeToImage();
        tab.SetGroupStart(i == 0);
        tab.SetTextStyle(kTextShadow);
        tab.SetOutlineColor(kBlack);
        DrawCentred(tab, TextOf(kCashShopTextTabs + std::uint32_t(i)), kWhite);
        tab.SetSound(kControlPressed, kCashShopButtonSound, sounds);
        if (!m_lists[i].Create(renderer, kCashShopListWidth, kCashShopListHeight)) {
            return false;
        }
        m_lists[i].m_spacing = 6;
        m_lists[i].m_itemOriginX = 4;
        m_lists[i].m_itemOriginY = 4;
    }
    // The rows, as the shop tables hold them.
    for (const CashShopInfo& info : Game().CashShop()) {
        std::u16string text;
        CashShopRow row;
        if (Game().GetCashShopDescText(info.id, text) && MakeRow(info.id, text, row)) {
            m_lists[0].AddItem(row.button.get());
            m_cashRows.push_back(std::move(row));
        }
    }
    for (const GoldShopInfo& info : Game().GoldShop()) {
        std::u16string text;
        CashShopRow row;
        if (Game().GetGoldShopDescText(info.id, text) && MakeRow(info.id, text, row)) {
            m_lists[1].AddItem(row.button.get());
            m_goldRows.push_back(std::move(row));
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

bool cCashShopDialog::MakeRow(std::uint32_t id, const std::u16string& text, CashShopRow& row)
{
    auto button = std::make_unique<cButton>();
    if (!button->Create(m_renderer, 1, 1) || !button->AddImageFile(kCashShopRowImage) || !button->SizeToImage() ||
        !button->LoadFont(UiFontFile(), 20)) {
        return false;
    }
    button->SetTextStyle(kTextShadow);
    button->SetOutlineColor(kBlack);
    DrawCentred(*button, text, kWhite);
    button->SetSound(kControlPressed, kCashShopButtonSound, m_app != nullptr ? m_app->SoundFactory() : nullptr);
    row.id = id;
    row.button = std::move(button);
    return true;
}

void cCashShopDialog::Open()
{
    m_replies.Take();
    m_closed = false;
    m_visible = true;
    m_active = true;
    SetMode(kBrowsing);
}

void cCashShopDialog::Close()
{
    if (m_closed) {
        return;
    }
    m_replies.Restore();
    m_closed = true;
}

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
    const std::int32_t footerY = y + 131 + kCashShopListHeight + kFooterGap;
    m_description.SetPosition(x + kFooterX + kFooterMargin, footerY);
    m_hint.SetPosition(x + kFooterX + kFooterMargin, footerY + kDescriptionHeight);
    return true;
}

bool cCashShopDialog::SelectTab(std::size_t tab)
{
    if (tab > 1) {
        return false;
    }
    m_tab = tab;
    m_tabs[tab].Select(true);
    Show(m_lists[tab], true);
    Show(m_lists[1 - tab], false);
    m_descriptionText = TextOf(kCashShopTextDescriptions + 2 * std::uint32_t(tab));
    m_hintText = TextOf(kCashShopTextDescriptions + 2 * std::uint32_t(tab) + 1);
    // Both lines inside the footer's plate, whatever the language.
    FitTextToPlate(m_description, m_descriptionText, kDescriptionSize, std::int32_t(m_description.GetWidth()),
                   kDescriptionHeight, kMinLabelFontSize, 1);
    FitTextToPlate(m_hint, m_hintText, kHintSize, std::int32_t(m_hint.GetWidth()), kHintHeight, kMinLabelFontSize, 1);
    DrawCentred(m_description, m_descriptionText, kDescriptionColour);
    DrawCentred(m_hint, m_hintText, kDescriptionColour);
    for (cScrollList& list : m_lists) {
        list.ResetScroll();
    }
    return true;
}

bool cCashShopDialog::SetMode(std::int32_t mode)
{
    if (mode == kBrowsing) {
        Show(m_closeButton, true);
    } else if (mode == kBuying || mode == kExchanging) {
        cStdPacket packet(mode == kBuying ? Msg::CashPurchaseReq::kId : Msg::CashExchangeReq::kId);
        const bool written = mode == kBuying ? Msg::CashPurchaseReq{m_chosenId}.Write(packet)
                                             : Msg::CashExchangeReq{m_chosenId}.Write(packet);
        if (!written || !GetClientSocket()->Send(packet)) {
            return false;
        }
        m_result = -1;
        m_waiting = true;
    }
    m_mode = mode;
    return true;
}

bool cCashShopDialog::Update(const UIInputEvent* events, int count)
{
    if (m_waiting) {
        return false;
    }
    if (!m_active || m_closed) {
        return true;
    }
    if (!m_closeButton.ProcessInput(events, count) || !m_description.ProcessInput(events, count) ||
        !m_hint.ProcessInput(events, count) || !m_tabs[0].ProcessInput(events, count) ||
        !m_tabs[1].ProcessInput(events, count) || !m_lists[0].ProcessInput(events, count) ||
        !m_lists[1].ProcessInput(events, count)) {
        return false;
    }
    return m_mode == kBrowsing ? StepBrowsing() : StepResult();
}

bool cCashShopDialog::StepBrowsing()
{
    cGameStateManager* manager = cGameStateManager::Get();
    if (m_closeButton.GetState() == kControlClicked) {
        Close();
        return true;
    }
    for (std::size_t i = 0; i < 2; ++i) {
        if (m_tabs[i].GetState() == kControlSelected) {
            return SelectTab(i);
        }
    }
    for (const CashShopRow& row : m_cashRows) {
        CashShopInfo info;
        if (m_tab == 0 && row.button->GetState() == kControlClicked) {
            // A row the tables no longer hold does nothing.
            if (Game().GetCashShopItem(row.id, info) && manager->ShowMessageBox(TextOf(kTextAskPurchase), 1) == 0) {
                m_chosenId = row.id;
                SetMode(kBuying);
            }
            return true;
        }
    }
    for (const CashShopRow& row : m_goldRows) {
        GoldShopInfo info;
        if (m_tab == 1 && row.button->GetState() == kControlClicked) {
            if (Game().GetGoldShopItem(row.id, info) && manager->ShowMessageBox(TextOf(kTextAskExchange), 1) == 0) {
                m_chosenId = row.id;
                SetMode(kExchanging);
            }
            return true;
        }
    }
    return true;
}

bool cCashShopDialog::StepResult()
{
    if (m_result < 0) {
        return true;
    }
    const std::int32_t result = m_result;
    m_result = -1;
    // Any other refusal is shown too, and the shop stays usable.
    const std::uint32_t text = result == 0 ? (m_mode == kBuying ? kTextPurchased : kTextExchanged)
                                           : RefusalTextOf(result, kCashShopRefusals, kTextRefused);
    cGameStateManager::Get()->ShowMessageBox(TextOf(text), 0);
    return SetMode(kBrowsing);
}

void cCashShopDialog::OnPacket(cStdPacket& packet, void* dialog)
{
    if (dialog != nullptr) {
        static_cast<cCashShopDialog*>(dialog)->OnReply(packet);
    }
}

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
    cPlayer& player = cGameStateManager::Get()->Player();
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
           m_tabs[0].Render() && m_tabs[1].Render() && m_lists[0].Render() && m_lists[1].Render();
}

} // namespace Lumra
