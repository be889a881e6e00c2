/*
 * Asks the loaded SDL library, not the headers compiled against, for its version.
 */
#include "platform/sdl/SdlVersion.h"

#include <SDL.h>

namespace Lumra {

std::string SdlVersionText()
{
    SDL_version linked;
    SDL_GetVersion(&linked);
    return std::to_string(linked.major) + "." + std::to_string(linked.minor) + "." + std::to_string(linked.patch);
}

} // namespace Lumra
