#pragma once

// Which boxes of a frame draw a figure on an opaque background of their own,
// in one texture with it, and its colour as the box draws it: the picture
// check reads the background as a plate and the figure as a picture.

#include "client/pets/PetThumbnail.h"
#include "ui/UIBox.h"
#include "ui/testkit/ShotColours.h"
#include "ui/testkit/TextOverPictureCheck.h"

#include <cstdint>
#include <optional>

namespace Lumra::TestKit {

// A dragon's thumbnail cleared to an opaque colour (the party card's grey,
// the stage cards' boss pictures on cream), tinted by the box's colour.
inline std::optional<std::uint32_t> ShotFigureBackground(const cUIBoxWithFP& box)
{
    const auto* thumbnail = dynamic_cast<const cPetThumbnail*>(&box);
    if (thumbnail == nullptr) {
        return std::nullopt;
    }
    const PetThumbnailLook& look = thumbnail->Look();
    if (look.alpha != 0xFF || (box.GetDrawColor() >> 24) != 0xFF) {
        return std::nullopt;
    }
    const std::uint32_t clear = (std::uint32_t(look.red) << 16) | (std::uint32_t(look.green) << 8) | look.blue;
    return TintedColour(clear, box.GetDrawColor());
}

} // namespace Lumra::TestKit
