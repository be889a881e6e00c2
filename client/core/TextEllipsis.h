#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace Lumra {

class cStaticText;

// A name one line cannot hold, in two lines: broken at the space or name dot
// nearest its middle (the dot stays at the first line's end), else at its
// middle, as a Japanese name or phrase may be.
std::pair<std::u16string, std::u16string> NameInTwoLines(std::u16string_view text);

// Shortens a name to `length` UTF-16 units followed by "..."; a name that fits
// is left as it is. A surrogate pair is never split: the cut moves before it.
void EllipsizeText(std::u16string& text, std::size_t length);

// Shortens a text that the box, at its present size, cannot draw on one line
// of a plate plateWidth x plateHeight: the longest start of it followed by
// "..." that fits (the "..." of an earlier cut is not counted twice, and a
// space or name dot before the cut is dropped). A text that fits is left as
// it is; when not even "..." fits, "..." is left.
void EllipsizeTextToPlate(cStaticText& box, std::u16string& text, std::int32_t plateWidth, std::int32_t plateHeight);

// Fits a label to its plate (plateWidth x plateHeight) and leaves it whole
// where it can: on one line at the largest size from fromSize down to
// fromSize * 3 / 4; else, when it has a space and the plate room for two
// lines, broken at the space nearest its middle and stepped down from
// fromSize again; else on one line at the smallest size, shortened with
// "..." as EllipsizeTextToPlate does. The size is left on the box; the text
// is changed into what to draw.
void FitLabelToPlate(cStaticText& box, std::u16string& text, std::int32_t fromSize, std::int32_t plateWidth,
                     std::int32_t plateHeight);

} // namespace Lumra
