/*
 * Brings up SDL video, a window and a GL context in that order, and takes them down in reverse.
 * CreateHidden runs the whole chain and leaves the context current on the calling thread. A step
 * that fails stores SDL's message, and Destroy then undoes whatever was already made, guided by
 * the ownership flags and null checks.
 */
#include "graphics/gl/HiddenGlWindow.h"

#include <SDL.h>

namespace Lumra {

namespace {
// SDL reads these attributes when it creates the window and context, so they must be set before
// both, and after video is initialised.
void AskForCoreContext()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Nothing the game draws tests depth; texture targets make their own.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
}
} // namespace

cHiddenGLWindow::~cHiddenGLWindow()
{
    Destroy();
}

// Resets each member as it goes, so a second call does nothing; m_error is kept for the caller to
// read after a failed creation.
void cHiddenGLWindow::Destroy()
{
    if (m_context != nullptr) {
        SDL_GL_MakeCurrent(m_window, nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
        m_context = nullptr;
    }
    if (m_ownsWindow && m_window != nullptr) {
        SDL_DestroyWindow(m_window);
    }
    m_window = nullptr;
    m_ownsWindow = false;
    if (m_ownsVideo) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_ownsVideo = false;
    }
}

bool cHiddenGLWindow::CreateHidden(std::uint32_t width, std::uint32_t height)
{
    Destroy();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        m_error = SDL_GetError();
        return false;
    }
    // SDL counts subsystem initialisations, so this flag pairs one quit with the one successful
    // init.
    m_ownsVideo = true;
    AskForCoreContext();
    m_window = SDL_CreateWindow("Wyrmhollow", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, int(width), int(height),
                                SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (m_window == nullptr) {
        // Copied before Destroy, whose own SDL calls could replace the message.
        m_error = SDL_GetError();
        Destroy();
        return false;
    }
    m_ownsWindow = true;
    if (!CreateContext()) {
        Destroy();
        return false;
    }
    return true;
}

bool cHiddenGLWindow::CreateContext()
{
    m_context = SDL_GL_CreateContext(m_window);
    if (m_context == nullptr) {
        m_error = SDL_GetError();
        return false;
    }
    return MakeCurrent();
}

bool cHiddenGLWindow::MakeCurrent()
{
    if (m_context == nullptr) {
        return false;
    }
    if (SDL_GL_MakeCurrent(m_window, static_cast<SDL_GLContext>(m_context)) != 0) {
        m_error = SDL_GetError();
        return false;
    }
    return true;
}

void cHiddenGLWindow::SwapBuffers()
{
    if (m_window != nullptr) {
        SDL_GL_SwapWindow(m_window);
    }
}

void cHiddenGLWindow::GetDrawableSize(int& width, int& height) const
{
    // Without a window the caller gets 0 by 0 rather than leftover values.
    width = 0;
    height = 0;
    if (m_window != nullptr) {
        SDL_GL_GetDrawableSize(m_window, &width, &height);
    }
}

bool cHiddenGLWindow::SetSwapInterval(int interval)
{
    // SDL applies the interval to the current context, so MakeCurrent must come first.
    return SDL_GL_SetSwapInterval(interval) == 0;
}

void* cHiddenGLWindow::GetProcAddress(const char* name)
{
    return SDL_GL_GetProcAddress(name);
}

} // namespace Lumra
