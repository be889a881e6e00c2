/*
 * Describes the packet bodies for improving an item and for changing how an assistant looks. The
 * dye and hairstyle answers send back the inventory and gold, followed by the new look, while the
 * costume answer sends an AssistantStatus alone. The layouts have a fixed order of fields, except
 * that the last byte of EnhanceItemAns depends on its first. ReadOptional stands apart from the
 * Fields lists and works on the packet directly.
 */
#pragma once

#include "gamedata/CharacterRecords.h"
#include "gamedata/messages/PacketFields.h"

#include <array>
#include <cstdint>
#include <vector>

// Item enhancement, and the assistant's costume, dyes and hairstyle.
namespace Lumra::Msg {

// Reads a byte that a reply may end without; leaves it as it is otherwise,
// without marking the packet.
void ReadOptional(cStdPacket& packet, std::uint8_t& v);

// Names the item by its id and two indexes as separate 32-bit values, unlike DyeCostumeReq, which
// sends a whole InvenSlot.
struct EnhanceItemReq {
    static constexpr std::uint16_t kId = kPacketEnhanceItemReq;
    std::uint32_t item_id = 0;
    std::uint32_t slot_idx = 0;
    std::uint32_t inven_idx = 0;
    std::uint32_t material_id = 0;
    std::uint32_t material_count = 0;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.Field(m.item_id, m.slot_idx, m.inven_idx, m.material_id, m.material_count);
    }
    WYRM_FIELD_MESSAGE(EnhanceItemReq);
};
struct EnhanceItemAns {
    static constexpr std::uint16_t kId = kPacketEnhanceItemAns;
    std::uint8_t enhanced = 0;
    std::vector<InvenSlot> inventory;
    std::uint8_t destroyed = 0; // sent only after a failed try

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.Field(m.enhanced, m.inventory);
        // enhanced has to be handled before this test, since a reader knows the layout only from
        // the value it has just taken. With enhanced 1 the body ends after the inventory; with 0
        // one more byte follows. A writer therefore drops destroyed whenever enhanced is not 0.
        if (m.enhanced == 0) {
            io.Field(m.destroyed);
        }
    }
    WYRM_FIELD_MESSAGE(EnhanceItemAns);
};

// One request serves both directions: take_off chooses between them, and the remaining fields keep
// their places either way.
struct SetAssistantCostumeReq {
    static constexpr std::uint16_t kId = kPacketSetAssistantCostumeReq;
    std::uint8_t assistant_id = 0;
    std::uint8_t take_off = 0; // 0: put on
    std::uint32_t item_id = 0;
    std::uint32_t slot_idx = 0;
    std::uint32_t inven_idx = 0;
    std::uint32_t attribute = 0; // one costume position bit

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.Field(m.assistant_id, m.take_off, m.item_id, m.slot_idx, m.inven_idx, m.attribute);
    }
    WYRM_FIELD_MESSAGE(SetAssistantCostumeReq);
};
struct SetAssistantCostumeAns {
    static constexpr std::uint16_t kId = kPacketSetAssistantCostumeAns;
    AssistantStatus status;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.status); }
    WYRM_FIELD_MESSAGE(SetAssistantCostumeAns);
};

struct DyeCostumeReq {
    static constexpr std::uint16_t kId = kPacketDyeCostumeReq;
    std::uint32_t list_index = 0;
    InvenSlot item; // all zero when the body does not hold it whole

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.list_index, m.item); }
    WYRM_FIELD_MESSAGE(DyeCostumeReq);
};
// The length equipment is to be given by whoever fills it; Fields hands the vector over as it is
// and does not use this constant.
inline constexpr std::size_t kCostumePositions = 9;
struct DyeCostumeAns {
    static constexpr std::uint16_t kId = kPacketDyeCostumeAns;
    std::vector<InvenSlot> inventory;
    std::int32_t gold = 0;
    std::vector<CostumeSlot> equipment; // one per costume position
    std::uint32_t color = 0;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        // equipment stands between gold and color, so this body cannot be read as a DyeHairAns
        // although both begin and end alike.
        io.Field(m.inventory, m.gold, m.equipment, m.color);
    }
    WYRM_FIELD_MESSAGE(DyeCostumeAns);
};

struct DyeHairReq {
    static constexpr std::uint16_t kId = kPacketDyeHairReq;
    std::uint32_t char_id = 0;
    std::uint16_t hair_id = 0;
    std::uint32_t list_index = 0;

    // The members are handed over one by one, so any padding the struct has after the 16-bit
    // hair_id is not part of the body.
    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.char_id, m.hair_id, m.list_index); }
    WYRM_FIELD_MESSAGE(DyeHairReq);
};
struct DyeHairAns {
    static constexpr std::uint16_t kId = kPacketDyeHairAns;
    std::vector<InvenSlot> inventory;
    std::int32_t gold = 0;
    std::uint32_t color = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.inventory, m.gold, m.color); }
    WYRM_FIELD_MESSAGE(DyeHairAns);
};

struct ChangingHairstyleReq {
    static constexpr std::uint16_t kId = kPacketChangingHairstyleReq;
    std::uint32_t char_id = 0;
    std::uint32_t list_index = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.char_id, m.list_index); }
    WYRM_FIELD_MESSAGE(ChangingHairstyleReq);
};
// Starts like DyeHairAns but ends in the 16-bit hair_id where that one has the 32-bit color.
struct ChangingHairstyleAns {
    static constexpr std::uint16_t kId = kPacketChangingHairstyleAns;
    std::vector<InvenSlot> inventory;
    std::int32_t gold = 0;
    std::uint16_t hair_id = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.inventory, m.gold, m.hair_id); }
    WYRM_FIELD_MESSAGE(ChangingHairstyleAns);
};

} // namespace Lumra::Msg
