#pragma once

namespace Lumra {

// Lines said where the log itself cannot be used: from a signal handler, or
// from a thread while the game may be tearing the log down. Such a line goes
// with write(2) alone to standard error and to the game's log file, never
// through the log's lock, stdio or an allocation.

// The game's log file for those lines: a copy of `fd` is kept (to the
// process's end, or until the next call); -1 leaves standard error alone.
void SayUnlockedLinesIn(int fd);
// `line` whole, its newline included: made beforehand, never here.
// Safe in a signal handler.
void SayWithoutLock(const char* line);

} // namespace Lumra
