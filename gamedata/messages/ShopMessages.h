#pragma once

#include "gamedata/CharacterRecords.h"
#include "gamedata/messages/MessageFields.h"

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

    bool Write(cStdPacket& packet) const;
    bool Read(cStdPacket& packet);
    bool operator==(const BuyItemAcceptReq&) const = default;
};
struct BuyItemAcceptAns {
    static constexpr std::uint16_t kId = kPacketBuyItemAcceptAns;
    std::vector<InvenSlot> inventory; // the whole inventory after the purchase
    std::int32_t gold = 0;
    std::int32_t cash = 0;

    bool Write(cStdPacket& packet) const;
    bool Read(cStdPacket& packet);
    bool operator==(const BuyItemAcceptAns&) const = default;
};

struct SellItemAcceptReq {
    static constexpr std::uint16_t kId = kPacketSellItemAcceptReq;
    InvenSlot item;

    bool Write(cStdPacket& packet) const;
    bool Read(cStdPacket& packet);
    bool operator==(const SellItemAcceptReq&) const = default;
};
struct SellItemAcceptAns {
    static constexpr std::uint16_t kId = kPacketSellItemAcceptAns;
    std::vector<InvenSlot> inventory;
    std::int32_t gold = 0;

    bool Write(cStdPacket& packet) const;
    bool Read(cStdPacket& packet);
    bool operator==(const SellItemAcceptAns&) const = default;
};

} // namespace Lumra::Msg
