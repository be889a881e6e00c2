#pragma once

#include "gamedata/CharacterRecords.h"
#include "gamedata/messages/MessageFields.h"

#include <cstdint>
#include <vector>

// Setting a jewel into an item and taking it out again for a fee.
namespace Lumra::Msg {

struct EquipJewelReq {
    static constexpr std::uint16_t kId = kPacketEquipJewelReq;
    InvenSlot item; // item id and position are checked
    InvenSlot jewel;
    std::int8_t jewel_slot = 0;

    bool Write(cStdPacket& packet) const;
    bool Read(cStdPacket& packet);
    bool operator==(const EquipJewelReq&) const = default;
};

struct ClearJewelReq {
    static constexpr std::uint16_t kId = kPacketClearJewelReq;
    InvenSlot item;
    std::uint32_t jewel_item_id = 0;
    std::int8_t jewel_slot = 0;

    bool Write(cStdPacket& packet) const;
    bool Read(cStdPacket& packet);
    bool operator==(const ClearJewelReq&) const = default;
};

// The reply to both: the inventory, the gold and every jewel placement after
// the move.
template <std::uint16_t Id> struct JewelAns {
    static constexpr std::uint16_t kId = Id;
    std::vector<InvenSlot> inventory;
    std::int32_t gold = 0;
    std::vector<JewelPlacement> jewels;

    bool Write(cStdPacket& packet) const;
    bool Read(cStdPacket& packet);
    bool operator==(const JewelAns&) const = default;
};
using EquipJewelAns = JewelAns<kPacketEquipJewelAns>;
using ClearJewelAns = JewelAns<kPacketClearJewelAns>;

bool WriteJewelReply(cStdPacket& packet, const std::vector<InvenSlot>& inventory, std::int32_t gold,
                     const std::vector<JewelPlacement>& jewels);
bool ReadJewelReply(cStdPacket& packet, std::vector<InvenSlot>& inventory, std::int32_t& gold,
                    std::vector<JewelPlacement>& jewels);

template <std::uint16_t Id> bool JewelAns<Id>::Write(cStdPacket& packet) const
{
    return WriteJewelReply(packet, inventory, gold, jewels);
}

template <std::uint16_t Id> bool JewelAns<Id>::Read(cStdPacket& packet)
{
    return ReadJewelReply(packet, inventory, gold, jewels);
}

} // namespace Lumra::Msg
