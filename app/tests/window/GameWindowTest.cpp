// The game in a real window (run under xvfb-run): it starts, opens its
// window, runs frames and ends with 0 when the window is asked to close. The
// pictures it sees are kept beside the program for looking at.
#include "app/GamePlatform.h"
#include "app/Startup.h"
#include "framework/PcConfig.h"
#include "framework/UserDatabaseFile.h"
#include "platform/GLSurface.h"
#include "platform/sdl/ConfigDialogView.h"
#include "platform/sdl/SdlConfigDialog.h"
#include "platform/sdl/SdlWindow.h"
#include "graphics/Image.h"
#include "graphics/PngFile.h"
#include "platform/sdl/Snapshot.h"

#include "../GameDirFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace Lumra {
namespace {

const std::filesystem::path g_pictures = std::filesystem::current_path();

bool WritePicture(const char* name, int w, int h, std::vector<std::uint32_t> pixels)
{
    return !pixels.empty() &&
           WritePngFile((g_pictures / name).string(),
                        ArgbImage{static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), std::move(pixels)});
}

// A window without GL (the configuration dialog) keeps its picture in its surface.
bool Snapshot(SDL_Window* window, const char* name)
{
    int w = 0, h = 0;
    auto pixels = ReadWindowSurface(window, w, h);
    return WritePicture(name, w, h, std::move(pixels));
}

using ReadBufferFn = void (*)(unsigned int);
using ReadPixelsFn = void (*)(int, int, int, int, unsigned int, unsigned int, void*);

// The game draws with GL: its picture is the back buffer, which still holds
// the frame presented last (Mesa keeps it across the swap), rows bottom up.
bool GlSnapshot(cGLSurface& gl, const char* name)
{
    int w = 0, h = 0;
    gl.GetDrawableSize(w, h);
    auto readBuffer = reinterpret_cast<ReadBufferFn>(gl.GetProcAddress("glReadBuffer"));
    auto readPixels = reinterpret_cast<ReadPixelsFn>(gl.GetProcAddress("glReadPixels"));
    if (w <= 0 || h <= 0 || readBuffer == nullptr || readPixels == nullptr) {
        return false;
    }
    std::vector<std::uint32_t> rows(std::size_t(w) * std::size_t(h));
    readBuffer(0x0405); // GL_BACK
    readPixels(0, 0, w, h, 0x80E1 /* GL_BGRA */, 0x8367 /* GL_UNSIGNED_INT_8_8_8_8_REV */, rows.data());
    std::vector<std::uint32_t> pixels(rows.size());
    for (int y = 0; y < h; ++y) {
        std::copy_n(rows.begin() + std::ptrdiff_t(h - 1 - y) * w, w, pixels.begin() + std::ptrdiff_t(y) * w);
    }
    return WritePicture(name, w, h, std::move(pixels));
}

void PushClose(std::uint32_t windowId)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = windowId;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
}

void PushClick(std::uint32_t windowId, int x, int y)
{
    for (const bool down : {true, false}) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = windowId;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
}

// The game's window, asked to close (as by its close box) after a number of
// frames.
class cClosingWindow : public cSdlAPI {
public:
    cClosingWindow(Options options, int frames) : cSdlAPI(options), m_frames(frames) {}
    bool Pump() override
    {
        const bool running = cSdlAPI::Pump();
        if (running) {
            ++pumps;
            if (pumps == m_frames / 2) {
                std::uint32_t w = 0, h = 0;
                GetClientSize(w, h);
                clientWidth = w;
                clientHeight = h;
                cGLSurface* gl = GetGLSurface();
                snapshot = gl != nullptr ? GlSnapshot(*gl, snapshotName) : Snapshot(NativeWindow(), snapshotName);
            }
            if (pumps == m_frames) {
                PushClose(WindowId());
            }
        }
        return running;
    }
    static inline const char* snapshotName = "game_window.png";
    static inline int pumps = 0;
    static inline bool snapshot = false;
    static inline std::uint32_t clientWidth = 0;
    static inline std::uint32_t clientHeight = 0;

private:
    int m_frames;
};

class cWindowTestPlatform : public cGamePlatformFactory {
public:
    cAPI* CreateWindow(int rendererKind) override
    {
        cSdlAPI::Options options;
        options.fullScreen = PcConfig().windowed != 1;
        // As the game's own window: GL for the GL renderer, so the picture is the game's.
        options.gl = rendererKind == kGLRendererKind;
        return new cClosingWindow(options, 60);
    }
    cConfigDialog* CreateConfigDialog() override
    {
        auto* dialog = new cSdlConfigDialog;
        // First picture: look at it, tick Windowed; second: Play.
        dialog->afterPaint = [this](SDL_Window* window, const cConfigDialogView& view) {
            ++dialogPaints;
            int x = 0, y = 0;
            if (dialogPaints == 1) {
                dialogSnapshot = Snapshot(window, "config_dialog_window.png");
                view.PointOf("windowed", x, y);
            } else {
                view.PointOf("play", x, y);
            }
            PushClick(SDL_GetWindowID(window), x, y);
        };
        return dialog;
    }
    int dialogPaints = 0;
    bool dialogSnapshot = false;
};

// Keeps SDL's video (and the X11 libraries it loads) until the process ends,
// so the leak checker can still name the libraries that keep a few bytes.
const bool g_videoHeld = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;

class GameWindowTest : public TestKit::GameDirFixture {
protected:
    void SetUp() override
    {
        GameDirFixture::SetUp();
        ASSERT_TRUE(g_videoHeld) << SDL_GetError();
        cClosingWindow::pumps = 0;
        PcConfig() = PcConfigData();
    }
};

TEST_F(GameWindowTest, RunsSixtyFramesAndEndsWithZeroWhenAskedToClose)
{
    PcConfigData config;
    config.windowed = 1;
    config.width = 1024;
    config.height = 700;
    ASSERT_TRUE(WritePcConfig(config, kPcConfigPath));
    cWindowTestPlatform platform;
    EXPECT_EQ(RunGame({"wyrmhollow"}, platform), 0);
    EXPECT_EQ(cClosingWindow::pumps, 60);
    EXPECT_TRUE(cClosingWindow::snapshot);
    EXPECT_EQ(cClosingWindow::clientWidth, 1024u);
    EXPECT_EQ(cClosingWindow::clientHeight, 700u);
}

TEST_F(GameWindowTest, ConfigurationDialogThenTheGame)
{
    cWindowTestPlatform platform;
    cClosingWindow::snapshotName = "game_window_after_dialog.png";
    EXPECT_EQ(RunGame({"wyrmhollow", "CFG"}, platform), 0);
    EXPECT_TRUE(platform.dialogSnapshot);
    EXPECT_GE(platform.dialogPaints, 2);
    PcConfigData file;
    ASSERT_TRUE(ReadPcConfig(file, kPcConfigPath));
    EXPECT_EQ(file.windowed, 1); // ticked in the dialog, then Play
    EXPECT_EQ(cClosingWindow::pumps, 60);
}

TEST_F(GameWindowTest, GlWindowCarriesAnOpenGL33CoreContext)
{
    cSdlAPI window({true, false, false});
    ASSERT_TRUE(window.Create(800, 600));
    EXPECT_EQ(window.SetWindowSize(800, 600), 1);
    cGLSurface* gl = window.GetGLSurface();
    ASSERT_NE(gl, nullptr);
    EXPECT_TRUE(gl->MakeCurrent());
    int major = 0, minor = 0, profile = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_GE(major * 10 + minor, 33);
    EXPECT_EQ(profile, SDL_GL_CONTEXT_PROFILE_CORE);
    int w = 0, h = 0;
    gl->GetDrawableSize(w, h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_NE(gl->GetProcAddress("glClear"), nullptr);
    gl->SetSwapInterval(0);
    ASSERT_TRUE(window.Pump());
    gl->SwapBuffers();
    EXPECT_EQ(window.Release(), 0);
    EXPECT_EQ(window.GetGLSurface(), nullptr);
}

} // namespace
} // namespace Lumra
