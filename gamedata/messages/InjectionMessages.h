#pragma once

#include "gamedata/CharacterRecords.h"
#include "gamedata/DnaRecord.h"
#include "gamedata/messages/MessageFields.h"

#include <cstdint>
#include <vector>

// DNA injection: genes of a donor dragon moved into another of the character's dragons.
namespace Lumra::Msg {

struct DNAInjectionReq {
    static constexpr std::uint16_t kId = kPacketDNAInjectionReq;
    std::uint32_t receiver_id = 0;
    std::uint32_t donor_id = 0;

    bool Write(cStdPacket& packet) const;
    bool Read(cStdPacket& packet);
    bool operator==(const DNAInjectionReq&) const = default;
};

// One skill of the receiver: its id, a listed flag (1 when the receiver is in
// the character's dragon list) and with it the skill's value and levels.
struct InjectionSkill {
    std::uint32_t skill_id = 0;
    std::uint8_t listed = 1;
    float value = 0.0f;
    std::uint8_t current_level = 0;
    std::uint8_t is_training = 0;
    std::uint8_t end_training = 0;
    std::uint8_t is_learn = 0;

    bool operator==(const InjectionSkill&) const = default;
};
InjectionSkill MakeInjectionSkill(const DragonSkill& skill);

// Gold after the payment and whether any rule took; with success the
// receiver's new genome, status and skills.
struct DNAInjectionAns {
    static constexpr std::uint16_t kId = kPacketDNAInjectionAns;
    std::int32_t gold = 0;
    std::uint8_t success = 0;
    DnaRecord genome;
    DragonStatus status;
    std::vector<InjectionSkill> skills;

    bool Write(cStdPacket& packet) const;
    bool Read(cStdPacket& packet);
    bool operator==(const DNAInjectionAns&) const = default;
};

} // namespace Lumra::Msg
