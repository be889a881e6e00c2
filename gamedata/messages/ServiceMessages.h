#pragma once

#include "gamedata/messages/PacketFields.h"

#include <cstdint>
#include <string>

// Services sold to the character: parting with a dragon, refilling stamina,
// renaming a dragon and enlarging the inventory.
namespace Lumra::Msg {

struct DragonFarewellReq {
    static constexpr std::uint16_t kId = kPacketDragonFarewellReq;
    std::uint32_t dragon_id = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.dragon_id); }
    WYRM_FIELD_MESSAGE(DragonFarewellReq);
};
struct DragonFarewellAns {
    static constexpr std::uint16_t kId = kPacketDragonFarewellAns;
    std::uint32_t dragon_id = 0;
    std::int32_t gold = 0; // after the payment for the dragon

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.dragon_id, m.gold); }
    WYRM_FIELD_MESSAGE(DragonFarewellAns);
};

using StaminaRecoveryReq = Empty<kPacketStaminaRecoveryReq>;
// The character's gold after the refill or the expansion.
template <std::uint16_t Id> struct GoldAns {
    static constexpr std::uint16_t kId = Id;
    std::int32_t gold = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.gold); }
    WYRM_FIELD_MESSAGE(GoldAns);
};
using StaminaRecoveryAns = GoldAns<kPacketStaminaRecoveryAns>;

struct RenameOfPetReq {
    static constexpr std::uint16_t kId = kPacketRenameOfPetReq;
    std::uint32_t dragon_id = 0;
    std::u16string name; // read whole; the handler judges its length

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.dragon_id, m.name); }
    WYRM_FIELD_MESSAGE(RenameOfPetReq);
};
using RenameOfPetAns = Empty<kPacketRenameOfPetAns>;

using InventoryExpansionReq = Empty<kPacketInventoryExpansionReq>;
using InventoryExpansionAns = GoldAns<kPacketInventoryExpansionAns>;

} // namespace Lumra::Msg
