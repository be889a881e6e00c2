/*
 * Holds what a test sets until Poll turns it into edges, cursor moves and wheel steps.
 */
#include "platform/RecordingInput.h"

namespace Lumra {

void cRecordingKeyboard::SetDown(int key, bool down)
{
    if (key >= 0 && key < 256) {
        m_down[static_cast<std::size_t>(key)] = down;
    }
}

bool cRecordingKeyboard::Poll()
{
    ++m_polls;
    // Compared with the last poll only, so a key set down and up again in between counts as no
    // change.
    m_changed = m_down != m_seen;
    m_seen = m_down;
    // Scan code 0 is no key.
    m_edges.Poll([this](std::size_t key) { return key != 0 && m_down[key]; });
    return true;
}

void cRecordingMouse::SetButton(int button, bool down)
{
    if (button >= 0 && button < 4) {
        m_buttons[static_cast<std::size_t>(button)] = down;
    }
}

void cRecordingMouse::Move(int x, int y, int wheel)
{
    m_nextX = x;
    m_nextY = y;
    // Wheel steps add up while positions replace each other: Move(5, 5, 1) then Move(9, 5, 2)
    // polls as 9, 5 with wheel 3.
    m_pendingWheel += wheel;
}

bool cRecordingMouse::Poll()
{
    ++m_polls;
    // The moves must be taken before m_x and m_y are overwritten.
    m_dx = m_nextX - m_x;
    m_dy = m_nextY - m_y;
    m_dz = m_pendingWheel;
    m_x = m_nextX;
    m_y = m_nextY;
    m_wheel += m_pendingWheel;
    m_pendingWheel = 0;
    m_edges.Poll([this](std::size_t button) { return m_buttons[button]; });
    return true;
}

} // namespace Lumra
