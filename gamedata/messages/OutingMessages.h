/*
 * Describes the bodies exchanged when a dragon is sent out and when its finds are collected. Each
 * struct names its fields once in Fields, and the order of names there is the order of bytes in
 * the packet. A request carries just ids and a period; a completion reply brings back inventory,
 * gold and the list of outings still open. Each completion reply has a NotDone counterpart that
 * holds that list alone.
 */
#pragma once

#include "gamedata/CharacterRecords.h"
#include "gamedata/messages/TownServiceFields.h"

#include <cstdint>
#include <vector>

// Gathering (the assistant with one dragon) and free activities (a dragon
// alone): sending them out and collecting what they found.
namespace Lumra::Msg {

struct SetGatherReq {
    static constexpr std::uint16_t kId = kPacketSetGatherReq;
    std::uint8_t assistant_id = 0;
    std::uint32_t dragon_id = 0;
    std::uint16_t task_period = 0; // minutes
    std::uint16_t region_id = 0;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        // Nine bytes in all: 1 + 4 + 2 + 2. Moving a name here moves its bytes for the writer and
        // the reader alike, so both ends of the connection must agree on it.
        io.Field(m.assistant_id, m.dragon_id, m.task_period, m.region_id);
    }
    WYRM_FIELD_MESSAGE(SetGatherReq);
};
using SetGatherAns = Empty<kPacketSetGatherAns>;

struct GatheringCompleteReq {
    static constexpr std::uint16_t kId = kPacketGatheringCompleteReq;
    std::uint8_t assistant_id = 0;
    std::uint32_t dragon_id = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.assistant_id, m.dragon_id); }
    WYRM_FIELD_MESSAGE(GatheringCompleteReq);
};
struct GatheringCompleteAns {
    static constexpr std::uint16_t kId = kPacketGatheringCompleteAns;
    std::uint8_t assistant_id = 0;
    std::uint32_t dragon_id = 0;
    std::vector<InvenSlot> inventory;
    std::int32_t gold = 0;
    std::vector<GatherState> gatherings; // after the collected one left

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        // The inventory goes as a 32-bit count and then its entries, so an empty one still takes
        // four bytes before the gold.
        io.Field(m.assistant_id, m.dragon_id, m.inventory, m.gold);
        GatherListFields(io, m.gatherings);
    }
    WYRM_FIELD_MESSAGE(GatheringCompleteAns);
};
// What follows the out-of-step code while the gathering runs.
struct GatheringNotDone {
    // The same id as GatheringCompleteAns, with a different body. The id alone cannot tell the two
    // apart; the code ahead of the body has to be looked at before choosing the struct to read
    // into.
    static constexpr std::uint16_t kId = kPacketGatheringCompleteAns;
    std::vector<GatherState> gatherings;

    template <class IO, class M> static void Fields(IO& io, M& m) { GatherListFields(io, m.gatherings); }
    WYRM_FIELD_MESSAGE(GatheringNotDone);
};

struct SetFreeActivitiesReq {
    static constexpr std::uint16_t kId = kPacketSetFreeActivitiesReq;
    std::uint32_t dragon_id = 0;
    std::uint16_t task_period = 0; // minutes
    std::uint16_t region_id = 0;

    // Eight bytes, 4 + 2 + 2: unlike SetGatherReq there is no assistant id in front.
    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.dragon_id, m.task_period, m.region_id); }
    WYRM_FIELD_MESSAGE(SetFreeActivitiesReq);
};
using SetFreeActivitiesAns = Empty<kPacketSetFreeActivitiesAns>;

struct FreeActivitiesingCompleteReq {
    static constexpr std::uint16_t kId = kPacketFreeActivitiesingCompleteReq;
    std::uint32_t dragon_id = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.dragon_id); }
    WYRM_FIELD_MESSAGE(FreeActivitiesingCompleteReq);
};
struct FreeActivitiesingCompleteAns {
    static constexpr std::uint16_t kId = kPacketFreeActivitiesingCompleteAns;
    std::uint32_t dragon_id = 0;
    std::vector<InvenSlot> inventory;
    std::int32_t gold = 0;
    std::vector<FreeActivitiesState> activities; // after the collected one left
    DragonStatus status;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.Field(m.dragon_id, m.inventory, m.gold);
        FreeActivitiesListFields(io, m.activities);
        // Kept apart from the first Field call because the activity list lies between the gold and
        // the status in the packet.
        io.Field(m.status);
    }
    WYRM_FIELD_MESSAGE(FreeActivitiesingCompleteAns);
};
struct FreeActivitiesNotDone {
    // Shares its id with FreeActivitiesingCompleteAns, so here too the code before the body
    // decides which struct fits.
    static constexpr std::uint16_t kId = kPacketFreeActivitiesingCompleteAns;
    std::vector<FreeActivitiesState> activities;

    template <class IO, class M> static void Fields(IO& io, M& m) { FreeActivitiesListFields(io, m.activities); }
    WYRM_FIELD_MESSAGE(FreeActivitiesNotDone);
};

} // namespace Lumra::Msg
