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
    WYRM_FIELD_MESSAGE(BuyItemAcceptReq);
};
struct BuyItemAcceptAns {
    static constexpr std::uint16_t kId = kPacketBuyItemAcceptAns;
    std::vector<InvenSlot> inventory; // the whole inventory after the purchase
    std::int32_t gold = 0;
    std::int32_t cash = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.inventory, m.gold, m.cash); }
    WYRM_FIELD_MESSAGE(BuyItemAcceptAns);
};

struct SellItemAcceptReq {
    static constexpr std::uint16_t kId = kPacketSellItemAcceptReq;
    InvenSlot item;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.item); }
    WYRM_FIELD_MESSAGE(SellItemAcceptReq);
};
struct SellItemAcceptAns {
    static constexpr std::uint16_t kId = kPacketSellItemAcceptAns;
    std::vector<InvenSlot> inventory;
    std::int32_t gold = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.inventory, m.gold); }
    WYRM_FIELD_MESSAGE(SellItemAcceptAns);
};

} // namespace Lumra::Msg
