#pragma once

// GL screenshots of pieces drawn without a road to a screen (a dialog, a
// portrait, the credits) on the screen fixture's stage: the built game data
// and pictures, the test's clock, a manager with its main bar shown, the
// UI on the shot's renderer and logical screen. Each shot draws what the
// test gives it, under the UI queue.

#include "client/testkit/gl/GlScreenshotFixture.h"
#include "client/testkit/ScreenFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace Lumra::TestKit {

template <std::uint32_t ShotWidth = kShotWidth, std::uint32_t ShotHeight = kShotHeight>
class ShotStageTest : public GlScreenshotTest<ScreenTest::ScreenFixture, ShotWidth, ShotHeight> {
protected:
    std::uint32_t Width() const override { return ShotWidth; }
    std::uint32_t Height() const override { return ShotHeight; }

    // Draws what `draw` queues under the UI queue, saves it as
    // <name>_<en|ja>.png and answers the pixels.
    std::vector<std::uint32_t> Shot(const std::string& name, std::function<void()> draw)
    {
        m_scene = std::move(draw);
        return this->Shoot(name);
    }

private:
    bool DrawScreen() override
    {
        m_scene();
        return true;
    }

    std::function<void()> m_scene;
};

} // namespace Lumra::TestKit
