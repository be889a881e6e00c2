#pragma once

#include "framework/Root.h"
#include "graphics/Matrix4.h"
#include "platform/InputEvents.h"

#include <cstdint>
#include <vector>

namespace Lumra {

class cRenderer;
class cUIBoxWithFP;
class cWindow;

// The frame's mouse event as controls take it: a code of eMouseState at a
// position in logical pixels (in a window's own pixels inside a window).
using InputEvent = UIInputEvent;

// What a control reports through GetState after its owner fed the events.
enum eControlState : std::int32_t {
    kControlNormal = 0,
    kControlPressed = 1,
    kControlHeld = 2,
    kControlClicked = 3,
    kControlSelected = 4,
    kControlReserved = 5,
};

// Collects the boxes to draw this frame, sorted by depth, and the windows
// whose contents are rendered into their own targets before the frame.
class cUIManager : public cRoot {
public:
    struct QueueEntry {
        cUIBoxWithFP* box = nullptr;
        std::int32_t x = 0;
        std::int32_t y = 0;
        cMatrix4 world;
    };

    // The application's renderer and its kind (0: vertex colours and render
    // textures as the GL renderer takes them; anything else swaps them).
    void SetRenderer(cRenderer* renderer, int kind)
    {
        m_renderer = renderer;
        m_rendererKind = kind;
    }
    cRenderer* GetRenderer() const { return m_renderer; }
    int GetRendererKind() const { return m_rendererKind; }

    // A box whose colour has alpha 0 is never queued.
    void AddToQueue(cUIBoxWithFP* box);
    // Draws the queue by depth (equal depths in queue order) and empties it.
    bool Render();
    void AddWindow(cWindow* window);
    void RemoveWindow(cWindow* window);
    bool RenderWindows();
    // Counts the window passes: one a frame, so a window can tell frames apart.
    std::uint32_t GetWindowPass() const { return m_windowPass; }
    // Shutdown: forgets the queue and the windows.
    void Release();
    // Moves the queue aside and back: a window composing its own layers
    // draws them through a queue of its own.
    void SwapQueue(std::vector<QueueEntry>& other) { m_queue.swap(other); }

    const std::vector<QueueEntry>& Queue() const { return m_queue; }
    const std::vector<cWindow*>& Windows() const { return m_windows; }

private:
    cRenderer* m_renderer = nullptr;
    int m_rendererKind = 4;
    std::vector<QueueEntry> m_queue;
    std::vector<cWindow*> m_windows;
    std::uint32_t m_windowPass = 0;
};

} // namespace Lumra
