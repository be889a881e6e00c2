#pragma once

// The toolkit's pixel tests share one set-up: a GL renderer on the shared
// hidden surface, the UI manager drawing through it, the game directory as
// the working directory (fonts and the UI effect are read from it).

#include "ui/ScreenBox.h"
#include "ui/UIManager.h"
#include "ui/UIShader.h"

#include "framework/SingleTone.h"
#include "framework/testkit/TempDir.h"
#include "graphics/PngFile.h"
#include "graphics/RenderTarget.h"
#include "graphics/gl/GlRenderer.h"
#include "graphics/gl/HiddenGlWindow.h"
#include "graphics/gltestkit/HiddenGlSurface.h"
#include "platform/RecordingMessageBox.h"
#include "ui/testkit/DrawnShot.h"
#include "ui/testkit/KnownShotFaults.h"
#include "ui/testkit/LabelInkCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Lumra::TestKit {

template <std::uint32_t Width, std::uint32_t Height> class cUiGlTest : public ::testing::Test {
protected:
    static constexpr std::uint32_t kWidth = Width;
    static constexpr std::uint32_t kHeight = Height;

    void SetUp() override
    {
        std::string error;
        cHiddenGLWindow* surface = SharedHiddenGlSurface(kWidth, kHeight, &error);
        if (surface == nullptr) {
            GTEST_SKIP() << "no GL 3.3 core context from SDL's offscreen driver: " << error;
        }
        m_cwd = std::make_unique<cScopedCwd>(WYRM_GAME_DIR);
        m_renderer = std::make_unique<cGLRenderer>(surface, &m_messages);
        ASSERT_TRUE(m_renderer->Initialize(kWidth, kHeight));
        Manager().SetRenderer(m_renderer.get(), 0);
        LogicalScreenSize() = {kWidth, kHeight};
    }
    void TearDown() override
    {
        Manager().Release();
        Manager().SetRenderer(nullptr, 4);
        GetUIShaderManager()->Release();
        m_renderer.reset();
        m_cwd.reset();
        LogicalScreenSize() = {};
    }
    // False once the set-up has skipped or failed: a derived set-up stops.
    bool Ready() const { return m_renderer != nullptr && !IsSkipped() && !HasFatalFailure(); }

    static cUIManager& Manager() { return *cSingleTone<cUIManager>::GetInstance(); }
    std::vector<std::uint32_t> ReadBack()
    {
        std::vector<std::uint32_t> pixels;
        EXPECT_TRUE(ReadCurrentTarget(*m_renderer, kWidth, kHeight, pixels));
        return pixels;
    }
    // Draws the windows' contents, then what `queue` queues over the clear
    // colour, as a frame of the game does, and reads it back.
    std::vector<std::uint32_t> Frame(const std::function<void()>& queue)
    {
        cDrawnShot seen;
        EXPECT_TRUE(Manager().RenderWindows());
        m_renderer->SetClearColor(0x20, 0x40, 0x60, 0xFF);
        EXPECT_TRUE(m_renderer->BeginFrame());
        queue();
        m_drawn = SnapshotQueue(Manager());
        EXPECT_TRUE(Manager().Render());
        m_drawn = seen.Boxes(m_drawn);
        auto pixels = ReadBack();
        m_lastFrame = pixels;
        m_renderer->EndFrame();
        return pixels;
    }
    // Beside the game directory, for looking at.
    // The labels of the frame it shows are checked on it.
    void Save(const std::vector<std::uint32_t>& pixels, const std::string& name)
    {
        ArgbImage shot;
        shot.width = kWidth;
        shot.height = kHeight;
        shot.pixels = pixels;
        EXPECT_TRUE(WritePngFile(std::string(WYRM_GAME_DIR "/../") + name, shot));
        if (pixels == m_lastFrame) {
            const std::string stem = name.substr(0, name.rfind('.'));
            for (const std::string& fault : CheckLabels(m_drawn, pixels, kWidth, kHeight)) {
                if (!IsKnownShotFault(stem, fault)) {
                    ADD_FAILURE() << stem << ": " << fault;
                }
            }
        }
    }
    static std::uint32_t At(const std::vector<std::uint32_t>& pixels, std::int64_t x, std::int64_t y)
    {
        return pixels.at(std::size_t(y) * kWidth + std::size_t(x));
    }

    cRecordingMessageBox m_messages;
    std::unique_ptr<cScopedCwd> m_cwd;
    std::unique_ptr<cGLRenderer> m_renderer;
    // The boxes and texts drawn in the last frame, and its pixels.
    std::vector<ShotBox> m_drawn;
    std::vector<std::uint32_t> m_lastFrame;
};

} // namespace Lumra::TestKit
