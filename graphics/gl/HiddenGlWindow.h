#pragma once

#include "platform/GLSurface.h"

#include <string>

struct SDL_Window;

namespace Lumra {

// A GL 3.3 core context on a hidden SDL window of its own, for drawing
// without a visible window (headless with SDL_VIDEODRIVER=offscreen): tests,
// benchmarks and tools.
class cHiddenGLWindow : public cGLSurface {
public:
    cHiddenGLWindow() = default;
    ~cHiddenGLWindow() override;
    cHiddenGLWindow(const cHiddenGLWindow&) = delete;
    cHiddenGLWindow& operator=(const cHiddenGLWindow&) = delete;

    // Makes a hidden window of the size with a context; false with Error() set.
    bool CreateHidden(std::uint32_t width, std::uint32_t height);
    const std::string& Error() const { return m_error; }
    SDL_Window* Window() const { return m_window; }

    bool MakeCurrent() override;
    void SwapBuffers() override;
    void GetDrawableSize(int& width, int& height) const override;
    bool SetSwapInterval(int interval) override;
    void* GetProcAddress(const char* name) override;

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
