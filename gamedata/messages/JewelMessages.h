#pragma once

#include "gamedata/CharacterRecords.h"
#include "gamedata/messages/PacketFields.h"

#include <cstdint>
#include <vector>

// Setting a jewel into an item and taking it out again for a fee.
namespace Lumra::Msg {

struct EquipJewelReq {
    static constexpr std::uint16_t kId = kPacketEquipJewelReq;
    InvenSlot item; // item id and position are checked
    InvenSlot jewel;
    std::int8_t jewel_slot = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.item, m.jewel, m.jewel_slot); }
    WYRM_FIELD_MESSAGE(EquipJewelReq);
};

struct ClearJewelReq {
    static constexpr std::uint16_t kId = kPacketClearJewelReq;
    InvenSlot item;
    std::uint32_t jewel_item_id = 0;
    std::int8_t jewel_slot = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.item, m.jewel_item_id, m.jewel_slot); }
    WYRM_FIELD_MESSAGE(ClearJewelReq);
};

// The reply to both: the inventory, the gold and every jewel placement after
// the move.
template <std::uint16_t Id> struct JewelAns {
    static constexpr std::uint16_t kId = Id;
    std::vector<InvenSlot> inventory;
    std::int32_t gold = 0;
    std::vector<JewelPlacement> jewels;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.inventory, m.gold, m.jewels); }
    WYRM_FIELD_MESSAGE(JewelAns);
};
using EquipJewelAns = JewelAns<kPacketEquipJewelAns>;
using ClearJewelAns = JewelAns<kPacketClearJewelAns>;

} // namespace Lumra::Msg
