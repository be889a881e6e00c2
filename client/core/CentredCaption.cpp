/*
 * Places a caption from the box's size and the measured text; 120 of text in a box 100 wide starts
 * at x = 50 - 60 = -10.
 */
#include "client/core/CentredCaption.h"

namespace Lumra {

bool DrawCentredCaption(cStaticText& box, std::u16string_view text, std::uint32_t colour)
{
    const std::int32_t x = std::int32_t(box.GetWidth()) / 2 - box.MeasureText(text) / 2;
    const std::int32_t y = std::int32_t(box.GetHeight()) / 2 - box.GetLineHeight() / 2;
    return box.DrawTextW(x, y, text, colour, true, true);
}

} // namespace Lumra
