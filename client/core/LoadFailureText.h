#pragma once

#include "framework/LoadFailure.h"

#include <string>

namespace Lumra {

// A file that did not load as the player reads it: its path and, in the
// player's language, whether it is missing, empty or damaged. The loader's
// own reason is for the log.
std::u16string LoadFailureText(const LoadFailure& failure);

} // namespace Lumra
