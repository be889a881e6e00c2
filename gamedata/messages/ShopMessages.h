#pragma once

#include "gamedata/CharacterRecords.h"
#include "gamedata/messages/TownServiceFields.h"

#include <cstdint>
#include <vector>

// Buying items for gold and cash, selling them back for gold.
namespace Lumra::Msg {

// One 20-byte inventory slot. The purchase uses id, level, count and colour
// (the level and colour of a bought item are not the buyer's to choose); the
// sale uses id, count, page and position.
struct BuyItemAcceptReq {
    static constexpr std::uint16_t kId = kPacketBuyItemAcceptReq;
    InvenSlot item;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.item); }
    bool Write(cStdPacket& packet) const { return WriteFields(packet, *this); }
    bool Read(cStdPacket& packet) { return ReadFields(packet, *this); }
    bool operator==(const BuyItemAcceptReq&) const = default;
};
struct BuyItemAcceptAns {
    static constexpr std::uint16_t kId = kPacketBuyItemAcceptAns;
    std::vector<InvenSlot> inventory; // the whole inventory after the purchase
    std::int32_t gold = 0;
    std::int32_t cash = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.inventory, m.gold, m.cash); }
    bool Write(cStdPacket& packet) const { return WriteFields(packet, *this); }
    bool Read(cStdPacket& packet) { return ReadFields(packet, *this); }
    bool operator==(const BuyItemAcceptAns&) const = default;
};

struct SellItemAcceptReq {
    static constexpr std::uint16_t kId = kPacketSellItemAcceptReq;
    InvenSlot item;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.item); }
    bool Write(cStdPacket& packet) const { return WriteFields(packet, *this); }
    bool Read(cStdPacket& packet) { return ReadFields(packet, *this); }
    bool operator==(const SellItemAcceptReq&) const = default;
};
struct SellItemAcceptAns {
    static constexpr std::uint16_t kId = kPacketSellItemAcceptAns;
    std::vector<InvenSlot> inventory;
    std::int32_t gold = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.inventory, m.gold); }
    bool Write(cStdPacket& packet) const { return WriteFields(packet, *this); }
    bool Read(cStdPacket& packet) { return ReadFields(packet, *this); }
    bool operator==(const SellItemAcceptAns&) const = default;
};

} // namespace Lumra::Msg
