#pragma once

// A screen on its road drawn by the GL renderer off-screen, in the language
// of the test's parameter (2 English, 3 Japanese), written to PNG beside the
// game directory. `Road` is the headless fixture that reaches the screen.

#include "client/core/GameStateManager.h"
#include "framework/GameRandom.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "graphics/PngFile.h"
#include "graphics/RenderTarget.h"
#include "graphics/gl/GlRenderer.h"
#include "graphics/gl/HiddenGlWindow.h"
#include "graphics/gltestkit/HiddenGlSurface.h"
#include "ui/ScreenBox.h"
#include "ui/StaticText.h"
#include "platform/RecordingMessageBox.h"
#include "ui/MessageBox.h"
#include "ui/UIManager.h"
#include "client/testkit/gl/ShotChecks.h"
#include "client/testkit/gl/ShotWordOver.h"
#include "ui/testkit/DrawnShot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Lumra::TestKit {

constexpr std::uint32_t kShotWidth = 1280;
constexpr std::uint32_t kShotHeight = 960;

// `Width` x `Height` is the shot's size (and its logical screen's, for
// SetUpShotScreen); a screen laid out for a narrow window is shot narrow.
template <typename Road, std::uint32_t Width = kShotWidth, std::uint32_t Height = kShotHeight>
class GlScreenshotTest : public Road, public ::testing::WithParamInterface<int> {
protected:
    cRenderer& Renderer() override { return *gl; }
    int RendererKind() const override { return 0; }

    void SetUp() override
    {
        std::string error;
        cHiddenGLWindow* surface = TestKit::SharedHiddenGlSurface(Width, Height, &error);
        if (surface == nullptr) {
            GTEST_SKIP() << "no GL 3.3 core context from SDL's offscreen driver: " << error;
        }
        gl = std::make_unique<cGLRenderer>(surface, &messages);
        ASSERT_TRUE(gl->Initialize(Width, Height));
        // The game's draws (a dragon's facing, its idle steps, a floating
        // text's delay) start from the generator's first, whichever test of
        // the program ran before: the same shot in any order.
        SeedGameRandom(1);
        // The road's account and its dragons are made in the test's language,
        // as the server names them for a player of that language; the
        // language left by the test before would name them otherwise.
        cSingleTone<cGameManager>::GetInstance()->SetLanguage(GetParam());
        Road::SetUp();
        if (this->HasFatalFailure()) {
            return;
        }
        cGameManager* game = cSingleTone<cGameManager>::GetInstance();
        ASSERT_TRUE(game->SaveConfig(std::uint8_t(GetParam()), 10, 10));
        ASSERT_TRUE(game->Init());
        ASSERT_EQ(game->m_languageId, std::uint32_t(GetParam()));
        // As the game starts: names in the other language have a face too.
        ASSERT_TRUE(UseJapaneseFallbackFace());
        std::filesystem::create_directories(WYRM_GAME_DIR "/../screens");
    }
    void TearDown() override
    {
        if (gl != nullptr) {
            Road::TearDown();
            m_logicalTarget.reset();
            m_logical.reset();
            m_checks.Release();
            gl.reset();
        }
        if (m_shotScreen) {
            LogicalScreenSize() = {};
        }
    }
    // The road set up on the shot's own logical screen; false when the test
    // cannot go on (no GL, a failed step).
    bool SetUpShotScreen()
    {
        LogicalScreenSize() = {Width, Height};
        m_shotScreen = true;
        GlScreenshotTest::SetUp();
        return gl != nullptr && !this->HasFatalFailure();
    }

    // `box`: a message box the test holds open, drawn over the screen.
    std::vector<std::uint32_t> Shoot(const std::string& name, cMessageBox* box = nullptr)
    {
        return KeepShot(name, DrawShot(box, true));
    }
    // The faults the checks find in a frame drawn and written as Shoot
    // does, told to the test instead of failing it: for a test that proves
    // a check names a fault the test makes.
    std::vector<std::string> CheckedFaults(const std::string& name)
    {
        const ArgbImage shot = DrawShot(nullptr, true);
        const std::string named = WriteShot(name, shot);
        return m_checks.Faults(named, *gl, shot.pixels, shot.width, shot.height, background);
    }
    // The faults the checks find with a short dark word in `font` written
    // over the middle of `box`, by a label of no plate drawn over the
    // screen: for a test that proves the picture check reads the box as a
    // picture (its ink lands on it), or as a plate (none).
    std::vector<std::string> CheckedFaultsWithWordOver(const std::string& name, const cUIBoxWithFP& box,
                                                       const std::string& font)
    {
        cStaticText word;
        EXPECT_TRUE(WriteWordOver(word, gl.get(), box, font));
        m_over = &word;
        std::vector<std::string> faults = CheckedFaults(name);
        m_over = nullptr;
        return faults;
    }
    // A frame drawn as Shoot draws it, neither written nor checked: for a
    // test that compares many frames and looks at one of them.
    std::vector<std::uint32_t> Peek() { return DrawShot(nullptr, false).pixels; }
    ArgbImage DrawShot(cMessageBox* box, bool snapshot)
    {
        // As the application draws a frame: a modal box's loop queues the
        // box first; then the windows' own contents (the scroll lists), the
        // screen and the UI queue.
        cUIManager& ui = *cSingleTone<cUIManager>::GetInstance();
        if (box != nullptr) {
            EXPECT_TRUE(box->Render());
        }
        gl->SetClearColor(background[0], background[1], background[2], 0xff);
        cDrawnShot seen;
        EXPECT_TRUE(gl->BeginFrame());
        EXPECT_TRUE(ui.RenderWindows());
        EXPECT_TRUE(DrawScreen());
        if (m_over != nullptr) {
            EXPECT_TRUE(m_over->Render());
        }
        if (snapshot) {
            TakeSnapshot(ui);
        }
        EXPECT_TRUE(ui.Render());
        m_checks.Seen(seen.Boxes(m_checks.Drawn()));
        ArgbImage shot;
        shot.width = Width;
        shot.height = Height;
        EXPECT_TRUE(TestKit::ReadCurrentTarget(*gl, Width, Height, shot.pixels));
        gl->EndFrame();
        return shot;
    }
    // As the game's window draws: `frames` frames into a logical screen that
    // keeps its pixels, the first drawn whole, the others only where they
    // differ from the frame before (`between` runs before each of them, the
    // game's update); the last is shot.
    std::vector<std::uint32_t> ShootAsWindow(const std::string& name, int frames, const std::function<void()>& between)
    {
        cUIManager& ui = *cSingleTone<cUIManager>::GetInstance();
        if (m_logical == nullptr) {
            m_logical = std::make_unique<cScreenBox>();
            cRenderTarget* target = nullptr;
            EXPECT_TRUE(m_logical->Create(gl.get(), Width, Height) && m_logical->CreateRenderTarget(&target));
            m_logicalTarget.reset(target);
        }
        cRenderTarget* window = nullptr;
        gl->GetCurrentRenderTarget(&window);
        ArgbImage shot;
        shot.width = Width;
        shot.height = Height;
        for (int frame = 0; frame < frames && m_logicalTarget != nullptr; ++frame) {
            if (frame > 0 && between) {
                between();
            }
            std::optional<cDrawnShot> seen;
            if (frame + 1 == frames) {
                seen.emplace();
            }
            EXPECT_TRUE(ui.RenderWindows());
            m_logical->SetAsScreenTexture(GetUIShaderManager());
            EXPECT_TRUE(m_logicalTarget->Bind());
            bool separate = false;
            int src = 0, dst = 0, srcAlpha = 0, dstAlpha = 0;
            gl->GetSeparateAlphaBlend(&separate, &src, &dst, &srcAlpha, &dstAlpha);
            gl->SetSeparateAlphaBlend(true, kBlendSrcAlpha, kBlendInvSrcAlpha, kBlendOne, kBlendOne);
            gl->SetClearEnabled(false);
            const bool partial = gl->BeginPartialFrame(frame == 0);
            EXPECT_TRUE(gl->BeginFrame());
            EXPECT_TRUE(DrawScreen());
            if (frame + 1 == frames) {
                TakeSnapshot(ui);
            }
            EXPECT_TRUE(ui.Render());
            if (seen) {
                m_checks.Seen(seen->Boxes(m_checks.Drawn()));
            }
            gl->EndFrame();
            if (partial) {
                EXPECT_TRUE(gl->EndPartialFrame());
            }
            gl->SetSeparateAlphaBlend(separate, src, dst, srcAlpha, dstAlpha);
            if (frame + 1 == frames) {
                EXPECT_TRUE(TestKit::ReadCurrentTarget(*gl, Width, Height, shot.pixels));
            }
            if (window != nullptr) {
                window->Bind();
            }
            gl->SetClearEnabled(true);
        }
        return KeepShot(name, shot);
    }
    // The shot written for looking at, in the language's name, and kept as
    // the last; the labels of a frame the fixture drew are checked on it.
    std::vector<std::uint32_t> KeepShot(const std::string& name, const ArgbImage& shot)
    {
        const std::string named = WriteShot(name, shot);
        if (m_checks.Kept()) {
            lastTexts = m_checks.Texts(shot.pixels, shot.width, shot.height);
            for (const std::string& fault :
                 m_checks.Faults(named, *gl, shot.pixels, shot.width, shot.height, background)) {
                ADD_FAILURE() << named << ": " << fault;
            }
        }
        lastShot = shot.pixels;
        return shot.pixels;
    }
    // The shot written as `name` in its language, that name returned.
    std::string WriteShot(const std::string& name, const ArgbImage& shot) const
    {
        const std::string named = name + (GetParam() == 3 ? "_ja" : "_en");
        EXPECT_TRUE(WritePngFile(std::string(WYRM_GAME_DIR "/../screens/") + named + ".png", shot));
        return named;
    }
    // The frame's boxes and the speaking figures among them, as drawn.
    void TakeSnapshot(const cUIManager& ui)
    {
        m_checks.Keep(ui, this->manager != nullptr ? &*this->manager : nullptr, *gl);
    }
    // What the shot draws between the windows' contents and the UI queue:
    // the manager's screen, unless the test draws a view of its own.
    virtual bool DrawScreen() { return this->manager->Render(); }

    cRecordingMessageBox messages;
    std::unique_ptr<cGLRenderer> gl;
    // What the shot shows where nothing is drawn.
    std::array<std::uint8_t, 3> background{0, 0, 0};
    // The pixels of the last shot.
    std::vector<std::uint32_t> lastShot;
    // The texts of the last shot the fixture drew, each with what it reads at.
    std::vector<TextReading> lastTexts;

private:
    bool m_shotScreen = false;
    // The frame last drawn by Shoot or ShootAsWindow, as the checks read it.
    ShotChecks m_checks;
    std::unique_ptr<cScreenBox> m_logical;
    std::unique_ptr<cRenderTarget> m_logicalTarget;
    // A test's label drawn over the screen in the frame being checked.
    cStaticText* m_over = nullptr;
};

// How many pixels inside a rectangle are not nearly black.
inline std::size_t Lit(const std::vector<std::uint32_t>& shot, std::int32_t x, std::int32_t y, std::int32_t w,
                       std::int32_t h)
{
    std::size_t count = 0;
    for (std::int32_t row = std::max(y, 0); row < std::min(y + h, std::int32_t(kShotHeight)); ++row) {
        for (std::int32_t column = std::max(x, 0); column < std::min(x + w, std::int32_t(kShotWidth)); ++column) {
            const std::uint32_t p = shot[std::size_t(row) * kShotWidth + std::size_t(column)];
            count += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 120 ? 1 : 0;
        }
    }
    return count;
}

} // namespace Lumra::TestKit
