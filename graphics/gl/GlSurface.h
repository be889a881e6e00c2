#pragma once

#include "framework/Root.h"

#include <cstdint>

namespace Lumra {

// The window side of the GL renderer: a drawable with a current GL 3.3 core
// context. The platform shell's window provides one; tests and benchmarks
// use a hidden SDL window.
class cGLSurface : public cRoot {
public:
    virtual bool MakeCurrent() = 0;
    virtual void SwapBuffers() = 0;
    virtual void GetDrawableSize(std::uint32_t* width, std::uint32_t* height) = 0;
    // 0 immediate, 1 wait for the vertical retrace.
    virtual bool SetSwapInterval(int interval) = 0;
};

} // namespace Lumra
