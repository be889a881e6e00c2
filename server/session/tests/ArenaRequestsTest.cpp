#include "framework/GameDatabases.h"
#include "framework/GameRandom.h"
#include "framework/SQLite.h"
#include "framework/StdPacket.h"
#include "framework/Text.h"
#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/ArenaMessages.h"
#include "server/db/DBArena.h"
#include "server/testkit/RequestTestKit.h"
#include "server/user/BattleCommand.h"
#include "server/user/BrisaleUser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace Lumra {
namespace {

// Two accounts: "ada" made Ember first, whose starting dragon is id 0; then
// "bob" makes Rival (dragon 1) and plays. Ember is Rival's opponent.
class ArenaRequests : public TestKit::cRequestTest {
protected:
    ArenaRequests() : cRequestTest(u"Ember", 0) {}

    void SetUp() override
    {
        cRequestTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ember = account;
        ASSERT_NO_FATAL_FAILURE(LogIn(u"bob", u"swordfish", true));
        account = session->GetAccountId();
        ASSERT_NE(account, ember);
        ASSERT_NO_FATAL_FAILURE(MakeCharacter(u"Rival", 0));
        // Past the opening battle event, whose battles the newcomer always wins.
        Exec("delete from user_current_event where event_id = " + std::to_string(cBrisaleUser::kBattleEventId));
        ASSERT_NO_FATAL_FAILURE(LoadCharacter(0));
        ASSERT_FALSE(user->CheckDragonID(0));
        ASSERT_FALSE(user->IsEventBattle());
    }

    static std::string Key(std::uint32_t id)
    {
        return " user_id = " + std::to_string(id) + " and pc_server_num = 0 and pc_char_slot_num = 0";
    }
    std::string Stored(const std::string& sql) { return Scalar(sql); }

    std::uint32_t ember = 0;
};

TEST_F(ArenaRequests, OpponentsAreOtherAccountsCharactersEvenWhenTheirLeaderIsDragonZero)
{
    const auto list = ExpectSuccess<Msg::GetMatchCharAns>(Request(Msg::GetMatchCharReq{}));
    ASSERT_EQ(list.entries.size(), 1u);
    const Msg::ArenaEntry& e = list.entries[0];
    EXPECT_EQ(e.user_id, ember);
    EXPECT_EQ(e.name, u"Ember");
    EXPECT_EQ(e.rank, 0u);
    EXPECT_EQ(e.server_num, 0);
    EXPECT_EQ(e.slot_num, 0);
    EXPECT_EQ(std::to_string(e.level), Stored("select level from assistant_info where" + Key(ember)));
    EXPECT_EQ(std::to_string(e.assistant_id), Stored("select id from assistant_info where" + Key(ember)));
    EXPECT_EQ(e.arena_point, 0);

    const auto named = ExpectSuccess<Msg::GetMatchCharAns>(Request(Msg::GetMatchCharReq{1, u"Ember"}));
    EXPECT_EQ(named.entries, list.entries);

    const struct {
        std::u16string name;
        std::uint32_t code;
    } refused[] = {
        {u"Rival", eBRPE_INVALID_VALUE}, // the character itself
        {u"Nobody", eBRPE_NOT_FOUND},      {u"", eBRPE_INVALID_VALUE},
        {u"Em\nber", eBRPE_INVALID_VALUE}, {std::u16string(17, u'E'), eBRPE_INVALID_VALUE},
    };
    for (const auto& c : refused) {
        ExpectFailure(Request(Msg::GetMatchCharReq{1, c.name}), c.code);
        ExpectFailure(Request(Msg::GetRankingReq{0, 1, c.name}), c.code);
    }
    // Without a dragon in deck 0 Ember is no opponent.
    Exec("update user_deck_info set pet_id = null, leader = null where" + Key(ember));
    EXPECT_TRUE(ExpectSuccess<Msg::GetMatchCharAns>(Request(Msg::GetMatchCharReq{})).entries.empty());
}

TEST_F(ArenaRequests, MatchesPayPointsAndTokensByTheWinnerAndRecordEachFight)
{
    DragonInfo emberLeader;
    {
        // Ember's dragon as stored, for the opponent view.
        cSQLStatement st;
        ASSERT_TRUE(GetUserDB()->Prepare("select name, type from dragon_info where id = 0 and" + Key(ember), st));
        ASSERT_EQ(st.Step(), cSQLStatement::kRow);
        const std::u16string name = FromUtf8(st.ColumnText(0));
        std::copy(name.begin(), name.end(), emberLeader.name);
        emberLeader.type = static_cast<std::uint16_t>(std::stoi(st.ColumnText(1)));
    }
    std::int32_t points = 0;
    std::int32_t tokens = user->GetPlayerInfo().token;
    std::set<bool> outcomes;
    for (std::uint32_t seed = 1; seed <= 16 && outcomes.size() < 2; ++seed) {
        SeedGameRandom(seed);
        const auto match = ExpectSuccess<Msg::RequestMatchAns>(Request(Msg::RequestMatchReq{ember, 0, 0}));
        ASSERT_FALSE(match.team_a.empty());
        for (const BattleMonsterEntry& e : match.team_a) {
            EXPECT_EQ(e.user_id, account);
            EXPECT_EQ(e.flags, kBattleOwnDragon);
            EXPECT_TRUE(user->CheckDragonID(e.id));
        }
        ASSERT_EQ(match.team_b.size(), 1u);
        EXPECT_EQ(match.team_b[0].user_id, ember);
        EXPECT_EQ(match.team_b[0].flags, kBattleOtherDragon);
        EXPECT_EQ(match.team_b[0].id, 0u);
        ASSERT_EQ(match.views.size(), 1u);
        EXPECT_EQ(match.views[0].name, std::u16string(emberLeader.name));
        EXPECT_EQ(match.views[0].pet_type, emberLeader.type);
        EXPECT_EQ(match.results.size(), match.team_a.size());

        const auto end = std::find_if(match.commands.begin(), match.commands.end(),
                                      [](const Msg::MatchCommand& c) { return c.kind == kBattleCmdEnd; });
        ASSERT_NE(end, match.commands.end());
        const bool won = (end->actor & kActorTeamA) != 0;
        outcomes.insert(won);
        EXPECT_EQ(match.points, won ? 3u : 0u);
        points += won ? 3 : 0;
        tokens += won ? 15 : 5;
        EXPECT_EQ(match.tokens, static_cast<std::uint32_t>(tokens));

        EXPECT_EQ(user->GetPlayerInfo().token, tokens);
        EXPECT_EQ(user->GetAssistantInfo().arena_point, points);
        EXPECT_EQ(Stored("select token from pc_info where user_id = " + std::to_string(account)),
                  std::to_string(tokens));
        EXPECT_EQ(Stored("select arena_point from assistant_info where" + Key(account)), std::to_string(points));
        EXPECT_EQ(Stored("select arena_point from assistant_info where" + Key(ember)), "0");
        std::string team;
        for (const BattleMonsterEntry& e : match.team_a) {
            team += (team.empty() ? "0," : ",0,") + std::to_string(e.id);
        }
        EXPECT_EQ(Stored("select team || '|' || point || '|' || uc_user_id || '|' || uc_team from arena_info "
                         "order by id desc limit 1"),
                  team + "|" + std::to_string(match.points) + "|" + std::to_string(ember) + "|0,0");
    }
    EXPECT_EQ(outcomes.size(), 2u) << "seeds gave only one outcome";
    // Sparring leaves the dragons as they were.
    EXPECT_EQ(Stored("select count(*) from dragon_info where current_hp < max_hp"), "0");
}

TEST_F(ArenaRequests, RefusedMatchesChangeNothing)
{
    const std::int32_t tokens = user->GetPlayerInfo().token;
    const auto unchanged = [&] {
        EXPECT_EQ(user->GetPlayerInfo().token, tokens);
        EXPECT_EQ(Stored("select token from pc_info where user_id = " + std::to_string(account)),
                  std::to_string(tokens));
        EXPECT_EQ(Stored("select count(*) from arena_info"), "0");
        EXPECT_EQ(Stored("select arena_point from assistant_info where" + Key(account)), "0");
    };
    ExpectFailure(Request(Msg::RequestMatchReq{account, 0, 0}), eBRPE_INVALID_VALUE); // own account
    unchanged();
    cStdPacket shortBody(Msg::RequestMatchReq::kId);
    shortBody.WriteU32(ember);
    ExpectFailure(shortBody, eBRPE_INVALID_VALUE);

    // A dragon that went down (not waiting) cannot spar.
    std::vector<DeckSlot> own;
    ASSERT_TRUE(user->CheckBattlePetsInDeck(static_cast<std::int16_t>(user->GetPlayerInfo().sel_deck_id), own));
    ASSERT_FALSE(own.empty());
    ASSERT_TRUE(user->SetDragonWaitState(own[0].pet_id, 0));
    ExpectFailure(Request(Msg::RequestMatchReq{ember, 0, 0}), eBRPE_INVALID_VALUE);
    ASSERT_TRUE(user->SetDragonWaitState(own[0].pet_id, 1));
    unchanged();

    // An opponent whose selected deck holds no dragon, or who does not exist.
    Exec("update user_deck_info set pet_id = null, leader = null where" + Key(ember));
    ExpectFailure(Request(Msg::RequestMatchReq{ember, 0, 0}), eBRPE_WRONG_STATE);
    ExpectFailure(Request(Msg::RequestMatchReq{0x7FFF0000, 0, 0}), eBRPE_WRONG_STATE);
    unchanged();
}

TEST_F(ArenaRequests, RankingSharesRanksBetweenEqualPoints)
{
    // A second character of bob's, then points: Ember 6, Rival 6, Third 3.
    ASSERT_NO_FATAL_FAILURE(MakeCharacter(u"Third", 1));
    ASSERT_NO_FATAL_FAILURE(LoadCharacter(0));
    ASSERT_EQ(user->GetSlotNum(), 0);
    Exec("update assistant_info set arena_point = 6 where user_id in (" + std::to_string(ember) + ", " +
         std::to_string(account) + ") and pc_char_slot_num = 0");
    Exec("update assistant_info set arena_point = 3 where user_id = " + std::to_string(account) +
         " and pc_char_slot_num = 1");

    const auto all = ExpectSuccess<Msg::GetRankingAns>(Request(Msg::GetRankingReq{0, 0, u""}));
    std::set<std::tuple<std::u16string, std::uint32_t, std::int32_t, std::uint32_t, std::uint16_t>> rows;
    for (const Msg::ArenaEntry& e : all.entries) {
        rows.insert({e.name, e.rank, e.arena_point, e.user_id, e.slot_num});
        EXPECT_EQ(std::to_string(e.assistant_id),
                  Stored("select id from assistant_info where user_id = " + std::to_string(e.user_id) +
                         " and pc_char_slot_num = " + std::to_string(e.slot_num)));
    }
    const decltype(rows) expected{
        {u"Ember", 1, 6, ember, 0}, {u"Rival", 1, 6, account, 0}, {u"Third", 3, 3, account, 1}};
    EXPECT_EQ(rows, expected);
    ASSERT_EQ(all.entries.size(), 3u);
    EXPECT_EQ(all.entries[2].name, u"Third");

    // Only one row: the character's own, or the named one, with the overall rank.
    const auto own = ExpectSuccess<Msg::GetRankingAns>(Request(Msg::GetRankingReq{DB::kRankingOwnRow, 0, u""}));
    ASSERT_EQ(own.entries.size(), 1u);
    EXPECT_EQ(own.entries[0].name, u"Rival");
    EXPECT_EQ(own.entries[0].rank, 1u);
    const auto third = ExpectSuccess<Msg::GetRankingAns>(Request(Msg::GetRankingReq{0x20000, 1, u"Third"}));
    ASSERT_EQ(third.entries.size(), 1u);
    EXPECT_EQ(third.entries[0].rank, 3u);
    EXPECT_EQ(third.entries[0].arena_point, 3);
}

} // namespace
} // namespace Lumra
