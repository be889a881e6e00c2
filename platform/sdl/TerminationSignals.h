#pragma once

namespace Lumra {

// SIGTERM, SIGINT and SIGHUP ask the game to end as when its window closes.
// Should the game not have ended a few seconds later (stuck in a call that
// never returns), or a second signal come meanwhile, the signal ends the
// process as it would by default. Each is said on standard error and in the
// log file (SayUnlockedLinesIn). The process's first call, before any thread
// starts: the signals are taken by a thread of their own, never by a handler
// inside whatever call the game is in.
void EndOnTerminationSignals();
// Whether one of those signals asked the game to end.
bool TerminationRequested();
// Called on the signals' own thread when one first asks the game to end:
// for a wait the game's own loop cannot break (a message box's process).
// One call at a time; null takes it away.
void CallOnTerminationRequest(void (*call)());
// The three signals those are; every other signal's is "a signal".
const char* TerminationSignalName(int signal);
// In a process forked from the game (whose threads inherit the signals
// blocked, and whose waiting thread the fork does not have): each of the
// three signals calls `end` with its number, unblocked.
void EndOnTerminationSignalsInFork(void (*end)(int signal));

} // namespace Lumra
