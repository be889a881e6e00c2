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
// and then call UpdateLabel.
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
    // Shows or hides the buttons where they stand, nothing placed anew: for
    // owners that place the buttons apart from the label themselves.
    void SetButtonsShownInPlace(bool shown) { m_buttonsShown = shown; }
    bool AreButtonsShown() const { return m_buttonsShown; }
    // A list of one page for good needs no "1/1".
    void SetLabelShown(bool shown) { m_labelShown = shown; }
    bool IsLabelShown() const { return m_labelShown; }
    // The span of the parts shown, edge pixels included.
    std::uint32_t GetWidth() const;
    std::uint32_t GetHeight() const;
    bool SetVisible(bool show)
    {
        m_visible = show;
        return true;
    }
    bool IsVisible() const { return m_visible; }
    bool SetEnable(bool enable)
    {
        m_enabled = enable;
        return true;
    }
    bool IsEnable() const { return m_enabled; }

    // The page shown (from 0) and the page count; the label shows them at the
    // next UpdateLabel.
    std::int32_t GetCurrentPage() const { return m_currentPage; }
    std::int32_t GetPageCount() const { return m_pageCount; }
    void SetCurrentPage(std::int32_t page) { m_currentPage = page; }
    void SetPageCount(std::int32_t count) { m_pageCount = count; }
    // The first of `count` pages.
    void ResetPages(std::int32_t count)
    {
        m_pageCount = count;
        m_currentPage = 0;
    }
    void SetLabelColor(std::uint32_t argb) { m_labelColor = argb; }
    std::uint32_t GetLabelColor() const { return m_labelColor; }

    cButton& PrevButton() { return m_prev; }
    cButton& NextButton() { return m_next; }
    cStaticText& Label() { return m_label; }
    std::int32_t GetX() const { return m_x; }
    std::int32_t GetY() const { return m_y; }

private:
    // From the first to the last pixel of the label and, while shown, the
    // buttons along one axis; `along` gives a piece's start and length on it.
    std::uint32_t Span(std::pair<std::int64_t, std::int64_t> (*along)(const cUIBoxWithFP&)) const;

    cButton m_prev;
    cButton m_next;
    cStaticText m_label;
    std::int32_t m_x = 0, m_y = 0;
    std::int32_t m_currentPage = 0;
    std::int32_t m_pageCount = 1;
    std::uint32_t m_labelColor = 0xFFDCDCDCu;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_buttonsShown = true;
    bool m_labelShown = true;
};

// The pages that n items fill at `perPage` a page: at least one.
std::int32_t PageCountFor(std::size_t items, std::int32_t perPage);

} // namespace Lumra
