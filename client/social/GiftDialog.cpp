/*
 * Runs the window in which the player sends a gift by mail: a recipient, an amount of gold and at
 * most one attached item. Init builds the controls once; Open then takes over the packet replies
 * and Close hands them back. UpdateInput passes each frame's events to the controls first and then
 * lets the handler for m_mode read their states. The mode goes from compose to the bag, to the
 * count popup and back, and to the result after a send. m_picked holds the bag item being
 * considered, while m_chosen holds the one that SendMail will attach.
 */
#include "client/core/PlayerReplies.h"
#include "client/core/TextEllipsis.h"
#include "client/core/ReadReply.h"

#include "client/core/ScreenKit.h"
#include "client/core/CentredCaption.h"
#include "client/core/SendRequest.h"
#include "client/core/ControlGroups.h"
#include "client/core/ScreenInput.h"
#include "client/social/SocialLook.h"
#include "client/core/RefusalTexts.h"
#include "client/social/GiftDialog.h"

#include "client/core/ClientHost.h"
#include "client/core/FieldKeys.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/social/CharacterBody.h"
#include "client/social/ScrollDS.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/Text.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/FormatText.h"
#include "gamedata/GameManager.h"
#include "gamedata/ItemInfo.h"
#include "gamedata/ItemRecords.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/MailMessages.h"
#include "platform/Window.h"
#include "ui/ScreenBox.h"
#include "ui/TextFit.h"

#include <algorithm>

namespace Lumra {

namespace {

constexpr char16_t kBackgroundImage[] = u"ResourceFiles/MailBox/mailbox_gift_wnd.lsf";
constexpr char16_t kCountPopupImage[] = u"ResourceFiles/MailBox/mailbox_count_wnd.lsf";
constexpr char16_t kRecipientImage[] = u"ResourceFiles/MailBox/mailbox_edit.lsf";
constexpr char16_t kGoldImage[] = u"ResourceFiles/MailBox/mailbox_gold_bar.lsf";

struct ButtonSpec {
    const char16_t* image;
    std::uint32_t label;
};
// A row's place here is its index in m_buttons. SetDepth relies on the split: rows 0 to 2 belong
// to the compose window, rows 3 and 4 to the count popup, so a new button must not be slipped in
// between without changing those loops.
constexpr ButtonSpec kButtonSpecs[5] = {
    {u"ResourceFiles/MailBox/mailbox_item_btn.lsf", 1590}, {u"ResourceFiles/Common/popup_yes_btn_v2.lsf", 1591},
    {u"ResourceFiles/Common/popup_no_btn_v2.lsf", 98},     {u"ResourceFiles/Common/PopupNoBtn.lsf", 98},
    {u"ResourceFiles/Common/PopupYesBtn.lsf", 128},
};

enum : std::uint32_t {
    kTextNoRecipient = 1,
    kTextWorn = 47,
    kTextSent = 48,
    kTextNoName = 49,
    kTextNothing = 50,
    kTextTooMuchGold = 51,
    kTextOwnName = 52,
    kGiftTextTitle = 1592,
    kTextTo = 1593,
    kTextNameTooLong = 1595,
    kTextNoItem = 1596,
};

constexpr std::int32_t kItemDisplayWidth = 289;
constexpr std::int32_t kItemDisplayHeight = 83;
constexpr std::int32_t kCountPopupWidth = 433;
constexpr std::int32_t kCountPopupHeight = 384;
// Both offsets count from the left edge of the item display. The item's text starts at 88 and must
// end before the button at 218, which is where ShowChosenItem gets its room for the line.
constexpr std::int32_t kGiftTextX = 88;
constexpr std::int32_t kItemButtonX = 218;
// The attached item's line, stepped down from here when the name is long.
constexpr std::int32_t kGiftItemFontSize = 13;
constexpr std::uint32_t kDimColour = 0xC8000000u;
// HandleResult looks up the server's refusal code here to pick the message to show.
constexpr RefusalText kGiftRefusals[] = {
    {eBRPE_NOT_FOUND, kTextNoRecipient},
    {eBRPE_ITEM_EQUIPPED, kTextWorn},
    {eBRPE_PROCESS_ERROR, kTextFailed},
};

bool GiftClicked(const cButton& button)
{
    return button.IsEnable() && button.GetState() == kControlClicked;
}

} // namespace

// The bag is made here rather than in Init because the destructor calls Release, which goes
// through Close to SetShown, and that uses m_inventory without a null check. A dialog that was
// never initialised must therefore already have it.
cGiftDialog::cGiftDialog() : cRequestDialog(true, true), m_inventory(std::make_unique<cScrollDS>()) {}

cGiftDialog::~cGiftDialog()
{
    // Named with its class, as virtual dispatch does not reach a derived class from a destructor.
    // Release starts with Close, so the packet handler is handed back while the members still
    // exist.
    cGiftDialog::Release();
}

// Builds one button in a local pointer and stores it only when the image and font have loaded.
// After a failure the slot stays null, which SetDepth and Release allow for; SetPosition,
// ShowForms and UpdateInput do not, so they need an Init that succeeded.
bool cGiftDialog::CreateButton(int index, const char16_t* image, std::uint32_t label)
{
    auto button = std::make_unique<cButton>();
    // Captions in the bold face: its strokes hold their outline.
    const std::string bold = Game().GetFontFile(1, 1);
    // Without a bold font file the caption falls back to the dialog's own font, so m_font must be
    // set before any button is made.
    if (!button->Create(m_renderer, 1, 1) || !button->AddImageFile(image) ||
        !button->LoadFont(bold.empty() ? m_font : bold, 17)) {
        return false;
    }
    const std::u16string text = TextOf(label);
    // A caption wider than its button's flat middle is set smaller until it
    // fits: the rounded ends are no room for letters.
    FitTextToPlate(*button, text, 17, CaptionRoom(*button), std::int32_t(button->GetHeight()));
    // Outlined in ink: white alone washes out on the light green, grey and
    // blue buttons.
    button->SetTextStyle(kTextOutline);
    button->SetOutlineColor(UiLook::kInk);
    DrawCentredCaption(*button, text, kWhite);
    button->SetSound(kControlPressed, UiLook::kSelect03, Manager().Sounds());
    m_buttons[std::size_t(index)] = std::move(button);
    return true;
}

bool cGiftDialog::CreateEdit(cEditControl& edit, const char16_t* image, std::uint32_t colour)
{
    if (!edit.Create(m_renderer, 1, 1) || !edit.AddImageFile(image) || !edit.LoadFont(m_font, 16)) {
        return false;
    }
    edit.SetTextStyle({6, 4, colour});
    edit.Caret().SetColor(colour);
    // The gold's light figure on its dark field stays readable while the
    // recipient takes the keys: the caret tells which field does.
    edit.SetGreyWhenUnselected(false);
    const cAPI* window = Manager().Window();
    // A missing window leaves the field with the keyboard but a null input state.
    edit.SetInput(Manager().Keyboard(), window != nullptr ? window->InputState() : nullptr);
    return true;
}

// Builds everything in dependent order and stops at the first part that fails. The buttons,
// fields, bag and popup must all exist before SetPosition, which dereferences the buttons and
// reads the sizes and places of the others. The dialog ends in idle mode, and Open is what starts
// composing.
bool cGiftDialog::Init(cClientHost* app, cRenderer* renderer)
{
    if (!Attach(app, renderer)) {
        return false;
    }
    m_font = UiFontFile();
    const LogicalSize screen = LogicalScreenSize();
    const auto W = std::int32_t(screen.width);
    const auto H = std::int32_t(screen.height);

    // The compose window with its captions; the fields sit on it.
    if (!m_background.Create(renderer, kWidth, kHeight) || !m_background.LoadFont(m_font, 16)) {
        return false;
    }
    m_background.SetPlate(true);
    m_background.AddImageFile(kBackgroundImage);
    // The captions stand on the window's light wood.
    m_background.SetTextStyle(kTextOutline);
    m_background.SetOutlineColor(UiLook::kInk);
    const std::u16string title = TextOf(kGiftTextTitle);
    m_background.SetFontSize(20);
    m_background.DrawTextW(kWidth / 2 - m_background.MeasureText(title) / 2, 12, title, kWhite, true, true);
    m_background.SetFontSize(16);
    m_background.DrawTextW(22, 58, TextOf(kTextTo), kWhite, false, true);
    m_background.DrawTextW(22, 244, TextOf(SocialLook::kTextGold), kWhite, false, true);

    if (!m_itemDisplay.Create(renderer, kItemDisplayWidth, kItemDisplayHeight) ||
        !m_itemDisplay.LoadFont(m_font, kGiftItemFontSize)) {
        return false;
    }
    m_itemDisplay.SetTextOnly(true);
    m_itemDisplay.SetIconOffset(2, 1);
    for (int i = 0; i < 5; ++i) {
        if (!CreateButton(i, kButtonSpecs[i].image, kButtonSpecs[i].label)) {
            return false;
        }
    }
    if (!InitInventory()) {
        return false;
    }
    if (!CreateEdit(m_recipient, kRecipientImage, kBlack) || !CreateEdit(m_gold, kGoldImage, kWhite)) {
        return false;
    }
    m_recipient.SetGroupStart(true);
    m_gold.SetDigitsOnly(true);
    // The width leaves 20 pixels on either side, matching the x + 20 at which SetPosition puts the
    // note.
    if (!m_note.Create(renderer, m_font, 14, kWidth - 40)) {
        return false;
    }
    if (!InitCountPopup()) {
        return false;
    }
    // The dimming layer spans the whole logical screen, not just the window, and SetDepth puts it
    // between the compose window and the count popup.
    if (!m_dim.Create(renderer, std::uint32_t(W), std::uint32_t(H))) {
        return false;
    }
    m_dim.SetColor(kDimColour);
    m_dim.SetCovering(true);
    m_dim.SetPosition(0, 0);
    m_gold.ClearText();
    ClampGold();
    Show(m_spinner, false);
    Show(m_countPopup, false);
    Show(m_pickedLabel, false);
    Show(m_dim, false);
    m_chosen.clear();
    SetPosition(0, 0);
    SetDepth(1002);
    m_mode = kModeIdle;
    return true;
}

bool cGiftDialog::InitInventory()
{
    cScrollDS& stand = *m_inventory;
    if (!InitBagStand(stand, m_app, m_renderer)) {
        return false;
    }
    const LogicalSize screen = LogicalScreenSize();
    stand.SetPosition(std::int32_t(screen.width) - stand.GetWidth() - 10,
                      std::int32_t(screen.height) - stand.GetHeight() - 128);
    // Inactive as well as hidden: UpdateInput skips an inactive bag, and SetShown brings back only
    // an active one when the dialog is shown again.
    stand.SetActive(false);
    stand.SetVisible(false);
    stand.DescriptionPanel().SetEnable(false);
    return true;
}

// Centres the popup on the screen, independent of where the compose window stands. The popup has
// to be placed before the spinner, whose height on the screen is taken from it; SetPosition later
// takes the popup's two buttons from it as well.
bool cGiftDialog::InitCountPopup()
{
    const LogicalSize screen = LogicalScreenSize();
    const auto W = std::int32_t(screen.width);
    const auto H = std::int32_t(screen.height);
    if (!m_countPopup.Create(m_renderer, kCountPopupWidth, kCountPopupHeight)) {
        return false;
    }
    m_countPopup.SetPlate(true);
    m_countPopup.AddImageFile(kCountPopupImage);
    m_countPopup.SetSize(kCountPopupWidth, kCountPopupHeight);
    m_countPopup.SetPosition(W / 2 - kCountPopupWidth / 2, H / 2 - kCountPopupHeight / 2);

    if (!m_pickedLabel.Create(Manager().Window(), m_renderer, 256, m_font, 20)) {
        return false;
    }
    // The host's own window is preferred, with the manager's as the fallback when the host has
    // none.
    cAPI* window = m_app->Window() != nullptr ? m_app->Window() : Manager().Window();
    if (!m_spinner.Create(window, m_renderer, 10, 10, m_font, 18, 8, 0, kBlack)) {
        return false;
    }
    m_spinner.DecreaseButton().AddImageFile(UiLook::kSpinDown);
    m_spinner.IncreaseButton().AddImageFile(UiLook::kSpinUp);
    m_spinner.NumberText().AddImageFile(UiLook::kSpinField);
    m_spinner.SetVertical(false);
    m_spinner.SetGap(12);
    // A starting range only; OpenCountPopup replaces it with the number the player holds.
    m_spinner.SetRange(1, 99);
    m_spinner.Layout();
    m_spinner.SetPosition(W / 2, m_countPopup.GetY() + 218);
    return true;
}

bool cGiftDialog::Release()
{
    Close();
    m_background.Release();
    m_itemDisplay.Release();
    for (auto& button : m_buttons) {
        // Slots are null when Init stopped before reaching them.
        if (button != nullptr) {
            button->Release();
        }
    }
    if (m_inventory != nullptr) {
        m_inventory->Release();
    }
    m_recipient.Release();
    m_gold.Release();
    m_note.Release();
    m_spinner.Release();
    m_countPopup.Release();
    m_pickedLabel.Release();
    m_dim.Release();
    return true;
}

// Stacks the parts in layers above the given depth. With the 1002 that Init passes, the window is
// at 1002, its fields and three buttons at 1003, the item's icon at 1004, the dimming layer at
// 1005, the count popup at 1006 and the popup's contents at 1007. Keep the dimming layer above the
// first group and below the last, or the popup no longer stands out from the window it covers.
void cGiftDialog::SetDepth(std::int32_t depth)
{
    m_background.SetDepth(depth);
    m_itemDisplay.SetDepth(depth + 1);
    m_itemDisplay.Icon().SetDepth(depth + 2);
    m_recipient.SetDepth(depth + 1);
    m_gold.SetDepth(depth + 1);
    m_note.SetDepth(depth + 1);
    for (int i = 0; i < 3; ++i) {
        if (m_buttons[std::size_t(i)] != nullptr) {
            m_buttons[std::size_t(i)]->SetDepth(depth + 1);
        }
    }
    m_dim.SetDepth(depth + 3);
    m_countPopup.SetDepth(depth + 4);
    m_pickedLabel.Icon().SetDepth(depth + 5);
    m_pickedLabel.Label().SetDepth(depth + 5);
    m_spinner.SetDepth(depth + 5);
    for (int i = 3; i < 5; ++i) {
        if (m_buttons[std::size_t(i)] != nullptr) {
            m_buttons[std::size_t(i)]->SetDepth(depth + 5);
        }
    }
}

void cGiftDialog::SetPosition(std::int32_t x, std::int32_t y)
{
    m_background.SetPosition(x, y);
    m_recipient.SetPosition(x + 80, y + 54);
    // Uses the recipient field's new place, so the field has to be moved first. The item button
    // depends on the item display in the same way.
    m_note.SetPosition(x + 20, m_recipient.GetY() + std::int32_t(m_recipient.GetHeight()) + 8);
    m_itemDisplay.SetPosition(x + 19, y + 140);
    cButton& item = *m_buttons[kItemButton];
    item.SetPosition(m_itemDisplay.GetX() + kItemButtonX, m_itemDisplay.GetY() + 12);
    cButton& send = *m_buttons[kSendButton];
    cButton& cancel = *m_buttons[kCancelButton];
    // Send ends 8 pixels left of the window's middle and Cancel starts 8 pixels right of it, so
    // the gap stays at 16 whatever the two images measure.
    send.SetPosition(x + kWidth / 2 - std::int32_t(send.GetWidth()) - 8,
                     y + kHeight - std::int32_t(send.GetHeight()) - 12);
    cancel.SetPosition(x + kWidth / 2 + 8, y + kHeight - std::int32_t(cancel.GetHeight()) - 12);
    // Centres the bag over the compose window, replacing the place in the screen's corner that
    // InitInventory gave it.
    m_inventory->SetPosition(x + kWidth / 2 - m_inventory->GetWidth() / 2,
                             y + kHeight / 2 - m_inventory->GetHeight() / 2);
    m_gold.SetPosition(x + 160, y + 240);
    cButton& ok = *m_buttons[kCountOk];
    cButton& popupCancel = *m_buttons[kCountCancel];
    const std::int32_t px = m_countPopup.GetX(), py = m_countPopup.GetY();
    // Centres the two buttons as a pair with 12 pixels between them. If both were 100 wide, the
    // pair would take 212, so OK would start at 216 - 106 = 110 and Cancel at 110 + 100 + 12 =
    // 222, measured from the popup's left edge.
    ok.SetPosition(px + kCountPopupWidth / 2 -
                       (std::int32_t(popupCancel.GetWidth()) + std::int32_t(ok.GetWidth()) + 12) / 2,
                   py + 321);
    popupCancel.SetPosition(ok.GetX() + std::int32_t(ok.GetWidth()) + 12, py + 321);
    // Remembered so that Open can lay the window out again in the same place.
    m_x = x;
    m_y = y;
}

void cGiftDialog::SetShown(bool shown)
{
    m_shown = m_active = shown;
    // Hidden, no frame of it began in the bag or the count popup.
    m_modalFrame = m_modalFrame && shown;
    m_inventory->SetVisible(shown && m_inventory->IsActive());
}

bool cGiftDialog::Contains(std::int32_t x, std::int32_t y) const
{
    if (!m_shown) {
        return false;
    }
    // While the bag or the count popup is up, every press of the frame is the dialog's.
    if (m_modalFrame) {
        return true;
    }
    auto& self = const_cast<cGiftDialog&>(*this);
    return (m_dim.IsVisible() && m_dim.HitTest(x, y)) || (m_background.IsVisible() && m_background.HitTest(x, y)) ||
           (self.m_inventory->IsVisible() && self.m_inventory->HitTest(x, y)) ||
           (m_countPopup.IsVisible() && m_countPopup.HitTest(x, y));
}

// Starts an empty gift: fields, note, chosen item and last result are cleared, while place and
// depth are kept. It needs a finished Init, since it recreates the icon with the renderer and
// moves the buttons.
bool cGiftDialog::Open()
{
    m_replies.Take();
    m_recipient.ClearText();
    m_gold.ClearText();
    m_note.Hide();
    m_chosen.clear();
    m_itemText.clear();
    m_itemDisplay.Icon().Release();
    m_itemDisplay.Icon().Create(m_renderer, 1, 1);
    m_itemDisplay.SetIconOffset(2, 1);
    SetPosition(m_x, m_y);
    SetDepth(m_background.GetDepth());
    m_closed = false;
    SetShown(true);
    m_result = 0;
    // Comes after SetShown, which would show a bag still active from an earlier use; this switches
    // the bag off and leaves just the compose form.
    ShowCompose();
    // The recipient is typed first: it takes the keys without a click.
    m_recipient.Select(true);
    m_mode = kModeCompose;
    return true;
}

void cGiftDialog::Close()
{
    // Hiding happens even when the dialog is already closed, but the packet handler is handed back
    // once per opening, guarded by m_closed.
    SetShown(false);
    if (m_closed) {
        return;
    }
    m_replies.RestoreAlways();
    m_closed = true;
}

// Switches the two groups of controls independently. Passing false for both clears the way for the
// bag, which belongs to neither group and is switched by ShowBag.
void cGiftDialog::ShowForms(bool compose, bool count)
{
    const auto show = [](bool on, auto&... controls) { (Show(controls, on), ...); };
    show(compose, m_background, m_itemDisplay, *m_buttons[kItemButton], *m_buttons[kSendButton],
         *m_buttons[kCancelButton], m_recipient, m_gold);
    show(count, *m_buttons[kCountCancel], *m_buttons[kCountOk], m_dim, m_countPopup, m_pickedLabel, m_spinner);
}

void cGiftDialog::ShowBag(bool show)
{
    m_inventory->SetActive(show);
    m_inventory->SetVisible(show);
}

void cGiftDialog::ShowCompose()
{
    ShowForms(true, false);
    ShowBag(false);
    ShowChosenItem();
}

bool cGiftDialog::ShowChosenItem()
{
    cStaticText& display = m_itemDisplay;
    // An earlier long name may have left the font smaller, so each drawing starts again from the
    // full size.
    display.SetFontSize(kGiftItemFontSize);
    if (m_chosen.empty()) {
        m_itemText.clear();
        m_itemDisplay.Icon().SetVisible(false);
        const std::int32_t y = kItemDisplayHeight / 2 - display.GetLineHeight() / 2;
        return display.DrawTextW(kGiftTextX, y, TextOf(kTextNoItem), 0xFFB4B4B4u, true, true);
    }
    const InvenSlot& item = m_chosen.front();
    const char16_t* icon = Game().GetItemIconFile(item.item_id);
    cImageBox& iconBox = m_itemDisplay.Icon();
    iconBox.Release();
    if (iconBox.Create(m_renderer, 1, 1) && icon != nullptr && iconBox.AddImageFile(icon)) {
        iconBox.SetSize(64, 64);
        m_itemDisplay.SetIconOffset(2 + 10, 1 + 9);
        iconBox.SetVisible(true);
        iconBox.SetEnable(true);
        iconBox.SetDepth(m_itemDisplay.GetDepth() + 1);
        // Setting the display to its own position again makes the new icon take its place at the
        // changed offset.
        m_itemDisplay.SetPosition(m_itemDisplay.GetX(), m_itemDisplay.GetY());
    }
    ItemInfo info;
    // An item without a record gets an empty name, and the line then shows just the count, such as
    // " x3".
    std::u16string name = Game().GetItemInfo(item.item_id, info, false) ? info.name : std::u16string();
    const std::u16string count = u" x" + ToU16(item.count);
    // Left of the item button the line steps down to the smallest readable
    // size; only then does the name give way, marked as cut, before the count.
    const std::int32_t room = kItemButtonX - kGiftTextX - 4;
    // The room is 218 - 88 - 4 = 126 pixels. If the line is still too wide at the smallest size
    // and the count measures 20, the name is cut to fit 106 and the count stays whole.
    FitTextToPlate(display, name + count, kGiftItemFontSize, room, kItemDisplayHeight, kMinLabelFontSize, 1);
    if (!TextFitsPlate(display, name + count, room, kItemDisplayHeight, 1)) {
        EllipsizeTextToPlate(display, name, room - display.MeasureText(count), kItemDisplayHeight);
    }
    m_itemText = name + count;
    const std::int32_t y = kItemDisplayHeight / 2 - display.GetLineHeight() / 2;
    return display.DrawTextW(kGiftTextX, y, m_itemText, kWhite, true, true);
}

// Fills the bag from the player's current items and gold each time it is shown, so changes since
// the last visit appear.
void cGiftDialog::OpenInventory()
{
    ShowForms(false, false);
    cPlayer& player = Manager().Player();
    FillInventoryStand(player, *m_inventory);
    m_inventory->SetGold(player.GetPlayerInfo().gold);
    m_inventory->ShowPage(0);
    // HandlePick reads the cells' states every frame, so a cell left selected from the last visit
    // would count as a new pick at once.
    m_inventory->ResetCellStates();
    ShowBag(true);
    // The new rows take their places in the list.
    m_inventory->SetPosition(m_inventory->GetX(), m_inventory->GetY());
}

bool cGiftDialog::OpenCountPopup()
{
    ItemInfo info;
    // Checked before any form is switched: on failure the bag stays up and HandlePick stays in its
    // mode.
    if (!Game().GetItemInfo(m_picked.item_id, info, false)) {
        return false;
    }
    ShowForms(false, true);
    ShowBag(false);
    const char16_t* icon = Game().GetItemIconFile(m_picked.item_id);
    m_pickedLabel.SetIconAndText(icon != nullptr ? icon : u"", info.name, kWhite);
    m_pickedLabel.SetPosition(m_countPopup.GetX() + 80, m_countPopup.GetY() + 75);
    std::uint16_t held = 0;
    Manager().Player().GetItemCnt(m_picked.item_id, m_picked.slot_idx, m_picked.inven_idx, held);
    m_spinner.SetValue(1);
    // The upper end is the number held in that very slot, so 12 potions give 1 to 12. The floor of
    // 1 keeps the range valid when the count comes back as 0.
    m_spinner.SetRange(1, std::max<std::int32_t>(held, 1));
    m_spinner.SetValue(1);
    return true;
}

// Reads the field as a number without overflow. An empty text or one with a non-digit gives 0, and
// "99999999999" stops at 2147483647, because each step is done in 64 bits and capped before the
// next digit.
std::int32_t cGiftDialog::GoldValue() const
{
    const std::u16string_view text = m_gold.GetText();
    std::int64_t value = 0;
    if (text.empty()) {
        return 0;
    }
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') {
            return 0;
        }
        // Anything past the largest gold amount is clamped anyway.
        value = std::min<std::int64_t>(value * 10 + (c - u'0'), 0x7FFFFFFF);
    }
    return std::int32_t(value);
}

// Brings the typed amount down to what the player owns: with 500 gold, 900 becomes 500. An empty
// field stays empty instead of turning into 0, so the player can delete the number and type
// another.
void cGiftDialog::ClampGold()
{
    if (m_gold.GetLength() == 0) {
        return;
    }
    const std::int32_t owned = std::max(Manager().Player().GetPlayerInfo().gold, 0);
    const std::int32_t value = std::clamp(GoldValue(), 0, owned);
    const std::u16string shown = ToU16(value);
    // Comparing texts rather than values also tidies leading zeros, as "007" becomes "7". An
    // unchanged text is not written again, which would move the caret while the player types.
    if (shown != m_gold.GetText()) {
        // The caret goes to the end of the shorter text.
        m_gold.SetNumber(value);
    }
}

// Matches item, slot and bag together, since the player may hold several of the same costume and
// only the worn one is barred. The assistant's body is asked when there is one; otherwise the
// player's costume list decides. Items without a costume record are never worn.
bool cGiftDialog::IsWornByAssistant(const InvenSlot& slot) const
{
    CostumeItemInfo costume;
    if (!Game().GetCostumeItemInfo(slot.item_id, costume)) {
        return false;
    }
    if (m_body != nullptr) {
        return m_body->IsEquipped(costume.costume_attribute, slot.item_id, slot.slot_idx, slot.inven_idx);
    }
    for (const CostumeSlot& worn : Manager().Player().GetAssistantCostumes()) {
        if (worn.is_equip != 0 && worn.item_id == slot.item_id && worn.pc_slot_idx == slot.slot_idx &&
            worn.pc_inven_idx == slot.inven_idx) {
            return true;
        }
    }
    return false;
}

bool cGiftDialog::SendMail()
{
    Msg::SendMailReq request;
    request.receiver = m_recipient.GetText();
    request.items = m_chosen;
    request.gold = GoldValue();
    if (!SendRequest(request)) {
        return false;
    }
    // Set only after the request has gone out; OnSendMail clears it whichever way the answer turns
    // out.
    m_waiting = true;
    return true;
}

void cGiftDialog::OnPacket(cStdPacket& packet, void* context)
{
    auto* self = static_cast<cGiftDialog*>(context);
    if (self != nullptr && packet.GetId() == Msg::SendMailAns::kId) {
        self->OnSendMail(packet);
    }
}

void cGiftDialog::OnSendMail(cStdPacket& packet)
{
    Msg::SendMailAns answer;
    // A code other than 0 leaves the bag and gold untouched. On success both are taken from the
    // answer, not worked out from what was sent.
    if (const std::uint32_t code = ReadReply(packet, answer); code != 0) {
        m_result = std::int32_t(code);
    } else {
        ApplyBagAndGold(Manager().Player(), answer.inventory, answer.gold);
        m_result = 0;
    }
    m_waiting = false;
}

bool cGiftDialog::UpdateInput(const UIInputEvent* events, int count)
{
    // Taken before any control or handler can change the mode. A press that closes the bag thus
    // still counts as the dialog's in Contains for the rest of that frame, and does not fall
    // through to what lies beneath.
    m_modalFrame = m_mode == kModePick || m_mode == kModeCount;
    if (!m_background.ProcessInput(events, count)) {
        return false;
    }
    for (auto& button : m_buttons) {
        if (!button->ProcessInput(events, count)) {
            return false;
        }
    }
    if (!m_itemDisplay.ProcessInput(events, count) || !m_recipient.ProcessInput(events, count)) {
        return false;
    }
    if (m_inventory->IsActive() && !m_inventory->Update()) {
        return false;
    }
    if (!m_spinner.ProcessInput() || !m_countPopup.ProcessInput(events, count) || !m_pickedLabel.ProcessInput() ||
        !m_dim.ProcessInput(events, count) || !m_gold.ProcessInput(events, count) || !m_note.Update({&m_recipient})) {
        return false;
    }
    // The handlers come last because they read the button, cell and field states that the calls
    // above have just updated.
    switch (m_mode) {
    case kModeCompose:
        return HandleCompose();
    case kModePick:
        return HandlePick(events, count);
    case kModeCount:
        return HandleCount();
    case kModeResult:
        return HandleResult();
    default:
        return true;
    }
}

bool cGiftDialog::HandleCompose()
{
    // Clamped before the send check, so a send in the same frame already uses the corrected
    // amount.
    if (m_gold.IsChanged()) {
        ClampGold();
    }
    cGameStateManager& manager = Manager();
    if (GiftClicked(*m_buttons[kItemButton])) {
        OpenInventory();
        m_mode = kModePick;
        return true;
    }
    if (TabBetween({&m_recipient, &m_gold})) {
        return true;
    }
    if (GiftClicked(*m_buttons[kSendButton]) || (m_buttons[kSendButton]->IsEnable() && EnterIn(m_recipient))) {
        const std::u16string recipient = m_recipient.GetText();
        const PlayerInfo& info = manager.Player().GetPlayerInfo();
        const std::int32_t gold = GoldValue();
        // The first check that fails shows its message, and the dialog stays in compose mode with
        // the fields as they were. The name's length is counted in UTF-16 units, and gold of 0 is
        // accepted as long as an item is attached.
        if (recipient.empty()) {
            manager.ShowText(kTextNoName);
        } else if (recipient.size() > kMaxRecipient) {
            cTextStream stream;
            FormatText(stream, TextOf(kTextNameTooLong), std::int32_t(kMaxRecipient));
            manager.ShowMessageBox(stream.str(), 0);
        } else if (gold == 0 && m_chosen.empty()) {
            manager.ShowText(kTextNothing);
        } else if (gold > info.gold) {
            // Clamping runs only when the field changes, so this catches gold that was spent after
            // the amount was typed.
            manager.ShowText(kTextTooMuchGold);
        } else if (recipient == info.char_name) {
            manager.ShowText(kTextOwnName);
        } else if (SendMail()) {
            m_mode = kModeResult;
        } else {
            manager.ShowText(kTextFailed);
        }
        return true;
    }
    if (GiftClicked(*m_buttons[kCancelButton])) {
        Close();
    }
    return true;
}

bool cGiftDialog::HandlePick(const UIInputEvent* events, int count)
{
    if (!m_inventory->IsVisible()) {
        return true;
    }
    for (int i = 0; i < count; ++i) {
        if (events[i].code == kMouseLeftPressed && !m_inventory->HitTest(events[i].x, events[i].y)) {
            // A press outside the bag goes back to composing without touching m_chosen, so an item
            // attached earlier stays attached.
            ShowCompose();
            m_mode = kModeCompose;
            return true;
        }
    }
    for (const StandCell& cell : m_inventory->Cells()) {
        // A radio cell reports 4 when it becomes selected, 3 when clicked again.
        if (cell.control == nullptr ||
            (cell.control->GetState() != kControlClicked && cell.control->GetState() != kControlSelected)) {
            continue;
        }
        // One pick is handled per frame. A worn costume is refused with a message and the bag
        // stays open for another choice.
        m_picked = cell.slot;
        if (IsWornByAssistant(m_picked)) {
            Manager().ShowText(kTextWorn);
        } else if (OpenCountPopup()) {
            m_mode = kModeCount;
        }
        return true;
    }
    return true;
}

bool cGiftDialog::HandleCount()
{
    if (GiftClicked(*m_buttons[kCountCancel])) {
        OpenInventory();
        m_mode = kModePick;
    } else if (GiftClicked(*m_buttons[kCountOk])) {
        InvenSlot chosen = m_picked;
        // The spinner's value is a wider integer than the 16-bit count, so it is limited before
        // the cast to keep it from wrapping.
        chosen.count = std::uint16_t(std::clamp(m_spinner.GetValue(), 1, 0xFFFF));
        // Replaces the whole list, so choosing a second item swaps the attachment instead of
        // adding to it.
        m_chosen.assign(1, chosen);
        ShowCompose();
        m_mode = kModeCompose;
    }
    return true;
}

bool cGiftDialog::HandleResult()
{
    cGameStateManager& manager = Manager();
    if (m_result == 0) {
        manager.ShowText(kTextSent);
        // Closing before reopening hands the packet handler back before it is taken again, and
        // Open leaves an empty form in compose mode, ready for another gift.
        Close();
        Open();
    } else if (const std::uint32_t text = RefusalTextOf(m_result, kGiftRefusals); text != 0) {
        manager.ShowText(int(text));
        // After a refusal the fields and the item are kept, so the player can correct the gift and
        // send it again.
        m_mode = kModeCompose;
    }
    return true;
}

bool cGiftDialog::Render()
{
    if (!m_shown) {
        // A hidden dialog counts as drawn; false is kept for a control that failed to render.
        return true;
    }
    if (!m_background.Render() || !m_itemDisplay.Render() || !m_recipient.Render() || !m_gold.Render() ||
        !m_note.Render()) {
        return false;
    }
    if (m_inventory->IsVisible() && !m_inventory->Render()) {
        return false;
    }
    return m_dim.Render() && m_countPopup.Render() && m_pickedLabel.Render() && m_spinner.Render() &&
           RenderEach(m_buttons);
}

} // namespace Lumra
