/*
 * Checks the wire form of the shop, mating, item making, hospital and outing messages. One test
 * sends sample messages through the round-trip helper, and another aims the oversized-count helper
 * at the byte offset where each list's count sits. The last test compares encoded bytes or sizes
 * with literal values, which catches a reordering that a round trip would miss when writer and
 * reader change together. The small builders above the tests supply the nested records.
 */
#include "gamedata/messages/HospitalMessages.h"
#include "gamedata/messages/ItemMakingMessages.h"
#include "gamedata/messages/MatingMessages.h"
#include "gamedata/messages/OutingMessages.h"
#include "gamedata/messages/ShopMessages.h"
#include "gamedata/testkit/MessageSamples.h"
#include "gamedata/testkit/MessageTestKit.h"

#include <gtest/gtest.h>

namespace Lumra {
namespace {

using namespace MessageTest;

// Fields not set here keep the defaults of NurturingElements. The negative hunger makes the round
// trip cover a signed value.
NurturingElements Care()
{
    NurturingElements n;
    n.hunger = -3;
    n.loyalty = 70;
    n.stress_elapsed = 600;
    n.cleanliness_score = 9;
    return n;
}

// Initialises by position, so the order matters: id, price 150, making time 60000, then the byte 2
// and the ingredients. The wire puts the time before the price, as EntryLayouts shows.
MakingItemInfo Recipe(std::uint32_t id, std::vector<MakingIngredient> ingredients)
{
    return {id, 150, 60000, 2, std::move(ingredients)};
}

TEST(TownServiceMessages, RoundTrip)
{
    // The zero slot sits between two filled ones, so a reader that skipped it would shift the item
    // after it.
    const std::vector<InvenSlot> inventory{SampleItem(101, 5), SampleItem(0, 0), SampleItem(24, 1)};
    // 0x80001000 has its top bit set, which shows up a signed or narrowed conversion, and 0.5 has
    // an exact float form, so it can be compared for equality.
    const GatherState gathering{4, 0x80001000u, 0.5f, 30, 2, 1, 0};
    const FreeActivitiesState activity{9, 0x80002000u, 1.0f, 60, 3, 1};
    RunCases({
        RoundTrip("purchase", Msg::BuyItemAcceptReq{{24, 0, 2, 0xFFFFFFFF, 0, 0}}),
        RoundTrip("purchase answer", Msg::BuyItemAcceptAns{inventory, -1, 7}),
        RoundTrip("sale", Msg::SellItemAcceptReq{{103, 0, 3, 0, 1, 4}}),
        RoundTrip("sale answer", Msg::SellItemAcceptAns{inventory, 12}),
        RoundTrip("mating", Msg::CreatePetReq{Msg::CreatePetReq::kSpecial, 3, 0}),
        RoundTrip("mating answer", Msg::CreatePetAns{100, -2, {{SampleDragon(77, u"Cinder")}}}),
        RoundTrip("making", Msg::RequestItemMakingReq{4, -1, 9, 3}),
        RoundTrip("making answer", Msg::RequestItemMakingAns{inventory, 5, 2}),
        RoundTrip("order", Msg::RequestItemOrderReq{1, 300, 0, 15}),
        RoundTrip("order answer",
                  Msg::RequestItemOrderAns{inventory, 9, {Recipe(2, {{104, 3}, {106, 1}}), Recipe(3, {})}}),
        RoundTrip("order answer, no recipes", Msg::RequestItemOrderAns{{}, 9, {}}),
        RoundTrip("receipt", Msg::RequestItemReceiveReq{2, 8}),
        RoundTrip("receipt answer", Msg::RequestItemReceiveAns{inventory, 0}),
        RoundTrip("still making", Msg::RequestItemReceiveNotReady{0.5f}),
        RoundTrip("admission", Msg::SetHospitalizationReq{1, 6}),
        RoundTrip("admission answer", Msg::SetHospitalizationAns{}),
        RoundTrip("discharge", Msg::LeaveHospitalReq{0, 6}),
        RoundTrip("dragon discharged", Msg::LeaveHospitalDragonAns{SampleStats(40), Care()}),
        RoundTrip("assistant discharged", Msg::LeaveHospitalAssistantAns{SampleStats(50)}),
        RoundTrip("still curing", Msg::LeaveHospitalNotCured{{6, 0x80000000u, 90000, 0.5f, 0}}),
        RoundTrip("gathering", Msg::SetGatherReq{1, 4, 30, 2}),
        RoundTrip("gathering collected", Msg::GatheringCompleteReq{1, 4}),
        RoundTrip("gathering answer", Msg::GatheringCompleteAns{1, 4, inventory, 33, {gathering}}),
        RoundTrip("gathering running", Msg::GatheringNotDone{{gathering, gathering}}),
        RoundTrip("free activity", Msg::SetFreeActivitiesReq{9, 60, 3}),
        RoundTrip("free activity collected", Msg::FreeActivitiesingCompleteReq{9}),
        RoundTrip("free activity answer",
                  Msg::FreeActivitiesingCompleteAns{9, inventory, 2, {activity}, SampleStats(8)}),
        RoundTrip("free activity running", Msg::FreeActivitiesNotDone{{activity}}),
    });
}

// The last argument is the byte offset of the count under test. For the recipes it is 4 for the
// inventory count, 20 for the one slot and 4 for the gold, giving 28. For the ingredients the
// inventory is empty, so three 4-byte fields come first, then the recipe's id, time, price and
// padded byte, again 28. The offsets must follow any change to the layout.
TEST(TownServiceMessages, CountsBeyondTheBodyAreRefused)
{
    const std::vector<InvenSlot> inventory{SampleItem(101, 5)};
    RunCases({
        CountTooLarge("inventory", Msg::SellItemAcceptAns{inventory, 1}, 0),
        CountTooLarge("recipes", Msg::RequestItemOrderAns{inventory, 1, {Recipe(2, {{104, 3}})}}, 28),
        CountTooLarge("ingredients", Msg::RequestItemOrderAns{{}, 1, {Recipe(2, {{104, 3}})}}, 28),
        CountTooLarge("gatherings", Msg::GatheringNotDone{{GatherState{}}}, 0),
        CountTooLarge("activities", Msg::FreeActivitiesNotDone{{FreeActivitiesState{}}}, 0),
        CountTooLarge("newborns", Msg::CreatePetAns{1, 2, {{SampleDragon(77, u"Cinder")}}}, 8),
    });
}

// The entry layouts the client reads byte by byte.
TEST(TownServiceMessages, EntryLayouts)
{
    // After the 4-byte count come two 32-bit values, the float 1.0 as 00 00 80 3F, two 16-bit
    // values, two single bytes and two bytes of padding: 20 bytes for an entry.
    const std::vector<std::uint8_t> gathering =
        Encode(Msg::GatheringNotDone{{{0x04030201, 0x08070605, 1.0f, 0x0A09, 0x0C0B, 0x0D, 1}}});
    EXPECT_EQ(gathering, (std::vector<std::uint8_t>{1, 0, 0,    0,    1, 2,  3,  4,  5,    6, 7, 8,
                                                    0, 0, 0x80, 0x3F, 9, 10, 11, 12, 0x0D, 1, 0, 0}));
    // This entry has one single byte where a gathering has two, so it takes three bytes of padding
    // to reach the same 20 bytes.
    const std::vector<std::uint8_t> activity =
        Encode(Msg::FreeActivitiesNotDone{{{0x04030201, 0x08070605, 0.0f, 0x0A09, 0x0C0B, 1}}});
    EXPECT_EQ(activity,
              (std::vector<std::uint8_t>{1, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 9, 10, 11, 12, 1, 0, 0, 0}));
    // Making time before price.
    const std::vector<std::uint8_t> recipes = Encode(Msg::RequestItemOrderAns{{}, 0, {{7, 100, 60000, 2, {{104, 3}}}}});
    // The first eight bytes are the empty inventory's count and the gold. The recipe count 1
    // follows, then id 7, 60000 as 60 EA 00 00, and price 100. The byte 2 is padded to four before
    // the ingredient count and the pair 104, 3.
    EXPECT_EQ(recipes,
              (std::vector<std::uint8_t>{0,   0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 7,   0, 0, 0, 0x60, 0xEA, 0, 0,
                                         100, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 104, 0, 0, 0, 3,    0,    0, 0}));
    // The purchase is one whole slot record.
    EXPECT_EQ(Encode(Msg::BuyItemAcceptReq{{24, 0, 2, 0xFFFFFFFF, 0, 0}}).size(), InvenSlot::kWireSize);
    // The reply is a bare cure record, with no count or flag in front of it.
    EXPECT_EQ(Encode(Msg::LeaveHospitalNotCured{}).size(), CureState::kWireSize);
}

} // namespace
} // namespace Lumra
