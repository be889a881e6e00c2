#pragma once

namespace Lumra {

class cGameStateFactory;

// The lobby (12), the assistant menu's stand-in (4) and the main menu bar.
void RegisterLobbyScreens(cGameStateFactory& factory);

} // namespace Lumra
