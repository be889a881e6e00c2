// The enhancement window against the real server half: the preview, the
// three-second bar, the request that leaves once at its end, and the reply
// reaching the player model, the server's memory and the user database.

#include "client/town/tests/ShopDialogFixture.h"

#include "gamedata/ReplyCodes.h"
#include "gamedata/messages/LooksMessages.h"

namespace Lumra::ShopDialogTest {
namespace {

using TestKit::cScopedGameRandom;
using TestKit::cScriptedRandom;

constexpr std::uint32_t kStaff = 1;       // a weapon, max level 10
constexpr std::uint32_t kWhetstone = 173; // the enhancement material
constexpr std::uint32_t kTunic = 14;      // a costume: no weapon, not listed

class ItemEnhancementTest : public ShopDialogRoadTest {
protected:
    // Opens the window and picks the item: a first click selects its row,
    // a second shows the preview.
    void Preview(std::uint32_t itemId)
    {
        ASSERT_TRUE(Shop()->OpenEnhancement());
        Frame();
        const RowSpot row = Spot(Enhancement().InventoryList(), itemId);
        Click(row);
        Click(row);
    }
    std::string StoredLevel(const InvenSlot& slot)
    {
        return Stored("select current_lev from item_slot where user_id = " + std::to_string(account) +
                      " and id = " + std::to_string(slot.item_id) + " and slot_idx = " + std::to_string(slot.slot_idx) +
                      " and inven_idx = " + std::to_string(slot.inven_idx));
    }
    std::uint16_t ClientLevel(const InvenSlot& slot)
    {
        InvenSlot held;
        return player.GetItemInfo(slot.item_id, slot.slot_idx, slot.inven_idx, held) ? held.current_lev : 0xFFFF;
    }
    // Enhance pressed; the bar runs out in 20 ms frames.
    void RunBar()
    {
        Click(Enhancement().EnhanceButton());
        ASSERT_EQ(Enhancement().GetMode(), cItemEnhancement::kModeProgress);
        for (int i = 0; i < 200 && Enhancement().GetMode() == cItemEnhancement::kModeProgress; ++i) {
            Frame();
        }
    }
};

TEST_F(ItemEnhancementTest, PreviewShowsTheStepAndOnlyWeaponsCanBePicked)
{
    const InvenSlot staff = Give(kStaff, 1, 3);
    Give(kWhetstone, 9);
    Give(kTunic);
    Preview(kStaff);

    cItemEnhancement& dialog = Enhancement();
    EXPECT_EQ(dialog.Selection(), staff);
    EXPECT_EQ(dialog.MaterialId(), kWhetstone);
    EXPECT_EQ(dialog.MaterialCount(), 4u); // level 3 -> 4 takes L + 1 pieces
    for (cStaticText* icon : {&dialog.ItemIcon(), &dialog.MaterialIcon(), &dialog.ResultIcon()}) {
        EXPECT_TRUE(icon->IsVisible());
        EXPECT_TRUE(icon->IsEnable());
        EXPECT_GT(icon->GetImageCount(), 0);
    }
    EXPECT_TRUE(dialog.LevelLabel().IsVisible());
    EXPECT_TRUE(dialog.NextLevelLabel().IsVisible());
    // "x4" on its own plate at the material's foot, not across the picture.
    EXPECT_TRUE(dialog.MaterialCountLabel().IsVisible());
    EXPECT_FALSE(dialog.MaterialCountLabel().IsEmpty());
    EXPECT_TRUE(dialog.MaterialIcon().IsEmpty());
    EXPECT_TRUE(dialog.EnhanceButton().IsEnable());
    // The keeper was asked to comment (the game data's comment is empty).
    EXPECT_FALSE(Shop()->comment.said.empty());

    // Mask 1: weapons only; the costume's row cannot be picked.
    EXPECT_FALSE(RowOf(dialog.InventoryList(), kTunic).IsEnable());
    EXPECT_FALSE(RowOf(dialog.InventoryList(), kWhetstone).IsEnable());
    EXPECT_TRUE(RowOf(dialog.InventoryList(), kStaff).IsEnable());
    EXPECT_EQ(CountSent(kPacketEnhanceItemReq), 0u);
}

TEST_F(ItemEnhancementTest, MissingMaterialDimsTheMaterialAndDisablesEnhance)
{
    Give(kStaff, 1, 2);
    Give(kWhetstone, 2); // a step from level 2 takes three
    Preview(kStaff);

    cItemEnhancement& dialog = Enhancement();
    EXPECT_TRUE(dialog.ItemIcon().IsVisible());
    EXPECT_TRUE(dialog.MaterialIcon().IsVisible());
    EXPECT_TRUE(dialog.ResultIcon().IsVisible());
    EXPECT_FALSE(dialog.MaterialIcon().IsEnable());
    EXPECT_FALSE(dialog.EnhanceButton().IsEnable());
    Click(dialog.EnhanceButton());
    Frames(200);
    EXPECT_EQ(dialog.GetMode(), cItemEnhancement::kModeSelect);
    EXPECT_EQ(CountSent(kPacketEnhanceItemReq), 0u);
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(ItemEnhancementTest, RequestLeavesOnceWhenTheBarIsFull)
{
    const InvenSlot staff = Give(kStaff);
    Give(kWhetstone, 5);
    Preview(kStaff);
    cItemEnhancement& dialog = Enhancement();
    Click(dialog.EnhanceButton());
    ASSERT_EQ(dialog.GetMode(), cItemEnhancement::kModeProgress);
    EXPECT_TRUE(dialog.Overlay().IsVisible());
    EXPECT_TRUE(dialog.ProgressBar().IsVisible());
    EXPECT_FALSE(dialog.EnhanceButton().IsVisible());
    EXPECT_FALSE(dialog.CancelButton().IsVisible());
    serverHeld = true;

    // The bar started at the click's frame; 2999 ms later it is not full.
    Frame({}, 1000);
    EXPECT_NEAR(dialog.ProgressBar().GetValue(), 1000.0f / 3000.0f, 0.01f);
    Frame({}, 1999);
    EXPECT_EQ(CountSent(kPacketEnhanceItemReq), 0u);
    EXPECT_EQ(dialog.GetMode(), cItemEnhancement::kModeProgress);
    Frame({}, 1);
    ASSERT_EQ(CountSent(kPacketEnhanceItemReq), 1u);
    EXPECT_EQ(dialog.GetMode(), cItemEnhancement::kModeSent);
    EXPECT_TRUE(dialog.IsWaiting());
    const auto request = LastSent<Msg::EnhanceItemReq>();
    EXPECT_EQ(request, (Msg::EnhanceItemReq{kStaff, staff.slot_idx, staff.inven_idx, kWhetstone, 1}));

    // Waiting: no second request however long the answer takes.
    Frame({}, 5000);
    Frame({}, 5000);
    EXPECT_EQ(CountSent(kPacketEnhanceItemReq), 1u);
    EXPECT_EQ(dialog.GetMode(), cItemEnhancement::kModeSent);
}

TEST_F(ItemEnhancementTest, OutcomesReachThePlayerModelAndTheDatabase)
{
    struct Case {
        const char* name;
        std::vector<int> draws; // the server's: success on 0 mod 3, then lost on 1 mod 2
        int text;
        std::uint16_t level; // after the step; 0xFFFF: the item is gone
    };
    const Case cases[] = {
        {"succeeded", {0}, 34, 1},
        {"failed, kept", {1, 4}, 33, 0},
        {"failed, lost", {2, 7}, 32, 0xFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const InvenSlot staff = Give(kStaff);
        Give(kWhetstone, 3);
        const std::uint32_t whetstones = Held(kWhetstone);
        presenter.shown.clear();
        Preview(kStaff);
        cScriptedRandom rng(c.draws);
        cScopedGameRandom scoped(rng);
        RunBar();
        Frames(3);

        ASSERT_EQ(presenter.shown.size(), 1u);
        EXPECT_EQ(presenter.shown[0], Text(std::uint32_t(c.text)));
        cItemEnhancement& dialog = Enhancement();
        EXPECT_EQ(dialog.GetMode(), cItemEnhancement::kModeSelect);
        EXPECT_FALSE(dialog.IsWaiting());
        EXPECT_FALSE(dialog.Overlay().IsVisible());
        EXPECT_FALSE(dialog.ProgressBar().IsVisible());
        EXPECT_TRUE(dialog.CancelButton().IsVisible());
        EXPECT_FALSE(dialog.EnhanceButton().IsEnable());
        EXPECT_EQ(dialog.Selection().item_id, 0u);

        // One whetstone spent, everywhere.
        EXPECT_EQ(Held(kWhetstone), whetstones - 1);
        EXPECT_EQ(HeldOnServer(kWhetstone), whetstones - 1);
        EXPECT_EQ(player.GetPlayerInfo().inventory, session->GetUser()->GetPlayerInfo().inventory);
        EXPECT_EQ(ClientLevel(staff), c.level);
        EXPECT_EQ(StoredLevel(staff), c.level == 0xFFFF ? std::string() : std::to_string(c.level));
        // The list shows the new bag.
        bool listed = false;
        for (const StandCell& cell : dialog.InventoryList().Cells()) {
            if (cell.slot.item_id == kStaff && cell.slot.slot_idx == staff.slot_idx &&
                cell.slot.inven_idx == staff.inven_idx) {
                listed = true;
                EXPECT_EQ(cell.slot.current_lev, c.level);
            }
        }
        EXPECT_EQ(listed, c.level != 0xFFFF);
        // Next round starts clean.
        session->GetUser()->PopItem(kStaff, Held(kStaff));
        session->GetUser()->PopItem(kWhetstone, Held(kWhetstone));
        SyncBag();
        Click(dialog.CancelButton());
    }
}

TEST_F(ItemEnhancementTest, RefusalsShowTheirTextAndReturnToChoosing)
{
    struct Case {
        std::uint32_t code;
        int text; // 0: nothing shown
    };
    const Case cases[] = {
        {eBRPE_INVALID_VALUE, 7}, {eBRPE_PROCESS_ERROR, 11}, {eBRPE_ITEM_EQUIPPED, 56}, {eBRPE_NOT_ENOUGH_GOLD, 0}};
    Give(kStaff);
    Give(kWhetstone, 20);
    serverHeld = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        presenter.shown.clear();
        Preview(kStaff);
        RunBar();
        ASSERT_EQ(Enhancement().GetMode(), cItemEnhancement::kModeSent);
        cStdPacket reply(kPacketEnhanceItemAns);
        reply.WriteU8(0).WriteU32(c.code);
        Deliver(reply);
        Frame();
        if (c.text == 0) {
            EXPECT_TRUE(presenter.shown.empty());
        } else {
            ASSERT_EQ(presenter.shown.size(), 1u);
            EXPECT_EQ(presenter.shown[0], Text(std::uint32_t(c.text)));
        }
        EXPECT_EQ(Enhancement().GetMode(), cItemEnhancement::kModeSelect);
        EXPECT_TRUE(Enhancement().CancelButton().IsVisible());
        // Nothing was spent.
        EXPECT_EQ(Held(kWhetstone), 20u);
    }
}

TEST_F(ItemEnhancementTest, FailedStepWithoutTheLostByteKeepsTheItem)
{
    const InvenSlot staff = Give(kStaff);
    Give(kWhetstone, 3);
    serverHeld = true;
    Preview(kStaff);
    RunBar();
    cStdPacket reply(kPacketEnhanceItemAns);
    reply.WriteU8(1).WriteU8(0);
    Msg::WriteInventory(reply, session->GetUser()->GetPlayerInfo().inventory);
    Deliver(reply);
    Frame();
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], Text(33));
    EXPECT_EQ(ClientLevel(staff), 0);
}

TEST_F(ItemEnhancementTest, CancelClosesOnlyWhileChoosing)
{
    Give(kStaff);
    Give(kWhetstone, 3);
    Preview(kStaff);
    Click(Enhancement().EnhanceButton());
    // The buttons are hidden while the bar runs: a click where cancel was does nothing.
    Click(Enhancement().CancelButton());
    EXPECT_FALSE(Enhancement().Closed());
    serverHeld = true;
    Frame({}, 3000);
    cStdPacket reply(kPacketEnhanceItemAns);
    reply.WriteU8(0).WriteU32(eBRPE_PROCESS_ERROR);
    Deliver(reply);
    Frame();
    Click(Enhancement().CancelButton());
    EXPECT_TRUE(Enhancement().Closed());
    EXPECT_EQ(Shop()->open, cDialogShop::kNone);
    EXPECT_FALSE(Enhancement().IsShown());
}

TEST_F(ItemEnhancementTest, TopLevelItemHasNoStep)
{
    Give(kStaff, 1, 10);
    Give(kWhetstone, 30);
    ASSERT_TRUE(Shop()->OpenEnhancement());
    Frame();
    // The list itself refuses an item at its top level.
    EXPECT_FALSE(RowOf(Enhancement().InventoryList(), kStaff).IsEnable());
}

} // namespace
} // namespace Lumra::ShopDialogTest
