#pragma once

#include "gamedata/CharacterRecords.h"
#include "gamedata/messages/PacketFields.h"

#include <cstdint>
#include <vector>

// Feeding and washing a dragon.
namespace Lumra::Msg {

// One dragon as the server holds it: name, id, health, experience clock,
// arena points, habitat and slot, mating count, type, the three state bytes,
// status, genome, nurturing elements and the skill entries.
template <class IO, class D> void DragonSnapshotFields(IO& io, D& d)
{
    io.Text(d.name).Field(d.id, d.health, d.exp_time, d.arena_point, d.user_habitat_id, d.habitat_idx);
    io.Field(d.mating_count, d.type, d.is_wait_state, d.is_hatching, d.situation, d.status, d.genome, d.nurturing);
    io.Field(d.skills);
}

struct DragonVictualReq {
    static constexpr std::uint16_t kId = kPacketDragonVictualReq;
    std::uint32_t dragon_id = 0;
    std::uint32_t item_id = 0; // the food the client believes is at the position
    std::uint32_t slot_idx = 0;
    std::uint32_t inven_idx = 0;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.Field(m.dragon_id, m.item_id, m.slot_idx, m.inven_idx);
    }
    WYRM_FIELD_MESSAGE(DragonVictualReq);
};
struct DragonVictualAns {
    static constexpr std::uint16_t kId = kPacketDragonVictualAns;
    std::uint32_t dragon_id = 0;
    DragonInfo dragon;
    std::vector<InvenSlot> inventory; // the whole inventory after the feeding
    std::int32_t gold = 0;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.Field(m.dragon_id);
        DragonSnapshotFields(io, m.dragon);
        io.Field(m.inventory, m.gold);
    }
    WYRM_FIELD_MESSAGE(DragonVictualAns);
};

struct DragonShowerReq {
    static constexpr std::uint16_t kId = kPacketDragonShowerReq;
    std::uint32_t dragon_id = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.dragon_id); }
    WYRM_FIELD_MESSAGE(DragonShowerReq);
};
struct DragonShowerAns {
    static constexpr std::uint16_t kId = kPacketDragonShowerAns;
    std::uint32_t dragon_id = 0;
    DragonInfo dragon;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.Field(m.dragon_id);
        DragonSnapshotFields(io, m.dragon);
    }
    WYRM_FIELD_MESSAGE(DragonShowerAns);
};

} // namespace Lumra::Msg
