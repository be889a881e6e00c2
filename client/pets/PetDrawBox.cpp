/*
 * Puts a dragon's skin into the UI's draw queue as one box. Render only queues the box, and the
 * skin is drawn when Draw is called.
 */
#include "client/pets/PetDrawBox.h"

#include "client/core/ScreenKit.h"
#include "framework/SingleTone.h"
#include "graphics/DrawWatcher.h"
#include "graphics/PuppetDraw.h"
#include "graphics/SkelAnimSkin.h"
#include "ui/UIManager.h"

#include <algorithm>

namespace Lumra {

cPetDrawBox::cPetDrawBox(cRenderer* renderer, const cSkelAnimSkin& skin) : m_target(renderer), m_skin(skin) {}

cPetDrawBox::~cPetDrawBox() = default;

bool cPetDrawBox::Render()
{
    if (m_target != nullptr) {
        UiManager().AddToQueue(this);
    }
    return true;
}

// The smallest depth among the parts, so parts at 7, 3 and 5 give 3; a skin without parts falls
// back to the box's own depth.
std::int32_t cPetDrawBox::GetDepth() const
{
    const auto& parts = m_skin.Parts();
    if (parts.empty()) {
        return m_depth;
    }
    std::int32_t depth = parts.front()->depth;
    for (const auto& part : parts) {
        depth = std::min(depth, part->depth);
    }
    return depth;
}

bool cPetDrawBox::Draw()
{
    // A test drawing another box of the window alone has this one hold back.
    if (m_target == nullptr || (DrawWatcher() != nullptr && !DrawWatcher()->Draws(*this))) {
        return true;
    }
    // Made on the first draw that gets this far, then reused.
    if (m_drawer == nullptr) {
        m_drawer = std::make_unique<cPuppetDrawer>(m_target);
    }
    return m_skin.Draw(*m_drawer, cMatrix4());
}

} // namespace Lumra
