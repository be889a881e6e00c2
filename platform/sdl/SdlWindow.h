#pragma once

#include "platform/Window.h"
#include "platform/sdl/SdlVideo.h"

#include <memory>

struct SDL_Window;

namespace Lumra {

class cSdlGLSurface;

// The game's window on SDL2: resizable (the game letterboxes into any size),
// full screen on the desktop when not windowed, events turned into the game's
// mouse codes and key state during Pump. A GL window carries an OpenGL 3.3
// core context for the renderer.
class cSdlAPI : public cAPI {
public:
    struct Options {
        bool gl = false;
        bool fullScreen = false;
        // Without a GL renderer nothing waits for the display: Pump keeps
        // frames about 16 ms apart instead, as vertical sync would.
        bool paceFrames = true;
    };
    explicit cSdlAPI(Options options);
    ~cSdlAPI() override;

    bool Create(std::uint32_t width, std::uint32_t height) override;
    bool Pump() override;
    int SetWindowSize(std::uint32_t width, std::uint32_t height) override;
    int Release() override;
    bool GetMouseState(UIInputEvent* event, int* count) override { return m_state.GetMouseState(event, count); }
    void SetMouseScale(float scale) override { m_state.scale = scale; }
    float GetMouseScale() const override { return m_state.scale; }
    void SetMouseOffset(std::int32_t x, std::int32_t y) override
    {
        m_state.offsetX = x;
        m_state.offsetY = y;
    }
    int GetLanguage() override;
    bool Close() override
    {
        m_state.quit = true;
        return true;
    }
    bool GetClientSize(std::uint32_t& width, std::uint32_t& height) const override;
    const cWindowState* InputState() const override { return &m_state; }
    cGLSurface* GetGLSurface() override;

    // The SDL window id (tests push events to it); 0 before Create.
    std::uint32_t WindowId() const;
    SDL_Window* NativeWindow() const { return m_window; }

    static constexpr const char* kTitle = "Wyrmhollow - ORVENNA";

private:
    void PaintBlank();

    Options m_options;
    std::unique_ptr<cSdlVideo> m_video;
    SDL_Window* m_window = nullptr;
    std::unique_ptr<cSdlGLSurface> m_gl;
    cWindowState m_state;
    std::uint64_t m_lastPump = 0;
};

} // namespace Lumra
