#pragma once

// A short dark word in a label of no plate, for a test that proves what the
// picture check reads a box as: written over the box, its ink lands on a
// picture, or on a plate.

#include "graphics/Renderer.h"
#include "ui/StaticText.h"
#include "ui/UIBox.h"

#include <cstdint>
#include <string>

namespace Lumra::TestKit {

// Makes `word` hold "ww" in `font`, its middle on the point (x, y).
inline bool WriteWordAt(cStaticText& word, cRenderer* renderer, std::int32_t x, std::int32_t y, const std::string& font)
{
    constexpr std::int32_t kWide = 40, kHigh = 24;
    const std::u16string text = u"ww";
    if (!word.Create(renderer, kWide, kHigh) || !word.LoadFont(font, 12)) {
        return false;
    }
    word.SetTextOnly(true);
    word.SetPosition(x - kWide / 2, y - kHigh / 2);
    return word.DrawTextW((kWide - word.MeasureText(text)) / 2, (kHigh - word.GetLineHeight()) / 2, text, 0xFF000000u,
                          true, true);
}

// The same, over the middle of `box`.
inline bool WriteWordOver(cStaticText& word, cRenderer* renderer, const cUIBoxWithFP& box, const std::string& font)
{
    const UIBounds at = box.GetBounds();
    return WriteWordAt(word, renderer, (at.left + at.right) / 2, (at.top + at.bottom) / 2, font);
}

} // namespace Lumra::TestKit
