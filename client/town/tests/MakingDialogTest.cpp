// The making dialog on the real server half: ordering (materials and gold
// taken on both halves and in the database), the refusals, progress on the
// injected clock, collecting, and closing.

#include "client/town/tests/MakingFixture.h"
#include "client/core/TextEllipsis.h"
#include "ui/testkit/RecordingRenderer.h"

#include <optional>

namespace Lumra::MakingTest {
namespace {

// Drives the workshop's making dialog by clicks, from the main page to the recipes, the confirm
// window and the request, or to the progress page, where finished orders are collected. Most tests
// let the real server half answer and compare the client's player, the server's user and the
// database; the refusal tables feed in replies built by hand instead. Time comes from the
// fixture's clock, which a test sets directly to move an order along. Gold and materials have to
// be in place before a recipe is chosen, because choosing it decides which rows and buttons are
// enabled.
class MakingDialogTest : public cMakingDialogTest<cRecordingRenderer> {
protected:
    // Recipe page, then the recipe's row.
    void ChooseRecipe(std::uint32_t itemId)
    {
        // Works from the main page or from the recipe page itself, so a test can switch recipes
        // without going back. From another page the assertion below stops the helper.
        if (Dialog().GetPage() == cMakingDialog::kPageMain) {
            ClickBar(cMakingDialog::kGroupMain, cMakingDialog::kKeyRecipes);
        }
        ASSERT_EQ(Dialog().GetPage(), cMakingDialog::kPageRecipes);
        // A row is found by its place in workshop 1's list, so the item must be on that list.
        ClickRow(Dialog().RecipeList(), std::size_t(RecipeIndex(1, itemId)));
    }
    // Orders `count` swords through the confirm window; the reply arrives.
    void OrderSwords(std::int32_t count)
    {
        ChooseRecipe(kSword);
        // The selection is -1 when a material or the gold is missing. Stopping here points at the
        // cause instead of at a confirm window that did not open.
        ASSERT_GE(Dialog().GetSelectedRecipe(), 0);
        Click(Dialog().MakeButton());
        ASSERT_EQ(Dialog().GetPage(), cMakingDialog::kPageConfirm);
        while (Dialog().QuantityBox().GetValue() < count) {
            const std::int32_t before = Dialog().QuantityBox().GetValue();
            Click(Dialog().QuantityBox().IncreaseButton());
            // Each click has to raise the value. With ore for three swords and a count of 4 the
            // box stays at 3, and this assertion ends what would otherwise be an endless loop.
            ASSERT_GT(Dialog().QuantityBox().GetValue(), before);
        }
        ClickBar(cMakingDialog::kGroupConfirm, cMakingDialog::kKeyConfirm);
        Frames(3);
    }
    // The caller must keep the index within the list. For the sword, row 0 is the ore and row 1
    // the gold.
    bool IngredientEnabled(std::size_t i) { return Dialog().IngredientList().Cells()[i].control->IsEnable(); }
};

TEST_F(MakingDialogTest, OpensOnTheMainPageWithTheFinishedOrdersCounted)
{
    EnterWorkshop();
    EXPECT_EQ(Dialog().GetPage(), cMakingDialog::kPageMain);
    EXPECT_FALSE(Dialog().Closed());
    EXPECT_EQ(Dialog().AlarmText(), u"");
    EXPECT_EQ(manager->ButtonBar()->GetCurrentGroup(), cMakingDialog::kGroupMain);
    EXPECT_EQ(manager->GetReceiver().user, &Dialog());

    // Two finished smithy orders and one of the hospital: the smithy counts two.
    ItemMakingState done;
    done.local_id = 1;
    done.item_id = kSword;
    done.item_cnt = 1;
    done.progress = 1.0f;
    done.is_complete = 1;
    ItemMakingState other = done;
    other.local_id = 4;
    ASSERT_TRUE(player.SetItemMakingList({done, other, done}));
    // The main page was opened before the orders were set. Leaving it and coming back makes it
    // count them anew.
    ClickBar(cMakingDialog::kGroupMain, cMakingDialog::kKeyRecipes);
    Click(Dialog().BackButton());
    EXPECT_EQ(Dialog().GetPage(), cMakingDialog::kPageMain);
    EXPECT_EQ(Dialog().AlarmText(), u"2");
}

TEST_F(MakingDialogTest, AnOrderTakesTheMaterialsAndTheGoldOnBothHalves)
{
    SetGold(1000, 1000);
    Give(kOre, 10);
    EnterWorkshop();
    // Taken beforehand so the test checks for one more order and not for a fixed total.
    const long long orders = StoredOrders();

    ChooseRecipe(kSword);
    // Three ore and the price: every row enabled, the make button too.
    ASSERT_EQ(Dialog().IngredientList().Cells().size(), 2u);
    EXPECT_EQ(Dialog().IngredientList().Cells()[0].slot.item_id, kOre);
    // The row shows the need for one sword, not the ten ore held.
    EXPECT_EQ(Dialog().IngredientList().Cells()[0].slot.count, 3u);
    EXPECT_TRUE(IngredientEnabled(0));
    EXPECT_TRUE(IngredientEnabled(1));
    EXPECT_EQ(Dialog().GetSelectedRecipe(), RecipeIndex(1, kSword));
    EXPECT_TRUE(Dialog().MakeButton().IsEnable());
    EXPECT_EQ(Dialog().LastCaption(), cSingleTone<cGameManager>::GetInstance()->GetItemName(kSword));

    // Ore for 3, gold for 5: the quantity runs from 1 to 3.
    Click(Dialog().MakeButton());
    ASSERT_EQ(Dialog().GetPage(), cMakingDialog::kPageConfirm);
    EXPECT_TRUE(Dialog().ConfirmWindow().IsVisible());
    EXPECT_TRUE(Dialog().DimOverlay().IsVisible());
    EXPECT_EQ(Dialog().QuantityBox().GetValue(), 1);
    // Four clicks from 1 would give 5, but ten ore at three a sword are enough for only three, so
    // the box stops there.
    for (int i = 0; i < 4; ++i) {
        Click(Dialog().QuantityBox().IncreaseButton());
    }
    EXPECT_EQ(Dialog().QuantityBox().GetValue(), 3);
    Click(Dialog().QuantityBox().DecreaseButton());
    ASSERT_EQ(Dialog().QuantityBox().GetValue(), 2);

    // Noted before the confirm click as the lower bound for the order's start time.
    const std::uint32_t ordered = clock.now;
    ClickBar(cMakingDialog::kGroupConfirm, cMakingDialog::kKeyConfirm);
    const auto request = LastSent<Msg::RequestItemMakingReq>();
    EXPECT_EQ(request.shop_kind, 1u);
    // The request names the recipe by its position in the workshop's list; the item id travels in
    // the field called unused. If the list's order differed between the halves, the position would
    // point at another recipe.
    EXPECT_EQ(request.selection, RecipeIndex(1, kSword));
    EXPECT_EQ(request.unused, kSword);
    EXPECT_EQ(request.count, 2);
    Frames(3);

    ASSERT_FALSE(presenter.shown.empty());
    EXPECT_EQ(presenter.shown.back(), Text(41));
    EXPECT_EQ(Dialog().GetResultCode(), 0u);
    EXPECT_EQ(Dialog().GetPage(), cMakingDialog::kPageRecipes);
    EXPECT_FALSE(Dialog().ConfirmWindow().IsVisible());
    // The client, the server and the database agree.
    EXPECT_EQ(player.GetPlayerInfo().gold, 600);
    EXPECT_EQ(session->GetUser()->GetPlayerInfo().gold, 600);
    EXPECT_EQ(StoredGold(), 600);
    EXPECT_EQ(Held(kOre), 4u);
    EXPECT_EQ(StoredHeld(kOre), 4);
    EXPECT_EQ(StoredOrders(), orders + 1);
    ASSERT_EQ(player.GetItemMakingList().size(), 1u);
    const ItemMakingState& order = player.GetItemMakingList()[0];
    EXPECT_EQ(order.local_id, 1u);
    EXPECT_EQ(order.item_id, kSword);
    EXPECT_EQ(order.item_cnt, 2);
    EXPECT_EQ(order.is_complete, 0);
    EXPECT_GE(order.start_clock, ordered);
    // Collecting later names the order by this id, so the client must hold the same one as the
    // server.
    EXPECT_EQ(order.making_id, session->GetUser()->GetItemMakingList().back().making_id);
}

TEST_F(MakingDialogTest, WhatIsMissingKeepsTheMakeButtonDisabled)
{
    // Two ore of three, and gold for the price.
    SetGold(1000, 1000);
    Give(kOre, 2);
    EnterWorkshop();
    ChooseRecipe(kSword);
    EXPECT_FALSE(IngredientEnabled(0));
    EXPECT_TRUE(IngredientEnabled(1));
    // A recipe that can't be made shows its ingredients but is not taken as selected, which is
    // what keeps a second click on its row from going further.
    EXPECT_EQ(Dialog().GetSelectedRecipe(), -1);
    EXPECT_FALSE(Dialog().MakeButton().IsEnable());
    // A second click on the row does nothing either.
    ClickRow(Dialog().RecipeList(), std::size_t(RecipeIndex(1, kSword)));
    EXPECT_EQ(Dialog().GetPage(), cMakingDialog::kPageRecipes);
    EXPECT_EQ(CountSent(kPacketRequestItemMakingReq), 0u);

    // Ore enough, gold short of the price: the gold row is the one disabled.
    Give(kOre, 1);
    // One gold under the sword's price of 200.
    SetGold(199, 199);
    // Clicking the row already shown doesn't help, as seen above. Going to the sling and back
    // makes the dialog weigh the sword against the new ore and gold.
    ClickRow(Dialog().RecipeList(), std::size_t(RecipeIndex(1, kSling)));
    ChooseRecipe(kSword);
    EXPECT_TRUE(IngredientEnabled(0));
    EXPECT_FALSE(IngredientEnabled(1));
    EXPECT_FALSE(Dialog().MakeButton().IsEnable());
}

// The smithy's order sheet (item 32) teaches the Tideglass Sword (item 30):
// once the sword is on a workshop's list the sheet is not made.
TEST_F(MakingDialogTest, AnOrderSheetWhoseItemsAreAllListedCannotBeMade)
{
    constexpr std::uint32_t kMakingSheet = 32, kMakingSheetSword = 30;
    SetGold(1000, 1000);
    EnterWorkshop();
    std::vector<MakingItemInfo> smithy;
    // The list is copied out, extended and set back as a whole; changing the local copy alone
    // would leave the player's list as it was.
    ASSERT_TRUE(player.GetShopMakingList(1, smithy));
    MakingItemInfo sheet;
    sheet.item_id = kMakingSheet;
    sheet.level_min = 1;
    smithy.push_back(sheet);
    ASSERT_TRUE(player.SetShopMakingList(1, smithy));
    ChooseRecipe(kMakingSheet);
    EXPECT_GE(Dialog().GetSelectedRecipe(), 0) << "the sword is on no list yet";
    EXPECT_TRUE(Dialog().MakeButton().IsEnable());

    MakingItemInfo sword;
    sword.item_id = kMakingSheetSword;
    sword.level_min = 1;
    smithy.push_back(sword);
    ASSERT_TRUE(player.SetShopMakingList(1, smithy));
    // Another recipe is chosen in between so that the sheet is judged again, now against the list
    // that holds the sword.
    ClickRow(Dialog().RecipeList(), std::size_t(RecipeIndex(1, kSword)));
    ChooseRecipe(kMakingSheet);
    EXPECT_EQ(Dialog().GetSelectedRecipe(), -1);
    EXPECT_FALSE(Dialog().MakeButton().IsEnable());
    // A second click on the sheet's row must neither open the confirm window nor send a request.
    ClickRow(Dialog().RecipeList(), std::size_t(RecipeIndex(1, kMakingSheet)));
    EXPECT_EQ(Dialog().GetPage(), cMakingDialog::kPageRecipes);
    EXPECT_EQ(CountSent(kPacketRequestItemMakingReq), 0u);
}

TEST_F(MakingDialogTest, TheServersRefusalShowsItsTextAndChangesNothing)
{
    // The client believes it can pay; the server knows better.
    EnterWorkshop();
    // The client holds 1000, while the server and the database hold 100, less than the price of
    // 200. The make button is enabled and the refusal has to come from the server.
    SetGold(1000, 100);
    Give(kOre, 3);
    const long long orders = StoredOrders();
    OrderSwords(1);
    EXPECT_EQ(Dialog().GetResultCode(), std::uint32_t(eBRPE_WRONG_STATE));
    ASSERT_FALSE(presenter.shown.empty());
    EXPECT_EQ(presenter.shown.back(), Text(5));
    EXPECT_EQ(Dialog().GetPage(), cMakingDialog::kPageRecipes);
    EXPECT_FALSE(Dialog().IsWaiting());
    // The client may take materials only once the server has accepted, so after a refusal all
    // three ore are still there on both sides.
    EXPECT_EQ(Held(kOre), 3u);
    EXPECT_EQ(StoredHeld(kOre), 3);
    EXPECT_EQ(StoredGold(), 100);
    EXPECT_EQ(StoredOrders(), orders);
    EXPECT_TRUE(player.GetItemMakingList().empty());
    // The recipe page is open again and takes the next order.
    EXPECT_TRUE(Dialog().RecipeList().IsVisible());
    // The refusal clears the selection, so the recipe must be chosen again before the next order.
    EXPECT_EQ(Dialog().GetSelectedRecipe(), -1);
}

TEST_F(MakingDialogTest, CancellingTheConfirmWindowSendsNothing)
{
    SetGold(1000, 1000);
    Give(kOre, 6);
    EnterWorkshop();
    ChooseRecipe(kSword);
    Click(Dialog().MakeButton());
    ASSERT_EQ(Dialog().GetPage(), cMakingDialog::kPageConfirm);
    ClickBar(cMakingDialog::kGroupConfirm, cMakingDialog::kKeyCancel);
    EXPECT_EQ(Dialog().GetPage(), cMakingDialog::kPageRecipes);
    EXPECT_FALSE(Dialog().DimOverlay().IsVisible());
    // Unlike a refusal, cancelling keeps the recipe selected and the order can be started again at
    // once.
    EXPECT_TRUE(Dialog().MakeButton().IsEnable());
    // The recipe page has no bar. The way back to the main page is the dialog's own back button.
    EXPECT_FALSE(manager->ButtonBar()->IsVisible());
    EXPECT_EQ(CountSent(kPacketRequestItemMakingReq), 0u);
}

TEST_F(MakingDialogTest, ProgressFollowsTheClockAndAFinishedOrderIsCollected)
{
    SetGold(1000, 1000);
    Give(kOre, 6);
    EnterWorkshop();
    OrderSwords(2);
    ASSERT_EQ(player.GetItemMakingList().size(), 1u);
    Click(Dialog().BackButton());
    ASSERT_EQ(Dialog().GetPage(), cMakingDialog::kPageMain);

    ClickBar(cMakingDialog::kGroupMain, cMakingDialog::kKeyProgress);
    ASSERT_EQ(Dialog().GetPage(), cMakingDialog::kPageProgress);
    ASSERT_EQ(Dialog().GetProgressEntryCount(), 1u);
    // An entry takes a click only when its order is finished.
    EXPECT_FALSE(Dialog().ProgressEntry(0).IsEnable());
    EXPECT_EQ(Dialog().ProgressEntryTexts(0).state, Text(218));
    // The name is cut to fit the label.
    std::u16string name = cSingleTone<cGameManager>::GetInstance()->GetItemName(kSword);
    // The expected name goes through the same shortening as the label, so the check holds whether
    // or not the name is longer than the limit.
    EllipsizeText(name, 10);
    EXPECT_EQ(Dialog().ProgressEntryTexts(0).name, name);

    // Half the making time: 50 per cent, still being made.
    const std::uint32_t start = player.GetItemMakingList()[0].start_clock;
    // Set a little short of half the minute, because one more frame runs before the gauge is read
    // and must show exactly 50%.
    clock.now = start + kMinute / 2 - 20;
    Frame();
    EXPECT_EQ(Dialog().ProgressEntryTexts(0).gauge, u"50%");
    EXPECT_FLOAT_EQ(Dialog().ProgressEntry(0).ProgressBar().GetValue(), 0.5f);
    // The count line changes with the state: text 1547 while the order is being made, 1548 once it
    // is finished.
    EXPECT_EQ(Dialog().ProgressEntryTexts(0).count, FormatCountText(Text(1547), 2));

    // Collecting early: the server's time is not up, its ratio wins.
    ASSERT_TRUE(player.SetItemMakingProgress(0, 1.0f));
    Frame();
    ASSERT_TRUE(Dialog().ProgressEntry(0).IsEnable());
    ClickEntry(0);
    ASSERT_EQ(CountSent(kPacketRequestItemReceiveReq), 1u);
    Frames(2);
    ASSERT_FALSE(presenter.shown.empty());
    EXPECT_EQ(presenter.shown.back(), Text(10));
    EXPECT_EQ(Dialog().GetPage(), cMakingDialog::kPageProgress);
    EXPECT_EQ(player.GetItemMakingList()[0].is_complete, 0);
    // The tolerance leaves room for the time that passes in the frames between the click and the
    // reply.
    EXPECT_NEAR(player.GetItemMakingList()[0].progress, 0.5f, 0.01f);
    EXPECT_FALSE(Dialog().ProgressEntry(0).IsEnable());

    // The whole minute: 100 per cent, the entry takes the click.
    clock.now = start + kMinute + 20;
    // Past the full minute by now, so the server's clock agrees with the client and the same click
    // succeeds.
    Frames(2);
    EXPECT_EQ(Dialog().ProgressEntryTexts(0).gauge, u"100%");
    EXPECT_EQ(Dialog().ProgressEntryTexts(0).state, Text(217));
    EXPECT_EQ(Dialog().ProgressEntryTexts(0).count, FormatCountText(Text(1548), 2));
    ASSERT_TRUE(Dialog().ProgressEntry(0).IsEnable());
    ClickEntry(0);
    Frames(2);
    EXPECT_EQ(presenter.shown.back(), Text(39));
    EXPECT_EQ(Dialog().GetPage(), cMakingDialog::kPageProgress);
    EXPECT_EQ(Dialog().GetProgressEntryCount(), 0u);
    EXPECT_TRUE(player.GetItemMakingList().empty());
    EXPECT_TRUE(session->GetUser()->GetItemMakingList().empty());
    EXPECT_EQ(Held(kSword), 2u);
    EXPECT_EQ(StoredHeld(kSword), 2);
    // Collecting removes the stored order as well as the entries in both lists; otherwise the
    // swords could be collected again.
    EXPECT_EQ(StoredOrders(), 0);

    // Back on the main page nothing is left to count.
    Click(Dialog().BackButton());
    EXPECT_EQ(Dialog().GetPage(), cMakingDialog::kPageMain);
    EXPECT_EQ(Dialog().AlarmText(), u"");
}

// A refusal as the server writes it: the failure byte, the code and what follows.
cStdPacket Refusal(std::uint16_t id, std::uint32_t code, std::optional<float> ratio = std::nullopt)
{
    cStdPacket packet(id);
    Msg::ReplyHead{0, code}.Write(packet);
    // Only the not-ready reply has a ratio after the code. For the others nothing is written, so
    // the packet ends with the head.
    if (ratio) {
        Msg::RequestItemReceiveNotReady{*ratio}.Write(packet);
    }
    return packet;
}

TEST_F(MakingDialogTest, EveryCollectRefusalShowsItsTextAndKeepsTheOrders)
{
    struct Case {
        const char* what;
        cStdPacket reply;
        const char16_t* text; // null: nothing shown
    };
    // The not-ready case has to stay last. It sets the order back to a quarter, which disables the
    // entry, and no later case could click it.
    const Case cases[] = {
        {"bag full", Refusal(kPacketRequestItemReceiveAns, eBRPE_INVENTORY_FULL), Text(31)},
        {"refused", Refusal(kPacketRequestItemReceiveAns, eBRPE_INVALID_VALUE), Text(7)},
        {"server failure", Refusal(kPacketRequestItemReceiveAns, eBRPE_PROCESS_ERROR), Text(11)},
        {"a short reply counts as a failure", cStdPacket(kPacketRequestItemReceiveAns), Text(11)},
        {"a code the server never sends", Refusal(kPacketRequestItemReceiveAns, 99), nullptr},
        {"not ready: the server's ratio", Refusal(kPacketRequestItemReceiveAns, eBRPE_OUT_OF_STEP, 0.25f), Text(10)},
    };
    EnterWorkshop();
    ItemMakingState done;
    done.local_id = 1;
    done.item_id = kSword;
    done.item_cnt = 1;
    // A recognisable id for an order that is set only on the client, so the request can be checked
    // for it.
    done.making_id = 77;
    ASSERT_TRUE(player.SetItemMakingList({done}));
    // The list has to be set first, since the progress is written to the order at index 0.
    // Finished progress is what makes the entry clickable.
    ASSERT_TRUE(player.SetItemMakingProgress(0, 1.0f));
    ClickBar(cMakingDialog::kGroupMain, cMakingDialog::kKeyProgress);
    ASSERT_EQ(Dialog().GetProgressEntryCount(), 1u);
    for (const Case& c : cases) {
        ClickEntry(0);
        ASSERT_TRUE(Dialog().IsWaiting()) << c.what;
        EXPECT_EQ(LastSent<Msg::RequestItemReceiveReq>().making_id, 77u) << c.what;
        // Puts the prepared reply in the place of the server's. The dialog must stop waiting after
        // each one, or the next round's click would send nothing.
        ASSERT_NO_FATAL_FAILURE(ReplyInstead(c.reply, c.text, c.what)) << c.what;
        EXPECT_EQ(Dialog().GetPage(), cMakingDialog::kPageProgress) << c.what;
        ASSERT_EQ(player.GetItemMakingList().size(), 1u) << c.what;
    }
    // The last refusal moved the order back to a quarter made.
    EXPECT_NEAR(player.GetItemMakingList()[0].progress, 0.25f, 0.001f);
    EXPECT_EQ(player.GetItemMakingList()[0].is_complete, 0);
    EXPECT_FALSE(Dialog().ProgressEntry(0).IsEnable());
    EXPECT_EQ(Dialog().ProgressEntryTexts(0).gauge, u"25%");
}

TEST_F(MakingDialogTest, EveryOrderRefusalShowsItsTextAndReturnsToTheRecipes)
{
    struct Case {
        const char* what;
        cStdPacket reply;
        const char16_t* text;
    };
    // Code 99 shows no text but must still end the wait and return to the recipes, like the known
    // codes.
    const Case cases[] = {
        {"refused", Refusal(kPacketRequestItemMakingAns, eBRPE_INVALID_VALUE), Text(7)},
        {"server failure", Refusal(kPacketRequestItemMakingAns, eBRPE_PROCESS_ERROR), Text(11)},
        {"a code the server never sends", Refusal(kPacketRequestItemMakingAns, 99), nullptr},
    };
    EnterWorkshop();
    SetGold(5000, 5000);
    Give(kOre, 30);
    for (const Case& c : cases) {
        // A refusal leaves no recipe selected while the sword's row is still the last one clicked.
        // Passing over the sling makes the sword's choice count anew in each round.
        ChooseRecipe(kSling);
        ChooseRecipe(kSword);
        ASSERT_TRUE(Dialog().MakeButton().IsEnable()) << c.what;
        Click(Dialog().MakeButton());
        ClickBar(cMakingDialog::kGroupConfirm, cMakingDialog::kKeyConfirm);
        ASSERT_TRUE(Dialog().IsWaiting()) << c.what;
        ASSERT_NO_FATAL_FAILURE(ReplyInstead(c.reply, c.text, c.what)) << c.what;
        EXPECT_EQ(Dialog().GetPage(), cMakingDialog::kPageRecipes) << c.what;
        EXPECT_TRUE(player.GetItemMakingList().empty()) << c.what;
        // The ore and gold cover every round, and a refused order takes none of it, so the amount
        // stays at 5000 throughout.
        EXPECT_EQ(player.GetPlayerInfo().gold, 5000) << c.what;
    }
}

TEST_F(MakingDialogTest, TheProgressPageListsOnlyTheWorkshopsOwnOrders)
{
    ItemMakingState smithy;
    smithy.local_id = 1;
    smithy.item_id = kSword;
    smithy.item_cnt = 1;
    ItemMakingState kitchen = smithy;
    kitchen.local_id = 4;
    kitchen.item_id = 210;
    EnterWorkshop();
    // The workshop's own order stands between two of workshop 4, so a page that simply took the
    // first order would be caught.
    ASSERT_TRUE(player.SetItemMakingList({kitchen, smithy, kitchen}));
    ClickBar(cMakingDialog::kGroupMain, cMakingDialog::kKeyProgress);
    ASSERT_EQ(Dialog().GetProgressEntryCount(), 1u);
    // The page's only entry leads to index 1 of the player's full list. Entry and list positions
    // differ as soon as other workshops have orders, so the one can't stand in for the other.
    EXPECT_EQ(Dialog().ProgressEntryOrder(0), 1u);
}

TEST_F(MakingDialogTest, TheBarsBackButtonClosesTheDialog)
{
    EnterWorkshop();
    ClickBar(cMakingDialog::kGroupMain, cMakingDialog::kKeyClose);
    EXPECT_TRUE(Dialog().Closed());
    EXPECT_FALSE(Dialog().IsShown());
    // The owner is told exactly once that the dialog has closed.
    EXPECT_EQ(cWorkshopState::current->closings, 1);
    // Reopening starts again on the main page.
    ASSERT_TRUE(Dialog().Open(1));
    EXPECT_FALSE(Dialog().Closed());
    EXPECT_EQ(Dialog().GetPage(), cMakingDialog::kPageMain);
}

TEST_F(MakingDialogTest, AReplyNeverReachesAReleasedDialog)
{
    EnterWorkshop();
    ASSERT_EQ(manager->GetReceiver().user, &Dialog());
    // The manager keeps a raw pointer to the dialog beside the callback. Release has to clear
    // both, or a late reply would be handed to an object that may be gone.
    Dialog().Release();
    EXPECT_EQ(manager->GetReceiver().user, nullptr);
    EXPECT_EQ(manager->GetReceiver().callback, nullptr);
}

TEST_F(MakingDialogTest, ReleaseLeavesThePairToWhoeverTookItSince)
{
    EnterWorkshop();
    // Its value plays no part; the variable only provides an address that differs from the
    // dialog's.
    int shop = 0;
    const ReceiverCallback shopReceiver = [](cStdPacket&, void*) {};
    manager->SetReceiver(shopReceiver, &shop);
    // The pair now belongs to another receiver. Release may clear it only while it is still the
    // dialog's own; clearing it blindly would cut the new owner off from its replies.
    Dialog().Release();
    EXPECT_EQ(manager->GetReceiver().user, &shop);
    EXPECT_EQ(manager->GetReceiver().callback, shopReceiver);
}

} // namespace
} // namespace Lumra::MakingTest
