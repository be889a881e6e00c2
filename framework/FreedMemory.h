#pragma once

namespace Lumra {

// Gives the heap's free pages back to the system. A screen just left has
// freed its boxes, pictures and sounds; without this glibc keeps those pages
// for the process, and every round trip through the screens leaves the game
// larger by what the busiest screen once needed.
void ReturnFreedMemory();

} // namespace Lumra
