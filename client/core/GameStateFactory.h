#pragma once

#include "gamedata/ScreenIds.h"

#include <array>
#include <cstdint>

namespace Lumra {

class cGameState;
class cQuickDialog;

using GameStateMaker = cGameState* (*)();
using QuickDialogMaker = cQuickDialog* (*)();

// Which class each screen id makes. Screens register their maker when their
// library is linked in; an id nobody registered makes nothing.
class cGameStateFactory {
public:
    // False for 2, 3, 7 and ids outside 0..25; a second maker replaces the first.
    bool Register(std::int32_t id, GameStateMaker maker);
    bool IsRegistered(std::int32_t id) const;
    // A new state, or null when the id has no maker.
    cGameState* Make(std::int32_t id) const;
    static bool HasScreen(std::int32_t id);
    // The main menu bar made on leaving the lobby; none without a maker.
    void RegisterQuickDialog(QuickDialogMaker maker) { m_quickDialog = maker; }
    cQuickDialog* MakeQuickDialog() const { return m_quickDialog != nullptr ? m_quickDialog() : nullptr; }

private:
    std::array<GameStateMaker, kStateNone> m_makers{};
    QuickDialogMaker m_quickDialog = nullptr;
};

} // namespace Lumra
