#include "platform/sdl/SdlVersion.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace Lumra {
namespace {

TEST(SdlVersionTest, ReportsTheLinkedSdl2)
{
    const std::string version = SdlVersionText();
    EXPECT_TRUE(version.starts_with("2.")) << version;
    // Built against a version no newer than the one that runs.
    SDL_version compiled;
    SDL_VERSION(&compiled);
    SDL_version linked;
    SDL_GetVersion(&linked);
    EXPECT_GE(SDL_VERSIONNUM(linked.major, linked.minor, linked.patch),
              SDL_VERSIONNUM(compiled.major, compiled.minor, compiled.patch));
}

} // namespace
} // namespace Lumra
