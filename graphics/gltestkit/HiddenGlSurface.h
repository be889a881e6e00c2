#pragma once

#include <cstdint>
#include <string>

namespace Lumra {
class cHiddenGLWindow;

namespace TestKit {

// One hidden window on SDL's offscreen driver for the whole program: Mesa's
// driver loads once and stays until exit. The first call makes it at the size
// given; null, with the reason in `error`, where no GL 3.3 core context can be
// made, so the caller can skip. `error` may be null.
cHiddenGLWindow* SharedHiddenGlSurface(std::uint32_t width, std::uint32_t height, std::string* error);

} // namespace TestKit
} // namespace Lumra
