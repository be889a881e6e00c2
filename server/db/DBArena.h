#pragma once

#include "gamedata/ArenaRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Lumra::DB {

// True exactly when the character has one assistant (isAssistant) or one
// dragon with this id.
bool CheckEntityID(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, bool isAssistant,
                   std::uint32_t id);

// A character named in an opponent request, on the requester's server.
struct NamedCharacter {
    std::uint32_t user_id = 0;
    std::uint16_t char_slot_num = 0;
};

// Up to 10 random opponents whose assistant level lies in [minLevel,
// maxLevel] and who hold a dragon in deck 0, never of the requester's own
// account on its server; only the named character when one is given.
bool GetMatchCharacters(std::uint32_t userId, std::uint16_t serverNum, std::uint32_t minLevel, std::uint32_t maxLevel,
                        std::vector<MatchCharacterInfo>& out, std::optional<NamedCharacter> named = std::nullopt);

// Condition bits that restrict the ranking to the given character's own row.
inline constexpr std::uint32_t kRankingOwnRow = 0x20000 | 0x40000;

// The 50 assistants with the most arena points, each with its rank (equal
// points share a rank: 1, 2, 2, 4); with kRankingOwnRow bits only the given
// character's row with its overall rank. `conditionInvalid` is always false.
bool GetRankingList(std::uint32_t condition, std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                    std::vector<MatchCharacterInfo>& out, bool& conditionInvalid);

// For each region of the character's stages that are open now, how long the
// current window of its time-limited stages still lasts (0 for open stages).
bool LoadUserLocalList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                       std::vector<RegionTimeInfo>& out);

// Adds the points of a won fight to the requester's assistant; false when no
// such assistant row changed.
bool SetArenaPoint(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t assistantId,
                   std::int32_t points);

// One fighter of a team text: kind 1 for an assistant, 0 for any other.
struct ArenaFighter {
    std::uint32_t kind = 0;
    std::uint32_t id = 0;
};
// "kind,id,kind,id" (no trailing comma).
std::u16string MakeArenaTeamText(const std::vector<ArenaFighter>& fighters);

// Records one fight in arena_info with the local time of now.
bool SetArenaInfo(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::u16string_view team,
                  std::int32_t points, std::uint32_t rivalUserId, std::uint16_t rivalServerNum,
                  std::uint16_t rivalSlotNum, std::u16string_view rivalTeam);

} // namespace Lumra::DB
