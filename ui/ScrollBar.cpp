/*
 * Scrolls an area by drag, flick and wheel, and shows the place with two thin thumbs that fade in
 * and out. Each offset runs from 0 at the start of the contents down to minus the range, which is
 * content size less box size; drags and glides may overshoot it for a while. ProcessInput drives
 * everything from the first event of each call: press, drag and release set the state, and Animate
 * then steps the glide and after it the spring-back. UpdateThumb must follow any change of offset,
 * position or size, because the thumbs are placed in the box's own coordinate space.
 */
#include "ui/ScrollBar.h"

#include "framework/GameClock.h"
#include "framework/SingleTone.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Lumra {

namespace {

constexpr std::uint32_t kThumbLong = 18;
constexpr std::uint32_t kThumbShort = 4;
// Alpha zero with full white, so fading has to change only the top byte.
constexpr std::uint32_t kTransparentWhite = 0x00FFFFFFu;
// In pixels; it sets both the drag resistance and how far out a glide may run before it is
// stopped.
constexpr float kOverscroll = 80.0f;
// This and the next two times are in milliseconds, as timeGetTime counts.
constexpr std::uint32_t kGlideTime = 1500;
constexpr std::uint32_t kBounceTime = 150;
constexpr std::uint32_t kFlickTime = 300;
constexpr float kMaxGlideVelocity = 8.0f;
// Pixels per unit of wheel movement: two units move the contents 96 pixels.
constexpr std::int32_t kWheelStep = 48;

std::uint32_t Elapsed(std::uint32_t since)
{
    // The cast back to 32 bits keeps the difference right when the tick counter wraps: since
    // 4294967290 and now 10 gives 16.
    return std::uint32_t(std::int64_t(timeGetTime()) - std::int64_t(since));
}

// The drag resistance: full inside the range, fading to nothing 80 pixels out.
float DragFactor(std::int32_t offset, std::int32_t range)
{
    float overshoot = 0.0f;
    if (offset > 0) {
        overshoot = float(offset);
    } else if (-offset > range) {
        overshoot = float(-offset - range);
    }
    // At offset 20 the factor is 1 - 20 / 80 = 0.75; at -130 with a range of 100 the overshoot is
    // 30 and the factor 0.625.
    return 1.0f - std::min(overshoot / kOverscroll, 1.0f);
}

bool OutOfRangeBy(std::int32_t offset, std::int32_t range, float by)
{
    // Strictly beyond: with range 100 and by 80, -181 counts as out and -180 does not.
    return float(offset) > by || float(-offset - range) > by;
}

// Spring-back of one axis; true while it is still out of range.
bool Bounce(std::int32_t& offset, float start, std::int32_t range, float p)
{
    if (offset > 0) {
        // The position comes from the fixed start and p, not from the last step, so uneven frames
        // do not change the path.
        offset = std::int32_t(std::floor(start * (1.0f - p) + 0.5f));
    } else if (-offset > range) {
        const float end = float(-range);
        // Moves from start to the far end: start -160 with range 100 and p 0.5 gives -130.
        offset = std::int32_t(std::floor(start + (end - start) * p + 0.5f));
    } else {
        return false;
    }
    // Tested after rounding, so an axis can finish slightly before p reaches 1.
    return offset > 0 || -offset > range;
}

} // namespace

cScrollBar::~cScrollBar()
{
    cScrollBar::Release();
}

bool cScrollBar::Create(cRenderer* renderer, std::uint32_t width, std::uint32_t height)
{
    if (!cImageBox::Create(renderer, width, height)) {
        return false;
    }
    if (!m_horizontalThumb.Create(renderer, kThumbLong, kThumbShort) ||
        !m_verticalThumb.Create(renderer, kThumbShort, kThumbLong)) {
        return false;
    }
    m_horizontalThumb.SetColor(kTransparentWhite);
    m_verticalThumb.SetColor(kTransparentWhite);
    // The bar itself is never queued: only its thumbs show.
    SetColor(kTransparentWhite);
    // Hides both thumbs and zeroes the offsets before UpdateThumb computes their places.
    ResetScroll();
    UpdateThumb();
    return true;
}

bool cScrollBar::Release()
{
    m_horizontalThumb.Release();
    m_verticalThumb.Release();
    return cImageBox::Release();
}

bool cScrollBar::Render()
{
    if (IsVisible()) {
        cImageBox::Render();
        m_horizontalThumb.Render();
        m_verticalThumb.Render();
    }
    return true;
}

bool cScrollBar::Draw()
{
    const bool ok = cImageBox::Draw();
    m_horizontalThumb.Draw();
    m_verticalThumb.Draw();
    return ok;
}

bool cScrollBar::SetPosition(std::int32_t x, std::int32_t y)
{
    const bool ok = cImageBox::SetPosition(x, y);
    // The thumbs do not move with the box by themselves, so each move or resize places them again.
    UpdateThumb();
    return ok;
}

bool cScrollBar::SetPositionF(float x, float y)
{
    const bool ok = cImageBox::SetPositionF(x, y);
    UpdateThumb();
    return ok;
}

bool cScrollBar::SetSize(std::uint32_t width, std::uint32_t height)
{
    const bool ok = cImageBox::SetSize(width, height);
    UpdateThumb();
    return ok;
}

std::int32_t cScrollBar::RangeX() const
{
    // Content 500 in a box of 300 gives 200. Content that fits gives 0, never a negative range.
    return std::max(m_contentWidth - std::int32_t(GetWidth()), 0);
}

std::int32_t cScrollBar::RangeY() const
{
    return std::max(m_contentHeight - std::int32_t(GetHeight()), 0);
}

void cScrollBar::ResetScroll()
{
    m_offsetX = m_offsetY = 0;
    m_horizontalThumb.SetVisible(false);
    m_verticalThumb.SetVisible(false);
    m_pressed = false;
    m_thumbAlpha = 0;
    m_bouncing = m_moved = m_gliding = false;
}

namespace {

// How far along its free track a thumb stands for a scroll offset (0 to
// -range) into a range of at least one pixel.
std::int32_t ScrollBarThumbPlace(std::int32_t freeTrack, std::int32_t offset, std::int32_t range)
{
    // The clamp holds the thumb on its track while the contents overshoot, and 64 bits keep the
    // product from overflowing. A free track of 282, offset -50 and range 200 give 14100 / 200 =
    // 70.
    return std::int32_t(std::int64_t(freeTrack) * std::clamp(-offset, 0, range) / range);
}

} // namespace

// Places the thumbs and hides those with nothing to scroll, but never shows one; callers make a
// thumb visible first.
void cScrollBar::UpdateThumb()
{
    const std::int32_t x = GetX(), y = GetY();
    const std::int32_t width = std::int32_t(GetWidth()), height = std::int32_t(GetHeight());
    const std::int32_t rangeX = RangeX();
    // Besides hiding the thumb, this keeps a zero range out of the division in
    // ScrollBarThumbPlace.
    if (rangeX < 1) {
        m_horizontalThumb.SetVisible(false);
    } else {
        const std::int32_t thumbW = std::int32_t(m_horizontalThumb.GetWidth());
        m_horizontalThumb.SetPosition(x + ScrollBarThumbPlace(width - thumbW, m_offsetX, rangeX),
                                      y + height - std::int32_t(m_horizontalThumb.GetHeight()) - 2);
    }
    const std::int32_t rangeY = RangeY();
    if (rangeY < 1) {
        m_verticalThumb.SetVisible(false);
    } else {
        const std::int32_t thumbH = std::int32_t(m_verticalThumb.GetHeight());
        m_verticalThumb.SetPosition(x + width - std::int32_t(m_verticalThumb.GetWidth()) - 2,
                                    y + ScrollBarThumbPlace(height - thumbH, m_offsetY, rangeY));
    }
}

bool cScrollBar::ProcessInput(const UIInputEvent* events, int count)
{
    if (!m_enabled) {
        return true;
    }
    if (m_movable && !OnDrag(events, count)) {
        return false;
    }
    if (!m_horizontalThumb.ProcessInput(events, count) || !m_verticalThumb.ProcessInput(events, count)) {
        return false;
    }
    // Without an event only the fade advances; glide and spring-back need a call that brings one.
    if (events == nullptr || count <= 0) {
        FadeThumbs();
        return true;
    }
    const InputEvent& event = events[0];
    // The wheel is ignored while the button is held, so it cannot shift the contents under a drag.
    if (event.wheel != 0 && !m_pressed && HitTest(event.x, event.y)) {
        ScrollByWheel(event.wheel);
    }
    if (event.code == kMouseLeftPressed && HitTest(event.x, event.y)) {
        m_pressed = true;
        // A press catches moving contents where they stand.
        m_scrollDragging = m_bouncing = m_gliding = false;
        m_horizontalThumb.SetVisible(true);
        m_verticalThumb.SetVisible(true);
        // Must come after both thumbs are shown, since it hides again the one whose axis has no
        // range.
        UpdateThumb();
        m_pressEvent = event;
        m_pressTime = timeGetTime();
    } else if (event.code == kMouseNone && m_pressed) {
        m_pressed = m_scrollDragging = false;
        // Set on every release, even in range: Animate clears it on its first spring-back step if
        // nothing is out.
        m_bouncing = true;
        m_moved = false;
        m_releaseDeltaX = event.x - m_pressEvent.x;
        m_releaseDeltaY = event.y - m_pressEvent.y;
        // A disabled axis counts as a tap, so movement along it cannot make a flick.
        const bool tapX = !m_horizontalEnabled || std::abs(m_releaseDeltaX) <= m_tapThresholdX;
        const bool tapY = !m_verticalEnabled || std::abs(m_releaseDeltaY) <= m_tapThresholdY;
        // From here m_pressTime holds how long the press lasted, no longer the tick at which it
        // began.
        m_pressTime = Elapsed(m_pressTime);
        const bool inX = !m_horizontalEnabled || (m_offsetX <= 0 && -m_offsetX <= RangeX());
        const bool inY = !m_verticalEnabled || (m_offsetY <= 0 && -m_offsetY <= RangeY());
        // A flick is a press shorter than 300 ms that passed the tap threshold on an enabled axis
        // and ended in range. Contents already pulled out go straight to the spring-back.
        if (m_pressTime < kFlickTime && !(tapX && tapY) &&
            (std::abs(m_releaseDeltaX) > 1 || std::abs(m_releaseDeltaY) > 1) && inX && inY) {
            m_gliding = true;
            // Kept as designed: only the positive direction is limited.
            m_glideVelocityX = std::min(float(m_releaseDeltaX) / 2600.0f * float(m_pressTime), kMaxGlideVelocity);
            // In pixels per Animate step: 130 pixels in 100 ms give 5, and 260 pixels would give
            // 10 but are held to 8.
            m_glideVelocityY = std::min(float(m_releaseDeltaY) / 2600.0f * float(m_pressTime), kMaxGlideVelocity);
            m_initialVelocityX = m_glideVelocityX;
            m_initialVelocityY = m_glideVelocityY;
        }
        // Kept as floats so that a glide can add up fractions of a pixel; the spring-back uses
        // them as its fixed start.
        m_startOffsetX = float(m_offsetX);
        m_startOffsetY = float(m_offsetY);
        m_animationStart = timeGetTime();
    }
    // Until the pointer passes a threshold the contents stay still. Once one axis passes it, every
    // enabled axis follows the drag.
    if (m_pressed && ((m_horizontalEnabled && std::abs(event.x - m_pressEvent.x) > m_tapThresholdX) ||
                      (m_verticalEnabled && std::abs(event.y - m_pressEvent.y) > m_tapThresholdY))) {
        m_scrollDragging = true;
    }
    if (m_scrollDragging) {
        if (event.code == kMouseLeftHeld) {
            bool moved = false;
            if (m_horizontalEnabled && event.x != m_lastEvent.x) {
                // Measured from the last event, not from the press, so the contents do not jump
                // when the threshold is passed. Ten pixels at offset 20 give 7.5, rounded to 8.
                const float change = float(event.x - m_lastEvent.x) * DragFactor(m_offsetX, RangeX());
                m_offsetX += std::int32_t(std::floor(change + 0.5f));
                moved = true;
            }
            if (m_verticalEnabled && event.y != m_lastEvent.y) {
                const float change = float(event.y - m_lastEvent.y) * DragFactor(m_offsetY, RangeY());
                m_offsetY += std::int32_t(std::floor(change + 0.5f));
                moved = true;
            }
            if (moved) {
                m_moved = true;
            }
            UpdateThumb();
        }
    } else if (event.code == kMouseNone) {
        // The release above has already cleared m_scrollDragging, so the first animation step runs
        // in the same call.
        Animate();
    }
    // Stored last, because the drag steps above need the previous event.
    m_lastEvent = event;
    FadeThumbs();
    return true;
}

void cScrollBar::ScrollByWheel(std::int32_t notches)
{
    // Lists that scroll only sideways take the wheel sideways.
    const bool vertical = m_verticalEnabled && (RangeY() > 0 || !m_horizontalEnabled);
    if (!vertical && !m_horizontalEnabled) {
        return;
    }
    std::int32_t& offset = vertical ? m_offsetY : m_offsetX;
    const std::int32_t range = vertical ? RangeY() : RangeX();
    // Computed in 64 bits so a large wheel value cannot overflow before the clamp. From -100 one
    // negative unit gives -148, which a range of 120 stops at -120.
    const std::int64_t moved = std::int64_t(offset) + std::int64_t(notches) * kWheelStep;
    const std::int32_t next = std::int32_t(std::clamp<std::int64_t>(moved, -std::int64_t(range), 0));
    // A wheel turn ends a glide or spring-back where the contents stand.
    m_gliding = m_bouncing = false;
    // Turning the wheel further at an end does not bring the thumbs up.
    if (next == offset) {
        return;
    }
    offset = next;
    m_horizontalThumb.SetVisible(RangeX() > 0);
    m_verticalThumb.SetVisible(RangeY() > 0);
    // Full at once instead of fading in; if nothing else keeps the thumbs up, FadeThumbs already
    // takes 16 off in this call.
    m_thumbAlpha = 255;
    UpdateThumb();
}

void cScrollBar::Animate()
{
    // A glide excludes the spring-back: m_bouncing may be set as well, but it waits until the
    // glide has ended.
    if (m_gliding) {
        const std::uint32_t t = Elapsed(m_animationStart);
        bool end = t >= kGlideTime;
        if (!end) {
            const float decay = 1.0f - float(t) / float(kGlideTime);
            if (m_horizontalEnabled) {
                // One velocity step per call, not scaled by the time passed. The decay depends on
                // time: at 750 ms the velocity is half its initial value.
                m_startOffsetX += m_glideVelocityX;
                m_offsetX = std::int32_t(std::floor(m_startOffsetX + 0.5f));
                m_glideVelocityX = m_initialVelocityX * decay;
                end = end || OutOfRangeBy(m_offsetX, RangeX(), kOverscroll);
            }
            if (m_verticalEnabled) {
                m_startOffsetY += m_glideVelocityY;
                m_offsetY = std::int32_t(std::floor(m_startOffsetY + 0.5f));
                m_glideVelocityY = m_initialVelocityY * decay;
                end = end || OutOfRangeBy(m_offsetY, RangeY(), kOverscroll);
            }
        }
        if (end) {
            // The spring-back starts from where the glide stopped.
            m_gliding = false;
            // m_bouncing is still set from the release, so the next step begins the spring-back,
            // and the new start time gives it its full 150 ms.
            m_animationStart = timeGetTime();
            m_startOffsetX = float(m_offsetX);
            m_startOffsetY = float(m_offsetY);
        }
        UpdateThumb();
        return;
    }
    if (m_bouncing) {
        float p = std::min(float(Elapsed(m_animationStart)) / float(kBounceTime), 1.0f);
        if (std::fabs(p - 1.0f) < 1e-5f) {
            p = 1.0f;
        }
        // Cleared first and set again if either axis is still out, so the flag lasts until both
        // are back. At p = 1 each lands exactly on its end.
        m_bouncing = false;
        if (m_horizontalEnabled && Bounce(m_offsetX, m_startOffsetX, RangeX(), p)) {
            m_bouncing = true;
        }
        if (m_verticalEnabled && Bounce(m_offsetY, m_startOffsetY, RangeY(), p)) {
            m_bouncing = true;
        }
        UpdateThumb();
    }
}

void cScrollBar::FadeThumbs()
{
    // A glide needs no test of its own, because the release that starts it also sets m_bouncing.
    if (m_pressed || m_moved || m_bouncing) {
        // Added as int and limited before narrowing: 250 + 16 becomes 255, where a byte would wrap
        // to 10. A full fade takes 16 calls.
        m_thumbAlpha = std::uint8_t(std::min(int(m_thumbAlpha) + 16, 255));
    } else {
        m_thumbAlpha = std::uint8_t(std::max(int(m_thumbAlpha) - 16, 0));
    }
    // Puts the alpha above unchanged white: 128 gives 0x80FFFFFF.
    const std::uint32_t color = std::uint32_t(m_thumbAlpha) << 24 | 0xFFFFFFu;
    if (m_horizontalEnabled) {
        m_horizontalThumb.SetColor(color);
    }
    if (m_verticalEnabled) {
        m_verticalThumb.SetColor(color);
    }
}

} // namespace Lumra
