#pragma once

#include "ui/StaticText.h"

#include <cstdint>
#include <string_view>

namespace Lumra {

// Writes `text` on one line centred on the box, in place of what it held.
// Each half is rounded down on its own, which is where the buttons' captions
// have always sat (a pixel off the exact middle for odd sizes).
bool DrawCentredCaption(cStaticText& box, std::u16string_view text, std::uint32_t colour);

} // namespace Lumra
