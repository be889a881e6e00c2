#pragma once

// Every box and text a frame draws, where it shows on the screen, as the
// label check reads it: whoever drew it (the UI queue, a scroll list into
// its own target, a puppet's text), a box drawn into a window's target
// shows where the window is drawn, clipped to it and faded with it.

#include "graphics/DrawWatcher.h"
#include "ui/testkit/LabelInkCheck.h"

#include <cstdint>
#include <vector>

namespace Lumra {

class cRenderTarget;

namespace TestKit {

// Watches the draws while it lives (one at a time).
class cDrawnShot : public cDrawWatcher {
public:
    cDrawnShot();
    ~cDrawnShot() override;
    cDrawnShot(const cDrawnShot&) = delete;
    cDrawnShot& operator=(const cDrawnShot&) = delete;

    void BoxDrawn(cRenderer& renderer, const cRoot& box, std::int32_t left, std::int32_t top, std::int32_t right,
                  std::int32_t bottom, const cTexture* texture) override;
    void PuppetTextDrawn(cRenderer& renderer, const std::vector<std::uint32_t>& pixels, std::int32_t width,
                         std::int32_t height, std::int32_t left, std::int32_t top, std::int32_t right,
                         std::int32_t bottom, int effect, std::uint32_t effectColour, std::int32_t fontSize,
                         bool resampled, std::uint32_t tint, bool fading) override;
    // The queue is drawn into the screen.
    void QueueDrawing(cRenderer* renderer) override;
    // A new frame begins, for a watch that reads frame after frame: what
    // the frames before drew is forgotten (each frame draws its windows'
    // contents again, and what they drew may be gone).
    void NextFrame() { m_drawn.clear(); }

    // The screen: the target the UI queue was drawn into last, else the one
    // current now.
    cRenderTarget* Screen() const;
    // What the screen shows, in drawing order;
    // `queue` (SnapshotQueue of the frame) gives each box its owner and
    // layer, and what a window shows takes its window's.
    std::vector<ShotBox> Boxes(const std::vector<ShotBox>& queue) const;

private:
    struct Drawn {
        cRenderTarget* target = nullptr;
        ShotBox box;
    };
    void Expand(const cRenderTarget* target, std::int32_t dx, std::int32_t dy, const UIBounds& clip,
                std::uint32_t alpha, const ShotBox* window, const std::vector<ShotBox>& queue, int depth,
                std::vector<ShotBox>& out) const;

    std::vector<Drawn> m_drawn;
    cRenderer* m_renderer = nullptr;
    cRenderTarget* m_screen = nullptr;
    cDrawWatcher* m_before = nullptr;
};

// The queue's boxes (in drawing order, each with its picture and text in
// one entry) with every window whose contents `seen` (cDrawnShot::Boxes of
// the same frame) holds replaced by the boxes it drew into its own target,
// in their order, where they show: clipped to the window's view, in its
// owner and layer, one entry a box. A box drawn there more than once stands
// where it was drawn last.
std::vector<ShotBox> WithWindowContents(const std::vector<ShotBox>& queue, const std::vector<ShotBox>& seen);

// `boxes` with the texts the puppets drew in `seen` (cDrawnShot::Boxes of
// the same frame) among them, each after the box drawn last before it that
// `boxes` holds (first, when none), in the owner, layer and part of that
// box: where the floating words and quips stand in the drawing order.
std::vector<ShotBox> WithPuppetTexts(const std::vector<ShotBox>& boxes, const std::vector<ShotBox>& seen);

} // namespace TestKit
} // namespace Lumra
