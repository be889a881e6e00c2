#pragma once

#include "client/social/DisplayStand.h"
#include "ui/IconButton.h"
#include "ui/ScrollList.h"

#include <cstdint>
#include <vector>

namespace Lumra {

struct CashShopInfo;
struct EggSellInfo;
struct GoldShopInfo;
struct HabitatInfo;

// The display stand every owner uses: the cells are rows of a vertical
// scroll list, in the order the owner adds them, each an icon button with
// the icon centred in an icon area at its left, a text beside it and, where
// asked, a second text in a column at its right edge. The page buttons exist
// but stay hidden; the current tab filters which item rows the list shows.
class cScrollDS : public cDisplayStand {
public:
    // Exactly one of the two is set: radio rows can be selected (and fill
    // the description panel), push rows only clicked.
    struct RowControl {
        cIconButton<cRadioBox>* radio = nullptr;
        cIconButton<cButton>* push = nullptr;
    };
    static constexpr std::int32_t kListWidth = 303;

    cScrollDS();
    ~cScrollDS() override;

    bool Init(cClientHost* app, cRenderer* renderer, std::int32_t columns, std::int32_t rows, std::int32_t cellX,
              std::int32_t cellY, std::int32_t cellPitch, std::int32_t sixth, const char16_t* frameSprite,
              const char16_t* pageSelected = nullptr, const char16_t* pageUnselected = nullptr,
              const char16_t* equipMark = nullptr, const char16_t* colorMark = nullptr,
              const char16_t* descriptionPanel = nullptr, const char16_t* goldBar = nullptr,
              const char16_t* expandButton = nullptr) override;
    bool Update() override;
    bool Render() override;
    bool Release() override;
    bool UpdateCells(const UIInputEvent* events, int count) override;
    bool RenderCells() override;
    bool SetVisible(bool visible) override;
    bool BuildCells(bool radio) override;
    bool AddItem(const InvenSlot& slot) override;
    bool RemoveItem(std::uint32_t itemId, std::uint32_t page, std::uint32_t position) override;
    bool SetPosition(std::int32_t x, std::int32_t y) override;
    bool SetCellText(std::int32_t index, const char16_t* text, std::uint32_t colour, bool centred) override;
    void ShowPage(std::int32_t page) override;
    void ClearCells() override;
    bool SetPageCount(std::int32_t count) override;
    bool SelectPage(std::int32_t page) override;
    bool OnPageChanged(std::int32_t page) override;
    bool SetTab(std::int32_t tab) override;

    virtual void MarkOpen() { m_closed = false; }
    virtual void MarkClosed() { m_closed = true; }
    virtual bool IsClosed() const { return m_closed; }
    // On the description panel, a tab or the frame.
    virtual bool HitTest(std::int32_t x, std::int32_t y);
    // In a column of `columnWidth` at the row's right edge, on its bottom line.
    virtual bool SetCellSubText(std::int32_t index, const char16_t* text, std::uint32_t colour,
                                std::int32_t columnWidth, bool clear);
    virtual bool AddEggRow(const EggSellInfo& egg, std::uint32_t page, std::uint32_t position);
    virtual bool AddHabitatRow(const HabitatInfo& habitat, std::uint32_t page, std::uint32_t position);
    virtual bool AddCashShopRow(const CashShopInfo& row, std::uint32_t page, std::uint32_t position);
    virtual bool AddGoldShopRow(const GoldShopInfo& row, std::uint32_t page, std::uint32_t position);
    virtual bool NewRow(std::int32_t& index);
    virtual bool ShowRow(std::uint32_t page, std::int32_t cell, bool filter);

    // 303 wide and `height` tall, 45 below the frame's top.
    bool SetListHeight(std::int32_t height);
    void SetIconArea(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
    {
        m_iconX = x;
        m_iconY = y;
        m_iconWidth = width;
        m_iconHeight = height;
    }
    void SetIconX(std::int32_t x) { m_iconX = x; }
    void SetIconWidth(std::int32_t width) { m_iconWidth = width; }

    cScrollList& List() { return m_list; }
    const std::vector<RowControl>& RowControls() const { return m_rowControls; }
    // The icon box of a row; null for an index without a control.
    cImageBox* RowIcon(std::int32_t index);
    std::int32_t GetListX() const { return m_listX; }
    std::int32_t GetListY() const { return m_listY; }

private:
    // The shared steps of every added row: a new row holding `slot`, its
    // background, the icon centred in the icon area and its text.
    bool AddRow(const InvenSlot& slot, const char16_t* icon, const std::u16string& text, bool centred, bool enabled,
                bool filter, std::int32_t& index);
    bool LoadRowIcon(std::int32_t index, const char16_t* icon);
    // A new row at the slot's place with the row picture and this icon.
    bool StartRow(const InvenSlot& slot, const char16_t* icon, std::int32_t& index);
    void DeleteRow(std::size_t index);

    std::vector<RowControl> m_rowControls;
    cScrollList m_list;
    std::int32_t m_listWidth = 1, m_listHeight = 1;
    std::int32_t m_listX = 0, m_listY = 0;
    std::int32_t m_iconX = 2, m_iconY = 1, m_iconWidth = 83, m_iconHeight = 77;
    bool m_closed = true;
};

// The keeper's bag as the gift dialog and the bag panel list it: 4 x 4 icons
// of 66 in the bag window, its rows clicking, the gold bar shown, counts and
// the expand button, titled with the bag's name.
bool InitBagStand(cScrollDS& stand, cClientHost* app, cRenderer* renderer);

} // namespace Lumra
