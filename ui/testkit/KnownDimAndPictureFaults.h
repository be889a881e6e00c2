#pragma once

// Faults the screenshots' dim and picture checks find that are not mended
// yet: each is a shot's name (with its language) and the fault's whole line,
// with its measure (the ink's pixels on a picture, the pixels a dim leaves
// bright). The list only shrinks; a fault not listed, or one grown past its
// measure, fails its test.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace Lumra::TestKit {

struct KnownDimOrPictureFault {
    std::string_view shot;
    std::string_view fault;
};

inline constexpr KnownDimOrPictureFault kKnownDimAndPictureFaults[] = {
    {"", ""},
};

// A fault line split into its kind (the line before its measure) and the
// pixels it measures.
struct DimOrPictureMeasure {
    std::string_view kind;
    long pixels = -1;
};

inline DimOrPictureMeasure MeasureOfDimOrPictureFault(std::string_view fault)
{
    // The measure is the last bracket that counts pixels: "(12 of 80 px)",
    // "(40 px, first at ...)".
    for (std::size_t at = fault.rfind(" ("); at != std::string_view::npos && at > 0; at = fault.rfind(" (", at - 1)) {
        const std::string measure(fault.substr(at + 2));
        long pixels = -1;
        int used = 0;
        if ((std::sscanf(measure.c_str(), "%ld of %*d px)%n", &pixels, &used) == 1 && used > 0) ||
            (std::sscanf(measure.c_str(), "%ld px,%n", &pixels, &used) == 1 && used > 0)) {
            return {fault.substr(0, at), pixels};
        }
    }
    return {fault, -1};
}

// Whether a fault is the listed one, no worse than listed: a few pixels
// either way are another rasteriser's reading.
inline bool WithinListedDimOrPictureFault(std::string_view listed, std::string_view fault)
{
    const DimOrPictureMeasure was = MeasureOfDimOrPictureFault(listed);
    const DimOrPictureMeasure now = MeasureOfDimOrPictureFault(fault);
    if (was.kind != now.kind) {
        return false;
    }
    return now.pixels <= was.pixels + std::max(6L, was.pixels / 10);
}

// WYRM_LIST_SHOT_FAULTS=1 lists every fault, as for the label check.
inline bool IsKnownDimOrPictureFault(const std::string& shot, const std::string& fault)
{
    const char* listing = std::getenv("WYRM_LIST_SHOT_FAULTS");
    if (listing != nullptr && std::string(listing) == "1") {
        return false;
    }
    for (const KnownDimOrPictureFault& known : kKnownDimAndPictureFaults) {
        if (!known.shot.empty() && shot == known.shot && WithinListedDimOrPictureFault(known.fault, fault)) {
            return true;
        }
    }
    return false;
}

} // namespace Lumra::TestKit
