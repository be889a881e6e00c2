// Enhancement, looks, shop and lottery messages written and read back; a request
// cut short is refused, never read with its missing fields as zero.
#include "gamedata/messages/LooksMessages.h"
#include "gamedata/messages/MoneyShopMessages.h"
#include "gamedata/testkit/MessageSamples.h"
#include "gamedata/testkit/MessageTestKit.h"

#include <gtest/gtest.h>

namespace Lumra {
namespace {

using namespace MessageTest;

InvenSlot Item(std::uint32_t id, std::uint16_t count)
{
    // The four bytes of the last value all differ, so a wrong byte order cannot pass the
    // comparison.
    return SampleItem(id, count, 0xFF102030);
}

CostumeSlot Worn(std::uint32_t id)
{
    // The negative value would not compare equal if its field lost its sign on the way.
    return {id, 1, 2, -3, 4, 5, 1};
}

TEST(LooksMessages, RoundTrip)
{
    AssistantStatus status;
    status.level = 7;
    status.max_hp = -2;
    // Includes an entry with id 0 and count 0, which must be kept in its place and not dropped.
    const std::vector<InvenSlot> inventory{Item(1, 1), Item(0, 0), Item(173, 99)};
    // The last argument of CountTooLarge is the byte offset of the count in the body. The dyed
    // costume's equipment count is at 8: an empty inventory's 4-byte count, then the 4-byte
    // balance.
    RunCases({
        RoundTrip("enhance", Msg::EnhanceItemReq{1, 2, 3, 173, 4}),
        RoundTrip("enhanced", Msg::EnhanceItemAns{1, inventory, 0}),
        RoundTrip("failed, destroyed", Msg::EnhanceItemAns{0, inventory, 1}),
        RoundTrip("failed, kept", Msg::EnhanceItemAns{0, {}, 0}),
        RoundTrip("wear", Msg::SetAssistantCostumeReq{1, 0, 14, 0, 3, 1}),
        RoundTrip("worn", Msg::SetAssistantCostumeAns{status}),
        RoundTrip("dye costume", Msg::DyeCostumeReq{6, Item(14, 1)}),
        RoundTrip("dyed costume", Msg::DyeCostumeAns{inventory, -5, std::vector<CostumeSlot>(9, Worn(14)), 0xFF00FF00}),
        RoundTrip("dye hair", Msg::DyeHairReq{1, 2, 3}),
        RoundTrip("dyed hair", Msg::DyeHairAns{inventory, 50, 0xFFFFFFFF}),
        RoundTrip("hairstyle", Msg::ChangingHairstyleReq{1, 4}),
        RoundTrip("new hairstyle", Msg::ChangingHairstyleAns{inventory, 50, 3}),
        CountTooLarge("enhanced inventory", Msg::EnhanceItemAns{1, inventory, 0}, 1),
        CountTooLarge("dyed costume inventory", Msg::DyeCostumeAns{inventory, 1, {Worn(1)}, 2}, 0),
        CountTooLarge("dyed costume equipment", Msg::DyeCostumeAns{{}, 1, {Worn(1)}, 2}, 8),
    });
}

TEST(LooksMessages, TornRequestsAreRefused)
{
    // A torn field marks the body short.
    cStdPacket hair = PacketWithBody(kPacketDyeHairReq, {5, 0, 0, 0, 9, 0, 1, 2});
    Msg::DyeHairReq dye{7, 7, 7};
    EXPECT_FALSE(dye.Read(hair));
    EXPECT_TRUE(hair.IsUnderflowed());

    // The costume record is taken whole or the body is short.
    cStdPacket costume = PacketWithBody(kPacketDyeCostumeReq, {2, 0, 0, 0, 14, 0, 0, 0});
    Msg::DyeCostumeReq dyeCostume;
    EXPECT_FALSE(dyeCostume.Read(costume));
    EXPECT_TRUE(costume.IsUnderflowed());
}

// The lottery reply as a reader that knows the mode it asked for.
template <std::uint32_t Mode> struct LotteryAnsOf : Msg::DrawALotteryAns {
    // The body does not carry the mode, so a reader must have it set before Read to know which
    // prize fields follow.
    LotteryAnsOf() { mode = Mode; }
    // The mode comes from the copied reply here, so the template argument has to match it: 1 for
    // hair, 3 for costume, 4 for egg.
    explicit LotteryAnsOf(const Msg::DrawALotteryAns& ans) : Msg::DrawALotteryAns(ans) {}
};

TEST(MoneyShopMessages, RoundTrip)
{
    const std::vector<DragonHabitat> habitats{{1, 0, 4, 60}, {2, 1, 6, 0}};
    const std::vector<InvenSlot> inventory{Item(14, 1)};
    Msg::DrawALotteryAns hair;
    hair.mode = 1;
    hair.gold = 5;
    hair.cash = -1;
    hair.token = 2;
    hair.hair_id = 3;
    // The other two replies start as copies and so share the money values. Their hair id is
    // cleared because a costume or egg reply does not carry it, and a leftover 3 would not compare
    // equal after reading.
    Msg::DrawALotteryAns costume = hair;
    costume.mode = 3;
    costume.hair_id = 0;
    costume.inventory = inventory;
    costume.costume = {18, 1, 2, 0xFF00FF00};
    Msg::DrawALotteryAns egg = hair;
    egg.mode = 4;
    egg.hair_id = 0;
    egg.dragon = SampleDragon(44, u"R");
    // The habitat count follows two 4-byte balances, at offset 8, while the costume prize begins
    // with its inventory count, at offset 0.
    RunCases({
        RoundTrip("adopt", Msg::AdoptionEggReq{7}),
        RoundTrip("adopted", Msg::AdoptionEggAns{10, 20, SampleDragon(44, u"R")}),
        RoundTrip("buy habitat", Msg::BuyHabitatReq{2}),
        RoundTrip("bought habitat", Msg::BuyHabitatAns{1, 2, habitats}),
        RoundTrip("enlarge", Msg::DragonHabitatAdditionReq{1}),
        RoundTrip("enlarged", Msg::DragonHabitatAdditionAns{1, 2, habitats[1]}),
        RoundTrip("cash shop", Msg::CashPurchaseReq{1}),
        RoundTrip("cash balance", Msg::CashPurchaseAns{-7}),
        RoundTrip("gold shop", Msg::CashExchangeReq{1}),
        RoundTrip("gold bought", Msg::CashExchangeAns{10000, 3}),
        RoundTrip("lottery", Msg::DrawALotteryReq{2}),
        RoundTrip("hair prize", LotteryAnsOf<1>(hair)),
        RoundTrip("costume prize", LotteryAnsOf<3>(costume)),
        RoundTrip("egg prize", LotteryAnsOf<4>(egg)),
        CountTooLarge("habitats", Msg::BuyHabitatAns{1, 2, habitats}, 8),
        CountTooLarge("costume prize inventory", LotteryAnsOf<3>(costume), 0),
    });
    // The costume layout: inventory, money, then the 12-byte prize record.
    EXPECT_EQ(Encode(costume).size(), 4 + 20 + 12 + 12u);
    // A hair prize has no inventory count: three 4-byte money values are followed directly by the
    // 2-byte hair id.
    EXPECT_EQ(Encode(hair).size(), 12 + 2u);
}

} // namespace
} // namespace Lumra
