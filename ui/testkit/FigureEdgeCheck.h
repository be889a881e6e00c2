#pragma once

// What every screenshot asks of a figure drawn into a picture of its own (a
// dragon's thumbnail): it stands whole inside the picture. Where its drawn
// pixels reach the picture's edge, the texture cut it off there (its camera
// too close, its lift too high), and the player sees a tail, a head or wings
// end in a straight line at the frame.

#include "ui/UIBox.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Lumra::TestKit {

// Of the picture's pixels on each of its edges, those its figure draws.
struct FigureOnEdges {
    std::size_t left = 0, top = 0, right = 0, bottom = 0;
    // The pixels round the edge.
    std::size_t of = 0;
};

// Fewer drawn pixels than this on an edge are a soft rim grazing it.
inline constexpr std::size_t kFigureEdgeMark = 2;

// `pixels` the picture as made (ARGB, row 0 on top), `width` x `height`;
// `background` the opaque colour it was cleared to (0xRRGGBB), none when it
// was cleared to nothing. A pixel is the figure's when at least
// kPictureDrawnAlpha opaque and, on a background, beyond
// kPictureBackgroundTolerance of it.
FigureOnEdges FigureOnPictureEdges(const std::vector<std::uint32_t>& pixels, std::uint32_t width, std::uint32_t height,
                                   std::optional<std::uint32_t> background);

// The box the figure's pixels (as above) cover in its picture, right and
// bottom exclusive; none when it draws nothing.
std::optional<UIBounds> FigureDrawnBox(const std::vector<std::uint32_t>& pixels, std::uint32_t width,
                                       std::uint32_t height, std::optional<std::uint32_t> background);

// The fault of a figure whose picture is drawn at `at` on the screen, when
// an edge cuts it: "figure 50x50 at (x,y): cut at its picture's right edge
// (9 of 196 px)", the measure all the pixels it draws on its edges.
std::optional<std::string> FigureCutFault(const FigureOnEdges& edges, const UIBounds& at);

} // namespace Lumra::TestKit
