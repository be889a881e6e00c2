#pragma once

#include "graphics/gl/GlSurface.h"

#include <string>

struct SDL_Window;

namespace Lumra {

// A GL 3.3 core context on an SDL window: its own hidden window (headless
// with SDL_VIDEODRIVER=offscreen), or a window the shell made with
// SDL_WINDOW_OPENGL.
class cSdlGLSurface : public cGLSurface {
public:
    cSdlGLSurface() = default;
    ~cSdlGLSurface() override;
    cSdlGLSurface(const cSdlGLSurface&) = delete;
    cSdlGLSurface& operator=(const cSdlGLSurface&) = delete;

    // Makes a hidden window of the size with a context; false with Error() set.
    bool CreateHidden(std::uint32_t width, std::uint32_t height);
    // A context on the given window (not owned).
    bool Attach(SDL_Window* window);
    const std::string& Error() const { return m_error; }
    SDL_Window* Window() const { return m_window; }

    bool MakeCurrent() override;
    void SwapBuffers() override;
    void GetDrawableSize(std::uint32_t* width, std::uint32_t* height) override;
    bool SetSwapInterval(int interval) override;

private:
    bool CreateContext();
    void Destroy();

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_ownsWindow = false;
    bool m_ownsVideo = false;
    std::string m_error;
};

} // namespace Lumra
