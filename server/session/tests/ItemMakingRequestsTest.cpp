/*
 * Tests making items in the shops: ordering for gold and materials, receiving the finished item,
 * and learning recipes from order sheets. A fake clock carries an order through its making time,
 * and Advance has the user update the orders after each step. Refused or failed requests must
 * leave the inventory, the gold and the stored orders as they were, and the delivery of an item
 * and the removal of its order happen together or not at all. OrderSheets adds sheets to the game
 * data on top of the same fixture.
 */
#include "framework/GameRandom.h"
#include "framework/testkit/FakeClock.h"
#include "gamedata/GameDraws.h"
#include "gamedata/messages/ItemMakingMessages.h"
#include "server/session/tests/TownServiceFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace Lumra {
namespace {

// Marks an inventory slot without a dye colour.
constexpr std::uint32_t kMakingUndyed = 0xFFFFFFFF;
constexpr std::uint32_t kSword = 2; // smithy: 200 gold, 3 copper ore, one minute
constexpr std::uint32_t kMakingOre = 104;
constexpr std::uint32_t kGloves = 20; // tailor: a dyeable costume, 2 marsh reeds, one minute
constexpr std::uint32_t kReed = 108;
// Milliseconds, as Advance takes them.
constexpr std::uint32_t kMinute = 60000;

class ItemMakingRequests : public TestKit::cTownServiceTest {
protected:
    void SetUp() override
    {
        cTownServiceTest::SetUp();
        clock.emplace();
        // A fixed seed makes the random draws, such as the costume's colour, the same in each run.
        SeedGameRandom(11);
    }
    void TearDown() override
    {
        clock.reset();
        cTownServiceTest::TearDown();
    }

    // A request names a recipe by its position in the shop's list, not by item id, so the position
    // is looked up at run time. ADD_FAILURE is used because a fatal assertion cannot stand in a
    // function that returns a value.
    int Selection(std::uint32_t kind, std::uint32_t itemId)
    {
        std::vector<MakingItemInfo> list;
        EXPECT_TRUE(user->GetShopMakingList(kind, list));
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].item_id == itemId) {
                return static_cast<int>(i);
            }
        }
        ADD_FAILURE() << "no recipe for " << itemId;
        return 0;
    }
    void Give(std::uint32_t itemId, std::uint16_t count)
    {
        ASSERT_TRUE(user->PushItem({itemId, 0, count, kMakingUndyed, 0, 0}));
    }
    // Shop kind 1 is the smithy and 2 the tailor.
    static cStdPacket Make(std::uint32_t kind, std::int32_t selection, std::int32_t count)
    {
        return Request(Msg::RequestItemMakingReq{kind, selection, 0, count});
    }
    static cStdPacket Receive(std::uint32_t kind, std::uint32_t makingId)
    {
        return Request(Msg::RequestItemReceiveReq{kind, makingId});
    }
    // The tests compare this with an earlier count, so they do not depend on the table being empty
    // at the start.
    long long StoredOrders() { return Count("making_item_state where user_id = " + Key()); }
    // The clock alone does not finish an order; the update brings the orders to the new time
    // before the next request.
    void Advance(std::uint32_t ms)
    {
        clock->Advance(ms);
        ASSERT_TRUE(user->UpdateRequestItem());
    }

    std::optional<TestKit::cFakeClock> clock;
};

TEST_F(ItemMakingRequests, AnOrderIsPaidMadeInTimeAndReceivedOnce)
{
    const int sword = Selection(1, kSword);
    // Exactly three swords at 200 gold, so the order must leave 0.
    ASSERT_TRUE(SetGold(600));
    Give(kMakingOre, 8);
    const long long orders = StoredOrders();
    // Three swords need 9 ore across the whole inventory: 8 is short.
    ExpectFailure(Make(1, sword, 3), eBRPE_WRONG_STATE);
    // The refused order must not have used up the 8 pieces that were there.
    EXPECT_EQ(HeldCount(kMakingOre), 8u);
    EXPECT_EQ(StoredOrders(), orders);
    Give(kMakingOre, 1);

    const auto ordered = ExpectSuccess<Msg::RequestItemMakingAns>(Make(1, sword, 3));
    EXPECT_EQ(ordered.gold, 0);
    EXPECT_EQ(ordered.inventory, user->GetPlayerInfo().inventory);
    EXPECT_EQ(HeldCount(kMakingOre), 0u);
    EXPECT_EQ(StoredOrders(), orders + 1);
    ExpectMemoryMatchesDatabase();

    // Halfway: out of step with the progress, and the order stays.
    Advance(kMinute / 2);
    // 30000 of 60000 ms gives a progress of 0.5, sent along with the refusal.
    const auto progress =
        ExpectRefusalWith<Msg::RequestItemReceiveNotReady>(Receive(1, ordered.making_id), eBRPE_OUT_OF_STEP);
    EXPECT_NEAR(progress.progress, 0.5f, 0.01f);
    EXPECT_EQ(StoredOrders(), orders + 1);

    Advance(kMinute / 2);
    // Counted before the receipt, since the character may already own swords.
    const std::uint32_t swords = HeldCount(kSword);
    const auto received = ExpectSuccess<Msg::RequestItemReceiveAns>(Receive(1, ordered.making_id));
    EXPECT_EQ(received.inventory, user->GetPlayerInfo().inventory);
    EXPECT_EQ(received.gold, 0);
    EXPECT_EQ(HeldCount(kSword), swords + 3);
    for (const InvenSlot& s : user->GetPlayerInfo().inventory) {
        if (s.item_id == kSword) {
            EXPECT_EQ(s.current_lev, 0);
            EXPECT_EQ(s.dyeing_color, kMakingUndyed);
        }
    }
    EXPECT_EQ(StoredOrders(), orders);
    ExpectMemoryMatchesDatabase();
    // The receipt removed the order, so its id is no longer valid and cannot deliver a second
    // time.
    ExpectFailure(Receive(1, ordered.making_id), eBRPE_INVALID_VALUE);
}

TEST_F(ItemMakingRequests, MakingRefusalsChangeNothing)
{
    const int sword = Selection(1, kSword);
    std::vector<MakingItemInfo> smithy;
    // The list's size is the first selection past its end, used in the table below.
    ASSERT_TRUE(user->GetShopMakingList(1, smithy));
    // One short of two swords at 400 gold, while 6 ore is enough for two. Gold is therefore the
    // only thing missing in the "gold short" row, and a single sword would be affordable in the
    // rows that test other fields.
    ASSERT_TRUE(SetGold(399));
    Give(kMakingOre, 6);
    const PlayerInfo before = user->GetPlayerInfo();
    const long long orders = StoredOrders();
    const struct {
        const char* what;
        cStdPacket request;
        std::uint32_t code;
    } cases[] = {
        {"shop kind 3", Make(3, sword, 1), eBRPE_INVALID_VALUE},
        {"negative selection", Make(1, -1, 1), eBRPE_INVALID_VALUE},
        {"selection past the list", Make(1, static_cast<std::int32_t>(smithy.size()), 1), eBRPE_INVALID_VALUE},
        {"count 0", Make(1, sword, 0), eBRPE_INVALID_VALUE},
        {"gold short", Make(1, sword, 2), eBRPE_WRONG_STATE},
        // 0x55555556 x 3 ore wraps to 2 in 32 bits.
        {"count that wraps the need", Make(1, sword, 0x55555556), eBRPE_WRONG_STATE},
        {"short body",
         [] {
             cStdPacket p(Msg::RequestItemMakingReq::kId);
             // Writes three of the four fields; the count is missing.
             p.WriteU32(1).WriteU32(0).WriteU32(0);
             return p;
         }(),
         eBRPE_INVALID_VALUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectFailure(c.request, c.code);
        // Checked after each row, so a change is reported under the case that made it.
        EXPECT_EQ(user->GetPlayerInfo(), before);
        EXPECT_EQ(StoredOrders(), orders);
    }
    ExpectMemoryMatchesDatabase();
}

TEST_F(ItemMakingRequests, AMadeDyeableCostumeComesDyedOrNotAtAll)
{
    const int gloves = Selection(2, kGloves);
    ASSERT_TRUE(SetGold(1000));
    // Enough for two orders of 2 reeds each.
    Give(kReed, 4);
    const auto first = ExpectSuccess<Msg::RequestItemMakingAns>(Make(2, gloves, 1));
    // Two separate orders: the first is received while colours are open, the second after they
    // have been removed.
    const auto second = ExpectSuccess<Msg::RequestItemMakingAns>(Make(2, gloves, 1));
    Advance(kMinute);

    ExpectSuccess<Msg::RequestItemReceiveAns>(Receive(2, first.making_id));
    // The colour is drawn at random, so the test checks that it is among those open at the
    // assistant's level instead of expecting a fixed one.
    std::vector<DyeOption> open;
    ASSERT_TRUE(
        cSingleTone<cGameManager>::GetInstance()->GetCostumeDyeingSet(user->GetAssistantStatus().level, kGloves, open));
    open.pop_back(); // the no-colour entry is never drawn
    // Stays at the undyed value if no gloves are found in the inventory.
    std::uint32_t colour = kMakingUndyed;
    for (const InvenSlot& s : user->GetPlayerInfo().inventory) {
        colour = s.item_id == kGloves ? s.dyeing_color : colour;
    }
    EXPECT_TRUE(std::any_of(open.begin(), open.end(), [&](const DyeOption& o) { return o.color == colour; }))
        << std::hex << colour;
    ExpectMemoryMatchesDatabase();

    // With no colour open the costume is refused and the order kept.
    PatchGameData("delete from costume_dyeing_info where item_id = 20;");
    const long long orders = StoredOrders();
    const std::size_t held = user->GetItemMakingList().size();
    ExpectFailure(Receive(2, second.making_id), eBRPE_PROCESS_ERROR);
    EXPECT_EQ(StoredOrders(), orders);
    // The order must remain in memory as well as in its table.
    EXPECT_EQ(user->GetItemMakingList().size(), held);
    // Still the one pair from the first receipt.
    EXPECT_EQ(HeldCount(kGloves), 1u);
}

TEST_F(ItemMakingRequests, ReceiptWithoutRoomKeepsTheOrder)
{
    ASSERT_TRUE(SetGold(1000));
    Give(kMakingOre, 3);
    const auto order = ExpectSuccess<Msg::RequestItemMakingAns>(Make(1, Selection(1, kSword), 1));
    Advance(kMinute);
    // Fill every free position with a single-position item.
    const auto freePositions =
        static_cast<std::uint16_t>(user->GetPlayerInfo().inven_space_cnt - user->CheckInventorySpaceCount());
    // Free positions are the inventory's size less what CheckInventorySpaceCount returns. Pushing
    // that many of item 1 leaves no room for the sword.
    Give(1, freePositions);
    const PlayerInfo before = user->GetPlayerInfo();
    const long long orders = StoredOrders();
    // The order is finished by now, so the lack of room is what stops the receipt.
    ExpectFailure(Receive(1, order.making_id), eBRPE_INVENTORY_FULL);
    EXPECT_EQ(user->GetPlayerInfo(), before);
    EXPECT_EQ(StoredOrders(), orders);
}

// The order leaves only together with the item's arrival.
TEST_F(ItemMakingRequests, AFailedDeliveryKeepsTheOrder)
{
    ASSERT_TRUE(SetGold(1000));
    Give(kMakingOre, 3);
    const auto order = ExpectSuccess<Msg::RequestItemMakingAns>(Make(1, Selection(1, kSword), 1));
    Advance(kMinute);
    // Created after the ore was given, because from here on an insert into item_slot aborts. The
    // receipt then fails while storing the sword.
    Exec("create trigger refuse_items before insert on item_slot begin select raise(abort, 'refused'); end;");
    const PlayerInfo before = user->GetPlayerInfo();
    // A copy of the orders in memory, since the removal there must be held back along with the one
    // in the database.
    const std::vector<ItemMakingState> making = user->GetItemMakingList();
    const long long orders = StoredOrders();
    ExpectFailure(Receive(1, order.making_id), eBRPE_PROCESS_ERROR);
    EXPECT_EQ(user->GetPlayerInfo(), before);
    EXPECT_EQ(user->GetItemMakingList(), making);
    EXPECT_EQ(StoredOrders(), orders);
    Exec("drop trigger refuse_items;");
    // The same order can be received once the trigger is gone, so the failure left it usable.
    ExpectSuccess<Msg::RequestItemReceiveAns>(Receive(1, order.making_id));
    // `orders` was counted with this order already placed, hence one fewer.
    EXPECT_EQ(StoredOrders(), orders - 1);
    ExpectMemoryMatchesDatabase();
}

// Sheet 900 (smithy) teaches recipe 30, sheet 901 teaches it too, sheet 902
// teaches nothing, sheet 903 is a kitchen sheet.
class OrderSheets : public ItemMakingRequests {
protected:
    void SetUp() override
    {
        ItemMakingRequests::SetUp();
        // Each sheet is a clone of item 101, so the columns not named here stay valid.
        // last_insert_rowid() refers to the row just inserted, so each update must directly follow
        // its insert. Attribute 16 makes a smithy sheet and 64 a kitchen sheet. Lowering level_min
        // to 1 keeps the assistant's level from hiding recipe 30.
        PatchGameData("insert into item select * from item where id = 101;"
                      "update item set id = 900, attribute = 16 where rowid = last_insert_rowid();"
                      "insert into item select * from item where id = 101;"
                      "update item set id = 901, attribute = 16 where rowid = last_insert_rowid();"
                      "insert into item select * from item where id = 101;"
                      "update item set id = 902, attribute = 16 where rowid = last_insert_rowid();"
                      "insert into item select * from item where id = 101;"
                      "update item set id = 903, attribute = 64 where rowid = last_insert_rowid();"
                      "insert into order_item_set values (900, 30), (901, 30), (903, 218);"
                      "update making_item_info set level_min = 1 where item_id = 30;");
        // Handed out after the patch, because these items do not exist before it.
        for (std::uint32_t sheet : {900u, 901u, 902u, 903u}) {
            Give(sheet, 1);
        }
    }
    // Returns a default slot if the sheet is not held.
    InvenSlot Sheet(std::uint32_t id)
    {
        for (const InvenSlot& s : user->GetPlayerInfo().inventory) {
            if (s.item_id == id) {
                return s;
            }
        }
        return {};
    }
    // The position is read when the packet is built, so the sheet must be held at that time and
    // must not move before the packet is sent.
    cStdPacket Order(std::uint32_t kind, std::uint32_t sheet)
    {
        const InvenSlot at = Sheet(sheet);
        return Request(Msg::RequestItemOrderReq{kind, sheet, at.slot_idx, at.inven_idx});
    }
    // Counts the stored entries for one recipe: 0 while unknown, and 1 after it is learned, even
    // when a second sheet is tried.
    long long Known(std::uint32_t itemId)
    {
        return Count("pc_making_item_list where user_id = " + Key() + " and item_id = " + std::to_string(itemId));
    }
};

TEST_F(OrderSheets, ASheetTeachesItsRecipesOnce)
{
    const PlayerInfo before = user->GetPlayerInfo();
    // The packets are all built before the first is sent. Their positions stay right because a
    // refusal leaves the inventory unchanged, which the loop checks each time.
    const struct {
        const char* what;
        cStdPacket request;
        std::uint32_t code;
    } refused[] = {
        {"smithy sheet at the tailor", Order(2, 900), eBRPE_INVALID_VALUE},
        {"kitchen sheet at the smithy", Order(1, 903), eBRPE_INVALID_VALUE},
        {"no such item", Request(Msg::RequestItemOrderReq{1, 999999, 0, 0}), eBRPE_INVALID_VALUE},
        {"a weapon, not a sheet", Request(Msg::RequestItemOrderReq{1, kSword, 0, 0}), eBRPE_INVALID_VALUE},
        {"sheet that teaches nothing", Order(1, 902), eBRPE_NOTHING_TO_DO},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        ExpectFailure(c.request, c.code);
        EXPECT_EQ(user->GetPlayerInfo(), before);
    }
    EXPECT_EQ(Known(30), 0);

    const auto answer = ExpectSuccess<Msg::RequestItemOrderAns>(Order(1, 900));
    // Learning uses up the sheet.
    EXPECT_EQ(HeldCount(900), 0u);
    EXPECT_EQ(answer.inventory, user->GetPlayerInfo().inventory);
    EXPECT_EQ(answer.gold, user->GetPlayerInfo().gold);
    std::vector<MakingItemInfo> smithy;
    ASSERT_TRUE(user->GetShopMakingList(1, smithy));
    // The answer carries the smithy's whole recipe list, not just the recipe that was added.
    EXPECT_EQ(answer.recipes, smithy);
    EXPECT_TRUE(std::any_of(smithy.begin(), smithy.end(), [](const MakingItemInfo& m) { return m.item_id == 30; }));
    EXPECT_EQ(Known(30), 1);
    ExpectMemoryMatchesDatabase();

    // Another sheet with nothing new is kept.
    ExpectFailure(Order(1, 901), eBRPE_NOTHING_TO_DO);
    EXPECT_EQ(HeldCount(901), 1u);
    EXPECT_EQ(Known(30), 1);
}

TEST_F(OrderSheets, ASheetNotWhereTheRequestSaysIsKept)
{
    InvenSlot at = Sheet(900);
    // Only this local copy is shifted: the request names a held sheet with the right slot_idx but
    // a position one too far.
    at.inven_idx += 1;
    const PlayerInfo before = user->GetPlayerInfo();
    ExpectFailure(Request(Msg::RequestItemOrderReq{1, 900, at.slot_idx, at.inven_idx}), eBRPE_PROCESS_ERROR);
    EXPECT_EQ(user->GetPlayerInfo(), before);
    EXPECT_EQ(Known(30), 0);
    std::vector<MakingItemInfo> smithy;
    ASSERT_TRUE(user->GetShopMakingList(1, smithy));
    // The recipe must be missing from the shop's list as well as from the table.
    EXPECT_FALSE(std::any_of(smithy.begin(), smithy.end(), [](const MakingItemInfo& m) { return m.item_id == 30; }));
    ExpectMemoryMatchesDatabase();
}

} // namespace
} // namespace Lumra
