/*
 * Asks glibc to return its free heap pages; elsewhere it does nothing.
 */
#include "framework/FreedMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Lumra {

void ReturnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace Lumra
