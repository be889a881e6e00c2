#pragma once

#include "framework/Root.h"
#include "ui/Button.h"
#include "ui/StaticText.h"

#include <cstdint>
#include <utility>
#include <string>

namespace Lumra {

// Previous-page and next-page buttons around a label reading
// "current/total". Owners may set the page count and the current page
// directly and then call UpdateLabel.
class cPageBox : public cRoot {
public:
    cPageBox() = default;
    ~cPageBox() override = default;
    cPageBox(const cPageBox&) = delete;
    cPageBox& operator=(const cPageBox&) = delete;

    bool Create(cRenderer* renderer, std::uint32_t width, const std::string& fontName, std::int32_t fontSize);
    // A click on either button turns the page, never past the first or last.
    bool ProcessInput(const UIInputEvent* events, int count);
    // A wheel turn over the owner's list: one page back (notches away from
    // the user) or on, reported through the button's clicked state as a
    // click is. False when the page is already the first or last.
    bool TurnByWheel(std::int32_t notches);
    bool Render();
    bool Release();
    bool UpdateLabel();
    bool SetPosition(std::int32_t x, std::int32_t y);
    // Without buttons the label stands alone at the position.
    bool SetButtonsShown(bool shown);
    // The span of the parts shown, edge pixels included.
    std::uint32_t GetWidth() const;
    std::uint32_t GetHeight() const;
    bool SetVisible(bool show)
    {
        visible = show;
        return true;
    }
    bool SetEnable(bool enable)
    {
        enabled = enable;
        return true;
    }

    cButton& PrevButton() { return m_prev; }
    cButton& NextButton() { return m_next; }
    cStaticText& Label() { return m_label; }
    std::int32_t GetX() const { return m_x; }
    std::int32_t GetY() const { return m_y; }

    std::int32_t currentPage = 0;
    std::int32_t previousPage = 0;
    std::int32_t pageCount = 1;
    std::uint32_t labelColor = 0xFFDCDCDCu;
    bool visible = true;
    bool enabled = true;
    bool buttonsShown = true;

private:
    // From the first to the last pixel of the label and, while shown, the
    // buttons along one axis; `along` gives a piece's start and length on it.
    std::uint32_t Span(std::pair<std::int64_t, std::int64_t> (*along)(const cUIBoxWithFP&)) const;

    cButton m_prev;
    cButton m_next;
    cStaticText m_label;
    std::int32_t m_x = 0, m_y = 0;
};

// The pages that n items fill at `perPage` a page: at least one.
std::int32_t PageCountFor(std::size_t items, std::int32_t perPage);

} // namespace Lumra
