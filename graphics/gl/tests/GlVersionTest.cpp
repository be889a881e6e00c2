#include "graphics/gl/GlVersion.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace Lumra {
namespace {

// The program's other GL tests leave their shared context current: each test
// here starts with none current and gives that one back when it ends.
class GlVersionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window = SDL_GL_GetCurrentWindow();
        m_context = SDL_GL_GetCurrentContext();
        if (m_context != nullptr) {
            ASSERT_EQ(SDL_GL_MakeCurrent(m_window, nullptr), 0) << SDL_GetError();
        }
    }
    void TearDown() override
    {
        if (m_context != nullptr) {
            EXPECT_EQ(SDL_GL_MakeCurrent(m_window, m_context), 0) << SDL_GetError();
        }
    }

private:
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
};

TEST_F(GlVersionTest, NoContextIsVersionZero)
{
    EXPECT_EQ(GlContextVersion(), 0);
}

// The renderer's headless path: SDL's offscreen driver gives a real 3.3 core
// context (Mesa's software rasteriser) with no display.
TEST_F(GlVersionTest, OffscreenContextIsCore33)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Counted: the shared surface's video stays up when this test lets go of it.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* window = SDL_CreateWindow("gl", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_GLContext context = SDL_GL_CreateContext(window);
    ASSERT_NE(context, nullptr) << SDL_GetError();
    ASSERT_EQ(SDL_GL_MakeCurrent(window, context), 0) << SDL_GetError();

    EXPECT_GE(GlContextVersion(), 33);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[1], 255);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_EQ(GlContextVersion(), 0);
}

} // namespace
} // namespace Lumra
