#pragma once

// Rules over the comma lists of adventure stage scripts: item boxes, number
// pairs and the clear reward draw. Every draw comes from the generator passed
// in, in the order the stage needs.

#include "framework/GameRandom.h"
#include "gamedata/ItemPair.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace Lumra {

// Step kinds of a stage script (row 0 of each step column).
enum AdventureStepKind : std::int32_t {
    kStepBattle = 1,
    kStepItemBox = 2,
    kStepClear = 4,
    kStepHealing = 5,
    kStepStaminaUp = 6,
    kStepGold = 7,
    kStepExp = 8,
};

// A clear draw pads its pool with "no reward" up to this many entries, so
// weights are percentages while they add up to 100 or less.
constexpr std::size_t kClearRewardPoolMin = 100;
// Larger pools are refused rather than built (a script's weights are small).
constexpr std::size_t kClearRewardPoolMax = 65536;

// Triples "item id, max count, percent": each in order gives its item when
// rand() % 100 is below the percent, with rand() % max count + 1 of it. A
// triple with a max count of 0 gives nothing and draws nothing; an unfinished
// last triple is ignored. A null text is an empty box.
void DrawItemBox(const char16_t* triples, std::vector<ItemPair>& out, cRandomSource& rng);

// "a,b,c,d" as (a,b),(c,d). Fewer than two pieces: true and no pairs; an odd
// count: false. A null text reads as empty.
bool ReadNumberPairs(const char16_t* text, std::vector<std::pair<std::uint32_t, std::uint32_t>>& out);

// Shuffles a pool of each id repeated weight times (padded with "no reward" to
// kClearRewardPoolMin) and draws one entry. `picked` is empty for no reward.
// False, with nothing drawn, when the pool would exceed kClearRewardPoolMax.
bool DrawClearReward(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& weights,
                     std::optional<std::uint32_t>& picked, cRandomSource& rng);

} // namespace Lumra
