#pragma once

#include "gamedata/messages/ExchangeMessages.h"
#include "gamedata/messages/PacketFields.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The dragon sale board: posts offering a dragon for adoption, paged through,
// written, withdrawn and reworded.
namespace Lumra::Msg {

// Exactly this list value lists the other characters' posts; any other the
// character's own.
inline constexpr std::uint32_t kSaleBoardOthers = 0x40000000;
using LoadSaleBoardListReq = BoardPageReq<kPacketLoadSaleBoardListReq>;

struct SaleBoardEntry {
    std::uint64_t id = 0;
    std::uint32_t dragon_id = 0;
    std::int32_t price = 0;
    std::u16string title;
    std::u16string description;
    std::u16string writer; // the writer's character name; on the board only

    bool operator==(const SaleBoardEntry&) const = default;
};
// Bytes one post takes in the list reply.
// Id, dragon, price and two empty terminated texts.
inline constexpr std::size_t kSaleBoardEntryMinSize = 8 + 4 + 4 + 2 + 2;
std::size_t SaleBoardEntryWireSize(const SaleBoardEntry& entry, bool withWriter);

struct LoadSaleBoardListAns {
    static constexpr std::uint16_t kId = kPacketLoadSaleBoardListAns;
    // What the list reply takes besides its posts, with the result byte.
    static constexpr std::size_t kFixedWireSize = 1 + 4 + 4 + 1 + 1;
    std::uint32_t list = 0;            // as requested; kSaleBoardOthers adds the writers' names
    std::vector<SaleBoardEntry> posts; // newest first
    std::uint8_t newer = 0;
    std::uint8_t older = 0;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.Field(m.list);
        // The board's own list adds the writers' names.
        const bool board = m.list == kSaleBoardOthers;
        io.List(m.posts, kSaleBoardEntryMinSize + (board ? 2 : 0), [&io, board](auto& p) {
            io.Field(p.id, p.dragon_id, p.price, p.title, p.description);
            if (board) {
                io.Field(p.writer);
            }
        });
        io.Field(m.newer, m.older);
    }
    WYRM_FIELD_MESSAGE(LoadSaleBoardListAns);
};

struct WriteSaleBoardReq {
    static constexpr std::uint16_t kId = kPacketWriteSaleBoardReq;
    std::uint32_t dragon_id = 0;
    std::int32_t price = 0;
    std::u16string title;
    std::u16string description;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.Field(m.dragon_id, m.price, m.title, m.description);
    }
    WYRM_FIELD_MESSAGE(WriteSaleBoardReq);
};
// The reply to writing and to withdrawing: the post's dragon.
template <std::uint16_t Id> struct SaleBoardDragonAns {
    static constexpr std::uint16_t kId = Id;
    std::uint32_t dragon_id = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.dragon_id); }
    WYRM_FIELD_MESSAGE(SaleBoardDragonAns);
};
using WriteSaleBoardAns = SaleBoardDragonAns<kPacketWriteSaleBoardAns>;

struct CancleSaleBoardReq {
    static constexpr std::uint16_t kId = kPacketCancleSaleBoardReq;
    std::uint64_t post_id = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.post_id); }
    WYRM_FIELD_MESSAGE(CancleSaleBoardReq);
};
using CancleSaleBoardAns = SaleBoardDragonAns<kPacketCancleSaleBoardAns>;

struct ModificationSaleBoardReq {
    static constexpr std::uint16_t kId = kPacketModificationSaleBoardReq;
    std::uint64_t post_id = 0;
    std::u16string title;
    std::u16string description;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.post_id, m.title, m.description); }
    WYRM_FIELD_MESSAGE(ModificationSaleBoardReq);
};
using ModificationSaleBoardAns = Empty<kPacketModificationSaleBoardAns>;

} // namespace Lumra::Msg
