#pragma once

#include <string>

namespace Lumra {

// The face of the battle's floating texts (font type 2 of the language); the
// bold face where a language names none.
std::string BattleFontFile();

} // namespace Lumra
