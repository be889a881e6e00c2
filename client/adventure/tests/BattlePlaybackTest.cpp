// Battles decided by the real server half, read into the client's player
// model and played back on the battle screen to their result and rewards;
// replies cut or garbled are refused without touching the model.

#include "client/adventure/tests/PlaybackFixture.h"

#include "client/core/QuickDialog.h"
#include "client/pets/PetSelectView.h"
#include "framework/StringUtil.h"

#include <set>
#include <string>
#include <vector>

namespace Lumra::BattleTest {
namespace {

class BattlePlaybackTest : public BattleModeTest<PlaybackFixture> {
protected:
    bool Frame(const UIInputEvent* events = nullptr, int count = 0)
    {
        clock.now += 20;
        return mode.Update(events, count) && mode.Render();
    }
    // Press and release over the middle of a control, one frame each.
    template <typename Box> void Click(const Box& box)
    {
        const std::int32_t x = box.GetX() + std::int32_t(box.GetWidth()) / 2;
        const std::int32_t y = box.GetY() + std::int32_t(box.GetHeight()) / 2;
        for (std::int32_t code : {kMouseLeftPressed, kMouseLeftReleased}) {
            const UIInputEvent event{code, x, y};
            ASSERT_TRUE(Frame(&event, 1));
        }
    }
    // Frames until the state is reached, at most `limit`.
    bool RunUntil(std::int32_t state, int limit = 20000)
    {
        for (int i = 0; i < limit && mode.GetState() != state; ++i) {
            if (!Frame()) {
                ADD_FAILURE() << "a frame failed";
                return false;
            }
        }
        if (mode.GetState() != state) {
            for (const auto& unit : mode.Units()) {
                ADD_FAILURE() << "unit busy " << unit->IsBusy() << " action " << unit->GetAction();
            }
        }
        return mode.GetState() == state;
    }
    void Begin(const BattleData& data, const BattleLooks& looks)
    {
        ASSERT_TRUE(mode.Start(0, data, looks, false));
        mode.SetVisible(true);
        mode.SetActive(true);
        ASSERT_EQ(mode.GetState(), kBattleEntrance);
        ASSERT_FALSE(mode.IsFinished());
    }
};

TEST_F(BattlePlaybackTest, RealHuntsPlayToTheirEndAndTheirResultsReachThePlayer)
{
    manager->Factory().RegisterQuickDialog([]() { return new cQuickDialog; });
    ASSERT_TRUE(manager->OpenQuickDialog());
    ASSERT_NE(manager->QuickDialog(), nullptr);
    std::set<std::uint32_t> kinds;
    bool sawWin = false;
    for (std::uint32_t seed : {1u, 7u, 12345u, 99u}) {
        SCOPED_TRACE(seed);
        mode.SetActive(false);
        const std::u16string goldShown = manager->QuickDialog()->GoldText();
        const HuntBlock hunt = ReadHunt(seed);
        ASSERT_TRUE(hunt.read);
        ASSERT_EQ(hunt.data.sideA.size(), hunt.block.team_a.size());
        ASSERT_EQ(hunt.data.commands.size(), hunt.block.commands.size());
        ASSERT_EQ(hunt.before.size(), hunt.block.team_a.size()) << "one status per own dragon, none for monsters";

        // The model holds the outcome at once; the menu bar keeps the old gold.
        EXPECT_EQ(player.GetPlayerInfo().gold, std::int32_t(hunt.block.gold));
        EXPECT_EQ(player.GetUserInfo().cash, std::int32_t(hunt.block.cash));
        if (!hunt.block.inventory.empty()) {
            EXPECT_EQ(player.GetPlayerInfo().inventory, hunt.block.inventory);
        }
        ASSERT_TRUE(hunt.block.has_assistant);
        EXPECT_EQ(player.GetAssistantInfo().status, hunt.block.assistant.status);
        for (std::size_t i = 0; i < hunt.block.units_a.size(); ++i) {
            const DragonInfo* dragon = player.FindDragon(hunt.block.units_a[i].id);
            ASSERT_NE(dragon, nullptr);
            EXPECT_EQ(dragon->status, hunt.block.units_a[i].status);
            EXPECT_EQ(dragon->is_wait_state, hunt.block.units_a[i].wait_state);
            EXPECT_EQ(hunt.looks.sideA[i].status, hunt.before[i]);
        }
        manager->QuickDialog()->RefreshStatusParts(cQuickDialog::kAllParts);
        EXPECT_EQ(manager->QuickDialog()->GoldText(), goldShown);

        Begin(hunt.data, hunt.looks);
        ASSERT_TRUE(RunUntil(kBattleResult)) << "stuck at command " << mode.GetCommandIndex() << " of "
                                             << hunt.data.commands.size() << " phase " << mode.GetPhase();
        EXPECT_EQ(mode.GetCommandIndex(), hunt.data.commands.size());
        EXPECT_TRUE(mode.ResultWindow().IsVisible());
        EXPECT_FALSE(mode.SkipBar().IsEnable());

        // The field ends where the server's simulation ended.
        bool endA = false;
        std::size_t rewards = 0;
        for (const auto& c : hunt.data.commands) {
            kinds.insert(c.kind);
            if (c.kind == kBattleCmdEnd) {
                endA = (c.actor & kActorTeamA) != 0;
            }
            rewards += c.kind == kBattleCmdItem || c.kind == kBattleCmdGold || c.kind == kBattleCmdCash ? 1 : 0;
        }
        EXPECT_EQ(mode.IsWon(), endA) << "the player's party stands on side A";
        for (std::size_t i = 0; i < hunt.block.units_a.size(); ++i) {
            EXPECT_EQ(mode.SideUnits(kBattleSideA)[i]->GetHP(), hunt.block.units_a[i].status.current_hp) << i;
            EXPECT_EQ(mode.SideUnits(kBattleSideA)[i]->GetMP(), hunt.block.units_a[i].status.current_mp) << i;
            EXPECT_EQ(mode.PartyPanel(kBattleSideA)->PetRecords()[i].status.current_hp,
                      hunt.block.units_a[i].status.current_hp);
        }
        if (!mode.IsWon()) {
            bool anyStanding = false;
            for (const cBattleStateBar* unit : mode.SideUnits(kBattleSideA)) {
                anyStanding = anyStanding || unit->GetHP() > 0;
            }
            EXPECT_FALSE(anyStanding);
        }

        ASSERT_TRUE(RunUntil(mode.IsWon() ? kBattleRewards : kBattleDone, 200));
        if (mode.IsWon()) {
            sawWin = true;
            ASSERT_EQ(mode.RewardItems().size(), rewards);
            if (rewards != 0) {
                EXPECT_TRUE(mode.OkButton().IsVisible());
                for (int i = 0; i < 10; ++i) {
                    ASSERT_TRUE(Frame());
                }
                EXPECT_EQ(mode.GetState(), kBattleRewards) << "the rewards wait for OK";
                Click(mode.OkButton());
            }
        }
        ASSERT_TRUE(RunUntil(kBattleDone, 10));
        EXPECT_TRUE(mode.IsFinished());
        // Only now does the menu bar show the battle's gold.
        EXPECT_EQ(manager->QuickDialog()->GoldText(), FormatThousands(hunt.block.gold));
    }
    EXPECT_TRUE(sawWin);
    for (std::uint32_t kind : {kBattleCmdAttack, kBattleCmdEnd, kBattleCmdExp, kBattleCmdGold}) {
        EXPECT_TRUE(kinds.count(kind)) << "no command of kind " << kind << " in these hunts";
    }
}

// Commands whose actor acts: the server lets only a standing unit act.
bool BattlePlaybackTestActs(std::uint32_t kind)
{
    return kind != kBattleCmdEnd && kind != kBattleCmdItem && kind != kBattleCmdExp && kind != kBattleCmdGold &&
           kind != kBattleCmdCash;
}

// Seeded hunts against the Salamander, whose Turnabout turns blows back, by
// a party whose counter does too and whose life is short enough to end:
// before each command the unit it has act stands on the field, the field
// ends with the server's hit points and the playback reaches its result.
TEST_F(BattlePlaybackTest, TheFieldFollowsTheServersHitPointsThroughBlowsTurnedBack)
{
    const std::vector<std::uint32_t> party = TeachSkilledParty(400, kActingSkills);
    ASSERT_FALSE(HasFatalFailure());
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        mode.SetActive(false);
        RestParty(party);
        ASSERT_FALSE(HasFatalFailure());
        const HuntBlock hunt = ReadHunt(seed, kSalamanderRegion);
        ASSERT_TRUE(hunt.read);
        Begin(hunt.data, hunt.looks);
        std::size_t next = 0;
        for (int frame = 0; frame < 20000 && mode.GetState() < kBattleResult; ++frame) {
            if (mode.GetPhase() == 0 && mode.GetCommandIndex() == next && next < hunt.data.commands.size()) {
                const Msg::BattleCommandFields& c = hunt.data.commands[next];
                const bool sideA = (c.actor & kActorTeamA) != 0;
                const auto& side = mode.SideUnits(sideA ? kBattleSideA : kBattleSideB);
                const std::uint32_t actor = c.actor & 0xFFFF;
                if (BattlePlaybackTestActs(c.kind) && actor < side.size()) {
                    EXPECT_GT(side[actor]->GetHP(), 0) << "command " << next << " (kind " << c.kind << ") has unit "
                                                       << actor << " of side " << (sideA ? "A" : "B") << " act";
                }
                ++next;
            }
            ASSERT_TRUE(Frame());
        }
        ASSERT_GE(mode.GetState(), kBattleResult) << "stuck at command " << mode.GetCommandIndex() << " of "
                                                  << hunt.data.commands.size() << " phase " << mode.GetPhase();
        for (std::size_t i = 0; i < hunt.block.units_a.size(); ++i) {
            EXPECT_EQ(mode.SideUnits(kBattleSideA)[i]->GetHP(), hunt.block.units_a[i].status.current_hp) << i;
        }
        // A party the server says won faces no one standing.
        for (const cBattleStateBar* unit : mode.SideUnits(kBattleSideB)) {
            EXPECT_TRUE(!mode.IsWon() || unit->GetHP() == 0);
        }
    }
}

// A unit the playback has seen fall that the commands have act again holds
// the playback up no longer than one standing would.
TEST_F(BattlePlaybackTest, AUnitShownFallenThatActsHoldsNothingUp)
{
    HuntBlock hunt = ReadHunt(7);
    ASSERT_TRUE(hunt.read);
    // The first foe fells the party's first dragon, which then strikes, casts
    // and is struck.
    const std::uint32_t A = kActorTeamA;
    const std::vector<Msg::BattleCommandFields> fallen = {
        {kBattleCmdAttack, 0, 0, 1000000, 1},
        {kBattleCmdAttack, A | 0, 0, 1, 1},
        {kBattleCmdSkill, A | 0, (5u << 16) | 0, 1, 0},
        {kBattleCmdAttack, 0, 0, 1, 1},
    };
    hunt.data.commands.insert(hunt.data.commands.begin(), fallen.begin(), fallen.end());
    Begin(hunt.data, hunt.looks);
    ASSERT_TRUE(RunUntil(kBattleResult)) << "stuck at command " << mode.GetCommandIndex() << " of "
                                         << hunt.data.commands.size() << " phase " << mode.GetPhase();
    EXPECT_EQ(mode.GetCommandIndex(), hunt.data.commands.size());
}

TEST_F(BattlePlaybackTest, SkipPlaysEveryRemainingCommandAtOnce)
{
    const HuntBlock hunt = ReadHunt(7);
    ASSERT_TRUE(hunt.read);
    Begin(hunt.data, hunt.looks);
    ASSERT_TRUE(RunUntil(kBattlePlayback));
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(Frame());
    }
    ASSERT_LT(mode.GetCommandIndex(), hunt.data.commands.size());
    Click(mode.SkipBar());
    EXPECT_EQ(mode.GetCommandIndex(), hunt.data.commands.size());
    for (const auto& unit : mode.Units()) {
        EXPECT_FALSE(unit->IsBusy());
        EXPECT_EQ(unit->RetireMark().IsVisible(), unit->GetHP() <= 0);
    }
    EXPECT_TRUE(mode.IsAnimationsEnabled());
    ASSERT_TRUE(RunUntil(kBattleResult, 100));
}

// A battle written by hand with the command kinds the hunts do not make.
TEST_F(BattlePlaybackTest, AreaSkillsHealsRevivesAndDrainsFollowTheirSlots)
{
    const auto& dragons = player.GetDragons();
    ASSERT_FALSE(dragons.empty());
    DragonInfo* own = dragons[0].get();
    own->status.current_hp = own->status.max_hp = 100;
    own->status.current_mp = own->status.max_mp = 50;

    Msg::BattleBlock block;
    BattleMonsterEntry a = BattleEntry(kBattleOwnDragon, own->id, 0);
    // A friend's dragon beside it, its looks in the block.
    BattleMonsterEntry f = BattleEntry(0x80 | kBattleOtherDragon, 900, 1);
    block.team_a = {a, f};
    Msg::BattleUnitRecord unit;
    unit.flags = a.flags;
    unit.id = a.id;
    unit.status = own->status;
    Msg::BattleUnitRecord friendUnit;
    friendUnit.flags = f.flags;
    friendUnit.id = f.id;
    friendUnit.status.current_hp = 20;
    friendUnit.status.max_hp = 60;
    friendUnit.status.current_mp = 10;
    friendUnit.status.max_mp = 30;
    friendUnit.player_side = 1;
    friendUnit.owner_name = u"Pip";
    ReferencePetInfo refer;
    ASSERT_TRUE(game->GetReferencePet(0, refer));
    friendUnit.pet_type = refer.type;
    friendUnit.genome = refer.genome;
    block.units_a = {unit, friendUnit};
    for (std::uint8_t i = 0; i < 3; ++i) {
        block.team_b.push_back(BattleEntry(kBattleMonster, 1 + i, i));
        Msg::BattleUnitRecord monster;
        monster.flags = kBattleMonster;
        monster.id = 1 + i;
        block.units_b.push_back(monster);
    }
    std::int32_t hp[3];
    for (int i = 0; i < 3; ++i) {
        DragonStatus stats;
        ASSERT_TRUE(game->GetMonsterStats(1 + std::uint32_t(i), stats));
        hp[i] = stats.max_hp;
    }
    const std::uint32_t A = kActorTeamA;
    block.commands = {
        // The middle monster falls to a plain blow.
        {kBattleCmdAttack, A | 0, 1, std::uint32_t(hp[1] + 5), 1},
        // An area skill: slot 0 takes 3, slot 1 (fallen) is skipped, slot 2 takes 4 and evades nothing.
        {kBattleCmdSkill, A | 0, (5u << 16) | 0xFFFF, (3u << 16) | 99u, (4u << 16)},
        // Monster 0 strikes back for 30; the dragon heals itself 10.
        {kBattleCmdAttack, 0, 0, 30, 1},
        {kBattleCmdHeal, A | 0, (5u << 16) | 0, 10, 0},
        // Monster 2 revives the fallen middle one with 6.
        {kBattleCmdRevive, 2, (5u << 16) | 0xFFFF, 6, 0},
        {kBattleCmdCannotAct, 0, 0, 0, 0},
        {1, 0, 0, 0, 0},
        {kBattleCmdWake, 0, 0, 0, 0},
        // Commands that name units past the sides are played without them.
        {kBattleCmdAttack, A | 7, 9, 5, 1},
        {kBattleCmdReflected, 5, 0xFFFF0002u, 5, 2},
        {kBattleCmdEnd, A, 0, 0, 0},
        {kBattleCmdExp, 0, 12, 0, 0},
        {kBattleCmdGold, 0, 1234567, 0, 0},
        {kBattleCmdCash, 0, 40, 0, 0},
        {kBattleCmdItem, 1, 3, 0, 0},
    };
    block.gold = 1234567;
    cStdPacket packet(Msg::GetBattleCmdAns::kId);
    ASSERT_TRUE(block.Write(packet));
    BattleData data;
    std::vector<DragonStatus> before;
    BattleLooks looks;
    const std::vector<InvenSlot> inventory = player.GetPlayerInfo().inventory;
    std::int32_t head[4] = {7, 60, 3, 30};
    ASSERT_TRUE(ReadBattleBlock(packet, data, before, looks, head));
    // No inventory in the block leaves the player's; gold and cash are replaced.
    EXPECT_EQ(player.GetPlayerInfo().inventory, inventory);
    EXPECT_EQ(player.GetPlayerInfo().gold, 1234567);
    EXPECT_EQ(player.GetUserInfo().cash, 0);
    // The friend's head values trade places with the caller's.
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(before[1].current_hp, 7);
    EXPECT_EQ(before[1].current_mp, 3);
    EXPECT_EQ(head[0], 20);
    EXPECT_EQ(head[2], 10);
    EXPECT_EQ(looks.sideA[1].name, u"Pip");
    EXPECT_EQ(looks.sideA[1].status.current_hp, 7);
    Begin(data, looks);
    ASSERT_TRUE(RunUntil(kBattleResult));
    const auto& b = mode.SideUnits(kBattleSideB);
    EXPECT_EQ(b[0]->GetHP(), std::max(0, hp[0] - 3));
    EXPECT_EQ(b[1]->GetHP(), 6) << "fallen, skipped by the area skill, revived";
    EXPECT_EQ(b[2]->GetHP(), std::max(0, hp[2] - 4));
    EXPECT_EQ(mode.SideUnits(kBattleSideA)[0]->GetHP(), 80);
    EXPECT_EQ(mode.SideUnits(kBattleSideA)[1]->GetHP(), 7) << "the friend stands with the caller's values";
    EXPECT_TRUE(mode.IsWon());
    ASSERT_TRUE(RunUntil(kBattleRewards, 200));
    ASSERT_EQ(mode.RewardLabels().size(), 3u);
    EXPECT_NE(mode.RewardLabels()[0].find(u"1,234,567"), std::u16string::npos);
    EXPECT_NE(mode.RewardLabels()[1].find(u"40"), std::u16string::npos);
    EXPECT_NE(mode.RewardLabels()[2].find(u" x3"), std::u16string::npos);
}

TEST_F(BattlePlaybackTest, CutOrGarbledRepliesAreRefusedAndLeaveThePlayerAlone)
{
    cStdPacket reply = Hunt(12345);
    const std::vector<std::uint8_t> body(reply.GetBody(), reply.GetBody() + reply.GetBodySize());
    const PlayerInfo info = player.GetPlayerInfo();
    const std::vector<DragonInfo> dragonsBefore = [&] {
        std::vector<DragonInfo> out;
        for (const auto& d : player.GetDragons()) {
            out.push_back(*d);
        }
        return out;
    }();
    const auto refuse = [&](std::vector<std::uint8_t> bytes, const char* what) {
        SCOPED_TRACE(what);
        cStdPacket packet(Msg::GetBattleCmdAns::kId);
        packet.WriteBytes(bytes.data(), bytes.size());
        std::uint8_t result = 0;
        packet.ReadU8(result);
        // The lists hold the last battle: a refused block must not leave it to be played again.
        BattleData data;
        data.commands.resize(3);
        data.sideA.resize(1);
        std::vector<DragonStatus> before(2);
        BattleLooks looks;
        looks.sideA.resize(1);
        EXPECT_FALSE(ReadBattleBlock(packet, data, before, looks));
        EXPECT_TRUE(data.commands.empty() && data.sideA.empty() && data.sideB.empty());
        EXPECT_TRUE(before.empty());
        EXPECT_TRUE(looks.sideA.empty() && looks.sideB.empty());
        EXPECT_EQ(player.GetPlayerInfo(), info);
        for (const DragonInfo& d : dragonsBefore) {
            EXPECT_EQ(*player.FindDragon(d.id), d);
        }
    };
    for (std::size_t cut :
         {std::size_t(1), std::size_t(3), std::size_t(60), body.size() / 2, body.size() - 9, body.size() - 1}) {
        refuse(std::vector<std::uint8_t>(body.begin(), body.begin() + std::ptrdiff_t(cut)), "cut");
    }
    {
        // The first entry's payload names no kind of unit.
        std::vector<std::uint8_t> bytes = body;
        const std::size_t count = bytes[1];
        const std::size_t payload = 1 + 4 + count * 48;
        bytes[payload] = 0x20;
        refuse(bytes, "unknown unit kind");
    }
    {
        // A command count far past the body.
        std::vector<std::uint8_t> bytes(body.begin(), body.begin() + 1);
        for (std::uint8_t b : {0x01, 0x00, 0x00, 0x00}) {
            bytes.push_back(b);
        }
        bytes.resize(bytes.size() + 48, 0);
        for (std::uint8_t b : {0xFF, 0xFF, 0xFF, 0x7F}) {
            bytes.push_back(b);
        }
        refuse(bytes, "huge count");
    }

    // An empty side or command list starts nothing: the owner does not wait.
    BattleData empty;
    ASSERT_TRUE(mode.Start(0, empty, {}, false));
    EXPECT_TRUE(mode.IsFinished());
    EXPECT_EQ(mode.GetState(), kBattleIdleState);
}

TEST(BattleRewardLabel, NamesKeepEveryLetterBeforeTheirCount)
{
    struct Row {
        std::u16string name;
        std::uint32_t count;
        std::u16string label;
    };
    const Row rows[] = {
        {u"Meadow Herb", 3, u"Meadow Herb x3"},
        {u"竜の果実の種です", 12, u"竜の果実の種です x12"},
        {u"", 5, u" x5"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(cBattleMode::RewardItemLabel(row.name, row.count), row.label);
    }
}

} // namespace
} // namespace Lumra::BattleTest
