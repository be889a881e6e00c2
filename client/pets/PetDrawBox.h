#pragma once

#include "ui/UIBox.h"

#include <cstdint>
#include <memory>

namespace Lumra {

class cPuppetDrawer;
class cRenderer;
class cSkelAnimSkin;

// Stands for a dragon's skin in the UI's frame queue, so the skin is drawn
// among the controls at its parts' depth rather than over or under them all.
class cPetDrawBox final : public cUIBoxWithFP {
public:
    cPetDrawBox(cRenderer* renderer, const cSkelAnimSkin& skin);
    ~cPetDrawBox() override;

    bool Render() override;
    bool Draw() override;
    std::uint32_t GetColor() const override { return 0xffffffffu; }
    bool IsTextured() const override { return true; }
    std::int32_t GetDepth() const override;

private:
    cRenderer* m_target;
    const cSkelAnimSkin& m_skin;
    std::unique_ptr<cPuppetDrawer> m_drawer;
};

} // namespace Lumra
