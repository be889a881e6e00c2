/*
 * Packs images into one power-of-two sheet and records where each one landed. BuildAtlas checks
 * the members, hands their sizes to PackRectangles, then copies pixels and writes entries from the
 * positions that come back. PackRectangles runs ShelfPack on a copy for each candidate width and
 * repeats the best run on the caller's rectangles. Position i means the same sprite in members,
 * rects and entries, so sorting is done on a separate index list.
 */
#include "tools/sprite/AtlasPacker.h"

#include "framework/PathUtil.h"
#include "framework/Text.h"

#include <algorithm>
#include <numeric>

namespace Lumra::Tools {

namespace {

// Shelf packing into a sheet of the given width; the used height, or 0 when
// something is wider than the sheet or taller than maxHeight.
std::uint32_t ShelfPack(std::vector<PackRect>& rects, const std::vector<std::size_t>& order, std::uint32_t width,
                        std::uint32_t maxHeight, std::uint32_t padding)
{
    std::uint64_t x = padding;
    std::uint64_t y = padding;
    std::uint64_t shelf = 0;
    for (const std::size_t i : order) {
        PackRect& r = rects[i];
        // A rectangle that passes here fits on a fresh shelf, so the wrap below needs to happen at
        // most once. With padding 2, a width of 60 needs a sheet of exactly 64.
        if (std::uint64_t(r.width) + 2 * padding > width) {
            return 0;
        }
        // Two 60-wide sprites share a 128-wide sheet at x 2 and 64; a third would need 126 + 62,
        // so it starts a shelf at y = 2 + 60 + 2 = 64.
        if (x + r.width + padding > width) {
            x = padding;
            y += shelf + padding;
            shelf = 0;
        }
        if (y + r.height + padding > maxHeight) {
            return 0;
        }
        r.x = static_cast<std::int32_t>(x);
        r.y = static_cast<std::int32_t>(y);
        x += r.width + padding;
        shelf = std::max<std::uint64_t>(shelf, r.height);
    }
    // On success this is above 0, because PackRectangles refuses zero heights, so 0 can stand for
    // failure.
    return static_cast<std::uint32_t>(y + shelf + padding);
}

// Rounds up by doubling: 100 gives 128, 64 stays 64.
std::uint32_t NextPowerOfTwo(std::uint32_t v)
{
    std::uint32_t p = 1;
    while (p < v) {
        p *= 2;
    }
    return p;
}

} // namespace

bool PackRectangles(std::vector<PackRect>& rects, const PackOptions& options, std::uint32_t& sheetWidth,
                    std::uint32_t& sheetHeight)
{
    if (rects.empty() || options.maxSide == 0 || options.maxSide > kMaxImageSide) {
        return false;
    }
    for (const PackRect& r : rects) {
        if (r.width == 0 || r.height == 0) {
            return false;
        }
    }
    // Indices are sorted instead of the rectangles, which keeps rects in the caller's order. The
    // stable sort leaves equal sizes in input order, so ties are placed the same way on each run.
    std::vector<std::size_t> order(rects.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (rects[a].height != rects[b].height) {
            return rects[a].height > rects[b].height;
        }
        return rects[a].width > rects[b].width;
    });

    bool found = false;
    std::uint64_t bestArea = 0;
    std::uint32_t bestWidth = 0;
    std::uint32_t bestHeight = 0;
    for (std::uint32_t width = 1; width <= options.maxSide; width *= 2) {
        std::vector<PackRect> trial = rects;
        const std::uint32_t used = ShelfPack(trial, order, width, options.maxSide, options.padding);
        if (used == 0) {
            continue;
        }
        const std::uint32_t height = NextPowerOfTwo(used);
        // The used height fits maxSide, but its rounded value may not when maxSide is no power of
        // two: 70 used under a limit of 100 rounds to 128.
        if (height > options.maxSide) {
            continue;
        }
        const std::uint64_t area = std::uint64_t(width) * height;
        const auto skew = [](std::uint32_t w, std::uint32_t h) { return w > h ? w / h : h / w; };
        // At equal area the smaller side ratio wins: 128 x 128 (1) beats 64 x 256 (4). Equal
        // ratios keep the earlier, narrower sheet. While found is false the first test
        // short-circuits, so skew never divides by the initial zero sizes.
        if (!found || area < bestArea || (area == bestArea && skew(width, height) < skew(bestWidth, bestHeight))) {
            found = true;
            bestArea = area;
            bestWidth = width;
            bestHeight = height;
        }
    }
    if (!found) {
        return false;
    }
    // The same order and width reproduce the winning trial. Until here rects is untouched, so a
    // failed call leaves the old positions.
    ShelfPack(rects, order, bestWidth, options.maxSide, options.padding);
    sheetWidth = bestWidth;
    sheetHeight = bestHeight;
    return true;
}

bool BuildAtlas(const std::vector<AtlasMember>& members, const std::string& imageName, const PackOptions& options,
                ArgbImage& sheet, AtlasInfo& description, std::string& error)
{
    std::vector<PackRect> rects;
    for (const AtlasMember& m : members) {
        // Also rules out zero sides, and guarantees that the row copies below stay inside the
        // source pixels.
        if (m.image.pixels.size() != std::size_t(m.image.width) * m.image.height || m.image.pixels.empty()) {
            error = "member " + m.name + " has no pixels";
            return false;
        }
        rects.push_back({m.image.width, m.image.height, 0, 0});
    }
    for (std::size_t i = 0; i < members.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (members[i].name == members[j].name) {
                error = "member " + members[i].name + " is listed twice";
                return false;
            }
        }
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (!PackRectangles(rects, options, width, height)) {
        error = members.empty() ? "an atlas needs members"
                                : "the members do not fit in " + std::to_string(options.maxSide) + " x " +
                                      std::to_string(options.maxSide);
        return false;
    }
    // All refusals come before this point, so a failed call leaves sheet and description as they
    // were.
    sheet.width = width;
    sheet.height = height;
    // Zero is a fully transparent pixel; whatever no member covers, padding included, keeps it.
    sheet.pixels.assign(std::size_t(width) * height, 0);
    description = AtlasInfo();
    description.filename = FromUtf8(imageName);
    description.key = HashPath(description.filename);
    description.width = width;
    description.height = height;
    for (std::size_t i = 0; i < members.size(); ++i) {
        const ArgbImage& image = members[i].image;
        const PackRect& r = rects[i];
        for (std::uint32_t y = 0; y < image.height; ++y) {
            // Copies one row. In a 64-wide sheet, row 0 of a sprite at (2, 2) starts at index 2 *
            // 64 + 2 = 130.
            std::copy_n(&image.pixels[std::size_t(y) * image.width], image.width,
                        &sheet.pixels[std::size_t(r.y + y) * width + r.x]);
        }
        AtlasEntry entry;
        entry.x = r.x;
        entry.y = r.y;
        entry.org_width = image.width;
        entry.org_height = image.height;
        // Packing neither scales nor trims, so both pairs of sizes are the image's own.
        entry.atlas_width = image.width;
        entry.atlas_height = image.height;
        entry.name = FromUtf8(members[i].name);
        entry.key = HashPath(entry.name);
        description.entries.push_back(std::move(entry));
    }
    return true;
}

} // namespace Lumra::Tools
