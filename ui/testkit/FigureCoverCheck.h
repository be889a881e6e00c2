#pragma once

// What every screenshot asks of a figure that speaks (its bubble or talk
// line shown on top): no more than a fifth of it, and no more than a fifth
// of its face, lies hidden under the boxes drawn over it, measured on the
// figure's own pixels against the shot's. A player notices less than half.

#include "ui/testkit/LabelInkCheck.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Lumra::TestKit {

// Beyond this share of its pixels (or of its face's) hidden, a speaking
// figure is covered.
inline constexpr int kFigureCoverMark = 20;
// Up to this share, another processor's rasteriser could put it either side:
// the fault says it is near its mark.
inline constexpr int kFigureCoverNearMark = 25;

struct ShotFigure {
    // The figure's box (its body as composed) in the frame.
    const cUIBoxWithFP* body = nullptr;
    // Its own boxes, drawn with it and never its cover: faces, its bubble,
    // its talk bar and name plate, and the pieces they are drawn with.
    std::vector<const cUIBoxWithFP*> own;
    // What it says now: the bubble or talk bar that shows its line.
    std::vector<const cUIBoxWithFP*> speech;
    // Its faces, drawn on the body (also among `own`): covering one is
    // noticed however little of the body is covered.
    std::vector<const cUIBoxWithFP*> faces;
    // The body's composed pixels (ARGB, premultiplied, row 0 on top),
    // `width` x `height`; where alpha is full, the figure is.
    std::vector<std::uint32_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// One line per speaking figure, or face of one, more than a fifth covered;
// `shot` is `width` x `height` ARGB pixels, row 0 on top.
std::vector<std::string> CheckFigures(const std::vector<ShotBox>& boxes, const std::vector<ShotFigure>& figures,
                                      const std::vector<std::uint32_t>& shot, std::uint32_t width,
                                      std::uint32_t height);

} // namespace Lumra::TestKit
