#pragma once

#include "client/core/GameStateManager.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Lumra::TestKit {

// What a test sets on the state manager that no screen reaches on its own:
// a history made up for the case, a modal box open without one.
struct ManagerSetup {
    static void SetHistory(cGameStateManager& manager, std::vector<std::int32_t> history)
    {
        manager.m_history = std::move(history);
    }
    static void SetModalOpen(cGameStateManager& manager, bool open) { manager.m_frozen = open; }
};

} // namespace Lumra::TestKit
