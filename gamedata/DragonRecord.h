#pragma once

#include <cstddef>

namespace Lumra {

class cStdPacket;
struct DragonInfo;

// A dragon of the character as the client receives it: name, skills, state,
// stats, genome and care values. Every skill is sent as usable, since only
// the character's own dragons are sent this way.
void WriteDragonRecord(cStdPacket& packet, const DragonInfo& dragon);

// Bytes of a record without its name, before the skills.
inline constexpr std::size_t kDragonRecordFixedSize = 281;
inline constexpr std::size_t kDragonRecordSkillSize = 17;

} // namespace Lumra
