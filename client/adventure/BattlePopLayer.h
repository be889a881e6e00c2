#pragma once

#include "graphics/PuppetDraw.h"
#include "ui/UIBox.h"

#include <vector>

namespace Lumra {

// Floating battle texts are puppets: one box in the UI queue at their depth
// draws them all, so the boxes drawn later do not cover them.
class cBattlePopLayer final : public cUIBoxWithFP {
public:
    explicit cBattlePopLayer(cRenderer* renderer) : m_drawer(renderer) {}
    std::vector<PuppetQuad> quads;
    bool Draw() override { return quads.empty() || m_drawer.Draw(quads); }

private:
    cPuppetDrawer m_drawer;
};

} // namespace Lumra
