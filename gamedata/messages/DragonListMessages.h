#pragma once

#include "gamedata/CharacterRecords.h"
#include "gamedata/DragonRecord.h"
#include "gamedata/messages/PacketFields.h"

#include <array>
#include <cstdint>
#include <vector>

// The names and the full records of the character's dragons.
namespace Lumra::Msg {

using GetPlayerDragonListReq = Empty<kPacketGetPlayerDragonListReq>;
struct GetPlayerDragonListAns {
    static constexpr std::uint16_t kId = kPacketGetPlayerDragonListAns;
    // 16 units, zero-padded; a name of 16 characters has no terminator.
    using NameField = std::array<char16_t, 16>;
    std::vector<NameField> names;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.List(m.names, 2 * NameField{}.size(), [&io](auto& name) {
            for (auto& unit : name) {
                io.AsU16(unit);
            }
        });
    }
    WYRM_FIELD_MESSAGE(GetPlayerDragonListAns);
};

// The first 16 units of a dragon's name, as the name list carries them.
GetPlayerDragonListAns::NameField DragonNameField(const DragonInfo& dragon);

struct GetPlayerPetListReq {
    static constexpr std::uint16_t kId = kPacketGetPlayerPetListReq;
    std::vector<std::uint32_t> dragon_ids;
    std::uint8_t last_batch = 0; // 1 on the client's last batch of the load

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.dragon_ids, m.last_batch); }
    WYRM_FIELD_MESSAGE(GetPlayerPetListReq);
};

// Dragons in the record form; also the body of the dragons-added push.
struct DragonRecordList {
    std::vector<DragonInfo> dragons;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.List(m.dragons, kDragonRecordMinSize,
                [&io](auto& dragon) { io.Via(dragon, WriteDragonRecord, ReadDragonRecord); });
    }
    WYRM_FIELD_MESSAGE(DragonRecordList);
};

struct GetPlayerPetListAns : DragonRecordList {
    static constexpr std::uint16_t kId = kPacketGetPlayerPetListAns;
};

} // namespace Lumra::Msg
