// The trade dialog in a shop on the real server half: buying one and
// several, paying in gold or cash, the refusals the client and the server
// give, selling, and what the replies leave in the player model and the
// user database.

#include "client/social/CharacterBody.h"
#include "client/town/TradeRules.h"
#include "framework/StringUtil.h"
#include "framework/Text.h"
#include "client/town/tests/trade/TradeFixture.h"
#include "gamedata/ItemRecords.h"
#include "gamedata/messages/ShopMessages.h"
#include "ui/IconTextBox.h"
#include "ui/testkit/RecordingRenderer.h"

namespace Lumra::TradeTest {
namespace {

using TradeDialogTest = cTradeTest<cRecordingRenderer>;

ItemInfo Item(std::uint32_t id, bool sell = false)
{
    ItemInfo item;
    EXPECT_TRUE(cSingleTone<cGameManager>::GetInstance()->GetItemInfo(id, item, sell)) << id;
    return item;
}

// Shop 1 of a new character sells the whetstone (173), the garnet (186) and
// items 1 to 4; the bag holds four worn costumes (14-17 at 0-3) and goods
// (209 x5 at 4, 213 x5, 223 x3, 224 x3); the character has 10,000 gold.
constexpr std::uint32_t kStaff = 1;          // 300 gold
constexpr std::uint32_t kWhetstone = 173;    // 500 gold, stacks
constexpr std::uint32_t kSword = 2;          // 800 gold
constexpr std::uint32_t kGoods = 209;        // 5 in the bag at page 0, place 4
constexpr std::uint32_t kWornTunic = 14;     // worn by the assistant
constexpr std::uint32_t kFestivalDress = 24; // 120 cash, no gold price

TEST_F(TradeDialogTest, OpensWithTheWaresTheBagAndTheBarPutAway)
{
    EnterShop();
    cTradeDialog& dialog = Dialog();
    EXPECT_FALSE(dialog.Closed());
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_EQ(dialog.GetMode(), cTradeDialog::kModeBrowse);
    EXPECT_EQ(manager->GetReceiver().callback, &cTradeDialog::OnPacket);
    EXPECT_EQ(manager->GetReceiver().user, &dialog);

    std::vector<std::uint32_t> wares;
    for (const StandCell& cell : dialog.ShopList().Cells()) {
        wares.push_back(cell.slot.item_id);
        EXPECT_EQ(cell.slot.count, 1);
        EXPECT_EQ(cell.slot.dyeing_color, 0xFFFFFFFFu);
    }
    EXPECT_EQ(wares, (std::vector<std::uint32_t>{173, 186, 1, 2, 3, 4}));
    EXPECT_EQ(dialog.ShopList().Cells()[5].slot.inven_idx, 5u) << "the place on the shop's page";
    EXPECT_EQ(dialog.InventoryList().Cells().size(), player.GetPlayerInfo().inventory.size());
    EXPECT_EQ(dialog.InventoryList().GoldText(), u"10000");

    // Browsing: the close button, no bar; the lists side by side above the button.
    EXPECT_TRUE(dialog.CloseButton().IsVisible());
    EXPECT_FALSE(manager->ButtonBar()->IsVisible());
    EXPECT_FALSE(manager->ButtonBar()->IsEnable());
    EXPECT_FALSE(dialog.Overlay().IsVisible());
    EXPECT_LT(dialog.ShopList().GetX() + dialog.ShopList().GetWidth(), dialog.InventoryList().GetX());
    EXPECT_EQ(dialog.ShopList().GetY(), dialog.InventoryList().GetY());
    EXPECT_LE(dialog.ShopList().GetY() + dialog.ShopList().GetHeight(), dialog.CloseButton().GetY());
}

TEST_F(TradeDialogTest, BuysOneAndTheReplyReachesThePlayerAndTheDatabase)
{
    EnterShop();
    cTradeDialog& dialog = Dialog();
    ClickRow(dialog.ShopList(), kStaff);
    ASSERT_EQ(dialog.GetMode(), cTradeDialog::kModeBuyQuantity);
    EXPECT_EQ(dialog.Selection().item_id, kStaff);
    EXPECT_EQ(dialog.QuantityBox().GetValue(), 1);
    EXPECT_EQ(dialog.PriceText(), u"300");
    EXPECT_EQ(dialog.ItemText(), std::u16string(Item(kStaff).name));
    EXPECT_TRUE(dialog.Overlay().IsVisible());
    EXPECT_TRUE(dialog.Window().IsVisible());
    EXPECT_FALSE(dialog.CloseButton().IsVisible());
    EXPECT_TRUE(manager->ButtonBar()->IsVisible());
    EXPECT_EQ(manager->ButtonBar()->GetCurrentGroup(), cTradeDialog::kGroupBuy);

    ClickBar(cTradeDialog::kGroupBuy, cTradeDialog::kKeyConfirm);
    AwaitReply();
    ASSERT_EQ(CountSent(kPacketBuyItemAcceptReq), 1u);
    const auto request = LastSent<Msg::BuyItemAcceptReq>();
    EXPECT_EQ(request.item.item_id, kStaff);
    EXPECT_EQ(request.item.count, 1);

    EXPECT_EQ(dialog.GetResult(), 0);
    EXPECT_EQ(dialog.GetMode(), cTradeDialog::kModeBrowse);
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_EQ(player.GetPlayerInfo().gold, 9700);
    EXPECT_EQ(ItemCount(kStaff), 1);
    EXPECT_EQ(DbGold(), 9700);
    EXPECT_EQ(DbItemCount(kStaff), 1);
    EXPECT_GE(RowOf(dialog.InventoryList(), kStaff), 0) << "the bag list is refilled";
    EXPECT_EQ(dialog.InventoryList().GoldText(), u"9700");
    EXPECT_FALSE(manager->ButtonBar()->IsVisible()) << "back to browsing";
}

// Each step of the dialog reached by clicks held as a hand holds them
// (150 ms): a row opens its quantity over the dimmed lists with its bar, the
// bar's Confirm sends the request and the answer brings the lists back;
// Cancel goes back without a request.
TEST_F(TradeDialogTest, HeldClicksStepThroughBuyingAndSelling)
{
    EnterShop();
    cTradeDialog& dialog = Dialog();
    struct Case {
        bool sell;
        std::uint32_t item;
        std::int32_t quantityMode, group, key;
        std::size_t buys, sells; // requests sent after the bar's click
    };
    const Case cases[] = {
        {false, kStaff, cTradeDialog::kModeBuyQuantity, cTradeDialog::kGroupBuy, cTradeDialog::kKeyCancel, 0, 0},
        {false, kStaff, cTradeDialog::kModeBuyQuantity, cTradeDialog::kGroupBuy, cTradeDialog::kKeyConfirm, 1, 0},
        {true, kGoods, cTradeDialog::kModeSellQuantity, cTradeDialog::kGroupSell, cTradeDialog::kKeyCancel, 1, 0},
        {true, kGoods, cTradeDialog::kModeSellQuantity, cTradeDialog::kGroupSell, cTradeDialog::kKeyConfirm, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + (c.key == cTradeDialog::kKeyConfirm ? " confirmed" : " cancelled"));
        cScrollDS& list = c.sell ? dialog.InventoryList() : dialog.ShopList();
        const std::int32_t row = RowOf(list, c.item);
        ASSERT_GE(row, 0);
        ClickHeld(TestKit::Spot(list.List(), *list.Cells()[std::size_t(row)].control));
        ASSERT_EQ(dialog.GetMode(), c.quantityMode);
        EXPECT_TRUE(dialog.Overlay().IsVisible());
        EXPECT_TRUE(dialog.Window().IsVisible());
        EXPECT_FALSE(dialog.CloseButton().IsVisible());
        EXPECT_TRUE(manager->ButtonBar()->IsVisible());
        EXPECT_EQ(manager->ButtonBar()->GetCurrentGroup(), c.group);

        Frames(20);
        cAlarmButton* button = manager->ButtonBar()->GetButton(c.group, c.key);
        ASSERT_NE(button, nullptr);
        ClickHeld(*button);
        AwaitReply();
        EXPECT_EQ(CountSent(kPacketBuyItemAcceptReq), c.buys);
        EXPECT_EQ(CountSent(kPacketSellItemAcceptReq), c.sells);
        EXPECT_EQ(dialog.GetMode(), cTradeDialog::kModeBrowse);
        EXPECT_FALSE(dialog.Overlay().IsVisible());
        EXPECT_FALSE(dialog.Window().IsVisible());
        EXPECT_TRUE(dialog.CloseButton().IsVisible());
        EXPECT_FALSE(manager->ButtonBar()->IsVisible());
    }
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_EQ(ItemCount(kStaff), 1);
    EXPECT_EQ(ItemCount(kGoods), 4);
}

TEST_F(TradeDialogTest, BuysSeveralPickedWithTheSpinner)
{
    EnterShop();
    cTradeDialog& dialog = Dialog();
    ClickRow(dialog.ShopList(), kWhetstone);
    ASSERT_EQ(dialog.GetMode(), cTradeDialog::kModeBuyQuantity);
    SpinUp(4);
    EXPECT_EQ(dialog.QuantityBox().GetValue(), 5);
    EXPECT_EQ(dialog.PriceText(), u"2,500");

    ClickBar(cTradeDialog::kGroupBuy, cTradeDialog::kKeyConfirm);
    AwaitReply();
    EXPECT_EQ(LastSent<Msg::BuyItemAcceptReq>().item.count, 5);
    EXPECT_EQ(player.GetPlayerInfo().gold, 7500);
    EXPECT_EQ(ItemCount(kWhetstone), 5);
    EXPECT_EQ(DbGold(), 7500);
    EXPECT_EQ(DbItemCount(kWhetstone), 5);
}

// A click of the quantity arrows is one step however long a hand holds it
// (a press and release 40 to 250 ms apart); only a press held past the
// repeat delay steps again.
TEST_F(TradeDialogTest, EachClickOfTheArrowsIsOneStep)
{
    EnterShop();
    ClickRow(Dialog().ShopList(), kWhetstone);
    ASSERT_EQ(Dialog().GetMode(), cTradeDialog::kModeBuyQuantity);
    cSpinTextBox& spin = Dialog().QuantityBox();
    struct Hold {
        std::uint32_t ms;
        std::int32_t steps;
    };
    const Hold holds[] = {{40, 1}, {150, 1}, {250, 1}, {350, 1}, {800, 3}};
    for (const Hold& hold : holds) {
        const std::int32_t before = spin.GetValue();
        ClickHeld(spin.IncreaseButton(), hold.ms);
        EXPECT_EQ(spin.GetValue(), before + hold.steps) << "up, held " << hold.ms << " ms";
        EXPECT_EQ(spin.Shown(), ToU16(spin.GetValue()));
        ClickHeld(spin.DecreaseButton(), hold.ms);
        EXPECT_EQ(spin.GetValue(), before) << "down, held " << hold.ms << " ms";
    }
}

// Escape closes "How many?" as its Cancel does, buying and selling alike.
TEST_F(TradeDialogTest, EscapeClosesTheQuantityStep)
{
    EnterShop();
    for (const bool sell : {false, true}) {
        SCOPED_TRACE(sell ? "selling" : "buying");
        if (sell) {
            ClickRow(Dialog().InventoryList(), kGoods);
        } else {
            ClickRow(Dialog().ShopList(), kWhetstone);
        }
        ASSERT_EQ(Dialog().GetMode(), sell ? cTradeDialog::kModeSellQuantity : cTradeDialog::kModeBuyQuantity);
        PressKey(kKeyEscape);
        EXPECT_EQ(Dialog().GetMode(), cTradeDialog::kModeBrowse);
        EXPECT_FALSE(Dialog().Overlay().IsVisible());
        EXPECT_FALSE(Dialog().QuantityBox().IsVisible());
        EXPECT_FALSE(Dialog().Closed()) << "the wares stay";
    }
    EXPECT_EQ(CountSent(kPacketBuyItemAcceptReq) + CountSent(kPacketSellItemAcceptReq), 0u);
}

TEST_F(TradeDialogTest, TheSpinnerOffersWhatTheGoldPaysFor)
{
    EnterShop();
    SetGold(1000, 1000);
    ClickRow(Dialog().ShopList(), kStaff);
    ASSERT_EQ(Dialog().GetMode(), cTradeDialog::kModeBuyQuantity);
    SpinUp(5);
    EXPECT_EQ(Dialog().QuantityBox().GetValue(), 3) << "1,000 gold buys three at 300";
}

TEST_F(TradeDialogTest, NotEnoughGoldIsRefusedBeforeAndAfterTheQuantity)
{
    EnterShop();
    cTradeDialog& dialog = Dialog();

    // Less than one unit: refused while browsing.
    SetGold(700, 700);
    ClickRow(dialog.ShopList(), kSword);
    EXPECT_EQ(dialog.GetMode(), cTradeDialog::kModeBrowse);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], Text(3));

    // The gold went down while the quantity was picked: the step stays.
    SetGold(10000, 10000);
    ClickRow(dialog.ShopList(), kStaff);
    ASSERT_EQ(dialog.GetMode(), cTradeDialog::kModeBuyQuantity);
    SpinUp(1);
    SetGold(400, 400);
    ClickBar(cTradeDialog::kGroupBuy, cTradeDialog::kKeyConfirm);
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_EQ(presenter.shown[1], Text(3));
    EXPECT_EQ(dialog.GetMode(), cTradeDialog::kModeBuyQuantity);
    EXPECT_EQ(CountSent(kPacketBuyItemAcceptReq), 0u);

    // The server knows less gold than the client: its refusal (4) returns
    // to the quantity step with the same quantity.
    SetGold(10000, 100);
    ClickBar(cTradeDialog::kGroupBuy, cTradeDialog::kKeyConfirm);
    AwaitReply();
    EXPECT_EQ(CountSent(kPacketBuyItemAcceptReq), 1u);
    EXPECT_EQ(dialog.GetResult(), std::int32_t(eBRPE_NOT_ENOUGH_GOLD));
    ASSERT_EQ(presenter.shown.size(), 3u);
    EXPECT_EQ(presenter.shown[2], Text(3));
    EXPECT_EQ(dialog.GetMode(), cTradeDialog::kModeBuyQuantity);
    EXPECT_EQ(dialog.QuantityBox().GetValue(), 2);
    EXPECT_EQ(ItemCount(kStaff), 0);
    EXPECT_EQ(DbItemCount(kStaff), 0);
    EXPECT_EQ(DbGold(), 100);

    ClickBar(cTradeDialog::kGroupBuy, cTradeDialog::kKeyCancel);
    EXPECT_EQ(dialog.GetMode(), cTradeDialog::kModeBrowse);
    EXPECT_FALSE(dialog.Overlay().IsVisible());
}

TEST_F(TradeDialogTest, AFullBagIsRefusedByTheClientAndByTheServer)
{
    EnterShop();
    cTradeDialog& dialog = Dialog();
    const std::uint16_t used = player.CheckInventorySpaceCount();

    // The client sees no room: text 4 and back to browsing, nothing sent.
    PlayerInfo info = player.GetPlayerInfo();
    const std::uint16_t space = info.inven_space_cnt;
    info.inven_space_cnt = used;
    player.ApplyPlayerInfo(info);
    ClickRow(dialog.ShopList(), kStaff);
    ClickBar(cTradeDialog::kGroupBuy, cTradeDialog::kKeyConfirm);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], Text(4));
    EXPECT_EQ(dialog.GetMode(), cTradeDialog::kModeBrowse);
    EXPECT_EQ(CountSent(kPacketBuyItemAcceptReq), 0u);

    // Only the server's bag is full: its refusal (7) says the same.
    info.inven_space_cnt = space;
    player.ApplyPlayerInfo(info);
    PlayerInfo theirs = session->GetUser()->GetPlayerInfo();
    theirs.inven_space_cnt = used;
    session->GetUser()->SetPlayerInfo(theirs);
    ClickRow(dialog.ShopList(), kStaff);
    ClickBar(cTradeDialog::kGroupBuy, cTradeDialog::kKeyConfirm);
    AwaitReply();
    EXPECT_EQ(dialog.GetResult(), std::int32_t(eBRPE_INVENTORY_FULL));
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_EQ(presenter.shown[1], Text(4));
    EXPECT_EQ(dialog.GetMode(), cTradeDialog::kModeBrowse);
    EXPECT_EQ(DbGold(), 10000);
}

TEST_F(TradeDialogTest, SellsPartOfAStackForTheDerivedPrice)
{
    EnterShop();
    cTradeDialog& dialog = Dialog();
    const std::int32_t unit = Item(kGoods, true).gold;
    ASSERT_GE(unit, 1);
    ClickRow(dialog.InventoryList(), kGoods);
    ASSERT_EQ(dialog.GetMode(), cTradeDialog::kModeSellQuantity);
    EXPECT_EQ(manager->ButtonBar()->GetCurrentGroup(), cTradeDialog::kGroupSell);
    EXPECT_EQ(dialog.QuantityBox().GetValue(), 1);
    SpinUp(9);
    EXPECT_EQ(dialog.QuantityBox().GetValue(), 5) << "no more than the stack holds";
    Click(dialog.QuantityBox().DecreaseButton());
    Click(dialog.QuantityBox().DecreaseButton());
    Click(dialog.QuantityBox().DecreaseButton());
    EXPECT_EQ(dialog.QuantityBox().GetValue(), 2);
    EXPECT_EQ(dialog.PriceText(), FormatThousands(2 * unit));

    ClickBar(cTradeDialog::kGroupSell, cTradeDialog::kKeyConfirm);
    AwaitReply();
    const auto request = LastSent<Msg::SellItemAcceptReq>();
    EXPECT_EQ(request.item.item_id, kGoods);
    EXPECT_EQ(request.item.count, 2);
    EXPECT_EQ(request.item.slot_idx, 0u);
    EXPECT_EQ(request.item.inven_idx, 4u);
    EXPECT_EQ(dialog.GetResult(), 0);
    EXPECT_EQ(dialog.GetMode(), cTradeDialog::kModeBrowse);
    EXPECT_EQ(ItemCount(kGoods), 3);
    EXPECT_EQ(player.GetPlayerInfo().gold, 10000 + 2 * unit);
    EXPECT_EQ(DbItemCount(kGoods), 3);
    EXPECT_EQ(DbGold(), 10000 + 2 * unit);
    EXPECT_EQ(dialog.InventoryList().GoldText(), ToU16(10000 + 2 * unit));
}

TEST_F(TradeDialogTest, SellingAWholeStackTakesItsRowAway)
{
    EnterShop();
    cTradeDialog& dialog = Dialog();
    ClickRow(dialog.InventoryList(), kGoods);
    SpinUp(4);
    ClickBar(cTradeDialog::kGroupSell, cTradeDialog::kKeyConfirm);
    AwaitReply();
    EXPECT_EQ(ItemCount(kGoods), 0);
    EXPECT_EQ(DbItemCount(kGoods), 0);
    EXPECT_LT(RowOf(dialog.InventoryList(), kGoods), 0);
}

TEST_F(TradeDialogTest, AWornItemIsRefusedByTheServer)
{
    EnterShop();
    cTradeDialog& dialog = Dialog();
    ClickRow(dialog.InventoryList(), kWornTunic);
    ASSERT_EQ(dialog.GetMode(), cTradeDialog::kModeSellQuantity);
    ClickBar(cTradeDialog::kGroupSell, cTradeDialog::kKeyConfirm);
    AwaitReply();
    EXPECT_EQ(dialog.GetResult(), std::int32_t(eBRPE_ITEM_EQUIPPED));
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], Text(17));
    EXPECT_EQ(dialog.GetMode(), cTradeDialog::kModeBrowse);
    EXPECT_EQ(DbItemCount(kWornTunic), 1);
}

TEST_F(TradeDialogTest, AnItemTheAssistantWearsCannotStartASale)
{
    EnterShop();
    cTradeDialog& dialog = Dialog();
    cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    cCharacterBody body;
    ASSERT_TRUE(body.Create(&renderer, 256, 512));
    body.SetDataSources(game, &player);
    CostumeItemInfo tunic;
    ASSERT_TRUE(game->GetCostumeItemInfo(kWornTunic, tunic));
    ASSERT_TRUE(body.Equip(tunic.costume_attribute, kWornTunic, 0, 0, false));
    dialog.SetAssistantBody(&body);

    ClickRow(dialog.InventoryList(), kWornTunic);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], Text(46));
    EXPECT_EQ(dialog.GetMode(), cTradeDialog::kModeBrowse);
    EXPECT_TRUE(dialog.CloseButton().IsVisible());
    EXPECT_FALSE(manager->ButtonBar()->IsVisible());

    // What the body does not wear is sold as ever.
    ClickRow(dialog.InventoryList(), kGoods);
    EXPECT_EQ(dialog.GetMode(), cTradeDialog::kModeSellQuantity);
    EXPECT_EQ(CountSent(kPacketSellItemAcceptReq), 0u);
    dialog.SetAssistantBody(nullptr);
    body.Release();
}

TEST_F(TradeDialogTest, ACashPricedWareIsBoughtWithCash)
{
    // Fewer wares, so that the dress stands in the list's first rows.
    Exec("delete from pc_shop_sell_list" + Key() + " and item_id between 1 and 4");
    Exec("insert into pc_shop_sell_list (user_id,pc_server_num,pc_char_slot_num,local_id,item_id) values(" +
         std::to_string(account) + ",0,0,1," + std::to_string(kFestivalDress) + ")");
    Exec("update user_info set cash = 500 where id = " + std::to_string(account));
    EnterShop();
    cTradeDialog& dialog = Dialog();
    ASSERT_GE(RowOf(dialog.ShopList(), kFestivalDress), 0);
    SetCash(100, 100);
    ClickRow(dialog.ShopList(), kFestivalDress);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], Text(152));
    EXPECT_EQ(dialog.GetMode(), cTradeDialog::kModeBrowse);

    SetCash(500, 500);
    ClickRow(dialog.ShopList(), kFestivalDress);
    ASSERT_EQ(dialog.GetMode(), cTradeDialog::kModeBuyQuantity);
    SpinUp(6);
    EXPECT_EQ(dialog.QuantityBox().GetValue(), 4) << "500 cash buys four at 120";
    Click(dialog.QuantityBox().DecreaseButton());
    Click(dialog.QuantityBox().DecreaseButton());
    EXPECT_EQ(dialog.PriceText(), u"0") << "the price bar shows gold only";
    ClickBar(cTradeDialog::kGroupBuy, cTradeDialog::kKeyConfirm);
    AwaitReply();
    EXPECT_EQ(dialog.GetResult(), 0);
    EXPECT_EQ(ItemCount(kFestivalDress), 2);
    EXPECT_EQ(player.GetUserInfo().cash, 260);
    EXPECT_EQ(player.GetPlayerInfo().gold, 10000);
    EXPECT_EQ(Scalar("select cash from user_info where id = " + std::to_string(account)), "260");
}

TEST_F(TradeDialogTest, TheShopListFillsAtMostFivePagesOfItsKind)
{
    EnterShop();
    cScrollDS& wares = Dialog().ShopList();
    EXPECT_FALSE(FillShopStand(player, 3, wares)) << "no shop of kind 3";
    std::vector<std::uint32_t> many(90, kStaff);
    ASSERT_TRUE(player.SetShopList(4, many));
    wares.ClearCells();
    ASSERT_TRUE(FillShopStand(player, 4, wares));
    ASSERT_EQ(wares.Cells().size(), 80u) << "five pages of 4 x 4";
    EXPECT_EQ(wares.Cells()[17].slot.slot_idx, 1u);
    EXPECT_EQ(wares.Cells()[17].slot.inven_idx, 1u);
    EXPECT_EQ(wares.Cells()[79].slot.slot_idx, 4u);
    EXPECT_EQ(wares.Cells()[79].slot.inven_idx, 15u);
    ASSERT_TRUE(player.SetShopList(4, {}));
    wares.ClearCells();
    EXPECT_TRUE(FillShopStand(player, 4, wares));
    EXPECT_TRUE(wares.Cells().empty());
}

// Every reply code of a request leads where it should, with its text.
struct ReplyCase {
    bool sell;
    std::uint32_t code;
    int text; // 0: none
    std::int32_t mode;
};

class TradeReplyTest : public TradeDialogTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(TradeReplyTest, ARefusalShowsItsTextAndGoesBackWhereItShould)
{
    const ReplyCase& c = GetParam();
    EnterShop();
    cTradeDialog& dialog = Dialog();
    if (c.sell) {
        ClickRow(dialog.InventoryList(), kGoods);
        ClickBar(cTradeDialog::kGroupSell, cTradeDialog::kKeyConfirm);
    } else {
        ClickRow(dialog.ShopList(), kStaff);
        ClickBar(cTradeDialog::kGroupBuy, cTradeDialog::kKeyConfirm);
    }
    ASSERT_EQ(dialog.IsWaiting(), true);
    // The server's own answer is dropped; this one arrives instead.
    GetVirtualNetwork()->ServerToClient().clear();
    cStdPacket reply(c.sell ? kPacketSellItemAcceptAns : kPacketBuyItemAcceptAns);
    reply.WriteU8(kReplyFailure).WriteU32(c.code);
    GetVirtualNetwork()->ServerToClient().push_back(reply);
    AwaitReply();
    EXPECT_EQ(dialog.GetResult(), std::int32_t(c.code));
    if (c.text == 0) {
        EXPECT_TRUE(presenter.shown.empty());
    } else {
        ASSERT_EQ(presenter.shown.size(), 1u);
        EXPECT_EQ(presenter.shown[0], Text(std::uint32_t(c.text)));
    }
    EXPECT_EQ(dialog.GetMode(), c.mode);
    EXPECT_EQ(dialog.IsWaiting(), false);
    EXPECT_EQ(player.GetPlayerInfo().gold, 10000);
}

INSTANTIATE_TEST_SUITE_P(Codes, TradeReplyTest,
                         ::testing::Values(ReplyCase{false, 4, 3, cTradeDialog::kModeBuyQuantity},
                                           ReplyCase{false, 5, 152, cTradeDialog::kModeBuyQuantity},
                                           ReplyCase{false, 7, 4, cTradeDialog::kModeBrowse},
                                           ReplyCase{false, 13, 11, cTradeDialog::kModeBuyQuantity},
                                           ReplyCase{false, 2, 0, cTradeDialog::kModeBrowse},
                                           ReplyCase{true, 13, 11, cTradeDialog::kModeSellQuantity},
                                           ReplyCase{true, 15, 17, cTradeDialog::kModeBrowse},
                                           ReplyCase{true, 11, 0, cTradeDialog::kModeBrowse}));

TEST_F(TradeDialogTest, CancelReturnsToBrowsingAndCloseGivesTheBarBack)
{
    EnterShop();
    cTradeDialog& dialog = Dialog();
    ClickRow(dialog.InventoryList(), kGoods);
    ASSERT_EQ(dialog.GetMode(), cTradeDialog::kModeSellQuantity);
    ClickBar(cTradeDialog::kGroupSell, cTradeDialog::kKeyCancel);
    EXPECT_EQ(dialog.GetMode(), cTradeDialog::kModeBrowse);
    EXPECT_EQ(CountSent(kPacketSellItemAcceptReq), 0u);
    EXPECT_TRUE(dialog.CloseButton().IsVisible());

    Click(dialog.CloseButton());
    EXPECT_TRUE(dialog.Closed());
    EXPECT_FALSE(dialog.IsShown()) << "the shop hides the lists";
    EXPECT_FALSE(dialog.IsActive());
    EXPECT_FALSE(Shop()->trading);
    EXPECT_EQ(dialog.Selection(), cTradeDialog::kNoSelection);
    EXPECT_TRUE(manager->ButtonBar()->IsVisible());
    EXPECT_TRUE(manager->ButtonBar()->IsEnable());
}

// The quantity rules on their own: a price in gold, in cash or in both.
TEST(TradeRulesTest, TheQuantityRangeFollowsThePrices)
{
    struct Case {
        std::int32_t gold, cash, playerGold, playerCash;
        QuantityRange range;
    };
    const Case cases[] = {
        {300, 0, 1000, 0, {1, 3}},         {0, 120, 0, 500, {1, 4}},   {100, 10, 1000, 25, {1, 2}},
        {100, 10, 250, 1000, {1, 2}},      {0, 0, 1000, 1000, {0, 0}}, {300, 0, 200, 0, {0, 0}},
        {1, 0, 100000000, 0, {1, 0xFFFF}}, {-5, 0, 1000, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        ItemInfo item;
        item.gold = c.gold;
        item.cash = c.cash;
        EXPECT_EQ(BuyQuantityRange(item, c.playerGold, c.playerCash), c.range)
            << c.gold << "g " << c.cash << "c with " << c.playerGold << "g " << c.playerCash << "c";
    }
}

TEST(TradeRulesTest, APurchaseChecksGoldBeforeCashWithoutWrapping)
{
    ItemInfo item;
    item.gold = 300;
    item.cash = 10;
    EXPECT_EQ(CheckPurchase(item, 3, 900, 30), eTradeCheck::kOk);
    EXPECT_EQ(CheckPurchase(item, 4, 900, 0), eTradeCheck::kNotEnoughGold);
    EXPECT_EQ(CheckPurchase(item, 3, 900, 29), eTradeCheck::kNotEnoughCash);
    item.gold = 0x7FFFFFFF;
    EXPECT_EQ(CheckPurchase(item, 3, 0x7FFFFFFF, 100), eTradeCheck::kNotEnoughGold) << "3 x the largest price";
    EXPECT_EQ(TradeTotal(0x7FFFFFFF, 0xFFFF), std::int64_t(0x7FFFFFFF) * 0xFFFF);
}

} // namespace
} // namespace Lumra::TradeTest
