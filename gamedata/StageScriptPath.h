#pragma once

#include <string_view>

namespace Lumra {

// Stage scripts are named in the server's copy of the stage table; only a
// plain relative path inside "Stages/" is opened, so a damaged or tampered row
// cannot make the game read a file elsewhere.
bool IsStageScriptPath(std::u16string_view path);

} // namespace Lumra
