#pragma once

#include "gamedata/BattleRecords.h"
#include "gamedata/CharacterRecords.h"
#include "gamedata/DnaRecord.h"
#include "gamedata/messages/BattleMessages.h"
#include "gamedata/messages/PacketFields.h"

#include <cstdint>
#include <string>
#include <vector>

// Sparring: finding opponents, fighting a match and the arena ranking.
namespace Lumra::Msg {

// An opponent search or a ranking request, optionally for one character by name.
struct GetMatchCharReq {
    static constexpr std::uint16_t kId = kPacketGetMatchCharReq;
    std::uint8_t by_name = 0;
    std::u16string name; // only with by_name

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.Field(m.by_name);
        if (m.by_name != 0) {
            io.Field(m.name);
        }
    }
    WYRM_FIELD_MESSAGE(GetMatchCharReq);
};

// One character of an opponent list or a ranking.
struct ArenaEntry {
    std::uint32_t rank = 0; // 0 in the opponent list
    std::uint32_t assistant_id = 0;
    std::uint32_t level = 0;
    std::uint32_t user_id = 0;
    std::int32_t arena_point = 0;
    std::u16string name;
    std::uint16_t server_num = 0;
    std::uint16_t slot_num = 0;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.Field(m.rank, m.assistant_id, m.level, m.user_id, m.arena_point, m.name, m.server_num, m.slot_num);
    }

    bool operator==(const ArenaEntry&) const = default;
};

// Numbers, an empty name and the key.
inline constexpr std::size_t kArenaEntryMinSize = 4 * 5 + 2 + 2 + 2;

template <std::uint16_t Id> struct ArenaListAns {
    static constexpr std::uint16_t kId = Id;
    std::vector<ArenaEntry> entries;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.List(m.entries, kArenaEntryMinSize); }
    WYRM_FIELD_MESSAGE(ArenaListAns);
};
using GetMatchCharAns = ArenaListAns<kPacketGetMatchCharAns>;
using GetRankingAns = ArenaListAns<kPacketGetRankingAns>;

struct GetRankingReq {
    static constexpr std::uint16_t kId = kPacketGetRankingReq;
    std::uint32_t condition = 0;
    std::uint8_t by_name = 0;
    std::u16string name; // only with by_name

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        io.Field(m.condition, m.by_name);
        if (m.by_name != 0) {
            io.Field(m.name);
        }
    }
    WYRM_FIELD_MESSAGE(GetRankingReq);
};

struct RequestMatchReq {
    static constexpr std::uint16_t kId = kPacketRequestMatchReq;
    std::uint32_t user_id = 0;
    std::uint16_t server_num = 0;
    std::uint16_t slot_num = 0;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.user_id, m.server_num, m.slot_num); }
    WYRM_FIELD_MESSAGE(RequestMatchReq);
};

// One command of the match playback, laid out as every battle command.
using MatchCommand = BattleCommandFields;

// What the character sees of one of the opponent's dragons.
struct MatchView {
    std::u16string name;
    std::uint16_t pet_type = 0;
    DnaRecord genome;
    DragonStatus status;

    template <class IO, class M> static void Fields(IO& io, M& m) { io.Field(m.name, m.pet_type, m.genome, m.status); }

    bool operator==(const MatchView&) const = default;
};

// The whole match: both teams, the commands, the player units' results, the
// opponent's dragons, the points gained and the tokens after the reward.
struct RequestMatchAns {
    static constexpr std::uint16_t kId = kPacketRequestMatchAns;
    std::vector<BattleMonsterEntry> team_a;
    std::vector<BattleMonsterEntry> team_b;
    std::vector<MatchCommand> commands;
    std::vector<DragonStatus> results;
    std::vector<MatchView> views;
    std::uint32_t points = 0;
    std::uint32_t tokens = 0;

    template <class IO, class M> static void Fields(IO& io, M& m)
    {
        auto team = [&io](auto& e) { BattleEntryFields(io, e); };
        io.Pad(2).List(m.team_a, kBattleEntryWireSize, team).List(m.team_b, kBattleEntryWireSize, team);
        io.List(m.commands, MatchCommand::kWireSize).Field(m.results);
        io.List(m.views, 2 + 2 + DnaRecord::kWireSize + DragonStatus::kWireSize).Field(m.points, m.tokens);
    }
    WYRM_FIELD_MESSAGE(RequestMatchAns);
};

} // namespace Lumra::Msg
