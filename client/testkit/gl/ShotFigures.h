#pragma once

// The player's portraits as the figure check reads a frame: each shown
// figure with the boxes it is drawn with, what it says, and its body's
// composed pixels read back from the GL renderer.

#include "client/core/Player.h"
#include "graphics/Texture.h"
#include "graphics/gl/GlObjects.h"
#include "graphics/gl/GlRenderer.h"
#include "ui/ScreenBox.h"
#include "ui/testkit/FigureCoverCheck.h"

#include <vector>

namespace Lumra::TestKit {

// `drawn`: the frame's boxes, where a figure's faces are found by place.
inline std::vector<ShotFigure> PortraitFigures(const cPlayer& player, cGLRenderer& gl,
                                               const std::vector<ShotBox>& drawn)
{
    std::vector<ShotFigure> figures;
    const cPortraitHost* host = player.PortraitHost();
    if (host == nullptr) {
        return figures;
    }
    for (std::uint32_t n = 0; n < player.GetPortraitCount(); ++n) {
        PortraitDrawing drawing;
        if (!host->Drawing(n, drawing) || drawing.speech.empty()) {
            continue;
        }
        ShotFigure figure;
        figure.body = drawing.body;
        figure.own = std::move(drawing.own);
        figure.speech = std::move(drawing.speech);
        const UIBounds at = drawing.body->GetBounds();
        for (const auto& [x, y] : drawing.faces) {
            for (const ShotBox& box : drawn) {
                if (box.bounds.left == x && box.bounds.top == y && box.bounds.right <= at.right &&
                    box.bounds.bottom <= at.bottom) {
                    figure.own.push_back(box.box);
                    figure.faces.push_back(box.box);
                }
            }
        }
        cTexture* texture = drawing.body->GetRenderTexture();
        if (texture == nullptr || !texture->GetSize(&figure.width, &figure.height) ||
            !gl.ReadTargetPixels(dynamic_cast<cGLRenderTarget*>(drawing.body->GetRenderTarget()), 0, 0, figure.width,
                                 figure.height, figure.pixels)) {
            continue;
        }
        figures.push_back(std::move(figure));
    }
    return figures;
}

} // namespace Lumra::TestKit
