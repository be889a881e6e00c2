#include "BattleFixture.h"

#include "framework/StdPacket.h"
#include "gamedata/CharacterLimits.h"
#include "gamedata/CharacterRecords.h"

namespace Lumra::TestKit {

namespace {

// Counts the draws of the game generator it wraps.
class cCountingRandom final : public cRandomSource {
public:
    explicit cCountingRandom(std::uint32_t seed) : m_rng(seed) {}
    int Next() override
    {
        ++count;
        return m_rng.Next();
    }
    std::size_t count = 0;

private:
    cGameRandom m_rng;
};

} // namespace

// The assistant against one monster, seed 4: worked out by hand from the
// generator's sequence.
TEST_F(cBattleTest, SeededBattleGivesTheExpectedCommands)
{
    cCountingRandom rng(4);
    m_battle.SetRandom(&rng);
    BattleCmdRecord out;
    std::vector<DragonStatus> players;
    std::vector<DragonStatus> enemies;
    const std::vector<BattleMonsterEntry> a = {BattleEntry(kBattleOwnAssistant, 1)};
    const std::vector<BattleMonsterEntry> b = {BattleEntry(kBattleMonster, kMonsterA)};
    ASSERT_TRUE(m_battle.CreateBattleCmd(3, a, b, out, players, nullptr, &enemies, false, false));

    const std::vector<BattleCommand> expected = {
        {0, 0x84000000, 0, 0, 0},  // evaded
        {0, 0x00000000, 0, 37, 0}, // the monster hits back
        {0, 0xC0000000, 0, 95, 0}, // critical
        {6, 0x80000000, 0, 0, 0},  {17, 0, 5, 0, 0}, {7, 501, 1, 0, 0}, {18, 0, 17, 0, 0},
    };
    EXPECT_EQ(out.commands, expected);
    EXPECT_EQ(rng.count, 22u);
    EXPECT_EQ(out.teamA, a);
    EXPECT_EQ(out.teamB, b);
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0].current_hp, 23);
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_EQ(enemies[0].current_hp, 0);
    EXPECT_EQ(enemies[0].max_hp, 90);
}

TEST_F(cBattleTest, RefusesTeamsItCannotBuild)
{
    BattleCmdRecord out;
    std::vector<DragonStatus> players;
    const std::vector<BattleMonsterEntry> a = {BattleEntry(kBattleOwnAssistant, 1)};
    cScriptedRandom rng;
    m_battle.SetRandom(&rng);
    EXPECT_FALSE(m_battle.CreateBattleCmd(3, {}, a, out, players, nullptr, nullptr, false, false));
    EXPECT_FALSE(m_battle.CreateBattleCmd(3, a, {}, out, players, nullptr, nullptr, false, false));
    EXPECT_FALSE(m_battle.CreateBattleCmd(3, a, {BattleEntry(0x20, 1)}, out, players, nullptr, nullptr, false, false));
    EXPECT_FALSE(m_battle.CreateBattleCmd(3, a, {BattleEntry(kBattleMonster, 99)}, out, players, nullptr, nullptr,
                                          false, false));
    EXPECT_FALSE(m_battle.CreateBattleCmd(3, {BattleEntry(kBattleOwnDragon, 5)},
                                          {BattleEntry(kBattleMonster, kMonsterA)}, out, players, nullptr, nullptr,
                                          false, false)); // no such dragon
    cBattleCmd orphan;
    orphan.SetTables(&m_skills, &m_monsters);
    EXPECT_FALSE(orphan.CreateBattleCmd(3, a, {BattleEntry(kBattleMonster, kMonsterA)}, out, players, nullptr, nullptr,
                                        false, false));
    EXPECT_EQ(rng.Count(), 0u);
}

TEST_F(cBattleTest, EachStandingUnitActsOncePerTurnOfItsSide)
{
    // Nobody can be felled: the battle runs to the cap with no winner.
    BattleTeam a = Team({MakeUnit(100000, 8, 0, 0), MakeUnit(100000, 8, 0, 0)});
    BattleTeam b = Team({MakeUnit(100000, 8, 0, 0)});
    cScriptedRandom rng({1}, 32767); // A first; never evades, crits or uses a skill
    m_battle.SetRandom(&rng);
    std::vector<BattleCommand> cmds;
    bool wonA = false, wonB = false;
    ASSERT_TRUE(m_battle.Fight(a, b, cmds, false, wonA, wonB));
    // One command per action here: the fight stops at its share of the reply.
    ASSERT_EQ(cmds.size(), cBattleCmd::kMaxFightCommands + 1);
    // The team's current index is also where the enemy aims: B always aims
    // at A1 here, so from then on A's turn starts with A1.
    const std::uint32_t first[3] = {0x80000000, 0x80000001, 0};
    const std::uint32_t later[3] = {0x80000001, 0x80000000, 0};
    for (std::size_t i = 0; i + 1 < cmds.size(); ++i) {
        ASSERT_EQ(cmds[i].actor & 0x8000FFFF, i < 3 ? first[i] : later[i % 3]) << i;
    }
    EXPECT_EQ(cmds[2].target, 1u);
    EXPECT_EQ(cmds.back(), (BattleCommand{6, 0, 0, 0, 0}));
    EXPECT_FALSE(wonA);
    EXPECT_FALSE(wonB);
    EXPECT_EQ(a.turn, 61u); // A moved first: 60 rounds of three actions, then A1 once more
    EXPECT_EQ(b.turn, 60u);

    // A unit that is down gives its side one action less.
    BattleTeam c = Team({MakeUnit(100000, 8, 0, 0), MakeUnit(100000, 8, 0, 0)});
    c.units[0].status.current_hp = 0;
    BattleTeam d = Team({MakeUnit(100000, 8, 0, 0)});
    cScriptedRandom rng2({1}, 32767);
    m_battle.SetRandom(&rng2);
    ASSERT_TRUE(m_battle.Fight(c, d, cmds, false, wonA, wonB));
    for (std::size_t i = 0; i + 1 < cmds.size(); ++i) {
        ASSERT_EQ(cmds[i].actor & 0x8000FFFF, i % 2 ? 0u : 0x80000001u) << i;
    }
}

TEST_F(cBattleTest, BothTeamsDownAtOnceIsTeamAsWin)
{
    // A team that starts all down loses before anyone moves; both down is A's win.
    BattleTeam a = Team({MakeUnit(0, 8, 0, 0)});
    BattleTeam b = Team({MakeUnit(0, 8, 0, 0)});
    cScriptedRandom rng({0});
    m_battle.SetRandom(&rng);
    std::vector<BattleCommand> cmds;
    bool wonA = false, wonB = false;
    ASSERT_TRUE(m_battle.Fight(a, b, cmds, false, wonA, wonB));
    EXPECT_EQ(cmds, (std::vector<BattleCommand>{{6, 0x80000000, 0, 0, 0}}));
    EXPECT_TRUE(wonA);
    EXPECT_EQ(rng.Count(), 1u); // the coin flip only

    BattleTeam c = Team({MakeUnit(5, 8, 0, 0)});
    BattleTeam d = Team({MakeUnit(0, 8, 0, 0)});
    ASSERT_TRUE(m_battle.Fight(c, d, cmds, false, wonA, wonB));
    EXPECT_EQ(cmds.size(), 1u);
    EXPECT_TRUE(wonA);
    ASSERT_TRUE(m_battle.Fight(d, c, cmds, false, wonA, wonB));
    EXPECT_EQ(cmds, (std::vector<BattleCommand>{{6, 0, 0, 0, 0}}));
    EXPECT_TRUE(wonB);
}

TEST_F(cBattleTest, RewardsGoOnlyToAPlayerTeamThatWins)
{
    BattleCmdRecord out;
    std::vector<DragonStatus> players;
    // The monster team wins: no experience, items or gold.
    m_owner.Assistant().status.current_hp = 1;
    m_owner.Assistant().skills.clear();
    cScriptedRandom lose({0}, 5000); // B first, never evaded
    m_battle.SetRandom(&lose);
    ASSERT_TRUE(m_battle.CreateBattleCmd(3, {BattleEntry(kBattleOwnAssistant, 1)},
                                         {BattleEntry(kBattleMonster, kMonsterA)}, out, players, nullptr, nullptr,
                                         false, false));
    EXPECT_EQ(out.commands.back(), (BattleCommand{6, 0, 0, 0, 0}));
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0].current_hp, 0);

    // A monster team in slot A that wins gets nothing either.
    cScriptedRandom win({1}, 5000);
    m_battle.SetRandom(&win);
    ASSERT_TRUE(m_battle.CreateBattleCmd(3, {BattleEntry(kBattleMonster, kMonsterA)},
                                         {BattleEntry(kBattleOwnAssistant, 1)}, out, players, nullptr, nullptr, false,
                                         false));
    EXPECT_EQ(out.commands.back(), (BattleCommand{6, 0x80000000, 0, 0, 0}));
    EXPECT_EQ(players.size(), 1u); // the player team is B
}

TEST_F(cBattleTest, RewardsStopAtAFullInventoryAndSkipZeroGold)
{
    m_owner.Player().inven_space_cnt = 0;
    std::vector<BattleCommand> cmds;
    cScriptedRandom rng({0});
    m_battle.SetRandom(&rng);
    ASSERT_TRUE(m_battle.AddRewardCommands({BattleEntry(kBattleMonster, kMonsterB)}, cmds));
    EXPECT_TRUE(cmds.empty()); // the item does not fit and the monster has no gold
    EXPECT_EQ(rng.Count(), 1u);

    m_owner.Player().inven_space_cnt = 16;
    int asked = 0;
    m_battle.SetConditionItemSource([&](std::vector<ItemPair>& out) {
        ++asked;
        out = {{501, 1}}; // an event wants it: it drops for sure
        return true;
    });
    cScriptedRandom rng2({99, 3});
    m_battle.SetRandom(&rng2);
    ASSERT_TRUE(m_battle.AddRewardCommands(
        {BattleEntry(kBattleMonster, kMonsterA), BattleEntry(kBattleMonster, kMonsterB)}, cmds));
    EXPECT_EQ(cmds, (std::vector<BattleCommand>{{7, 501, 1, 0, 0}, {18, 0, 16 + 3 % 2, 0, 0}}));
    EXPECT_EQ(asked, 1);

    m_battle.SetConditionItemSource([](std::vector<ItemPair>&) { return false; });
    EXPECT_FALSE(m_battle.AddRewardCommands({BattleEntry(kBattleMonster, kMonsterA)}, cmds));

    std::vector<BattleCommand> exp;
    BattleTeam losers = Team({MakeUnit(0, 1, 1, 1), MakeUnit(0, 1, 1, 1)});
    losers.units[0].id = kMonsterB;
    losers.units[1].id = 77; // not in the table: no experience
    ASSERT_TRUE(
        m_battle.AddExpCommand(losers, {BattleEntry(kBattleMonster, kMonsterB), BattleEntry(kBattleMonster, 77)}, exp));
    EXPECT_EQ(exp, (std::vector<BattleCommand>{{17, 0, 7, 0, 0}}));
}

TEST_F(cBattleTest, SparringStartsFullAndGivesNoRewards)
{
    m_owner.Assistant().status.current_hp = 1;
    m_owner.Assistant().status.current_mp = 0;
    m_owner.Assistant().status.max_mp = 9;
    BattleTeam team;
    ASSERT_TRUE(m_battle.BuildTeam({BattleEntry(kBattleOwnAssistant, 1, 2)}, team, true, true, false));
    ASSERT_EQ(team.units.size(), 1u);
    EXPECT_EQ(team.units[0].status.current_hp, 60);
    EXPECT_EQ(team.units[0].status.current_mp, 9);
    EXPECT_EQ(team.units[0].position, 2);
    EXPECT_EQ(team.units[0].attribute, 1u);
    EXPECT_EQ(team.units[0].name, u"Unknown");

    BattleCmdRecord out;
    std::vector<DragonStatus> players;
    cScriptedRandom rng({1}, 5000);
    m_battle.SetRandom(&rng);
    ASSERT_TRUE(m_battle.CreateBattleCmd(cBattleCmd::kSparringRegion, {BattleEntry(kBattleOwnAssistant, 1)},
                                         {BattleEntry(kBattleMonster, kMonsterB)}, out, players, nullptr, nullptr,
                                         false, false));
    for (const BattleCommand& c : out.commands) {
        EXPECT_NE(c.kind, 7u);
        EXPECT_NE(c.kind, 17u);
        EXPECT_NE(c.kind, 18u);
    }
    EXPECT_EQ(out.commands.back().kind, 6u);
}

TEST_F(cBattleTest, RestartKeepsTheMonstersAsTheyWereLeft)
{
    BattleMonsterEntry hurt = BattleEntry(kBattleMonster, kMonsterA);
    hurt.preset[0] = 12;
    hurt.preset[1] = 90;
    hurt.preset[2] = 1;
    hurt.preset[3] = 2;
    BattleTeam team;
    ASSERT_TRUE(m_battle.BuildTeam({hurt}, team, false, false, true));
    EXPECT_EQ(team.units[0].status.current_hp, 12);
    EXPECT_EQ(team.units[0].status.max_mp, 2);
    EXPECT_EQ(team.units[0].status.striking_power, 10); // the rest comes from the table
    ASSERT_TRUE(m_battle.BuildTeam({hurt}, team, false, false, false));
    EXPECT_EQ(team.units[0].status.current_hp, 90);
}

TEST(BattleCommandWire, FiveLittleEndianValues)
{
    const BattleCommand cmd{2, 0x80000001, 0x00070003, 0x01020304, 0xA0B0C0D0};
    std::uint8_t bytes[BattleCommand::kWireSize] = {};
    WriteBattleCommand(cmd, bytes);
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(bytes[7], 0x80);
    EXPECT_EQ(bytes[8], 3);
    EXPECT_EQ(bytes[10], 7);
    EXPECT_EQ(bytes[12], 4);
    EXPECT_EQ(bytes[19], 0xA0);
    EXPECT_EQ(ReadBattleCommand(bytes), cmd);
}

TEST_F(cBattleTest, EndlessBattleStopsWhereTheWholeReplyStillFits)
{
    // Nobody can be felled, so only the cap ends it.
    cGameRandom rng(9);
    m_battle.SetRandom(&rng);
    BattleTeam x = Team({MakeUnit(100000, 8, 0, 0), MakeUnit(100000, 8, 0, 0), MakeUnit(100000, 8, 0, 0)});
    BattleTeam y = Team({MakeUnit(100000, 8, 0, 0), MakeUnit(100000, 8, 0, 0), MakeUnit(100000, 8, 0, 0)});
    std::vector<BattleCommand> cmds;
    bool wonA = true, wonB = true;
    ASSERT_TRUE(m_battle.Fight(x, y, cmds, false, wonA, wonB));
    EXPECT_FALSE(wonA);
    EXPECT_FALSE(wonB);
    EXPECT_LE(cmds.size(), cBattleCmd::kMaxFightCommands + 1);
    EXPECT_GT(cmds.size(), cBattleCmd::kMaxFightCommands - 10); // not cut far short
    EXPECT_EQ(cmds.back().kind, 6u);
}

// The battle reply at its largest: both teams at their largest with the
// widest unit records, the whole command list, the assistant's growth, the
// largest inventory and a restart's saved monsters. It must fit one body
// uncompressed, since the receiving end inflates into a body of that size.
TEST(BattleReplyBudget, WholeCommandListFitsBesideTheLargestInventory)
{
    constexpr std::size_t kEntry = 48;
    constexpr std::size_t kStatus = 64;
    constexpr std::size_t kOwnDragon = kEntry + 4 + 4 + kStatus + 1 + 4;
    constexpr std::size_t kFriendDragon = kEntry + 4 + 4 + 1 + kStatus + 2 * 17 + 2 + 160;
    constexpr std::size_t kMonster = kEntry + 4 + 4;
    constexpr std::size_t kDeckSize = 5; // the largest deck
    constexpr std::size_t kMonsters = 6;
    constexpr std::size_t kInventory = std::size_t(kMaxInventoryPages) * PlayerInfo::kPositionsPerPage;
    const std::size_t block = 1 + 4 + kDeckSize * kOwnDragon + kFriendDragon + 4 + kMonsters * kMonster + 4 +
                              cBattleCmd::kMaxCommands * BattleCommand::kWireSize + 1 + 76 + 4 +
                              kInventory * InvenSlot::kWireSize + 4 + 4 + 1 + 4 + kMonsters * 16;
    EXPECT_LE(block, cStdPacket::kMaxBody);
    // The tail the fight leaves room for: end, experience, items and gold.
    EXPECT_EQ(cBattleCmd::kMaxFightCommands + 1 + 1 + cBattleCmd::kMaxItemCommands + 1, cBattleCmd::kMaxCommands);
}

} // namespace Lumra::TestKit
