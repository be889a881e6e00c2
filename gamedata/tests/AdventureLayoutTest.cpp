// The adventure, battle and report replies against their layouts byte for
// byte: the expected bodies are built here field by field, independent of the
// writers, so a writer and a reader that agree on a wrong form still fail.
#include "gamedata/messages/AdventureMessages.h"
#include "gamedata/messages/BattleMessages.h"
#include "gamedata/testkit/MessageTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

namespace Lumra {
namespace {

using namespace MessageTest;
using LayoutBytes = std::vector<std::uint8_t>;

// Little-endian body builder.
struct Body {
    LayoutBytes b;
    Body& U8(std::uint32_t v)
    {
        b.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    Body& U16(std::uint32_t v) { return U8(v).U8(v >> 8); }
    Body& U32(std::uint32_t v) { return U16(v).U16(v >> 16); }
    Body& Text(std::u16string_view s)
    {
        for (char16_t c : s) {
            U16(c);
        }
        return U16(0);
    }
    Body& Fill(std::size_t n, std::uint8_t v)
    {
        b.insert(b.end(), n, v);
        return *this;
    }
};

DragonInfo Borrowed()
{
    DragonInfo d;
    const std::u16string_view owner = u"Owen";
    std::copy(owner.begin(), owner.end(), d.name);
    d.id = 0x11223344;
    d.health = 0x10;
    d.exp_time = 90;
    d.arena_point = 7;
    d.user_habitat_id = 3;
    d.habitat_idx = 2;
    d.mating_count = 1;
    d.type = 5;
    d.is_wait_state = 1;
    d.is_hatching = 0;
    d.situation = 4;
    d.status.current_hp = 40;
    d.status.max_hp = 50;
    d.status.ability_point = 9;
    d.nurturing.hunger = 6;
    d.nurturing.cleanliness_score = 8;
    DragonSkill s;
    s.skill_id = 12;
    s.start_clock = 0x01020304;
    s.is_learn = 1;
    s.is_training = 0;
    s.end_training = 1;
    s.current_level = 3;
    d.skills.push_back(s);
    return d;
}

// The dragon snapshot block: name, id, health, seconds since the experience
// time, arena points, habitat, slot, matings, type, three state bytes, the
// 64-byte status, the 160-byte genome, the 28-byte nurturing elements and
// the skill entries (zero, id, training clock, four bytes).
void PutSnapshot(Body& body, const DragonInfo& d)
{
    body.Text(u"Owen").U32(d.id).U32(d.health).U32(d.exp_time).U32(d.arena_point).U32(d.user_habitat_id);
    body.U16(d.habitat_idx).U16(d.mating_count).U16(d.type).U8(d.is_wait_state).U8(d.is_hatching).U8(d.situation);
    body.U32(40).U32(50).Fill(13 * 4, 0).U32(9);
    body.Fill(160, 0);
    body.U16(6).Fill(6 + 16 + 2, 0).U16(8);
    body.U32(1).U32(0).U32(12).U32(0x01020304).U8(1).U8(0).U8(1).U8(3);
}

TEST(AdventureLayout, StageStartCarriesTheBorrowedDragonAsASnapshotBlock)
{
    Msg::SelectAdventureStageAns answer;
    answer.steps = {0, 1, 4};
    answer.current_step = 1;
    answer.token = 15;
    answer.deck_id = 2;
    answer.join = 1;
    answer.position = 3;
    answer.borrowed = Borrowed();
    answer.resumed = 1;
    answer.stamina_paid = 0;
    answer.passive = 1;
    Msg::PartyStatus member;
    member.dragon_id = 77;
    member.status.current_hp = 5;
    answer.party = {member};

    Body expected;
    expected.U32(3).U32(0).U32(1).U32(4).U32(1).U32(15).U16(2).U8(1).U8(3).U32(1);
    PutSnapshot(expected, answer.borrowed);
    expected.U8(1).U16(0).U8(1).U32(1).U32(77).U32(5).Fill(60, 0);
    EXPECT_EQ(Encode(answer), expected.b);

    Msg::SelectAdventureStageAns back;
    cStdPacket packet = PacketWithBody(Msg::SelectAdventureStageAns::kId, expected.b);
    ASSERT_TRUE(back.Read(packet));
    EXPECT_EQ(back, answer);
    EXPECT_EQ(packet.Remaining(), 0u);
}

TEST(AdventureLayout, StageListGiveUpRestartAndReport)
{
    Msg::ReadAdventureStageListAns list;
    Msg::AdventureStageListEntry stage;
    stage.enabled = 1;
    stage.clear_count = 2;
    stage.required_level = 3;
    stage.step = -1;
    stage.last_clear_step = -1;
    stage.stage_id = 4;
    stage.stamina_cost = 5;
    stage.name = u"14400";
    stage.remaining_ms = 6;
    stage.bosses = {7, 8};
    list.stages = {stage};
    Body stages;
    stages.U32(1).U8(1).U32(2).U32(3).U32(0xFFFFFFFF).U32(0xFFFFFFFF).U16(4).U16(5).Text(u"14400").U32(6);
    stages.U32(2).U32(7).U32(8);
    EXPECT_EQ(Encode(list), stages.b);

    EXPECT_EQ(Encode(Msg::GiveUpAdventureStageAns{0x0102, 3}), (LayoutBytes{2, 1, 0, 0, 3, 0}));
    EXPECT_EQ(Encode(Msg::RestartAdventureStageHead{1, 2, 1, 4000}),
              (LayoutBytes{1, 0, 0, 0, 2, 0, 1, 0xA0, 0x0F, 0, 0}));
    EXPECT_EQ(Encode(Msg::RestartAdventureStageHead{1, 2, 0, 4000}), (LayoutBytes{1, 0, 0, 0, 2, 0, 0}));

    Msg::GetReportListAns report;
    report.lines = {{1, 90, 1800000, u"ab"}};
    Body lines;
    lines.U32(1).U8(1).U32(90).U32(1800000).Text(u"ab");
    EXPECT_EQ(Encode(report), lines.b);
}

// The result kind is one byte on the wire, as the server writes it.
TEST(AdventureLayout, StepRepliesByKind)
{
    // An item box: the gold found, then the items (id, count, two zero bytes).
    Msg::StartAdventureStageStepAns box;
    box.result = Msg::StartAdventureStageStepAns::kEntered;
    box.step = 2;
    box.step_kind = 2;
    box.applied = 1;
    box.gold = 30;
    box.items = {{101, 2}};
    Body boxBody;
    boxBody.U8(3).U32(2).U8(1).U32(30).U32(1).U32(101).U16(2).U16(0);
    EXPECT_EQ(Encode(box), boxBody.b);

    // Healing: hit points, magic points, the condition mask.
    Msg::StartAdventureStageStepAns heal;
    heal.step = 1;
    heal.step_kind = 5;
    heal.applied = 1;
    heal.heal_hp = 20;
    heal.heal_mp = -1;
    heal.cure_mask = 0x10;
    Body healBody;
    healBody.U8(3).U32(1).U8(1).U32(20).U32(0xFFFFFFFF).U32(0x10);
    EXPECT_EQ(Encode(heal), healBody.b);

    // A clear without experience: no assistant record, the items went to the
    // mail (the unread count follows the flag), then the whole inventory,
    // gold and cash totals, the progress and no dragons.
    Msg::StartAdventureStageStepAns clear;
    clear.result = Msg::StartAdventureStageStepAns::kCleared;
    clear.step = 4;
    clear.clear.gold_paid = 100;
    clear.clear.cash_paid = 0;
    clear.clear.items_fit = 0;
    clear.clear.mail_count = 2;
    clear.clear.items = {{5, 1}};
    clear.clear.inventory = {{5, 0, 1, 0, 0, 3}};
    clear.clear.gold = 600;
    clear.clear.cash = 9;
    clear.clear.progress_rate = 1.0f;
    Body clearBody;
    clearBody.U8(1).U32(4).U32(0).U32(100).U32(0).U8(0).U32(2).U32(1).U32(5).U16(1).U16(0);
    clearBody.U32(1).U32(5).U16(0).U16(1).U32(0).U32(0).U32(3).U32(600).U32(9).U32(0x3F800000).U32(0);
    EXPECT_EQ(Encode(clear), clearBody.b);
}

TEST(AdventureLayout, BattleBlockWithAMonsterAndAnOwnDragon)
{
    Msg::BattleBlock block;
    BattleMonsterEntry own;
    own.user_id = 1;
    own.flags = 0x2;
    own.id = 9;
    own.position = 1;
    own.leader = 1;
    own.preset[0] = 30;
    BattleMonsterEntry monster;
    monster.flags = 0x10;
    monster.id = 300;
    block.team_a = {own};
    Msg::BattleUnitRecord ownUnit;
    ownUnit.flags = 0x2;
    ownUnit.id = 9;
    ownUnit.status.current_hp = 30;
    ownUnit.wait_state = 1;
    ownUnit.health = 0;
    block.units_a = {ownUnit};
    block.team_b = {monster};
    Msg::BattleUnitRecord monsterUnit;
    monsterUnit.flags = 0x10;
    monsterUnit.id = 300;
    block.units_b = {monsterUnit};
    block.commands = {{0, 1, 2, 3, 4}};
    block.gold = 50;
    block.cash = 1;

    Body expected;
    expected.U32(1).U32(1).U16(0).U16(0).U32(2).U32(9).U8(1).U8(1).U16(0).U32(30).Fill(24, 0);
    expected.U32(2).U32(9).U32(30).Fill(60, 0).U8(1).U32(0);
    expected.U32(1).U32(0).U16(0).U16(0).U32(0x10).U32(300).U8(0).U8(0).U16(0).Fill(28, 0);
    expected.U32(0x10).U32(300);
    expected.U32(1).U32(0).U32(1).U32(2).U32(3).U32(4);
    expected.U8(0).U32(0).U32(50).U32(1).U8(0);
    cStdPacket packet(kPacketGetBattleCmdAns);
    block.Write(packet);
    EXPECT_EQ(BodyOf(packet), expected.b);
}

} // namespace
} // namespace Lumra
