#pragma once

#include "graphics/PuppetDraw.h"
#include "ui/UIBox.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Lumra {

// Floating texts drawn as puppet quads: one box in the UI queue at its depth
// draws them all, so the boxes queued after it do not cover them.
class cPuppetQuadLayer final : public cUIBoxWithFP {
public:
    explicit cPuppetQuadLayer(cRenderer* renderer) : m_drawer(renderer) {}
    // A created layer at `depth`; null when it cannot be created.
    static std::unique_ptr<cPuppetQuadLayer> Make(cRenderer* renderer, std::int32_t depth);

    // This frame's quads, gathered afresh by `gather(quads)`; the layer is
    // queued when there are any. False when gathering or queuing fails.
    template <typename Gather> bool Queue(Gather gather)
    {
        m_quads.clear();
        return gather(m_quads) && (m_quads.empty() || Render());
    }
    bool HasQuads() const { return !m_quads.empty(); }
    bool Draw() override { return m_quads.empty() || m_drawer.Draw(m_quads); }

private:
    cPuppetDrawer m_drawer;
    std::vector<PuppetQuad> m_quads;
};

} // namespace Lumra
