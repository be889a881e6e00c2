#pragma once

namespace Lumra {

// SIGTERM, SIGINT and SIGHUP ask the game to end as when its window closes.
// Should the game not have ended a few seconds later (stuck in a call that
// never returns), the signal ends the process as it would by default. The
// process's first call, before any thread starts: the signals are taken by
// a thread of their own, never by a handler inside whatever call the game
// is in.
void EndOnTerminationSignals();
// Whether one of those signals asked the game to end.
bool TerminationRequested();

} // namespace Lumra
