#pragma once

#include "framework/Root.h"
#include "ui/Button.h"
#include "ui/ImageBox.h"
#include "ui/PageBox.h"
#include "ui/ResizingBox.h"
#include "ui/StaticText.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Lumra {

class cAPI;
class cSoundFactory;

// Notifications a page list sends its items after turning a page (through
// cButton::OnNotify): to every shown item, then twice to every hidden one.
constexpr std::uint32_t kPageItemShown = 0x10001u;
constexpr std::uint32_t kPageItemHidden = 0x10002u;
constexpr std::uint32_t kPageItemHiddenAfter = 0x10004u;

// The decoration some page lists show over their frame.
constexpr char16_t kPageListDecoration[] = u"ResourceFiles/PetMenu/habitat_middle_hab_back_deco.lsf";
// The sound of the page buttons, whatever the owner asks for.
constexpr char16_t kPageButtonSound[] = u"ResourceFiles/Sounds/select01.wav";

// A paged grid of item buttons inside a resizing-box frame, with a page box
// at the bottom of the frame. The items belong to the owner; the list only
// places, feeds and draws those of the current page. It takes the frame's
// mouse event from the window itself.
class cPageList : public cRoot {
public:
    struct Point {
        std::int32_t x = 0, y = 0;
    };

    cPageList() = default;
    ~cPageList() override;
    cPageList(const cPageList&) = delete;
    cPageList& operator=(const cPageList&) = delete;

    // The frame's label size.
    virtual std::uint32_t GetWidth() const;
    virtual std::uint32_t GetHeight() const;

    bool Create(cAPI* window, cRenderer* renderer, std::int32_t frameWidth, std::int32_t frameHeight,
                const std::string& itemFont, std::int32_t itemFontSize, const std::string& pageFont,
                std::int32_t pageFontSize);
    bool SetFrameImage(const char16_t* file);
    bool LoadFrame(const char16_t* file, std::int32_t width, std::int32_t height);
    bool CreateDecoration();
    bool SetPrevButtonImage(std::u16string_view file);
    bool SetNextButtonImage(std::u16string_view file);
    bool SetPrevButtonSound(std::int32_t state, std::u16string_view file, cSoundFactory* factory);
    bool SetNextButtonSound(std::int32_t state, std::u16string_view file, cSoundFactory* factory);
    bool SetItemImage(std::u16string_view file);
    // Makes the item a list item: 256 x 32, the list's font and item images.
    bool SetupItem(cButton* item);
    // The item count after adding; 0 when refused (null or already listed).
    std::int32_t AddItem(cButton* item);
    bool RemoveItem(cButton* item);
    bool RemoveAllItems();
    bool Contains(const cButton* item) const;
    bool ShowItemPage(const cButton* item);
    bool SetPageTextColor(std::uint32_t argb);
    // The notice the frame shows while the list holds no item ("No mail yet"
    // and the like); an empty text shows none. `lightPage`: dark ink, for a
    // frame of a light colour.
    bool SetEmptyText(std::u16string_view text, bool lightPage = false);
    const std::u16string& EmptyText() const { return m_emptyText; }
    bool IsEmptyTextShown() const { return m_visible && m_items.empty() && m_emptyNotice != nullptr; }
    cStaticText* EmptyNotice() { return m_emptyNotice.get(); }
    bool SetVisible(bool show);
    bool SetEnable(bool enable);
    bool SetPosition(std::int32_t x, std::int32_t y);
    bool SetColumnCount(std::int32_t columns);
    bool SetRowCount(std::int32_t rows);
    bool ProcessInput();
    bool Render();
    bool Release();
    bool ArrangeItems();
    bool NotifyItems();
    bool UpdateLayout();

    std::int32_t GetCurrentPage() const { return m_pageBox.GetCurrentPage(); }
    std::int32_t GetPageCount() const { return m_pageBox.GetPageCount(); }
    std::int32_t GetRowCount() const { return m_rows; }
    std::int32_t GetColumnCount() const { return m_columns; }
    std::int32_t GetX() const { return m_x; }
    std::int32_t GetY() const { return m_y; }
    bool IsVisible() const { return m_visible; }
    bool IsEnable() const { return m_enabled; }
    const std::vector<cButton*>& Items() const { return m_items; }
    // The items of the current page, in order.
    std::vector<cButton*> PageItems() const;
    cResizingBox& Frame() { return m_frame; }
    cPageBox& PageBox() { return m_pageBox; }
    cImageBox* Decoration() { return m_decoration.get(); }

    // Owners set these, then call UpdateLayout.
    void SetItemOrigin(std::int32_t x, std::int32_t y)
    {
        m_itemOriginX = x;
        m_itemOriginY = y;
    }
    std::int32_t GetItemOriginX() const { return m_itemOriginX; }
    std::int32_t GetItemOriginY() const { return m_itemOriginY; }
    void SetDecorationOffset(std::int32_t x, std::int32_t y)
    {
        m_decorationOffsetX = x;
        m_decorationOffsetY = y;
    }
    std::int32_t GetDecorationOffsetX() const { return m_decorationOffsetX; }
    std::int32_t GetDecorationOffsetY() const { return m_decorationOffsetY; }
    void SetColumnGap(std::int32_t gap) { m_columnGap = gap; }
    std::int32_t GetColumnGap() const { return m_columnGap; }
    void SetRowGap(std::int32_t gap) { m_rowGap = gap; }
    std::int32_t GetRowGap() const { return m_rowGap; }
    // From the frame's bottom edge to the page box's.
    void SetPageBoxOffset(std::int32_t offset) { m_pageBoxOffset = offset; }
    std::int32_t GetPageBoxOffset() const { return m_pageBoxOffset; }
    // Normal, pressed and outside frames of the items set up afterwards; empty: none.
    void SetItemImages(const std::array<std::u16string, 3>& files) { m_itemImages = files; }
    const std::array<std::u16string, 3>& ItemImages() const { return m_itemImages; }
    // Used when their number equals the column count: every row of a page
    // puts its items at these points from the frame's corner.
    void SetCustomPositions(std::vector<Point> positions) { m_customPositions = std::move(positions); }
    const std::vector<Point>& CustomPositions() const { return m_customPositions; }

private:
    std::int32_t PerPage() const { return m_rows * m_columns; }
    void RecountPages();

    cAPI* m_window = nullptr;
    cRenderer* m_renderer = nullptr;
    cResizingBox m_frame;
    std::unique_ptr<cImageBox> m_decoration;
    std::unique_ptr<cStaticText> m_emptyNotice;
    std::u16string m_emptyText;
    std::string m_pageFont;
    std::vector<cButton*> m_items;
    cPageBox m_pageBox;
    std::int32_t m_x = 0, m_y = 0;
    std::int32_t m_rows = 5, m_columns = 1;
    std::string m_itemFont;
    std::int32_t m_itemFontSize = 0;
    bool m_visible = true;
    bool m_enabled = true;
    std::int32_t m_itemOriginX = 0, m_itemOriginY = 0;
    std::int32_t m_decorationOffsetX = 0, m_decorationOffsetY = 0;
    std::int32_t m_columnGap = 2, m_rowGap = 2;
    std::int32_t m_pageBoxOffset = -8;
    std::array<std::u16string, 3> m_itemImages;
    std::vector<Point> m_customPositions;
};

} // namespace Lumra
