#pragma once

#include "platform/StateWindow.h"
#include "platform/sdl/FramePacer.h"
#include "platform/sdl/SdlVideo.h"

#include <memory>
#include <vector>

struct SDL_Window;

namespace Lumra {

class cSdlGLSurface;

// The game's window on SDL2: resizable (the game letterboxes into any size),
// full screen on the desktop when not windowed, events turned into the game's
// mouse codes and key state during Pump. A GL window carries an OpenGL 3.3
// core context for the renderer.
class cSdlAPI : public cStateAPI {
public:
    struct Options {
        bool gl = false;
        bool fullScreen = false;
        // A frame never starts sooner than one display refresh after the
        // last: Pump sleeps the rest when nothing waited for the display (a
        // window without GL, or a swap that returned early).
        bool paceFrames = true;
        // The window's icon, 0xAARRGGBB rows top first; none when empty.
        std::uint32_t iconWidth = 0;
        std::uint32_t iconHeight = 0;
        std::vector<std::uint32_t> iconPixels = {};
    };
    explicit cSdlAPI(Options options);
    ~cSdlAPI() override;

    bool Create(std::uint32_t width, std::uint32_t height) override;
    bool Pump() override;
    int SetWindowSize(std::uint32_t width, std::uint32_t height) override;
    void Show() override;
    int Release() override;
    int GetLanguage() override;
    bool GetClientSize(std::uint32_t& width, std::uint32_t& height) const override;
    const cWindowState* InputState() const override { return &m_state; }
    cGLSurface* GetGLSurface() override;
    std::string CreateFailure() const override { return m_failure; }

    // The SDL window id (tests push events to it); 0 before Create.
    std::uint32_t WindowId() const;
    // The refresh rate of the window's display in Hz; 0 when unknown.
    int RefreshRate() const;
    // The pacing interval in milliseconds; 0 when frames are not paced.
    double PaceIntervalMs() const { return m_pacer ? m_pacer->IntervalMs() : 0.0; }
    SDL_Window* NativeWindow() const { return m_window; }

    static constexpr const char* kTitle = "Wyrmhollow - ORVENNA";

private:
    void PaintBlank();
    void SetIcon();
    // Keeps the reason with SDL's error, logs it and lets go of what was made.
    void Fail(const std::string& what);
    // A window (not full screen) made to fit the desktop's usable bounds with its frame.
    void FitToWorkArea();

    Options m_options;
    std::unique_ptr<cSdlVideo> m_video;
    SDL_Window* m_window = nullptr;
    bool m_shown = false;
    // The display showed the window at least once.
    bool m_mapped = false;
    std::unique_ptr<cSdlGLSurface> m_gl;
    std::unique_ptr<cFramePacer> m_pacer;
    std::string m_failure;
};

} // namespace Lumra
