#pragma once

#include "gamedata/CharacterRecords.h"
#include "gamedata/messages/CareMessages.h"
#include "gamedata/messages/PacketFields.h"

#include <cstdint>
#include <string>
#include <vector>

// Adventure stages: the list of a region and entering a stage.
namespace Lumra::Msg {

struct ReadAdventureStageListReq {
    static constexpr std::uint16_t kId = kPacketReadAdventureStageListReq;
    std::uint32_t region_id = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.region_id); }
    WYRM_FIELD_MESSAGE(ReadAdventureStageListReq);
};

struct AdventureStageListEntry {
    std::uint8_t enabled = 0;
    std::uint32_t clear_count = 0;
    std::uint32_t required_level = 0;
    std::int32_t step = -1;
    std::int32_t last_clear_step = -1;
    std::uint16_t stage_id = 0;
    std::uint16_t stamina_cost = 0;
    std::u16string name;
    std::uint32_t remaining_ms = 0;
    std::vector<std::uint32_t> bosses; // monsters of the last battle step

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.Field(m.enabled, m.clear_count, m.required_level, m.step, m.last_clear_step, m.stage_id, m.stamina_cost,
                 m.name, m.remaining_ms, m.bosses);
    }

    bool operator==(const AdventureStageListEntry&) const = default;
};

struct ReadAdventureStageListAns {
    static constexpr std::uint16_t kId = kPacketReadAdventureStageListAns;
    std::vector<AdventureStageListEntry> stages;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        // At least the fixed fields, an empty name and an empty boss list.
        io.List(m.stages, 1 + 4 * 4 + 2 * 2 + 2 + 4 + 4);
    }
    WYRM_FIELD_MESSAGE(ReadAdventureStageListAns);
};

// The friend block of the entry request: 48 bytes, of which the owner's key
// (offsets 0, 4, 6) and the dragon id (offset 12) are read.
inline constexpr std::size_t kFriendBlockSize = 48;

// Region and stage; the deck and a borrowed dragon matter only for a new
// start (a stage under way resumes with what it has), so a body may end
// after the stage id.
struct SelectAdventureStageReq {
    static constexpr std::uint16_t kId = kPacketSelectAdventureStageReq;
    std::uint32_t region_id = 0;
    std::uint16_t stage_id = 0;
    bool has_deck = false;
    std::uint16_t deck_id = 0;
    std::uint8_t join = 0;
    std::uint32_t friend_user_id = 0;
    std::uint16_t friend_server_num = 0;
    std::uint16_t friend_slot_num = 0;
    std::uint32_t friend_dragon_id = 0;
    std::uint8_t position = 0;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.Field(m.region_id, m.stage_id).More(m.has_deck);
        if (m.has_deck) {
            io.Field(m.deck_id, m.join);
            if (m.join != 0) {
                // The friend's block: user, server, slot, four zero bytes, dragon, zeros.
                io.Field(m.friend_user_id, m.friend_server_num, m.friend_slot_num).Pad(4).Field(m.friend_dragon_id);
                io.Pad(kFriendBlockSize - 16).Field(m.position);
            }
        }
    }
    WYRM_FIELD_MESSAGE(SelectAdventureStageReq);
};

struct PartyStatus {
    std::uint32_t dragon_id = 0;
    DragonStatus status;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.dragon_id, m.status); }

    bool operator==(const PartyStatus&) const = default;
};

struct SelectAdventureStageAns {
    static constexpr std::uint16_t kId = kPacketSelectAdventureStageAns;
    std::vector<std::int32_t> steps;
    std::int32_t current_step = 0;
    std::int32_t token = 0;
    std::uint16_t deck_id = 0;
    std::uint8_t join = 0;
    std::uint8_t position = 0; // with join
    DragonInfo borrowed;       // with join; the owner's name in its name
    std::uint8_t resumed = 0;
    std::uint16_t stamina_paid = 0;
    std::uint8_t passive = 0;
    std::vector<PartyStatus> party; // with passive
    // The run stands at a lost battle whose question was not answered: a
    // byte 1 after the rest, absent otherwise.
    bool lost = false;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.Field(m.steps, m.current_step, m.token, m.deck_id, m.join);
        if (m.join != 0) {
            // The borrowed dragon travels as the server holds it (the snapshot
            // block, one record), not in the new-dragon record form.
            io.Field(m.position).Expect(std::uint32_t{1});
            DragonSnapshotFields(io, m.borrowed);
        }
        io.Field(m.resumed, m.stamina_paid, m.passive);
        if (m.passive != 0) {
            io.List(m.party, 4 + DragonStatus::kWireSize);
        }
        io.More(m.lost);
        if (m.lost) {
            io.Expect(std::uint8_t{1});
        }
    }
    WYRM_FIELD_MESSAGE(SelectAdventureStageAns);
};

} // namespace Lumra::Msg

namespace Lumra::Msg {

// Giving a stage up (93) and restarting it (95) name the stage alike.
struct GiveUpAdventureStageReq {
    static constexpr std::uint16_t kId = kPacketGiveUpAdventureStageReq;
    std::uint32_t region_id = 0;
    std::uint16_t stage_id = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.region_id, m.stage_id); }
    WYRM_FIELD_MESSAGE(GiveUpAdventureStageReq);
};

struct GiveUpAdventureStageAns {
    static constexpr std::uint16_t kId = kPacketGiveUpAdventureStageAns;
    std::uint32_t region_id = 0;
    std::uint16_t stage_id = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.region_id, m.stage_id); }
    WYRM_FIELD_MESSAGE(GiveUpAdventureStageAns);
};

// Flag 0 gives the stage up; 1 pays to fight the lost battle again.
struct RestartAdventureStageReq {
    static constexpr std::uint16_t kId = kPacketRestartAdventureStageReq;
    std::uint32_t region_id = 0;
    std::uint16_t stage_id = 0;
    std::uint8_t restart = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.region_id, m.stage_id, m.restart); }
    WYRM_FIELD_MESSAGE(RestartAdventureStageReq);
};

// The head of reply 96; with the flag the gold follows, then the battle
// block (its own success byte or failure code).
struct RestartAdventureStageHead {
    static constexpr std::uint16_t kId = kPacketRestartAdventureStageAns;
    std::uint32_t region_id = 0;
    std::uint16_t stage_id = 0;
    std::uint8_t restart = 0;
    std::int32_t gold = 0; // only with the flag

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.Field(m.region_id, m.stage_id, m.restart);
        if (m.restart != 0) {
            io.Field(m.gold);
        }
    }
    WYRM_FIELD_MESSAGE(RestartAdventureStageHead);
};

} // namespace Lumra::Msg

namespace Lumra::Msg {

// The situation report (97, no body): the character's running gatherings and
// the finished ones whose items wait, each with its display line.
using GetReportListReq = Empty<kPacketGetReportListReq>;

// Flag, seconds, period and at least the text's terminating 0.
inline constexpr std::size_t kReportLineWireSize = 11;
struct ReportLine {
    std::uint8_t done = 0;
    std::uint32_t elapsed_seconds = 0;
    std::uint32_t period_ms = 0;
    std::u16string text;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.Field(m.done, m.elapsed_seconds, m.period_ms, m.text);
    }

    bool operator==(const ReportLine&) const = default;
};

struct GetReportListAns {
    static constexpr std::uint16_t kId = kPacketGetReportListAns;
    std::vector<ReportLine> lines;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.List(m.lines, kReportLineWireSize); }
    WYRM_FIELD_MESSAGE(GetReportListAns);
};

} // namespace Lumra::Msg

namespace Lumra::Msg {

// Moving a stage on one step (89) and opening the item box of its step (91)
// name the stage alike.
struct StartAdventureStageStepReq {
    static constexpr std::uint16_t kId = kPacketStartAdventureStageStepReq;
    std::uint32_t region_id = 0;
    std::uint16_t stage_id = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.region_id, m.stage_id); }
    WYRM_FIELD_MESSAGE(StartAdventureStageStepReq);
};

struct OpenAdventureStageItemBoxReq {
    static constexpr std::uint16_t kId = kPacketOpenAdventureStageItemBoxReq;
    std::uint32_t region_id = 0;
    std::uint16_t stage_id = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.region_id, m.stage_id); }
    WYRM_FIELD_MESSAGE(OpenAdventureStageItemBoxReq);
};

// What a stage pays when it is cleared.
struct StageClearResult {
    std::uint32_t exp = 0;
    AssistantUpdate assistant;  // sent only with experience; its stamina clock as ms since it started
    std::int32_t gold_paid = 0; // the first clear's bonus included
    std::int32_t cash_paid = 0;
    std::uint8_t items_fit = 1;   // 0: the items were mailed to the character
    std::uint32_t mail_count = 0; // unread mails, only when they were mailed
    std::vector<ItemCount> items;
    std::vector<InvenSlot> inventory; // the whole inventory after the payment
    std::int32_t gold = 0;
    std::int32_t cash = 0;
    float progress_rate = 0.0f;
    std::vector<DragonInfo> dragons; // the clear draw's new dragon, if any

    bool operator==(const StageClearResult&) const = default;
};

// Reply 90: a step entered, or the stage cleared. What an applied step
// carries depends on its kind, which the reply does not hold: the client
// knows it from the stage's step list, so Read takes `step_kind` as set
// before the call (Write uses it too).
struct StartAdventureStageStepAns {
    static constexpr std::uint16_t kId = kPacketStartAdventureStageStepAns;
    static constexpr std::uint8_t kEntered = 3;
    static constexpr std::uint8_t kCleared = 1;
    std::uint8_t result = kEntered;
    std::int32_t step = 0;      // the step entered, or the step the stage was cleared at
    std::int32_t step_kind = 0; // not sent
    std::uint8_t applied = 0;
    std::int32_t gold = 0;        // item box, gold step
    std::vector<ItemCount> items; // item box
    std::int32_t heal_hp = 0;     // healing, after the random bonus
    std::int32_t heal_mp = 0;
    std::uint32_t cure_mask = 0;
    std::uint16_t stamina = 0; // stamina step
    std::uint32_t exp = 0;     // experience step, after the random bonus
    StageClearResult clear;    // kCleared

    template <class IO, class M> static void Fields(IO& io, M& m);
    bool Write(cStdPacket& packet) const;
    bool Read(cStdPacket& packet);
    bool operator==(const StartAdventureStageStepAns&) const = default;
};

// Reply 92. The box's contents go to the run's acquisitions, so only the
// inventory and gold follow a box that held something.
struct OpenAdventureStageItemBoxAns {
    static constexpr std::uint16_t kId = kPacketOpenAdventureStageItemBoxAns;
    std::uint8_t empty = 1;
    std::vector<InvenSlot> inventory;
    std::int32_t gold = 0;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.Field(m.empty);
        if (m.empty == 0) {
            io.Field(m.inventory, m.gold);
        }
    }
    WYRM_FIELD_MESSAGE(OpenAdventureStageItemBoxAns);
};

// Item id, count, two zero bytes.
inline constexpr std::size_t kItemCountWireSize = 8;

} // namespace Lumra::Msg
