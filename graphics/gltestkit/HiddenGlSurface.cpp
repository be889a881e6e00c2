#include "graphics/gltestkit/HiddenGlSurface.h"

#include "graphics/RenderTarget.h"
#include "graphics/gl/GlObjects.h"
#include "graphics/gl/GlRenderer.h"
#include "graphics/gl/HiddenGlWindow.h"

#include <cstdlib>

namespace Lumra::TestKit {

cHiddenGLWindow* SharedHiddenGlSurface(std::uint32_t width, std::uint32_t height, std::string* error)
{
    // Kept until the process ends: unloading Mesa's driver at exit would
    // hide where its own allocations came from.
    static cHiddenGLWindow* surface = nullptr;
    static bool tried = false;
    static std::string reason;
    if (!tried) {
        tried = true;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        surface = new cHiddenGLWindow;
        if (!surface->CreateHidden(width, height)) {
            reason = surface->Error();
            delete surface;
            surface = nullptr;
        }
    }
    if (error != nullptr) {
        *error = reason;
    }
    return surface;
}

bool ReadCurrentTarget(cGLRenderer& renderer, std::uint32_t width, std::uint32_t height,
                       std::vector<std::uint32_t>& pixels)
{
    cRenderTarget* current = nullptr;
    renderer.GetCurrentRenderTarget(&current);
    return renderer.ReadTargetPixels(dynamic_cast<cGLRenderTarget*>(current), 0, 0, width, height, pixels);
}

} // namespace Lumra::TestKit
