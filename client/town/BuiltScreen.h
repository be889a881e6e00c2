#pragma once

#include "client/core/GameState.h"

#include <utility>

namespace Lumra {

// A screen that builds its boxes in Init and gives them back only once,
// however often Release is called (the manager and the destructor both may).
class cBuiltScreen : public cGameState {
protected:
    // Attach; from here the screen counts as built, and a failed build is
    // given back like a whole one.
    bool AttachBuilt(cClientHost* app, cRenderer* renderer)
    {
        if (!Attach(app, renderer)) {
            return false;
        }
        m_built = true;
        return true;
    }
    // True once after a build: the caller gives back what was built.
    bool TakeBuilt() { return std::exchange(m_built, false); }
    bool IsBuilt() const { return m_built; }

private:
    bool m_built = false;
};

} // namespace Lumra
