#pragma once

// Faults the screenshots' label and figure checks find that are not mended
// yet: each is a shot's name (with its language) and the fault's line as
// it was measured, which it may not grow past.
// The lists only shrink: a mended label is taken off, and a fault not
// listed fails its test.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace Lumra::TestKit {

struct KnownShotFault {
    std::string_view shot;
    std::string_view fault;
};

// Speaking figures more than half covered whose places are still to mend.
inline constexpr KnownShotFault kKnownFigureFaults[] = {
    {"", ""},
};

// Labels whose inks, sizes or places are still to mend.
inline constexpr KnownShotFault kKnownLabelFaults[] = {
    {"ui_bar_controls_ja",
     "label 64x64 at (53,400) size 11: its ink runs past the edge of the plate under its middle by 4 px"},
};

// A fault so near its mark that another processor's rasteriser could put it
// either side: ink a pixel off the screen or past its plate, or an end past
// its plate that the check itself calls near its mark. Such a fault fails
// only once listed faults are refreshed on a machine that finds it clearly
// so. A contrast or a cover has no such margin: the check's own marks (4.5:1,
// 3:1 from 24 px; a tenth of a label covered, a fifth of a figure) are
// already its verdict.
inline bool IsNearItsMark(const std::string& fault)
{
    int pixels = 0;
    if (std::sscanf(fault.c_str(), "%*[^:]: its ink runs off the screen by %d px", &pixels) == 1) {
        return pixels <= 1;
    }
    int inkLeft = 0, inkTop = 0, inkRight = 0, inkBottom = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    if (std::sscanf(fault.c_str(), "%*[^:]: its ink (%d,%d)-(%d,%d) crosses its plate (%d,%d)-(%d,%d)", &inkLeft,
                    &inkTop, &inkRight, &inkBottom, &left, &top, &right, &bottom) == 8) {
        const int past = std::max({left - inkLeft, top - inkTop, inkRight - right, inkBottom - bottom});
        return past <= 1;
    }
    return fault.ends_with("(near its mark)");
}

// What a fault line measures and which way is worse: a contrast lower, a
// cover, a distance past an edge higher; none for a fault of a kind alone
// (a glyph cut by its own box).
struct ShotFaultMeasure {
    bool measured = false;
    double value = 0;
    bool higherIsWorse = true;
    // How much worse another processor's rasteriser may read it.
    double margin = 0;
};

inline ShotFaultMeasure MeasureOfShotFault(const std::string& fault)
{
    double ratio = 0;
    if (std::sscanf(fault.c_str(), "%*[^:]: its ink reads %lf:1", &ratio) == 1) {
        return {true, ratio, false, 0.1};
    }
    int percent = 0;
    if (std::sscanf(fault.c_str(), "%*[^:]: its ink is covered (%d%%)", &percent) == 1 ||
        std::sscanf(fault.c_str(), "figure %*dx%*d at (%*d,%*d): more than a fifth of it is covered (%d%%)",
                    &percent) == 1 ||
        std::sscanf(fault.c_str(), "figure %*dx%*d at (%*d,%*d): its face is covered (%d%%)", &percent) == 1) {
        return {true, double(percent), true, 5};
    }
    int pixels = 0;
    if (std::sscanf(fault.c_str(), "%*[^:]: its ink runs off the screen by %d px", &pixels) == 1 ||
        std::sscanf(fault.c_str(), "%*[^:]: its ink runs past the edge of the plate under its middle by %d px",
                    &pixels) == 1) {
        return {true, double(pixels), true, 1};
    }
    int inkLeft = 0, inkTop = 0, inkRight = 0, inkBottom = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    if (std::sscanf(fault.c_str(), "%*[^:]: its ink (%d,%d)-(%d,%d) crosses its plate (%d,%d)-(%d,%d)", &inkLeft,
                    &inkTop, &inkRight, &inkBottom, &left, &top, &right, &bottom) == 8) {
        return {true, double(std::max({left - inkLeft, top - inkTop, inkRight - right, inkBottom - bottom})), true, 1};
    }
    return {};
}

// A fault's label or figure and its kind: the line up to its measure.
inline std::string_view KindOfShotFault(std::string_view fault)
{
    const std::size_t named = fault.find(": ");
    if (named == std::string_view::npos) {
        return fault;
    }
    for (const std::string_view kind :
         {"its ink reads", "its ink is cut", "its ink runs off", "its ink runs past", "its ink is covered", "its ink (",
          "more than a fifth of it is covered", "its face is covered"}) {
        if (fault.substr(named + 2).starts_with(kind)) {
            return fault.substr(0, named + 2 + kind.size());
        }
    }
    return fault;
}

// Whether a fault is the listed one, of the same label or figure and kind,
// measuring no worse than it was listed, within its margin: a listed fault
// that grows is another.
inline bool WithinListedShotFault(std::string_view listed, const std::string& fault)
{
    if (KindOfShotFault(listed) != KindOfShotFault(fault)) {
        return false;
    }
    const ShotFaultMeasure was = MeasureOfShotFault(std::string(listed));
    const ShotFaultMeasure now = MeasureOfShotFault(fault);
    if (!now.measured || !was.measured) {
        return now.measured == was.measured;
    }
    return now.higherIsWorse ? now.value <= was.value + now.margin : now.value >= was.value - now.margin;
}

// A fault fails its test unless it is near its mark or a listed one of its
// shot. WYRM_LIST_SHOT_FAULTS=1 lists every fault, to refresh these lists
// (tools/known_shot_faults.py).
inline bool IsKnownShotFault(const std::string& shot, const std::string& fault)
{
    const char* listing = std::getenv("WYRM_LIST_SHOT_FAULTS");
    if (listing != nullptr && std::string(listing) == "1") {
        return false;
    }
    if (IsNearItsMark(fault)) {
        return true;
    }
    for (const std::span<const KnownShotFault> list :
         {std::span<const KnownShotFault>(kKnownFigureFaults), std::span<const KnownShotFault>(kKnownLabelFaults)}) {
        for (const KnownShotFault& known : list) {
            if (!known.shot.empty() && shot == known.shot && WithinListedShotFault(known.fault, fault)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace Lumra::TestKit
