#pragma once

#include "gamedata/BattleRecords.h"
#include "gamedata/CombatantCondition.h"
#include "gamedata/ItemPair.h"

#include <cstdint>
#include <vector>

namespace Lumra::DB {

// Records of the battles the server computes: one battle_info row per battle,
// its items in battle_items, and after a lost adventure battle the enemies'
// condition in battle_state so that a restart fights them as they were left.

// Battles the character has fought; -1 on failure.
std::int32_t GetBattleInfoCount(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum);

// Records a battle under the next battle id (0 for the first); the id goes to
// `battleId` when given.
bool SetBattleInfo(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint16_t regionId,
                   bool won, std::int32_t battleType, std::int32_t itemCount, std::int32_t gold, std::int32_t cash,
                   std::uint32_t* battleId = nullptr);

// One row per item kind won; nothing to write for no items.
bool SetBattleItems(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint16_t regionId,
                    std::uint32_t battleId, const std::vector<ItemPair>& items);

// True when the character has a kept enemy state (false also on failure).
bool CheckBattleState(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum);

// Keeps the enemy side (`conditions` parallel to `enemies`), replacing a
// state kept before.
bool SetBattleState(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                    const std::vector<BattleMonsterEntry>& enemies, const std::vector<CombatantCondition>& conditions);

// The kept enemies in order, positions 0, 1, ...; hp and mp in the first four
// preset values. Empty when none is kept.
bool GetBattleState(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                    std::vector<BattleMonsterEntry>& enemies);

} // namespace Lumra::DB
