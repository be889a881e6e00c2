/*
 * Joins a face button, a dimming box and a list of item buttons into one control. The dimming's
 * visibility is the open flag: Open and Close set it, and IsOpen, SetVisible and SetEnable go by
 * it. ProcessInput feeds the parts first and then reads their states to decide whether to open,
 * choose or close, leaving the outcome in m_result. The list holds bare pointers to buttons owned
 * by m_itemButtons, so it is released before they are destroyed.
 */
#include "ui/ComboBox.h"

#include "ui/ScreenBox.h"

#include <algorithm>

namespace Lumra {

namespace {

constexpr std::uint32_t kDimmingColor = 0xC8000000u;
constexpr std::int32_t kItemFontSize = 19;
constexpr std::int32_t kItemSpacing = 12;
const char16_t kItemSound[] = u"ResourceFiles/Sounds/normal_btn.wav";

// Top-left pen position that centres a text on a box (unsigned halves).
std::int32_t CentreOffset(std::uint32_t box, std::int32_t extent)
{
    // Each half is cut before the subtraction and then made signed, so a text wider than its box
    // starts left of it: box 40 and text 60 give 20 - 30 = -10.
    return std::int32_t(box / 2u) - std::int32_t(std::uint32_t(extent) / 2u);
}

} // namespace

cComboBox::cComboBox() = default;

cComboBox::~cComboBox()
{
    // The list refers to the item buttons: it lets go of them first.
    m_list.Release();
    m_itemButtons.clear();
}

bool cComboBox::Create(cRenderer* renderer, std::uint32_t listWidth, std::uint32_t listHeight)
{
    if (!cButton::Create(renderer, 64, 32)) {
        return false;
    }
    if (!m_list.Create(renderer, listWidth, listHeight)) {
        return false;
    }
    // The box starts closed, so neither the list nor the dimming may show or take clicks yet.
    m_list.SetEnable(false);
    m_list.SetVisible(false);
    const LogicalSize screen = LogicalScreenSize();
    if (!m_dimming.Create(renderer, screen.width, screen.height)) {
        return false;
    }
    m_dimming.SetColor(kDimmingColor);
    // Labels and notices beneath, whatever their depth, stay under the dim.
    m_dimming.SetCovering(true);
    m_dimming.SetEnable(false);
    m_dimming.SetVisible(false);
    PlaceList();
    return true;
}

bool cComboBox::Release()
{
    // The result reports the face's release alone; the other parts are let go whatever it was.
    const bool ok = cButton::Release();
    m_list.Release();
    m_itemButtons.clear();
    m_dimming.Release();
    m_texts.clear();
    m_selection = -1;
    m_result = kComboNothing;
    return ok;
}

bool cComboBox::SetItems(std::u16string_view faceImage, const std::string& faceFont, std::int32_t faceFontSize,
                         std::uint32_t faceTextColor, std::int32_t faceTextStyle, std::uint32_t faceEffectColor,
                         const std::vector<std::u16string>& items, std::uint32_t listHeight, const char16_t* itemImage,
                         const char* itemFont, std::uint32_t itemTextColor, std::uint32_t itemEffectColor)
{
    // Checked before anything is changed, so a call without image or font leaves the old items in
    // place.
    if (itemImage == nullptr || itemFont == nullptr) {
        return false;
    }
    if (!SetImageFile(0, faceImage) || !LoadFont(faceFont, faceFontSize)) {
        return false;
    }
    SetTextStyle(faceTextStyle);
    SetOutlineColor(faceEffectColor);

    // The list must not keep pointers to the buttons about to go.
    m_list.Release();
    m_itemButtons.clear();
    // The width of 1 is a placeholder until the widest item is known. Heights below 1 are raised
    // to 1.
    if (!m_list.Create(m_renderer, 1, std::max(listHeight, 1u))) {
        return false;
    }
    std::uint32_t widest = 1;
    for (const std::u16string& text : items) {
        auto item = std::make_unique<cButton>();
        // Image and font come before the text, because the centring below needs the button's final
        // size and the font's measures.
        if (!item->Create(m_renderer, 1, 1) || !item->AddImageFile(itemImage) ||
            !item->LoadFont(itemFont, kItemFontSize)) {
            return false;
        }
        // Rows under an outlined face are outlined too: light letters on the
        // rows' own plates need the rim to read.
        item->SetTextStyle(faceTextStyle == kTextOutline ? kTextOutline : kTextShadow);
        item->SetOutlineColor(itemEffectColor);
        const std::int32_t x = CentreOffset(item->GetWidth(), item->MeasureText(text));
        const std::int32_t y = CentreOffset(item->GetHeight(), item->GetLineHeight());
        if (!item->DrawTextW(x, y, text, itemTextColor, true, true)) {
            return false;
        }
        widest = std::max(widest, item->GetWidth());
        m_itemButtons.push_back(std::move(item));
    }
    m_list.SetSize(widest, std::max(listHeight, 1u));
    m_list.SetSpacing(kItemSpacing);
    for (const auto& item : m_itemButtons) {
        m_list.AddItem(item.get());
    }
    m_texts = items;
    m_faceTextColor = faceTextColor;
    // Close comes before the visibility is set again below, so the new list stays hidden.
    // PlaceList needs the final list size, and SetSelection the new texts.
    Close();
    PlaceList();
    SetSelection(-1);
    return SetVisible(IsVisible());
}

bool cComboBox::SetSelection(std::int32_t index)
{
    const std::int32_t last = std::int32_t(m_texts.size()) - 1;
    // With three items, 7 becomes 2 and -5 becomes -1. With no items last is -1, so any index
    // selects nothing. The result is left alone: a selection made by the owner is not reported as
    // a change.
    m_selection = index < -1 ? -1 : std::min(index, last);
    if (m_selection < 0) {
        return EraseText();
    }
    const std::u16string& text = m_texts[std::size_t(m_selection)];
    const std::int32_t x = CentreOffset(GetWidth(), MeasureText(text));
    const std::int32_t y = CentreOffset(GetHeight(), GetLineHeight());
    return DrawTextW(x, y, text, m_faceTextColor, true, true);
}

// Reaches the item buttons that exist now. SetItems makes new ones, so the sound has to be set
// again after it.
bool cComboBox::SetItemSound(std::int32_t, std::u16string_view, cSoundFactory* factory)
{
    for (const auto& item : m_itemButtons) {
        if (!item->SetSound(kControlPressed, kItemSound, factory)) {
            return false;
        }
    }
    return true;
}

bool cComboBox::ProcessInput(const UIInputEvent* events, int count)
{
    // An open box has its face disabled by Open, so the face gets no events while the list is up.
    if (IsEnable() && !cButton::ProcessInput(events, count)) {
        return false;
    }
    if (!m_list.ProcessInput(events, count) || !m_dimming.ProcessInput(events, count)) {
        return false;
    }
    m_result = kComboNothing;
    // Tested before the face's click is handled, so the release that opens the box is not also
    // taken for one beside the list.
    if (IsOpen()) {
        for (int i = 0; events != nullptr && i < count; ++i) {
            const UIInputEvent& e = events[i];
            if (e.code == kMouseLeftReleased && m_dimming.HitTest(e.x, e.y) && !m_list.HitTest(e.x, e.y)) {
                Close();
                m_result = kComboClosed;
                return true;
            }
        }
        for (std::size_t i = 0; i < m_itemButtons.size(); ++i) {
            if (m_itemButtons[i]->GetState() == kControlClicked) {
                // Compared before SetSelection overwrites the old index. Choosing the item already
                // selected therefore counts as closed, not changed.
                m_result = std::int32_t(i) == m_selection ? kComboClosed : kComboChanged;
                SetSelection(std::int32_t(i));
                Close();
                break;
            }
        }
        return true;
    }
    if (GetState() == kControlClicked) {
        Open();
        m_result = kComboOpened;
    }
    return true;
}

void cComboBox::Open()
{
    // Calls the base version, since the box's own SetEnable would switch the list as well.
    cButton::SetEnable(false);
    m_dimming.SetEnable(true);
    m_dimming.SetVisible(true);
    m_list.SetEnable(true);
    m_list.SetVisible(IsVisible());
}

void cComboBox::CloseList()
{
    // A closed box keeps its last result. For an open one the result set here lasts until
    // ProcessInput clears it.
    if (IsOpen()) {
        Close();
        m_result = kComboClosed;
    }
}

// Leaves m_result to the callers, because SetItems also closes the box and has nothing to report.
// The face is enabled even if it was disabled before.
void cComboBox::Close()
{
    cButton::SetEnable(true);
    m_dimming.SetEnable(false);
    m_dimming.SetVisible(false);
    m_list.SetEnable(false);
    m_list.SetVisible(false);
}

bool cComboBox::Render()
{
    // Hiding an open box also hides its dimming and list, yet it still counts as open and shows
    // them again when made visible.
    if (!IsVisible()) {
        return true;
    }
    // The list goes over the dimming, the dimming over the face.
    return cButton::Render() && m_dimming.Render() && m_list.Render();
}

bool cComboBox::SetPosition(std::int32_t x, std::int32_t y)
{
    if (!cButton::SetPosition(x, y)) {
        return false;
    }
    PlaceList();
    return true;
}

// Depends on the list's size, so it must follow each resize. On a screen of 1280 x 720 a list of
// 300 x 400 goes to 490, 160. Moving the face does not move the list away from the middle.
void cComboBox::PlaceList()
{
    const LogicalSize screen = LogicalScreenSize();
    m_list.SetPosition(std::int32_t(screen.width / 2u) - std::int32_t(m_list.GetWidth() / 2u),
                       std::int32_t(screen.height / 2u) - std::int32_t(m_list.GetHeight() / 2u));
}

bool cComboBox::SetVisible(bool visible)
{
    cButton::SetVisible(visible);
    // The dimming is read but not switched here: hiding it would turn an open box into a closed
    // one.
    return m_list.SetVisible(visible && m_dimming.IsVisible());
}

bool cComboBox::SetEnable(bool enabled)
{
    const bool ok = cButton::SetEnable(enabled);
    // A closed list is hidden: it must not take clicks meant for what lies
    // under it.
    return m_list.SetEnable(enabled && IsOpen()) && ok;
}

} // namespace Lumra
