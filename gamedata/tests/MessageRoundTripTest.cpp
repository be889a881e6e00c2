// Every message written and read back, family by family, with every shorter
// body refused.
#include "gamedata/messages/CharacterLoadMessages.h"
#include "gamedata/messages/CultivationMessages.h"
#include "gamedata/messages/DeckMessages.h"
#include "gamedata/messages/DragonListMessages.h"
#include "gamedata/messages/EventMessages.h"
#include "gamedata/messages/EventRunnerMessages.h"
#include "gamedata/messages/LoginMessages.h"
#include "gamedata/messages/PushMessages.h"
#include "gamedata/messages/WorldMessages.h"
#include "gamedata/testkit/MessageSamples.h"
#include "gamedata/testkit/MessageTestKit.h"

#include <gtest/gtest.h>

namespace Lumra {
namespace {

using namespace MessageTest;

TEST(LoginMessages, RoundTrip)
{
    // An empty name between two others has to come back as an entry, not end the list. 0x01020304
    // has four different bytes, so one that is dropped or swapped on a single side changes the
    // value.
    RunCases({
        RoundTrip("account list", Msg::LoadUserListAns{{u"alice", u"", u"bob\u00e9"}}),
        RoundTrip("empty account list", Msg::LoadUserListAns{}),
        RoundTrip("account creation", Msg::UserJoinReq{{u"alice", u"password1"}}),
        RoundTrip("login", Msg::CheckUserInfoReq{{u"alice", u""}}),
        RoundTrip("login answer", Msg::CheckUserInfoAns{77, -5, u"alice"}),
        RoundTrip("slot list request", Msg::GetUserPCSlotInfoReq{0x01020304, 2}),
        RoundTrip("slot list", Msg::GetUserPCSlotInfoAns{{{0, u"Mira"}, {2, u"Tobin"}}}),
        RoundTrip("character creation", Msg::CreatePCSlotReq{9, 1, 2, u"Mira"}),
        RoundTrip("account deletion", Msg::EraseASlotReq{u"alice"}),
        RoundTrip("no body", Msg::LoadUserListReq{}),
    });
}

TEST(CharacterLoadMessages, RoundTrip)
{
    Msg::GetPlayerInfoAns full;
    full.inven_slot_cnt = 2;
    full.char_name = u"Mira";
    full.server_num = 1;
    full.slot_num = 2;
    full.gold = -7;
    full.self_introduction = u"hello";
    full.inven_space_cnt = 32;
    full.token = 9;
    full.sel_deck_id = 3;
    full.attendance = 4;
    full.attendance_available = 1;
    full.inventory = {SampleItem(100, 5), SampleItem(101, 1)};
    // Negative, like the -1000 of the daily reward case further down, so the field has to be read
    // back as signed.
    full.since_four = -3600000;
    full.habitats = {{1, 2, 3, 4}};
    full.dragon_ids = {11, 12};
    full.assistant.id = 1;
    full.assistant.char_id = 5;
    full.assistant.health = 2;
    full.assistant.arena_point = -1;
    full.assistant.maximum_cost = 30;
    full.assistant.current_stamina = 8;
    full.assistant.max_stamina = 10;
    full.assistant.stamina_elapsed = 1234;
    full.assistant.is_wait_state = 1;
    full.assistant.status = SampleStats(50);
    full.assistant.hair_id = 6;
    full.assistant.hair_color = 0xFF00FF00;
    full.assistant.skills = {SampleSkill(3)};
    // Index 1 stays empty between two filled lists, so a recipe read into the wrong list shows as
    // a difference. The second recipe has no ingredients, which leaves a nested list of length
    // zero.
    full.recipes[0] = {{500, -10, 60000, 2, {{100, 2}, {101, 1}}}};
    full.recipes[2] = {{501, 20, 1000, 1, {}}};
    full.decks = {{11, 1, 0, 0, 1}, {0, -1, 1, 1, 0}};
    full.mail_count = 3;
    full.making = {{1, 500, 99, 2, 0.5f, 8, 0}};
    full.assistant_cures = {{1, 100, 2000, 0.25f, 0}};
    full.dragon_cures = {{11, 200, 3000, 1.0f, 1}, {12, 300, 4000, 0.0f, 0}};
    // Nine slots, with just index 4 filled, so a slot that is shifted or left out breaks the
    // comparison.
    full.costumes = std::vector<CostumeSlot>(9);
    full.costumes[4] = {700, 1, 2, -3, 4, 5, 1};
    full.shops = {{{1, {10, 11}}, {2, {}}, {4, {12}}}};
    full.plots = {{0, 0, 1, -5, 1}, {1, 1, 2, 7000, 0}};
    full.events = {{9, 3, 2, 1, 500}};
    full.adventure_progress = 0.5f;
    full.stage_in_progress = true;
    full.region_id = 3;
    full.stage_id = 4;
    full.regions = {{3, 1000}, {5, 0}};
    full.stages = {{1, 2, 10, 3, -1, 4, -2, u"Cave", 9000}};

    // A copy with the flag off and the region and stage members back to zero or empty. The two
    // cases thus differ in this part alone, and the rest must still line up when no stage is in
    // progress.
    Msg::GetPlayerInfoAns idle = full;
    idle.stage_in_progress = false;
    idle.region_id = 0;
    idle.stage_id = 0;
    idle.regions.clear();
    idle.stages.clear();

    RunCases({
        RoundTrip("request", Msg::GetPlayerInfoReq{1, 2, 3}),
        RoundTrip("character with a stage in progress", full),
        RoundTrip("character without a stage in progress", idle),
        RoundTrip("new character", Msg::GetPlayerInfoAns{}),
    });
}

TEST(WorldMessages, RoundTrip)
{
    // 0xFFFF and 0xFFFFFFFF are the largest unsigned 16-bit and 32-bit values, so a narrower read
    // would alter them.
    RunCases({
        RoundTrip("region times", Msg::LoadLocalListAns{{{1, 0}, {0xFFFF, 0xFFFFFFFF}}}),
        RoundTrip("no regions", Msg::LoadLocalListAns{}),
        RoundTrip("daily reward before 04:00", Msg::GetCompOfEveryDayAns{-1000, 4}),
        RoundTrip("pet book", Msg::GetBookInfoAns{{1, 2, 0xFFFF}}),
        RoundTrip("no body", Msg::GetBookInfoReq{}),
    });
}

TEST(DragonListMessages, RoundTrip)
{
    DragonInfo longName = SampleDragon(3, u"Abcdefghijklmnop"); // 16 characters: no terminator in the name field
    DragonInfo unskilled = SampleDragon(4, u"");
    // Cleared whatever the sample holds, so that the detail case has a dragon with an empty skill
    // list. It stands last there, where a wrong length read for an earlier record would shift its
    // fields.
    unskilled.skills.clear();
    RunCases({
        RoundTrip("names", Msg::GetPlayerDragonListAns{{Msg::DragonNameField(SampleDragon(1, u"Ember")),
                                                        Msg::DragonNameField(longName)}}),
        RoundTrip("no dragons", Msg::GetPlayerDragonListAns{}),
        RoundTrip("detail request", Msg::GetPlayerPetListReq{{1, 2, 3}, 1}),
        RoundTrip("empty last batch", Msg::GetPlayerPetListReq{{}, 1}),
        RoundTrip("details", Msg::GetPlayerPetListAns{{{SampleDragon(1, u"Ember"), longName, unskilled}}}),
    });
}

TEST(DeckAndCultivationMessages, RoundTrip)
{
    // Both values of the harvest flag are tried, and -3 and -1 survive only if those fields are
    // read as signed. An empty deck setup still has a list to restore, unlike the last case, which
    // has no fields.
    RunCases({
        RoundTrip("deck selection", Msg::SelDeckIDReq{0xBEEF}),
        RoundTrip("deck setup", Msg::SetDeckReq{{{11, 1, 0, 0, 1}, {0, -2, 3, 1, 0}}}),
        RoundTrip("empty deck setup", Msg::SetDeckReq{}),
        RoundTrip("harvest waiting", Msg::GetCultivationReq{5, 1}),
        RoundTrip("harvest at once", Msg::GetCultivationReq{5, 0}),
        RoundTrip("harvest", Msg::GetCultivationAns{-3, {SampleItem(100, 99)}}),
        RoundTrip("still growing", Msg::GetCultivationNotReady{0.75f}),
        RoundTrip("upgrade", Msg::UpgradeCultivationSystemReq{7}),
        RoundTrip("upgrade answer", Msg::UpgradeCultivationSystemAns{-1}),
        RoundTrip("no body", Msg::SetDeckAns{}),
    });
}

TEST(EventMessages, RoundTrip)
{
    // The second talk ends the list with zeros and an empty text, so a reader that drops trailing
    // empty entries comes up short.
    RunCases({
        RoundTrip("answer to a row", Msg::EventTalkReq{1, 9}),
        RoundTrip("failed row", Msg::EventRewardReq{0, 9}),
        RoundTrip("completion", Msg::EventCompleatReq{1, 0xFFFFFFFF}),
        RoundTrip("yes/no answer", Msg::EventPopupYesNoReq{1, 9, 1}),
        RoundTrip("value changes", Msg::EventValueParams{{{1, 2}, {3, 4}}}),
        RoundTrip("talk list request", Msg::GetEventListReq{8}),
        RoundTrip("talk list", Msg::GetEventListAns{{{1, 2, 3, u"T_100"}, {4, 0, 0, u""}}}),
        RoundTrip("event start", Msg::EventStartReq{12}),
        RoundTrip("town state", Msg::SetStateIDReq{3}),
        RoundTrip("state check", Msg::CheckPlayerStateReq{}),
    });
}

TEST(EventRunnerMessages, RoundTrip)
{
    // The experience case nests this block behind two plain numbers. The four numbers set below
    // differ from one another, so an exchange of two of them is noticed.
    AssistantUpdate growth;
    growth.status = SampleStats(70);
    growth.stamina_clock = 4000;
    growth.maximum_cost = 30;
    growth.current_stamina = 2;
    growth.max_stamina = 10;
    // Amounts below zero appear in the reward and money cases. The last value of the condition,
    // 0x80000000, has just its top bit set and is lost if the field is handled in fewer than 32
    // bits.
    RunCases({
        RoundTrip("set event", Msg::EventSetEvent{9, 3}),
        RoundTrip("talk", Msg::EventTalk{9, 3, 6}),
        RoundTrip("break", Msg::EventBreak{9}),
        RoundTrip("jump and break", Msg::EventJumpAndBreak{9}),
        RoundTrip("complete", Msg::EventCompleat{9}),
        RoundTrip("open", Msg::EventOpen{9, {10, 11}}),
        RoundTrip("reward", Msg::EventReward{9, {SampleItem(1, 2), SampleItem(3, 4)}, -8}),
        RoundTrip("text popup", Msg::EventTextPopup{9, u"T_5"}),
        RoundTrip("yes/no popup", Msg::EventYesNoPopup{9, u""}),
        RoundTrip("stages opened", Msg::EventAdventureModeOpen{9, {{1, 2}, {3, 4}}}),
        RoundTrip("experience", Msg::EventCharExp{9, 250, growth}),
        RoundTrip("money", Msg::EventMoney{9, -1, 500}),
        RoundTrip("check action", Msg::EventCheckAction{9, 2}),
        RoundTrip("condition", Msg::EventCondition{9, 4, 3, 0x80000000}),
    });
}

TEST(PushMessages, RoundTrip)
{
    JewelPlacement jewel{1, 2, 3, 4, -1};
    // The flags of JewelInfo are switched on separately, each with its own data. The last case
    // sets the first flag over an empty list, which has to stay distinct from the costume case,
    // where the list is empty because the flag is off.
    RunCases({
        RoundTrip("connected", Msg::Connected{}),
        RoundTrip("error notice", Msg::ErrorNotice{}),
        RoundTrip("removed dragon", Msg::RemovedDragon{42}),
        RoundTrip("dragon stats", Msg::DragonStatsUpdated{{{1, SampleStats(5)}, {2, SampleStats(6)}}}),
        RoundTrip("dragons added", Msg::DragonsAdded{{{SampleDragon(5, u"Nova")}}}),
        RoundTrip("jewels only", Msg::JewelInfo{true, {jewel}, false, {}, {}}),
        RoundTrip("costume only", Msg::JewelInfo{false, {}, true, std::vector<CostumeSlot>(9), SampleStats(3)}),
        RoundTrip("jewel list emptied", Msg::JewelInfo{true, {}, false, {}, {}}),
    });
}

// The head as it opens a reply of any id.
struct Head : Msg::ReplyHead {
    // Supplies the id a packet is constructed with; the head reads the same under another one.
    static constexpr std::uint16_t kId = kPacketGetCultivationAns;
};

TEST(ReplyHead, RoundTrip)
{
    // A success head is the byte 1 alone, while a failure head is the byte 0 and a four-byte code:
    // 13 goes out as 0, 13, 0, 0, 0.
    RunCases({
        RoundTrip("success", Head{{1, 0}}),
        RoundTrip("failure", Head{{0, 13}}),
    });
}

// Only the byte 1 opens a success, whatever byte else a reply begins with.
TEST(ReplyHead, OnlyTheByteOneIsASuccess)
{
    const struct {
        std::uint8_t first;
        bool success;
    } cases[] = {{0, false}, {1, true}, {2, false}, {255, false}};
    for (const auto& c : cases) {
        cStdPacket packet(Head::kId);
        // The code follows every first byte because a failure head needs those four bytes. After
        // the byte 1 they belong to the message behind the head.
        packet.WriteU8(c.first).WriteU32(13);
        Msg::ReplyHead head;
        // Reading must succeed for 2 and 255 too: they count as failures, not as malformed heads.
        // The cast prints the byte as a number, since a stream shows a std::uint8_t as a
        // character.
        ASSERT_TRUE(head.Read(packet)) << int(c.first);
        EXPECT_EQ(head.IsSuccess(), c.success) << int(c.first);
    }
}

} // namespace
} // namespace Lumra
