#pragma once

#include "platform/Input.h"

namespace Lumra {

class cWindowState;

// The keyboard and mouse devices of a window: at each Poll they take what the
// window's events left down, so edges come from events, never from a polled
// system state. Without a window state (a window that takes no input) Poll
// answers false and changes nothing, as a device that could not be set up.
class cWindowKeyboard : public cKeyboard {
public:
    explicit cWindowKeyboard(const cWindowState* state) : m_state(state) {}
    bool Init() override { return m_state != nullptr; }
    bool Acquire() override { return true; }
    bool Poll() override;
    bool IsKeyState(int key, int state) const override { return m_edges.State(key) == state; }
    bool HasNoBufferedInput() const override { return !m_changed; }

private:
    const cWindowState* m_state;
    cEdgeTracker<256> m_edges;
    bool m_changed = false;
};

class cWindowMouse : public cMouse {
public:
    explicit cWindowMouse(const cWindowState* state) : m_state(state) {}
    bool Init() override { return m_state != nullptr; }
    bool Acquire() override { return true; }
    bool Poll() override;
    int CursorX() const override { return m_x; }
    int CursorY() const override { return m_y; }
    int WheelTotal() const override { return m_wheel; }
    int RelativeX() const override { return m_dx; }
    int RelativeY() const override { return m_dy; }
    int RelativeZ() const override { return m_dz; }
    bool IsButtonState(int, int button, int state) const override { return m_edges.State(button) == state; }

private:
    const cWindowState* m_state;
    cEdgeTracker<4> m_edges;
    bool m_polled = false;
    int m_x = 0, m_y = 0, m_dx = 0, m_dy = 0, m_dz = 0, m_wheel = 0;
};

} // namespace Lumra
