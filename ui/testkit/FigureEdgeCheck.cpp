/*
 * Counts how many of a figure's drawn pixels lie on each edge of its picture, and words a fault
 * when enough of them touch one. Both measuring functions check the picture's size first, then
 * share one test of which pixels are the figure's. The edge counts are then handed to the function
 * that writes the fault line, while the drawn box is a separate measure that the fault does not
 * use.
 */
#include "ui/testkit/FigureEdgeCheck.h"

#include "ui/testkit/ShotColours.h"
#include "ui/testkit/TextOverPictureCheck.h"

#include <algorithm>
#include <sstream>

namespace Lumra::TestKit {

namespace {

// Whether the picture's pixel at (x, y) is its figure's.
auto FigurePixels(const std::vector<std::uint32_t>& pixels, std::uint32_t width,
                  std::optional<std::uint32_t> background)
{
    // The vector is held by reference and indexed unchecked, so it must outlive the lambda and
    // match the width and height.
    return [&pixels, width, background](std::uint32_t x, std::uint32_t y) {
        const std::uint32_t p = pixels[std::size_t(y) * width + x];
        return (p >> 24) >= kPictureDrawnAlpha &&
               !(background && NearColour(p, *background, kPictureBackgroundTolerance));
    };
}

} // namespace

FigureOnEdges FigureOnPictureEdges(const std::vector<std::uint32_t>& pixels, std::uint32_t width, std::uint32_t height,
                                   std::optional<std::uint32_t> background)
{
    FigureOnEdges edges;
    // A picture of the wrong size gives zero counts, which FigureCutFault reads as no fault.
    if (width == 0 || height == 0 || pixels.size() != std::size_t(width) * height) {
        return edges;
    }
    const auto drawn = FigurePixels(pixels, width, background);
    for (std::uint32_t x = 0; x < width; ++x) {
        edges.top += drawn(x, 0) ? 1 : 0;
        // In a picture one row high the top pass has already counted this row.
        edges.bottom += height > 1 && drawn(x, height - 1) ? 1 : 0;
    }
    // The corners are counted with the top and bottom rows.
    for (std::uint32_t y = 1; y + 1 < height; ++y) {
        edges.left += drawn(0, y) ? 1 : 0;
        edges.right += width > 1 && drawn(width - 1, y) ? 1 : 0;
    }
    // The four corners lie on two sides each, so 50x50 gives 2 * 100 - 4 = 196; in a picture one
    // pixel wide or high, every pixel is edge.
    edges.of = width < 2 || height < 2 ? std::size_t(width) * height : 2 * std::size_t(width + height) - 4;
    return edges;
}

std::optional<UIBounds> FigureDrawnBox(const std::vector<std::uint32_t>& pixels, std::uint32_t width,
                                       std::uint32_t height, std::optional<std::uint32_t> background)
{
    if (width == 0 || height == 0 || pixels.size() != std::size_t(width) * height) {
        return std::nullopt;
    }
    const auto drawn = FigurePixels(pixels, width, background);
    std::optional<UIBounds> box;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            if (!drawn(x, y)) {
                continue;
            }
            const auto px = std::int32_t(x), py = std::int32_t(y);
            if (!box) {
                // The first drawn pixel seeds the box: (3,4) gives 3,4 to 4,5.
                box = UIBounds{px, py, px + 1, py + 1};
            }
            box->left = std::min(box->left, px);
            box->top = std::min(box->top, py);
            box->right = std::max(box->right, px + 1);
            box->bottom = std::max(box->bottom, py + 1);
        }
    }
    return box;
}

std::optional<std::string> FigureCutFault(const FigureOnEdges& edges, const UIBounds& at)
{
    const std::pair<std::size_t, const char*> sides[] = {
        {edges.left, "left"}, {edges.top, "top"}, {edges.right, "right"}, {edges.bottom, "bottom"}};
    std::string named;
    std::size_t count = 0, cut = 0, on = 0;
    for (const auto& side : sides) {
        // Sides below the mark still add to the total, though they are not named.
        on += side.first;
        count += side.first >= kFigureEdgeMark ? 1 : 0;
    }
    for (const auto& side : sides) {
        if (side.first < kFigureEdgeMark) {
            continue;
        }
        ++cut;
        // The count from the first pass tells which name is last: "left, top and right".
        named += cut == 1 ? "" : cut == count ? " and " : ", ";
        named += side.second;
    }
    if (count == 0) {
        return std::nullopt;
    }
    std::ostringstream out;
    // Here right and bottom are inclusive, unlike FigureDrawnBox's: 10 to 59 is 50 wide.
    out << "figure " << (at.right - at.left + 1) << "x" << (at.bottom - at.top + 1) << " at (" << at.left << ","
        << at.top << "): cut at its picture's " << named << (count == 1 ? " edge" : " edges") << " (" << on << " of "
        << edges.of << " px)";
    return out.str();
}

} // namespace Lumra::TestKit
