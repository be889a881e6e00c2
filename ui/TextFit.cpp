/*
 * Measures a text in a box's current font and lowers the font size one step at a time until the
 * text fits a plate.
 */
#include "ui/TextFit.h"

#include "ui/StaticText.h"

#include <string>

namespace Lumra {

bool TextFitsPlate(cStaticText& box, std::u16string_view text, std::int32_t plateWidth, std::int32_t plateHeight,
                   std::int32_t maxLines)
{
    std::int32_t breaks = 0;
    std::u16string laidOut;
    const std::int32_t width = box.MeasureText(text, &breaks, &laidOut);
    // Wrapping at a space keeps the length; a break inside a word adds one.
    const bool wordsWhole = laidOut.size() == text.size();
    // There is one line more than breaks: 2 breaks at a line height of 14 need 42 pixels, and a
    // maxLines of 3 still admits them.
    return wordsWhole && width <= plateWidth && (breaks + 1) * box.GetLineHeight() <= plateHeight &&
           (maxLines == 0 || breaks < maxLines);
}

std::int32_t FitTextToPlate(cStaticText& box, std::u16string_view text, std::int32_t fromSize, std::int32_t plateWidth,
                            std::int32_t plateHeight, std::int32_t minSize, std::int32_t maxLines)
{
    std::int32_t size = fromSize;
    box.SetFontSize(size);
    // The test is skipped at minSize, so a returned minSize does not prove that the text fits.
    while (size > minSize && !TextFitsPlate(box, text, plateWidth, plateHeight, maxLines)) {
        box.SetFontSize(--size);
    }
    return size;
}

} // namespace Lumra
