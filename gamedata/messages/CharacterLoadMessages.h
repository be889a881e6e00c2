/*
 * Pairs a small request, naming a user, a server and a slot, with a reply that holds everything
 * sent back as plain values. The request defines its Fields inline, whereas the reply only
 * declares Fields, Write and Read and leaves their bodies to the .cpp. The wire order is set by
 * the calls in Fields, not by the order of the members here.
 */
#pragma once

#include "gamedata/ArenaRecords.h"
#include "gamedata/CharacterRecords.h"
#include "gamedata/messages/PacketFields.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Loading a character: its whole state in one reply.
namespace Lumra::Msg {

struct GetPlayerInfoReq {
    static constexpr std::uint16_t kId = kPacketGetPlayerInfoReq;
    std::uint32_t user_id = 0;
    std::uint16_t server_num = 0;
    std::uint16_t slot_num = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.user_id, m.server_num, m.slot_num); }
    WYRM_FIELD_MESSAGE(GetPlayerInfoReq);
};

struct GetPlayerInfoAns {
    static constexpr std::uint16_t kId = kPacketGetPlayerInfoAns;
    // Recipe lists and shop lists come for item attributes and shop kinds 1, 2, 4.
    static constexpr std::size_t kLists = 3;

    struct Assistant {
        std::uint8_t id = 0;
        std::uint32_t char_id = 0;
        std::uint32_t health = 0;
        std::int32_t arena_point = 0;
        std::uint16_t maximum_cost = 0;
        std::uint16_t current_stamina = 0;
        std::uint16_t max_stamina = 0;
        std::uint32_t stamina_elapsed = 0; // milliseconds since the stamina clock
        std::uint8_t is_wait_state = 0;
        AssistantStatus status;
        std::uint16_t hair_id = 0;
        std::uint32_t hair_color = 0;
        std::vector<DragonSkill> skills;
        // The reply's own defaulted comparison needs this: it would be deleted if a member's type
        // could not be compared.
        bool operator==(const Assistant&) const = default;
    };
    struct ShopList {
        std::uint32_t kind = 0;
        std::vector<std::uint32_t> items;
        bool operator==(const ShopList&) const = default;
    };
    struct Plot {
        std::uint32_t id = 0;
        std::uint32_t list_id = 0;
        std::uint32_t level = 0;
        // The signed 32-bit range spans about 24.8 days on either side of ripening (2,147,483,647
        // ms).
        std::int32_t ms_until_ripe = 0; // negative when ripe
        std::uint8_t grown = 0;
        bool operator==(const Plot&) const = default;
    };
    struct Event {
        std::uint32_t event_id = 0;
        std::uint32_t event_pc = 0;
        std::uint32_t condition_pc = 0;
        std::uint32_t value = 0;
        // Unsigned 32-bit milliseconds reach about 49.7 days.
        std::uint32_t ms_left = 0; // of its time condition
        bool operator==(const Event&) const = default;
    };
    // The name is the one member of variable length. Adding, removing or resizing a member that is
    // sent means adjusting kStageMinSize in the .cpp too.
    struct Stage {
        std::uint8_t enabled = 0;
        std::uint32_t clear_count = 0;
        std::uint32_t required_level = 0;
        std::int32_t step = 0;
        std::int32_t last_clear_step = 0;
        std::uint16_t stage_id = 0;
        std::int16_t stamina_cost = 0;
        std::u16string name;
        std::uint32_t remaining_ms = 0;
        bool operator==(const Stage&) const = default;
    };

    std::uint8_t inven_slot_cnt = 0;
    std::u16string char_name;
    std::uint16_t server_num = 0;
    std::uint16_t slot_num = 0;
    std::int32_t gold = 0;
    std::u16string self_introduction;
    std::uint16_t inven_space_cnt = 0;
    std::int32_t token = 0;
    std::uint16_t sel_deck_id = 0;
    std::uint16_t attendance = 0;
    std::uint8_t attendance_available = 0;
    std::vector<InvenSlot> inventory;
    // A 24-hour day has 86,400,000 ms, which fits easily in a signed 32-bit value.
    std::int32_t since_four = 0; // milliseconds since today's 04:00
    std::vector<DragonHabitat> habitats;
    std::vector<std::uint32_t> dragon_ids;
    Assistant assistant;
    // A list is known only by its index, since no attribute is sent with it; the shop lists below
    // carry their kind.
    std::array<std::vector<MakingItemInfo>, kLists> recipes;
    std::vector<DeckSlot> decks;
    std::uint32_t mail_count = 0;
    std::vector<ItemMakingState> making;
    std::vector<CureState> assistant_cures; // at most one
    std::vector<CureState> dragon_cures;
    std::vector<CostumeSlot> costumes; // nine
    std::array<ShopList, kLists> shops;
    std::vector<Plot> plots;
    std::vector<Event> events;
    // This takes part in operator==, so a NaN here makes a reply unequal even to itself.
    float adventure_progress = 0.0f;
    // The stage in progress; the fields below mean something only when set.
    bool stage_in_progress = false;
    std::uint16_t region_id = 0;
    std::uint16_t stage_id = 0;
    std::vector<RegionTimeInfo> regions;
    std::vector<Stage> stages;

    // The body is in the .cpp, where Write and Read instantiate it; a call from another source
    // file would find no definition.
    template <class IO, class M> static void Fields(IO& io, M& m);
    bool Write(cStdPacket& packet) const;
    bool Read(cStdPacket& packet);
    bool operator==(const GetPlayerInfoAns&) const = default;
};

} // namespace Lumra::Msg
