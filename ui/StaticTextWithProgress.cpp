/*
 * Stacks progress bars under a static text and handles text, bars and mark as one box. Create has
 * to come first, because each bar is created with the renderer the box then holds. SetPosition
 * does the layout: it starts below the text's own height and moves down bar by bar, while the mark
 * shares the box's origin. GetWidth and GetHeight add the bars to the text's size, so the layout
 * asks the base class for the bare text box.
 */
#include "ui/StaticTextWithProgress.h"

#include "ui/QuestBar.h"

#include <algorithm>

namespace Lumra {

namespace {

constexpr char16_t kMark[] = u"ResourceFiles/Quest/quest_mark.lsf";
constexpr std::uint32_t kProgressBarHeight = 24;
constexpr std::int32_t kBarFontSize = 11;

// The widest (tallest) of a bar's fill pieces and background middle.
std::uint32_t Largest(cProgressBox& bar, bool width)
{
    std::uint32_t largest = 0;
    for (cImageBox* piece : {&bar.MainLeft(), &bar.MainMiddle(), &bar.MainRight(), &bar.BgMiddle()}) {
        largest = std::max(largest, width ? piece->GetWidth() : piece->GetHeight());
    }
    return largest;
}

} // namespace

cStaticTextWithProgress::~cStaticTextWithProgress() = default;

bool cStaticTextWithProgress::Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height)
{
    if (!cStaticText::Create(renderer, width, height) || !m_mark.Create(renderer, width, height)) {
        return false;
    }
    // The mark has no picture yet, so it stays disabled and hidden until LoadMark.
    m_mark.SetEnable(false);
    m_mark.SetVisible(false);
    return true;
}

bool cStaticTextWithProgress::LoadMark()
{
    const bool loaded = m_mark.SetImageFile(0, kMark);
    // The mark takes over the box's state as it is at this moment, whether or not the image
    // loaded.
    m_mark.SetEnable(IsEnable());
    m_mark.SetVisible(IsVisible());
    return loaded;
}

bool cStaticTextWithProgress::AddProgressBar(std::uint32_t width, const std::string& fontName,
                                             std::uint32_t labelOutlineColor)
{
    auto& bar = *m_bars.emplace_back(std::make_unique<cProgressBox>());
    if (!bar.Create(m_renderer, width, kProgressBarHeight, fontName.c_str(), kBarFontSize) ||
        !DressQuestBar(bar, width)) {
        return false;
    }
    bar.BgLeft().SetColor(0xFFFFFFFFu);
    bar.SetBackgroundFirst(true);
    bar.SetBarWidth(width);
    bar.Label().SetTextStyle(kTextOutline);
    bar.Label().SetOutlineColor(labelOutlineColor);
    // Setting the same position again reruns the stacking loop, which gives the new bar its place.
    return SetPosition(GetX(), GetY());
}

bool cStaticTextWithProgress::SetProgress(std::size_t index, float fraction)
{
    return index < m_bars.size() && m_bars[index]->SetValue(fraction, false);
}

bool cStaticTextWithProgress::SetProgressText(std::size_t index, std::u16string_view text, std::uint32_t argb)
{
    return index < m_bars.size() && m_bars[index]->SetText(text, argb);
}

bool cStaticTextWithProgress::SetPosition(std::int32_t x, std::int32_t y)
{
    if (!cStaticText::SetPosition(x, y)) {
        return false;
    }
    // With the box at 100, 50, a 200 x 40 text and a 120 x 24 bar, the bar lands at x = 100 + 100
    // - 60 = 140, y = 90, and the next one at y = 114.
    const std::int32_t ownWidth = std::int32_t(cStaticText::GetWidth());
    std::int32_t n = std::int32_t(cStaticText::GetHeight());
    for (const auto& bar : m_bars) {
        bar->SetPosition(x + ownWidth / 2 - std::int32_t(bar->GetWidth()) / 2, y + n);
        n += std::int32_t(bar->GetHeight());
    }
    return m_mark.SetPosition(x, y);
}

std::uint32_t cStaticTextWithProgress::GetWidth() const
{
    std::uint32_t width = cStaticText::GetWidth();
    for (const auto& bar : m_bars) {
        width += Largest(*bar, true);
    }
    return width;
}

std::uint32_t cStaticTextWithProgress::GetHeight() const
{
    std::uint32_t height = cStaticText::GetHeight();
    for (const auto& bar : m_bars) {
        height += Largest(*bar, false);
    }
    return height;
}

bool cStaticTextWithProgress::ProcessInput(const UIInputEvent* events, int count)
{
    if (!IsEnable()) {
        return true;
    }
    if (IsMovable()) {
        OnDrag(events, count);
    }
    return m_mark.ProcessInput(events, count);
}

bool cStaticTextWithProgress::Draw()
{
    if (!cStaticText::Draw()) {
        return false;
    }
    // The bars have a visibility of their own, so a hidden box must stop here or they would still
    // be drawn.
    if (!IsVisible()) {
        return true;
    }
    for (const auto& bar : m_bars) {
        if (!bar->Draw()) {
            return false;
        }
    }
    return m_mark.Draw();
}

bool cStaticTextWithProgress::Release()
{
    // Clearing m_bars destroys the bars, so pointers got from GetProgressBar are invalid
    // afterwards.
    cStaticText::Release();
    m_mark.Release();
    m_bars.clear();
    return true;
}

} // namespace Lumra
