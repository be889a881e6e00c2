#include "graphics/gl/GlVersion.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace Lumra {

int GlContextVersion()
{
    // Without a current context every GL call is undefined.
    if (SDL_GL_GetCurrentContext() == nullptr) {
        return 0;
    }
    return epoxy_gl_version();
}

} // namespace Lumra
