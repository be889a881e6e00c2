#pragma once

#include "ui/UIBox.h"

#include <cstdint>

namespace Lumra {

// A lesson's mark on the menu bar's Menu button (a ring with an arrow at its
// top): under the button's icon, at its left end, the arrow's tip at the
// button's foot, so neither ring nor arrow lies over the button's name.
inline void PlaceOnMenuIcon(cUIBoxWithFP& mark, const cUIBoxWithFP& button)
{
    const auto side = std::int32_t(button.GetHeight());
    const auto markHeight = std::int32_t(mark.GetHeight());
    mark.SetPosition(button.GetX() + side / 2 - std::int32_t(mark.GetWidth()) / 2,
                     button.GetY() + side - markHeight / 8);
}

} // namespace Lumra
