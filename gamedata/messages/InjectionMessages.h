#pragma once

#include "gamedata/CharacterRecords.h"
#include "gamedata/DnaRecord.h"
#include "gamedata/messages/PacketFields.h"

#include <cstdint>
#include <vector>

// DNA injection: genes of a donor dragon moved into another of the character's dragons.
namespace Lumra::Msg {

struct DNAInjectionReq {
    static constexpr std::uint16_t kId = kPacketDNAInjectionReq;
    std::uint32_t receiver_id = 0;
    std::uint32_t donor_id = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.receiver_id, m.donor_id); }
    WYRM_FIELD_MESSAGE(DNAInjectionReq);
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

    // The values follow only a listed skill, after a 32-bit zero.
    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.Field(m.skill_id, m.listed);
        if (m.listed != 0) {
            io.Field(m.value).Pad(4).Field(m.current_level, m.is_training, m.end_training, m.is_learn);
        }
    }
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

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.Field(m.gold, m.success);
        if (m.success != 0) {
            // An entry is at least its id and listed flag.
            io.Field(m.genome, m.status).List(m.skills, 5);
        }
    }
    WYRM_FIELD_MESSAGE(DNAInjectionAns);
};

} // namespace Lumra::Msg
