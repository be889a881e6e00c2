#pragma once

namespace Lumra {

// The game's key code (platform/KeyCodes.h) of an SDL scancode; 0 for a key
// the game has no code for.
int KeyCodeOfScancode(int scancode);

} // namespace Lumra
