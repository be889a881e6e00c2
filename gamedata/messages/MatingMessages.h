#pragma once

#include "gamedata/messages/DragonListMessages.h"
#include "gamedata/messages/PacketFields.h"

#include <cstdint>

// Breeding a new dragon from two of the character's dragons.
namespace Lumra::Msg {

struct CreatePetReq {
    static constexpr std::uint16_t kId = kPacketCreatePetReq;
    static constexpr std::uint8_t kSpecial = 1;
    static constexpr std::uint8_t kNormal = 2;
    std::uint8_t mating_type = 0;
    std::uint32_t female_id = 0; // the first parent: its habitat takes the child
    std::uint32_t male_id = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.mating_type, m.female_id, m.male_id); }
    WYRM_FIELD_MESSAGE(CreatePetReq);
};
struct CreatePetAns {
    static constexpr std::uint16_t kId = kPacketCreatePetAns;
    std::int32_t gold = 0;
    std::int32_t cash = 0;
    DragonRecordList born; // always the one new dragon

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.gold, m.cash, m.born); }
    WYRM_FIELD_MESSAGE(CreatePetAns);
};

} // namespace Lumra::Msg
