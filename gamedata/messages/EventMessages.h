#pragma once

#include "gamedata/EventRecords.h"
#include "gamedata/messages/PacketFields.h"

#include <cstdint>
#include <string>
#include <vector>

// The client's event requests and the event manager's answers.
namespace Lumra::Msg {

// Requests 44 to 68: the client's answer to the event packet one id above:
// 1 when it carried out its part, 0 when it failed.
template <std::uint16_t Id> struct EventAnswer {
    static constexpr std::uint16_t kId = Id;
    std::uint8_t result = 1;
    std::uint32_t event_id = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.result, m.event_id); }
    WYRM_FIELD_MESSAGE(EventAnswer);
};

using EventSetEventReq = EventAnswer<kPacketEventSetEventReq>;
using EventTalkReq = EventAnswer<kPacketEventTalkReq>;
using EventBreakReq = EventAnswer<kPacketEventBreakReq>;
using EventJumpAndBreakReq = EventAnswer<kPacketEventJumpAndBreakReq>;
using EventCompleatReq = EventAnswer<kPacketEventCompleatReq>;
using EventOpenReq = EventAnswer<kPacketEventOpenReq>;
using EventRewardReq = EventAnswer<kPacketEventRewardReq>;
using EventTextPopupReq = EventAnswer<kPacketEventTextPopupReq>;
using EventAdventureModeOpenReq = EventAnswer<kPacketEventAdventureModeOpenReq>;
using EventCharExpReq = EventAnswer<kPacketEventCharExpReq>;
using EventMoneyReq = EventAnswer<kPacketEventMoneyReq>;
using EventCheckActionReq = EventAnswer<kPacketEventCheckActionReq>;

// The answer to a yes/no popup: 0 yes, 1 no.
struct EventPopupYesNoReq {
    static constexpr std::uint16_t kId = kPacketEventYesNoPopupReq;
    std::uint8_t result = 1;
    std::uint32_t event_id = 0;
    std::int32_t answer = -1;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.result, m.event_id, m.answer); }
    WYRM_FIELD_MESSAGE(EventPopupYesNoReq);
};

// Pushed after a completion changed other events' condition values.
struct EventValueParams {
    static constexpr std::uint16_t kId = kPacketEventValueParams;
    struct Change {
        std::uint32_t event_id = 0;
        std::uint32_t value = 0;
        bool operator==(const Change&) const = default;
    };
    std::vector<Change> changes;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.List(m.changes, 8, [&io](auto& change) { io.Field(change.event_id, change.value); });
    }
    WYRM_FIELD_MESSAGE(EventValueParams);
};

// The talk events a town character offers.
struct GetEventListReq {
    static constexpr std::uint16_t kId = kPacketGetEventListReq;
    std::uint32_t town_character_id = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.town_character_id); }
    WYRM_FIELD_MESSAGE(GetEventListReq);
};
struct GetEventListAns {
    static constexpr std::uint16_t kId = kPacketGetEventListAns;
    using Entry = TalkEventEntry;
    std::vector<Entry> entries;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.List(m.entries, 14, [&io](auto& e) { io.Field(e.event_id, e.event_pc, e.condition_pc, e.name); });
    }
    WYRM_FIELD_MESSAGE(GetEventListAns);
};

// Starting one of the character's events; no reply, the error notice on failure.
struct EventStartReq {
    static constexpr std::uint16_t kId = kPacketEventStartReq;
    std::uint32_t event_id = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.event_id); }
    WYRM_FIELD_MESSAGE(EventStartReq);
};

using CheckPlayerStateReq = Empty<kPacketCheckPlayerStateReq>;
using CheckPlayerStateAns = Empty<kPacketCheckPlayerStateAns>;

// The town state the client reached; no reply, the error notice on failure.
struct SetStateIDReq {
    static constexpr std::uint16_t kId = kPacketSetStateIDReq;
    std::uint32_t state_id = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.state_id); }
    WYRM_FIELD_MESSAGE(SetStateIDReq);
};

} // namespace Lumra::Msg
