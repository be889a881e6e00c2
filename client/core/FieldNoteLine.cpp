/*
 * Shows a field's note as a centred label on a plate. The note object decides when it appears or
 * goes and calls back into the two lambdas given by Update, which show or hide plate and label
 * together. Create must succeed before the line is used.
 */
#include "client/core/FieldNoteLine.h"

#include <algorithm>

namespace Lumra {

namespace {
constexpr std::uint32_t kNoteLinePlate = 0xFF3B2314u;
constexpr std::uint32_t kNoteLineInk = 0xFFF7EBD3u;
constexpr std::int32_t kNoteLinePad = 4;
} // namespace

bool cFieldNoteLine::Create(cRenderer* renderer, const std::string& font, std::int32_t size, std::uint32_t width)
{
    // One and a half times the font size plus padding above and below: size 16 gives 24 + 8 = 32.
    const std::uint32_t height = std::uint32_t(size) * 3 / 2 + 2 * kNoteLinePad;
    if (!m_plate.Create(renderer, width, height) || !m_plate.SetColor(kNoteLinePlate) ||
        !m_label.Create(renderer, width, height) || !m_label.LoadFont(font, size)) {
        return false;
    }
    m_label.SetTextOnly(true);
    m_plate.SetVisible(false);
    m_label.SetVisible(false);
    return true;
}

void cFieldNoteLine::SetPosition(std::int32_t x, std::int32_t y)
{
    m_plate.SetPosition(x, y);
    m_label.SetPosition(x, y);
}

void cFieldNoteLine::SetDepth(std::int32_t depth)
{
    m_plate.SetDepth(depth);
    m_label.SetDepth(depth + 1);
}

bool cFieldNoteLine::Update(std::initializer_list<const cEditControl*> fields)
{
    return m_note.Update(
        fields,
        [this](std::u16string_view note) {
            m_plate.SetVisible(true);
            m_label.SetVisible(true);
            const std::int32_t x = (std::int32_t(m_label.GetWidth()) - m_label.MeasureText(note)) / 2;
            // A note wider than the label starts at the left edge, not at a negative x.
            return m_label.DrawTextW(std::max(x, 0), kNoteLinePad, note, kNoteLineInk, true, true);
        },
        [this] {
            Hide();
            return true;
        });
}

void cFieldNoteLine::Hide()
{
    m_note.Reset();
    m_plate.SetVisible(false);
    m_label.SetVisible(false);
}

bool cFieldNoteLine::Render()
{
    // A hidden line counts as a successful frame.
    return !m_plate.IsVisible() || (m_plate.Render() && m_label.Render());
}

bool cFieldNoteLine::Release()
{
    // The plate's result is kept aside so that the label is released even when the plate fails.
    const bool plate = m_plate.Release();
    return m_label.Release() && plate;
}

} // namespace Lumra
