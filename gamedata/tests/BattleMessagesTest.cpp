// The battle request and the battle block written and read back.
#include "gamedata/messages/BattleMessages.h"
#include "gamedata/testkit/MessageTestKit.h"

#include <gtest/gtest.h>

namespace Lumra {
namespace {

using namespace MessageTest;

// Builds a block with one unit for each kind of entry flag used here. The unit records stand in
// the same order as the entries of their team and repeat their flags and ids, so a change to a
// team needs the same change in its units. Saved values are filled in only when restart is
// nonzero.
Msg::BattleBlock EveryForm(std::uint8_t restart)
{
    Msg::BattleBlock b;
    BattleMonsterEntry own{7, 0, 1, kBattleOwnDragon, 0, 2, 1, {}};
    BattleMonsterEntry borrowed{9, 1, 2, 0x88, 4, 3, 0, {10, 20, 5, 6, -1, 2, 3}};
    BattleMonsterEntry helper{9, 1, 2, kBattleOtherAssistant, 1, 4, 0, {}};
    BattleMonsterEntry assistant{7, 0, 1, kBattleOwnAssistant, 1, 0, 0, {}};
    b.team_a = {own, borrowed, helper, assistant};
    Msg::BattleUnitRecord u;
    u.flags = own.flags;
    u.status.current_hp = 12;
    u.status.agility = 0x80000001u;
    u.wait_state = 1;
    u.health = 0x10;
    // This is the record with an owner name, a pet type and a genome, and its player_side is 1.
    // RoundTrips clears all four together to get the form for the other side.
    Msg::BattleUnitRecord f;
    f.flags = borrowed.flags;
    f.id = 4;
    f.player_side = 1;
    f.owner_name = u"Wren";
    f.pet_type = 3;
    f.genome.cms[0] = 0x12345678;
    Msg::BattleUnitRecord h;
    h.flags = helper.flags;
    h.id = 1;
    h.status.level = 4;
    Msg::BattleUnitRecord a;
    a.flags = assistant.flags;
    a.id = 1;
    a.health = 2;
    b.units_a = {u, f, h, a};
    BattleMonsterEntry monster{0, 0, 0, kBattleMonster, 31, 0, 0, {}};
    // Two identical monsters check that equal entries are kept as separate units.
    b.team_b = {monster, monster};
    Msg::BattleUnitRecord m;
    m.flags = kBattleMonster;
    m.id = 31;
    b.units_b = {m, m};
    b.commands = {{0, 0x80000000u, 1, 25, 0}, {6, 0x80000000u, 0, 0, 0}, {18, 0, 40, 0, 0}};
    b.has_assistant = 1;
    b.assistant.current_stamina = 5;
    b.inventory = {{3, 0, 2, 0xFFFFFFFF, 0, 4}};
    b.gold = 900;
    b.cash = 3;
    b.restart = restart;
    if (restart != 0) {
        b.saved = {{1, 2, 3, 4}, {0, 9, 0, 9}};
    }
    return b;
}

// Assigns only the base part of the reply, so whatever the reply adds to the block keeps its
// default value.
Msg::GetBattleCmdAns Ans(const Msg::BattleBlock& block)
{
    Msg::GetBattleCmdAns ans;
    static_cast<Msg::BattleBlock&>(ans) = block;
    return ans;
}

TEST(BattleMessages, RoundTrips)
{
    // The assistant's values are reset together with the flag, so the block compared after reading
    // holds nothing that the flag says is absent.
    Msg::BattleBlock noAssistant = EveryForm(0);
    noAssistant.has_assistant = 0;
    noAssistant.assistant = {};
    Msg::BattleBlock enemyBorrowed = EveryForm(0);
    enemyBorrowed.units_a[1].player_side = 0;
    enemyBorrowed.units_a[1].owner_name.clear();
    enemyBorrowed.units_a[1].pet_type = 0;
    enemyBorrowed.units_a[1].genome = {};
    RunCases({
        RoundTrip("hunt", Msg::GetBattleCmdReq{2, Msg::kBattleHunt, 0}),
        RoundTrip("stage", Msg::GetBattleCmdReq{2, Msg::kBattleStage, 5}),
        RoundTrip("block of every form", Ans(EveryForm(0))),
        RoundTrip("restarted block", Ans(EveryForm(1))),
        RoundTrip("without the assistant", Ans(noAssistant)),
        RoundTrip("borrowed dragon on the other side", Ans(enemyBorrowed)),
        CountTooLarge("team count", Ans(EveryForm(0)), 0),
    });
}

TEST(BattleMessages, EntryIsFortyEightBytesInItsOrder)
{
    // The id serves only to build a packet, since the comparison is made on the body alone. The
    // numbers are chosen so that their bytes count upward on the wire: 0x04030201 gives 1, 2, 3, 4
    // and 0x0605 gives 5, 6.
    cStdPacket p(Msg::GetBattleCmdReq::kId);
    Msg::WriteBattleEntry(p, {0x04030201, 0x0605, 0x0807, 0x88, 0x0C0B0A09, 0x0D, 1, {-1, 0, 0, 0, 0, 0, 2}});
    const std::vector<std::uint8_t> body = BodyOf(p);
    ASSERT_EQ(body.size(), Msg::kBattleEntryWireSize);
    const std::vector<std::uint8_t> head = {1, 2,  3,  4,  5,    6, 7, 8, 0x88, 0,    0,    0,
                                            9, 10, 11, 12, 0x0D, 1, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(std::vector<std::uint8_t>(body.begin(), body.begin() + 24), head);
    // The seven preset values start at byte 20, so the last one starts at 20 + 6 x 4 = 44.
    EXPECT_EQ(body[44], 2);
}

TEST(BattleMessages, RequestValuesLeftOutAreRefused)
{
    // Region and kind always; the stage only for a stage battle (a hunt's
    // extra bytes are left unread).
    using Bytes = std::vector<std::uint8_t>;
    for (const Bytes& body :
         {Bytes{}, Bytes{3, 0, 0, 0}, Bytes{3, 0, 0, 0, 2, 0, 0, 0}, Bytes{3, 0, 0, 0, 2, 0, 0, 0, 9}}) {
        // The four bodies hold no value, the region alone, region and kind without the stage, and
        // a stage cut after its first byte. The underflow flag shows that the refusal came from
        // running out of bytes and not from a rejected value.
        cStdPacket p = PacketWithBody(Msg::GetBattleCmdReq::kId, body);
        Msg::GetBattleCmdReq got;
        EXPECT_FALSE(got.Read(p)) << body.size();
        EXPECT_TRUE(p.IsUnderflowed());
    }
    // Kind 1 is a hunt, so reading succeeds with the bytes 9, 0 still in the packet and the stage
    // stays 0.
    cStdPacket hunt = PacketWithBody(Msg::GetBattleCmdReq::kId, {3, 0, 0, 0, 1, 0, 0, 0, 9, 0});
    Msg::GetBattleCmdReq got;
    EXPECT_TRUE(got.Read(hunt));
    EXPECT_EQ(got, (Msg::GetBattleCmdReq{3, 1, 0}));
}

} // namespace
} // namespace Lumra

#include "gamedata/messages/AdventureMessages.h"

namespace Lumra {
namespace {

using namespace MessageTest;

// The start and borrow requests are kept out of RunCases because one shorter form of them, the
// resume, is valid. They get their own loop over the cut lengths below. The resume request itself
// has no valid shorter form and goes through RoundTrip.
TEST(AdventureMessages, RoundTrips)
{
    Msg::ReadAdventureStageListAns list;
    list.stages = {{1, 3, 2, 0, -1, 4, 2, u"First Steps", 900, {1, 1}}, {0, 0, 9, -1, -1, 5, 6, u"", 0, {}}};
    Msg::SelectAdventureStageReq start;
    start.region_id = 1;
    start.stage_id = 2;
    start.has_deck = true;
    start.deck_id = 3;
    Msg::SelectAdventureStageReq borrow = start;
    borrow.join = 1;
    borrow.friend_user_id = 0x01020304;
    borrow.friend_server_num = 5;
    borrow.friend_slot_num = 6;
    // Id 0 is used on purpose here and in the joined reply: a borrowed dragon may have it, so it
    // must not be taken for no dragon.
    borrow.friend_dragon_id = 0;
    borrow.position = 2;
    Msg::SelectAdventureStageReq resume;
    resume.region_id = 1;
    resume.stage_id = 2;
    Msg::SelectAdventureStageAns plain;
    plain.steps = {1, 2, 4};
    plain.current_step = 0;
    plain.token = -3;
    plain.stamina_paid = 2;
    Msg::SelectAdventureStageAns joined = plain;
    joined.join = 1;
    joined.position = 2;
    joined.borrowed.id = 0;
    std::u16string_view owner = u"Wren";
    // Copies the four letters and no terminator; the rest of the name keeps what the default-built
    // message holds.
    std::copy(owner.begin(), owner.end(), joined.borrowed.name);
    joined.borrowed.status.current_hp = 40;
    joined.passive = 1;
    joined.party = {{0, {}}, {7, {}}};
    joined.party[1].status.max_hp = 12;
    RunCases({
        RoundTrip("list request", Msg::ReadAdventureStageListReq{3}),
        RoundTrip("list", list),
        RoundTrip("resume", resume),
        RoundTrip("entered", plain),
        RoundTrip("entered with a borrowed dragon and passive skills", joined),
        CountTooLarge("stage count", list, 0),
    });
    // A body may end after the stage id (a resume); cut anywhere else it is refused.
    for (const Msg::SelectAdventureStageReq& m : {start, borrow}) {
        const std::vector<std::uint8_t> body = Encode(m);
        cStdPacket whole = PacketWithBody(m.kId, body);
        Msg::SelectAdventureStageReq back;
        EXPECT_TRUE(back.Read(whole));
        EXPECT_EQ(back, m);
        EXPECT_EQ(whole.Remaining(), 0u);
        for (std::size_t cut = 0; cut < body.size(); ++cut) {
            // Six bytes end exactly after the stage id, which is the resume form and reads
            // successfully.
            if (cut == 6) {
                continue;
            }
            cStdPacket shorter = PacketWithBody(m.kId, {body.begin(), body.begin() + static_cast<long>(cut)});
            Msg::SelectAdventureStageReq partial;
            EXPECT_FALSE(partial.Read(shorter)) << cut;
        }
    }
}

} // namespace
} // namespace Lumra
