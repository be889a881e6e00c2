#pragma once

// The key lists of floating texts (battle pops, step texts, workshop prices).

#include "ui/AnimatedImageBox.h"

#include <cstdint>

namespace Lumra {

// At `frame` the tracks `mask` names take this place, scale and colour.
inline AnimatedTextKey MakeTextKey(std::int32_t frame, std::uint8_t mask, float x, float y, float sx, float sy,
                                   std::uint32_t colour)
{
    AnimatedTextKey key;
    key.frame = frame;
    key.key.mask = mask;
    key.key.x = x;
    key.key.y = y;
    key.key.scaleX = sx;
    key.key.scaleY = sy;
    key.key.colour = colour;
    return key;
}

} // namespace Lumra
