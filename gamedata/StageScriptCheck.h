#pragma once

// What an adventure stage script must hold to be played to its clear: read
// by the game as it loads the stages and by the content build, which refuses
// to ship one that fails.

#include "gamedata/CSVLoader.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Lumra {

// Why a parsed script cannot be a stage's; empty when it can. Row 1 names
// the stage and lists its step kinds; column 1 holds its level and stamina
// cost, and each step column what its kind needs, every row whole, a gold
// step's gold from 0 to kScriptGoldMax (ScriptCells.h), an item box's counts
// from 0 to kScriptItemCountMax (its gold to kScriptGoldMax) and a clear
// step's reward weights a pool that can be drawn. A file cut short or a byte changed shows in a row
// that is not whole or a cell of the wrong kind.
std::u16string StageScriptDamage(const cCSVLoader& script);

// What the game knows, for the ids a stage names; an unset one takes every id.
struct StageReferences {
    std::function<bool(std::uint32_t)> pet;                  // reference pets, the clear step's rewards
    std::function<bool(std::uint32_t)> item;                 // items of item boxes (0 is gold)
    std::function<bool(std::uint32_t)> monster;              // monsters of battle steps
    std::function<bool(std::uint32_t, std::uint32_t)> stage; // stages a clear opens
};

// The first id the script names that the game does not know, as a reason;
// empty when it knows every one. For a script StageScriptDamage accepts.
std::u16string StageScriptUnknowns(const cCSVLoader& script, const StageReferences& known);

} // namespace Lumra
