#include "sound/openal/OpenAlVersion.h"

#include <AL/alc.h>
#include <gtest/gtest.h>

namespace Lumra {
namespace {

TEST(OpenAlVersionTest, LoopbackDeviceReportsOpenAlSoft)
{
    const std::string version = OpenAlVersionText();
    EXPECT_TRUE(version.starts_with("1.1")) << version;
    EXPECT_NE(version.find("ALSOFT"), std::string::npos) << version;
    // The loopback context is gone again.
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
}

} // namespace
} // namespace Lumra
