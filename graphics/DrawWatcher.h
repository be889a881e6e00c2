#pragma once

// Lets a test see each box and text the UI and the puppets draw, where it
// lands on the target drawn into: the screenshot checks read what was drawn,
// whoever drew it. Nobody watches in the game.

#include <cstdint>
#include <vector>

namespace Lumra {

class cRenderer;
class cRoot;
class cTexture;

class cDrawWatcher {
public:
    virtual ~cDrawWatcher() = default;
    // A UI box's quad over left..right, top..bottom (inclusive) of the
    // current target, drawn with `texture` bound.
    virtual void BoxDrawn(cRenderer& renderer, const cRoot& box, std::int32_t left, std::int32_t top,
                          std::int32_t right, std::int32_t bottom, const cTexture* texture) = 0;
    // A puppet's text: `pixels` (width x height ARGB, row 0 on top, its
    // outline or shadow `effect` composed in) over left..right, top..bottom;
    // `resampled` when not drawn a texel a pixel (moved by a fraction of a
    // pixel or scaled), so that no pixel shows a texel as it is; `tint` the
    // colour the pixels are drawn in (its alpha a fading text's), `fading`
    // when its part's colour keys change that alpha.
    virtual void PuppetTextDrawn(cRenderer& renderer, const std::vector<std::uint32_t>& pixels, std::int32_t width,
                                 std::int32_t height, std::int32_t left, std::int32_t top, std::int32_t right,
                                 std::int32_t bottom, int effect, std::uint32_t effectColour, std::int32_t fontSize,
                                 bool resampled, std::uint32_t tint, bool fading) = 0;
    // The UI queue is about to be drawn into the current target, and
    // emptied: a test that reads the frame's boxes reads them now.
    virtual void QueueDrawing(cRenderer* renderer) { (void)renderer; }
    // The frame is finished and about to be shown: every box it drew is
    // still there to read (the game may free one right after the frame).
    virtual void FrameShowing(cRenderer& renderer) { (void)renderer; }
    // Whether a UI box draws its quad now: a test that draws one box again
    // as a window's contents drew it has every other box hold back.
    virtual bool Draws(const cRoot& box) const
    {
        (void)box;
        return true;
    }
};

// Null unless a test watches.
cDrawWatcher*& DrawWatcher();

} // namespace Lumra
