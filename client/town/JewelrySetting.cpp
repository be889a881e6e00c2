/*
 * Moves jewels between a bag item's slots and the bag, as a small state machine over two lists, an
 * item panel and three rows. UpdateInput feeds the controls, then runs the step for m_mode; a
 * confirmed action goes through SetMode, whose entry function sends the request. OnJewelReply puts
 * the new bag, gold and placements into the shared player record and leaves a code in m_result,
 * which the equip or clear step turns into a notice and the next mode. Init must succeed before
 * the other steps run, since the panel and the rows are built there.
 */
#include "client/core/ModeSwitch.h"
#include "client/town/JewelrySetting.h"

#include "client/core/ReadReply.h"
#include "client/core/UiLook.h"
#include "ui/TextFit.h"
#include "client/core/SendRequest.h"
#include "client/core/ScreenInput.h"
#include "client/core/ScreenKit.h"

#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "client/core/ReplyNotices.h"
#include "client/town/NpcComment.h"
#include "client/town/ShopDialogs.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/CharacterWire.h"
#include "gamedata/GameManager.h"
#include "gamedata/PacketIds.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/JewelMessages.h"
#include "gamedata/messages/MessageFields.h"
#include "ui/ScreenBox.h"

#include <algorithm>
#include <string>

namespace Lumra {

namespace {

using namespace ShopDialog;

constexpr char16_t kBackImage[] = u"ResourceFiles/Shop/Common/Buttons/common_prev.lsf";
constexpr char16_t kWindowImage[] = u"ResourceFiles/Shop/JewelryShop/JewelryDlg.lsf";
constexpr char16_t kRowImage[] = u"ResourceFiles/Shop/JewelryShop/jewelry_wnd.lsf";
constexpr char16_t kRowButtonImage[] = u"ResourceFiles/Shop/JewelryShop/jewelry_btn.lsf";
constexpr char16_t kEmptySlotIcon[] = u"ResourceFiles/ItemIcon/empty.lsf";
constexpr std::uint32_t kJewelNameColour = 0xFF000000u;
// The item's name stands on the window's paper plate: written in ink.
constexpr std::uint32_t kItemNameColour = UiLook::kInk;
constexpr std::int32_t kFontSize = 16;
constexpr std::int32_t kRowLabelFontSize = 12;
constexpr std::int32_t kJewelNameFontSize = 11;
constexpr std::int32_t kJewelNameMargin = 6;
constexpr std::int32_t kItemNameX = 116, kItemNameMargin = 14, kItemNameMinSize = 11;
constexpr std::int32_t kListHeight = 361;
constexpr std::uint32_t kRowLabelWidth = 134, kRowLabelHeight = 64;
// Equipment kinds: weapons, costumes, accessories.
constexpr std::uint32_t kItemMask = 7;

// Text numbers for TextOf. The removal question and the jewel comment go through Fill, which puts
// the price or the jewel's name into them.
enum : int {
    kTextNoRoom = 30,
    kTextRemoved = 35,
    kTextNoGold = 36,
    kTextSetQuestion = 37,
    kTextSet = 38,
    kTextAdd = 1781,
    kTextRemove = 1782,
    kTextRemoveQuestion = 1783,
    kTextJewelComment = 1784,
};

// Digits and the minus sign are plain ASCII, so widening them one by one gives the right UTF-16
// text: 5000 becomes u"5000".
std::u16string Decimal(std::int64_t value)
{
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// The first "%s" of the text replaced by `value`.
std::u16string Fill(int textId, std::u16string_view value)
{
    std::u16string text = TextOf(textId);
    const std::size_t at = text.find(u"%s");
    // A text without the mark comes back unchanged, so a translation that leaves it out still
    // shows.
    if (at != std::u16string::npos) {
        text.replace(at, 2, value);
    }
    return text;
}

} // namespace

cJewelrySetting::cJewelrySetting()
{
    // Until the player picks something, both selections hold the empty slot. Open resets them the
    // same way, so a choice from an earlier visit does not carry over.
    m_itemSelection = EmptySlot();
    m_jewelSelection = EmptySlot();
}

cJewelrySetting::~cJewelrySetting() = default;

// A thousand gold per level the jewel asks for, and never less than a thousand: level 0 gives
// max(1000, 0) = 1000, level 5 gives 5000.
std::int32_t cJewelrySetting::ClearPrice(const ItemInfo& jewel)
{
    return std::max<std::int32_t>(1000, 1000 * std::int32_t(jewel.limited_level));
}

// The lowest of the three bits decides, since they are tested in rising order: 0x6 has both 0x2
// and 0x4 set and gives 0x200. An attribute with none of them, such as 0x8, gives 0.
std::uint32_t cJewelrySetting::JewelMask(std::uint32_t itemAttribute)
{
    if ((itemAttribute & 0x1u) != 0) {
        return 0x100;
    }
    if ((itemAttribute & 0x2u) != 0) {
        return 0x200;
    }
    if ((itemAttribute & 0x4u) != 0) {
        return 0x400;
    }
    return 0;
}

// Builds each part hidden and in the order the layout needs: the item list is placed from the back
// button, the window from the item list, the icon and the rows from the window. Moving a step up
// would make it read a position that is not set yet. The first part that fails ends Init with
// false, and Release copes with what is missing.
bool cJewelrySetting::Init(cClientHost* app, cRenderer* renderer, const std::string& fontFile)
{
    if (!Attach(app, renderer)) {
        return false;
    }
    m_font = fontFile;
    const std::int32_t W = std::int32_t(LogicalScreenSize().width);
    const std::int32_t H = std::int32_t(LogicalScreenSize().height);

    if (!m_back.Create(renderer, 1, 1) || !m_back.AddImageFile(kBackImage)) {
        return false;
    }
    // The picture is loaded before this line because its size goes into the position. On a screen
    // 1280 wide, a button 100 wide stands at x = 1280 - 100 - 16 = 1164.
    m_back.SetPosition(W - std::int32_t(m_back.GetWidth()) - 16, H - std::int32_t(m_back.GetHeight()) - 14);
    Show(m_back, false);

    if (!InitInventoryList(m_itemList, app, renderer, kListHeight)) {
        return false;
    }
    // The list's lower edge ends 64 above the back button, so a taller list grows upwards and not
    // over the button.
    m_itemList.SetPosition(W - m_itemList.GetWidth() - 10, m_back.GetY() - 64 - m_itemList.GetHeight());
    m_itemList.GoldBar().SetVisible(true);
    m_itemList.SetVisible(false);
    SetSelectable(m_itemList, false);

    if (!InitInventoryList(m_jewelList, app, renderer, kListHeight)) {
        return false;
    }
    m_jewelList.SetPosition(W - m_jewelList.GetWidth() - 10, H / 2 - m_jewelList.GetHeight() / 2);
    m_jewelList.GoldBar().SetVisible(false);
    SetSelectable(m_jewelList, false);
    m_jewelList.SetVisible(false);

    // The dimming spans the whole logical screen and stays hidden until EnterChooseJewel shows it.
    if (!m_overlay.Create(renderer, std::uint32_t(W), std::uint32_t(H))) {
        return false;
    }
    m_overlay.SetColor(UiLook::kDim);
    m_overlay.SetCovering(true);
    Show(m_overlay, false);
    m_jewelIds.clear();

    m_itemWindow = std::make_unique<cStaticText>();
    m_itemWindow->SetPlate(true);
    if (!m_itemWindow->Create(renderer, 1, 1) || !m_itemWindow->AddImageFile(kWindowImage) ||
        !m_itemWindow->LoadFont(fontFile, kFontSize)) {
        return false;
    }
    m_itemWindow->SetTextStyle(kTextPlain);
    m_itemWindow->SetPosition(m_itemList.GetX() - std::int32_t(m_itemWindow->GetWidth()) - 32, m_itemList.GetY());
    Show(*m_itemWindow, false);

    m_itemIcon = std::make_unique<cImageBox>();
    if (!m_itemIcon->Create(renderer, 1, 1)) {
        return false;
    }
    m_itemIcon->SetPosition(m_itemWindow->GetX() + 19, m_itemWindow->GetY() + 49);
    Show(*m_itemIcon, false);

    m_rows.clear();
    // All the rows exist before MakeRow fills them in place. Row(i) and the update loops index
    // without a check, so the count has to stay kRows from here until Release.
    m_rows.resize(kRows);
    for (int i = 0; i < kRows; ++i) {
        if (!MakeRow(m_rows[std::size_t(i)], i)) {
            return false;
        }
    }
    return SetMode(kModeIdle);
}

// Builds one row from its box and the button on it, both hidden. It reads the window's position
// and height, so the window must be finished first.
bool cJewelrySetting::MakeRow(JewelSlotRow& row, int index)
{
    row.box = std::make_unique<cStaticText>();
    cStaticText& box = *row.box;
    box.SetPlate(true);
    if (!box.Create(m_renderer, 1, 1) || !box.AddImageFile(kRowImage) || !box.LoadFont(m_font, kFontSize)) {
        return false;
    }
    // Rows stack below the window and share one pixel line with their neighbour. With a box 60
    // high, the three start 0, 59 and 118 below the window's lower edge.
    box.SetPosition(m_itemWindow->GetX(), m_itemWindow->GetY() + std::int32_t(m_itemWindow->GetHeight()) +
                                              (std::int32_t(box.GetHeight()) - 1) * index);
    Show(box, false);

    row.button = std::make_unique<cInstallButton>();
    cInstallButton& button = *row.button;
    // The caption in the bold face: its strokes hold their outline.
    const std::string bold = Game().GetFontFile(1, 1);
    // Without a bold face the caption falls back to the dialog's own font, so a missing file does
    // not stop the row from being built.
    if (!button.Create(m_renderer, 1, 1) || !button.LoadFont(bold.empty() ? m_font : bold, kFontSize) ||
        !button.Label().LoadFont(m_font, kRowLabelFontSize) || !button.AddImageFile(kRowButtonImage) ||
        !button.Label().SetSize(kRowLabelWidth, kRowLabelHeight) || !button.ResizeProgressBar()) {
        return false;
    }
    // Outlined in ink: white alone washes out on the light violet button.
    button.SetTextStyle(kTextOutline);
    button.SetOutlineColor(UiLook::kInk);
    button.SetPosition(box.GetX() + 2, box.GetY() + 1);
    Show(button, false);
    Show(button.ProgressBar(), false);
    row.filled = false;
    return true;
}

// Copies the player's bag and gold into both lists. Open calls it for the first showing and
// OnJewelReply after each accepted change, so that the lists follow the player record.
bool cJewelrySetting::FillLists()
{
    cPlayer& player = ClientPlayer();
    const std::int32_t gold = player.GetPlayerInfo().gold;
    if (!FillInventoryStand(player, m_itemList) || !FillInventoryStand(player, m_jewelList)) {
        return false;
    }
    m_itemList.SetGold(gold);
    // Only the item list gets its filter here. The jewel list's depends on the chosen item and is
    // set in EnterChooseJewel.
    m_itemList.SetItemFilter(kItemMask);
    m_jewelList.SetGold(gold);
    return true;
}

bool cJewelrySetting::Open()
{
    m_closed = false;
    // The receiver is taken before the player can do anything, so it stands ready when the first
    // request goes out.
    m_replies.Take();
    if (!FillLists()) {
        // Leave hides what may already be showing and marks the dialog closed again, undoing the
        // reset of m_closed above.
        Leave();
        Close();
        return false;
    }
    Show(m_back, true);
    HideItemPanel();
    m_itemList.SetVisible(true);
    SetSelectable(m_itemList, true);
    m_jewelList.SetVisible(false);
    SetSelectable(m_jewelList, false);
    m_itemSelection = EmptySlot();
    m_jewelSelection = EmptySlot();
    m_jewelIds.clear();
    // The mode is written directly and not through SetMode, as the lines above have already done
    // what EnterChooseItem would do.
    m_mode = kModeChooseItem;
    m_shown = m_active = true;
    return true;
}

// Pairs each mode with the function that enters it; idle has none. For the two sent modes entering
// means sending the request, so SetMode must be called once per confirmed action.
bool cJewelrySetting::SetMode(std::int32_t mode)
{
    static constexpr ModeEntry<cJewelrySetting> kModes[] = {{kModeIdle, nullptr},
                                                            {kModeChooseItem, &cJewelrySetting::EnterChooseItem},
                                                            {kModeChooseJewel, &cJewelrySetting::EnterChooseJewel},
                                                            {kModeEquipSent, &cJewelrySetting::SendEquip},
                                                            {kModeClearSent, &cJewelrySetting::SendClear}};
    return SwitchMode(*this, kModes, mode, m_mode);
}

bool cJewelrySetting::EnterChooseItem()
{
    Show(m_back, true);
    m_itemList.SetVisible(true);
    SetSelectable(m_itemList, true);
    m_jewelList.SetVisible(false);
    SetSelectable(m_jewelList, false);
    return true;
}

// Opens the jewel list over the dimmed item panel. The item list and the row buttons are switched
// off first, so that m_itemSelection and m_slot cannot change while a jewel is being picked for
// them.
bool cJewelrySetting::EnterChooseJewel()
{
    SetSelectable(m_itemList, false);
    for (JewelSlotRow& row : m_rows) {
        row.button->SetEnable(false);
    }
    Show(m_back, true);
    SetSelectable(m_jewelList, true);
    m_jewelList.SetVisible(true);
    Show(m_overlay, true);
    LiftKeeper(true);
    ItemInfo item;
    if (Game().GetItemInfo(m_itemSelection.item_id, item, false)) {
        const std::uint32_t mask = JewelMask(item.attribute);
        if (mask != 0) {
            // An item with attribute 0x2 narrows the list to 0x200. If the item is unknown or its
            // mask is 0, the filter stays as it was.
            m_jewelList.SetItemFilter(mask);
        }
    }
    return true;
}

void cJewelrySetting::HideItemPanel()
{
    Show(*m_itemWindow, false);
    Show(*m_itemIcon, false);
    HideJewelRows();
}

void cJewelrySetting::HideJewelRows()
{
    for (JewelSlotRow& row : m_rows) {
        Show(*row.box, false);
        Show(*row.button, false);
    }
}

// Rebuilds the panel from the player record: window, icon, then one row per jewel slot. It also
// refreshes m_jewelIds and each row's filled flag, which the later steps use to tell adding from
// removing and to name the jewel in the request. If the lookup fails, the rows stay hidden, the
// list of jewels is not walked, and the result is still true.
bool cJewelrySetting::ShowItemJewels(const InvenSlot& item)
{
    cGameManager* game = &Game();
    cPlayer& player = ClientPlayer();
    Show(*m_itemWindow, true);
    Show(*m_itemIcon, true);
    ShowPicture(*m_itemIcon, game->GetItemIconFile(item.item_id));
    // An entry without a colour of its own shows the icon as drawn.
    m_itemIcon->SetColor((item.dyeing_color >> 24) != 0 ? item.dyeing_color : UiLook::kWhite);
    // Hiding all the rows first keeps those of the previous item from staying when the new one has
    // fewer slots.
    HideJewelRows();

    ItemInfo info;
    m_jewelIds.clear();
    const bool known = player.GetItemInfoWithJewels(item.item_id, false, item.slot_idx, item.inven_idx, info);
    if (known && player.GetItemJewelList(info, item.slot_idx, item.inven_idx, m_jewelIds)) {
        // The item's slot count is capped by the rows there are, and the loop also stops at the
        // end of the list. With 2 slots and 2 entries the third row stays hidden; 5 slots would
        // still fill only 3 rows.
        const std::int32_t slots = std::min<std::int32_t>(info.jewel_num, kRows);
        for (std::int32_t i = 0; i < slots && std::size_t(i) < m_jewelIds.size(); ++i) {
            JewelSlotRow& row = m_rows[std::size_t(i)];
            cInstallButton& button = *row.button;
            Show(*row.box, true);
            Show(button, true);
            const std::uint32_t jewel = m_jewelIds[std::size_t(i)];
            std::u16string_view caption;
            // A zero entry is an empty slot. Its box is wiped, because the name of a jewel shown
            // there earlier would otherwise remain.
            if (jewel == 0) {
                row.box->EraseText();
                ShowPicture(button.Icon(), kEmptySlotIcon);
                caption = TextOf(kTextAdd);
                row.filled = false;
            } else {
                ShowPicture(button.Icon(), game->GetItemIconFile(jewel));
                const char16_t* name = game->GetItemName(jewel);
                // The name keeps clear of the Remove button beside it,
                // stepped down where a language's words are longer.
                const std::u16string_view text = name != nullptr ? name : u"";
                const std::int32_t nameX = std::int32_t(button.Icon().GetWidth()) + 8;
                // The layout is brought up to date here because GetFaceX is read next, and the
                // icon has just been given a new picture.
                button.UpdateLayout();
                const std::int32_t room = button.GetFaceX() - row.box->GetX() - nameX - kJewelNameMargin;
                FitTextToPlate(*row.box, text, kJewelNameFontSize, room, std::int32_t(row.box->GetHeight()),
                               kMinLabelFontSize, 1);
                row.box->DrawTextW(nameX, 6, text, kJewelNameColour, true, false);
                caption = TextOf(kTextRemove);
                row.filled = true;
            }
            button.UpdateLayout();
            // The caption keeps to the face's flat middle, clear of its rounded ends.
            const auto faceWidth = std::int32_t(button.GetFaceWidth());
            // Each side keeps a tenth of the face free, but at least 6: a face 90 wide leaves 90 -
            // 2 * 9 = 72 for the caption, one 40 wide leaves 40 - 2 * 6 = 28.
            FitTextToPlate(button, caption, kFontSize, faceWidth - 2 * std::max(faceWidth / 10, 6),
                           std::int32_t(button.GetFaceHeight()), kMinLabelFontSize, 1);
            // Measured only after the fitting, which may have made the font smaller; a width taken
            // before it would put the caption off centre.
            const std::int32_t width = button.MeasureText(caption);
            button.DrawTextW((std::int32_t(button.GetFaceWidth()) - width) / 2,
                             (std::int32_t(button.GetFaceHeight()) - button.GetLineHeight()) / 2, caption,
                             UiLook::kWhite, true, true);
        }
        // A long name steps down in size until it fits its plate.
        const std::int32_t room = std::int32_t(m_itemWindow->GetWidth()) - kItemNameX - kItemNameMargin;
        std::int32_t size = kFontSize;
        m_itemWindow->SetFontSize(size);
        // Starts again from 16 for each item and goes down one size at a time. At 11 it stops and
        // draws the name even if it is still too wide.
        while (size > kItemNameMinSize && m_itemWindow->MeasureText(info.name) > room) {
            m_itemWindow->SetFontSize(--size);
        }
        m_itemWindow->DrawTextW(kItemNameX, 42, info.name, kItemNameColour, true, false);
    }
    return true;
}

// Lists and controls take in the frame before UpdateMode runs, because the mode steps read the
// selected and clicked states this leaves behind. Any part that fails ends the update with false.
bool cJewelrySetting::UpdateInput(const UIInputEvent* events, int count)
{
    if (!m_itemList.Update() || !m_jewelList.Update()) {
        return false;
    }
    const FrameInput input{events, count};
    if (!FeedInput(input, m_overlay, m_back, *m_itemWindow, *m_itemIcon)) {
        return false;
    }
    for (JewelSlotRow& row : m_rows) {
        if (!FeedInput(input, *row.box, *row.button)) {
            return false;
        }
    }
    return UpdateMode();
}

bool cJewelrySetting::UpdateMode()
{
    switch (m_mode) {
    case kModeChooseItem:
        return UpdateChooseItem();
    case kModeChooseJewel:
        return UpdateChooseJewel();
    case kModeEquipSent:
        return UpdateEquipResult();
    case kModeClearSent:
        return UpdateClearResult();
    // Idle has nothing to do and is not a failure.
    default:
        return true;
    }
}

// Looks at the item list first, then the row buttons, then the back button, and handles one of
// them per frame. A newly selected item ends the frame at once, so a row click is never read
// against rows that have just been rebuilt.
bool cJewelrySetting::UpdateChooseItem()
{
    for (std::size_t i = 0; i < CellCount(m_itemList); ++i) {
        if (CellState(m_itemList, i) == kControlSelected) {
            m_itemSelection = CellSlot(m_itemList, i);
            return ShowItemJewels(m_itemSelection);
        }
    }
    cGameStateManager* manager = &Manager();
    cPlayer& player = manager->Player();
    for (int i = 0; i < kRows; ++i) {
        JewelSlotRow& row = m_rows[std::size_t(i)];
        if (row.button->GetState() != kControlClicked) {
            continue;
        }
        // The row's index is the jewel slot both requests send, so it is stored before either mode
        // is entered.
        m_slot = std::int8_t(i);
        if (!row.filled) {
            return SetMode(kModeChooseJewel);
        }
        const std::uint32_t jewel = std::size_t(i) < m_jewelIds.size() ? m_jewelIds[std::size_t(i)] : 0;
        ItemInfo jewelRow;
        Game().GetItemInfo(jewel, jewelRow, false);
        const std::int32_t price = ClearPrice(jewelRow);
        // Zero is the answer that goes ahead. With any other the jewel stays and the remaining
        // rows are looked at.
        if (manager->ShowMessageBox(Fill(kTextRemoveQuestion, Decimal(price)), 1) != 0) {
            continue;
        }
        // Gold and bag space are checked here so that a removal that cannot succeed is explained
        // without sending a request. With a price of 3000, 2999 gold is refused and exactly 3000
        // passes.
        if (player.GetPlayerInfo().gold < price) {
            manager->ShowText(kTextNoGold);
        } else if (!player.CheckInventorySpace(std::vector<ItemCount>{{jewel, 1}})) {
            manager->ShowText(kTextNoRoom);
        } else {
            return SetMode(kModeClearSent);
        }
        return true;
    }
    if (m_back.GetState() == kControlClicked) {
        Leave();
    }
    return true;
}

// Selecting a jewel only brings the keeper's comment, while clicking it asks whether to set it. If
// the question is declined, the list stays open with nothing sent.
bool cJewelrySetting::UpdateChooseJewel()
{
    cGameStateManager* manager = &Manager();
    cGameManager* game = &Game();
    for (std::size_t i = 0; i < CellCount(m_jewelList); ++i) {
        const std::int32_t state = CellState(m_jewelList, i);
        if (state == kControlSelected) {
            m_jewelSelection = CellSlot(m_jewelList, i);
            // Cleared before the lookup, so the name of the jewel looked at before cannot turn up
            // in this comment.
            m_jewelInfo = ItemInfo{};
            game->GetItemInfo(m_jewelSelection.item_id, m_jewelInfo, false);
            Comment(m_comment, Fill(kTextJewelComment, m_jewelInfo.name));
        } else if (state == kControlClicked) {
            if (manager->ShowMessageBox(TextOf(kTextSetQuestion), 1) == 0) {
                // The clicked cell is stored again, because it need not be the one whose selection
                // was seen last.
                m_jewelSelection = CellSlot(m_jewelList, i);
                return SetMode(kModeEquipSent);
            }
        }
    }
    if (m_back.GetState() == kControlClicked) {
        // The list and the dimming are taken down first, then the item's rows are drawn afresh and
        // choosing goes on with the same item.
        LeaveJewelList();
        ShowItemJewels(m_itemSelection);
        return SetMode(kModeChooseItem);
    }
    return true;
}

// Undoes EnterChooseJewel piece by piece, apart from the list's filter. Only the buttons of rows
// on screen are enabled again; those of unused slots are passed over.
void cJewelrySetting::LeaveJewelList()
{
    SetSelectable(m_itemList, true);
    for (JewelSlotRow& row : m_rows) {
        if (row.button->IsVisible()) {
            row.button->SetEnable(true);
        }
    }
    SetSelectable(m_jewelList, false);
    m_jewelList.SetVisible(false);
    Show(m_overlay, false);
    LiftKeeper(false);
}

// m_keeperDepth holds the old depth and also tells whether she is lifted. Without that test a
// second lift would store the raised depth as the usual one. With her at 20 and the dimming at 50
// she goes to 51 and later back to 20. Lowering her when she is not lifted does nothing, so Leave
// can call it each time.
void cJewelrySetting::LiftKeeper(bool lift)
{
    // The screen's queue draws by depth: drawing the portraits after the
    // dimming is not enough to put the keeper in front of it.
    cPlayer& player = ClientPlayer();
    if (lift && !m_keeperDepth) {
        m_keeperDepth = player.GetCharacterDepth(npcIndex);
        player.SetCharacterDepth(npcIndex, m_overlay.GetDepth() + 1);
    } else if (!lift && m_keeperDepth) {
        player.SetCharacterDepth(npcIndex, *m_keeperDepth);
        m_keeperDepth.reset();
    }
}

bool cJewelrySetting::SendEquip()
{
    Msg::EquipJewelReq request;
    request.item = m_itemSelection;
    request.jewel = m_jewelSelection;
    request.jewel_slot = m_slot;
    return AwaitReply(SendRequest(request));
}

// The flags are set only for a request that went out. A failed send returns false and leaves them
// alone, so nothing waits for an answer that cannot come.
bool cJewelrySetting::AwaitReply(bool sent)
{
    if (!sent) {
        return false;
    }
    m_replied = false;
    m_waiting = true;
    return true;
}

bool cJewelrySetting::SendClear()
{
    Msg::ClearJewelReq request;
    request.item = m_itemSelection;
    // The jewel is named by its id as well as its slot. The id comes from the list ShowItemJewels
    // filled last, and a slot beyond that list sends 0.
    request.jewel_item_id = std::size_t(m_slot) < m_jewelIds.size() ? m_jewelIds[std::size_t(m_slot)] : 0;
    request.jewel_slot = m_slot;
    return AwaitReply(SendRequest(request));
}

// The receiver passes back the pointer m_replies was built with, so the cast returns this same
// dialog. Both answers go to one handler, as they are read in the same way.
void cJewelrySetting::OnPacket(cStdPacket& packet, void* dialog)
{
    RouteReply(packet, static_cast<cJewelrySetting*>(dialog), kPacketEquipJewelAns, &cJewelrySetting::OnJewelReply,
               kPacketClearJewelAns, &cJewelrySetting::OnJewelReply);
}

// Reads the whole answer into locals before touching the player, so a refused or broken packet
// leaves bag, gold and jewels as they were. It shows no notice itself: it leaves m_result for
// UpdateEquipResult or UpdateClearResult, which know what was asked for.
void cJewelrySetting::OnJewelReply(cStdPacket& packet)
{
    m_waiting = false;
    m_replied = true;
    if (const std::uint32_t code = ReadReplyCode(packet); code != 0) {
        m_result = std::int32_t(code);
        return;
    }
    std::vector<InvenSlot> inventory;
    std::int32_t gold = 0;
    if (!Msg::ReadInventory(packet, inventory) || packet.ReadU32(gold).IsUnderflowed()) {
        m_result = eBRPE_PROCESS_ERROR;
        return;
    }
    std::vector<JewelPlacement> jewels;
    std::uint32_t count = 0;
    // The jewel list may be absent. With fewer than four bytes left after the gold there is no
    // count to read, and the placements stay empty; a list that is there but cannot be read is an
    // error.
    const bool listed = packet.Remaining() >= sizeof count;
    if (listed && (!Msg::ReadCount(packet, count, JewelPlacement::kWireSize) || !ReadWireRun(packet, count, jewels))) {
        m_result = eBRPE_PROCESS_ERROR;
        return;
    }
    cPlayer& player = ClientPlayer();
    PlayerInfo info = player.GetPlayerInfo();
    // An empty inventory in the answer keeps the bag the player already has, while the gold is
    // replaced either way.
    if (!inventory.empty()) {
        info.inventory = std::move(inventory);
    }
    info.gold = gold;
    player.ApplyPlayerInfo(info);
    // Comes after ApplyPlayerInfo because the lists are filled from the player record; before it
    // they would show the old bag and gold.
    FillLists();
    player.SetJewelList(jewels);
    // Drawn last, since the rows are read from the player's new placements.
    ShowItemJewels(m_itemSelection);
    m_result = 0;
}

// On success the jewel list closes and the player is back at the item's slots. On a refusal the
// list, the dimming and the lifted keeper are still in place, so m_mode is simply set back and
// another jewel can be tried.
bool cJewelrySetting::UpdateEquipResult()
{
    ShowNotice(m_result, {{0, kTextSet}, kNoticeRefused, kNoticeFailed});
    if (m_result == 0) {
        LeaveJewelList();
        EnterChooseItem();
        m_mode = kModeChooseItem;
        return true;
    }
    m_mode = kModeChooseJewel;
    return true;
}

// Either way the player returns to choosing an item, as the item panel stayed open during the
// removal. Lack of space and lack of gold have notices here too, because the server may refuse
// what passed the checks in UpdateChooseItem.
bool cJewelrySetting::UpdateClearResult()
{
    ShowNotice(m_result, {{0, kTextRemoved},
                          kNoticeRefused,
                          {eBRPE_INVENTORY_FULL, kTextNoRoom},
                          {eBRPE_NOT_ENOUGH_GOLD, kTextNoGold},
                          kNoticeFailed});
    if (m_result == 0 && !EnterChooseItem()) {
        return true;
    }
    m_mode = kModeChooseItem;
    return true;
}

// Puts the keeper back before anything is hidden and clears the cell states, so that an old
// selection is not taken for a new one at the next opening. m_mode is left alone; Open sets it.
void cJewelrySetting::Leave()
{
    m_closed = true;
    LiftKeeper(false);
    m_itemList.ResetCellStates();
    m_jewelList.ResetCellStates();
    m_itemList.SetVisible(false);
    m_jewelList.SetVisible(false);
    SetSelectable(m_itemList, false);
    SetSelectable(m_jewelList, false);
    Show(m_back, false);
    HideItemPanel();
}

// Being hidden counts as success; false is kept for a part that failed to draw.
bool cJewelrySetting::Render()
{
    if (!m_shown) {
        return true;
    }
    cPlayer& player = ClientPlayer();
    // The portraits are drawn once per frame: first in the usual modes, so that the panel lies
    // over them, but after the dimming while a jewel is chosen. The jewel list comes last and
    // stays on top of both.
    if (m_mode != kModeChooseJewel && !player.Render()) {
        return false;
    }
    if (!m_itemList.Render() || !m_itemWindow->Render() || !m_itemIcon->Render()) {
        return false;
    }
    for (JewelSlotRow& row : m_rows) {
        if (!row.box->Render() || !row.button->Render()) {
            return false;
        }
    }
    if (!m_overlay.Render() || !m_back.Render()) {
        return false;
    }
    if (m_mode == kModeChooseJewel && !player.Render()) {
        return false;
    }
    return m_jewelList.Render();
}

// Also works after an Init that stopped halfway, hence the null tests. In the lines that collect
// the result, the call stands to the left of "&& ok", so each part is released even when an
// earlier one has failed.
bool cJewelrySetting::Release()
{
    bool ok = m_itemList.Release();
    ok = m_jewelList.Release() && ok;
    ok = m_overlay.Release() && ok;
    if (m_itemWindow != nullptr) {
        m_itemWindow->Release();
        m_itemWindow.reset();
    }
    if (m_itemIcon != nullptr) {
        m_itemIcon->Release();
        m_itemIcon.reset();
    }
    for (JewelSlotRow& row : m_rows) {
        if (row.box != nullptr) {
            row.box->Release();
        }
        if (row.button != nullptr) {
            row.button->Release();
        }
    }
    // The accessors and update steps that reach into the rows, the window or the icon must not be
    // used after this until Init has built them again.
    m_rows.clear();
    return m_back.Release() && ok;
}

} // namespace Lumra
