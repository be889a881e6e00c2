// The cash shop against the real server half: opened from the menu bar's
// gold button, each row asks first, the answers reach the player model and
// the database, refusals are shown and the shop stays usable.
#include "client/social/CashShopDialog.h"
#include "client/social/tests/quests/QuestFixture.h"
#include "gamedata/messages/MoneyShopMessages.h"
#include "ui/AlarmButton.h"

#include <cmath>

namespace Lumra::QuestTest {
namespace {

// Mouse events go through the frame loop to the shop, while a presenter stands in for the message
// boxes: it gives a preset answer and records each text it is shown. Clicking a row brings up a
// question, accepting it sends a request, and the server's reply brings a second box, after which
// the tests compare the balances. OpenShop comes first, since Shop finds only a panel that is
// open. The presenter's record keeps growing, so tests clear it before a click whose boxes they
// count from zero.
class CashShopTest : public PanelRoadTest<cCashShopDialog, &cGameStateManager::SetCashShopMaker> {
protected:
    cCashShopDialog* Shop() const { return OpenPanel(); }
    void OpenShop()
    {
        // The assertion ends only this helper, not the test that called it.
        ASSERT_NE(EnterAndOpen(&cQuickDialog::GoldButton), nullptr) << "the gold button did not open the cash shop";
    }
    void ClickRow(std::size_t tab, std::size_t index)
    {
        cCashShopDialog& shop = *Shop();
        const cButton& row = *shop.Rows(tab)[index].button;
        // A row's position is relative to its list, so the list's origin is added to get a screen
        // point. The tab is not switched here; the caller must already have it showing.
        const std::int32_t x = shop.List(tab).GetX() + row.GetX() + std::int32_t(row.GetWidth()) / 2;
        const std::int32_t y = shop.List(tab).GetY() + row.GetY() + std::int32_t(row.GetHeight()) / 2;
        Frame({WindowEvent::Move(x, y), WindowEvent::Down(0, x, y)});
        Frame({WindowEvent::Up(0, x, y)});
        // These frames give the question, the request and the server's reply time to run through,
        // so callers can check the outcome at once.
        Frames(4);
    }
    // The account's cash, on the server (memory and database) and the client.
    void SetCash(std::int32_t cash)
    {
        // Each copy is read, changed in one field and written back, so the rest of the user's data
        // stays as it was.
        UserInfo theirs = session->GetUser()->GetUserInfo();
        theirs.cash = cash;
        session->GetUser()->SetUserInfo(theirs);
        Exec("update user_info set cash = " + std::to_string(cash) + " where id = " + std::to_string(account));
        UserInfo mine = player.GetUserInfo();
        mine.cash = cash;
        player.SetUserInfo(mine);
    }
    // The leading zero makes an empty result read as 0, where stoll would throw on an empty
    // string. It does not alter a number: "0250" is still read as decimal 250.
    std::int64_t DbGold() { return std::stoll("0" + Scalar("select gold from pc_info" + Key())); }
};

TEST_F(CashShopTest, ListsBothTablesAndAPurchaseAsksFirstThenReportsTheBalance)
{
    OpenShop();
    cCashShopDialog& shop = *Shop();
    const cGameManager& game = *cSingleTone<cGameManager>::GetInstance();
    EXPECT_EQ(shop.Rows(0).size(), game.CashShop().size());
    EXPECT_EQ(shop.Rows(1).size(), game.GoldShop().size());
    ASSERT_FALSE(shop.Rows(0).empty());
    EXPECT_EQ(shop.Description(), Text(223));
    EXPECT_EQ(manager->GetReceiver().user, static_cast<void*>(&shop));

    // Answer 1 declines the question, so one box appears and no request is sent; answer 0, used
    // further down, accepts it.
    presenter.answer = 1;
    ClickRow(0, 0);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], Text(221));
    EXPECT_EQ(presenter.kinds.back(), 1);
    EXPECT_EQ(CountSent(kPacketCashPurchaseReq), 0u);
    EXPECT_EQ(shop.GetMode(), cCashShopDialog::kBrowsing);

    SetCash(321);
    presenter.answer = 0;
    presenter.shown.clear();
    ClickRow(0, 0);
    ASSERT_EQ(CountSent(kPacketCashPurchaseReq), 1u);
    EXPECT_EQ(LastSent<Msg::CashPurchaseReq>().shop_id, shop.Rows(0)[0].id);
    // The first box is the question, the second the report that follows the reply.
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_EQ(presenter.shown[1], Text(227));
    EXPECT_EQ(shop.GetMode(), cCashShopDialog::kBrowsing);
    EXPECT_EQ(player.GetUserInfo().cash, 321);

    Click(shop.CloseButton());
    Frames(2);
    // Asks Shop again rather than using the reference taken while the panel was open.
    EXPECT_EQ(Shop(), nullptr);
}

TEST_F(CashShopTest, GoldIsPaidInCashAndShortCashIsRefused)
{
    OpenShop();
    cCashShopDialog& shop = *Shop();
    Click(shop.Tab(1));
    ASSERT_EQ(shop.GetTab(), 1u);
    EXPECT_EQ(shop.Description(), Text(225));
    const cGameManager& game = *cSingleTone<cGameManager>::GetInstance();
    GoldShopInfo row;
    ASSERT_TRUE(game.GetGoldShopItem(shop.Rows(1)[0].id, row));
    // The price is the row's money in hundredths, rounded because a decimal fraction is rarely
    // exact in binary: 19.99 times 100 can come out just under 1999, and cutting it off would give
    // 1998.
    const std::int32_t price = std::int32_t(std::lround(double(row.money) * 100.0));
    const std::int64_t goldBefore = DbGold();

    // One cash short: refused, nothing changes, the shop stays usable.
    SetCash(price - 1);
    presenter.answer = 0;
    presenter.shown.clear();
    ClickRow(1, 0);
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_EQ(presenter.shown[0], Text(222));
    EXPECT_EQ(presenter.shown[1], Text(152));
    EXPECT_EQ(shop.GetMode(), cCashShopDialog::kBrowsing);
    EXPECT_EQ(DbGold(), goldBefore);
    EXPECT_EQ(player.GetUserInfo().cash, price - 1);

    // Five more than the price, so the 5 left over shows that the price was deducted and the
    // balance not merely emptied.
    SetCash(price + 5);
    presenter.shown.clear();
    ClickRow(1, 0);
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_EQ(presenter.shown[1], Text(228));
    // The gold is checked in the database and then in the player model, both against the amount
    // read before the refused attempt.
    EXPECT_EQ(DbGold(), goldBefore + row.gold);
    EXPECT_EQ(player.GetPlayerInfo().gold, goldBefore + row.gold);
    EXPECT_EQ(player.GetUserInfo().cash, 5);
    EXPECT_EQ(std::stoll(Scalar("select cash from user_info where id = " + std::to_string(account))), 5);
}

TEST_F(CashShopTest, TakesNoInputWhileWaiting)
{
    OpenShop();
    cCashShopDialog& shop = *Shop();
    // The request goes out but its answer has not come back yet.
    ASSERT_TRUE(shop.SetMode(cCashShopDialog::kBuying));
    EXPECT_TRUE(shop.IsWaiting());
    UIInputEvent click{};
    click.code = kMouseLeftPressed;
    click.x = shop.CloseButton().GetX() + 2;
    click.y = shop.CloseButton().GetY() + 2;
    // The press goes straight to Update, because a whole frame would also run the server and might
    // bring the answer that ends the wait.
    EXPECT_FALSE(shop.Update(&click, 1));
    EXPECT_EQ(shop.CloseButton().GetState(), kControlNormal);
    Frames(4);
    EXPECT_FALSE(shop.IsWaiting());
    EXPECT_EQ(shop.GetMode(), cCashShopDialog::kBrowsing);
}

} // namespace
} // namespace Lumra::QuestTest
