#pragma once

#include "gamedata/CharacterRecords.h"
#include "gamedata/messages/PacketFields.h"

#include <cstdint>
#include <string>
#include <vector>

// What a server event tells the client about each row it ran. Talk, the two
// popups, CharExp and Money carry no result byte: their structs hold the
// whole body. The others hold what follows the byte 1.
namespace Lumra::Msg {

// Start of a compulsory or town-state event.
struct EventSetEvent {
    static constexpr std::uint16_t kId = kPacketEventSetEvent;
    std::uint32_t event_id = 0;
    std::uint32_t kind = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.event_id, m.kind); }
    WYRM_FIELD_MESSAGE(EventSetEvent);
};

// A run of talk rows, 0-based.
struct EventTalk {
    static constexpr std::uint16_t kId = kPacketEventTalk;
    std::uint32_t event_id = 0;
    std::uint32_t first_row = 0;
    std::uint32_t last_row = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.event_id, m.first_row, m.last_row); }
    WYRM_FIELD_MESSAGE(EventTalk);
};

// Break, JumpAndBreak and Compleat: the event id alone.
template <std::uint16_t Id> struct EventIdPush {
    static constexpr std::uint16_t kId = Id;
    std::uint32_t event_id = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.event_id); }
    WYRM_FIELD_MESSAGE(EventIdPush);
};
using EventBreak = EventIdPush<kPacketEventBreak>;
using EventJumpAndBreak = EventIdPush<kPacketEventJumpAndBreak>;
using EventCompleat = EventIdPush<kPacketEventCompleat>;

// Events the row opened.
struct EventOpen {
    static constexpr std::uint16_t kId = kPacketEventOpen;
    std::uint32_t event_id = 0;
    std::vector<std::uint32_t> opened;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.event_id, m.opened); }
    WYRM_FIELD_MESSAGE(EventOpen);
};

// The whole inventory and the gold after a reward.
struct EventReward {
    static constexpr std::uint16_t kId = kPacketEventReward;
    std::uint32_t event_id = 0;
    std::vector<InvenSlot> inventory;
    std::int32_t gold = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.event_id, m.inventory, m.gold); }
    WYRM_FIELD_MESSAGE(EventReward);
};

// A text popup or a yes/no popup: the event id and the text.
template <std::uint16_t Id> struct EventTextPush {
    static constexpr std::uint16_t kId = Id;
    std::uint32_t event_id = 0;
    std::u16string text;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.event_id, m.text); }
    WYRM_FIELD_MESSAGE(EventTextPush);
};
using EventTextPopup = EventTextPush<kPacketEventTextPopup>;
using EventYesNoPopup = EventTextPush<kPacketEventYesNoPopup>;

// Adventure stages the row opened.
struct EventAdventureModeOpen {
    static constexpr std::uint16_t kId = kPacketEventAdventureModeOpen;
    struct Stage {
        std::uint16_t region_id = 0;
        std::uint16_t stage_id = 0;

        template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.region_id, m.stage_id); }
        bool operator==(const Stage&) const = default;
    };
    std::uint32_t event_id = 0;
    std::vector<Stage> stages;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.event_id).List(m.stages, 4); }
    WYRM_FIELD_MESSAGE(EventAdventureModeOpen);
};

// Experience given to the assistant; the growth record's stamina clock field
// carries the milliseconds since the clock.
struct EventCharExp {
    static constexpr std::uint16_t kId = kPacketEventCharExp;
    std::uint32_t event_id = 0;
    std::uint32_t exp = 0;
    AssistantUpdate growth;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.event_id, m.exp, m.growth); }
    WYRM_FIELD_MESSAGE(EventCharExp);
};

// The character's gold and the account's cash after the row.
struct EventMoney {
    static constexpr std::uint16_t kId = kPacketEventMoney;
    std::uint32_t event_id = 0;
    std::int32_t gold = 0;
    std::int32_t cash = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.event_id, m.gold, m.cash); }
    WYRM_FIELD_MESSAGE(EventMoney);
};

struct EventCheckAction {
    static constexpr std::uint16_t kId = kPacketEventCheckAction;
    std::uint32_t event_id = 0;
    std::uint32_t action_id = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.event_id, m.action_id); }
    WYRM_FIELD_MESSAGE(EventCheckAction);
};

// The event's stored rows (counted from 1) and its condition value.
struct EventCondition {
    static constexpr std::uint16_t kId = kPacketEventCondition;
    std::uint32_t event_id = 0;
    std::uint32_t event_pc = 0;
    std::uint32_t condition_pc = 0;
    std::uint32_t value = 0;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.Field(m.event_id, m.event_pc, m.condition_pc, m.value);
    }
    WYRM_FIELD_MESSAGE(EventCondition);
};

} // namespace Lumra::Msg
