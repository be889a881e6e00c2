#pragma once

// What every screenshot asks of a label over a picture: its ink never lands
// on a picture's drawn pixels unless a plate lies between them. Every box
// that draws a texture is a picture (an icon, an egg, a thumbnail at any
// alpha, an illustration, a face) unless its owner marks it the ground a
// text is written on (cUIBoxWithFP::SetPlate: panels, ribbons, buttons,
// pills); a flat colour is a plate too. Each box is read as drawn alone; a
// translucent label is read on what shows through it.

#include "ui/testkit/LabelInkCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Lumra::TestKit {

// A picture's pixel at least this opaque is drawn.
inline constexpr std::uint32_t kPictureDrawnAlpha = 128;
// Ink on fewer drawn pixels than this, or than a fiftieth of it, is a
// glyph's soft rim touching one.
inline constexpr std::size_t kPictureInkMark = 6;

// The box's pixels as the frame draws it alone onto an empty screen (ARGB,
// alpha where it drew), inside `area`, row by row.
using DrawBoxAlone = std::function<std::vector<std::uint32_t>(const cUIBoxWithFP& box, const UIBounds& area)>;

// A box that draws a figure (a dragon, a character): a picture however it
// is marked. One drawn on an opaque background of its own, in one texture
// with it (a dragon's thumbnail on its grey), fills its rectangle: that
// background's pixels are a plate.
struct BoxFigure {
    // The background's colour (0xRRGGBB, as the box draws it alone); none
    // for a figure drawn see-through.
    std::optional<std::uint32_t> background;
    // An illustration: its background is the colour most of a label's ink
    // lands on (see below).
    bool scene = false;
};
// The figure a box draws; none for any other box.
using FigureOfBox = std::function<std::optional<BoxFigure>(const cUIBoxWithFP& box)>;

// A drawn pixel within this of its box's background colour, on every
// channel, is the background (a figure's soft edge blends into it).
inline constexpr int kPictureBackgroundTolerance = 16;

// An illustration (cUIBoxWithFP::IsIllustration: a tutorial's page, a
// step's landscape) fills its rectangle too: the check reads the colour
// most of the text lands on as the ground it is written on (a wall, a sky)
// and the scene's other pixels as a picture. Such a box is a figure
// whatever `FigureOfBox` says of it.

// The kinds of line the check writes, each after the label's name.
inline constexpr std::string_view kInkOnPicture = "its ink lands on a picture";
inline constexpr std::string_view kPictureOverInk = "a picture is drawn over its ink";

// How many of `faults` (any check's lines) are of `kind`.
inline std::ptrdiff_t FaultsOfKind(const std::vector<std::string>& faults, std::string_view kind)
{
    return std::count_if(faults.begin(), faults.end(),
                         [kind](const std::string& fault) { return fault.find(kind) != std::string::npos; });
}

// One line per label whose ink lands on a picture under it; `width` x
// `height` is the screen's size. `only`, when given, picks the labels read
// (by index), the other boxes still standing around them as drawn.
std::vector<std::string> CheckTextOverPictures(const std::vector<ShotBox>& boxes, const DrawBoxAlone& drawAlone,
                                               std::uint32_t width, std::uint32_t height,
                                               const FigureOfBox& figureOf = {},
                                               const std::function<bool(std::size_t index)>& only = {});

} // namespace Lumra::TestKit
