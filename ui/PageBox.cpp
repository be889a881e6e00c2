/*
 * Runs a pager: it counts pages, turns button clicks and wheel notches into page changes, and lays
 * out a label between two buttons. Create has to come first, as it makes the three parts, starts
 * at a single page and places them. A turn changes the current page, redraws the label and leaves
 * a button in its clicked state, by which an owner can tell that it happened. Pages count from 0
 * inside and from 1 on the label.
 */
#include "ui/PageBox.h"

#include "ui/UIManager.h"

#include <algorithm>
#include <charconv>

namespace Lumra {

std::int32_t PageCountFor(std::size_t items, std::int32_t perPage)
{
    if (perPage <= 0) {
        return 1;
    }
    const std::size_t per = std::size_t(perPage);
    // Rounds up: 21 items at 10 a page give 2 + 1 = 3 pages, 20 give 2. No items give 0, which the
    // line below lifts to 1.
    const std::size_t pages = items / per + (items % per != 0 ? 1 : 0);
    return std::max<std::int32_t>(1, std::int32_t(std::min<std::size_t>(pages, 0x7FFFFFFF)));
}

bool cPageBox::Create(cRenderer* renderer, std::uint32_t width, const std::string& fontName, std::int32_t fontSize)
{
    if (!m_prev.Create(renderer, width, 32) || !m_next.Create(renderer, width, 32) ||
        !m_label.Create(renderer, width, 32) || !m_label.LoadFont(fontName, fontSize)) {
        return false;
    }
    m_label.SetTextOnly(true);
    // Comes before UpdateLabel, which prints these numbers, here "1/1".
    ResetPages(1);
    if (!UpdateLabel()) {
        return false;
    }
    return SetPosition(0, 0);
}

bool cPageBox::ProcessInput(const UIInputEvent* events, int count)
{
    if (!m_enabled) {
        return true;
    }
    if (m_buttonsShown && (!m_prev.ProcessInput(events, count) || !m_next.ProcessInput(events, count))) {
        return false;
    }
    if (!m_label.ProcessInput(events, count)) {
        return false;
    }
    std::int32_t step = 0;
    if (m_prev.GetState() == kControlClicked) {
        step = -1;
    } else if (m_next.GetState() == kControlClicked) {
        step = 1;
    } else {
        return true;
    }
    // std::clamp needs a lower bound no greater than the upper one, hence the max. On page 0 a
    // click on the previous button gives -1 and is held at 0.
    m_currentPage = std::clamp(m_currentPage + step, 0, std::max(m_pageCount, 1) - 1);
    return UpdateLabel();
}

bool cPageBox::TurnByWheel(std::int32_t notches)
{
    // Only the sign counts: 3 notches still turn one page. 0 gets a step here too but is refused
    // below.
    const std::int32_t step = notches > 0 ? -1 : 1;
    const std::int32_t next = std::clamp(m_currentPage + step, 0, std::max(m_pageCount, 1) - 1);
    if (!m_enabled || !m_buttonsShown || notches == 0 || next == m_currentPage) {
        return false;
    }
    (step < 0 ? m_prev : m_next).SetState(kControlClicked);
    m_currentPage = next;
    return UpdateLabel();
}

bool cPageBox::Render()
{
    if (!m_visible) {
        return true;
    }
    if (m_buttonsShown && (!m_prev.Render() || !m_next.Render())) {
        return false;
    }
    return !m_labelShown || m_label.Render();
}

bool cPageBox::Release()
{
    const bool prev = m_prev.Release();
    const bool next = m_next.Release();
    // The label's release stands first, so it runs even when a button failed.
    return m_label.Release() && prev && next;
}

bool cPageBox::UpdateLabel()
{
    char digits[32];
    // Each number takes at most 11 characters, sign included, so both and the slash fit into the
    // 32.
    char* end = std::to_chars(digits, digits + 12, m_currentPage + 1).ptr;
    *end++ = '/';
    end = std::to_chars(end, digits + sizeof(digits), m_pageCount).ptr;
    const std::string_view text(digits, std::size_t(end - digits));
    const std::int32_t width = m_label.MeasureTextA(text);
    // Signed, so a text wider than the label starts left of it: width 48 and text 60 give 24 - 30
    // = -6.
    const std::int32_t x = std::int32_t(m_label.GetWidth() / 2) - width / 2;
    const std::int32_t y = std::int32_t(m_label.GetHeight() / 2) - m_label.GetLineHeight() / 2;
    return m_label.DrawTextA(x, y, text, m_labelColor, true, true);
}

bool cPageBox::SetPosition(std::int32_t x, std::int32_t y)
{
    m_x = x;
    m_y = y;
    if (!m_buttonsShown) {
        return m_label.SetPosition(x, y);
    }
    // The order matters, since the next button is placed from the label's new x. At x = 100 with
    // pieces 48 wide, they start at 100, 148 and 196.
    return m_prev.SetPosition(x, y) && m_label.SetPosition(x + std::int32_t(m_prev.GetWidth()), y) &&
           m_next.SetPosition(m_label.GetX() + std::int32_t(m_label.GetWidth()), y);
}

bool cPageBox::SetButtonsShown(bool shown)
{
    m_buttonsShown = shown;
    return SetPosition(m_x, m_y);
}

std::uint32_t cPageBox::GetWidth() const
{
    return Span([](const cUIBoxWithFP& piece) {
        return std::pair<std::int64_t, std::int64_t>(piece.GetX(), piece.GetWidth());
    });
}

std::uint32_t cPageBox::GetHeight() const
{
    return Span([](const cUIBoxWithFP& piece) {
        return std::pair<std::int64_t, std::int64_t>(piece.GetY(), piece.GetHeight());
    });
}

std::uint32_t cPageBox::Span(std::pair<std::int64_t, std::int64_t> (*along)(const cUIBoxWithFP&)) const
{
    auto [first, length] = along(m_label);
    // The last pixel is inclusive: start 100 and length 48 end at 147, hence the + 1 in the
    // result.
    std::int64_t low = first, high = first + length - 1;
    if (m_buttonsShown) {
        for (const cButton* button : {&m_prev, &m_next}) {
            const auto [start, size] = along(*button);
            low = std::min(low, start);
            high = std::max(high, start + size - 1);
        }
    }
    return std::uint32_t(std::max<std::int64_t>(0, high - low + 1));
}

} // namespace Lumra
