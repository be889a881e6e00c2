#pragma once

#include "platform/Window.h"

namespace Lumra {

// A window that keeps its input in a window state: the mouse event, the
// mouse mapping and the close request all live there.
class cStateAPI : public cAPI {
public:
    bool GetMouseState(UIInputEvent* event, int* count) override { return m_state.GetMouseState(event, count); }
    void SetMouseScale(float scale) override { m_state.scale = scale; }
    float GetMouseScale() const override { return m_state.scale; }
    void SetMouseOffset(std::int32_t x, std::int32_t y) override
    {
        m_state.offsetX = x;
        m_state.offsetY = y;
    }
    bool Close() override
    {
        m_state.quit = true;
        return true;
    }

protected:
    cWindowState m_state;
};

} // namespace Lumra
