#pragma once

#include <string>

namespace Lumra {

// The SDL2 library the game runs with, as "major.minor.patch".
std::string SdlVersionText();

} // namespace Lumra
