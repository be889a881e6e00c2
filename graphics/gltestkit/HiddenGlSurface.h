#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Lumra {
class cHiddenGLWindow;
class cGLRenderer;

namespace TestKit {

// One hidden window per size on SDL's offscreen driver for the whole program
// (a test program holds screens of several sizes): Mesa's driver loads once
// and stays until exit. The window of the size given is made current; null,
// with the reason in `error`, where no GL 3.3 core context can be made, so the
// caller can skip. `error` may be null.
cHiddenGLWindow* SharedHiddenGlSurface(std::uint32_t width, std::uint32_t height, std::string* error);

// The pixels of the renderer's current target, top-left `width` x `height`.
bool ReadCurrentTarget(cGLRenderer& renderer, std::uint32_t width, std::uint32_t height,
                       std::vector<std::uint32_t>& pixels);

} // namespace TestKit
} // namespace Lumra
