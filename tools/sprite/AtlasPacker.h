#pragma once

#include "graphics/Atlas.h"
#include "graphics/Image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Lumra::Tools {

struct PackRect {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Filled by PackRectangles.
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct PackOptions {
    // Transparent pixels kept between sprites and at the sheet's edges, so
    // filtering never bleeds one sprite into its neighbour.
    std::uint32_t padding = 2;
    std::uint32_t maxSide = 2048;
};

// Places every rectangle in the smallest power-of-two sheet (by area, then the
// squarer) that holds them all, rows of sprites sorted tallest first. The
// result is the same for the same input. False when they do not fit in
// maxSide x maxSide or a rectangle is empty.
bool PackRectangles(std::vector<PackRect>& rects, const PackOptions& options, std::uint32_t& sheetWidth,
                    std::uint32_t& sheetHeight);

struct AtlasMember {
    // The sprite's name relative to the description's directory.
    std::string name;
    ArgbImage image;
};

// Lays the members into one sheet and describes where each went. The
// description's names are relative ("filename" = imageName, one "Info" per
// member in the members' order).
bool BuildAtlas(const std::vector<AtlasMember>& members, const std::string& imageName, const PackOptions& options,
                ArgbImage& sheet, AtlasInfo& description, std::string& error);

} // namespace Lumra::Tools
