#pragma once

#include "platform/Input.h"

#include <array>

namespace Lumra {

// Devices for tests: the test sets what is down, each Poll turns it into edge
// states and is counted.
class cRecordingKeyboard : public cKeyboard {
public:
    bool Init() override { return true; }
    bool Acquire() override { return true; }
    bool Poll() override;
    bool IsKeyState(int key, int state) const override { return m_edges.State(key) == state; }
    bool HasNoBufferedInput() const override { return !m_anyChange; }

    void SetDown(int key, bool down);
    int Polls() const { return m_polls; }

private:
    std::array<bool, 256> m_down{};
    std::array<bool, 256> m_seen{};
    cEdgeTracker<256> m_edges;
    bool m_anyChange = false;
    int m_polls = 0;
};

class cRecordingMouse : public cMouse {
public:
    bool Init() override { return true; }
    bool Acquire() override { return true; }
    bool Poll() override;
    int CursorX() const override { return m_x; }
    int CursorY() const override { return m_y; }
    int WheelTotal() const override { return m_wheel; }
    int RelativeX() const override { return m_dx; }
    int RelativeY() const override { return m_dy; }
    int RelativeZ() const override { return m_dz; }
    bool IsButtonState(int, int button, int state) const override { return m_edges.State(button) == state; }

    // What the next Poll reads.
    void SetButton(int button, bool down);
    void Move(int x, int y, int wheel);
    int Polls() const { return m_polls; }

private:
    std::array<bool, 4> m_buttons{};
    cEdgeTracker<4> m_edges;
    int m_x = 0, m_y = 0, m_nextX = 0, m_nextY = 0;
    int m_dx = 0, m_dy = 0, m_dz = 0, m_pendingWheel = 0, m_wheel = 0;
    int m_polls = 0;
};

} // namespace Lumra
