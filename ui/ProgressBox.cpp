/*
 * Builds a horizontal gauge from eight boxes, three for the fill, three for the trough, a label
 * and its plate, and keeps them aligned. SetValue crops the fill's middle through its draw width,
 * and UpdateLayout then derives the positions from m_x, m_y, the piece sizes and that crop.
 * Setters that change a size, an image or the value run the layout again. Create has to come
 * first, since it creates the boxes the rest work on, and Render and Draw walk them in the order
 * DrawOrder gives.
 */
#include "ui/ProgressBox.h"

#include <algorithm>
#include <cmath>

namespace Lumra {

namespace {

// Both the smallest change SetValue reacts to and the value below which the bar counts as empty.
constexpr float kEmpty = 0.00001f;
constexpr std::uint32_t kBackgroundGrey = 0xFFC0C0C0u;

} // namespace

cProgressBox::~cProgressBox()
{
    Release();
}

// Adding a half before the cast rounds to the nearest pixel: 101 at 0.5 gives 51. Callers pass a
// value of at least 0, as a clearly negative product has no defined conversion to unsigned.
std::uint32_t cProgressBox::Nearest(std::uint32_t width, float value)
{
    return std::uint32_t(float(width) * value + 0.5f);
}

bool cProgressBox::Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height, const char* fontName,
                          std::int32_t fontSize)
{
    for (cImageBox* cap : {&m_mainLeft, &m_mainRight, &m_bgLeft, &m_bgRight, &m_labelPlate}) {
        if (!cap->Create(renderer, 1, 1)) {
            return false;
        }
        // A cap or plate without an image is absent until it gets one.
        cap->SetVisible(false);
    }
    if (!m_mainMiddle.Create(renderer, width, height) || !m_bgMiddle.Create(renderer, width, height) ||
        !m_label.Create(renderer, width, height)) {
        return false;
    }
    for (cImageBox* piece : {&m_bgLeft, &m_bgMiddle, &m_bgRight}) {
        piece->SetColor(kBackgroundGrey);
    }
    // The trough, the fill and the figure's own plate are the ground of the
    // gauge's figure.
    for (cImageBox* piece :
         {&m_mainLeft, &m_mainMiddle, &m_mainRight, &m_bgLeft, &m_bgMiddle, &m_bgRight, &m_labelPlate}) {
        piece->SetPlate(true);
    }
    // Without a font the label still exists, so the loops over the pieces need no special case.
    if (fontName != nullptr) {
        if (!m_label.LoadFont(fontName, fontSize)) {
            return false;
        }
    } else {
        m_label.SetEnable(false);
        m_label.SetVisible(false);
    }
    m_label.SetTextOnly(true);
    // A stored value outside the range keeps SetValue from returning early as unchanged, so it
    // crops the fill and runs the first layout.
    m_value = -1.0f;
    SetValue(1.0f, false);
    return true;
}

bool cProgressBox::ProcessInput(const UIInputEvent* events, int count)
{
    if (!m_enabled) {
        return true;
    }
    for (cUIBoxWithFP* piece : std::initializer_list<cUIBoxWithFP*>{
             &m_mainLeft, &m_mainMiddle, &m_mainRight, &m_bgMiddle, &m_bgLeft, &m_bgRight, &m_labelPlate, &m_label}) {
        if (!piece->ProcessInput(events, count)) {
            return false;
        }
    }
    return true;
}

std::array<cUIBoxWithFP*, 8> cProgressBox::DrawOrder()
{
    // The two orders differ in whether trough or fill goes first; the plate and then the label
    // stay last.
    if (m_backgroundFirst) {
        return {&m_bgLeft, &m_bgMiddle, &m_bgRight, &m_mainLeft, &m_mainRight, &m_mainMiddle, &m_labelPlate, &m_label};
    }
    return {&m_mainLeft, &m_mainRight, &m_mainMiddle, &m_bgLeft, &m_bgMiddle, &m_bgRight, &m_labelPlate, &m_label};
}

bool cProgressBox::Render()
{
    const auto pieces = DrawOrder();
    return !m_visible || std::all_of(pieces.begin(), pieces.end(), [](cUIBoxWithFP* piece) { return piece->Render(); });
}

bool cProgressBox::Draw()
{
    const auto pieces = DrawOrder();
    return !m_visible || std::all_of(pieces.begin(), pieces.end(), [](cUIBoxWithFP* piece) { return piece->Draw(); });
}

bool cProgressBox::Release()
{
    for (cUIBoxWithFP* piece : std::initializer_list<cUIBoxWithFP*>{
             &m_mainLeft, &m_mainMiddle, &m_mainRight, &m_bgMiddle, &m_bgLeft, &m_bgRight, &m_labelPlate, &m_label}) {
        piece->Release();
    }
    return true;
}

bool cProgressBox::SetScale(float sx, float sy)
{
    for (cUIBoxWithFP* piece : std::initializer_list<cUIBoxWithFP*>{
             &m_mainLeft, &m_mainMiddle, &m_mainRight, &m_bgMiddle, &m_bgLeft, &m_bgRight, &m_labelPlate, &m_label}) {
        piece->SetScale(sx, sy);
    }
    return UpdateLayout();
}

bool cProgressBox::SetSize(std::uint32_t width, std::uint32_t height)
{
    for (cUIBoxWithFP* piece :
         std::initializer_list<cUIBoxWithFP*>{&m_mainMiddle, &m_bgMiddle, &m_bgLeft, &m_bgRight, &m_label}) {
        piece->SetSize(width, height);
    }
    // The new width needs a new crop: 200 at 0.25 draws 50 pixels. A value still at its initial -1
    // counts as 0.
    const float value = std::max(m_value, 0.0f);
    m_mainMiddle.SetDrawSize(Nearest(m_mainMiddle.GetWidth(), value), m_mainMiddle.GetHeight());
    return UpdateLayout();
}

bool cProgressBox::SetValue(float value, bool force)
{
    // The test uses the value as passed, before clamping: 1.5 against a stored 1.0 goes on and
    // ends as 1.0 again. `force` redoes the crop and the layout for an unchanged value.
    if (std::fabs(m_value - value) < kEmpty && !force) {
        return true;
    }
    value = value < 0.0f ? 0.0f : value >= 1.0f ? 1.0f : value;
    m_value = value;
    m_mainMiddle.SetDrawSize(Nearest(m_mainMiddle.GetWidth(), value), m_mainMiddle.GetHeight());
    // The caps vanish at an empty bar.
    const bool shown = m_value >= kEmpty;
    for (cImageBox* cap : {&m_mainLeft, &m_mainRight}) {
        if (cap->IsDrawLayers()) {
            cap->SetVisible(shown);
        }
    }
    UpdateLayout();
    return true;
}

// Works from the trough to the fill, then to the caps, the label and the plate, since later steps
// read back positions set by earlier ones.
bool cProgressBox::UpdateLayout()
{
    // A visible left cap pushes its middle to the right: at m_x 10 a cap 6 wide puts the middle at
    // 16 and itself back at 10.
    const std::int32_t bgLeftWidth = m_bgLeft.IsVisible() ? std::int32_t(m_bgLeft.GetWidth()) : 0;
    m_bgMiddle.SetPosition(m_x + bgLeftWidth, m_y);
    // Asks for layers and not for visibility, because an empty bar hides this cap; the fill would
    // otherwise shift sideways on leaving 0.
    const std::int32_t mainLeftWidth = m_mainLeft.IsDrawLayers() ? std::int32_t(m_mainLeft.GetWidth()) : 0;
    std::int32_t bx = m_x, by = m_y;
    // Centres the fill on a visible trough: 120 against 100 wide gives an offset of 60 - 50 = 10.
    // The left caps' widths are added separately, so the middles line up when those caps are
    // equally wide.
    if (m_bgMiddle.IsVisible()) {
        bx = m_x + std::int32_t(m_bgMiddle.GetWidth() / 2) - std::int32_t(m_mainMiddle.GetWidth() / 2);
        by = m_y + std::int32_t(m_bgMiddle.GetHeight() / 2) - std::int32_t(m_mainMiddle.GetHeight() / 2);
    }
    m_mainMiddle.SetPosition(mainLeftWidth + bx, by);
    const std::int32_t mx = m_mainMiddle.GetX(), my = m_mainMiddle.GetY();
    m_mainLeft.SetPosition(mx - std::int32_t(m_mainLeft.GetWidth()), my);
    // The right cap rides on the end of the fill.
    m_mainRight.SetPosition(mx + std::int32_t(m_mainMiddle.GetDrawWidth()), my);
    m_bgLeft.SetPosition(m_bgMiddle.GetX() - std::int32_t(m_bgLeft.GetWidth()), m_bgMiddle.GetY());
    m_bgRight.SetPosition(m_bgMiddle.GetX() + std::int32_t(m_bgMiddle.GetDrawWidth()), m_bgMiddle.GetY());
    // A label taller than the fill (grown to its line) stays centred on it.
    m_label.SetPosition(mx, my + (std::int32_t(m_mainMiddle.GetHeight()) - std::int32_t(m_label.GetHeight())) / 2 -
                                m_labelRise);
    // Centred on the label just placed, so the plate follows m_labelRise as well.
    m_labelPlate.SetPosition(
        m_label.GetX() + (std::int32_t(m_label.GetWidth()) - std::int32_t(m_labelPlate.GetWidth())) / 2,
        m_label.GetY() + (std::int32_t(m_label.GetHeight()) - std::int32_t(m_labelPlate.GetHeight())) / 2);
    return true;
}

// The trough's caps, the plate and the label keep their colours.
bool cProgressBox::SetColor(std::uint32_t argb)
{
    for (cImageBox* piece : {&m_mainLeft, &m_mainRight, &m_mainMiddle, &m_bgMiddle}) {
        piece->SetColor(argb);
    }
    return true;
}

void cProgressBox::SetDepth(std::int32_t depth)
{
    for (cUIBoxWithFP* piece : std::initializer_list<cUIBoxWithFP*>{
             &m_mainLeft, &m_mainMiddle, &m_mainRight, &m_bgMiddle, &m_bgLeft, &m_bgRight, &m_labelPlate, &m_label}) {
        piece->SetDepth(depth);
    }
}

bool cProgressBox::SetMainMiddleImage(std::u16string_view file, std::uint32_t width)
{
    // The result is only returned at the end; a failed load still leaves the bar sized and laid
    // out.
    const bool loaded = m_mainMiddle.SetImageFile(0, file);
    m_mainMiddle.SetVisible(true);
    if (width != 0) {
        m_mainMiddle.SetSize(width, m_mainMiddle.GetHeight());
    }
    const float old = m_value;
    // Out of range again, so that SetValue crops the resized middle instead of returning early.
    m_value = -1.0f;
    SetValue(old, false);
    m_label.SetSize(m_mainMiddle.GetWidth(), m_mainMiddle.GetHeight());
    return loaded;
}

bool cProgressBox::LoadCap(cImageBox& cap, std::u16string_view file, bool untinted)
{
    const bool loaded = cap.SetImageFile(0, file);
    cap.SetVisible(true);
    if (untinted) {
        cap.SetColor(0xFFFFFFFFu);
    }
    UpdateLayout();
    return loaded;
}

bool cProgressBox::SetMainLeftImage(std::u16string_view file)
{
    return LoadCap(m_mainLeft, file, false);
}

bool cProgressBox::SetMainRightImage(std::u16string_view file)
{
    return LoadCap(m_mainRight, file, false);
}

bool cProgressBox::SetBgMiddleImage(std::u16string_view file, std::uint32_t width)
{
    const bool loaded = m_bgMiddle.SetImageFile(0, file);
    m_bgMiddle.SetVisible(true);
    m_bgMiddle.SetColor(0xFFFFFFFFu);
    if (width != 0) {
        m_bgMiddle.SetSize(width, m_bgMiddle.GetHeight());
    }
    UpdateLayout();
    return loaded;
}

bool cProgressBox::SetBgLeftImage(std::u16string_view file)
{
    return LoadCap(m_bgLeft, file, true);
}

bool cProgressBox::SetBgRightImage(std::u16string_view file)
{
    return LoadCap(m_bgRight, file, true);
}

bool cProgressBox::SetLabelPlate(std::u16string_view file, std::uint32_t width)
{
    const bool loaded = m_labelPlate.SetImageFile(0, file);
    m_labelPlate.SetSize(width, m_labelPlate.GetHeight());
    // Follows the label, so a bar made without a font keeps its plate hidden.
    m_labelPlate.SetVisible(m_visible && m_label.IsVisible());
    UpdateLayout();
    return loaded;
}

bool cProgressBox::SetBarWidth(std::uint32_t total)
{
    const auto visibleWidth = [](const cImageBox& cap) { return cap.IsVisible() ? cap.GetWidth() : 0u; };
    // `total` includes the visible caps: 200 with caps of 8 and 8 leaves 184. The arithmetic is
    // unsigned, so a total below the caps' sum would wrap to a huge width.
    const std::uint32_t bgWidth = total - visibleWidth(m_bgLeft) - visibleWidth(m_bgRight);
    m_bgMiddle.SetSize(bgWidth, m_bgMiddle.GetHeight());
    const std::uint32_t mainWidth = total - visibleWidth(m_mainLeft) - visibleWidth(m_mainRight);
    m_mainMiddle.SetSize(mainWidth, m_mainMiddle.GetHeight());
    m_label.SetSize(m_mainMiddle.GetWidth(), m_mainMiddle.GetHeight());
    return UpdateLayout();
}

std::uint32_t cProgressBox::GetWidth() const
{
    return std::max({m_bgMiddle.GetWidth(), m_mainRight.GetWidth(), m_mainMiddle.GetWidth(), m_mainLeft.GetWidth()});
}

std::uint32_t cProgressBox::GetHeight() const
{
    return std::max(
        {m_bgMiddle.GetHeight(), m_mainRight.GetHeight(), m_mainMiddle.GetHeight(), m_mainLeft.GetHeight()});
}

bool cProgressBox::SetVisible(bool show)
{
    const bool empty = m_value < kEmpty;
    for (cImageBox* cap : {&m_mainLeft, &m_mainRight}) {
        // An empty bar keeps its fill caps hidden even when shown; SetValue brings them back once
        // the value reaches kEmpty.
        if (empty) {
            cap->SetVisible(false);
        } else if (cap->IsDrawLayers()) {
            cap->SetVisible(show);
        }
    }
    for (cImageBox* cap : {&m_bgLeft, &m_bgRight}) {
        if (cap->IsDrawLayers()) {
            cap->SetVisible(show);
        }
    }
    m_mainMiddle.SetVisible(show);
    m_bgMiddle.SetVisible(show);
    m_label.SetVisible(show);
    if (m_labelPlate.IsDrawLayers()) {
        m_labelPlate.SetVisible(show);
    }
    m_visible = show;
    return true;
}

bool cProgressBox::SetEnable(bool enable)
{
    for (cUIBoxWithFP* piece : std::initializer_list<cUIBoxWithFP*>{
             &m_mainLeft, &m_mainRight, &m_mainMiddle, &m_bgMiddle, &m_bgLeft, &m_bgRight, &m_labelPlate, &m_label}) {
        // The first refusal ends the loop with m_enabled unchanged, though the pieces before it
        // have already switched.
        if (!piece->SetEnable(enable)) {
            return false;
        }
    }
    m_enabled = enable;
    return true;
}

bool cProgressBox::SetText(std::u16string_view text, std::uint32_t argb)
{
    // A line taller than a thin bar would lose its top and foot to the
    // label's edges: the label grows to the line, centred on the bar.
    if (const std::int32_t line = m_label.GetLineHeight(); line > std::int32_t(m_label.GetHeight())) {
        m_label.SetSize(m_label.GetWidth(), std::uint32_t(line));
        UpdateLayout();
    }
    // Halves are whole pixels: a text 31 wide in a label 100 wide starts at 50 - 15 = 35. Text
    // wider than the label gets a negative x.
    const std::int32_t width = m_label.MeasureText(text);
    const std::int32_t x = std::int32_t(m_label.GetWidth() / 2) - width / 2;
    const std::int32_t y = std::int32_t(m_label.GetHeight() / 2) - m_label.GetLineHeight() / 2;
    return m_label.DrawTextW(x, y, text, argb, true, false);
}

bool cProgressBox::HideBackground()
{
    for (cImageBox* piece : {&m_bgLeft, &m_bgMiddle, &m_bgRight}) {
        piece->SetVisible(false);
    }
    return true;
}

bool cProgressBox::DisableBackground()
{
    for (cImageBox* piece : {&m_bgLeft, &m_bgMiddle, &m_bgRight}) {
        // m_enabled is untouched, so SetEnable(true) turns these back on.
        piece->SetEnable(false);
    }
    return true;
}

} // namespace Lumra
