/*
 * Extends a button with smaller buttons that are addressed by index and share its position,
 * enabling, input and rendering. AddSubButton hands out the index, and the other sub-button calls
 * go through GetSubButton, whose null for a bad index becomes false or 0. The base class still
 * handles the main button: it goes first when rendering, drawing and moving, but last for input.
 * Offsets are stored per sub-button, so that a move of the main button can place them all again.
 */
#include "ui/MultiSelectButton.h"

#include "framework/Text.h"

#include <algorithm>

namespace Lumra {

namespace {

constexpr std::int32_t kSubButtonFontSize = 20;

} // namespace

cMultiSelectButton::cMultiSelectButton() = default;

cMultiSelectButton::~cMultiSelectButton() = default;

// The list keeps ownership. The pointer survives further AddSubButton calls, since growing the
// vector moves only the owning pointers and not the buttons, but it dies with Release.
cButton* cMultiSelectButton::GetSubButton(std::int32_t index) const
{
    if (index < 0 || std::size_t(index) >= m_subButtons.size()) {
        return nullptr;
    }
    return m_subButtons[std::size_t(index)].button.get();
}

bool cMultiSelectButton::AddSubButton(std::int32_t* index)
{
    auto button = std::make_unique<cButton>();
    // Created before it joins the list, so a failure leaves the count, the other indices and the
    // caller's `index` unchanged.
    if (!button->Create(m_renderer, 1, 1)) {
        return false;
    }
    m_subButtons.push_back(SubButton{0, 0, std::move(button)});
    // The new entry is the last one, so the first call yields 0. Indices stay good until Release,
    // as no single entry is ever removed.
    if (index != nullptr) {
        *index = std::int32_t(m_subButtons.size()) - 1;
    }
    return true;
}

bool cMultiSelectButton::SetSubButtonImage(std::int32_t index, std::u16string_view file)
{
    cButton* sub = GetSubButton(index);
    return sub != nullptr && sub->SetImageFile(0, file);
}

bool cMultiSelectButton::SetSubButtonOffset(std::int32_t index, std::int32_t x, std::int32_t y)
{
    cButton* sub = GetSubButton(index);
    if (sub == nullptr) {
        return false;
    }
    SubButton& record = m_subButtons[std::size_t(index)];
    // Recorded before the move, because SetPosition reads it on each later move. With the button
    // at (100, 50), an offset of (8, 4) puts the sub-button at (108, 54).
    record.offsetX = x;
    record.offsetY = y;
    return sub->SetPosition(GetX() + x, GetY() + y);
}

bool cMultiSelectButton::SetSubButtonFont(std::int32_t index, const std::string& fontName)
{
    cButton* sub = GetSubButton(index);
    return sub != nullptr && sub->LoadFont(fontName, kSubButtonFontSize);
}

bool cMultiSelectButton::SetSubButtonText(std::int32_t index, std::int32_t x, std::int32_t y, std::u16string_view text,
                                          std::uint32_t argb)
{
    cButton* sub = GetSubButton(index);
    // The `true` is the replace flag that DrawLabelText passes on from its caller: a new text
    // takes the place of the old one.
    return sub != nullptr && sub->DrawTextW(x, y, text, argb, true, false);
}

std::uint32_t cMultiSelectButton::GetSubButtonWidth(std::int32_t index) const
{
    const cButton* sub = GetSubButton(index);
    return sub != nullptr ? sub->GetWidth() : 0;
}

std::uint32_t cMultiSelectButton::GetSubButtonHeight(std::int32_t index) const
{
    const cButton* sub = GetSubButton(index);
    return sub != nullptr ? sub->GetHeight() : 0;
}

std::int32_t cMultiSelectButton::MeasureSubButtonText(std::int32_t index, std::u16string_view text)
{
    cButton* sub = GetSubButton(index);
    return sub != nullptr ? sub->MeasureText(text) : 0;
}

std::int32_t cMultiSelectButton::GetSubButtonLineHeight(std::int32_t index)
{
    cButton* sub = GetSubButton(index);
    return sub != nullptr ? sub->GetLineHeight() : 0;
}

bool cMultiSelectButton::ProcessInput(const UIInputEvent* events, int count)
{
    if (!IsEnable()) {
        return true;
    }
    bool busy = false;
    // Each sub-button gets the events even when an earlier one is already busy, so that all of
    // them can update their state. Only a failure ends the loop early.
    for (const SubButton& sub : m_subButtons) {
        if (!sub.button->ProcessInput(events, count)) {
            return false;
        }
        // Read after ProcessInput, so it is this frame's state; anything but kControlNormal counts
        // as busy.
        busy = busy || sub.button->GetState() != kControlNormal;
    }
    // A click on a sub-button is not a click on the button under it.
    if (busy) {
        return true;
    }
    return cButton::ProcessInput(events, count);
}

bool cMultiSelectButton::Render()
{
    if (!IsVisible()) {
        return true;
    }
    // When the base button fails, no sub-button is rendered.
    if (!cButton::Render()) {
        return false;
    }
    return std::ranges::all_of(m_subButtons, [](const SubButton& sub) { return sub.button->Render(); });
}

bool cMultiSelectButton::Draw()
{
    if (!IsVisible()) {
        return true;
    }
    if (!cButton::Draw()) {
        return false;
    }
    return std::ranges::all_of(m_subButtons, [](const SubButton& sub) { return sub.button->Draw(); });
}

bool cMultiSelectButton::Release()
{
    const bool ok = cButton::Release();
    // Runs whether or not the base release succeeded, and destroys the sub-buttons; the stored
    // offsets go with them.
    m_subButtons.clear();
    return ok;
}

bool cMultiSelectButton::SetPosition(std::int32_t x, std::int32_t y)
{
    if (!cButton::SetPosition(x, y)) {
        return false;
    }
    for (const SubButton& sub : m_subButtons) {
        // Stops at the first failure, so the sub-buttons after it keep their old place. SetEnable
        // below goes on through all of them instead.
        if (!sub.button->SetPosition(x + sub.offsetX, y + sub.offsetY)) {
            return false;
        }
    }
    return true;
}

bool cMultiSelectButton::SetEnable(bool enabled)
{
    bool ok = cButton::SetEnable(enabled);
    for (const SubButton& sub : m_subButtons) {
        // The call comes before `&& ok`, or one failure would leave the remaining sub-buttons in
        // their old state.
        ok = sub.button->SetEnable(enabled) && ok;
    }
    return ok;
}

bool cMultiSelectButton::SetImageFile(std::int32_t index, std::u16string_view path)
{
    // The index picks one of the main button's own images; a sub-button's image is set through
    // SetSubButtonImage.
    return cButton::SetImageFile(index, path);
}

bool cMultiSelectButton::DrawLabelText(std::int32_t x, std::int32_t y, std::u16string_view text, std::uint32_t argb,
                                       bool replace)
{
    return DrawTextW(x, y, text, argb, replace, false);
}

bool cMultiSelectButton::DrawLabelTextA(std::int32_t x, std::int32_t y, std::string_view text, std::uint32_t argb,
                                        bool replace)
{
    return DrawTextA(x, y, text, argb, replace, false);
}

std::int32_t cMultiSelectButton::MeasureLabelTextA(std::string_view text)
{
    return MeasureTextA(text);
}

std::int32_t cMultiSelectButton::MeasureLabelText(std::u16string_view text)
{
    return MeasureText(text);
}

} // namespace Lumra
