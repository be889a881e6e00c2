/*
 * Hands GL test programs a hidden window for a wanted size and reads pixels back from a renderer's
 * current target. Windows sit in a function-local list that is never freed: a known size is made
 * current again, a new one is created and added. The first failure with the list still empty is
 * remembered, and later calls then return null at once.
 */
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
    struct Sized {
        std::uint32_t width;
        std::uint32_t height;
        cHiddenGLWindow* surface;
    };
    static std::vector<Sized>* surfaces = new std::vector<Sized>;
    static bool failed = false;
    static std::string reason;
    cHiddenGLWindow* surface = nullptr;
    if (!failed) {
        for (const Sized& sized : *surfaces) {
            if (sized.width == width && sized.height == height) {
                surface = sized.surface;
            }
        }
        if (surface == nullptr) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            surface = new cHiddenGLWindow;
            if (surface->CreateHidden(width, height)) {
                surfaces->push_back({width, height, surface});
            } else {
                // No context at one size: none at any, and the tests skip.
                reason = surface->Error();
                delete surface;
                surface = nullptr;
                // Once some size has worked, a failure at another size stays local to this call,
                // and that size is tried again next time.
                failed = surfaces->empty();
            }
        } else if (!surface->MakeCurrent()) {
            reason = surface->Error();
            surface = nullptr;
        }
    }
    // The text may stem from an earlier call, so success is told by the returned pointer alone.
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
