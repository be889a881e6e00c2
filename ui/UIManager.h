#pragma once

#include "framework/Root.h"
#include "graphics/Matrix4.h"
#include "platform/InputEvents.h"

#include <cstdint>
#include <memory>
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

// Collects the boxes to draw this frame, and the windows whose contents are
// rendered into their own targets before the frame.
//
// The frame is drawn in layers: a box that covers what lies under it (a
// dialog's window, a dim layer; see SetCovering) or a view laid over the
// screen (BeginLayer) opens a new layer, and everything queued from then on
// is drawn over everything queued before, whatever their depths. Depth orders
// the boxes within one layer only. So a screen's labels, notices and text,
// however high their depth, stay beneath a window or dim layer queued after
// them.
//
// Above the layers, the box that takes the input is drawn on top: a modal box
// (the message box, the quest popup) opens an input owner while it waits for
// its answer and queues its boxes inside it; they are drawn over everything
// queued outside it, whether queued before or after them in the frame, and an
// owner opened later (a box asked from inside another) over it in turn.
//
// Each box is also queued for a part of the frame (BeginQueuePart: the
// screen, the button bar, the menu bar): what a part draws over its own dim
// layer is its window's, above the dim by design; another part's box drawn
// over that dim is left bright by it, unless it is queued as standing above
// every dim (SetQueueAboveDims).
class cUIManager : public cRoot {
public:
    struct QueueEntry {
        cUIBoxWithFP* box = nullptr;
        std::int32_t x = 0;
        std::int32_t y = 0;
        // The input owner it was queued inside (0: none).
        std::int32_t owner = 0;
        // Covering boxes queued before this one, itself included.
        std::int32_t layer = 0;
        // The part of the frame it was queued for (0: none).
        std::uint32_t part = 0;
        // Drawn over every dim layer by design.
        bool aboveDims = false;
        cMatrix4 world;
        // False once the box is destroyed (null: taken as alive).
        std::shared_ptr<const bool> alive;

        bool BoxGone() const { return alive != nullptr && !*alive; }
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
    // The next box queued opens a layer over everything queued so far.
    void BeginLayer() { m_layerPending = true; }
    // While on, boxes are queued into the frame's first layer, beneath every
    // window and dim layer: the menu bar, drawn after the screen yet dimmed by
    // its dialogs.
    void SetQueueUnderCovers(bool on) { m_underCovers = on; }
    // Boxes queued from now on stand above every dim layer, while on: a
    // bar holding the answers of the dialog that dims the screen.
    void SetQueueAboveDims(bool on) { m_aboveDims = on; }
    // Boxes are queued for a new part of the frame from now on; answers the
    // part queued for before, for EndQueuePart.
    std::uint32_t BeginQueuePart()
    {
        const std::uint32_t before = m_queuePart;
        m_queuePart = ++m_parts;
        return before;
    }
    void EndQueuePart(std::uint32_t before) { m_queuePart = before; }
    // A modal box starts taking the input: the owner to queue its boxes in,
    // above every owner open before it.
    std::int32_t OpenInputOwner() { return ++m_owners; }
    // The box answered: the owner and those opened after it are closed.
    void CloseInputOwner(std::int32_t owner);
    // Boxes are queued inside the owner from now on (0: outside any);
    // answers the owner queued in before.
    std::int32_t SetQueueOwner(std::int32_t owner);
    std::int32_t OpenOwners() const { return m_owners; }
    // Draws the queue owner by owner, layer by layer within an owner, by
    // depth within a layer (equal depths in queue order), and empties it.
    // A box destroyed since it was queued is left out, here and wherever the
    // queue is read.
    bool Render();
    void AddWindow(cWindow* window);
    void RemoveWindow(cWindow* window);
    bool RenderWindows();
    // Counts the window passes: one a frame, so a window can tell frames apart.
    std::uint32_t GetWindowPass() const { return m_windowPass; }
    // Shutdown: forgets the queue and the windows.
    void Release();
    // Moves the queue aside and back: a window composing its own layers
    // draws them through a queue of its own. A box destroyed while its
    // entries were aside is dropped as they come back.
    void SwapQueue(std::vector<QueueEntry>& other);

    // The boxes still alive that were queued so far, in queue order.
    const std::vector<QueueEntry>& Queue() const
    {
        DropGoneBoxes();
        return m_queue;
    }
    // The queue in the order Render draws it.
    std::vector<QueueEntry> DrawOrder() const;
    // The box drawn last, so on top, at a point of the logical screen among
    // the visible boxes queued so far; null where none is.
    const cUIBoxWithFP* TopBoxAt(std::int32_t x, std::int32_t y) const;
    const std::vector<cWindow*>& Windows() const { return m_windows; }

private:
    // Takes the entries of destroyed boxes out of the queue.
    void DropGoneBoxes() const;
    // The count of covering boxes queued so far inside `owner`.
    std::int32_t& LayerOf(std::int32_t owner);

    cRenderer* m_renderer = nullptr;
    int m_rendererKind = 4;
    // Trimmed of destroyed boxes wherever it is read, const readers included.
    mutable std::vector<QueueEntry> m_queue;
    std::vector<cWindow*> m_windows;
    // The covering boxes queued so far inside each owner but the current
    // one, whose count is m_layer.
    std::vector<std::int32_t> m_ownerLayers;
    std::int32_t m_layer = 0;
    bool m_layerPending = false;
    bool m_underCovers = false;
    bool m_aboveDims = false;
    std::uint32_t m_parts = 0;
    std::uint32_t m_queuePart = 0;
    std::int32_t m_owners = 0;
    std::int32_t m_queueOwner = 0;
    std::uint32_t m_windowPass = 0;
};

// While it lives, boxes are queued for a part of the frame of their own.
class cQueuePart {
public:
    explicit cQueuePart(cUIManager& ui) : m_ui(ui), m_before(ui.BeginQueuePart()) {}
    ~cQueuePart() { m_ui.EndQueuePart(m_before); }
    cQueuePart(const cQueuePart&) = delete;
    cQueuePart& operator=(const cQueuePart&) = delete;

private:
    cUIManager& m_ui;
    std::uint32_t m_before;
};

} // namespace Lumra
