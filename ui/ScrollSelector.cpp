/*
 * Slides a row of the caller's buttons until one rests at the screen's centre at full scale. Each
 * frame ProcessInput reads the mouse; a release chooses a target item or the selected one, then
 * SnapStep, or a drag, moves the row through Scroll, which calls Rescale. Rescale derives scales
 * from the distance to the centre and may change m_selected, while m_settled lags behind until the
 * new item is full size or two places away. Create must precede InitSound, which uses its sound
 * factory.
 */
#include "ui/ScrollSelector.h"

#include "framework/GameClock.h"
#include "sound/Sound.h"
#include "sound/SoundCore.h"
#include "ui/Button.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Lumra {

namespace {

constexpr char16_t kMoveSound[] = u"ResourceFiles/Sounds/normal_btn.wav";
constexpr float kSelectorEpsilon = 0.00001f;
// In milliseconds. A long stall counts as 32, so at 1.5 pixels per millisecond a step towards a
// target is at most 48 pixels.
constexpr std::int32_t kMaxFrameDelta = 32;
// A rescale pass moves neighbours, which moves their scales; the row settles
// in a few passes, the cap only guards against float ping-pong.
constexpr int kMaxRescalePasses = 32;

bool Near(float a, float b, float epsilon = kSelectorEpsilon)
{
    return std::fabs(a - b) < epsilon;
}

} // namespace

// Defined here, where cSound is a complete type, because the unique_ptr member needs that to
// delete it.
cScrollSelector::cScrollSelector() = default;

cScrollSelector::~cScrollSelector()
{
    Release();
}

bool cScrollSelector::Create(std::uint32_t screenWidth, std::uint32_t screenHeight, cSoundFactory* sounds,
                             std::int32_t mode)
{
    m_width = screenWidth;
    m_height = screenHeight;
    m_sounds = sounds;
    m_mode = mode;
    m_lastFrameTime = timeGetTime();
    m_frameDelta = 0;
    return true;
}

bool cScrollSelector::InitSound(std::int32_t)
{
    m_moveSound = std::make_unique<cSound>();
    return m_moveSound->Load(m_sounds, kMoveSound, kSoundEffect);
}

bool cScrollSelector::AddItem(cButton* button)
{
    if (button == nullptr) {
        return false;
    }
    if (std::find(m_items.begin(), m_items.end(), button) != m_items.end()) {
        return true;
    }
    // Stays hidden until Select lays the row out, which it does only in kModeCarousel.
    button->SetVisible(false);
    button->SetEnable(false);
    // The side items fade to show which one is chosen; their labels (a
    // price) still read on the faded picture.
    button->SetTextDims(false);
    m_items.push_back(button);
    // Select returns early at -1, so the first item needs a valid index before the call below
    // picks the middle one.
    if (m_selected == -1) {
        m_selected = 0;
    }
    Select(-1);
    return true;
}

float cScrollSelector::Centre(std::size_t index) const
{
    const cButton* item = m_items[index];
    return item->GetXf() + item->GetWidthF() / 2.0f;
}

void cScrollSelector::LayOutAround(float centreX)
{
    const auto sel = std::size_t(m_selected);
    const float screenBottom = float(m_height);
    cButton* middle = m_items[sel];
    // With centreX 400, a middle width of 100, a gap of 10 and a left neighbour 80 wide, the
    // middle starts at 350, the left one at 260 and the right one at 460.
    const float middleX = centreX - middle->GetWidthF() / 2.0f;
    middle->SetPositionF(middleX, screenBottom - middle->GetHeightF());
    float edge = middleX;
    for (std::size_t i = sel; i-- > 0;) {
        cButton* item = m_items[i];
        const float x = edge - m_gap - item->GetWidthF();
        item->SetPositionF(x, screenBottom - item->GetHeightF());
        edge = x;
    }
    edge = middleX + std::trunc(middle->GetWidthF());
    for (std::size_t i = sel + 1; i < m_items.size(); ++i) {
        cButton* item = m_items[i];
        const float x = edge + m_gap;
        item->SetPositionF(x, screenBottom - item->GetHeightF());
        edge = x + item->GetWidthF();
    }
}

bool cScrollSelector::Select(std::int32_t index)
{
    if (m_mode != kModeCarousel || m_selected == -1 || m_items.empty()) {
        return true;
    }
    for (cButton* item : m_items) {
        item->SetScale(1.0f, 1.0f);
    }
    const auto count = std::int32_t(m_items.size());
    // An index out of range picks the middle, the left one of two: 5 items give 2, 4 give 1.
    m_selected = (index >= 0 && index < count) ? index : count / 2 - 1 + count % 2;
    m_settled = m_selected;
    LayOutAround(float(m_width / 2));
    for (cButton* item : m_items) {
        item->SetEnable(true);
        item->SetVisible(true);
    }
    Rescale();
    return true;
}

void cScrollSelector::Rescale()
{
    // A width below 2 would make half zero and the division below invalid.
    if (m_mode != kModeCarousel || m_selected < 0 || m_items.empty() || m_width < 2) {
        return;
    }
    const float half = float(m_width / 2);
    for (int pass = 0; pass < kMaxRescalePasses; ++pass) {
        std::vector<float> closeness(m_items.size());
        std::int32_t best = m_selected;
        float bestCloseness = m_items[std::size_t(m_selected)]->GetScaleX();
        const float selectedScale = bestCloseness;
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            // Is 1 at the centre, 0 at a screen edge and negative beyond: with half 400, a centre
            // at 300 gives 0.75.
            const float m = 1.0f - std::fabs(half - Centre(i)) / half;
            closeness[i] = m;
            if (m > bestCloseness) {
                best = std::int32_t(i);
                bestCloseness = m;
            } else if (std::int32_t(i) < m_selected && std::fabs(m - selectedScale) < 0.001f && !m_nudging) {
                // Two items equally near: nudge the row a pixel so one wins
                // (once; a nudge inside a nudge rescales as it stands).
                m_nudging = true;
                Scroll(1.0f, false);
                m_nudging = false;
                return;
            }
        }
        m_selected = best;
        bool anyChanged = false;
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            cButton* item = m_items[i];
            const float scale = std::clamp(closeness[i], m_minScale, m_maxScale);
            if (scale != item->GetScaleX()) {
                item->SetScale(scale, scale);
                item->SetEnable(false);
                anyChanged = true;
            }
        }
        cButton* chosen = m_items[std::size_t(m_selected)];
        // Removes rounding error so that the exact comparison with m_maxScale below can succeed.
        if (Near(chosen->GetScaleX(), m_maxScale) && chosen->GetScaleX() != m_maxScale) {
            chosen->SetScale(m_maxScale, m_maxScale);
        }
        if (!anyChanged) {
            break;
        }
        // New sizes shift the neighbours' centres, so another pass measures them again.
        LayOutAround(Centre(std::size_t(m_selected)));
    }
    cButton* chosen = m_items[std::size_t(m_selected)];
    const bool full = chosen->GetScaleX() == m_maxScale;
    chosen->SetEnable(full);
    // From settled item 2, item 3 below full size leaves m_settled alone, but item 4 updates it at
    // once.
    if (!full && std::abs(m_selected - m_settled) < 2) {
        return;
    }
    // On the way to a clicked or flung target the items passed stay silent; only the target can
    // sound.
    if ((m_snapMode || m_target == m_selected) && m_selected != m_indexAtPress && m_moveSound &&
        m_selected != m_settled) {
        m_moveSound->Stop();
        m_moveSound->Play();
    }
    m_settled = m_selected;
}

void cScrollSelector::FinishSnap()
{
    // Rescale may still change m_selected, so it must run before the comparison below.
    Rescale();
    m_snapping = false;
    // Reported once, in the frame the row comes to rest on a new item.
    m_changed = m_selected != m_indexAtPress;
}

void cScrollSelector::Scroll(float dx, bool forced)
{
    if ((!m_pressed && !forced) || m_mode != kModeCarousel || m_items.empty()) {
        return;
    }
    const auto last = std::int32_t(m_items.size()) - 1;
    // The end items stop at the far screen edge while they are selected.
    if (dx > 0.0f && m_selected == 0 && Near(m_items.front()->GetScaleX(), m_minScale)) {
        const float centre = Centre(0);
        if (centre + dx > float(m_width)) {
            // A centre at 780 on an 800 wide screen turns a dx of 50 into 20.
            dx = float(m_width) - centre;
        }
    } else if (dx < 0.0f && m_selected == last && Near(m_items.back()->GetScaleX(), m_minScale)) {
        const float centre = Centre(std::size_t(last));
        if (centre + dx < 0.0f) {
            dx = -centre;
        }
    }
    if (std::fabs(dx) > kSelectorEpsilon) {
        for (cButton* item : m_items) {
            item->SetPositionF(item->GetXf() + dx, item->GetYf());
        }
        Rescale();
    }
}

std::int32_t cScrollSelector::ItemAt(std::int32_t x, std::int32_t y) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->IsVisible() && m_items[i]->HitTest(x, y)) {
            return std::int32_t(i);
        }
    }
    return -1;
}

void cScrollSelector::HandleMouse(const UIInputEvent* events, int count)
{
    if (events == nullptr || count <= 0) {
        return;
    }
    const UIInputEvent& event = events[0];
    if (event.code == kMouseLeftPressed) {
        m_lastX = m_pressX = event.x;
        m_lastY = m_pressY = event.y;
        // The item last settled is the reference for both m_changed and the move sound.
        m_indexAtPress = m_settled;
        m_pressed = true;
        m_pressedItem = ItemAt(event.x, event.y);
        m_pressTime = timeGetTime();
    } else if (event.code == kMouseLeftReleased && m_pressed) {
        HandleRelease(event.x, event.y);
    } else if (event.code == kMouseNone) {
        // Ends the press without HandleRelease, so no snap starts.
        m_pressed = false;
    }
}

void cScrollSelector::HandleRelease(std::int32_t x, std::int32_t y)
{
    // The button is up whatever happens next; a glide in progress goes on.
    m_pressed = false;
    if (m_snapping) {
        return;
    }
    const auto count = std::int32_t(m_items.size());
    const std::int32_t moved = std::abs(m_pressX - x);
    const std::int32_t hit = ItemAt(x, y);
    // A click must be released on the item it began on; only horizontal travel counts against the
    // threshold.
    if (hit >= 0 && moved <= m_dragThreshold && hit == m_pressedItem && hit != m_selected && hit != m_settled) {
        m_target = std::clamp(m_settled + (hit - m_selected), 0, count - 1);
        m_travelRight = m_selected < hit;
        m_snapMode = false;
        m_snapping = true;
        return;
    }
    if (moved <= m_dragThreshold) {
        m_snapping = false;
        return;
    }
    // Unsigned subtraction stays right when the timer wraps.
    const std::uint32_t elapsed = timeGetTime() - m_pressTime;
    if (elapsed < std::uint32_t(m_flingWindow) && m_width > 0) {
        // Moving 400 pixels on an 800 wide screen in 100 of 400 ms gives 0.5 * 1.6 * 0.75 = 0.6,
        // which with 6 items is 3 steps.
        const float speed = float(moved) / float(m_width) * 1.6f * (1.0f - float(elapsed) / float(m_flingWindow));
        const auto n = std::int32_t(std::floor(float(count - 1) * speed + 0.5f));
        const std::int32_t step = std::max(n, 1);
        if (x < m_pressX && m_selected != count - 1) {
            m_target = std::min(m_settled + step, count - 1);
            m_travelRight = true;
            m_snapMode = false;
            m_snapping = true;
            return;
        }
        if (x > m_pressX && m_selected != 0) {
            m_target = std::max(m_settled - step, 0);
            m_travelRight = false;
            m_snapMode = false;
            m_snapping = true;
            return;
        }
    }
    // Slow drags, and flings past an end item, settle on whichever item is selected.
    m_snapMode = true;
    m_snapping = true;
}

void cScrollSelector::SnapStep()
{
    const float c = float(m_width / 2);
    const float dt = float(m_frameDelta);
    if (!m_snapMode) {
        const auto t = std::size_t(std::clamp(m_target, 0, std::int32_t(m_items.size()) - 1));
        const float l = Centre(t);
        const bool atFull = Near(m_items[t]->GetScaleX(), 1.0f);
        // The target has passed the centre: move the row straight back by the overshoot and leave
        // the finish to a later frame.
        if (m_travelRight ? c > l : c < l) {
            Scroll(c - l, true);
            return;
        }
        if (Near(l, c) && atFull) {
            FinishSnap();
            return;
        }
        // Travelling to a higher index moves the row left: 16 ms gives -24 pixels.
        float e = dt * 1.5f * (m_travelRight ? -1.0f : 1.0f);
        if (std::int32_t(t) == m_selected) {
            // Once the target is selected the step is cut to the distance left, so -24 becomes -10
            // when 10 pixels remain.
            e = m_travelRight ? std::max(e, c - l) : std::min(e, c - l);
        }
        Scroll(e, true);
        return;
    }
    cButton* chosen = m_items[std::size_t(m_selected)];
    const float h = Centre(std::size_t(m_selected));
    if (Near(chosen->GetScaleX(), 1.0f) && std::fabs(h - c) <= kSelectorEpsilon) {
        FinishSnap();
        return;
    }
    float step = c > h ? dt : -2.0f * dt;
    // At 390 with the centre at 400, a step of 16 is cut to 10.
    if ((c > h && h + step >= c) || (c <= h && h + step <= c)) {
        step = c - h;
    }
    // A frame without elapsed time also has a zero step, so dt must be positive before it counts
    // as arrival.
    if (std::fabs(step) <= kSelectorEpsilon && dt > 0.0f) {
        // At the centre but not yet at full size: one last rescale ends it.
        FinishSnap();
        return;
    }
    Scroll(step, true);
    // Rescale inside Scroll can enable this item; it is disabled again while the row moves, and
    // the Rescale in FinishSnap decides at rest.
    chosen->SetEnable(false);
}

bool cScrollSelector::ProcessInput(const UIInputEvent* events, int count)
{
    if (!m_enabled) {
        return true;
    }
    const std::uint32_t now = timeGetTime();
    m_frameDelta = std::min(std::int32_t(now - m_lastFrameTime), kMaxFrameDelta);
    m_frameDelta = std::max(m_frameDelta, 0);
    // Owners see the change until the next call made with the button up.
    if (m_changed && !m_pressed) {
        m_changed = false;
    }
    for (cButton* item : m_items) {
        if (!item->ProcessInput(events, count)) {
            return false;
        }
    }
    // A move sound that did not load is reported, but the row still moves.
    const bool result = !(m_moveSound && m_moveSound->Get() == nullptr);
    HandleMouse(events, count);
    if (!m_items.empty()) {
        if (m_snapping) {
            SnapStep();
        }
        if (events != nullptr && count > 0 && !m_snapping && std::abs(m_pressX - events[0].x) >= m_dragThreshold) {
            // m_lastX follows the pointer while pressed, so crossing the threshold moves the row
            // by the last frame's travel, not by the whole distance.
            Scroll(float(events[0].x - m_lastX), false);
        }
    }
    if (m_pressed && events != nullptr && count > 0) {
        m_lastX = events[0].x;
        m_lastY = events[0].y;
    }
    m_lastFrameTime = now;
    return result;
}

bool cScrollSelector::Render()
{
    if (!m_visible) {
        return true;
    }
    for (cButton* item : m_items) {
        if (!item->Render()) {
            return false;
        }
    }
    return true;
}

void cScrollSelector::Clear()
{
    // Undoes AddItem's setting while the pointers are still held.
    for (cButton* item : m_items) {
        item->SetTextDims(true);
    }
    m_items.clear();
    m_selected = -1;
    m_target = 0;
    m_settled = 0;
    m_changed = false;
    m_indexAtPress = 0;
    m_pressed = false;
    m_snapping = false;
    m_pressedItem = -1;
}

bool cScrollSelector::Release()
{
    // Unlike Clear, this does not touch the buttons, so their owner may have destroyed them
    // already.
    m_items.clear();
    m_moveSound.reset();
    return true;
}

} // namespace Lumra
