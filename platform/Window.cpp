#include "platform/Window.h"

namespace Lumra {

namespace {

constexpr std::int32_t kPressedCodes[3] = {kMouseLeftPressed, kMouseRightPressed, kMouseMiddlePressed};
constexpr std::int32_t kReleasedCodes[3] = {kMouseLeftReleased, kMouseRightReleased, kMouseMiddleReleased};
constexpr std::size_t kMaxTypedPerFrame = 1024;
// Input faster than a click a frame for seconds (a stuck auto-clicker) is
// taken at once, last message winning, rather than queued without end.
constexpr std::size_t kMaxWaiting = 256;

} // namespace

void cWindowState::Advance()
{
    m_code = AdvanceMouseState(m_code);
    m_typed.clear();
    m_keysPressedNow.fill(false);
    m_keysReleasedNow.fill(false);
    m_buttonsPressedNow.fill(false);
    m_buttonCodeNow = false;
    m_wheelAtFrameStart = m_wheel;
    if (m_waiting.empty()) {
        return; // most frames: no queue made and freed
    }
    std::deque<WindowEvent> waiting;
    waiting.swap(m_waiting);
    for (const WindowEvent& event : waiting) {
        Apply(event);
    }
}

bool cWindowState::MustWait(const WindowEvent& event) const
{
    switch (event.kind) {
    case WindowEvent::kButtonDown:
    case WindowEvent::kButtonUp:
        if (event.kind == WindowEvent::kButtonUp && event.button >= 0 && event.button < 4 &&
            m_buttonsPressedNow[static_cast<std::size_t>(event.button)]) {
            return true;
        }
        return m_buttonCodeNow && event.button >= 0 && event.button < 3;
    case WindowEvent::kWheel:
        return m_buttonCodeNow;
    case WindowEvent::kKeyDown:
        // A tap's next press after its release: down at both polls, it would
        // read as held and the press be lost.
        return event.key > 0 && event.key < 256 && m_keysReleasedNow[static_cast<std::size_t>(event.key)];
    case WindowEvent::kKeyUp:
        return event.key > 0 && event.key < 256 && m_keysPressedNow[static_cast<std::size_t>(event.key)];
    default:
        return false;
    }
}

void cWindowState::Apply(const WindowEvent& event)
{
    if (m_waiting.size() >= kMaxWaiting) {
        std::deque<WindowEvent> waiting;
        waiting.swap(m_waiting);
        for (const WindowEvent& held : waiting) {
            ApplyNow(held);
        }
    }
    if (!m_waiting.empty() || MustWait(event)) {
        m_waiting.push_back(event);
        return;
    }
    ApplyNow(event);
}

void cWindowState::ApplyNow(const WindowEvent& event)
{
    switch (event.kind) {
    case WindowEvent::kButtonDown:
    case WindowEvent::kButtonUp: {
        const bool down = event.kind == WindowEvent::kButtonDown;
        if (event.button >= 0 && event.button < 4) {
            const auto index = static_cast<std::size_t>(event.button);
            if (down && !m_buttons[index]) {
                m_buttonsPressedNow[index] = true;
            }
            m_buttons[index] = down;
        }
        // The fourth button has no UI code; it only moves the cursor.
        if (event.button >= 0 && event.button < 3) {
            m_code = (down ? kPressedCodes : kReleasedCodes)[event.button];
            m_codeTime = event.time;
            m_buttonCodeNow = true;
        }
        SetCursor(event.x, event.y);
        break;
    }
    case WindowEvent::kMouseMove:
        SetCursor(event.x, event.y);
        break;
    case WindowEvent::kWheel:
        m_code = kMouseWheel;
        m_wheel += event.delta * kWheelNotch;
        SetCursor(event.x, event.y);
        break;
    case WindowEvent::kKeyDown:
    case WindowEvent::kKeyUp:
        if (event.key > 0 && event.key < 256) {
            const auto index = static_cast<std::size_t>(event.key);
            const bool down = event.kind == WindowEvent::kKeyDown;
            // A repeat of a held key is no new press.
            if (down && !m_keys[index]) {
                m_keysPressedNow[index] = true;
            }
            if (!down && m_keys[index]) {
                m_keysReleasedNow[index] = true;
            }
            m_keys[index] = down;
        }
        break;
    case WindowEvent::kResize:
        if (event.x > 0 && event.y > 0) {
            SetClientSize(static_cast<std::uint32_t>(event.x), static_cast<std::uint32_t>(event.y));
        }
        break;
    case WindowEvent::kFocusLost:
        // Key and button releases that happen elsewhere never reach us:
        // nothing stays down behind the player's back.
        m_keys.fill(false);
        m_buttons.fill(false);
        break;
    case WindowEvent::kCloseRequest:
        quit = true;
        break;
    case WindowEvent::kText:
        // A frame's typing is small; a flood (a stuck paste) is cut, not kept.
        if (m_typed.size() + event.text.size() <= kMaxTypedPerFrame) {
            m_typed += event.text;
        }
        break;
    }
}

bool cWindowState::GetMouseState(UIInputEvent* event, int* count) const
{
    if (event == nullptr || count == nullptr) {
        return false;
    }
    event->x = ToLogical(m_cursorX, offsetX, scale);
    event->y = ToLogical(m_cursorY, offsetY, scale);
    event->code = m_code;
    event->wheel = (m_wheel - m_wheelAtFrameStart) / kWheelNotch;
    event->time = m_codeTime;
    *count = 1;
    return true;
}

} // namespace Lumra
