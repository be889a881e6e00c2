#pragma once

#include "graphics/Font.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Lumra {

// The text box of a bone's first image frame: a font whose coverage buffer
// covers the frame, drawn over (or, text-only, instead of) the frame's image.
struct BoneText {
    std::unique_ptr<cFont> font;
    std::uint32_t colour = 0xFFFFFFFFu;
    int effectStyle = 0;
    std::uint32_t effectColour = 0xFF000000u;
    bool textOnly = false;
    // Size of the coverage buffer, row-major, row 0 at the top.
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Changes with every draw, clear or effect, and is never reused, so a
    // renderer knows when its copy of the pixels is stale.
    std::uint32_t revision = 0;
    // Something has been drawn since the last clear; an empty buffer is not
    // handed to the renderer.
    bool drawn = false;

    void Touch() { revision = NextBoneTextRevision(); }
    static std::uint32_t NextBoneTextRevision();
};

} // namespace Lumra
