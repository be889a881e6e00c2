#pragma once

#include "gamedata/CharacterRecords.h"
#include "gamedata/messages/DragonListMessages.h"
#include "gamedata/messages/PacketFields.h"

#include <cstdint>
#include <vector>

// Packets the server half sends without a request. All but the connection
// and the error notice begin with the result byte; the structs hold what
// follows the byte 1.
namespace Lumra::Msg {

using Connected = Empty<kPacketConnected>;
// A request without a reply of its own failed.
using ErrorNotice = Empty<kPacketErrorNotice>;

struct RemovedDragon {
    static constexpr std::uint16_t kId = kPacketRemovedDragon;
    std::uint32_t dragon_id = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.dragon_id); }
    WYRM_FIELD_MESSAGE(RemovedDragon);
};

// New statistics of some of the character's dragons.
struct DragonStatsUpdated {
    static constexpr std::uint16_t kId = kPacketDragonStatsUpdated;
    struct Entry {
        std::uint32_t dragon_id = 0;
        DragonStatus status;

        template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.dragon_id, m.status); }
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> dragons;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.List(m.dragons, 4 + DragonStatus::kWireSize); }
    WYRM_FIELD_MESSAGE(DragonStatsUpdated);
};

struct DragonsAdded : DragonRecordList {
    static constexpr std::uint16_t kId = kPacketDragonsAdded;
};

// The set jewels and the costume with the assistant's status, each sent only
// when its flag is set.
struct JewelInfo {
    static constexpr std::uint16_t kId = kPacketJewelInfo;
    bool has_jewels = false;
    std::vector<JewelPlacement> jewels;
    bool has_costume = false;
    std::vector<CostumeSlot> costumes;
    AssistantStatus status;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.Field(m.has_jewels);
        if (m.has_jewels) {
            io.Field(m.jewels);
        }
        io.Field(m.has_costume);
        if (m.has_costume) {
            io.Field(m.costumes, m.status);
        }
    }
    WYRM_FIELD_MESSAGE(JewelInfo);
};

} // namespace Lumra::Msg
