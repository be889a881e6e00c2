#pragma once

#include "gamedata/CharacterRecords.h"
#include "gamedata/ItemExchangeRecords.h"
#include "gamedata/messages/PacketFields.h"

#include <cstdint>
#include <string>
#include <vector>

// The item exchange board: posting items for gold, paging through the posts,
// withdrawing a post and buying from one.
namespace Lumra::Msg {

struct WriteItemExchangeReq {
    static constexpr std::uint16_t kId = kPacketWriteItemExchangeReq;
    std::uint32_t item_id = 0;
    std::uint32_t slot_idx = 0;
    std::uint32_t inven_idx = 0;
    std::uint16_t count = 0;
    std::int32_t price = 0; // gold per unit

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.Field(m.item_id, m.slot_idx, m.inven_idx, m.count, m.price);
    }
    WYRM_FIELD_MESSAGE(WriteItemExchangeReq);
};
struct WriteItemExchangeAns {
    static constexpr std::uint16_t kId = kPacketWriteItemExchangeAns;
    std::vector<InvenSlot> inventory; // the seller's whole inventory after posting

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.inventory); }
    WYRM_FIELD_MESSAGE(WriteItemExchangeAns);
};

// The exchange's item categories: the low 28 bits of a page's list word.
enum : std::uint32_t { kExchangeAllItems = 1, kExchangeWeapons = 2, kExchangeWearables = 4, kExchangeOtherItems = 8 };

// A page of posts, of the exchange or of the sale board.
struct BoardPage {
    static constexpr std::uint32_t kNewest = 0;
    static constexpr std::uint32_t kNewer = 1;
    static constexpr std::uint32_t kOlder = 2;
    static constexpr std::uint32_t kMaxPageSize = 20;
    static constexpr std::size_t kMaxSearch = 32;
    std::uint32_t mode = kNewest;
    std::uint32_t list = 0;       // which posts: the exchange's category, the sale board's list
    std::uint64_t lowest_id = 0;  // of the page on screen
    std::uint64_t highest_id = 0; // of the page on screen
    std::uint32_t page_size = kMaxPageSize;
    std::uint8_t no_search = 1; // 0 (or left off the body): the search text follows
    std::u16string search;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.Field(m.mode, m.list, m.lowest_id, m.highest_id, m.page_size).Optional(m.no_search, 0);
        if (m.no_search == 0) {
            io.Field(m.search);
        }
    }

    bool operator==(const BoardPage&) const = default;
};

template <std::uint16_t Id> struct BoardPageReq : BoardPage {
    static constexpr std::uint16_t kId = Id;

    WYRM_FIELD_MESSAGE(BoardPageReq);
};

// Category: the top four bits 4 list the other characters' posts; the low
// bits choose the item kinds (1 every item, 2, 4, 8).
inline constexpr std::uint32_t kExchangeMarket = 0x40000000;
inline constexpr std::uint32_t kExchangeEveryItem = 1;
using LoadItemExchangeListReq = BoardPageReq<kPacketLoadItemExchangeListReq>;

// Id, item, colour, price, units left, level.
inline constexpr std::size_t kExchangePostWireSize = 8 + 4 + 4 + 4 + 1 + 2;
struct LoadItemExchangeListAns {
    static constexpr std::uint16_t kId = kPacketLoadItemExchangeListAns;
    std::vector<ItemExchangeListEntry> posts; // newest first
    std::uint8_t newer = 0;                   // newer posts than the page exist
    std::uint8_t older = 0;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.List(m.posts, kExchangePostWireSize,
                [&io](auto& p) { io.Field(p.id, p.item_id, p.item_color, p.price, p.item_cnt, p.item_current_lev); });
        io.Field(m.newer, m.older);
    }
    WYRM_FIELD_MESSAGE(LoadItemExchangeListAns);
};

struct CancelItemExchangeReq {
    static constexpr std::uint16_t kId = kPacketCancelItemExchangeReq;
    std::uint64_t post_id = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.post_id); }
    WYRM_FIELD_MESSAGE(CancelItemExchangeReq);
};
using CancelItemExchangeAns = Empty<kPacketCancelItemExchangeAns>;

struct BuyingItemExchangeReq {
    static constexpr std::uint16_t kId = kPacketBuyingItemExchangeReq;
    std::uint64_t post_id = 0;
    std::uint8_t count = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.post_id, m.count); }
    WYRM_FIELD_MESSAGE(BuyingItemExchangeReq);
};
struct BuyingItemExchangeAns {
    static constexpr std::uint16_t kId = kPacketBuyingItemExchangeAns;
    std::int32_t gold = 0; // the buyer's, after paying

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.gold); }
    WYRM_FIELD_MESSAGE(BuyingItemExchangeAns);
};

} // namespace Lumra::Msg
