#pragma once

#include "platform/EdgeDevices.h"

#include <array>

namespace Lumra {

// Devices for tests: the test sets what is down, each Poll turns it into edge
// states and is counted.
class cRecordingKeyboard : public cEdgeKeyboard {
public:
    bool Init() override { return true; }
    bool Poll() override;

    void SetDown(int key, bool down);
    int Polls() const { return m_polls; }

private:
    std::array<bool, 256> m_down{};
    std::array<bool, 256> m_seen{};
    int m_polls = 0;
};

class cRecordingMouse : public cEdgeMouse {
public:
    bool Init() override { return true; }
    bool Poll() override;

    // What the next Poll reads.
    void SetButton(int button, bool down);
    void Move(int x, int y, int wheel);
    int Polls() const { return m_polls; }

private:
    std::array<bool, 4> m_buttons{};
    int m_nextX = 0, m_nextY = 0, m_pendingWheel = 0;
    int m_polls = 0;
};

} // namespace Lumra
