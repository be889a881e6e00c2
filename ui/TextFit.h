#pragma once

#include <cstdint>
#include <string_view>

namespace Lumra {

class cStaticText;

// The smallest size a label is stepped down to: below it a label is unreadable.
constexpr std::int32_t kMinLabelFontSize = 9;

// Steps the box's font size down from `fromSize` until the text fits a plate of
// plateWidth x plateHeight pixels: no line wider than the plate, every line
// within its height, no word cut in two by the box's wrapping and, when
// maxLines is not 0, no more lines than that. The size is left on the box and
// returned; at minSize the text is left as it lies.
std::int32_t FitTextToPlate(cStaticText& box, std::u16string_view text, std::int32_t fromSize, std::int32_t plateWidth,
                            std::int32_t plateHeight, std::int32_t minSize = kMinLabelFontSize,
                            std::int32_t maxLines = 0);

// Whether the text fits such a plate at the box's present size, by the same
// test FitTextToPlate steps down by.
bool TextFitsPlate(cStaticText& box, std::u16string_view text, std::int32_t plateWidth, std::int32_t plateHeight,
                   std::int32_t maxLines = 0);

// The width a button's caption may take: the button less its rounded ends
// (a tenth of its width at each side, 6 pixels at least).
template <typename Box> std::int32_t CaptionRoom(const Box& button)
{
    const std::int32_t width = std::int32_t(button.GetWidth());
    return width - 2 * (width / 10 > 6 ? width / 10 : 6);
}

} // namespace Lumra
