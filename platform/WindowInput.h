#pragma once

#include "platform/EdgeDevices.h"

namespace Lumra {

class cWindowState;

// The keyboard and mouse devices of a window: at each Poll they take what the
// window's events left down, so edges come from events, never from a polled
// system state. Without a window state (a window that takes no input) Poll
// answers false and changes nothing, as a device that could not be set up.
class cWindowKeyboard : public cEdgeKeyboard {
public:
    explicit cWindowKeyboard(const cWindowState* state) : m_state(state) {}
    bool Init() override { return m_state != nullptr; }
    bool Poll() override;

private:
    const cWindowState* m_state;
};

class cWindowMouse : public cEdgeMouse {
public:
    explicit cWindowMouse(const cWindowState* state) : m_state(state) {}
    bool Init() override { return m_state != nullptr; }
    bool Poll() override;

private:
    const cWindowState* m_state;
    bool m_polled = false;
};

} // namespace Lumra
