/*
 * Makes a quad layer as a 1 x 1 box at the given depth, or null when creation fails.
 */
#include "ui/PuppetQuadLayer.h"

namespace Lumra {

std::unique_ptr<cPuppetQuadLayer> cPuppetQuadLayer::Make(cRenderer* renderer, std::int32_t depth)
{
    auto layer = std::make_unique<cPuppetQuadLayer>(renderer);
    if (!layer->Create(renderer, 1, 1)) {
        return nullptr;
    }
    layer->SetDepth(depth);
    return layer;
}

} // namespace Lumra
