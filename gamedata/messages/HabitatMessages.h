#pragma once

#include "gamedata/messages/MessageFields.h"

#include <cstdint>
#include <string>

// Moving a dragon to another habitat and hatching an egg.
namespace Lumra::Msg {

struct DragonHabitatToMoveReq {
    static constexpr std::uint16_t kId = kPacketDragonHabitatToMoveReq;
    std::uint32_t dragon_id = 0;
    std::uint32_t habitat_id = 0; // the character's own habitat number

    bool Write(cStdPacket& packet) const;
    bool Read(cStdPacket& packet);
    bool operator==(const DragonHabitatToMoveReq&) const = default;
};
struct DragonHabitatToMoveAns {
    static constexpr std::uint16_t kId = kPacketDragonHabitatToMoveAns;
    std::uint32_t dragon_id = 0;
    std::uint32_t habitat_id = 0;
    std::int16_t habitat_idx = 0; // the slot it took

    bool Write(cStdPacket& packet) const;
    bool Read(cStdPacket& packet);
    bool operator==(const DragonHabitatToMoveAns&) const = default;
};

struct DragonHatchingReq {
    static constexpr std::uint16_t kId = kPacketDragonHatchingReq;
    std::uint32_t dragon_id = 0;
    std::u16string name; // 1 to 16 characters

    bool Write(cStdPacket& packet) const;
    bool Read(cStdPacket& packet);
    bool operator==(const DragonHatchingReq&) const = default;
};
struct DragonHatchingAns {
    static constexpr std::uint16_t kId = kPacketDragonHatchingAns;
    std::uint32_t dragon_id = 0;

    bool Write(cStdPacket& packet) const;
    bool Read(cStdPacket& packet);
    bool operator==(const DragonHatchingAns&) const = default;
};

} // namespace Lumra::Msg
