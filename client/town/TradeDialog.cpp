/*
 * Runs a shop trade as a small state machine over two lists, a quantity step and the main button
 * bar. UpdateInput feeds the controls and passes the frame to the step for m_mode; a click in a
 * list stores the cell's slot in m_selection, and SetMode runs the entry function of the next
 * mode. Confirming enters a sent mode, whose entry function sends the request. The reply handler
 * updates the player model, leaves a code in m_result and ends the wait; the result step turns
 * that code into the next mode. Init must succeed before Open, which takes over the replies.
 */
#include "client/town/TradeDialog.h"
#include "client/core/ModeSwitch.h"

#include "client/core/SendRequest.h"
#include "client/core/ReadReply.h"
#include "client/core/UiLook.h"
#include "client/core/ClientHost.h"
#include "client/core/ScreenInput.h"
#include "client/core/ScreenKit.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/core/PlayerReplies.h"
#include "client/core/ReplyNotices.h"
#include "client/social/CharacterBody.h"
#include "client/social/ScrollDS.h"
#include "client/town/ShopDialogs.h"
#include "client/town/StandFill.h"
#include "client/town/TradeRules.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/StringUtil.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/GameManager.h"
#include "gamedata/ItemInfo.h"
#include "gamedata/ItemRecords.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/ShopMessages.h"
#include "ui/ButtonBar.h"
#include "ui/IconTextBox.h"
#include "ui/ScreenBox.h"
#include "ui/SpinControl.h"
#include "ui/UIShader.h"

#include <algorithm>

namespace Lumra {

namespace {

constexpr char16_t kTradeWindow[] = u"ResourceFiles/Shop/MakingDlg/trade_wnd.lsf";
constexpr char16_t kPriceBarImage[] = u"ResourceFiles/Common/gold_bar.lsf";

constexpr std::uint32_t kCloseOutline = 0xFF46385Au;
constexpr std::uint32_t kWindowOutline = 0xFF461C0Fu;
constexpr std::uint32_t kCurrencyColour = 0xFFFEB926u;

constexpr std::int32_t kShopListHeight = 430;
constexpr std::int32_t kBagListHeight = 361;
// Upper bound the spinner gets in InitControls. EnterQuantity then sets the range from the purse
// or the bag, so a trade is not held to 99.
constexpr std::int32_t kMaxSpin = 99;
constexpr std::int32_t kTradeIconSize = 64;

enum : int {
    kTextWornRefused = 17,
    kTradeTextBag = 84,
    kTradeTextBack = 91,
    kTradeTextCancel = 98,
    kTradeTextNoCash = 152,
    kTextWares = 187,
    kTradeTextWorn = 46,
    kTradeTextGold = 306,
    kTextQuantity = 314,
    kTextBuy = 315,
    kTextSell = 316,
};

void ShowText(int id)
{
    Manager().ShowText(id);
}

// Both states count, so clicking a cell that is still selected from an earlier trade starts a new
// one. A cell without a control is never clicked.
bool IsClicked(const cButton* control)
{
    if (control == nullptr) {
        return false;
    }
    // A radio cell reports 4 when it becomes selected and 3 when clicked again.
    const std::int32_t state = control->GetState();
    return state == kControlClicked || state == kControlSelected;
}

// One bar button. The group and key identify it together, because the buy and sell groups use the
// same two keys.
struct TradeBarButton {
    std::int32_t group;
    std::int32_t key;
    const char16_t* image;
    int label;
    const char16_t* sound;
};

// The browse group has no rows here: EnterBrowse switches to it with the bar turned off, and the
// way out is m_close.
constexpr TradeBarButton kTradeBarButtons[] = {
    {cTradeDialog::kGroupBuy, cTradeDialog::kKeyConfirm, u"ResourceFiles/Buttons/7_1.lsf", kTextBuy, UiLook::kSelect03},
    {cTradeDialog::kGroupBuy, cTradeDialog::kKeyCancel, u"ResourceFiles/Buttons/0_6.lsf", kTradeTextCancel,
     UiLook::kBackSound},
    {cTradeDialog::kGroupSell, cTradeDialog::kKeyConfirm, u"ResourceFiles/Buttons/7_2.lsf", kTextSell,
     UiLook::kSelect03},
    {cTradeDialog::kGroupSell, cTradeDialog::kKeyCancel, u"ResourceFiles/Buttons/0_6.lsf", kTradeTextCancel,
     UiLook::kBackSound},
};

// A trade reply: true with `answer` read when the trade went through;
// otherwise `result` is the refusal's code, or a failure for a body that
// does not read.
template <typename Answer> bool ReadTradeReply(cStdPacket& packet, Answer& answer, std::int32_t& result)
{
    result = std::int32_t(ReadReply(packet, answer));
    // Zero is the one value taken as success, and a caller may use the answer only then.
    return result == 0;
}

} // namespace

// Allocates the controls without creating them, so the reference accessors have an object to
// return even before Init runs.
cTradeDialog::cTradeDialog()
    : cRequestDialog(true, true), m_shopList(std::make_unique<cScrollDS>()),
      m_inventoryList(std::make_unique<cScrollDS>()), m_overlay(std::make_unique<cUIBoxWithShader>()),
      m_close(std::make_unique<cButton>()), m_quantity(std::make_unique<cSpinTextBox>()),
      m_priceBar(std::make_unique<cStaticText>()), m_window(std::make_unique<cStaticText>()),
      m_itemLabel(std::make_unique<cIconTextBox>())
{
}

// Defined here and not in the header, where the controls are only forward declared: unique_ptr
// needs their full types to delete them.
cTradeDialog::~cTradeDialog() = default;

// The steps build on each other: the close button needs its image before its size can place it,
// and the lists are placed from that size and their own. It stops with false at the first failure.
bool cTradeDialog::Init(cClientHost* app, cRenderer* renderer, const std::string& fontFile)
{
    if (!Attach(app, renderer)) {
        return false;
    }
    // Stored before InitControls, which loads its fonts from m_font.
    m_font = fontFile;
    const LogicalSize screen = LogicalScreenSize();
    const auto W = std::int32_t(screen.width);
    const auto H = std::int32_t(screen.height);

    if (!m_close->Create(renderer, 1, 1) || !m_close->AddImageFile(UiLook::kBagBackButton)) {
        return false;
    }
    m_close->LoadFont(fontFile, 18);
    m_close->SetPosition(W - std::int32_t(m_close->GetWidth()) - 16, H - std::int32_t(m_close->GetHeight()) - 8);
    Show(*m_close, false);
    m_close->SetSound(kControlPressed, UiLook::kBackSound, app->SoundFactory());
    m_close->SetTextStyle(kTextOutline);
    m_close->SetOutlineColor(kCloseOutline);
    const std::u16string_view back = TextOf(kTradeTextBack);
    m_close->DrawTextW(std::int32_t(m_close->GetWidth()) - 12 - m_close->MeasureText(back), 40, back, UiLook::kWhite,
                       true, true);

    if (!InitShopList() || !InitInventoryList()) {
        return false;
    }
    // The free width is split into three equal gaps. On a screen 1280 wide with lists of 400 and
    // 280, the gap is 200, the shop list starts at 200 and the bag at 800.
    const std::int32_t gap = (W - m_shopList->GetWidth() - m_inventoryList->GetWidth()) / 3;
    // Puts the bottom of the shop list 8 units above the close button, whose top is at H - height
    // - 8. The bag shares this top edge, so a bag of another height ends at another line.
    const std::int32_t listY = H - m_shopList->GetHeight() - std::int32_t(m_close->GetHeight()) - 16;
    m_shopList->SetPosition(gap, listY);
    m_inventoryList->SetPosition(W - gap - m_inventoryList->GetWidth(), listY);

    if (!InitControls() || !InitBarButtons()) {
        return false;
    }
    m_closed = true;
    m_inventoryList->SetGold(Manager().Player().GetPlayerInfo().gold);
    m_inventoryList->SelectPage(0);
    return true;
}

// Starts from the same icon list as the bag, then turns off what the wares do not use: counts, the
// description panel, tabs and the visible gold bar.
bool cTradeDialog::InitShopList()
{
    cScrollDS& list = *m_shopList;
    if (!ShopDialog::InitIconList(list, m_app, m_renderer, UiLook::kWideBagWindow, kShopListHeight)) {
        return false;
    }
    list.SetSlotSelectSound();
    // A picked ware's price goes to the gold bar, which stays hidden here.
    list.SetGoldOnSelect(true);
    Show(list.GoldBar(), false);
    list.SetCountView(false);
    list.DescriptionPanel().SetEnable(false);
    list.DrawFrameText(10, 4, TextOf(kTextWares), UiLook::kWhite, true);
    list.SetTabsEnabled(false);
    list.SetTabsVisible(false);
    return true;
}

// Unlike the wares, the bag keeps its counts, since the number held in a slot limits a sale.
bool cTradeDialog::InitInventoryList()
{
    cScrollDS& list = *m_inventoryList;
    if (!ShopDialog::InitIconList(list, m_app, m_renderer, UiLook::kBagWindow, kBagListHeight)) {
        return false;
    }
    list.SetTabSound();
    list.SetSlotSelectSound();
    list.ExpandButton().SetSound(kControlPressed, UiLook::kSelect07, m_app->SoundFactory());
    list.SetCountView(true);
    list.DescriptionPanel().SetEnable(false);
    list.SetInventoryMode(true);
    list.DrawFrameText(10, 4, TextOf(kTradeTextBag), UiLook::kWhite, true);
    return true;
}

// Builds the controls of the quantity step and leaves them hidden until ShowQuantityStep. The
// window has to be created and placed first, because the spinner and the price bar take their
// height on the screen from it.
bool cTradeDialog::InitControls()
{
    const LogicalSize screen = LogicalScreenSize();
    const auto W = std::int32_t(screen.width);
    const auto H = std::int32_t(screen.height);

    if (!m_window->Create(m_renderer, 1, 1)) {
        return false;
    }
    m_window->SetPlate(true);
    m_window->AddImageFile(kTradeWindow);
    m_window->LoadFont(m_font, 19);
    m_window->SetTextStyle(kTextOutline);
    m_window->SetOutlineColor(kWindowOutline);
    const std::u16string_view title = TextOf(kTextQuantity);
    m_window->DrawTextW((std::int32_t(m_window->GetWidth()) - m_window->MeasureText(title)) / 2, -2, title,
                        UiLook::kWhite, true, true);
    m_window->SetPosition((W - std::int32_t(m_window->GetWidth())) / 2, (H - std::int32_t(m_window->GetHeight())) / 2);
    Show(*m_window, false);

    // The host's own window is preferred; the manager's stands in when the host has none.
    cAPI* window = m_app->Window() != nullptr ? m_app->Window() : Manager().Window();
    if (!m_quantity->Create(window, m_renderer, 10, 10, m_font, 18, 8, 0, UiLook::kBlack)) {
        return false;
    }
    m_quantity->DecreaseButton().AddImageFile(UiLook::kSpinDown);
    m_quantity->Layout();
    m_quantity->IncreaseButton().AddImageFile(UiLook::kSpinUp);
    m_quantity->Layout();
    m_quantity->NumberText().AddImageFile(UiLook::kSpinField);
    m_quantity->Layout();
    m_quantity->SetPosition(W / 2, m_window->GetY() + 218);
    m_quantity->SetRange(1, kMaxSpin);
    m_quantity->SetVertical(false);
    m_quantity->SetGap(12);
    m_quantity->Layout();
    m_quantity->IncreaseButton().SetSound(kControlPressed, UiLook::kSelect04, m_app->SoundFactory());
    m_quantity->DecreaseButton().SetSound(kControlPressed, UiLook::kSelect03, m_app->SoundFactory());
    Show(*m_quantity, false);

    if (!m_priceBar->Create(m_renderer, 1, 1)) {
        return false;
    }
    m_priceBar->SetPlate(true);
    m_priceBar->AddImageFile(kPriceBarImage);
    m_priceBar->LoadFont(m_font, 16);
    // Centred, 60 units below the top of the spinner: with the window at y 150 the spinner is at
    // 368 and the bar at 428.
    m_priceBar->SetPosition(W / 2 - std::int32_t(m_priceBar->GetWidth()) / 2, m_window->GetY() + 218 + 60);
    Show(*m_priceBar, false);

    if (!m_itemLabel->Create(window, m_renderer, 320, m_font, 18)) {
        return false;
    }
    Show(*m_itemLabel, false);

    // As large as the logical screen, so the dim reaches over both lists and the close button,
    // which Render draws before it.
    if (!m_overlay->Create(m_renderer, std::uint32_t(W), std::uint32_t(H))) {
        return false;
    }
    m_overlay->SetColor(UiLook::kDim);
    m_overlay->SetCovering(true);
    Show(*m_overlay, false);
    return true;
}

// The bar belongs to the manager and is only borrowed here. Without it a quantity could not be
// confirmed, so Init fails.
bool cTradeDialog::InitBarButtons()
{
    cGameStateManager& manager = Manager();
    cButtonBar* bar = manager.ButtonBar();
    if (bar == nullptr) {
        return false;
    }
    const std::string uiFont = UiFontFile();
    const auto fontSize = std::int32_t(manager.GetUiFontSize());
    for (const TradeBarButton& spec : kTradeBarButtons) {
        // The Japanese "cancel" is a word longer than the button at full width.
        const std::int32_t scaleX = spec.key == kKeyCancel && Game().m_languageId == 3 ? 56 : 64;
        if (!bar->AddButton(spec.group, spec.key, spec.image, uiFont, fontSize, scaleX, 64)) {
            return false;
        }
        bar->SetButtonTextOutline(spec.group, spec.key, UiLook::kBlack);
        bar->SetButtonText(spec.group, spec.key, TextOf(spec.label), 0.5f, 0.794f, UiLook::kWhite);
        bar->SetButtonSound(spec.group, spec.key, spec.sound, manager.Sounds());
    }
    return true;
}

// The bag is filled and browse mode entered before the lists are shown, so a step left over from
// an earlier visit does not appear.
bool cTradeDialog::Open()
{
    m_closed = false;
    RefillInventory();
    // From here on replies arrive at OnPacket with this dialog as their argument, which has to be
    // in place before a request goes out.
    m_replies.Take();
    SetMode(kModeBrowse);
    m_active = true;
    SetListsVisible(true);
    return true;
}

void cTradeDialog::Close()
{
    m_active = false;
    SetListsVisible(false);
}

// Marks the dialog as closed and forgets the selection, but does not hide the lists; that is left
// to Close.
void cTradeDialog::Leave()
{
    m_shopList->ResetCellStates();
    m_inventoryList->ResetCellStates();
    m_closed = true;
    m_selection = kNoSelection;
}

// m_shown changes only when both lists accept the change. Render draws nothing while it is false,
// including the close button and the quantity step.
bool cTradeDialog::SetListsVisible(bool visible)
{
    if (!m_shopList->SetVisible(visible) || !m_inventoryList->SetVisible(visible)) {
        return false;
    }
    m_shown = visible;
    return true;
}

// Reads from the player model, so a reply has to be applied to the model before this is called.
// Slots and gold are taken together to keep the two in step.
void cTradeDialog::RefillInventory()
{
    cPlayer& player = Manager().Player();
    FillInventoryStand(player, *m_inventoryList);
    m_inventoryList->SetGold(player.GetPlayerInfo().gold);
}

// The five controls of the step are switched together, and a missing bar is tolerated here.
void cTradeDialog::ShowQuantityStep(bool visible)
{
    // The quantity is confirmed on the bar: it stands over the step's dim.
    if (cButtonBar* bar = Manager().ButtonBar()) {
        bar->SetAnswersOverDims(visible);
    }
    Show(*m_overlay, visible);
    Show(*m_quantity, visible);
    Show(*m_priceBar, visible);
    Show(*m_window, visible);
    Show(*m_itemLabel, visible);
}

// Entering a mode does its work. Entering kModeBuySent or kModeSellSent is what sends the request,
// so use SetMode for those only when a trade is to go out.
bool cTradeDialog::SetMode(std::int32_t mode)
{
    static constexpr ModeEntry<cTradeDialog> kModes[] = {{kModeBrowse, &cTradeDialog::EnterBrowse},
                                                         {kModeBuyQuantity, &cTradeDialog::EnterBuyQuantity},
                                                         {kModeBuySent, &cTradeDialog::SendBuy},
                                                         {kModeSellQuantity, &cTradeDialog::EnterSellQuantity},
                                                         {kModeSellSent, &cTradeDialog::SendSell}};
    return SwitchMode(*this, kModes, mode, m_mode);
}

// Reverses LeaveBrowsing and puts the quantity step away. Open, cancelling and a finished trade
// all come back through here.
bool cTradeDialog::EnterBrowse()
{
    ShowQuantityStep(false);
    Show(*m_close, true);
    Manager().SwitchBarGroup(m_groups[0]);
    ShowButtonBar(false);
    return true;
}

bool cTradeDialog::EnterBuyQuantity()
{
    return EnterQuantity(false);
}

bool cTradeDialog::SendBuy()
{
    Send(Msg::BuyItemAcceptReq::kId);
    return true;
}

bool cTradeDialog::EnterSellQuantity()
{
    return EnterQuantity(true);
}

// The quantity step of a purchase (up to what the purse allows) or of a sale
// (up to what the bag holds).
bool cTradeDialog::EnterQuantity(bool sell)
{
    cGameStateManager& manager = Manager();
    ShowQuantityStep(true);
    ShowItemLabel(sell);
    if (sell) {
        std::uint16_t count = 0;
        manager.Player().GetItemCnt(m_selection.item_id, m_selection.slot_idx, m_selection.inven_idx, count);
        // The count is read from the exact slot and bag page selected, so a stack of 12 gives a
        // range of 1 to 12 even if other slots hold the same item.
        m_quantity->SetRange(1, count);
        m_quantity->SetValue(1);
    } else if (ItemInfo item; Game().GetItemInfo(m_selection.item_id, item, false)) {
        const PlayerInfo& info = manager.Player().GetPlayerInfo();
        const QuantityRange range = BuyQuantityRange(item, info.gold, manager.Player().GetUserInfo().cash);
        // With 1000 gold and a ware at 300 gold and no cash price, the range is 1 to 3 and the
        // spinner starts at 1.
        m_quantity->SetRange(range.minimum, range.maximum);
        m_quantity->SetValue(range.minimum);
    }
    // Must follow SetValue, because the total is worked out from the spinner's current value.
    ShowPrice(sell);
    manager.SwitchBarGroup(m_groups[sell ? 2 : 1]);
    return true;
}

bool cTradeDialog::SendSell()
{
    Send(Msg::SellItemAcceptReq::kId);
    return true;
}

// Needs m_selection to be set already. If the item has no record, the label and m_itemText keep
// what they showed last.
void cTradeDialog::ShowItemLabel(bool sell)
{
    ItemInfo item;
    if (!Game().GetItemInfo(m_selection.item_id, item, sell)) {
        return;
    }
    const char16_t* icon = Game().GetItemIconFile(m_selection.item_id);
    m_itemText = item.name;
    if (icon == nullptr || !m_itemLabel->SetIconAndText(icon, m_itemText, UiLook::kWhite)) {
        // Without its picture the name still shows, on a line an icon high.
        cStaticText& label = m_itemLabel->Label();
        m_itemLabel->Icon().SetVisible(false);
        label.SetSize(label.GetWidth(), kTradeIconSize);
        label.DrawTextW(16, (kTradeIconSize - label.GetLineHeight()) / 2, m_itemText, UiLook::kWhite, true, true);
    }
    m_itemLabel->SetPosition(m_window->GetX() + 32, m_window->GetY() + 75);
}

// Multiplies the unit price by the spinner's value, so it has to run again after each change of
// quantity: 4 units at 250 give a total of 1000. An item without a record is priced at 0.
void cTradeDialog::ShowPrice(bool sell)
{
    ItemInfo item;
    if (!Game().GetItemInfo(m_selection.item_id, item, sell)) {
        item.gold = 0;
    }
    // The sell price is the one the game data derives (a tenth, at least 1).
    m_priceText = FormatThousands(TradeTotal(item.gold, m_quantity->GetValue()));
    const std::int32_t line = m_priceBar->GetLineHeight();
    const std::int32_t y = (std::int32_t(m_priceBar->GetHeight()) - line) / 2;
    m_priceBar->DrawTextW(10, y, m_priceText, UiLook::kWhite, true, true);
    const std::u16string_view currency = TextOf(kTradeTextGold);
    // Aligned to the right, so the word ends 9 units from the edge whatever its length in the
    // chosen language: on a bar 200 wide, a word 40 wide starts at 151.
    m_priceBar->DrawTextW(std::int32_t(m_priceBar->GetWidth()) - 9 - m_priceBar->MeasureText(currency), y, currency,
                          kCurrencyColour, false, true);
}

// The body is not owned. It must outlive its use here, or be replaced by null before it goes away.
void cTradeDialog::SetAssistantBody(const cCharacterBody* body)
{
    m_assistantBody = body;
    m_inventoryList->SetAssistantBody(body);
}

bool cTradeDialog::IsWornByAssistant(const InvenSlot& slot) const
{
    if (m_assistantBody == nullptr) {
        return false;
    }
    CostumeItemInfo costume;
    // An item with no costume record is asked about with part 0. Slot and bag page go along with
    // the item id, so that copies of one item can be told apart.
    const std::uint32_t part = Game().GetCostumeItemInfo(slot.item_id, costume) ? costume.costume_attribute : 0;
    return m_assistantBody->IsEquipped(part, slot.item_id, slot.slot_idx, slot.inven_idx);
}

// Called before switching to a quantity mode, which needs the bar for its confirm and cancel
// buttons, and before Leave.
void cTradeDialog::LeaveBrowsing()
{
    Show(*m_close, false);
    ShowButtonBar(true);
}

// Both requests carry m_selection as it stands, so the slot must have been chosen in UpdateBrowse.
// An id other than the purchase request's sends a sale.
void cTradeDialog::Send(std::uint16_t id)
{
    // Clamped before the cast to 16 bits, which would otherwise turn 65537 into 1.
    m_selection.count = std::uint16_t(std::clamp(m_quantity->GetValue(), 0, kMaxTradeCount));
    const bool sent = id == Msg::BuyItemAcceptReq::kId ? SendRequest(Msg::BuyItemAcceptReq{m_selection})
                                                       : SendRequest(Msg::SellItemAcceptReq{m_selection});
    // A request that never went out gets no reply: fail it here, or the
    // dialog would wait for ever.
    if (!sent) {
        m_result = 1;
        return;
    }
    // Set only once the request is out; the matching reply handler clears it.
    m_waiting = true;
}

// Static because it is registered as a plain function. The untyped pointer is the dialog given to
// m_replies, and the packet's id picks the handler.
void cTradeDialog::OnPacket(cStdPacket& packet, void* dialog)
{
    RouteReply(packet, static_cast<cTradeDialog*>(dialog), Msg::BuyItemAcceptAns::kId, &cTradeDialog::OnBuyReply,
               Msg::SellItemAcceptAns::kId, &cTradeDialog::OnSellReply);
}

// Changes the model and the bag list only on success; a refusal leaves both alone and just keeps
// its code. Modes and notices are left to UpdateBuyResult.
void cTradeDialog::OnBuyReply(cStdPacket& packet)
{
    Msg::BuyItemAcceptAns answer;
    if (ReadTradeReply(packet, answer, m_result)) {
        cPlayer& player = Manager().Player();
        ApplyPurchase(player, answer);
        RefillInventory();
        m_result = 0;
    }
    m_waiting = false;
}

void cTradeDialog::OnSellReply(cStdPacket& packet)
{
    Msg::SellItemAcceptAns answer;
    if (ReadTradeReply(packet, answer, m_result)) {
        // The reply holds the whole bag: an empty list means the bag is empty now.
        ApplyBagAndGold(Manager().Player(), answer.inventory, answer.gold);
        RefillInventory();
        m_result = 0;
    }
    // Ends the wait for a refusal or an unreadable body too, so that UpdateSellResult can deal
    // with the code.
    m_waiting = false;
}

// The controls take their input first, since the mode steps below read the states this produces.
// The two lists are updated in UpdateBrowse alone, so they do not react during the quantity step.
bool cTradeDialog::UpdateInput(const UIInputEvent* events, int count)
{
    const FrameInput input{events, count};
    if (!m_quantity->ProcessInput() || !FeedInput(input, *m_priceBar, *m_window) || !m_itemLabel->ProcessInput() ||
        !FeedInput(input, *m_overlay, *m_close)) {
        return false;
    }
    switch (m_mode) {
    case kModeBrowse:
        UpdateBrowse();
        break;
    case kModeBuyQuantity:
        UpdateBuyQuantity();
        break;
    case kModeBuySent:
        UpdateBuyResult();
        break;
    case kModeSellQuantity:
        UpdateSellQuantity();
        break;
    case kModeSellSent:
        UpdateSellResult();
        break;
    default:
        break;
    }
    return true;
}

// Handles at most one click per call: the close button first, then the wares, then the bag. A ware
// without an item record is passed over.
bool cTradeDialog::UpdateBrowse()
{
    if (!m_shopList->Update() || !m_inventoryList->Update()) {
        return false;
    }
    if (m_close->GetState() == kControlClicked) {
        LeaveBrowsing();
        Leave();
        return true;
    }
    const PlayerInfo& info = Manager().Player().GetPlayerInfo();
    const std::int32_t cash = Manager().Player().GetUserInfo().cash;
    for (const StandCell& cell : m_shopList->Cells()) {
        if (!IsClicked(cell.control)) {
            continue;
        }
        ItemInfo item;
        if (!Game().GetItemInfo(cell.slot.item_id, item, false)) {
            continue;
        }
        // Tests the price of a single unit, gold before cash. A priced ware that passes can be
        // bought at least once, so its quantity range starts at 1.
        if (info.gold < item.gold) {
            ShowText(kTextNeedMoreGold);
        } else if (cash < item.cash) {
            ShowText(kTradeTextNoCash);
        } else {
            // Set before SetMode, because EnterQuantity reads the item from m_selection.
            m_selection = cell.slot;
            LeaveBrowsing();
            SetMode(kModeBuyQuantity);
        }
        return true;
    }
    for (const StandCell& cell : m_inventoryList->Cells()) {
        if (!IsClicked(cell.control)) {
            continue;
        }
        m_selection = cell.slot;
        // A worn item stops here with a message and the dialog stays in browse mode, with the
        // close button still shown.
        if (IsWornByAssistant(cell.slot)) {
            ShowText(kTradeTextWorn);
        } else {
            LeaveBrowsing();
            SetMode(kModeSellQuantity);
        }
        return true;
    }
    return true;
}

// Checks the whole amount again on confirming, since UpdateBrowse tested only one unit. Being
// short of gold or cash shows a message and keeps the step open to pick a smaller quantity.
bool cTradeDialog::UpdateBuyQuantity()
{
    cGameStateManager& manager = Manager();
    if (m_quantity->IsChanged()) {
        ShowPrice(false);
    }
    if (manager.IsBarButtonClicked(m_groups[1], kKeyConfirm)) {
        ItemInfo item;
        if (!Game().GetItemInfo(m_selection.item_id, item, false)) {
            return true;
        }
        cPlayer& player = manager.Player();
        const std::int32_t quantity = m_quantity->GetValue();
        switch (CheckPurchase(item, quantity, player.GetPlayerInfo().gold, player.GetUserInfo().cash)) {
        case eTradeCheck::kNotEnoughGold:
            ShowText(kTextNeedMoreGold);
            break;
        case eTradeCheck::kNotEnoughCash:
            ShowText(kTradeTextNoCash);
            break;
        case eTradeCheck::kOk:
            // Room in the bag is checked before a request is sent. Without room the dialog returns
            // to the list, not to the spinner.
            if (!player.CheckInventorySpace(m_selection.item_id,
                                            std::uint16_t(std::clamp(quantity, 0, kMaxTradeCount)))) {
                ShowText(kTextBagIsFull);
                SetMode(kModeBrowse);
            } else {
                SetMode(kModeBuySent);
            }
            break;
        }
    } else if (manager.IsBarButtonClicked(m_groups[1], kKeyCancel) || manager.IsEscapePressed()) {
        SetMode(kModeBrowse);
    }
    return true;
}

bool cTradeDialog::UpdateBuyResult()
{
    ShowNotice(m_result,
               {kNoticeNeedMoreGold, {eBRPE_NOT_ENOUGH_CASH, kTradeTextNoCash}, kNoticeBagIsFull, kNoticeFailed});
    // Short of money or a failed step: the quantity stays to try again. Any
    // other answer goes back to the list, never stuck waiting.
    if (m_result == eBRPE_NOT_ENOUGH_GOLD || m_result == eBRPE_NOT_ENOUGH_CASH || m_result == eBRPE_PROCESS_ERROR) {
        // Assigned directly because SetMode would run EnterBuyQuantity, which puts the spinner
        // back to its minimum and loses the chosen quantity.
        m_mode = kModeBuyQuantity;
    } else {
        SetMode(kModeBrowse);
    }
    return true;
}

// Confirming sends at once, without a check like the one for a purchase: worn items were turned
// away in UpdateBrowse, and the range comes from the count held.
bool cTradeDialog::UpdateSellQuantity()
{
    cGameStateManager& manager = Manager();
    if (m_quantity->IsChanged()) {
        ShowPrice(true);
    }
    if (manager.IsBarButtonClicked(m_groups[2], kKeyConfirm)) {
        SetMode(kModeSellSent);
    } else if (manager.IsBarButtonClicked(m_groups[2], kKeyCancel) || manager.IsEscapePressed()) {
        SetMode(kModeBrowse);
    }
    return true;
}

bool cTradeDialog::UpdateSellResult()
{
    ShowNotice(m_result, {kNoticeFailed, {eBRPE_ITEM_EQUIPPED, kTextWornRefused}});
    if (m_result == eBRPE_PROCESS_ERROR) {
        // As for a purchase, the mode is set without its entry function so that the chosen
        // quantity is kept for another try. Other results, a worn item among them, go back to the
        // list.
        m_mode = kModeSellQuantity;
    } else {
        SetMode(kModeBrowse);
    }
    return true;
}

// Draws from back to front: lists and close button, then the dim, then the quantity window with
// its contents above it. Moving the overlay later would dim the controls of the step.
bool cTradeDialog::Render()
{
    if (!m_shown) {
        return true;
    }
    return m_shopList->Render() && m_inventoryList->Render() && m_close->Render() && m_overlay->Render() &&
           m_window->Render() && m_itemLabel->Render() && m_quantity->Render() && m_priceBar->Render();
}

bool cTradeDialog::Release()
{
    return m_shopList->Release() && m_inventoryList->Release() && m_quantity->Release() && m_priceBar->Release() &&
           m_window->Release() && m_itemLabel->Release() && m_overlay->Release() && m_close->Release();
}

} // namespace Lumra
