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
// whole lists. A file cut short, rows dropped or a cell damaged shows here as
// a row that is not whole or a reference that leads nowhere. With
// `knownItem`, every item a reward or a condition names must be one it knows.
std::u16string EventScriptDamage(const cCSVLoader& table, std::uint32_t eventId,
                                 const std::function<bool(std::uint32_t)>& knownItem = {});

} // namespace Lumra
