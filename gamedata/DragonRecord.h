#pragma once

#include <cstddef>

namespace Lumra {

class cStdPacket;
struct DragonInfo;
struct DragonSkill;

// A dragon of the character as the client receives it: name, skills, state,
// stats, genome and care values. Every skill is sent as usable, since only
// the character's own dragons are sent this way.
void WriteDragonRecord(cStdPacket& packet, const DragonInfo& dragon);
// Reads a record into `dragon`, which starts over from an empty record; a
// name longer than the record's field is cut to fit. False, with the packet
// marked short, when the body ends early or a skill count cannot fit.
bool ReadDragonRecord(cStdPacket& packet, DragonInfo& dragon);

// One skill entry: skill id, the usable flag 1, value, 32-bit 0, current
// level, in training, training ended, learned.
void WriteSkillEntry(cStdPacket& packet, const DragonSkill& skill);
// An entry whose flag is 0 ends after the flag and holds its skill id alone.
void ReadSkillEntry(cStdPacket& packet, DragonSkill& skill);

// Bytes of a record without its name, before the skills.
inline constexpr std::size_t kDragonRecordFixedSize = 281;
inline constexpr std::size_t kDragonRecordSkillSize = 17;
// The least a record takes: an empty name and no skills.
inline constexpr std::size_t kDragonRecordMinSize = kDragonRecordFixedSize + 2;
// The least a skill entry takes: an unusable one.
inline constexpr std::size_t kSkillEntryMinSize = 5;

} // namespace Lumra
