/*
 * Sends deck and cultivation requests to a server session as a client would and checks the outcome
 * in the reply, in the loaded user's state and, for deck setup and plot levels, in the database.
 * Small builders turn plain values into request packets; the fixture's helpers send them and hand
 * back the reply with its result byte already read, so later reads start at the field after it.
 * Refused requests are followed by checks that decks, selection or gold stayed as they were.
 * Within a test the steps share one character, so each step starts from what the earlier ones left
 * behind.
 */
#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "framework/StdPacket.h"
#include "framework/VirtualNetwork.h"
#include "gamedata/GameManager.h"
#include "gamedata/messages/CultivationMessages.h"
#include "gamedata/messages/DeckMessages.h"
#include "server/db/DBCultivation.h"
#include "server/testkit/RequestTestKit.h"
#include "server/session/BrisaleSession.h"
#include "gamedata/ReplyCodes.h"
#include "server/user/BrisaleUser.h"
#include "server/user/BrisaleUserManager.h"

#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <memory>
#include <vector>

namespace Lumra {
namespace {

// The defaults describe an unoccupied position. Since 0 is also a real dragon id, the empty flag,
// not the id, tells whether a dragon stands there.
struct Slot12 {
    std::uint32_t pet = 0;
    std::int16_t deck = 0;
    std::uint8_t position = 0;
    std::uint8_t empty = 1;
    std::uint8_t leader = 0;
};

// A loaded character on copies of the built databases, driven from the
// client end of the in-process network.
class DeckCultivationRequests : public TestKit::cRequestTest {
protected:
    DeckCultivationRequests() : cRequestTest(u"Ember", 0) {}

    static cStdPacket SetDeck(const std::vector<Slot12>& slots)
    {
        Msg::SetDeckReq request;
        for (const Slot12& s : slots) {
            // Filled by position, so the order must match the message's slot record; swapping the
            // two trailing flags would still compile.
            request.slots.push_back({s.pet, s.deck, s.position, s.empty, s.leader});
        }
        return Request(request);
    }

    // A wait of 0 pays gold to harvest at once, while 1 asks for the harvest only if the timer has
    // run out.
    static cStdPacket Harvest(std::uint32_t plot, std::uint8_t wait)
    {
        return Request(Msg::GetCultivationReq{plot, wait});
    }

    // The wait flag left off the body.
    static cStdPacket HarvestWithoutFlag(std::uint32_t plot)
    {
        // Written by hand because the message struct carries both fields.
        cStdPacket p(Msg::GetCultivationReq::kId);
        p.WriteU32(plot);
        return p;
    }

    static cStdPacket Upgrade(std::uint32_t plot) { return Request(Msg::UpgradeCultivationSystemReq{plot}); }
};

TEST_F(DeckCultivationRequests, SelectedDeckIsStoredOnlyForKnownDecks)
{
    const std::vector<DeckInfo>& decks = cSingleTone<cGameManager>::GetInstance()->Decks();
    ASSERT_GE(decks.size(), 2u);
    std::uint8_t result = 0;
    cStdPacket reply = Exchange(Request(Msg::SelDeckIDReq{decks[1].id}), result);
    EXPECT_EQ(reply.GetId(), 17);
    EXPECT_EQ(result, kReplySuccess);
    // Success carries nothing beyond the result byte.
    EXPECT_EQ(reply.Remaining(), 0u);
    EXPECT_EQ(user->GetPlayerInfo().sel_deck_id, decks[1].id);

    ExpectFailure(Request(Msg::SelDeckIDReq{0x7FFF}), eBRPE_INVALID_VALUE);
    // A deck id takes two bytes in this request, so a one-byte body ends in the middle of it.
    cStdPacket shortRequest(16);
    shortRequest.WriteU8(1);
    ExpectFailure(shortRequest, eBRPE_INVALID_VALUE);
    EXPECT_EQ(user->GetPlayerInfo().sel_deck_id, decks[1].id);
}

TEST_F(DeckCultivationRequests, DeckSetupChecksLeadersDragonsAndBody)
{
    const std::int16_t deck = static_cast<std::int16_t>(cSingleTone<cGameManager>::GetInstance()->Decks()[0].id);
    // A deck left wholly empty and without leader is accepted.
    std::uint8_t result = 0;
    cStdPacket reply = Exchange(SetDeck({{0, deck, 0, 1, 0}, {0, deck, 1, 1, 0}}), result);
    EXPECT_EQ(reply.GetId(), 163);
    EXPECT_EQ(result, kReplySuccess);

    // Taken after the accepted setup, so the comparison at the end covers only the refused
    // requests.
    const std::vector<DeckSlot> before = user->GetUserDeckList();
    const std::uint32_t stranger = 0x7FFFFFF0;
    const struct {
        std::vector<Slot12> slots;
        std::uint32_t code;
    } refused[] = {
        {{}, eBRPE_INVALID_VALUE},
        {{{0, deck, 0, 1, 1}}, eBRPE_INVALID_VALUE},                     // empty leader
        {{{stranger, deck, 0, 0, 1}}, eBRPE_INVALID_VALUE},              // not the character's dragon
        {{{stranger, deck, 0, 0, 0}}, eBRPE_INVALID_VALUE},              // occupied, no leader
        {{{0, deck, 0, 1, 0}, {0, deck, 0, 1, 0}}, eBRPE_INVALID_VALUE}, // one position twice
        {{{0, 0x7FFF, 0, 1, 0}}, eBRPE_INVALID_VALUE},                   // no such deck to store
    };
    for (const auto& c : refused) {
        ExpectFailure(SetDeck(c.slots), c.code);
    }
    // A count the body cannot hold is refused, not padded with empty records.
    cStdPacket lying(162);
    // Claims 4294967295 records but supplies four bytes, less than a single one.
    lying.WriteU32(0xFFFFFFFF).WriteU32(0);
    ExpectFailure(lying, eBRPE_INVALID_VALUE);
    EXPECT_EQ(user->GetUserDeckList(), before);
}

// Dragon ids start at 0: a new account's first character leads with dragon 0,
// which must work as a deck leader like any other dragon.
TEST_F(DeckCultivationRequests, DragonZeroLeadsThroughSettingSelectingAndReloading)
{
    const std::vector<DeckInfo>& decks = cSingleTone<cGameManager>::GetInstance()->Decks();
    ASSERT_GE(decks.size(), 2u);
    // Position 1 of the first deck is used below, so the deck needs at least two positions.
    ASSERT_GE(decks[0].size, 2u);
    const auto first = static_cast<std::int16_t>(decks[0].id);
    const auto second = static_cast<std::int16_t>(decks[1].id);
    ASSERT_TRUE(user->CheckDragonID(0));
    // In SQL, joining text with a null gives null, so ifnull keeps the two cases apart: dragon 0
    // as leader reads "0/1" and a vacant position "null/null".
    EXPECT_EQ(Scalar("select ifnull(pet_id, 'null') || '/' || ifnull(leader, 'null') from user_deck_info where "
                     "deck_id = " +
                     std::to_string(first) + " and deck_index = 0"),
              "0/1")
        << "the starting dragon leads the first deck";

    // Into the second deck as its leader, and one position along in the first.
    std::uint8_t result = 0;
    // One request covers two decks. Position 0 of the first deck has to be emptied in the same
    // request, or dragon 0 would stand in that deck twice, with two leaders.
    Exchange(SetDeck({{0, second, 0, 0, 1}, {0, first, 0, 1, 0}, {0, first, 1, 0, 1}}), result);
    ASSERT_EQ(result, kReplySuccess);
    const auto stored = [&](std::int16_t deck, int position) {
        return Scalar("select ifnull(pet_id, 'null') || '/' || ifnull(leader, 'null') from user_deck_info where "
                      "deck_id = " +
                      std::to_string(deck) + " and deck_index = " + std::to_string(position));
    };
    EXPECT_EQ(stored(second, 0), "0/1");
    // The emptied position was sent with dragon 0 and leader 0, yet both are stored as null, so
    // the row can't be mistaken for one holding dragon 0.
    EXPECT_EQ(stored(first, 0), "null/null");
    EXPECT_EQ(stored(first, 1), "0/1");
    // Collects every leading slot instead of stopping at the first, so comparing with a
    // one-element list also proves there is no second leader. The empty flag is kept because an id
    // of 0 alone doesn't show that the slot is occupied.
    const auto leaderOf = [&](std::int16_t deck) {
        std::vector<DeckSlot> slots;
        EXPECT_TRUE(user->GetUserDeckInfo(deck, slots));
        std::vector<std::pair<std::uint32_t, std::uint8_t>> leaders;
        for (const DeckSlot& s : slots) {
            if (s.leader != 0) {
                leaders.push_back({s.pet_id, s.is_empty});
            }
        }
        return leaders;
    };
    const std::vector<std::pair<std::uint32_t, std::uint8_t>> zeroLeads{{0u, std::uint8_t{0}}};
    EXPECT_EQ(leaderOf(second), zeroLeads);
    EXPECT_EQ(leaderOf(first), zeroLeads);

    cStdPacket select(16);
    select.WriteU16(static_cast<std::uint16_t>(second));
    Exchange(select, result);
    ASSERT_EQ(result, kReplySuccess);
    EXPECT_EQ(user->GetPlayerInfo().sel_deck_id, static_cast<std::uint16_t>(second));
    std::vector<DeckSlot> fighters;
    ASSERT_TRUE(user->CheckBattlePetsInDeck(second, fighters));
    // Only the occupied position counts as a fighter; vacant ones must not turn up as further
    // copies of dragon 0.
    ASSERT_EQ(fighters.size(), 1u);
    EXPECT_EQ(fighters[0].pet_id, 0u);

    // A reload reads the same decks back.
    const std::vector<DeckSlot> before = user->GetUserDeckList();
    // A fatal assertion inside a helper only leaves that helper; the wrapper ends the test too, so
    // nothing below runs on a failed load.
    ASSERT_NO_FATAL_FAILURE(LoadCharacter(0));
    EXPECT_EQ(user->GetUserDeckList(), before);
    EXPECT_EQ(leaderOf(second), zeroLeads);
    EXPECT_EQ(user->GetPlayerInfo().sel_deck_id, static_cast<std::uint16_t>(second));
}

// A request may name only some positions; the deck is judged as it would
// stand with the positions it leaves out.
TEST_F(DeckCultivationRequests, APartialDeckSetupIsJudgedWithThePositionsItLeavesOut)
{
    const std::vector<DeckInfo>& decks = cSingleTone<cGameManager>::GetInstance()->Decks();
    ASSERT_GE(decks[0].size, 2u);
    const auto first = static_cast<std::int16_t>(decks[0].id);
    const std::vector<DeckSlot> before = user->GetUserDeckList();
    // group_concat skips nulls, so without ifnull a vacant position would drop out of the text and
    // a change to it could go unseen.
    const std::string rows = Scalar("select group_concat(deck_id || ':' || deck_index || '=' || ifnull(pet_id, '-') || "
                                    "'/' || ifnull(leader, '-'), ' ') from user_deck_info");
    ASSERT_EQ(Scalar("select pet_id || '/' || leader from user_deck_info where deck_id = " + std::to_string(first) +
                     " and deck_index = 0"),
              "0/1");
    // The leading dragon named again one position along, as a second leader.
    const std::vector<std::uint8_t> refusal{0, 11, 0, 0, 0};
    std::uint8_t result = 0;
    // Position 0 isn't mentioned and still holds dragon 0 as leader, so the deck would end up with
    // two leaders.
    cStdPacket reply = Exchange(SetDeck({{0, first, 1, 0, 1}}), result);
    EXPECT_EQ(reply.GetId(), 163);
    // Compares the body from its first byte, result included, so extra or missing bytes fail as
    // well.
    EXPECT_EQ(std::vector<std::uint8_t>(reply.GetBody(), reply.GetBody() + reply.GetBodySize()), refusal);
    EXPECT_EQ(user->GetUserDeckList(), before);
    EXPECT_EQ(Scalar("select group_concat(deck_id || ':' || deck_index || '=' || ifnull(pet_id, '-') || '/' || "
                     "ifnull(leader, '-'), ' ') from user_deck_info"),
              rows);

    // Emptying the other position alone keeps the deck as it is: accepted.
    reply = Exchange(SetDeck({{0, first, 1, 1, 0}}), result);
    EXPECT_EQ(std::vector<std::uint8_t>(reply.GetBody(), reply.GetBody() + reply.GetBodySize()),
              std::vector<std::uint8_t>{1});
    EXPECT_EQ(user->GetUserDeckList(), before);
}

TEST_F(DeckCultivationRequests, HarvestAtOnceForGoldThenWaitForTheTimer)
{
    CultivationInfo kind;
    ASSERT_TRUE(cSingleTone<cGameManager>::GetInstance()->GetCultivationList(0, kind));
    ASSERT_FALSE(kind.info.empty());
    // With no delay the harvest would be ready again at once and the early refusal below couldn't
    // occur.
    ASSERT_GT(kind.delay, 0u);
    ASSERT_TRUE(user->SaveGold(kind.complete_gold + 10));
    // Read back after saving, so the sums below don't depend on how much the character started
    // with.
    const std::int32_t gold = user->GetPlayerInfo().gold;

    std::uint8_t result = 0;
    cStdPacket reply = Exchange(Harvest(0, 0), result);
    EXPECT_EQ(reply.GetId(), 165);
    ASSERT_EQ(result, kReplySuccess);
    std::uint32_t replyGold = 0, count = 0;
    reply.ReadU32(replyGold).ReadU32(count);
    EXPECT_EQ(static_cast<std::int32_t>(replyGold), gold - kind.complete_gold);
    EXPECT_EQ(user->GetPlayerInfo().gold, gold - kind.complete_gold);
    EXPECT_EQ(count, user->GetPlayerInfo().inventory.size());
    // After the gold and the count, the rest must be exactly that many inventory records.
    EXPECT_EQ(reply.Remaining(), count * InvenSlot::kWireSize);
    std::uint32_t page = 0, position = 0;
    EXPECT_TRUE(user->FindItemPosition(kind.item_id, page, position));

    // The timer restarted: waiting now is too early.
    cStdPacket tooEarly = ExpectRefusal(Harvest(0, 1), eBRPE_OUT_OF_STEP);
    EXPECT_EQ(tooEarly.Remaining(), 4u);
    std::uint32_t bits = 0;
    tooEarly.ReadU32(bits);
    // The share travels as the raw bits of a float. Converting the number instead would turn 0.5,
    // sent as 0x3F000000, into 1056964608.
    const float share = std::bit_cast<float>(bits);
    EXPECT_GE(share, 0.0f);
    EXPECT_LT(share, 1.0f);

    ExpectFailure(Harvest(99, 0), eBRPE_INVALID_VALUE);
    // A missing wait flag is refused, not taken as a paid harvest.
    const std::int32_t goldLeft = user->GetPlayerInfo().gold;
    ExpectFailure(HarvestWithoutFlag(0), eBRPE_INVALID_VALUE);
    EXPECT_EQ(user->GetPlayerInfo().gold, goldLeft);
    ExpectFailure(cStdPacket(164), eBRPE_INVALID_VALUE);
}

TEST_F(DeckCultivationRequests, PlotsRiseToTheirHighestLevel)
{
    CultivationState plot;
    // The level is read from the database here and after each upgrade, so the test sees what was
    // stored and not just what the reply says.
    ASSERT_TRUE(DB::GetUserCultivationList(user->GetUserId(), 0, 0, 1, plot));
    CultivationInfo kind;
    ASSERT_TRUE(cSingleTone<cGameManager>::GetInstance()->GetCultivationList(plot.cultivation_list_id, kind));
    ASSERT_EQ(plot.level, 1u);
    // Spends everything, so any upgrade with a price must be refused for lack of gold; a free one
    // would go through, hence the condition below.
    ASSERT_TRUE(user->SpentGold(user->GetPlayerInfo().gold));
    if (kind.upgrade_gold > 0) {
        ExpectFailure(Upgrade(1), eBRPE_NOT_ENOUGH_GOLD);
    }
    // Pays for one upgrade more than the loop makes. With three levels it covers three while the
    // loop buys two, so the refusal at the top level can't come from a lack of gold.
    ASSERT_TRUE(user->SaveGold(kind.upgrade_gold * static_cast<std::int32_t>(kind.info.size())));
    for (std::uint32_t level = 1; level < kind.info.size(); ++level) {
        const std::int32_t gold = user->GetPlayerInfo().gold;
        std::uint8_t result = 0;
        cStdPacket reply = Exchange(Upgrade(1), result);
        ASSERT_EQ(result, kReplySuccess);
        std::uint32_t replyGold = 0;
        reply.ReadU32(replyGold);
        EXPECT_EQ(static_cast<std::int32_t>(replyGold), gold - kind.upgrade_gold);
        ASSERT_TRUE(DB::GetUserCultivationList(user->GetUserId(), 0, 0, 1, plot));
        EXPECT_EQ(plot.level, level + 1);
    }
    ExpectFailure(Upgrade(1), eBRPE_NOTHING_TO_DO);
    ExpectFailure(Upgrade(99), eBRPE_INVALID_VALUE);
}

} // namespace
} // namespace Lumra
