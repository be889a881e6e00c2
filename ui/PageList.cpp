/*
 * Shows a list of buttons one page at a time inside a frame, with a page box for turning.
 * PageItems cuts the current page out of the full list, and arranging, input and rendering of
 * items work on that slice. The page box holds the page count and the current page, so a change to
 * the items has to update it before ArrangeItems places them. NotifyItems then tells the items
 * whether they are visible. UpdateLayout places everything relative to the frame and follows
 * changes to the frame or to a button image.
 */
#include "ui/PageList.h"

#include "ui/WindowMouse.h"

#include "platform/Window.h"
#include "ui/EmptyNotice.h"
#include "ui/UIManager.h"

#include <algorithm>

namespace Lumra {

namespace {

// Kept free on both sides of the notice: in a frame 300 wide it starts at 16 and wraps at 268.
constexpr std::int32_t kEmptyNoticeMargin = 16;

} // namespace

cPageList::~cPageList()
{
    Release();
}

std::uint32_t cPageList::GetWidth() const
{
    return m_frame.GetLabelWidth();
}

std::uint32_t cPageList::GetHeight() const
{
    return m_frame.GetLabelHeight();
}

bool cPageList::Create(cAPI* window, cRenderer* renderer, std::int32_t frameWidth, std::int32_t frameHeight,
                       const std::string& itemFont, std::int32_t itemFontSize, const std::string& pageFont,
                       std::int32_t pageFontSize)
{
    m_window = window;
    m_renderer = renderer;
    // The 48 is the width of each of the page box's three pieces, not of the whole.
    if (!m_frame.Create(renderer, frameWidth, frameHeight) || !m_pageBox.Create(renderer, 48, pageFont, pageFontSize)) {
        return false;
    }
    m_itemFont = itemFont;
    // Without an item font SetupItem loads none, and SetEmptyText falls back to the page font.
    m_itemFontSize = itemFont.empty() ? 0 : itemFontSize;
    m_pageFont = pageFont;
    return UpdateLayout();
}

bool cPageList::SetFrameImage(const char16_t* file)
{
    m_frame.Release();
    // The result is only kept for now, so that the frame is placed and the layout brought up to
    // date even when the image fails.
    const bool built = m_frame.CreateFromImage(m_renderer, file);
    // A rebuilt frame stands where the list does.
    m_frame.SetPosition(m_x, m_y);
    // UpdateLayout stands left of && so that it is not skipped after a failure.
    return UpdateLayout() && built;
}

bool cPageList::LoadFrame(const char16_t* file, std::int32_t width, std::int32_t height)
{
    m_frame.Release();
    const bool built = m_frame.LoadXML(m_renderer, file, width, height);
    m_frame.SetPosition(m_x, m_y);
    return UpdateLayout() && built;
}

bool cPageList::CreateDecoration()
{
    if (m_decoration != nullptr) {
        return true;
    }
    m_decoration = std::make_unique<cImageBox>();
    if (!m_decoration->Create(m_renderer, 1, 1) || !m_decoration->AddImageFile(kPageListDecoration)) {
        return false;
    }
    return UpdateLayout();
}

bool cPageList::SetPrevButtonImage(std::u16string_view file)
{
    const bool loaded = m_pageBox.PrevButton().SetImageFile(0, file);
    // A new image can change the button's width, and with it where the centred page box starts.
    return UpdateLayout() && loaded;
}

bool cPageList::SetNextButtonImage(std::u16string_view file)
{
    const bool loaded = m_pageBox.NextButton().SetImageFile(0, file);
    return UpdateLayout() && loaded;
}

// The state and file passed in are not read: the sound is kPageButtonSound, played for the pressed
// state.
bool cPageList::SetPrevButtonSound(std::int32_t, std::u16string_view, cSoundFactory* factory)
{
    return m_pageBox.PrevButton().SetSound(kControlPressed, kPageButtonSound, factory);
}

bool cPageList::SetNextButtonSound(std::int32_t, std::u16string_view, cSoundFactory* factory)
{
    return m_pageBox.NextButton().SetSound(kControlPressed, kPageButtonSound, factory);
}

bool cPageList::SetItemImage(std::u16string_view file)
{
    // Stored first, so buttons that SetupItem prepares later get the image as well as those
    // already listed.
    m_itemImages[0] = std::u16string(file);
    for (cButton* item : m_items) {
        if (!item->SetImageFile(0, file)) {
            return false;
        }
    }
    return UpdateLayout();
}

// Gives a button the list's font and images but does not add it; that is left to AddItem. A
// failure returns midway, with the button only partly set up.
bool cPageList::SetupItem(cButton* item)
{
    if (item == nullptr) {
        return false;
    }
    item->Release();
    if (!item->Create(m_renderer, 256, 32)) {
        return false;
    }
    if (!m_itemFont.empty() && !item->LoadFont(m_itemFont, m_itemFontSize)) {
        return false;
    }
    for (std::size_t i = 0; i < m_itemImages.size(); ++i) {
        // An empty name means that no image was chosen for that slot, so the button's own is left
        // alone.
        if (!m_itemImages[i].empty() && !item->SetImageFile(std::int32_t(i), m_itemImages[i])) {
            return false;
        }
    }
    return true;
}

void cPageList::RecountPages()
{
    m_pageBox.SetPageCount(PageCountFor(m_items.size(), PerPage()));
    // PageCountFor gives at least 1, so the upper bound is never negative. When 11 items at 10 a
    // page lose one while page 1 is shown, the count drops to 1 and the page to 0.
    m_pageBox.SetCurrentPage(std::clamp(m_pageBox.GetCurrentPage(), 0, m_pageBox.GetPageCount() - 1));
    m_pageBox.UpdateLabel();
}

std::int32_t cPageList::AddItem(cButton* item)
{
    // 0 means refused, as success returns the new count, which is at least 1. A button listed
    // twice would take two cells while having one position.
    if (item == nullptr || Contains(item)) {
        return 0;
    }
    // The list holds plain pointers and deletes no button, so the owner must keep each one alive
    // while it is listed.
    m_items.push_back(item);
    RecountPages();
    ArrangeItems();
    return std::int32_t(m_items.size());
}

bool cPageList::RemoveItem(cButton* item)
{
    const auto it = std::find(m_items.begin(), m_items.end(), item);
    if (it == m_items.end()) {
        // Removing a button that is not listed counts as success; this covers null, which AddItem
        // never lets in.
        return true;
    }
    item->Reset();
    m_items.erase(it);
    RecountPages();
    ArrangeItems();
    return NotifyItems();
}

bool cPageList::RemoveAllItems()
{
    // The buttons are only forgotten: unlike RemoveItem, this neither resets nor notifies them.
    m_items.clear();
    m_pageBox.ResetPages(1);
    return m_pageBox.UpdateLabel();
}

bool cPageList::Contains(const cButton* item) const
{
    return std::find(m_items.begin(), m_items.end(), item) != m_items.end();
}

bool cPageList::ShowItemPage(const cButton* item)
{
    const auto it = std::find(m_items.begin(), m_items.end(), item);
    const std::int32_t per = PerPage();
    // The check on `per` also guards the division below. With 10 a page, index 23 is on page 2,
    // counted from 0.
    if (it == m_items.end() || per <= 0) {
        return false;
    }
    const std::int32_t page = std::int32_t((it - m_items.begin()) / per);
    m_pageBox.SetCurrentPage(std::clamp(page, 0, m_pageBox.GetPageCount() - 1));
    // The label follows the page it shows.
    m_pageBox.UpdateLabel();
    ArrangeItems();
    return NotifyItems();
}

bool cPageList::SetPageTextColor(std::uint32_t argb)
{
    if (argb == m_pageBox.GetLabelColor()) {
        return true;
    }
    m_pageBox.SetLabelColor(argb);
    return m_pageBox.UpdateLabel();
}

bool cPageList::SetVisible(bool show)
{
    m_frame.SetVisible(show);
    m_pageBox.SetVisible(show);
    m_visible = show;
    return true;
}

bool cPageList::SetEnable(bool enable)
{
    // Affects only ProcessInput; a disabled list is still rendered.
    m_enabled = enable;
    return true;
}

bool cPageList::SetPosition(std::int32_t x, std::int32_t y)
{
    // The frame moves first, because UpdateLayout reads the position back from it.
    m_frame.SetPosition(x, y);
    m_x = x;
    m_y = y;
    return UpdateLayout();
}

bool cPageList::SetColumnCount(std::int32_t columns)
{
    m_columns = columns;
    // Goes back to the first page, whereas SetRowCount stays on the current one as long as it is
    // within the page count.
    m_pageBox.SetCurrentPage(0);
    m_pageBox.UpdateLabel();
    ArrangeItems();
    NotifyItems();
    return UpdateLayout();
}

bool cPageList::SetRowCount(std::int32_t rows)
{
    m_rows = rows;
    m_pageBox.SetCurrentPage(std::clamp(m_pageBox.GetCurrentPage(), 0, std::max(m_pageBox.GetPageCount(), 1) - 1));
    m_pageBox.UpdateLabel();
    ArrangeItems();
    NotifyItems();
    return UpdateLayout();
}

std::vector<cButton*> cPageList::PageItems() const
{
    std::vector<cButton*> page;
    const std::int32_t per = PerPage();
    if (per <= 0) {
        return page;
    }
    // Page 2 at 10 a page covers the indices 20 to 29; with 23 items the loop ends after 22.
    const std::size_t first = std::size_t(m_pageBox.GetCurrentPage()) * std::size_t(per);
    for (std::size_t i = first; i < m_items.size() && i < first + std::size_t(per); ++i) {
        page.push_back(m_items[i]);
    }
    return page;
}

bool cPageList::ProcessInput()
{
    UIInputEvent event;
    int count = 0;
    if (!m_enabled || !ReadWindowMouse(m_window, event, count)) {
        return true;
    }
    // The page box comes before the items, so after a turn the events go to the buttons of the new
    // page.
    if (!m_frame.ProcessInput(&event, count) || !m_pageBox.ProcessInput(&event, count)) {
        return false;
    }
    if (m_decoration != nullptr && !m_decoration->ProcessInput(&event, count)) {
        return false;
    }
    const bool clicked =
        m_pageBox.PrevButton().GetState() == kControlClicked || m_pageBox.NextButton().GetState() == kControlClicked;
    // The wheel is passed over in a frame with a click, or one frame could turn two pages. It also
    // counts only with the pointer over the frame.
    if (!clicked && event.wheel != 0 && m_visible && m_frame.HitTest(event.x, event.y)) {
        m_pageBox.TurnByWheel(event.wheel);
    }
    // Asked again rather than reusing `clicked`, because TurnByWheel marks a button as clicked
    // too. Both kinds of turn thus rearrange and notify the items here.
    if (m_pageBox.PrevButton().GetState() == kControlClicked || m_pageBox.NextButton().GetState() == kControlClicked) {
        ArrangeItems();
        NotifyItems();
    }
    // PageItems returns a copy, so this loop stays valid if an item's handling changes the list,
    // provided the buttons on the page stay alive.
    for (cButton* item : PageItems()) {
        if (!item->ProcessInput(&event, count)) {
            return false;
        }
    }
    return true;
}

bool cPageList::SetEmptyText(std::u16string_view text, bool lightPage)
{
    m_emptyText = std::u16string(text);
    if (m_emptyText.empty()) {
        m_emptyNotice.reset();
        return true;
    }
    const std::string& font = m_itemFont.empty() ? m_pageFont : m_itemFont;
    auto notice =
        MakeEmptyNotice(m_renderer, font, m_frame.GetWidth() - 2 * kEmptyNoticeMargin, m_emptyText, lightPage);
    // Until a new notice has been made, the earlier one stays in use.
    if (notice == nullptr) {
        return false;
    }
    m_emptyNotice = std::move(notice);
    return UpdateLayout();
}

bool cPageList::Render()
{
    if (!m_visible) {
        return true;
    }
    if (!m_frame.Render()) {
        return false;
    }
    if (m_decoration != nullptr && !m_decoration->Render()) {
        return false;
    }
    if (IsEmptyTextShown()) {
        // Over the frame, whatever depth the owner gave it.
        m_emptyNotice->SetDepth(m_frame.GetDepth() + 1);
        if (!m_emptyNotice->Render()) {
            return false;
        }
    }
    if (!m_pageBox.Render()) {
        return false;
    }
    for (cButton* item : PageItems()) {
        if (!item->Render()) {
            return false;
        }
    }
    return true;
}

bool cPageList::Release()
{
    m_frame.Release();
    // Deletes no button, as they belong to the owner. The fonts, item images and grid settings are
    // kept as well.
    m_items.clear();
    m_pageBox.Release();
    m_decoration.reset();
    m_emptyNotice.reset();
    return true;
}

bool cPageList::ArrangeItems()
{
    const std::int32_t fx = m_frame.GetX(), fy = m_frame.GetY();
    // Custom positions apply only when there is exactly one for each column; otherwise the origin,
    // item size and gaps decide.
    const bool custom = !m_customPositions.empty() && std::int32_t(m_customPositions.size()) == m_columns;
    const std::vector<cButton*> page = PageItems();
    std::size_t next = 0;
    // Both loops also end with the last item, so a page that is not full leaves its remaining
    // cells empty.
    for (std::int32_t row = 0; row < m_rows && next < page.size(); ++row) {
        for (std::int32_t column = 0; column < m_columns && next < page.size(); ++column) {
            cButton& item = *page[next++];
            if (custom) {
                const Point& at = m_customPositions[std::size_t(column)];
                item.SetPosition(fx + at.x, fy + at.y);
            } else {
                // With origin 10, width 256 and gap 4, column 2 starts at 10 + 2 * 260 = 530 from
                // the frame. The step uses the item's own size, so the columns line up only when
                // the items are equally wide.
                item.SetPosition(fx + m_itemOriginX + column * (std::int32_t(item.GetWidth()) + m_columnGap),
                                 fy + m_itemOriginY + row * (std::int32_t(item.GetHeight()) + m_rowGap));
            }
        }
    }
    return true;
}

bool cPageList::NotifyItems()
{
    // Three passes over all items, not just the page: the visible ones hear first, and
    // kPageItemHiddenAfter goes out only once every hidden item has had kPageItemHidden.
    for (cButton* item : m_items) {
        if (item->IsVisible()) {
            item->OnNotify(kPageItemShown);
        }
    }
    for (cButton* item : m_items) {
        if (!item->IsVisible()) {
            item->OnNotify(kPageItemHidden);
        }
    }
    for (cButton* item : m_items) {
        if (!item->IsVisible()) {
            item->OnNotify(kPageItemHiddenAfter);
        }
    }
    return true;
}

bool cPageList::UpdateLayout()
{
    ArrangeItems();
    const std::int32_t fx = m_frame.GetX(), fy = m_frame.GetY();
    // A negative width becomes 0 before the cast, which would otherwise turn it into a huge
    // number.
    const std::uint32_t frameWidth = std::uint32_t(std::max(m_frame.GetWidth(), 0));
    const std::int32_t frameHeight = m_frame.GetHeight();
    // Centred across the frame: x 100, width 400 and a page box 144 wide give 100 + 200 - 72 =
    // 228. Its bottom edge lies m_pageBoxOffset below the frame's, so a negative offset lifts it
    // inside.
    m_pageBox.SetPosition(fx + std::int32_t(frameWidth / 2) - std::int32_t(m_pageBox.GetWidth() / 2),
                          fy + frameHeight + m_pageBoxOffset - std::int32_t(m_pageBox.GetHeight()));
    if (m_decoration != nullptr) {
        m_decoration->SetPosition(fx + m_decorationOffsetX, fy + m_decorationOffsetY);
    }
    // With the items starting at 40 in a frame 400 high, the notice is centred on (40 + 400) / 2 =
    // 220.
    if (m_emptyNotice != nullptr) {
        // In the middle of the frame's free part, between its title and the page box.
        m_emptyNotice->SetPosition(fx + kEmptyNoticeMargin,
                                   fy + (m_itemOriginY + frameHeight) / 2 - kEmptyNoticeHeight / 2);
    }
    return true;
}

} // namespace Lumra
