#pragma once

#include "gamedata/CharacterRecords.h"
#include "gamedata/messages/PacketFields.h"

#include <cstdint>

// Admitting a sick dragon or the sick assistant and discharging it when cured.
namespace Lumra::Msg {

struct SetHospitalizationReq {
    static constexpr std::uint16_t kId = kPacketSetHospitalizationReq;
    std::uint8_t target = 0;     // 0: the assistant; else a dragon
    std::uint32_t dragon_id = 0; // ignored for the assistant

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.target, m.dragon_id); }
    WYRM_FIELD_MESSAGE(SetHospitalizationReq);
};
using SetHospitalizationAns = Empty<kPacketSetHospitalizationAns>;

struct LeaveHospitalReq {
    static constexpr std::uint16_t kId = kPacketLeaveHospitalReq;
    std::uint8_t target = 0;
    std::uint32_t dragon_id = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.target, m.dragon_id); }
    WYRM_FIELD_MESSAGE(LeaveHospitalReq);
};
// A discharged dragon: its stats and care values after the stay.
struct LeaveHospitalDragonAns {
    static constexpr std::uint16_t kId = kPacketLeaveHospitalAns;
    DragonStatus status;
    NurturingElements nurturing;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.status, m.nurturing); }
    WYRM_FIELD_MESSAGE(LeaveHospitalDragonAns);
};
struct LeaveHospitalAssistantAns {
    static constexpr std::uint16_t kId = kPacketLeaveHospitalAns;
    AssistantStatus status;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.status); }
    WYRM_FIELD_MESSAGE(LeaveHospitalAssistantAns);
};
// What follows the out-of-step code while the cure runs (all zero without a stay).
struct LeaveHospitalNotCured {
    static constexpr std::uint16_t kId = kPacketLeaveHospitalAns;
    CureState cure;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.cure); }
    WYRM_FIELD_MESSAGE(LeaveHospitalNotCured);
};

} // namespace Lumra::Msg
