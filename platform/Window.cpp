#include "platform/Window.h"

namespace Lumra {

namespace {

constexpr std::int32_t kPressedCodes[3] = {kMouseLeftPressed, kMouseRightPressed, kMouseMiddlePressed};
constexpr std::int32_t kReleasedCodes[3] = {kMouseLeftReleased, kMouseRightReleased, kMouseMiddleReleased};
constexpr std::size_t kMaxTypedPerFrame = 1024;

} // namespace

void cWindowState::Apply(const WindowEvent& event)
{
    switch (event.kind) {
    case WindowEvent::kButtonDown:
    case WindowEvent::kButtonUp: {
        const bool down = event.kind == WindowEvent::kButtonDown;
        if (event.button >= 0 && event.button < 4) {
            m_buttons[static_cast<std::size_t>(event.button)] = down;
        }
        // The fourth button has no UI code; it only moves the cursor.
        if (event.button >= 0 && event.button < 3) {
            m_code = (down ? kPressedCodes : kReleasedCodes)[event.button];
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
            m_keys[static_cast<std::size_t>(event.key)] = event.kind == WindowEvent::kKeyDown;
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
    *count = 1;
    return true;
}

} // namespace Lumra
