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
    bool Write(cStdPacket& packet) const { return WriteFields(packet, *this); }
    bool Read(cStdPacket& packet) { return ReadFields(packet, *this); }
    bool operator==(const DragonHabitatToMoveReq&) const = default;
};
struct DragonHabitatToMoveAns {
    static constexpr std::uint16_t kId = kPacketDragonHabitatToMoveAns;
    std::uint32_t dragon_id = 0;
    std::uint32_t habitat_id = 0;
    std::int16_t habitat_idx = 0; // the slot it took

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.Field(m.dragon_id, m.habitat_id, m.habitat_idx);
    }
    bool Write(cStdPacket& packet) const { return WriteFields(packet, *this); }
    bool Read(cStdPacket& packet) { return ReadFields(packet, *this); }
    bool operator==(const DragonHabitatToMoveAns&) const = default;
};

struct DragonHatchingReq {
    static constexpr std::uint16_t kId = kPacketDragonHatchingReq;
    std::uint32_t dragon_id = 0;
    std::u16string name; // 1 to 16 characters

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.dragon_id, m.name); }
    bool Write(cStdPacket& packet) const { return WriteFields(packet, *this); }
    bool Read(cStdPacket& packet) { return ReadFields(packet, *this); }
    bool operator==(const DragonHatchingReq&) const = default;
};
struct DragonHatchingAns {
    static constexpr std::uint16_t kId = kPacketDragonHatchingAns;
    std::uint32_t dragon_id = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.dragon_id); }
    bool Write(cStdPacket& packet) const { return WriteFields(packet, *this); }
    bool Read(cStdPacket& packet) { return ReadFields(packet, *this); }
    bool operator==(const DragonHatchingAns&) const = default;
};

} // namespace Lumra::Msg
