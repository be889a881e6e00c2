/*
 * Owns the game's window, its optional GL context and its event loop. Create opens video, then a
 * hidden window, then the context; SetWindowSize or Show later brings the window up. Pump runs
 * once a frame: it sleeps if frames are paced, then turns SDL's queued events into WindowEvents
 * for m_state, which keeps the client size and the quit flag. Release takes everything down in the
 * opposite order. It also runs at the start of Create, after a failed one and in the destructor,
 * so it has to accept a half-built state.
 */
#include "platform/sdl/SdlWindow.h"

#include "framework/GameClock.h"
#include "framework/Log.h"
#include "framework/Text.h"
#include "platform/GLSurface.h"
#include "platform/Language.h"
#include "platform/SmallestWindow.h"
#include "platform/sdl/DisplayLoss.h"
#include "platform/sdl/SdlKeyMap.h"
#include "platform/sdl/TerminationSignals.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <string_view>

namespace Lumra {

// Owns the context but only borrows the window, so it must be destroyed while the window still
// exists; Release keeps that order.
class cSdlGLSurface : public cGLSurface {
public:
    cSdlGLSurface(SDL_Window* window, SDL_GLContext context) : m_window(window), m_context(context) {}
    ~cSdlGLSurface() override { SDL_GL_DeleteContext(m_context); }
    cSdlGLSurface(const cSdlGLSurface&) = delete;
    cSdlGLSurface& operator=(const cSdlGLSurface&) = delete;

    bool MakeCurrent() override { return SDL_GL_MakeCurrent(m_window, m_context) == 0; }
    void SwapBuffers() override { SDL_GL_SwapWindow(m_window); }
    void GetDrawableSize(int& width, int& height) const override { SDL_GL_GetDrawableSize(m_window, &width, &height); }
    bool SetSwapInterval(int interval) override { return SDL_GL_SetSwapInterval(interval) == 0; }
    void* GetProcAddress(const char* name) override { return SDL_GL_GetProcAddress(name); }

private:
    SDL_Window* m_window;
    SDL_GLContext m_context;
};

namespace {

// SDL counts left, middle, right as 1, 2, 3, while the game wants left 0, right 1, middle 2, so
// the number cannot simply be shifted. Other buttons give -1, which Pump drops.
int ButtonIndex(std::uint8_t sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    case SDL_BUTTON_X1:
        return 3;
    default:
        return -1;
    }
}

constexpr int kSmallestWidth = static_cast<int>(kSmallestWindowWidth);
constexpr int kSmallestHeight = static_cast<int>(kSmallestWindowHeight);

// "the display ":0"", or the driver a setting chose where it shows nothing.
std::string DisplayDescription()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::string_view(driver) != "x11" && std::string_view(driver) != "wayland") {
        return std::string("the \"") + driver + "\" video driver";
    }
    return "the display \"" + DisplayName() + "\"";
}

} // namespace

cSdlAPI::cSdlAPI(Options options) : m_options(options) {}

cSdlAPI::~cSdlAPI()
{
    Release();
}

bool cSdlAPI::Create(std::uint32_t width, std::uint32_t height)
{
    // A second Create replaces the first window. Release leaves m_failure alone, which Fail relies
    // on, so the old text is cleared separately.
    Release();
    m_failure.clear();
    m_video = std::make_unique<cSdlVideo>();
    if (!m_video->Ok()) {
        m_failure = "no window can be opened: " + m_video->Error();
        GetLog()->Write(kLogFail, u"cSdlAPI::Create, %s", m_failure);
        m_video.reset();
        return false;
    }
    // Hidden at first, so that the window is sized and placed before the player sees it.
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
    if (m_options.fullScreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    if (m_options.gl) {
        flags |= SDL_WINDOW_OPENGL;
        // The GL attributes must be set before SDL_CreateWindow, which picks the window's pixel
        // format from them.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // No depth or stencil: nothing the game draws tests them, and at
        // 1280 x 960 they are another 4.7 MB the driver keeps and clears.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    }
    // Each side is judged alone: 0 or more than 16384 takes the default, and a smaller value than
    // allowed is raised to the minimum. A request of 0 x 20000 therefore opens at 1280 x 960. The
    // upper bound is tested before the cast, so the value always fits an int.
    const int w = width > 0 && width <= 16384 ? std::max(static_cast<int>(width), kSmallestWidth) : 1280;
    const int h = height > 0 && height <= 16384 ? std::max(static_cast<int>(height), kSmallestHeight) : 960;
    // Optional so that the guard can end before the scope does: it spans the creation of window
    // and context and is dropped before Fail runs.
    std::optional<cDisplayGoneGuard> guard(std::in_place);
    m_window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (m_window == nullptr) {
        guard.reset();
        Fail("the game window cannot be opened on " + DisplayDescription());
        return false;
    }
    if (m_options.gl) {
        SDL_GLContext context = SDL_GL_CreateContext(m_window);
        guard.reset();
        if (context == nullptr) {
            Fail("the game window on " + DisplayDescription() + " has no OpenGL 3.3 core context");
            return false;
        }
        m_gl = std::make_unique<cSdlGLSurface>(m_window, context);
        m_gl->MakeCurrent();
    }
    // Ends the guard for a window without GL; after the GL branch it is already empty and this
    // does nothing.
    guard.reset();
    // Neither the player's dragging nor a size asked for takes the window
    // below the size where the smallest text is still read.
    SDL_SetWindowMinimumSize(m_window, kSmallestWidth, kSmallestHeight);
    FitToWorkArea();
    WatchDisplayLoss(m_window);
    SetIcon();
    // The size is read back because fitting or the window manager may have changed what was asked
    // for.
    int cw = 0, ch = 0;
    SDL_GetWindowSize(m_window, &cw, &ch);
    m_state.SetClientSize(static_cast<std::uint32_t>(cw), static_cast<std::uint32_t>(ch));
    // Typed characters arrive as text events, composed by the input method
    // (Japanese among them), never from key codes.
    SDL_StartTextInput();
    // An unknown refresh rate arrives as 0, which the pacer takes as 60 Hz, about 16.7 ms a frame.
    if (m_options.paceFrames) {
        m_pacer = std::make_unique<cFramePacer>(RefreshRate());
    }
    return true;
}

// The message is put together before Release, whose SDL calls could replace the error text that
// SDL_GetError returns.
void cSdlAPI::Fail(const std::string& what)
{
    m_failure = what + " (" + SDL_GetError() + ")";
    GetLog()->Write(kLogFail, u"cSdlAPI::Create, %s", m_failure);
    Release();
}

// Shrinks and moves the window so that it fits the usable desktop together with its frame. Before
// the window is shown the frame may be unknown and is then taken as a 32 pixel title bar, which is
// why Show fits it again.
void cSdlAPI::FitToWorkArea()
{
    ScreenRect usable;
    if (m_window == nullptr || m_options.fullScreen || !SdlUsableBounds(usable)) {
        return;
    }
    int width = 0, height = 0;
    SDL_GetWindowSize(m_window, &width, &height);
    const ScreenRect place = FitWindow(width, height, usable, SdlWindowFrame(m_window));
    if (place.width != width || place.height != height) {
        SDL_SetWindowSize(m_window, place.width, place.height);
    }
    SDL_SetWindowPosition(m_window, place.x, place.y);
}

void cSdlAPI::SetIcon()
{
    const std::size_t size = std::size_t(m_options.iconWidth) * m_options.iconHeight;
    // The pixel count must match exactly, since SDL reads width times height pixels straight from
    // the borrowed buffer. The limit of 1024 a side keeps a row within 4096 bytes.
    if (size == 0 || m_options.iconPixels.size() != size || m_options.iconWidth > 1024 || m_options.iconHeight > 1024) {
        return;
    }
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        m_options.iconPixels.data(), static_cast<int>(m_options.iconWidth), static_cast<int>(m_options.iconHeight), 32,
        static_cast<int>(m_options.iconWidth * 4), SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) {
        GetLog()->Write(kLogWarn, u"cSdlAPI::Create, the window icon cannot be made: %s", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(m_window, icon);
    // SDL keeps its own copy of the icon, so the surface can go at once.
    SDL_FreeSurface(icon);
}

int cSdlAPI::RefreshRate() const
{
    if (m_window == nullptr) {
        return 0;
    }
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(m_window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) {
        return 0;
    }
    return mode.refresh_rate;
}

// Answers 0 only when there is no window. A size out of range, or any size in full screen, is
// skipped, yet the rest still runs and the answer is 1.
int cSdlAPI::SetWindowSize(std::uint32_t width, std::uint32_t height)
{
    if (m_window == nullptr) {
        return 0;
    }
    if (!m_options.fullScreen && width > 0 && height > 0 && width <= 16384 && height <= 16384) {
        SDL_SetWindowSize(m_window, std::max(static_cast<int>(width), kSmallestWidth),
                          std::max(static_cast<int>(height), kSmallestHeight));
        FitToWorkArea();
    }
    // A GL window stays hidden until the game has drawn its first frame
    // (Show): loading the screens takes seconds, shown black meanwhile.
    if (!m_options.gl) {
        // The call stands before the || so that it runs each time, while an earlier success is
        // kept. Release uses m_mapped to tell a failed start from a later loss.
        m_mapped = ShowWithoutWaiting(m_window) || m_mapped;
    }
    int cw = 0, ch = 0;
    SDL_GetWindowSize(m_window, &cw, &ch);
    m_state.SetClientSize(static_cast<std::uint32_t>(cw), static_cast<std::uint32_t>(ch));
    PaintBlank();
    return 1;
}

void cSdlAPI::Show()
{
    // Once only: a window the player minimised reads as not shown, and must
    // not come back up at the next frame.
    if (m_window == nullptr || m_shown) {
        return;
    }
    m_shown = true;
    m_mapped = ShowWithoutWaiting(m_window) || m_mapped;
    // Shown, the window manager can say how large its frame is.
    FitToWorkArea();
    int cw = 0, ch = 0;
    SDL_GetWindowSize(m_window, &cw, &ch);
    m_state.SetClientSize(static_cast<std::uint32_t>(cw), static_cast<std::uint32_t>(ch));
}

// Returns false when the game should end. Once m_state.quit is set, each later call returns at the
// first test without sleeping or reading events.
bool cSdlAPI::Pump()
{
    if (m_state.quit || m_window == nullptr) {
        return false;
    }
    if (DisplayLost() || TerminationRequested()) {
        // As a close: the game releases everything in order.
        m_state.Apply(WindowEvent::Close());
        return false;
    }
    if (m_pacer) {
        // Before the events are read, so the frame sees the freshest input.
        const std::uint32_t wait = m_pacer->Wait(timeGetTime());
        if (wait > 0) {
            SDL_Delay(wait);
        }
    }
    m_state.Advance();
    const std::uint32_t id = SDL_GetWindowID(m_window);
    SDL_Event e;
    // Drains the whole queue, so that input does not pile up from frame to frame.
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
        case SDL_QUIT:
            m_state.Apply(WindowEvent::Close());
            break;
        case SDL_WINDOWEVENT:
            // This break leaves the switch only; the loop goes on with the next event.
            if (e.window.windowID != id) {
                break;
            }
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                m_state.Apply(WindowEvent::Close());
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // SDL sends SIZE_CHANGED for resizes by the player and by the program alike, so
                // m_state follows both.
                m_state.Apply(WindowEvent::Resize(e.window.data1, e.window.data2));
                PaintBlank();
            } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                PaintBlank();
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                m_state.Apply(WindowEvent::FocusLost());
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int button = ButtonIndex(e.button.button);
            if (button >= 0 && e.button.windowID == id) {
                WindowEvent event = e.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Down(button, e.button.x, e.button.y)
                                                                  : WindowEvent::Up(button, e.button.x, e.button.y);
                // The game clock when SDL took the message, not when the
                // frame reads it.
                event.time = timeGetTime() - (SDL_GetTicks() - e.button.timestamp);
                // With the game clock at 5000, SDL's ticks at 3000 and a stamp of 2990, the event
                // is dated 4990. The unsigned differences stay right when a counter wraps.
                m_state.Apply(event);
            }
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.windowID == id) {
                m_state.Apply(WindowEvent::Move(e.motion.x, e.motion.y));
            }
            break;
        case SDL_MOUSEWHEEL: {
            int notches = e.wheel.y;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                notches = -notches;
            }
            if (notches != 0 && e.wheel.windowID == id) {
                m_state.Apply(WindowEvent::Wheel(notches, e.wheel.mouseX, e.wheel.mouseY));
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int key = KeyCodeOfScancode(e.key.keysym.scancode);
            if (key != 0) {
                // X reports taps closer than 2 ms (a key sender's) as the
                // key's repeats and drops their releases, as it does for a
                // held key's own repeats: each is a press, as the system
                // repeats it, so its release goes in first.
                if (e.type == SDL_KEYDOWN && e.key.repeat != 0) {
                    // A press followed by two repeats thus reaches m_state as down, up, down, up,
                    // down.
                    m_state.Apply(WindowEvent::KeyUp(key));
                }
                m_state.Apply(e.type == SDL_KEYDOWN ? WindowEvent::KeyDown(key) : WindowEvent::KeyUp(key));
            }
            break;
        }
        case SDL_TEXTINPUT:
            if (e.text.windowID == id) {
                m_state.Apply(WindowEvent::Text(FromUtf8(e.text.text)));
            }
            break;
        default:
            break;
        }
    }
    // Asked again because the display can go, or a signal arrive, during the sleep or while events
    // are read; the game then ends this frame, not the next.
    if (DisplayLost() || TerminationRequested()) {
        m_state.Apply(WindowEvent::Close());
    }
    return !m_state.quit;
}

void cSdlAPI::PaintBlank()
{
    // A window without a GL renderer would otherwise show whatever was
    // behind it: keep it in the clear colour.
    if (m_window == nullptr || m_options.gl) {
        return;
    }
    // The surface belongs to the window and must not be freed here. It may be null, and then
    // nothing is painted.
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (surface != nullptr) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        SDL_UpdateWindowSurface(m_window);
    }
}

// Returns 1 when the display was lost before the window was ever mapped, otherwise 0. Each step
// copes with something already gone, so a repeated call does nothing more and returns 0.
int cSdlAPI::Release()
{
    m_pacer.reset();
    // The context goes first because it needs the window, and the video hold goes last because the
    // window needs it.
    m_gl.reset();
    int code = 0;
    if (m_window != nullptr) {
        if (DisplayLost() && !m_mapped) {
            // The player never saw the game: the start failed.
            GetLog()->Write(kLogFail,
                            u"cSdlAPI::Release, the display or the game window went before the window showed");
            code = 1;
        }
        DestroyWithoutWaiting(m_window);
        // Stops the watch, which would otherwise keep a pointer to the destroyed window.
        WatchDisplayLoss(nullptr);
        m_window = nullptr;
    }
    m_mapped = false;
    m_video.reset();
    return code;
}

int cSdlAPI::GetLanguage()
{
    return UserLanguage();
}

// Gives the size m_state last recorded instead of asking SDL; without a window both outputs stay
// untouched.
bool cSdlAPI::GetClientSize(std::uint32_t& width, std::uint32_t& height) const
{
    if (m_window == nullptr) {
        return false;
    }
    width = m_state.ClientWidth();
    height = m_state.ClientHeight();
    return true;
}

// The surface stays owned here: null without GL, and no longer valid after Release or another
// Create.
cGLSurface* cSdlAPI::GetGLSurface()
{
    return m_gl.get();
}

std::uint32_t cSdlAPI::WindowId() const
{
    // SDL never gives a window the id 0, so it can stand for no window.
    return m_window != nullptr ? SDL_GetWindowID(m_window) : 0;
}

} // namespace Lumra
