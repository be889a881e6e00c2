// The game's own window (SDL2 with its GL context) with the GL renderer on
// it: one frame of the shipped pictures, read back from the window's back
// buffer and written to "game_window_frame.png" for looking at. Needs a
// display (run under xvfb-run -a); without one it is skipped.
#include "GlTestContext.h"

#include "framework/Text.h"
#include "graphics/Matrix4.h"
#include "graphics/PngFile.h"
#include "graphics/Shader.h"
#include "graphics/Texture.h"
#include "graphics/VertexBuffer.h"
#include "graphics/gl/GlObjects.h"
#include "graphics/gl/GlRenderer.h"
#include "platform/RecordingMessageBox.h"
#include "platform/sdl/SdlWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

namespace Lumra {
namespace {

struct ScreenVertex {
    float x, y, z, rhw;
    std::uint32_t color;
    float u, v;
};

class GlWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display: run under xvfb-run -a to draw into a real window";
        }
        cSdlAPI::Options options;
        options.gl = true;
        m_window = std::make_unique<cSdlAPI>(options);
        if (!m_window->Create(kWidth, kHeight) || m_window->GetGLSurface() == nullptr) {
            GTEST_SKIP() << "the window has no GL 3.3 core context here";
        }
        m_renderer = std::make_unique<cGLRenderer>(m_window->GetGLSurface(), &m_messages);
        ASSERT_TRUE(m_renderer->Initialize(kWidth, kHeight));
    }
    void TearDown() override
    {
        m_renderer.reset();
        // The window stays until the process ends: closing SDL's video would
        // unload Mesa's driver and hide where its allocations came from.
        if (m_window) {
            static auto* kept = new std::vector<std::unique_ptr<cSdlAPI>>;
            kept->push_back(std::move(m_window));
        }
    }

    std::unique_ptr<cTexture> Load(const char* name)
    {
        cTexture* texture = nullptr;
        EXPECT_TRUE(m_renderer->CreateTexture(&texture));
        std::unique_ptr<cTexture> owner(texture);
        EXPECT_TRUE(texture->LoadFromFile(FromUtf8(std::string(WYRM_GAME_DIR "/") + name))) << name;
        return owner;
    }
    // A picture at its own size, its top-left corner on pixel (x, y).
    void DrawAt(cTexture& texture, float x, float y, std::uint32_t color)
    {
        std::uint32_t w = 0;
        std::uint32_t h = 0;
        ASSERT_TRUE(texture.GetSize(&w, &h));
        const ScreenVertex quad[4] = {{x, y, 0, 1, color, 0, 0},
                                      {x + float(w), y, 0, 1, color, 1, 0},
                                      {x, y + float(h), 0, 1, color, 0, 1},
                                      {x + float(w), y + float(h), 0, 1, color, 1, 1}};
        texture.Bind();
        GlTest::DrawFourVertices(*m_renderer, quad, sizeof(ScreenVertex), 0x144);
        texture.Unbind();
    }

    static constexpr std::uint32_t kWidth = 800;
    static constexpr std::uint32_t kHeight = 600;
    cRecordingMessageBox m_messages;
    std::unique_ptr<cSdlAPI> m_window;
    std::unique_ptr<cGLRenderer> m_renderer;
};

TEST_F(GlWindowTest, GameWindowShowsWhatTheRendererDraws)
{
    auto background = Load("ResourceFiles/BG/bg00002.lsf");
    auto logo = Load("ResourceFiles/BG/orvenna_logo.lsf");
    auto login = Load("ResourceFiles/System/login_wnd.lsf");
    m_renderer->SetLighting(false);
    m_renderer->SetDepthTest(false);
    m_renderer->SetCullMode(kCullNone);
    m_renderer->SetAlphaBlend(true);
    m_renderer->SetBlendPreset(0);
    m_renderer->SetClearColor(0x10, 0x18, 0x30, 0xFF);
    ASSERT_TRUE(m_renderer->BeginFrame());
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    background->GetSize(&w, &h);
    DrawAt(*background, (float(kWidth) - float(w)) / 2, (float(kHeight) - float(h)) / 2, 0xFFFFFFFFu);
    logo->GetSize(&w, &h);
    DrawAt(*logo, (float(kWidth) - float(w)) / 2, 40, 0xFFFFFFFFu);
    login->GetSize(&w, &h);
    DrawAt(*login, (float(kWidth) - float(w)) / 2, float(kHeight) - float(h) - 60, 0xFFFFFFFFu);
    ASSERT_TRUE(m_renderer->EndFrame());

    cRenderTarget* current = nullptr;
    m_renderer->GetCurrentRenderTarget(&current);
    ArgbImage frame;
    frame.width = kWidth;
    frame.height = kHeight;
    ASSERT_TRUE(
        m_renderer->ReadTargetPixels(dynamic_cast<cGLRenderTarget*>(current), 0, 0, kWidth, kHeight, frame.pixels));
    EXPECT_TRUE(m_renderer->Present());
    ASSERT_TRUE(WritePngFile("game_window_frame.png", frame));
    // Something other than the clear colour was drawn in the middle.
    EXPECT_NE(frame.At(kWidth / 2, kHeight / 2) & 0xFFFFFF, 0x101830u);
    EXPECT_TRUE(m_messages.ShownBoxes().empty());
}

} // namespace
} // namespace Lumra
