#pragma once

#include "gamedata/CharacterRecords.h"
#include "gamedata/messages/TownServiceFields.h"

#include <cstdint>
#include <vector>

namespace Lumra {

// The workshops' shop kinds: one bit per kind of workshop.
enum eMakingKind : std::uint32_t { kMakingWeapons = 1, kMakingLooks = 2, kMakingCures = 4 };

} // namespace Lumra

// The workshops: learning recipes from order sheets, ordering an item to be
// made and collecting it when done.
namespace Lumra::Msg {

struct RequestItemMakingReq {
    static constexpr std::uint16_t kId = kPacketRequestItemMakingReq;
    std::uint32_t shop_kind = 0;
    std::int32_t selection = 0; // index into the recipes open at the assistant's level
    std::uint32_t unused = 0;
    std::int32_t count = 0;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.Field(m.shop_kind, m.selection, m.unused, m.count);
    }
    WYRM_FIELD_MESSAGE(RequestItemMakingReq);
};
struct RequestItemMakingAns {
    static constexpr std::uint16_t kId = kPacketRequestItemMakingAns;
    std::vector<InvenSlot> inventory;
    std::int32_t gold = 0;
    std::uint32_t making_id = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.inventory, m.gold, m.making_id); }
    WYRM_FIELD_MESSAGE(RequestItemMakingAns);
};

struct RequestItemOrderReq {
    static constexpr std::uint16_t kId = kPacketRequestItemOrderReq;
    std::uint32_t shop_kind = 0;
    std::uint32_t order_sheet_id = 0;
    std::uint32_t slot_idx = 0; // where the sheet lies
    std::uint32_t inven_idx = 0;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.Field(m.shop_kind, m.order_sheet_id, m.slot_idx, m.inven_idx);
    }
    WYRM_FIELD_MESSAGE(RequestItemOrderReq);
};
struct RequestItemOrderAns {
    static constexpr std::uint16_t kId = kPacketRequestItemOrderAns;
    std::vector<InvenSlot> inventory;
    std::int32_t gold = 0;
    std::vector<MakingItemInfo> recipes; // the shop kind's whole list after the order

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.Field(m.inventory, m.gold);
        MakingListFields(io, m.recipes);
    }
    WYRM_FIELD_MESSAGE(RequestItemOrderAns);
};

struct RequestItemReceiveReq {
    static constexpr std::uint16_t kId = kPacketRequestItemReceiveReq;
    std::uint32_t shop_kind = 0;
    std::uint32_t making_id = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.shop_kind, m.making_id); }
    WYRM_FIELD_MESSAGE(RequestItemReceiveReq);
};
struct RequestItemReceiveAns {
    static constexpr std::uint16_t kId = kPacketRequestItemReceiveAns;
    std::vector<InvenSlot> inventory;
    std::int32_t gold = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.inventory, m.gold); }
    WYRM_FIELD_MESSAGE(RequestItemReceiveAns);
};
// What follows the out-of-step code while the item is still being made.
struct RequestItemReceiveNotReady {
    static constexpr std::uint16_t kId = kPacketRequestItemReceiveAns;
    float progress = 0.0f;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.progress); }
    WYRM_FIELD_MESSAGE(RequestItemReceiveNotReady);
};

} // namespace Lumra::Msg
