#pragma once

// A social screen on its road drawn by the GL renderer: its message boxes
// speak the test's language, and the screens' window is the picture's size.

#include "client/testkit/gl/GlScreenshotFixture.h"

namespace Lumra::TestKit {

template <typename Road> class SocialShotTest : public GlScreenshotTest<Road> {
protected:
    void SetUp() override
    {
        GlScreenshotTest<Road>::SetUp();
        if (this->gl == nullptr || this->HasFatalFailure()) {
            return;
        }
        this->manager->ApplyMessageBoxLanguage();
        this->window.Create(kShotWidth, kShotHeight);
    }
};

} // namespace Lumra::TestKit
