#pragma once

// Which boxes of a frame draw a figure, as the picture check reads them: a
// dragon's thumbnail (on an opaque background of its own, or see-through),
// a dragon drawn among the controls, and a character's body with its faces.
// A figure is never a text's plate, whatever share of it lies under.

#include "client/pets/PetDrawBox.h"
#include "client/pets/PetThumbnail.h"
#include "client/social/CharacterBody.h"
#include "ui/StaticText.h"
#include "ui/UIBox.h"
#include "ui/testkit/ShotColours.h"
#include "ui/testkit/TextOverPictureCheck.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace Lumra::TestKit {

// A dragon's thumbnail or a dragon's skin; a thumbnail cleared to an opaque
// colour (the party card's grey, the stage cards' boss pictures on cream)
// with that colour, tinted by the box's colour.
inline std::optional<BoxFigure> ShotDragonFigure(const cUIBoxWithFP& box)
{
    if (dynamic_cast<const cPetDrawBox*>(&box) != nullptr) {
        return BoxFigure{};
    }
    const auto* thumbnail = dynamic_cast<const cPetThumbnail*>(&box);
    if (thumbnail == nullptr) {
        return std::nullopt;
    }
    const PetThumbnailLook& look = thumbnail->Look();
    if (look.alpha != 0xFF) {
        return BoxFigure{};
    }
    // Fading, it is the same picture: its background's colour as drawn,
    // before its alpha.
    const std::uint32_t clear = (std::uint32_t(look.red) << 16) | (std::uint32_t(look.green) << 8) | look.blue;
    return BoxFigure{TintedColour(clear, box.GetDrawColor())};
}

// The figures of one frame: its dragons, and each character's body (a
// portrait, the keeper's assistant) with its faces, the image frames the
// frame draws next over it; all but a thumbnail on its own background are
// drawn see-through.
class ShotFigureBoxes {
public:
    // `drawn`: the frame's boxes in drawing order (its UI queue).
    void Keep(const std::vector<ShotBox>& drawn)
    {
        m_bodies.clear();
        Add(drawn);
    }
    // Adds the figures among `seen`, every box the frame drew wherever it
    // drew it: a body drawn into a list's target, and what a body drew into
    // its own (its layers, when it dressed again since the frame before),
    // which is its figure as much as the body's own quad.
    void Add(const std::vector<ShotBox>& seen)
    {
        Bodies(seen);
        for (const ShotBox& box : seen) {
            if (box.window != nullptr && box.box != nullptr && Known(box.window) && !Known(box.box)) {
                m_bodies.push_back(box.box);
            }
        }
    }
    void Forget() { m_bodies.clear(); }
    std::optional<BoxFigure> Of(const cUIBoxWithFP& box) const
    {
        if (Known(&box)) {
            return BoxFigure{};
        }
        return ShotDragonFigure(box);
    }

private:
    bool Known(const cUIBoxWithFP* box) const
    {
        return std::find(m_bodies.begin(), m_bodies.end(), box) != m_bodies.end();
    }
    void Bodies(const std::vector<ShotBox>& drawn)
    {
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            if (dynamic_cast<const cCharacterBody*>(drawn[i].box) == nullptr || Known(drawn[i].box)) {
                continue;
            }
            m_bodies.push_back(drawn[i].box);
            const UIBounds& at = drawn[i].bounds;
            for (std::size_t face = i + 1; face < drawn.size(); ++face) {
                const UIBounds& on = drawn[face].bounds;
                if (drawn[face].label == nullptr || !drawn[face].label->IsEmpty() || on.left < at.left ||
                    on.top < at.top || on.right > at.right || on.bottom > at.bottom) {
                    break;
                }
                m_bodies.push_back(drawn[face].box);
            }
        }
    }

    std::vector<const cUIBoxWithFP*> m_bodies;
};

} // namespace Lumra::TestKit
