#pragma once

#include "ui/ScreenBox.h"
#include "ui/ScrollBar.h"

#include <cstdint>
#include <vector>

namespace Lumra {

// A window that lays out boxes one after another and scrolls them by
// dragging, through its own scroll bar.
class cScrollList : public cWindow {
public:
    ~cScrollList() override;

    bool Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height) override;
    bool ProcessInput(const UIInputEvent* events, int count) override;
    bool Release() override;
    bool SetSize(std::uint32_t width, std::uint32_t height) override;
    bool DrawContent() override;

    // The box is not owned; returns the item count, 0 for null.
    virtual std::int32_t AddItem(cUIBoxWithFP* box);
    virtual void UpdateLayout();
    virtual void ResetScroll();
    // Forgets every item (they are not owned) and lays the list out empty.
    void ClearItems();
    // Forgets one item and lays the rest out; false when it is not listed.
    bool RemoveItem(const cUIBoxWithFP* box);

    cScrollBar& GetScrollBar() { return m_scrollBar; }
    const std::vector<cUIBoxWithFP*>& Items() const { return m_items; }
    // Events as the items got them in the last frame.
    const std::vector<UIInputEvent>& ItemEvents() const { return m_itemEvents; }

    // Owners set these, then lay out.
    // The gap between neighbouring items.
    void SetSpacing(std::int32_t spacing) { m_spacing = spacing; }
    std::int32_t GetSpacing() const { return m_spacing; }
    // Where the first item lies from the list's corner.
    void SetItemOrigin(std::int32_t x, std::int32_t y)
    {
        m_itemOriginX = x;
        m_itemOriginY = y;
    }
    std::int32_t GetItemOriginX() const { return m_itemOriginX; }
    std::int32_t GetItemOriginY() const { return m_itemOriginY; }
    // Items in a row rather than a column.
    void SetHorizontal(bool horizontal) { m_horizontal = horizontal; }
    bool IsHorizontal() const { return m_horizontal; }
    // The last item added comes first.
    void SetReverse(bool reverse) { m_reverse = reverse; }
    bool IsReverse() const { return m_reverse; }

private:
    std::int32_t m_spacing = 0;
    std::int32_t m_itemOriginX = 0, m_itemOriginY = 0;
    bool m_horizontal = false;
    bool m_reverse = false;
    std::vector<cUIBoxWithFP*> m_items;
    cScrollBar m_scrollBar;
    std::vector<UIInputEvent> m_itemEvents;
};

} // namespace Lumra
