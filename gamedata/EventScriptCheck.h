#pragma once

// What an event script must hold to run: read by the game as it loads a
// script and by the content build, which refuses to ship one that fails.

#include "gamedata/CSVLoader.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Lumra {

// Why the parsed script cannot be event `eventId`'s; empty when it can. Every
// row has a known action and the cells that action reads: numbers where it
// reads numbers, every jump a row of the script past its header, a
// condition's arguments in whole groups, reward pairs and opened events in
// whole lists, a money row's gold and cash from 0 to kScriptGoldMax, the
// counts of a reward's or an item condition's items from 0 to
// kScriptItemCountMax (ScriptCells.h). A file
// cut short, rows dropped or a cell damaged shows here as a row that is not
// whole or a reference that leads nowhere. With
// `knownItem`, every item a reward or a condition names must be one it knows
// (an id of 0 is left to the reward or check, which fails on it).
std::u16string EventScriptDamage(const cCSVLoader& table, std::uint32_t eventId,
                                 const std::function<bool(std::uint32_t)>& knownItem = {});

// The same, with where it failed, for the log.
struct EventScriptFault {
    enum eKind { kNone, kCutShort, kNotThisEvent, kUnknownAction, kDamagedRow } kind = kNone;
    std::uint32_t row = 0; // from 0
    std::u16string reason;
};
EventScriptFault CheckEventScript(const cCSVLoader& table, std::uint32_t eventId,
                                  const std::function<bool(std::uint32_t)>& knownItem = {});

} // namespace Lumra
