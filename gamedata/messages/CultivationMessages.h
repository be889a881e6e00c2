#pragma once

#include "gamedata/CharacterRecords.h"
#include "gamedata/messages/PacketFields.h"

#include <cstdint>
#include <vector>

// Harvesting cultivation plots and raising their level.
namespace Lumra::Msg {

struct GetCultivationReq {
    static constexpr std::uint16_t kId = kPacketGetCultivationReq;
    std::uint32_t plot_id = 0;
    // 0: harvest at once for gold; else harvest because the time is over.
    std::uint8_t wait = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.plot_id, m.wait); }
    WYRM_FIELD_MESSAGE(GetCultivationReq);
};
struct GetCultivationAns {
    static constexpr std::uint16_t kId = kPacketGetCultivationAns;
    std::int32_t gold = 0;
    std::vector<InvenSlot> inventory; // the whole inventory after the harvest

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.gold, m.inventory); }
    WYRM_FIELD_MESSAGE(GetCultivationAns);
};
// What follows the out-of-step code when the plot is still growing.
struct GetCultivationNotReady {
    static constexpr std::uint16_t kId = kPacketGetCultivationAns;
    float grown_share = 0.0f; // 0 to 1

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.grown_share); }
    WYRM_FIELD_MESSAGE(GetCultivationNotReady);
};

struct UpgradeCultivationSystemReq {
    static constexpr std::uint16_t kId = kPacketUpgradeCultivationSystemReq;
    std::uint32_t plot_id = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.plot_id); }
    WYRM_FIELD_MESSAGE(UpgradeCultivationSystemReq);
};
struct UpgradeCultivationSystemAns {
    static constexpr std::uint16_t kId = kPacketUpgradeCultivationSystemAns;
    std::int32_t gold = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.gold); }
    WYRM_FIELD_MESSAGE(UpgradeCultivationSystemAns);
};

} // namespace Lumra::Msg
