#pragma once

// The shops' dialogs drawn by the GL renderer off-screen: the road on the
// shot's own screen with the headless window open at its size.

#include "client/testkit/LobbyFixture.h"
#include "client/testkit/gl/GlScreenshotFixture.h"

namespace Lumra::TownShotTest {

class cShopShotTest : public TestKit::GlScreenshotTest<LobbyTest::LobbyRoadTest> {
protected:
    // False when the test cannot go on (no GL, a failed step).
    bool SetUpShopShot()
    {
        if (!SetUpShotScreen()) {
            return false;
        }
        OpenWindow(TestKit::kShotWidth, TestKit::kShotHeight);
        return true;
    }
};

} // namespace Lumra::TownShotTest
