// The dyer's on the real server half: its menu column and keeper, the talk
// panel and the making dialog opened and closed back to the menu, an order of
// dyed goods reaching the player model and the user database, the way to
// the costume dye room and back, and leaving through the history.

#include "client/town/tests/KeeperShopFixture.h"

#include "gamedata/messages/EventMessages.h"
#include "gamedata/messages/ItemMakingMessages.h"

namespace Lumra::WeaponShopTest {
namespace {

constexpr std::uint32_t kBracer = 11; // tailor: 100 gold and 2 of item 106, level 1
constexpr std::uint32_t kLeather = 106;

class DyedShopTest : public KeeperShopRoadTest {
protected:
    cDyedShop& Dyer() { return *Current<cDyedShop>(); }
    void EnterDyer() { EnterAs<cDyedShop>(kStateDyedShop); }
    void ExpectMenu(bool shown)
    {
        ASSERT_EQ(Dyer().GetMenuButtonCount(), std::size_t(cDyedShop::kButtonCount));
        for (std::size_t i = 0; i < Dyer().GetMenuButtonCount(); ++i) {
            EXPECT_EQ(Dyer().MenuButton(i).IsVisible(), shown) << i;
            EXPECT_EQ(Dyer().MenuButton(i).IsEnable(), shown) << i;
        }
    }
    int RecipeIndex(std::uint32_t itemId)
    {
        std::vector<MakingItemInfo> list;
        EXPECT_TRUE(player.GetShopMakingList(cDyedShop::kMakingKind, list));
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].item_id == itemId) {
                return int(i);
            }
        }
        ADD_FAILURE() << "no recipe for " << itemId;
        return 0;
    }
};

TEST_F(DyedShopTest, EnteringGreetsAndStandsTheKeeperAndTheMenuColumn)
{
    EnterDyer();
    cDyedShop& shop = Dyer();
    EXPECT_EQ(shop.GetMode(), cDyedShop::kModeMenu);
    EXPECT_EQ(LineOf(cDyedShop::kNpc), T(cDyedShop::kTextMenu));
    ExpectMenu(true);
    ASSERT_NO_FATAL_FAILURE(ExpectKeeperAndMenuColumn(shop, cDyedShop::kNpc));
    // The shop drops every packet itself and asks nothing.
    EXPECT_TRUE(IgnoringFor(&shop));
    Frames(5);
    EXPECT_EQ(CountSent(kPacketGetEventListReq), 0u);
    EXPECT_EQ(CountSent(kPacketRequestItemMakingReq), 0u);
}

TEST_F(DyedShopTest, MakingOpensOnTheTailorsRecipesAndClosesBackToTheMenu)
{
    EnterDyer();
    cDyedShop& shop = Dyer();
    Click(shop.MenuButton(cDyedShop::kButtonMaking));
    ASSERT_EQ(shop.GetMode(), cDyedShop::kModeMaking);
    EXPECT_EQ(LineOf(cDyedShop::kNpc), T(cDyedShop::kTextMaking));
    ExpectMenu(false);
    EXPECT_TRUE(shop.Making().IsShown());
    EXPECT_TRUE(shop.Making().IsActive());
    EXPECT_EQ(shop.Making().GetKind(), cDyedShop::kMakingKind);
    EXPECT_EQ(manager->GetReceiver().user, &shop.Making());
    EXPECT_EQ(manager->ButtonBar()->GetCurrentGroup(), cMakingDialog::kGroupMain);

    ClickBar(cMakingDialog::kGroupMain, cMakingDialog::kKeyClose);
    Frames(2);
    EXPECT_EQ(shop.GetMode(), cDyedShop::kModeMenu);
    EXPECT_FALSE(shop.Making().IsShown());
    EXPECT_FALSE(shop.Making().IsActive());
    EXPECT_EQ(LineOf(cDyedShop::kNpc), T(cDyedShop::kTextMenu));
    ExpectMenu(true);
    // Packets are dropped again until another dialog takes them.
    EXPECT_TRUE(IgnoringFor(&shop));
}

TEST_F(DyedShopTest, AnOrderOfDyedGoodsReachesThePlayerModelAndTheDatabase)
{
    SetGold(1000, 1000);
    Give(kLeather, 5);
    EnterDyer();
    cDyedShop& shop = Dyer();
    const long long orders = Count("making_item_state" + Key());
    Click(shop.MenuButton(cDyedShop::kButtonMaking));
    ASSERT_EQ(shop.GetMode(), cDyedShop::kModeMaking);
    cMakingDialog& making = shop.Making();
    ClickBar(cMakingDialog::kGroupMain, cMakingDialog::kKeyRecipes);
    ASSERT_EQ(making.GetPage(), cMakingDialog::kPageRecipes);
    Frames(3);
    ClickRow(making.RecipeList(), std::size_t(RecipeIndex(kBracer)));
    ASSERT_EQ(making.GetSelectedRecipe(), RecipeIndex(kBracer));
    // The keeper names the chosen piece.
    EXPECT_EQ(making.LastCaption(), cSingleTone<cGameManager>::GetInstance()->GetItemName(kBracer));
    ASSERT_TRUE(making.MakeButton().IsEnable());
    Click(making.MakeButton());
    ASSERT_EQ(making.GetPage(), cMakingDialog::kPageConfirm);
    ClickBar(cMakingDialog::kGroupConfirm, cMakingDialog::kKeyConfirm);
    ASSERT_EQ(CountSent(kPacketRequestItemMakingReq), 1u);
    const auto request = LastSent<Msg::RequestItemMakingReq>();
    EXPECT_EQ(request.shop_kind, cDyedShop::kMakingKind);
    EXPECT_EQ(request.count, 1);
    Frames(3);

    EXPECT_EQ(making.GetResultCode(), 0u);
    // The client, the server and the database agree.
    EXPECT_EQ(player.GetPlayerInfo().gold, 900);
    EXPECT_EQ(session->GetUser()->GetPlayerInfo().gold, 900);
    EXPECT_EQ(std::stoll("0" + Scalar("select gold from pc_info" + Key())), 900);
    EXPECT_EQ(Held(kLeather), 3u);
    EXPECT_EQ(StoredHeld(kLeather), 3);
    EXPECT_EQ(Count("making_item_state" + Key()), orders + 1);
    EXPECT_EQ(Count("making_item_state" + Key() + " and local_id = 2 and item_id = " + std::to_string(kBracer)), 1);
    ASSERT_EQ(player.GetItemMakingList().size(), 1u);
    EXPECT_EQ(player.GetItemMakingList()[0].local_id, cDyedShop::kMakingKind);
    EXPECT_EQ(player.GetItemMakingList()[0].item_id, kBracer);
    // The answer reached the dialog, not the shop's ignoring receiver.
    EXPECT_EQ(manager->GetReceiver().user, &making);
}

TEST_F(DyedShopTest, TalkListsTheKeepersEventsAndClosesBackToTheMenu)
{
    EnterDyer();
    cDyedShop& shop = Dyer();
    cTalkMode& mode = shop.Talk();
    Click(shop.MenuButton(cDyedShop::kButtonTalk));
    ASSERT_EQ(shop.GetMode(), cDyedShop::kModeTalk);
    ExpectMenu(false);
    ASSERT_NO_FATAL_FAILURE(ExpectTalkListing(mode, cDyedShop::kNpc));

    CloseTalk(mode);
    EXPECT_EQ(shop.GetMode(), cDyedShop::kModeMenu);
    EXPECT_EQ(LineOf(cDyedShop::kNpc), T(cDyedShop::kTextMenu));
    ExpectMenu(true);
    EXPECT_TRUE(IgnoringFor(&shop));
}

TEST_F(DyedShopTest, DyeingLeadsToTheDyeRoomWhoseBackReturnsHere)
{
    EnterDyer();
    Click(Dyer().MenuButton(cDyedShop::kButtonDyeing));
    RunUntil(kStateCostumeDyeRoom);
    ASSERT_EQ(manager->CurrentId(), kStateCostumeDyeRoom);
    // Back in the dye room pops the history to the dyer's.
    ASSERT_TRUE(manager->PopState(true));
    RunUntil(kStateDyedShop);
    ASSERT_EQ(manager->CurrentId(), kStateDyedShop);
    ASSERT_NE(Current<cDyedShop>(), nullptr);
    EXPECT_EQ(Dyer().GetMode(), cDyedShop::kModeMenu);
    // And its own exit goes on back to where the player came from.
    Frames(20);
    Click(Dyer().MenuButton(cDyedShop::kButtonExit));
    RunUntil(kStateAssistantMenu);
    EXPECT_EQ(manager->CurrentId(), kStateAssistantMenu);
}

TEST_F(DyedShopTest, LeavingGoesBackThroughTheHistoryAndDropsTheKeeper)
{
    EnterDyer();
    Click(Dyer().MenuButton(cDyedShop::kButtonExit));
    ExpectLeftFor(cDyedShop::kNpc);
}

} // namespace
} // namespace Lumra::WeaponShopTest
