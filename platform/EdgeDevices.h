#pragma once

#include "platform/Input.h"

namespace Lumra {

// A keyboard whose key states are edges its Poll works out from what is
// down; m_changed tells whether that Poll saw anything change.
class cEdgeKeyboard : public cKeyboard {
public:
    bool Acquire() override { return true; }
    bool IsKeyState(int key, int state) const override { return m_edges.State(key) == state; }
    bool HasNoBufferedInput() const override { return !m_changed; }

protected:
    cEdgeTracker<256> m_edges;
    bool m_changed = false;
};

// A mouse whose buttons are edges its Poll works out from what is down, with
// the cursor, its last move and the wheel as that Poll left them.
class cEdgeMouse : public cMouse {
public:
    bool Acquire() override { return true; }
    int CursorX() const override { return m_x; }
    int CursorY() const override { return m_y; }
    int WheelTotal() const override { return m_wheel; }
    int RelativeX() const override { return m_dx; }
    int RelativeY() const override { return m_dy; }
    int RelativeZ() const override { return m_dz; }
    bool IsButtonState(int, int button, int state) const override { return m_edges.State(button) == state; }

protected:
    cEdgeTracker<4> m_edges;
    int m_x = 0, m_y = 0, m_dx = 0, m_dy = 0, m_dz = 0, m_wheel = 0;
};

} // namespace Lumra
