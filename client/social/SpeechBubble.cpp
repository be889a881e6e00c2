/*
 * Types text into a resizing frame, one character for each input call at most, and lets a left
 * release hurry it or take it away. SetText wraps the whole text once and stores it; from then on
 * only the count of shown characters grows, and ShowTyped redraws that prefix. Each way of
 * building the frame ends in Reset, so text must be set after building. The clock is timeGetTime,
 * in milliseconds.
 */
#include "client/social/SpeechBubble.h"

#include "client/core/ClientHost.h"
#include "framework/GameClock.h"
#include "graphics/Freetype2.h"
#include "sound/Sound.h"

#include <algorithm>

namespace Lumra {

namespace {

// Unsigned clock compare that survives the wrap of the 32-bit clock.
bool IsLater(std::uint32_t now, std::uint32_t deadline)
{
    // The difference is read as signed: deadline 0xFFFFFFF0 and now 0x10 give 32, so later,
    // although now is the smaller number. Equal times are not later. It holds while the two lie
    // less than 2^31 ms (about 24 days) apart.
    return std::int32_t(now - deadline) > 0;
}

} // namespace

cSpeechBubble::cSpeechBubble() = default;

// Defined here because the header only forward-declares cSound, and unique_ptr needs the full type
// to delete it.
cSpeechBubble::~cSpeechBubble()
{
    m_clickSound.reset();
}

// Also puts the interval back to kTypingInterval, so an owner's own interval must be set after
// building. Margins, colour, auto-size flags and click sound survive.
void cSpeechBubble::Reset()
{
    m_total = 0;
    m_shown = 0;
    m_interval = kTypingInterval;
    m_nextCharTime = 0;
    m_typingDone = false;
    m_dismissed = true;
    m_wrapped.clear();
}

bool cSpeechBubble::Create(cRenderer* renderer, std::int32_t width, std::int32_t height)
{
    const bool ok = cResizingBox::Create(renderer, width, height);
    Reset();
    return ok;
}

bool cSpeechBubble::CreateFromImage(cRenderer* renderer, const char16_t* file)
{
    const bool ok = cResizingBox::CreateFromImage(renderer, file);
    Reset();
    return ok;
}

bool cSpeechBubble::LoadXML(cRenderer* renderer, const char16_t* file, std::int32_t width, std::int32_t height)
{
    const bool ok = cResizingBox::LoadXML(renderer, file, width, height);
    Reset();
    return ok;
}

bool cSpeechBubble::Build(cRenderer* renderer, std::int32_t type, const std::vector<ResizingPiece>& pieces,
                          std::int32_t width, std::int32_t height)
{
    const bool ok = cResizingBox::Build(renderer, type, pieces, width, height);
    Reset();
    return ok;
}

bool cSpeechBubble::SetText(const char16_t* text)
{
    if (text == nullptr) {
        return false;
    }
    return SetText(std::u16string_view(text));
}

// The view must not point into m_wrapped, which is cleared before the text is read.
bool cSpeechBubble::SetText(std::u16string_view text)
{
    // Wrapped inside the margins on both sides: the label is as wide as the frame.
    std::int32_t widest = 0;
    m_wrapped.clear();
    if (cFreetype2* font = m_label.GetFont(); font != nullptr && !text.empty()) {
        font->SetWrapMargin(-m_marginX, -m_marginY);
        widest = font->MeasureText(text, nullptr, m_marginX, m_marginY, &m_wrapped);
        font->SetWrapMargin(0, 0);
    } else {
        m_wrapped.assign(text);
    }
    m_total = std::uint32_t(m_wrapped.size());
    m_shown = 0;
    m_label.EraseText();
    m_typingDone = m_dismissed = (m_total == 0);
    SetVisible(m_total > 0);
    SetEnable(m_total > 0);
    // The first character also waits one interval.
    m_nextCharTime = timeGetTime() + m_interval;
    // With a widest line of 100 and a margin of 8 the frame becomes 116 wide. An axis that is not
    // automatic keeps the label's size.
    if (m_total > 0 && (m_autoWidth || m_autoHeight)) {
        const std::int32_t width = m_autoWidth ? widest + 2 * m_marginX : std::int32_t(m_label.GetWidth());
        const std::int32_t height =
            m_autoHeight ? m_label.GetLineHeight() + 2 * m_marginY : std::int32_t(m_label.GetHeight());
        if (!Resize(width, height)) {
            return false;
        }
    }
    return true;
}

bool cSpeechBubble::SetClickSound(cClientHost* app)
{
    if (app == nullptr) {
        return false;
    }
    return SetClickSound(app->SoundFactory());
}

bool cSpeechBubble::SetClickSound(cSoundFactory* factory)
{
    // A sound that does not load is dropped: the bubble then clicks silently
    // instead of refusing every later frame.
    auto sound = std::make_unique<cSound>();
    if (!sound->Load(factory, kClickSound, 0)) {
        m_clickSound.reset();
        return false;
    }
    m_clickSound = std::move(sound);
    return true;
}

// Line breaks are already in m_wrapped, so a half-typed word does not jump to the next line as it
// grows.
bool cSpeechBubble::ShowTyped()
{
    m_typingDone = (m_shown == m_total);
    const std::u16string_view typed = std::u16string_view(m_wrapped).substr(0, m_shown);
    if (typed.empty()) {
        return m_label.EraseText();
    }
    return m_label.DrawTextW(m_marginX, m_marginY, typed, m_textColor, true, true);
}

void cSpeechBubble::PlayClick()
{
    if (m_clickSound != nullptr) {
        m_clickSound->Stop();
        m_clickSound->Play();
    }
}

bool cSpeechBubble::ProcessInput(const UIInputEvent* events, int count)
{
    if (!cResizingBox::ProcessInput(events, count)) {
        return false;
    }
    const bool released = events != nullptr && count > 0 && events[0].code == kMouseLeftReleased;
    if (!released) {
        const std::uint32_t now = timeGetTime();
        // One character a call with no catching up: at 33 ms a frame, text appears at the frame
        // rate, not every 24 ms.
        if (m_shown < m_total && IsLater(now, m_nextCharTime)) {
            ++m_shown;
            ShowTyped();
            m_nextCharTime = now + m_interval;
        }
        return true;
    }
    if (m_shown < m_total) {
        m_shown = m_total;
        ShowTyped();
        PlayClick();
    } else if (m_total > 0) {
        // Emptying through SetText brings m_total to 0, so a further release neither clicks nor
        // changes anything.
        SetText(std::u16string_view());
        PlayClick();
    }
    return true;
}

bool cSpeechBubble::Release()
{
    const bool ok = cResizingBox::Release();
    m_clickSound.reset();
    return ok;
}

} // namespace Lumra
