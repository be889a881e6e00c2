#pragma once

#include "gamedata/CharacterRecords.h"

#include <cstdint>
#include <vector>

namespace Lumra::DB {

// The character's assistants (all, or the one with `assistantId`) with the
// stamina clock; the first one's skills are read too. False when no row came.
bool GetAssistantInfo(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                      std::vector<AssistantInfo>& out, bool all, std::uint8_t assistantId);
// Appends (does not empty first) the assistant's skills.
bool GetAssistantSkillList(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                           std::uint8_t assistantId, std::vector<DragonSkill>& out);
// Always nine layers; a row fills the layer of its attribute's lowest bit.
bool GetAssistantEquipInfo(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                           std::uint8_t assistantId, std::vector<CostumeSlot>& out);
// Hospital entries with their progress (0.0 .. 1.0).
bool GetAssistantCureState(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                           std::vector<CureState>& out);
bool GetDragonCureState(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum,
                        std::vector<CureState>& out);

// Gives experience; levels up from the assistant level table (stat gains,
// hp, mp and stamina refilled). `out` is written only on success.
bool SetAssistantExp(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint32_t assistantId,
                     std::uint32_t exp, AssistantUpdate& out);

// Regenerates one stamina point per whole three minutes below the maximum,
// keeping the running interval's start in the row and in the stamina clock.
bool UpdateStamina(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, AssistantInfo& assistant);
// Stores a stamina value; `restart` starts a fresh regeneration interval now.
bool SetStamina(std::uint32_t userId, std::uint16_t serverNum, std::uint16_t slotNum, std::uint8_t assistantId,
                std::int16_t stamina, bool restart);

inline constexpr std::uint32_t kStaminaIntervalMs = 180000;

} // namespace Lumra::DB
