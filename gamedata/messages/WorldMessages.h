#pragma once

#include "gamedata/ArenaRecords.h"
#include "gamedata/messages/MessageFields.h"

#include <cstdint>
#include <vector>

// World map regions, the daily attendance reward and the pet book.
namespace Lumra::Msg {

using LoadLocalListReq = Empty<kPacketLoadLocalListReq>;
struct LoadLocalListAns {
    static constexpr std::uint16_t kId = kPacketLoadLocalListAns;
    std::vector<RegionTimeInfo> regions;

    bool Write(cStdPacket& packet) const { return WriteRegionTimes(packet, regions); }
    bool Read(cStdPacket& packet) { return ReadRegionTimes(packet, regions); }
    bool operator==(const LoadLocalListAns&) const = default;
};

using GetCompOfEveryDayReq = Empty<kPacketGetCompOfEveryDayReq>;
struct GetCompOfEveryDayAns {
    static constexpr std::uint16_t kId = kPacketGetCompOfEveryDayAns;
    std::int32_t since_four = 0; // milliseconds since today's 04:00, negative before it
    std::uint32_t mail_count = 0;

    bool Write(cStdPacket& packet) const;
    bool Read(cStdPacket& packet);
    bool operator==(const GetCompOfEveryDayAns&) const = default;
};

using GetBookInfoReq = Empty<kPacketGetBookInfoReq>;
struct GetBookInfoAns {
    static constexpr std::uint16_t kId = kPacketGetBookInfoAns;
    std::vector<std::uint16_t> pet_types;

    bool Write(cStdPacket& packet) const;
    bool Read(cStdPacket& packet);
    bool operator==(const GetBookInfoAns&) const = default;
};

} // namespace Lumra::Msg
