#pragma once

#include <cstdint>

namespace Lumra {

// Why a write to a database did not reach the disk, when the disk is the
// reason: the player can act on these, unlike on a failed rule.
enum class eStorageFault : std::uint8_t {
    None = 0,
    DiskFull = 1,   // no room left on the disk
    NotWritable = 2 // the file or its folder is read-only, or the disk failed
};

// Notes SQLite's result code of a failed write (others are ignored); the
// first fault stands until it is taken.
void NoteStorageFault(int sqliteCode, bool writing);
// The fault noted since the last call, and clears it.
eStorageFault TakeStorageFault();

} // namespace Lumra
