#pragma once

#include "framework/Root.h"

namespace Lumra {

// What the GL renderer needs of a window made with an OpenGL 3.3 core
// context, without naming the window system: the context is current on the
// main thread from the window's creation until its release.
class cGLSurface : public cRoot {
public:
    virtual bool MakeCurrent() = 0;
    // Shows the finished back buffer.
    virtual void SwapBuffers() = 0;
    // The back buffer's size in pixels (follows the window's size).
    virtual void GetDrawableSize(int& width, int& height) const = 0;
    // 1 waits for the vertical retrace, 0 presents at once; false when the
    // driver refuses.
    virtual bool SetSwapInterval(int interval) = 0;
    // A GL entry point by name, null when there is none.
    virtual void* GetProcAddress(const char* name) = 0;
};

} // namespace Lumra
