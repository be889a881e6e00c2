#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Lumra {

class cStaticText;

// Shortens a name to `length` UTF-16 units followed by "..."; a name that fits
// is left as it is. A surrogate pair is never split: the cut moves before it.
void EllipsizeText(std::u16string& text, std::size_t length);

// Shortens a text that the box, at its present size, cannot draw on one line
// of a plate plateWidth x plateHeight: the longest start of it followed by
// "..." that fits (the "..." of an earlier cut is not counted twice, and a
// space or name dot before the cut is dropped). A text that fits is left as
// it is; when not even "..." fits, "..." is left.
void EllipsizeTextToPlate(cStaticText& box, std::u16string& text, std::int32_t plateWidth, std::int32_t plateHeight);

} // namespace Lumra
