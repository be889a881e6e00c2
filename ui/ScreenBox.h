#pragma once

#include "framework/Root.h"
#include "platform/InputEvents.h"

#include <cstdint>
#include <vector>

namespace Lumra {

class cRenderHook;

// The logical (design) resolution every layout and mouse position uses; set
// once at start.
struct LogicalSize {
    std::uint32_t width = 640;
    std::uint32_t height = 960;
};
LogicalSize& LogicalScreenSize();

// The box the whole logical screen is drawn into and that is then drawn,
// scaled and centred, into the window. Input reaches the UI through it.
class cScreenBox : public cRoot {
public:
    // A box of the logical size; the render texture comes from the renderer.
    bool Create(cRenderHook* renderer, std::uint32_t width, std::uint32_t height);
    void SetDrawSize(std::uint32_t width, std::uint32_t height)
    {
        m_drawWidth = width;
        m_drawHeight = height;
    }
    void SetPosition(std::int32_t x, std::int32_t y)
    {
        m_x = x;
        m_y = y;
    }
    // This frame's mouse events, in logical coordinates.
    void ProcessInput(const UIInputEvent* events, int count);
    // Draws the box into the current target at its position and draw size.
    bool Render();

    std::uint32_t Width() const { return m_width; }
    std::uint32_t Height() const { return m_height; }
    std::uint32_t DrawWidth() const { return m_drawWidth; }
    std::uint32_t DrawHeight() const { return m_drawHeight; }
    std::int32_t X() const { return m_x; }
    std::int32_t Y() const { return m_y; }
    const std::vector<UIInputEvent>& Input() const { return m_input; }

private:
    cRenderHook* m_renderer = nullptr;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::uint32_t m_drawWidth = 0;
    std::uint32_t m_drawHeight = 0;
    std::int32_t m_x = 0;
    std::int32_t m_y = 0;
    std::vector<UIInputEvent> m_input;
};

} // namespace Lumra
