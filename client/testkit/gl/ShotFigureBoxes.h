#pragma once

// Which boxes of a frame draw a figure, as the picture check reads them: a
// dragon's thumbnail (on an opaque background of its own, or see-through),
// a dragon drawn among the controls, and the player's portraits with their
// faces. A figure is never a text's plate, whatever share of it lies under.

#include "client/core/Player.h"
#include "client/pets/PetDrawBox.h"
#include "client/pets/PetThumbnail.h"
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
    // Fading, its background is no colour of its own: it is read by shape,
    // a whole rectangle as a plate.
    if ((box.GetDrawColor() >> 24) != 0xFF) {
        return std::nullopt;
    }
    const std::uint32_t clear = (std::uint32_t(look.red) << 16) | (std::uint32_t(look.green) << 8) | look.blue;
    return BoxFigure{TintedColour(clear, box.GetDrawColor())};
}

// The figures of one frame: its dragons, and the player's portraits shown in
// it (each body composed into its window and its faces, found among
// `drawn`, the frame's boxes, by place), all drawn see-through.
class ShotFigureBoxes {
public:
    void Keep(const cPlayer* player, const std::vector<ShotBox>& drawn)
    {
        m_portraits.clear();
        const cPortraitHost* host = player != nullptr ? player->PortraitHost() : nullptr;
        if (host == nullptr) {
            return;
        }
        for (std::uint32_t n = 0; n < player->GetPortraitCount(); ++n) {
            PortraitDrawing drawing;
            if (!host->Drawing(n, drawing) || drawing.body == nullptr) {
                continue;
            }
            m_portraits.push_back(drawing.body);
            const UIBounds at = drawing.body->GetBounds();
            for (const auto& [x, y] : drawing.faces) {
                for (const ShotBox& box : drawn) {
                    if (box.bounds.left == x && box.bounds.top == y && box.bounds.right <= at.right &&
                        box.bounds.bottom <= at.bottom) {
                        m_portraits.push_back(box.box);
                    }
                }
            }
        }
    }
    void Forget() { m_portraits.clear(); }
    std::optional<BoxFigure> Of(const cUIBoxWithFP& box) const
    {
        if (std::find(m_portraits.begin(), m_portraits.end(), &box) != m_portraits.end()) {
            return BoxFigure{};
        }
        return ShotDragonFigure(box);
    }

private:
    std::vector<const cUIBoxWithFP*> m_portraits;
};

} // namespace Lumra::TestKit
