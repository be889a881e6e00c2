/*
 * Keeps a display stand's cells as rows of a scroll list. BuildCells picks radio or push rows;
 * each add method then runs StartRow, which makes the row through NewRow and gives it its plate
 * and icon, writes the text with SetCellText and hands the finished row to the list in ShowRow.
 * m_cells and m_rowControls run in step, one entry per row at the same index, so whatever adds or
 * erases in one must do so in the other. The cell's control is the pointer that gets deleted,
 * while the list and m_rowControls merely refer to it, so a row leaves the list before it is
 * deleted. Filtering by tab changes what the list holds, not the cells.
 */
#include "client/social/ScrollDS.h"

#include "client/core/ScreenKit.h"
#include "client/core/DialogFrame.h"
#include "client/social/SocialLook.h"
#include "client/core/ClientHost.h"
#include "client/core/GameStateManager.h"
#include "client/core/Player.h"
#include "framework/SingleTone.h"
#include "framework/StringUtil.h"
#include "framework/Text.h"
#include "gamedata/GameManager.h"
#include "gamedata/ItemInfo.h"
#include "ui/TextFit.h"

#include <algorithm>

namespace Lumra {

namespace {

constexpr char16_t kScrollRowImage[] = u"ResourceFiles/Inventory/inventory_item_btn_v2.lsf";
// A selected row's plate: the same row in gold, so the choice shows by its
// plate rather than by its letters' colour.
constexpr char16_t kScrollRowSelectedImage[] = u"ResourceFiles/Inventory/inventory_item_btn_v2_on.lsf";
// A radio box shows its selected faces from this frame on.
constexpr std::int32_t kSelectedRowFrame = 3;
// Dark on the wooden and the gold plates alike, as on every mid-tone button.
constexpr std::uint32_t kRowInk = UiLook::kButtonInk;
constexpr char16_t kHabitatIcon[] = u"ResourceFiles/ItemIcon/item_icon_habitat.lsf";
// The size a row starts with; SetCellText draws a tall block smaller and then returns to it.
constexpr std::int32_t kRowFontSize = 15;
constexpr std::int32_t kCountColumn = 57;
// An item id of 0 counts as this attribute when the list filters rows.
constexpr std::uint32_t kEmptyRowAttribute = 2048;

} // namespace

cScrollDS::cScrollDS() = default;

cScrollDS::~cScrollDS()
{
    // The rows are deleted while the list still exists, because ClearCells empties the list first.
    ClearCells();
    m_list.Release();
}

bool cScrollDS::Init(cClientHost* app, cRenderer* renderer, std::int32_t columns, std::int32_t rows, std::int32_t cellX,
                     std::int32_t cellY, std::int32_t cellPitch, std::int32_t sixth, const char16_t* frameSprite,
                     const char16_t* pageSelected, const char16_t* pageUnselected, const char16_t* equipMark,
                     const char16_t* colorMark, const char16_t* descriptionPanel, const char16_t* goldBar,
                     const char16_t* expandButton)
{
    // The base lays the stand out through the list, so it exists from the start.
    if (renderer == nullptr || (!m_list.IsCreated() && !m_list.Create(renderer, 1, 1))) {
        return false;
    }
    if (!cDisplayStand::Init(app, renderer, columns, rows, cellX, cellY, cellPitch, sixth, frameSprite, pageSelected,
                             pageUnselected, equipMark, colorMark, descriptionPanel, goldBar, expandButton)) {
        return false;
    }
    // Known only after the base's Init has set up the frame. These are the sizes SetPageCount
    // applies to the list later.
    m_listWidth = std::int32_t(m_frame.GetWidth());
    m_listHeight = std::int32_t(m_frame.GetHeight());
    if (!SetPosition(m_x, m_y)) {
        return false;
    }
    for (cRadioBox* button : m_pageButtons) {
        button->SetEnable(false);
        button->SetVisible(false);
    }
    m_list.SetEnable(true);
    m_list.SetVisible(true);
    // The list starts over at 1 by 1, so it has to be placed again. Its working size arrives with
    // SetPageCount or SetListHeight.
    m_list.Release();
    return m_list.Create(renderer, 1, 1) && SetPosition(m_x, m_y);
}

// Call it after Init, which overwrites the stored width and height with the frame's. A height of 0
// or less is refused before anything changes.
bool cScrollDS::SetListHeight(std::int32_t height)
{
    if (height <= 0 || !m_list.SetSize(std::uint32_t(kListWidth), std::uint32_t(height))) {
        return false;
    }
    // Stored as well as applied, because SetPageCount sizes the list from these fields again.
    m_listWidth = kListWidth;
    m_listHeight = height;
    m_listX = 0;
    m_listY = 45;
    return SetPosition(m_x, m_y);
}

bool cScrollDS::Update()
{
    // An inactive stand reports success without doing anything, so true does not mean that input
    // was handled.
    return !m_active || cDisplayStand::Update();
}

bool cScrollDS::Render()
{
    return !m_visible || cDisplayStand::Render();
}

bool cScrollDS::UpdateCells(const UIInputEvent* events, int count)
{
    return m_list.ProcessInput(events, count);
}

bool cScrollDS::RenderCells()
{
    return m_list.Render();
}

bool cScrollDS::Release()
{
    // The result is held back so that the list and the closed flag are reset even when the base
    // fails.
    const bool ok = cDisplayStand::Release();
    MarkClosed();
    m_list.SetEnable(true);
    m_list.SetVisible(true);
    m_list.Release();
    // These pointers own nothing; clearing them frees no row.
    m_rowControls.clear();
    return ok;
}

bool cScrollDS::SetVisible(bool visible)
{
    // Render looks at this flag, while Update looks at m_active, which stays as it is.
    m_visible = visible;
    m_list.SetVisible(visible);
    return true;
}

// Makes no rows: it drops the old ones and fixes the kind that NewRow will create from now on.
bool cScrollDS::BuildCells(bool radio)
{
    ClearCells();
    m_radioCells = radio;
    return true;
}

bool cScrollDS::SetPosition(std::int32_t x, std::int32_t y)
{
    if (!cDisplayStand::SetPosition(x, y)) {
        return false;
    }
    // Worked out from the frame, so the base must have moved that first. After SetListHeight the
    // offsets are 0 and 45, and a frame at (100, 60) puts the list at (100, 105).
    return m_list.SetPosition(m_frame.GetX() + m_listX, m_frame.GetY() + m_listY);
}

bool cScrollDS::SetPageCount(std::int32_t count)
{
    // Raised to at least 1 before the cast, as a negative size would turn into a huge unsigned
    // one.
    m_list.SetSize(std::uint32_t(std::max(m_listWidth, 1)), std::uint32_t(std::max(m_listHeight, 1)));
    if (!cDisplayStand::SetPageCount(count)) {
        return false;
    }
    // Done after the base's call, so whichever page buttons exist by then are disabled and hidden.
    for (cRadioBox* button : m_pageButtons) {
        button->SetEnable(false);
        button->SetVisible(false);
    }
    return SetPosition(m_x, m_y);
}

bool cScrollDS::SelectPage(std::int32_t page)
{
    return cDisplayStand::SelectPage(page);
}

bool cScrollDS::OnPageChanged(std::int32_t)
{
    // The rows of all pages share one list, so a page change just scrolls back to the top.
    m_list.ResetScroll();
    return true;
}

bool cScrollDS::SetTab(std::int32_t tab)
{
    if (!cDisplayStand::SetTab(tab)) {
        return false;
    }
    // Only the list is emptied. The cells keep their indexes and go back in the same order, each
    // tested against the tab's mask.
    m_list.ClearItems();
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        if (!ShowRow(0, std::int32_t(i), true)) {
            return false;
        }
    }
    m_list.UpdateLayout();
    m_list.ResetScroll();
    return true;
}

// Refreshes every row whatever page is asked for; the page only decides about the scrolling. The
// enabled state given when a row was added is replaced by what IsItemSelectable says now.
void cScrollDS::ShowPage(std::int32_t page)
{
    for (StandCell& cell : m_cells) {
        if (cell.control == nullptr) {
            continue;
        }
        cell.control->SetEnable(IsItemSelectable(cell.slot.item_id, cell.slot.slot_idx, cell.slot.inven_idx));
        cell.control->SetVisible(true);
    }
    if (page != m_currentPage && SelectPage(page)) {
        OnPageChanged(page);
    }
    m_list.UpdateLayout();
}

// Frees the control but leaves both vector entries, and the one in m_rowControls still points at
// the deleted row. The caller takes the row out of the list beforehand and erases the entries
// afterwards.
void cScrollDS::DeleteRow(std::size_t index)
{
    StandCell& cell = m_cells[index];
    if (cell.control != nullptr) {
        cell.control->Release();
        delete cell.control;
        cell.control = nullptr;
    }
}

void cScrollDS::ClearCells()
{
    // Must come first, or the list would be left with pointers to deleted rows.
    m_list.ClearItems();
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        DeleteRow(i);
    }
    m_cells.clear();
    m_rowControls.clear();
}

// Looks at the item id alone: the page and position are ignored, and of several rows with the same
// id the first one goes. An id that is not listed counts as success.
bool cScrollDS::RemoveItem(std::uint32_t itemId, std::uint32_t, std::uint32_t)
{
    const auto it =
        std::find_if(m_cells.begin(), m_cells.end(), [itemId](const StandCell& c) { return c.slot.item_id == itemId; });
    if (it == m_cells.end()) {
        return true;
    }
    if (it->control == nullptr) {
        return false;
    }
    const auto index = std::size_t(it - m_cells.begin());
    m_list.RemoveItem(it->control);
    DeleteRow(index);
    // Both vectors lose the same index. With row 2 of 5 removed, the former row 3 is row 2 in
    // each, so an index kept from before may now name another row.
    m_cells.erase(m_cells.begin() + std::ptrdiff_t(index));
    m_rowControls.erase(m_rowControls.begin() + std::ptrdiff_t(index));
    m_list.UpdateLayout();
    UpdateSlotCountText();
    return true;
}

bool cScrollDS::HitTest(std::int32_t x, std::int32_t y)
{
    if (m_description.IsVisible() && m_description.HitTest(x, y)) {
        return true;
    }
    // Tested apart from the frame, so a tab that sticks out of it still counts as a hit.
    for (cRadioBox& tab : m_tabs) {
        if (tab.HitTest(x, y)) {
            return true;
        }
    }
    return m_frame.HitTest(x, y);
}

cImageBox* cScrollDS::RowIcon(std::int32_t index)
{
    if (index < 0 || std::size_t(index) >= m_rowControls.size()) {
        return nullptr;
    }
    const RowControl& row = m_rowControls[std::size_t(index)];
    // The icon is reached through the typed pointer, because the cell knows its control only as a
    // plain cButton.
    if (row.radio != nullptr) {
        return &row.radio->Icon();
    }
    return row.push != nullptr ? &row.push->Icon() : nullptr;
}

bool cScrollDS::NewRow(std::int32_t& index)
{
    // Both entries are added together before any step that can fail, which keeps the vectors the
    // same length.
    m_cells.push_back(StandCell{});
    m_rowControls.push_back(RowControl{});
    const auto at = std::int32_t(m_cells.size()) - 1;
    cButton* control = nullptr;
    if (m_radioCells) {
        auto* radio = new cIconButton<cRadioBox>;
        // Only row 0 is marked as the start of a group, leaving the later rows to join its choice.
        radio->SetGroupStart(at == 0);
        // The names keep their dark ink whether selected or not.
        radio->SetGreyWhenUnselected(false);
        m_rowControls.back().radio = radio;
        control = radio;
    } else {
        auto* push = new cIconButton<cButton>;
        m_rowControls.back().push = push;
        control = push;
    }
    // From here the cell holds the control, so ClearCells deletes it even if a later step fails.
    m_cells.back().control = control;
    if (!control->Create(m_renderer, 1, 1)) {
        return false;
    }
    // Stays disabled and hidden until AddRow or AddItem has filled the row.
    control->SetEnable(false);
    control->SetVisible(false);
    if (!control->LoadFont(Font(), kRowFontSize)) {
        return false;
    }
    // Plain: an outline around dark letters would only thicken them.
    control->SetTextStyle(kTextPlain);
    control->SetLineSpacing(-3);
    control->SetWordWrap(true);
    cSoundFactory* sounds = HostSounds(m_app);
    if (sounds == nullptr) {
        sounds = Manager().Sounds();
    }
    for (const StandSound& sound : m_cellSounds) {
        // Without a sound device the game runs silent: the row stays, quiet.
        control->SetSound(std::int32_t(sound.state), sound.file, sounds);
    }
    // Written only on success; after a failure the caller's index is unchanged.
    index = at;
    return true;
}

bool cScrollDS::LoadRowIcon(std::int32_t index, const char16_t* icon)
{
    cImageBox* box = RowIcon(index);
    if (box == nullptr) {
        return false;
    }
    box->DeleteExtraLayers();
    // The equip and dye marks are layers over the icon.
    box->SetDrawLayers(true);
    // A missing picture leaves the icon area empty rather than the row out.
    const bool loaded =
        icon != nullptr && box->SetImageFile(0, icon) && box->SetImageFrame(0, true) && box->SizeToImage();
    box->SetVisible(loaded);
    if (!loaded) {
        // An empty icon still gets a size, since SetCellText starts the text at the icon's right
        // edge.
        box->SetSize(64, 64);
    }
    // Centres the icon in its area. With the default area (2, 1, 83, 77) and a 64 by 64 icon, x is
    // 2 + 41 - 32 = 11 and y is 1 + 38 - 32 = 7.
    const std::int32_t x = m_iconX + m_iconWidth / 2 - std::int32_t(box->GetWidth()) / 2;
    const std::int32_t y = m_iconY + m_iconHeight / 2 - std::int32_t(box->GetHeight()) / 2;
    const RowControl& row = m_rowControls[std::size_t(index)];
    return row.radio != nullptr ? row.radio->SetIconOffset(x, y) : row.push->SetIconOffset(x, y);
}

bool cScrollDS::StartRow(const InvenSlot& slot, const char16_t* icon, std::int32_t& index)
{
    // Owners pass positions 0-15; the check comes first so no empty row is left behind.
    if (slot.inven_idx >= std::uint32_t(m_columns * m_rows) || !NewRow(index)) {
        return false;
    }
    // The slot's position was only checked for range; the row's place is the order of adding.
    StandCell& cell = m_cells[std::size_t(index)];
    cell.slot = slot;
    cButton* control = cell.control;
    // The row takes its size from the plate, and SetCellText wraps and centres by that size, so
    // the plate has to come before the text.
    if (!control->SetImageFile(0, kScrollRowImage) || !control->SetImageFrame(0, true) || !control->SizeToImage()) {
        return false;
    }
    // A missing gold plate leaves a selected row on the wooden one.
    if (m_rowControls[std::size_t(index)].radio != nullptr) {
        control->SetImageFile(kSelectedRowFrame, kScrollRowSelectedImage);
        control->SetImageFrame(0, true);
    }
    return LoadRowIcon(index, icon);
}

bool cScrollDS::AddRow(const InvenSlot& slot, const char16_t* icon, const std::u16string& text, bool centred,
                       bool enabled, bool filter, std::int32_t& index)
{
    if (!StartRow(slot, icon, index)) {
        return false;
    }
    cButton* control = m_cells[std::size_t(index)].control;
    // Starts as the new row's index, which stays in use should FindCell leave it untouched.
    std::int32_t textCell = index;
    FindCell(slot.item_id, slot.slot_idx, slot.inven_idx, textCell);
    if (!SetCellText(textCell, text.c_str(), kRowInk, centred)) {
        return false;
    }
    control->SetEnable(enabled);
    control->SetVisible(true);
    // The row joins the list last, so one whose plate, icon or text failed is not listed.
    return ShowRow(slot.slot_idx, index, filter);
}

bool cScrollDS::AddItem(const InvenSlot& slot)
{
    cGameManager* game = &Game();
    ItemInfo item;
    const bool known = game->GetItemInfo(slot.item_id, item, false);
    // An unknown item still gets a row, with an empty name.
    const std::u16string name = known ? std::u16string(item.name) : std::u16string();
    const bool selectable = IsItemSelectable(slot.item_id, slot.slot_idx, slot.inven_idx);
    std::int32_t at = -1;
    if (!StartRow(slot, game->GetItemIconFile(slot.item_id), at)) {
        return false;
    }
    cButton* control = m_cells[std::size_t(at)].control;
    cImageBox* icon = RowIcon(at);
    if (m_inventoryMode) {
        // The image count is the next free index, so the mark is added behind the icon's own
        // picture.
        std::int32_t image = icon->GetImageCount();
        if (icon->AddImageFile(m_equipSprite, &image)) {
            const std::int32_t layer = icon->AddLayer();
            icon->SetLayer(layer, image, true, 0, 0, 0, 0xFFFFFFFFu, 0);
            // The layer is made for unequipped items too, just hidden, and its number is kept in
            // the cell.
            icon->SetLayerVisible(layer, IsEquipped(slot));
            m_cells[std::size_t(at)].equipLayer = layer;
        }
    }
    CostumeItemInfo costume;
    // The order matters: enable_dyeing is read only after GetCostumeItemInfo has filled the
    // struct.
    if (game->IsCostumeItem(slot.item_id) && game->GetCostumeItemInfo(slot.item_id, costume) && costume.enable_dyeing) {
        std::int32_t image = icon->GetImageCount();
        if (icon->AddImageFile(m_colorSprite, &image)) {
            const std::int32_t layer = icon->AddLayer();
            // Takes the slot's own dye colour where the equip mark passes 0xFFFFFFFF.
            icon->SetLayer(layer, image, true, 0, 0, 0, slot.dyeing_color, 0);
            m_cells[std::size_t(at)].colorLayer = layer;
        }
    }
    std::int32_t textCell = at;
    FindCell(slot.item_id, slot.slot_idx, slot.inven_idx, textCell);
    // With counts shown the name is not centred but starts at the top, leaving the bottom line to
    // the count.
    if (!SetCellText(textCell, (name + u"\n").c_str(), kRowInk, !m_countView)) {
        return false;
    }
    if (m_countView) {
        const std::u16string count = u"x" + ToU16(slot.count);
        // Drawn after the name, because SetCellText erases whatever text the row had.
        SetCellSubText(at, count.c_str(), kRowInk, kCountColumn, false);
    }
    control->SetEnable(selectable);
    control->SetVisible(true);
    return ShowRow(slot.slot_idx, at, true);
}

bool cScrollDS::AddEggRow(const EggSellInfo& egg, std::uint32_t page, std::uint32_t position)
{
    std::u16string name;
    Game().GetPetName(egg.type, name);
    std::u16string text = name + u"\n";
    // A price of 0 gets no line, so an egg sold for both gold and cash shows three lines and one
    // with a single price two.
    if (egg.gold > 0) {
        text += std::u16string(TextOf(SocialLook::kTextGold)) + u" : " + FormatThousands(egg.gold) + u"\n";
    }
    if (egg.cash > 0) {
        text += std::u16string(TextOf(SocialLook::kTextCash)) + u" : " + FormatThousands(egg.cash) + u"\n";
    }
    std::int32_t index = -1;
    // The final false adds the row whatever the current tab's mask is.
    return AddRow(InvenSlot{egg.type, 0, 0, 0xFFFFFFFFu, page, position}, SocialLook::kEggIcon, text, true, true, false,
                  index);
}

bool cScrollDS::AddHabitatRow(const HabitatInfo& habitat, std::uint32_t page, std::uint32_t position)
{
    std::u16string text = habitat.habitat_name + u"\n";
    // Prices follow the same rule as on egg rows: one line for each that is above 0.
    if (habitat.gold > 0) {
        text += std::u16string(TextOf(SocialLook::kTextGold)) + u" : " + FormatThousands(habitat.gold) + u"\n";
    }
    if (habitat.cash > 0) {
        text += std::u16string(TextOf(SocialLook::kTextCash)) + u" : " + FormatThousands(habitat.cash) + u"\n";
    }
    std::int32_t index = -1;
    return AddRow(InvenSlot{habitat.id, 0, 0, 0xFFFFFFFFu, page, position}, kHabitatIcon, text, true, true, false,
                  index);
}

bool cScrollDS::AddCashShopRow(const CashShopInfo& row, std::uint32_t page, std::uint32_t position)
{
    // The amount is the row's whole text and is written even when it is 0.
    const std::u16string text = FormatThousands(row.cash) + u" " + TextOf(SocialLook::kTextCash) + u"\n";
    std::int32_t index = -1;
    return AddRow(InvenSlot{row.id, 0, 0, 0xFFFFFFFFu, page, position}, SocialLook::kCashIcon, text, true, true, false,
                  index);
}

bool cScrollDS::AddGoldShopRow(const GoldShopInfo& row, std::uint32_t page, std::uint32_t position)
{
    const std::u16string text = FormatThousands(row.gold) + u" " + TextOf(SocialLook::kTextGold) + u"\n";
    std::int32_t index = -1;
    // These rows have no picture of their own and use the game's default item icon.
    return AddRow(InvenSlot{row.id, 0, 0, 0xFFFFFFFFu, page, position}, Game().GetDefaultItemIconFile(), text, true,
                  true, false, index);
}

// The page is ignored. True means the index was valid, not that the row is listed: a row the
// filter holds back returns true as well.
bool cScrollDS::ShowRow(std::uint32_t, std::int32_t cell, bool filter)
{
    if (cell < 0 || std::size_t(cell) >= m_cells.size()) {
        return false;
    }
    const StandCell& row = m_cells[std::size_t(cell)];
    bool shown = row.control != nullptr;
    if (shown && filter) {
        // Stays 0 when the item cannot be looked up, which matches no tab and keeps the row out.
        std::uint32_t attribute = 0;
        ItemInfo item;
        if (row.slot.item_id == 0) {
            attribute = kEmptyRowAttribute;
        } else if (LookUpItem(row.slot.item_id, item)) {
            attribute = item.attribute;
        }
        // One shared bit is enough: attribute 4 passes a mask of 6 but not one of 2048, which lets
        // the rows with item id 0 through.
        shown = (attribute & m_tabMask) != 0;
    }
    if (shown) {
        m_list.AddItem(row.control);
        m_list.UpdateLayout();
    }
    UpdateSlotCountText();
    return true;
}

bool cScrollDS::SetCellText(std::int32_t index, const char16_t* text, std::uint32_t colour, bool centred)
{
    if (text == nullptr || index < 0 || std::size_t(index) >= m_cells.size()) {
        return false;
    }
    cButton* control = m_cells[std::size_t(index)].control;
    cImageBox* icon = RowIcon(index);
    if (control == nullptr || icon == nullptr) {
        return false;
    }
    const RowControl& row = m_rowControls[std::size_t(index)];
    const std::int32_t iconOffset = row.radio != nullptr ? row.radio->GetIconOffsetX() : row.push->GetIconOffsetX();
    // Leaves a gap of 9 after the icon: one 64 wide at offset 11 gives 11 + 64 + 9 = 84.
    const std::int32_t x = iconOffset + std::int32_t(icon->GetWidth()) + 9;
    // A block taller than its row (a long name wrapped above two prices)
    // steps down until every line shows whole; the row's other texts keep
    // the size.
    const std::int32_t size = control->GetFontSize();
    // The loop below keeps 6 of this height free. In a row 80 high, four lines of 20 need 80, more
    // than 74, so the font shrinks; at a line height of 18 they need 72 and it stops. At
    // kMinLabelFontSize it stops even if the block is still too tall.
    const std::int32_t height = std::int32_t(control->GetHeight());
    for (std::int32_t shown = size;
         shown > kMinLabelFontSize && StandLineCount(*control, x, text) * control->GetLineHeight() > height - 6;) {
        // Set on the control itself, because the line count and line height are measured with its
        // current font and both can change at each step.
        control->SetFontSize(--shown);
    }
    std::int32_t y = 3;
    if (!m_countView || centred) {
        // The whole block is centred; a single line sits as one centred line.
        y = height / 2 - StandLineCount(*control, x, text) * control->GetLineHeight() / 2;
    }
    control->EraseText();
    const bool drawn = control->DrawTextW(x, y, text, colour, true, false);
    // Restored after drawing, whether or not it worked, so that SetCellSubText measures and draws
    // at the row's normal size.
    control->SetFontSize(size);
    return drawn;
}

bool cScrollDS::SetCellSubText(std::int32_t index, const char16_t* text, std::uint32_t colour, std::int32_t columnWidth,
                               bool clear)
{
    if (text == nullptr || index < 0 || std::size_t(index) >= m_cells.size() ||
        m_cells[std::size_t(index)].control == nullptr) {
        return false;
    }
    cButton* control = m_cells[std::size_t(index)].control;
    const std::int32_t width = std::int32_t(control->GetWidth());
    // Centres the text in the column. In a row 300 wide with a column of 57 and a text of 21, x is
    // 243 + 28 - 10 = 261. A wider text sticks out on both sides of the column.
    const std::int32_t x = width - columnWidth + (columnWidth / 2 - control->MeasureText(text) / 2);
    // One pixel above the lower edge: a row 80 high with a line height of 18 gives 61.
    const std::int32_t y = std::int32_t(control->GetHeight()) - control->GetLineHeight() - 1;
    // AddItem passes false for clear, as the name is already drawn on the same control and has to
    // stay.
    return control->DrawTextW(x, y, text, colour, clear, true);
}

} // namespace Lumra
