/*
 * Runs a framed panel of item cells with tabs, numbered page buttons, a description panel, a gold
 * bar and an expand button. Init must run first: it loads the controls, lays them out and empties
 * the cell list, which AddItem then fills. Update feeds input to the controls and reads which
 * button came out selected; page turns go through ShowPage, which sets up the cells, and
 * SelectPage, which records the page. SetPosition is the shared layout pass, run again whenever an
 * offset or the page count changes. Cells and page buttons are held by raw pointers and must be
 * released and deleted by hand.
 */
#include "client/social/DisplayStand.h"

#include "client/core/ScreenKit.h"
#include "client/core/UiLook.h"
#include "client/core/CentredCaption.h"
#include "client/core/DialogFrame.h"
#include "client/core/ControlGroups.h"
#include "client/core/ScreenInput.h"
#include "client/core/ClientHost.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "gamedata/GameManager.h"
#include "gamedata/ItemInfo.h"
#include "ui/ScreenBox.h"

#include <algorithm>

namespace Lumra {

namespace {

constexpr std::uint32_t kShadow = 0xFF000000u;
constexpr std::uint32_t kUnselectedTab = 0xFFC8C8C8u;
constexpr std::int32_t kTabLabelMiddle = 56;
constexpr char16_t kSlotSelectSound[] = u"ResourceFiles/Sounds/select06.wav";
constexpr const char16_t* kTabSprites[cDisplayStand::kTabCount] = {
    u"ResourceFiles/Inventory/inventory_back_bot_button1.lsf",
    u"ResourceFiles/Inventory/inventory_back_bot_button2.lsf",
    u"ResourceFiles/Inventory/inventory_back_bot_button3.lsf",
    u"ResourceFiles/Inventory/inventory_back_bot_button4.lsf",
};
constexpr std::uint32_t kTabTexts[cDisplayStand::kTabCount] = {174, 237, 238, 173};

// A picture at the box's own size.
bool LoadFace(cImageBox& box, std::u16string_view path)
{
    return box.AddImageFile(path) && box.SizeToImage();
}

// Every face of a radio box (normal, pressed, outside; the same three
// selected; disabled) from two pictures.
bool LoadRadioFaces(cRadioBox& box, std::u16string_view unselected, std::u16string_view selected)
{
    // The same two pictures are added seven times because the place in this list decides the state
    // that shows them: indexes 3 to 5 are the selected states, and the last one, disabled, falls
    // back to the unselected picture.
    const std::u16string_view faces[7] = {unselected, unselected, unselected, selected, selected, selected, unselected};
    for (std::u16string_view face : faces) {
        if (!box.AddImageFile(face)) {
            return false;
        }
    }
    return box.SetImageFrame(0, true) && box.SizeToImage();
}

} // namespace

cDisplayStand::cDisplayStand() = default;

cDisplayStand::~cDisplayStand()
{
    // The derived stand has released its own rows by now.
    if (m_holdsHandler) {
        m_replies.Restore();
    }
    // Page buttons are plain pointers, so the list has to be freed here. After Release it is
    // already empty and this does nothing.
    DeletePageButtons();
}

cPlayer& cDisplayStand::Player() const
{
    return ClientPlayer();
}

std::string cDisplayStand::Font() const
{
    return UiFontFile();
}

bool cDisplayStand::LookUpItem(std::uint32_t itemId, ItemInfo& out)
{
    return Game().GetItemInfo(itemId, out, false);
}

// Builds the controls one after another and returns false at the first that fails, leaving those
// already made for Release.
bool cDisplayStand::Init(cClientHost* app, cRenderer* renderer, std::int32_t columns, std::int32_t rows,
                         std::int32_t cellX, std::int32_t cellY, std::int32_t cellPitch, std::int32_t sixth,
                         const char16_t* frameSprite, const char16_t* pageSelected, const char16_t* pageUnselected,
                         const char16_t* equipMark, const char16_t* colorMark, const char16_t* descriptionPanel,
                         const char16_t* goldBar, const char16_t* expandButton)
{
    if (!Attach(app, renderer)) {
        return false;
    }
    // A null argument keeps the path the member already holds. An empty string does replace it.
    const auto replace = [](std::u16string& path, const char16_t* given) {
        if (given != nullptr) {
            path = given;
        }
    };
    replace(m_pageOnSprite, pageSelected);
    replace(m_pageOffSprite, pageUnselected);
    replace(m_equipSprite, equipMark);
    replace(m_colorSprite, colorMark);
    replace(m_descriptionSprite, descriptionPanel);
    replace(m_goldBarSprite, goldBar);
    replace(m_expandSprite, expandButton);
    const std::string font = Font();

    // The stand's frame, its description panel and its gold bar are grounds.
    for (cStaticText* plate : {&m_frame, &m_description, &m_goldBar}) {
        plate->SetPlate(true);
    }
    // A null frameSprite is accepted: the frame then has no picture, and everything placed by its
    // width and height follows the size Create gave it.
    if (!m_frame.Create(renderer, 1, 1) || (frameSprite != nullptr && !LoadFace(m_frame, frameSprite)) ||
        !m_frame.LoadFont(font, 18)) {
        return false;
    }
    // White titles and counts stand on light wood and a green badge: an ink
    // outline all round keeps them readable on both.
    m_frame.SetTextStyle(kTextOutline);
    m_frame.SetOutlineColor(UiLook::kInk);

    if (!m_description.Create(renderer, 1, 1)) {
        return false;
    }
    // Without a panel picture the description copies the frame's size, so the frame has to be
    // loaded before this point.
    if (!m_descriptionSprite.empty() ? !LoadFace(m_description, m_descriptionSprite)
                                     : !m_description.SetSize(m_frame.GetWidth(), m_frame.GetHeight())) {
        return false;
    }
    if (!m_description.LoadFont(font, 16)) {
        return false;
    }
    m_description.SetTextStyle(kTextShadow);
    m_description.SetOutlineColor(kShadow);
    m_description.SetWordWrap(true);
    m_description.SetVisible(false);
    // The enabled flag also steers the layout: while the panel is disabled, SetPosition puts the
    // frame itself at the stand's x and the panel to its left.
    m_description.SetEnable(false);

    if (!m_goldBar.Create(renderer, 1, 1) || !LoadFace(m_goldBar, m_goldBarSprite) || !m_goldBar.LoadFont(font, 16)) {
        return false;
    }
    m_goldBar.SetEnable(false);
    m_goldBar.SetVisible(false);

    const std::int32_t tabFontSize = Game().m_languageId == 2 ? 12 : 14;
    for (int i = 0; i < kTabCount; ++i) {
        cRadioBox& tab = m_tabs[std::size_t(i)];
        // One picture serves as both the selected and the unselected face, so it is the label's
        // colour that marks the chosen tab.
        if (!tab.Create(renderer, 1, 1) || !LoadRadioFaces(tab, kTabSprites[i], kTabSprites[i]) ||
            !tab.LoadFont(font, tabFontSize)) {
            return false;
        }
        tab.SetTextStyle(kTextShadow);
        tab.SetOutlineColor(kShadow);
        // Quieter than the chosen tab's white, yet clear on the tab's dark plate.
        tab.SetUnselectedTextColor(kUnselectedTab);
        const std::u16string_view label = TextOf(kTabTexts[i]);
        // Centres the label, which needs the font loaded above: a tab 100 wide with a text 40 wide
        // gives x = 50 - 20 = 30.
        const std::int32_t x = std::int32_t(tab.GetWidth()) / 2 - tab.MeasureText(label) / 2;
        const std::int32_t y = kTabLabelMiddle - tab.GetLineHeight() / 2;
        if (!tab.DrawTextW(x, y, label, kWhite, true, true)) {
            return false;
        }
        // Only the first tab opens a group, so the tabs after it belong to the same one and
        // exclude each other.
        if (i == 0) {
            tab.SetGroupStart(true);
        }
    }

    if (!m_expand.Create(renderer, 1, 1) || !LoadFace(m_expand, m_expandSprite) || !m_expand.LoadFont(font, 12)) {
        return false;
    }
    m_expand.SetTextStyle(kTextOutline);
    m_expand.SetOutlineColor(UiLook::kInk);
    m_expand.SetEnable(false);
    m_expand.SetVisible(false);

    const std::int32_t screenHeight = std::int32_t(LogicalScreenSize().height);
    if (!SetPosition(10, screenHeight - std::int32_t(m_frame.GetHeight()) - 128)) {
        return false;
    }
    m_columns = columns;
    m_rows = rows;
    m_cellX = cellX;
    m_cellY = cellY;
    m_cellPitch = cellPitch;
    m_sixth = sixth;
    // Must be a valid tab before SetPageCount runs: that ends in SelectPage, which applies m_tab
    // again and would make Init fail on a tab out of range.
    m_tab = 0;
    m_x = 0;
    m_y = 0;
    return SetPageCount(3) && SetTab(0) && BuildCells(true);
}

bool cDisplayStand::Update()
{
    // A waiting stand takes no input and answers false, the same result as a failed control. An
    // inactive one skips its input too, but answers true.
    if (m_waiting) {
        return false;
    }
    if (!m_active) {
        return true;
    }
    const FrameInput input = ThisFrameInput();
    const auto [events, count] = input;
    if (!FeedInput(input, m_frame, m_description) || !FeedEach(input, m_tabs) || !FeedInput(input, m_expand) ||
        !UpdateCells(events, count)) {
        return false;
    }
    UpdateSelection();
    if (!FeedEach(input, m_pageButtons)) {
        return false;
    }
    // At most one page turn is made per frame: the first selected button wins, and the wheel is
    // looked at only when no button was.
    bool turned = false;
    for (std::size_t i = 0; i < m_pageButtons.size(); ++i) {
        if (m_pageButtons[i]->GetState() == kControlSelected) {
            ShowPage(std::int32_t(i));
            turned = true;
            break;
        }
    }
    // The wheel over the stand turns its pages, one a frame.
    if (!turned && count > 0 && events[0].wheel != 0 && m_frame.HitTest(events[0].x, events[0].y)) {
        // With three pages, a negative wheel step on page 0 gives 1, while on page 2 it gives 3,
        // clamped back to 2 and then ignored as no change. The inner max keeps the upper bound
        // from falling below 0, which std::clamp does not allow.
        const std::int32_t page =
            std::clamp(m_currentPage + (events[0].wheel > 0 ? -1 : 1), 0, std::max(GetPageCount() - 1, 0));
        if (page != m_currentPage) {
            ShowPage(page);
        }
    }
    return UpdateTabs(events, count) && UpdateMode(events, count);
}

bool cDisplayStand::UpdateTabs(const UIInputEvent*, int)
{
    for (int i = 0; i < kTabCount; ++i) {
        if (m_tabs[std::size_t(i)].GetState() == kControlSelected) {
            return SetTab(i);
        }
    }
    return true;
}

bool cDisplayStand::Render()
{
    if (!m_visible) {
        return true;
    }
    if (!m_frame.Render() || !m_description.Render() || !RenderCells()) {
        return false;
    }
    // Owners that show the gold bar (the making dialog) make it visible;
    // hidden it draws nothing.
    return m_goldBar.Render() && RenderEach(m_pageButtons) && m_expand.Render() && RenderEach(m_tabs);
}

bool cDisplayStand::Release()
{
    if (!m_frame.Release() || !m_description.Release() || !m_goldBar.Release()) {
        return false;
    }
    for (StandCell& cell : m_cells) {
        if (cell.control != nullptr) {
            cell.control->Release();
            delete cell.control;
            // A tab that fails to release returns before the list is cleared. The null pointer
            // keeps a second Release from deleting this control twice.
            cell.control = nullptr;
        }
    }
    for (cRadioBox& tab : m_tabs) {
        if (!tab.Release()) {
            return false;
        }
    }
    m_cells.clear();
    if (!m_expand.Release()) {
        return false;
    }
    return DeletePageButtons();
}

bool cDisplayStand::UpdateCells(const UIInputEvent* events, int count)
{
    for (StandCell& cell : m_cells) {
        if (cell.control != nullptr && !cell.control->ProcessInput(events, count)) {
            return false;
        }
    }
    return true;
}

bool cDisplayStand::RenderCells()
{
    for (StandCell& cell : m_cells) {
        if (cell.control != nullptr && !cell.control->Render()) {
            return false;
        }
    }
    return true;
}

bool cDisplayStand::SetGoldBarOffset(std::int32_t x, std::int32_t y)
{
    m_goldBarX = x;
    m_goldBarY = y;
    // Offsets take effect only in the layout pass, so it is run again at the stand's present
    // place.
    return SetPosition(m_x, m_y);
}

bool cDisplayStand::SetPageButtonOffset(std::int32_t x, std::int32_t y)
{
    m_pageButtonX = x;
    m_pageButtonY = y;
    return SetPosition(m_x, m_y);
}

bool cDisplayStand::SetVisible(bool visible)
{
    // Only Render looks at this flag. Update goes by m_active, so hiding the stand does not by
    // itself stop its input.
    m_visible = visible;
    return true;
}

bool cDisplayStand::BuildCells(bool radio)
{
    // Drops the old cells and remembers which kind is wanted; no control is made here.
    ClearCells();
    m_radioCells = radio;
    return true;
}

bool cDisplayStand::AddItem(const InvenSlot& slot)
{
    // Only the slot is filled in. The loops over the cells test the control for null, so a cell
    // without one is skipped when drawing and feeding input.
    StandCell cell;
    cell.slot = slot;
    m_cells.push_back(cell);
    return true;
}

bool cDisplayStand::RemoveItem(std::uint32_t itemId, std::uint32_t page, std::uint32_t position)
{
    std::int32_t index = 0;
    if (!FindCell(itemId, page, position, index)) {
        // An item that is not on the stand counts as removed, so a repeated call also succeeds.
        return true;
    }
    StandCell& cell = m_cells[std::size_t(index)];
    if (cell.control != nullptr) {
        cell.control->Release();
        delete cell.control;
    }
    // The cell does not own its control, which is why that was deleted first. Indexes of the cells
    // behind this one drop by one, so an index kept from FindCell no longer holds.
    m_cells.erase(m_cells.begin() + index);
    return true;
}

std::int32_t cDisplayStand::GetWidth()
{
    if (!m_description.IsEnable()) {
        return std::int32_t(m_frame.GetWidth());
    }
    // More than a getter: with the panel enabled the stand is laid out again first, so that both
    // positions are current. A panel 200 wide beside a frame 400 wide gives 204 + 400 = 604.
    SetPosition(m_x, m_y);
    const std::int32_t width = m_frame.GetX() - m_description.GetX() + std::int32_t(m_frame.GetWidth());
    return std::max(width, 0);
}

std::int32_t cDisplayStand::GetHeight()
{
    return std::int32_t(m_frame.GetHeight());
}

bool cDisplayStand::SetPosition(std::int32_t x, std::int32_t y)
{
    const auto panelWidth = std::int32_t(m_description.GetWidth());
    // The given x is the left edge of whatever is enabled. For x = 300 and a panel 200 wide, an
    // enabled panel goes to 300 and the frame to 504; a disabled one leaves the frame at 300 and
    // waits at 96.
    if (m_description.IsEnable()) {
        m_description.SetPosition(x, y + 2);
        m_frame.SetPosition(x + panelWidth + 4, y);
    } else {
        m_frame.SetPosition(x, y);
        m_description.SetPosition(m_frame.GetX() - panelWidth - 4, m_frame.GetY() + 2);
    }
    m_goldBar.SetPosition(x + m_goldBarX, y + m_goldBarY);
    const std::int32_t frameX = m_frame.GetX(), frameY = m_frame.GetY();
    // The tabs hang from the frame's lower edge, each starting where the one before it ends.
    std::int32_t tabX = frameX;
    for (cRadioBox& tab : m_tabs) {
        if (!tab.SetPosition(tabX, frameY + std::int32_t(m_frame.GetHeight()))) {
            return false;
        }
        tabX += std::int32_t(tab.GetWidth());
    }
    LayoutPageButtons();
    // Refreshes which cells are shown and enabled. As the page equals the current one, this never
    // reaches SelectPage or OnPageChanged.
    ShowPage(m_currentPage);
    m_expand.SetPosition(frameX + std::int32_t(m_frame.GetWidth()) - std::int32_t(m_expand.GetWidth()) - 6, frameY + 6);
    // Keeps the point asked for, not the frame's own position, so that later layout passes can
    // repeat it whether the panel is enabled or not.
    m_x = x;
    m_y = y;
    return true;
}

bool cDisplayStand::LayoutPageButtons()
{
    const std::int32_t frameX = m_frame.GetX(), frameY = m_frame.GetY();
    for (std::size_t i = 0; i < m_pageButtons.size(); ++i) {
        cRadioBox* button = m_pageButtons[i];
        // Buttons stand side by side without a gap: with an offset of 100 and buttons 30 wide, the
        // third is at frameX + 160.
        button->SetPosition(frameX + m_pageButtonX + std::int32_t(i) * std::int32_t(button->GetWidth()),
                            frameY + m_pageButtonY);
    }
    return true;
}

bool cDisplayStand::DeletePageButtons()
{
    for (cRadioBox* button : m_pageButtons) {
        button->Release();
        delete button;
    }
    m_pageButtons.clear();
    return true;
}

bool cDisplayStand::SetCellText(std::int32_t index, const char16_t* text, std::uint32_t colour, bool)
{
    // The control is tested last because the index must be known to be in range before the cell is
    // read.
    if (text == nullptr || index < 0 || std::size_t(index) >= m_cells.size() ||
        m_cells[std::size_t(index)].control == nullptr) {
        return false;
    }
    return m_cells[std::size_t(index)].control->DrawTextW(0, 0, text, colour, true, false);
}

void cDisplayStand::ShowPage(std::int32_t page)
{
    for (StandCell& cell : m_cells) {
        if (cell.control == nullptr) {
            continue;
        }
        // A slot's slot_idx is its page number and inven_idx its place there. Cells of other pages
        // are both hidden and disabled, so they cannot take a click meant for the cell shown.
        const bool onPage = std::int32_t(cell.slot.slot_idx) == page;
        cell.control->SetEnable(onPage && IsItemSelectable(cell.slot.item_id, cell.slot.slot_idx, cell.slot.inven_idx));
        cell.control->SetVisible(onPage);
    }
    // SelectPage stores the new page first, so OnPageChanged already sees it in m_currentPage. A
    // page without a button is refused and not reported.
    if (page != m_currentPage && SelectPage(page)) {
        OnPageChanged(page);
    }
}

void cDisplayStand::ClearCells()
{
    for (StandCell& cell : m_cells) {
        if (cell.control != nullptr) {
            cell.control->Release();
            delete cell.control;
        }
    }
    m_cells.clear();
}

bool cDisplayStand::DrawFrameText(std::int32_t x, std::int32_t y, std::u16string_view text, std::uint32_t colour,
                                  bool clear)
{
    return m_frame.DrawTextW(x, y, text, colour, clear, true);
}

bool cDisplayStand::SetPageCount(std::int32_t count)
{
    if (count == 1) {
        // One page has no buttons; its cells are those of page 0.
        m_currentPage = 0;
        return DeletePageButtons();
    }
    const auto current = std::int32_t(m_pageButtons.size());
    // The same count changes nothing, and the current page stays selected.
    if (count == current) {
        return true;
    }
    if (count > current) {
        const std::string font = Font();
        for (std::int32_t i = current; i < count; ++i) {
            auto* button = new cRadioBox;
            // Listed before it is created, so a button that fails to load is still freed by
            // DeletePageButtons.
            m_pageButtons.push_back(button);
            if (!button->Create(m_renderer, 1, 1) || !LoadRadioFaces(*button, m_pageOffSprite, m_pageOnSprite) ||
                !button->LoadFont(font, 16)) {
                return false;
            }
            // Pages count from 0 but are labelled from 1.
            const std::u16string label = ToU16(i + 1);
            DrawCentredCaption(*button, label, kWhite);
            if (i == 0) {
                button->SetGroupStart(true);
                button->Select(true);
            }
        }
    } else {
        // The lower bound of 0 matters for a negative count: the loop would otherwise go on and
        // take the back of an empty list.
        while (std::int32_t(m_pageButtons.size()) > std::max(count, 0)) {
            cRadioBox* button = m_pageButtons.back();
            m_pageButtons.pop_back();
            button->Release();
            delete button;
        }
    }
    LayoutPageButtons();
    return SetPosition(m_x, m_y) && SelectPage(0);
}

bool cDisplayStand::SelectPage(std::int32_t page)
{
    // The range is that of the buttons, so a stand with one page, which has none, gets false even
    // for page 0.
    if (page < 0 || std::size_t(page) >= m_pageButtons.size()) {
        return false;
    }
    m_pageButtons[std::size_t(page)]->Select(true);
    m_currentPage = page;
    return SetTab(m_tab);
}

bool cDisplayStand::OnPageChanged(std::int32_t)
{
    // Does nothing by default; ShowPage ignores the result.
    return true;
}

bool cDisplayStand::SetTab(std::int32_t tab)
{
    // A bad tab is refused before anything changes, so m_tab and m_tabMask keep matching each
    // other. The cells are not touched: they follow m_filterMask, which SetItemFilter sets.
    if (tab < 0 || tab >= kTabCount) {
        return false;
    }
    m_tabs[std::size_t(tab)].Select(true);
    m_tab = tab;
    m_tabMask = kTabMasks[tab];
    return true;
}

bool cDisplayStand::SetTabsEnabled(bool on)
{
    for (cRadioBox& tab : m_tabs) {
        tab.SetEnable(on);
    }
    return true;
}

bool cDisplayStand::SetTabsVisible(bool on)
{
    for (cRadioBox& tab : m_tabs) {
        tab.SetVisible(on);
    }
    return true;
}

bool cDisplayStand::SetGold(std::int32_t gold)
{
    m_goldText = ToU16(gold);
    // Right-aligned, ending 36 short of the bar's edge: a bar 200 wide and a number 50 wide give x
    // = 114, so longer sums grow to the left.
    const std::int32_t x = std::int32_t(m_goldBar.GetWidth()) - 36 - m_goldBar.MeasureText(m_goldText);
    const std::int32_t y = std::int32_t(m_goldBar.GetHeight()) / 2 - m_goldBar.GetLineHeight() / 2;
    return m_goldBar.DrawTextW(x, y, m_goldText, kWhite, true, true);
}

bool cDisplayStand::SetItemFilter(std::uint32_t mask)
{
    // Kept as well as applied, since ShowPage tests cells against it on later page turns. Items
    // that do not match are disabled but stay visible.
    m_filterMask = mask;
    for (StandCell& cell : m_cells) {
        if (cell.slot.item_id == 0 || cell.control == nullptr) {
            continue;
        }
        const bool onPage = std::int32_t(cell.slot.slot_idx) == m_currentPage;
        cell.control->SetEnable(onPage && IsItemSelectable(cell.slot.item_id, cell.slot.slot_idx, cell.slot.inven_idx));
    }
    return true;
}

bool cDisplayStand::IsItemSelectable(std::uint32_t itemId, std::uint32_t page, std::uint32_t position) const
{
    ItemInfo item;
    if (!LookUpItem(itemId, item)) {
        return false;
    }
    // One shared bit is enough: attribute 6 matches mask 4, but not mask 1. A mask of 0 matches no
    // item.
    const bool matches = (item.attribute & m_filterMask) != 0;
    bool atMax = false;
    if (m_inventoryMode) {
        InvenSlot held;
        // Asks for the level of the very copy in this slot. An item the player does not hold there
        // counts as below its maximum.
        atMax = Player().GetItemInfo(itemId, page, position, held) && held.current_lev >= item.max_level;
    }
    // An enhancement item below its maximum needs only the mask to match, in either mode. At its
    // maximum, say level 5 of 5, it is treated like an ordinary item and is refused while
    // enhancement mode is on.
    if (item.is_enhancement_item && !atMax) {
        return matches;
    }
    return matches && !m_enhancementMode;
}

bool cDisplayStand::ApplyEnhancementFilter()
{
    const cPlayer& player = Player();
    const std::uint32_t pages = player.GetPlayerInfo().inven_slot_cnt;
    for (StandCell& cell : m_cells) {
        ItemInfo item;
        bool enabled =
            LookUpItem(cell.slot.item_id, item) && (item.attribute & m_filterMask) != 0 && item.is_enhancement_item;
        InvenSlot held;
        // The item's data is read only when enabled is still true, which means the lookup filled
        // it. Outside the player's pages the level is not checked and the cell stays enabled.
        if (enabled && cell.slot.slot_idx < pages &&
            player.GetItemInfo(cell.slot.item_id, cell.slot.slot_idx, cell.slot.inven_idx, held)) {
            enabled = held.current_lev < item.max_level;
        }
        if (cell.control != nullptr) {
            cell.control->SetEnable(enabled);
        }
    }
    // Makes later passes through IsItemSelectable, from ShowPage or SetItemFilter, keep ordinary
    // items disabled too.
    m_enhancementMode = true;
    return true;
}

bool cDisplayStand::ResetCellStates()
{
    for (StandCell& cell : m_cells) {
        if (cell.control != nullptr) {
            cell.control->Reset();
        }
    }
    // Has to follow the resets, so that page and filter have the last word on each control's
    // state.
    ShowPage(m_currentPage);
    return true;
}

bool cDisplayStand::SetTabSound()
{
    cSoundFactory* sounds = HostSounds(m_app);
    if (sounds == nullptr) {
        sounds = Manager().Sounds();
    }
    bool ok = true;
    for (cRadioBox& tab : m_tabs) {
        // SetSound stands before ok on purpose: the other way round, one failure would skip the
        // remaining tabs.
        ok = tab.SetSound(kControlPressed, UiLook::kSelect03, sounds) && ok;
    }
    return ok;
}

bool cDisplayStand::SetSlotSelectSound()
{
    // Any sound already listed for the pressed state is kept, so repeated calls add no second
    // entry.
    const bool present = std::any_of(m_cellSounds.begin(), m_cellSounds.end(),
                                     [](const StandSound& s) { return s.state == kControlPressed; });
    if (!present) {
        m_cellSounds.push_back({std::uint32_t(kControlPressed), kSlotSelectSound});
    }
    return true;
}

bool cDisplayStand::FindCell(std::uint32_t itemId, std::uint32_t page, std::uint32_t position,
                             std::int32_t& index) const
{
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        const InvenSlot& slot = m_cells[i].slot;
        // All three values must agree, because the same item can lie in several slots. On a miss,
        // index is left as the caller set it.
        if (slot.item_id == itemId && slot.slot_idx == page && slot.inven_idx == position) {
            index = std::int32_t(i);
            return true;
        }
    }
    return false;
}

} // namespace Lumra
