#pragma once

// What the tests of composite controls share: the root fixture's recording
// renderer and hand-turned clock, the game directory as working directory
// (fonts, layouts and sounds come from it), a logical screen and solid PNG
// images of any size written to a temporary folder.

#include "ui/ScreenBox.h"
#include "ui/UIManager.h"
#include "ui/testkit/RecordingRenderer.h"
#include "GameFonts.h"
#include "graphics/tests/SolidPng.h"
#include "UiRootFixture.h"

#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "framework/testkit/TempDir.h"
#include "graphics/PngFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Lumra::TestKit {

constexpr UIInputEvent Ev(std::int32_t code, std::int32_t x, std::int32_t y)
{
    return UIInputEvent{code, x, y};
}

class ControlFixture : public UiClockFixture {
protected:
    ControlFixture() : UiClockFixture(0, 1024, 768) {}
    void SetUp() override
    {
        m_cwd = std::make_unique<cScopedCwd>(WYRM_GAME_DIR);
        UiClockFixture::SetUp();
        LogicalScreenSize() = {1024, 768};
    }
    void TearDown() override
    {
        LogicalScreenSize() = {};
        UiClockFixture::TearDown();
        m_cwd.reset();
    }
    // A solid image of the size, written once; its absolute path.
    std::u16string Image(std::uint32_t width, std::uint32_t height, std::uint32_t argb = 0xFF8040C0u)
    {
        const std::string name =
            "img" + std::to_string(width) + "x" + std::to_string(height) + "_" + std::to_string(argb) + ".png";
        const std::string path = dir.File(name);
        EXPECT_TRUE(WriteSolidPng(path, width, height, argb));
        return FromUtf8(path);
    }
    // One frame's single event through any control.
    template <typename Control> static void Feed(Control& control, std::int32_t code, std::int32_t x, std::int32_t y)
    {
        const UIInputEvent e = Ev(code, x, y);
        EXPECT_TRUE(control.ProcessInput(&e, 1));
    }
    template <typename Control> static void Click(Control& control, std::int32_t x, std::int32_t y)
    {
        Feed(control, kMouseLeftPressed, x, y);
        Feed(control, kMouseLeftReleased, x, y);
    }

    cTempDir dir;

private:
    std::unique_ptr<cScopedCwd> m_cwd;
};

} // namespace Lumra::TestKit
