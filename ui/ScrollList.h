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

    std::int32_t m_spacing = 0;
    std::int32_t m_itemOriginX = 0, m_itemOriginY = 0;
    bool m_horizontal = false;
    bool m_reverse = false;

private:
    std::vector<cUIBoxWithFP*> m_items;
    cScrollBar m_scrollBar;
    std::vector<UIInputEvent> m_itemEvents;
};

} // namespace Lumra
