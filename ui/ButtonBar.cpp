/*
 * Keeps the buttons in one flat list and derives their places, enable flags and visibility from
 * the current group, the dock edge and the slot count. UpdateLayout stretches the background along
 * its edge, then ArrangeButtons gives the buttons their rest positions, which SlideStep shifts by
 * the time passed. SwitchGroup starts a slide and ProcessInput carries it on, so a bar that gets
 * no input calls stays in mid-slide. ApplyGroupState settles which buttons are enabled and shown,
 * at the end of a slide or at once when the group stays the same. Create must come before
 * AddButton, which passes the stored renderer on.
 */
#include "ui/ButtonBar.h"

#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "ui/AlarmButton.h"
#include "ui/ScreenBox.h"
#include "ui/TextFit.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace Lumra {

namespace {

const char16_t kAlarmBarLayout[] = u"ResourceFiles/Common/alarm_bar.xml";

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2. A plain cast would cut towards
// zero instead.
std::int32_t Nearest(float value)
{
    return std::int32_t(std::floor(value + 0.5f));
}

} // namespace

cButtonBar::cButtonBar() = default;

// The entries hold plain pointers, so the buttons have to be deleted by hand. After a Release the
// list is already empty and this does nothing.
cButtonBar::~cButtonBar()
{
    RemoveAllButtons();
}

bool cButtonBar::Create(cRenderer* renderer, std::int32_t dockEdge)
{
    // The 128 x 128 is a starting size: UpdateLayout replaces the length along the edge and keeps
    // the other side as the bar's thickness.
    if (!m_background.Create(renderer, 128, 128)) {
        return false;
    }
    m_renderer = renderer;
    m_dock = dockEdge;
    UpdateLayout();
    // On a new bar group 0 is current already, so this settles the state without a slide.
    SwitchGroup(0);
    return true;
}

// False from the background or from a button ends the call at once: later buttons do not get the
// events and a running slide does not advance. A disabled bar returns true and holds its slide as
// well. The slide goes by the clock, so the next full call catches up with the time lost.
bool cButtonBar::ProcessInput(const UIInputEvent* events, int count)
{
    if (!m_enabled) {
        return true;
    }
    if (!m_background.ProcessInput(events, count)) {
        return false;
    }
    for (const Entry& entry : m_entries) {
        if (!entry.button->ProcessInput(events, count)) {
            return false;
        }
    }
    if (m_sliding) {
        SlideStep();
    }
    return true;
}

bool cButtonBar::Render()
{
    if (!m_visible) {
        return true;
    }
    cUIManager& ui = *cSingleTone<cUIManager>::GetInstance();
    // These two flags belong to the shared UI manager, not to the bar. They are set around the
    // bar's own drawing, and being under the dims wins when both are asked for.
    ui.SetQueueUnderCovers(m_underDims);
    ui.SetQueueAboveDims(m_answersOverDims && !m_underDims);
    // The result is kept rather than returned here, so that the flags below are cleared even when
    // a part fails to render. Otherwise whatever is drawn next would inherit them.
    const bool ok = m_background.Render() &&
                    std::ranges::all_of(m_entries, [](const Entry& entry) { return entry.button->Render(); });
    ui.SetQueueUnderCovers(false);
    ui.SetQueueAboveDims(false);
    return ok;
}

bool cButtonBar::Draw()
{
    return m_background.Draw();
}

bool cButtonBar::Release()
{
    RemoveAllButtons();
    return m_background.Release();
}

// Moves the background alone. The buttons follow at the next ArrangeButtons, and UpdateLayout
// replaces a position set here with the docked one.
bool cButtonBar::SetPosition(std::int32_t x, std::int32_t y)
{
    m_x = x;
    m_y = y;
    return m_background.SetPosition(x, y);
}

cButtonBar::Entry* cButtonBar::Find(std::int32_t group, std::int32_t key)
{
    for (Entry& entry : m_entries) {
        if (entry.group == group && entry.key == key) {
            return &entry;
        }
    }
    return nullptr;
}

const cButtonBar::Entry* cButtonBar::Find(std::int32_t group, std::int32_t key) const
{
    // The cast lets both overloads share one search, which changes nothing itself.
    return const_cast<cButtonBar*>(this)->Find(group, key);
}

cAlarmButton* cButtonBar::GetButton(std::int32_t group, std::int32_t key) const
{
    const Entry* entry = Find(group, key);
    return entry != nullptr ? entry->button : nullptr;
}

// Builds the button completely before touching the list, so a failed step returns false with the
// entries as they were. A pair that is already taken gets the new button in the old one's place in
// the list. Wrap, line spacing and alarm style are read now, so they must be set before the call.
bool cButtonBar::AddButton(std::int32_t group, std::int32_t key, std::u16string_view imageFile,
                           const std::string& fontName, std::int32_t fontSize, std::int32_t charWidthScale,
                           std::int32_t charHeightScale)
{
    auto button = std::make_unique<cAlarmButton>();
    if (!button->Create(m_renderer, 1, 1) || !button->AddImageFile(imageFile)) {
        return false;
    }
    if (!fontName.empty()) {
        if (!button->LoadFont(fontName, fontSize)) {
            return false;
        }
        button->SetCharScale(charWidthScale, charHeightScale);
        button->SetWordWrap(m_wrapButtonTexts);
        button->SetLineSpacing(m_lineSpacing);
    }
    // The layout path doubles as the switch for alarms: it is empty until SetAlarmStyle has run,
    // and buttons added before that get none.
    if (!m_alarmLayout.empty()) {
        if (!button->CreateAlarm(m_alarmLayout.c_str(), m_alarmWidth, m_alarmHeight, m_alarmFont, m_alarmFontSize)) {
            return false;
        }
        button->SetAlarmOffset(m_alarmOffsetX, m_alarmOffsetY);
        button->SetAlarmTextStyle(m_alarmTextStyle, m_alarmEffectColor);
    }
    const bool shown = group == m_currentGroup;
    button->SetEnable(shown);
    button->SetVisible(shown);
    // Ownership passes from the unique_ptr to the entry here, after the last step that can return
    // false. The font size is stored as the size from which later label fits start.
    Entry fresh{button.release(), group, key, true, shown, fontSize};
    if (Entry* old = Find(group, key)) {
        delete old->button;
        *old = fresh;
    } else {
        m_entries.push_back(fresh);
    }
    // Switching to the group already current ends a running slide and enables all of that group's
    // buttons, including those turned off earlier by SetButtonEnable or by their default.
    SwitchGroup(m_currentGroup);
    UpdateLayout();
    return true;
}

// The other buttons keep their keys and so their slots, leaving a hole where this one stood. The
// group state is applied anew even if the pair was not found, which also ends a slide.
void cButtonBar::RemoveButton(std::int32_t group, std::int32_t key)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [&](const Entry& e) { return e.group == group && e.key == key; });
    if (it != m_entries.end()) {
        delete it->button;
        m_entries.erase(it);
    }
    SwitchGroup(m_currentGroup);
    UpdateLayout();
}

void cButtonBar::RemoveAllButtons()
{
    for (Entry& entry : m_entries) {
        delete entry.button;
    }
    m_entries.clear();
}

bool cButtonBar::SetButtonText(std::int32_t group, std::int32_t key, std::u16string_view text, float relX, float relY,
                               std::uint32_t argb)
{
    Entry* entry = Find(group, key);
    cAlarmButton* button = entry != nullptr ? entry->button : nullptr;
    if (button == nullptr) {
        return false;
    }
    // The label's plate: the button's width less its rounded ends, and as high
    // as the label's centre lies above the button's bottom edge, twice, less
    // the tab's rim. A label keeps the lines it was written with.
    const std::int32_t w = std::int32_t(button->GetWidth()), h = std::int32_t(button->GetHeight());
    const std::int32_t plateWidth = w - w / 5;
    // With a height of 64 and relY 0.5 the centre lies at 32, so the plate is 2 * (64 - 32) - 4 =
    // 60 high. A lower centre gives a lower plate: relY 0.75 leaves 2 * 16 - 4 = 28.
    const std::int32_t plateHeight = 2 * (h - Nearest(float(h) * relY)) - h / 16;
    if (entry->labelSize > 0 && button->GetFont() != nullptr) {
        const auto lines = std::int32_t(std::count(text.begin(), text.end(), u'\n')) + 1;
        // The fit starts from the size given to AddButton, not from the size the last text ended
        // with, so a short text after a long one is not held to the smaller size.
        FitTextToPlate(*button, text, entry->labelSize, plateWidth, plateHeight, kMinLabelFontSize, lines);
    }
    std::int32_t breaks = 0;
    // Measured after the fit, because the offsets below must match the font the text is drawn in.
    const std::int32_t width = button->MeasureText(text, &breaks);
    const std::int32_t lineHeight = button->GetLineHeight();
    const std::int32_t x = Nearest(float(button->GetWidth()) * relX) - width / 2;
    // Moves up by half a line, then by half a line more for each break, so the whole block is
    // centred. With a line height of 20, one break and the centre at 32, the text starts at 32 -
    // 10 - 10 = 12.
    const std::int32_t y = Nearest(float(button->GetHeight()) * relY) - lineHeight / 2 - (lineHeight * breaks) / 2;
    // Over whatever the label shows already.
    return button->DrawTextW(x, y, text, argb, false, false);
}

bool cButtonBar::SetButtonSound(std::int32_t group, std::int32_t key, std::u16string_view soundFile,
                                cSoundFactory* factory)
{
    cAlarmButton* button = GetButton(group, key);
    return button != nullptr && button->SetSound(kControlPressed, soundFile, factory);
}

bool cButtonBar::SetButtonTextOutline(std::int32_t group, std::int32_t key, std::uint32_t argb)
{
    cAlarmButton* button = GetButton(group, key);
    if (button == nullptr) {
        return false;
    }
    // A whole outline, not a shadow: the labels stand on light plates too.
    button->SetTextStyle(kTextOutline);
    button->SetOutlineColor(argb);
    return true;
}

bool cButtonBar::SetButtonDefaultEnable(std::int32_t group, std::int32_t key, bool enable)
{
    Entry* entry = Find(group, key);
    if (entry == nullptr) {
        return false;
    }
    entry->defaultEnable = enable;
    return true;
}

// Acts at once but does not last: the next ApplyGroupState, run by a slide's end or by adding or
// removing a button, sets the flag again. SetButtonDefaultEnable is the one that outlives a slide.
bool cButtonBar::SetButtonEnable(std::int32_t group, std::int32_t key, bool enable)
{
    cAlarmButton* button = GetButton(group, key);
    return button != nullptr && button->SetEnable(enable);
}

bool cButtonBar::SetButtonAlarmText(std::int32_t group, std::int32_t key, const char16_t* text, std::uint32_t argb)
{
    cAlarmButton* button = GetButton(group, key);
    return button != nullptr && button->SetAlarmText(text, argb);
}

void cButtonBar::EnableGroup(std::int32_t group, bool enable)
{
    for (Entry& entry : m_entries) {
        if (entry.group != group) {
            continue;
        }
        // Swaps the current flag with the remembered one. For an enabled button, disabling stores
        // true and turns it off; enabling then reads that true, stores false and turns it on. The
        // calls must alternate: a second disable would store false and the next enable would leave
        // the button off. Group switches write the same field, so none should come between the two
        // calls.
        const bool old = entry.rememberedEnable;
        entry.rememberedEnable = entry.button->IsEnable();
        entry.button->SetEnable(enable && old);
    }
}

bool cButtonBar::IsButton3Enabled(std::int32_t group) const
{
    const cAlarmButton* button = GetButton(group, 3);
    return button != nullptr && button->IsEnable();
}

std::int32_t cButtonBar::GetButtonCount(std::int32_t group) const
{
    return std::int32_t(
        std::count_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.group == group; }));
}

std::int32_t cButtonBar::GetButtonState(std::int32_t group, std::int32_t key) const
{
    const cAlarmButton* button = GetButton(group, key);
    return button != nullptr ? button->GetState() : kControlReserved;
}

void cButtonBar::SetAlarmStyle(const char* fontName, std::int32_t offsetX, std::int32_t offsetY,
                               std::uint32_t effectArgb)
{
    m_alarmLayout = kAlarmBarLayout;
    m_alarmWidth = 28;
    m_alarmHeight = 26;
    m_alarmOffsetX = offsetX;
    m_alarmOffsetY = offsetY;
    m_alarmFontSize = 15;
    m_alarmTextStyle = kTextShadow;
    m_alarmEffectColor = effectArgb;
    // A null name becomes an empty one, since a std::string must not be assigned from a null
    // pointer.
    m_alarmFont = fontName != nullptr ? fontName : "";
}

// Must run again whenever the background's image, the dock edge or the screen size changes, as
// nothing here watches them.
void cButtonBar::UpdateLayout()
{
    const LogicalSize screen = LogicalScreenSize();
    const auto sw = screen.width, sh = screen.height;
    const std::uint32_t bw = m_background.GetWidth(), bh = m_background.GetHeight();
    switch (m_dock) {
    case kDockLeft:
        m_background.SetSize(bw, sh);
        SetPosition(0, 0);
        break;
    case kDockTop:
        m_background.SetSize(sw, bh);
        SetPosition(0, 0);
        break;
    case kDockRight:
        m_background.SetSize(bw, sh);
        // Both sizes become signed before the subtraction, so a bar thicker than the screen gets a
        // negative position instead of a huge wrapped one.
        SetPosition(std::int32_t(sw) - std::int32_t(bw), 0);
        break;
    default:
        m_background.SetSize(sw, bh);
        SetPosition(0, std::int32_t(sh) - std::int32_t(bh));
        break;
    }
    ArrangeButtons();
}

// Spreads each group on its own: its largest button sets the slot size, so groups of different
// button sizes get different gaps. Positions are computed from scratch, so repeated calls do not
// drift.
void cButtonBar::ArrangeButtons()
{
    std::uint32_t last = 0;
    for (const Entry& entry : m_entries) {
        last = std::max(last, std::uint32_t(entry.group));
    }
    const bool horizontal = IsHorizontal();
    const std::int64_t length = horizontal ? m_background.GetWidth() : m_background.GetHeight();
    // A negative count is treated as zero, which keeps the divisor slots + 1 at one or more.
    const std::int64_t slots = std::max(m_slotCount, 0);
    for (std::uint64_t g = 0; g <= last && !m_entries.empty(); ++g) {
        std::int64_t largest = std::numeric_limits<std::int32_t>::min();
        bool any = false;
        for (const Entry& entry : m_entries) {
            if (std::uint32_t(entry.group) == g) {
                any = true;
                largest =
                    std::max<std::int64_t>(largest, horizontal ? entry.button->GetWidth() : entry.button->GetHeight());
            }
        }
        if (!any) {
            continue;
        }
        // Buttons wider than their share of the bar sit edge to edge rather
        // than being thrown off-screen by a wrapped gap.
        const std::int64_t gap = std::max<std::int64_t>((length - slots * largest) / (slots + 1), 0);
        for (const Entry& entry : m_entries) {
            if (std::uint32_t(entry.group) != g) {
                continue;
            }
            cAlarmButton* b = entry.button;
            // On a bar 1280 long with 5 slots and a largest button of 200, the gap is (1280 -
            // 1000) / 6 = 46. Key 0 then starts at 46, key 1 at 2 * 46 + 200 = 292 and key 4 at 5
            // * 46 + 800 = 1030.
            const std::int64_t along = (entry.key + 1) * gap + entry.key * largest;
            if (horizontal) {
                const std::int64_t y =
                    std::int64_t(m_background.GetHeight() / 2) + m_background.GetY() - std::int64_t(b->GetHeight() / 2);
                b->SetPosition(std::int32_t(along), std::int32_t(y));
            } else {
                const std::int64_t x =
                    std::int64_t(m_background.GetWidth() / 2) + m_background.GetX() - std::int64_t(b->GetWidth() / 2);
                b->SetPosition(std::int32_t(x), std::int32_t(along));
            }
        }
    }
}

// A switch during a slide starts a new one: the group that was coming in becomes the old group and
// leaves from its rest position, and the group before it is hidden.
void cButtonBar::SwitchGroup(std::int32_t group)
{
    const std::int32_t old = m_currentGroup;
    if (group != old) {
        for (Entry& entry : m_entries) {
            entry.rememberedEnable = entry.button->IsEnable();
            entry.button->SetEnable(false);
            entry.button->SetVisible(entry.group == old || entry.group == group);
        }
    }
    m_previousGroup = old;
    m_currentGroup = group;
    UpdateLayout();
    if (group == old) {
        m_sliding = false;
        ApplyGroupState(false);
        return;
    }
    m_sliding = true;
    m_slideStart = timeGetTime();
    // Takes the first step at once, so the new group is moved to the far end before it can be
    // drawn at its rest position.
    SlideStep();
}

void cButtonBar::SlideStep()
{
    // Back to the rest positions first: the shifts below are added to the current position and
    // would pile up from step to step.
    ArrangeButtons();
    // Unsigned subtraction stays right when the millisecond clock wraps round to zero during a
    // slide.
    const std::uint32_t elapsed = timeGetTime() - m_slideStart;
    const float f = std::min(float(elapsed) / float(m_slideTime), 1.0f);
    // At the end nothing needs shifting, since the buttons were just put at their rest positions.
    if (std::fabs(1.0f - f) < 0.00001f) {
        m_sliding = false;
        ApplyGroupState(true);
        return;
    }
    const bool horizontal = IsHorizontal();
    const std::int32_t length = std::int32_t(horizontal ? m_background.GetWidth() : m_background.GetHeight());
    std::int32_t d = std::int32_t(std::floor(float(length) * f + 0.5f));
    std::int32_t s = length;
    // To a higher group the old one leaves towards the start and the new one
    // comes in from the far end; to a lower group the other way round.
    if (m_previousGroup < m_currentGroup) {
        d = -d;
    } else {
        s = -s;
    }
    for (const Entry& entry : m_entries) {
        // Halfway along a bar of 1280 towards a higher group, d is -640 and s is 1280: the old
        // group stands at -640 and the new one at +640 from rest. Towards a lower group both signs
        // turn round.
        const std::int32_t shift = entry.group == m_currentGroup ? s + d : d;
        cAlarmButton* b = entry.button;
        if (horizontal) {
            b->SetPosition(b->GetX() + shift, b->GetY());
        } else {
            b->SetPosition(b->GetX(), b->GetY() + shift);
        }
    }
}

void cButtonBar::ApplyGroupState(bool withDefaults)
{
    for (Entry& entry : m_entries) {
        entry.rememberedEnable = entry.button->IsEnable();
        const bool inGroup = entry.group == m_currentGroup;
        // After a slide the group's buttons take their own defaults; without one they are all
        // enabled. Buttons of other groups are disabled and hidden either way.
        entry.button->SetEnable(withDefaults && inGroup ? entry.defaultEnable : inGroup);
        entry.button->SetVisible(inGroup);
    }
}

} // namespace Lumra
