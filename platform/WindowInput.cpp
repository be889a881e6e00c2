/*
 * Turns a window state's keys, buttons, cursor and wheel total into edges and movement since the
 * previous Poll, so the window's events have to be applied before Poll.
 */
#include "platform/WindowInput.h"

#include "platform/Window.h"

namespace Lumra {

bool cWindowKeyboard::Poll()
{
    if (m_state == nullptr) {
        return false;
    }
    m_changed = false;
    m_edges.Poll([this](std::size_t key) {
        const bool down = m_state->KeyDown(static_cast<int>(key));
        return down;
    });
    for (int key = 1; key < 256; ++key) {
        if (!IsKeyState(key, kEdgeUp) && !IsKeyState(key, kEdgeHeld)) {
            m_changed = true;
            break;
        }
    }
    return true;
}

bool cWindowMouse::Poll()
{
    if (m_state == nullptr) {
        return false;
    }
    const int x = m_state->CursorX();
    const int y = m_state->CursorY();
    const int wheel = m_state->WheelTotal();
    // The first poll has nothing to move from.
    m_dx = m_polled ? x - m_x : 0;
    m_dy = m_polled ? y - m_y : 0;
    // The wheel total starts at zero, so the first poll reports all of it: 240 turned beforehand
    // gives 240, not 0.
    m_dz = m_polled ? wheel - m_wheel : wheel;
    m_x = x;
    m_y = y;
    m_wheel = wheel;
    m_polled = true;
    m_edges.Poll([this](std::size_t button) { return m_state->ButtonDown(static_cast<int>(button)); });
    return true;
}

} // namespace Lumra
