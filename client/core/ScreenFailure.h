#pragma once

#include <string_view>

namespace Lumra {

class cGameStateManager;

// What the player is told when a place cannot be set up and they are taken
// back: it cannot be opened, and which file stopped it when that is known
// (empty: not known).
void TellScreenFailure(cGameStateManager& manager, std::u16string_view file);

} // namespace Lumra
