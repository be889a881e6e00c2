/*
 * Holds the one shared watcher pointer, which callers set through the returned reference.
 */
#include "graphics/DrawWatcher.h"

namespace Lumra {

cDrawWatcher*& DrawWatcher()
{
    static cDrawWatcher* watcher = nullptr;
    return watcher;
}

} // namespace Lumra
