#pragma once

// What every screenshot asks of a figure that speaks (its bubble or talk
// line shown on top): no more than half of it lies hidden under the boxes
// drawn over it, measured on the figure's own pixels against the shot's.

#include "ui/testkit/LabelInkCheck.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Lumra::TestKit {

// Beyond this share of its pixels hidden, a speaking figure is covered.
inline constexpr int kFigureCoverMark = 50;

struct ShotFigure {
    // The figure's box (its body as composed) in the frame.
    const cUIBoxWithFP* body = nullptr;
    // Its own boxes, drawn with it and never its cover: faces, its bubble,
    // its talk bar and name plate, and the pieces they are drawn with.
    std::vector<const cUIBoxWithFP*> own;
    // What it says now: the bubble or talk bar that shows its line.
    std::vector<const cUIBoxWithFP*> speech;
    // The body's composed pixels (ARGB, premultiplied, row 0 on top),
    // `width` x `height`; where alpha is full, the figure is.
    std::vector<std::uint32_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// One line per speaking figure more than half covered; `shot` is `width` x
// `height` ARGB pixels, row 0 on top.
std::vector<std::string> CheckFigures(const std::vector<ShotBox>& boxes, const std::vector<ShotFigure>& figures,
                                      const std::vector<std::uint32_t>& shot, std::uint32_t width,
                                      std::uint32_t height);

} // namespace Lumra::TestKit
