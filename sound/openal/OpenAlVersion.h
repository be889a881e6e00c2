#pragma once

#include <string>

namespace Lumra {

// The OpenAL implementation the game runs with ("1.1 ALSOFT 1.19.1"), read
// through a loopback device so that no sound hardware is needed; empty when
// OpenAL cannot be reached.
std::string OpenAlVersionText();

} // namespace Lumra
