/*
 * Turns off llvmpipe's worker threads on Unix, unless the variable is already set.
 */
#include "platform/GLSurface.h"

#include <cstdlib>

namespace Lumra {

void KeepSoftwareGlOnTheDrawingThread()
{
#if defined(__unix__)
    setenv("LP_NUM_THREADS", "0", 0);
#endif
}

} // namespace Lumra
