// The sparring and ranking messages written and read back, with every
// shorter body refused, and the match reply's layout.
#include "gamedata/messages/ArenaMessages.h"
#include "gamedata/testkit/MessageTestKit.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Lumra {
namespace {

using namespace MessageTest;

// Builds a battle entry whose user id has four different bytes, so the byte order shows on the
// wire. The first and the last of the seven preset values are set and the ones between keep their
// defaults, which covers both ends of the array.
BattleMonsterEntry Entry(std::uint32_t id, std::uint32_t flags)
{
    BattleMonsterEntry e;
    e.user_id = 0x01020304;
    e.server_num = 2;
    e.slot_num = 1;
    e.flags = flags;
    e.id = id;
    e.position = 3;
    e.leader = 1;
    e.preset[0] = -1;
    e.preset[6] = 77;
    return e;
}

// Gives every list of the reply at least one element. MatchReplyLayout and the views case in
// RoundTrip compute their offsets from these counts and from the six letters of the name, so an
// element added here must be added to both sums. The values with the top bit set would not survive
// a read through a narrower type.
Msg::RequestMatchAns Match()
{
    Msg::RequestMatchAns m;
    m.team_a = {Entry(0, kBattleOwnDragon), Entry(4, kBattleOwnDragon)};
    m.team_b = {Entry(0, kBattleOtherDragon)};
    m.commands = {{0, 0x80000000u, 0, 12, 3}, {6, 0x80000000u, 0, 0, 0}};
    DragonStatus s;
    s.current_hp = 5;
    s.agility = 0x80000000u;
    m.results = {s, s};
    Msg::MatchView v;
    v.name = u"Cinder";
    v.pet_type = 3;
    v.genome.cms[0] = 0xDEADBEEF;
    v.status = s;
    m.views = {v};
    m.points = 3;
    m.tokens = 20;
    return m;
}

TEST(ArenaMessages, RoundTrip)
{
    // The negative points value checks that the sign is kept.
    const Msg::ArenaEntry row{2, 1, 50, 9, -3, u"Ember", 0, 1};
    RunCases({
        RoundTrip("opponents", Msg::GetMatchCharReq{}),
        RoundTrip("opponent by name", Msg::GetMatchCharReq{1, u"Ember"}),
        RoundTrip("opponent list", Msg::GetMatchCharAns{{row, row}}),
        RoundTrip("empty list", Msg::GetRankingAns{}),
        RoundTrip("ranking", Msg::GetRankingAns{{row}}),
        RoundTrip("ranking by name", Msg::GetRankingReq{0x20000, 1, u"Rival"}),
        RoundTrip("ranking of all", Msg::GetRankingReq{0, 0, u""}),
        RoundTrip("match request", Msg::RequestMatchReq{7, 0, 1}),
        RoundTrip("match", Match()),
        CountTooLarge("listed characters", Msg::GetRankingAns{{row}}, 0),
        CountTooLarge("views", Match(), 2 + 4 + 2 * 48 + 4 + 48 + 4 + 2 * 20 + 4 + 2 * 64),
    });
}

TEST(ArenaMessages, MatchReplyLayout)
{
    const std::vector<std::uint8_t> body = Encode(Match());
    // The count of views stands at byte 330: two leading bytes, then four lists, each a four-byte
    // count followed by elements of 48, 48, 20 and 64 bytes.
    const std::size_t views = 2 + 4 + 2 * 48 + 4 + 48 + 4 + 2 * 20 + 4 + 2 * 64;
    ASSERT_EQ(body.size(), views + 4 + (6 + 1) * 2 + 2 + 160 + 64 + 4 + 4);
    // An entry: key, kind, id, position, leader, two zero bytes, seven values.
    const std::uint8_t* e = body.data() + 6;
    EXPECT_EQ((std::vector<std::uint8_t>(e, e + 24)),
              (std::vector<std::uint8_t>{4, 3, 2, 1, 2, 0, 1, 0, 2,    0,    0,    0,
                                         0, 0, 0, 0, 3, 1, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    // Points and tokens are taken from the end of the body, so this check does not depend on the
    // size of a view.
    std::uint32_t last[2] = {};
    std::memcpy(last, body.data() + body.size() - 8, 8);
    EXPECT_EQ(last[0], 3u);
    EXPECT_EQ(last[1], 20u);
    // A list row: rank, assistant, level, account, points, name, server, slot.
    EXPECT_EQ(Encode(Msg::GetMatchCharAns{{{0, 1, 2, 3, -1, u"A", 4, 5}}}),
              (std::vector<std::uint8_t>{1, 0, 0, 0, 0,    0,    0,    0,    1,   0, 0, 0, 2, 0, 0, 0,
                                         3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 'A', 0, 0, 0, 4, 0, 5, 0}));
}

} // namespace
} // namespace Lumra
