/*
 * Declares the requests and replies for region times, attendance and the pet book. The requests
 * have no fields, while each reply names its fields once in Fields, in the order they travel.
 */
#pragma once

#include "gamedata/ArenaRecords.h"
#include "gamedata/messages/PacketFields.h"

#include <cstdint>
#include <vector>

// World map regions, the daily attendance reward and the pet book.
namespace Lumra::Msg {

using LoadLocalListReq = Empty<kPacketLoadLocalListReq>;
struct LoadLocalListAns {
    static constexpr std::uint16_t kId = kPacketLoadLocalListAns;
    std::vector<RegionTimeInfo> regions;

    // The layout of a region entry is left to RegionTimesFields. M is a template parameter so that
    // one list can accept both a const message and one being filled.
    template <class IO, class M> static void Fields(IO& io, M& m) { RegionTimesFields(io, m.regions); }
    WYRM_FIELD_MESSAGE(LoadLocalListAns);
};

using GetCompOfEveryDayReq = Empty<kPacketGetCompOfEveryDayReq>;
struct GetCompOfEveryDayAns {
    static constexpr std::uint16_t kId = kPacketGetCompOfEveryDayAns;
    std::int32_t since_four = 0; // milliseconds since today's 04:00, negative before it
    std::uint32_t mail_count = 0;

    // This order must match the body: the time fills bytes 0 to 3, the mail count 4 to 7.
    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.since_four, m.mail_count); }
    WYRM_FIELD_MESSAGE(GetCompOfEveryDayAns);
};

using GetBookInfoReq = Empty<kPacketGetBookInfoReq>;
struct GetBookInfoAns {
    static constexpr std::uint16_t kId = kPacketGetBookInfoAns;
    std::vector<std::uint16_t> pet_types;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.pet_types); }
    WYRM_FIELD_MESSAGE(GetBookInfoAns);
};

} // namespace Lumra::Msg
