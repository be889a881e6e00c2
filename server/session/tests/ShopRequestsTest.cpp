/*
 * Exercises the shop's buy and sell requests and compares the answer with the character in memory
 * and with the stored rows. A test first sets the money, then sends requests built by Buy or Sell
 * and checks either the typed answer or the failure code. The refusal tests take a Snapshot before
 * their cases and compare with it after each one, so a change is reported at the case that made
 * it. Expected sums rest on the item prices in the game data, and tests that patch a price do so
 * before the first purchase.
 */
#include "gamedata/messages/ShopMessages.h"
#include "server/session/tests/TownServiceFixture.h"

#include <gtest/gtest.h>

namespace Lumra {
namespace {

// The colour a bought item must carry, whatever colour the request asked for.
constexpr std::uint32_t kShopUndyed = 0xFFFFFFFF;
// The prices noted here are the unpatched ones. One test gives the pebble a price of 40 gold and 7
// cash, another sets the ore to 25 gold.
constexpr std::uint32_t kPebble = 103;   // 5 gold, stacks
constexpr std::uint32_t kShopOre = 104;  // 30 gold, stacks
constexpr std::uint32_t kShopDress = 24; // 120 cash, a costume
constexpr std::uint32_t kShopStaff = 1;  // 300 gold, one per position

class ShopRequests : public TestKit::cTownServiceTest {
protected:
    // Level and colour have defaults because few cases care about them. The two position fields
    // are sent as 0.
    static cStdPacket Buy(std::uint32_t itemId, std::uint16_t count, std::uint16_t level = 0,
                          std::uint32_t colour = kShopUndyed)
    {
        return Request(Msg::BuyItemAcceptReq{{itemId, level, count, colour, 0, 0}});
    }
    // Sends the position as well as the item id, since a sale naming the right item at the wrong
    // position is refused.
    static cStdPacket Sell(const InvenSlot& slot, std::uint16_t count)
    {
        return Request(Msg::SellItemAcceptReq{{slot.item_id, 0, count, 0, slot.slot_idx, slot.inven_idx}});
    }
    // Returns a copy of the first slot holding the item, so it still describes the old position
    // after a later change. If the item is missing, the failure is recorded and an empty slot
    // returned, and the test runs on.
    InvenSlot Find(std::uint32_t itemId) const
    {
        for (const InvenSlot& s : user->GetPlayerInfo().inventory) {
            if (s.item_id == itemId) {
                return s;
            }
        }
        ADD_FAILURE() << "item " << itemId << " not held";
        return {};
    }

    // Holds both sides, memory and database, because a refused request could leave one changed and
    // the other not.
    struct Snapshot {
        PlayerInfo player;
        UserInfo account;
        std::vector<InvenSlot> stored;
        std::int32_t gold = 0;
        std::int32_t cash = 0;
    };
    // The values fill Snapshot by position, so their order must follow the order of its fields.
    Snapshot Take()
    {
        return {user->GetPlayerInfo(), user->GetUserInfo(), StoredInventory(), StoredGold(), StoredCash()};
    }
    // Uses EXPECT throughout, so one run reports each part that differs and not just the first.
    void ExpectUnchanged(const Snapshot& before)
    {
        EXPECT_EQ(user->GetPlayerInfo(), before.player);
        EXPECT_EQ(user->GetUserInfo(), before.account);
        EXPECT_EQ(StoredInventory(), before.stored);
        EXPECT_EQ(StoredGold(), before.gold);
        EXPECT_EQ(StoredCash(), before.cash);
    }
};

TEST_F(ShopRequests, BoughtItemsAreNewUndyedAndPaidFor)
{
    ASSERT_TRUE(user->SaveGold(1000));
    ASSERT_TRUE(user->SaveCash(500));
    // The amounts are read back after saving, so the checks below rest on differences and not on
    // what the character held before.
    const std::int32_t gold = user->GetPlayerInfo().gold;
    const std::int32_t cash = user->GetUserInfo().cash;

    // A level and colour in the request are not the buyer's to choose.
    const auto ore = ExpectSuccess<Msg::BuyItemAcceptAns>(Buy(kShopOre, 3, 9, 0x00FF00));
    // 3 x 30 = 90 gold. The ore has no cash price, so the cash stays as it was.
    EXPECT_EQ(ore.gold, gold - 90);
    EXPECT_EQ(ore.cash, cash);
    EXPECT_EQ(ore.inventory, user->GetPlayerInfo().inventory);
    const InvenSlot held = Find(kShopOre);
    EXPECT_EQ(held.count, 3);
    EXPECT_EQ(held.current_lev, 0);
    EXPECT_EQ(held.dyeing_color, kShopUndyed);
    ExpectMemoryMatchesDatabase();

    // 2 x 120 = 240 cash. The gold is still 90 below the start, from the ore bought above.
    const auto dress = ExpectSuccess<Msg::BuyItemAcceptAns>(Buy(kShopDress, 2, 1, 5));
    EXPECT_EQ(dress.gold, gold - 90);
    EXPECT_EQ(dress.cash, cash - 240);
    EXPECT_EQ(HeldCount(kShopDress), 2u);
    EXPECT_EQ(Find(kShopDress).dyeing_color, kShopUndyed);
    EXPECT_EQ(dress.inventory, user->GetPlayerInfo().inventory);
    ExpectMemoryMatchesDatabase();
}

TEST_F(ShopRequests, ItemPricedInGoldAndCashTakesBoth)
{
    // Gives one item both prices: two of them cost 2 x 40 = 80 gold and 2 x 7 = 14 cash.
    PatchGameData("update item set gold = 40, cash = 7 where id = 103;");
    ASSERT_TRUE(user->SaveGold(200));
    ASSERT_TRUE(user->SaveCash(100));
    const std::int32_t gold = user->GetPlayerInfo().gold;
    const std::int32_t cash = user->GetUserInfo().cash;
    const auto answer = ExpectSuccess<Msg::BuyItemAcceptAns>(Buy(kPebble, 2));
    EXPECT_EQ(answer.gold, gold - 80);
    EXPECT_EQ(answer.cash, cash - 14);
    ExpectMemoryMatchesDatabase();
}

TEST_F(ShopRequests, PurchasesThatCannotBePaidOrHeldChangeNothing)
{
    // 2147483647 is the largest signed 32-bit amount, so two pieces of item 2 already cost more
    // than any purse can hold.
    PatchGameData("update item set gold = 2147483647 where id = 2; update item set gold = 65537 where id = 3;");
    ASSERT_TRUE(SetGold(300)); // exactly one staff
    ASSERT_TRUE(SetCash(100));
    // Staffs do not stack, so one more than this number needs a position the inventory does not
    // have.
    const auto freePositions =
        static_cast<std::uint16_t>(user->GetPlayerInfo().inven_space_cnt - user->CheckInventorySpaceCount());
    const Snapshot before = Take();
    // The money covers one staff at 300 gold but no dress at 120 cash. The last case lacks both
    // gold and space and expects the gold code, which pins the order of the two checks.
    const struct {
        const char* what;
        cStdPacket request;
        std::uint32_t code;
    } cases[] = {
        {"no such item", Buy(999999, 1), eBRPE_PROCESS_ERROR},
        {"two staffs for the gold of one", Buy(kShopStaff, 2), eBRPE_NOT_ENOUGH_GOLD},
        {"count 0 still needs one item's price", Buy(7, 0), eBRPE_NOT_ENOUGH_GOLD},
        {"cash short", Buy(kShopDress, 1), eBRPE_NOT_ENOUGH_CASH},
        {"count 0 of a dear costume", Buy(kShopDress, 0), eBRPE_NOT_ENOUGH_CASH},
        // 65535 x 65537 does not fit in 32 bits: refused, not wrapped to a small price.
        {"total beyond 32 bits", Buy(3, 65535), eBRPE_NOT_ENOUGH_GOLD},
        {"unit price at the top", Buy(2, 2), eBRPE_NOT_ENOUGH_GOLD},
        {"more staffs than positions", Buy(kShopStaff, static_cast<std::uint16_t>(freePositions + 1)),
         eBRPE_NOT_ENOUGH_GOLD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectFailure(c.request, c.code);
        ExpectUnchanged(before);
    }
    // With money enough, the space check decides.
    ASSERT_TRUE(user->SaveGold(1000000));
    // The gold has just changed, so the earlier snapshot no longer fits.
    const Snapshot rich = Take();
    ExpectFailure(Buy(kShopStaff, static_cast<std::uint16_t>(freePositions + 1)), eBRPE_INVENTORY_FULL);
    ExpectUnchanged(rich);
    // A body shorter than one slot record.
    cStdPacket shortBody(Msg::BuyItemAcceptReq::kId);
    // These 8 bytes hold item id, level and count, and the colour and position are missing. The
    // gold would pay for this staff, so the refusal comes from the length.
    shortBody.WriteU32(kShopStaff).WriteU16(0).WriteU16(1);
    ExpectFailure(shortBody, eBRPE_INVALID_VALUE);
    ExpectUnchanged(rich);
}

TEST_F(ShopRequests, SalePaysATenthOfTheValueAndAtLeastOneGold)
{
    // At 25 gold a tenth is not a whole number, which shows where the rounding happens: per piece
    // it is 2, so three pay 6, while a tenth of the total 75 would pay 7.
    PatchGameData("update item set gold = 25 where id = 104;");
    ASSERT_TRUE(user->SaveGold(100000));
    ASSERT_TRUE(user->SaveCash(1000));
    for (const cStdPacket& buy : {Buy(kShopOre, 4), Buy(kPebble, 5), Buy(kShopDress, 1)}) {
        ExpectSuccess<Msg::BuyItemAcceptAns>(buy);
    }
    // The dress is worth 120 x 10000 = 1200000 gold, a tenth of which is 120000. The minimum of 1
    // also applies per piece, so three pebbles pay 3.
    const struct {
        std::uint32_t item;
        std::uint16_t count;
        std::int32_t paid;
    } cases[] = {
        {kShopDress, 1, 120000}, // one cash counts 10000 gold
        {kShopOre, 3, 6},        // 25 / 10 = 2
        {kPebble, 3, 3},         // 5 / 10 = 0, raised to 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // Read again in each round, because the sale before it has raised the gold.
        const std::int32_t gold = user->GetPlayerInfo().gold;
        const std::uint32_t held = HeldCount(c.item);
        const auto answer = ExpectSuccess<Msg::SellItemAcceptAns>(Sell(Find(c.item), c.count));
        EXPECT_EQ(answer.gold, gold + c.paid);
        EXPECT_EQ(HeldCount(c.item), held - c.count);
        EXPECT_EQ(answer.inventory, user->GetPlayerInfo().inventory);
        ExpectMemoryMatchesDatabase();
    }
}

TEST_F(ShopRequests, SalesOfWornMissingOrTooFewItemsChangeNothing)
{
    ASSERT_TRUE(user->SaveGold(10000));
    ASSERT_TRUE(user->SaveCash(1000));
    ExpectSuccess<Msg::BuyItemAcceptAns>(Buy(kShopOre, 2));
    ExpectSuccess<Msg::BuyItemAcceptAns>(Buy(kShopDress, 1));
    const InvenSlot ore = Find(kShopOre);
    const InvenSlot dress = Find(kShopDress);
    // Marks the dress as worn by writing the row directly, with the assistant's id and the dress's
    // own position, so that the sale meets a costume in use.
    Exec("insert into costume_equip_info values(" + Key() + ", 0, 0, " + std::to_string(user->GetAssistantInfo().id) +
         ", " + std::to_string(kShopDress) + ", " + std::to_string(dress.slot_idx) + ", " +
         std::to_string(dress.inven_idx) + ", 1, 1);");
    const Snapshot before = Take();
    // Joins the ore's slot index to the dress's inventory index, which names a place where the ore
    // does not lie.
    InvenSlot elsewhere = ore;
    elsewhere.inven_idx = dress.inven_idx;
    // Two ores are held, so selling three must be refused as a whole and not paid for the two that
    // exist.
    const struct {
        const char* what;
        cStdPacket request;
        std::uint32_t code;
    } cases[] = {
        {"worn costume", Sell(dress, 1), eBRPE_ITEM_EQUIPPED},
        {"no such item", Request(Msg::SellItemAcceptReq{{999999, 0, 1, 0, 0, 0}}), eBRPE_PROCESS_ERROR},
        {"more than held", Sell(ore, 3), eBRPE_PROCESS_ERROR},
        {"not at that position", Sell(elsewhere, 1), eBRPE_PROCESS_ERROR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectFailure(c.request, c.code);
        ExpectUnchanged(before);
    }
}

} // namespace
} // namespace Lumra
