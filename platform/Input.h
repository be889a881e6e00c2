#pragma once

#include "framework/Root.h"
#include "platform/InputEvents.h"

#include <array>
#include <cstdint>

namespace Lumra {

// Keys are indexed by DirectInput scan code (0-255); states are eEdgeState.
class cKeyboard : public cRoot {
public:
    virtual bool Init() = 0;
    virtual bool Acquire() = 0;
    // Takes this frame's key states; false (nothing changed) without a device.
    virtual bool Poll() = 0;
    virtual bool IsKeyState(int key, int state) const = 0;
    virtual bool HasNoBufferedInput() const = 0;
};

// Buttons 0-3.
class cMouse : public cRoot {
public:
    virtual bool Init() = 0;
    virtual bool Acquire() = 0;
    virtual bool Poll() = 0;
    virtual int CursorX() const = 0;
    virtual int CursorY() const = 0;
    virtual int WheelTotal() const = 0;
    virtual int RelativeX() const = 0;
    virtual int RelativeY() const = 0;
    virtual int RelativeZ() const = 0;
    virtual bool IsButtonState(int unused, int button, int state) const = 0;
};

// Edge states of a set of keys or buttons, derived from what is down at each
// poll; a key pressed and released between two polls is never seen.
template <std::size_t N> class cEdgeTracker {
public:
    template <typename IsDown> void Poll(IsDown isDown)
    {
        for (std::size_t i = 0; i < N; ++i) {
            const bool down = isDown(i);
            m_state[i] = EdgeOf(m_down[i], down);
            m_down[i] = down;
        }
    }
    int State(int index) const
    {
        return index >= 0 && static_cast<std::size_t>(index) < N ? m_state[static_cast<std::size_t>(index)] : kEdgeUp;
    }

private:
    std::array<eEdgeState, N> m_state{};
    std::array<bool, N> m_down{};
};

} // namespace Lumra
