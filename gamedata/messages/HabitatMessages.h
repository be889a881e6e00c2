/*
 * Declares the requests and replies for moving a dragon and hatching an egg. Each message pairs a
 * packet id with a Fields template, whose argument order is the order on the wire. The message
 * type is a template parameter, so one list can serve a const message being written and a mutable
 * one being read.
 */
#pragma once

#include "gamedata/messages/PacketFields.h"

#include <cstdint>
#include <string>

// Moving a dragon to another habitat and hatching an egg.
namespace Lumra::Msg {

struct DragonHabitatToMoveReq {
    static constexpr std::uint16_t kId = kPacketDragonHabitatToMoveReq;
    std::uint32_t dragon_id = 0;
    std::uint32_t habitat_id = 0; // the character's own habitat number

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.dragon_id, m.habitat_id); }
    WYRM_FIELD_MESSAGE(DragonHabitatToMoveReq);
};
struct DragonHabitatToMoveAns {
    static constexpr std::uint16_t kId = kPacketDragonHabitatToMoveAns;
    std::uint32_t dragon_id = 0;
    std::uint32_t habitat_id = 0;
    // Signed and 16 bits wide, unlike the 32-bit ids before it.
    std::int16_t habitat_idx = 0; // the slot it took

    // Reordering these arguments changes the body for both sides of the connection.
    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.Field(m.dragon_id, m.habitat_id, m.habitat_idx);
    }
    WYRM_FIELD_MESSAGE(DragonHabitatToMoveAns);
};

struct DragonHatchingReq {
    static constexpr std::uint16_t kId = kPacketDragonHatchingReq;
    std::uint32_t dragon_id = 0;
    std::u16string name; // 1 to 16 characters

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.dragon_id, m.name); }
    WYRM_FIELD_MESSAGE(DragonHatchingReq);
};
struct DragonHatchingAns {
    static constexpr std::uint16_t kId = kPacketDragonHatchingAns;
    // The reply names only the dragon; the name chosen in the request is not sent back.
    std::uint32_t dragon_id = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.dragon_id); }
    WYRM_FIELD_MESSAGE(DragonHatchingAns);
};

} // namespace Lumra::Msg
