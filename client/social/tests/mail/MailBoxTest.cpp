#include "client/social/tests/mail/MailFixture.h"

#include "framework/StringUtil.h"

#include <algorithm>
#include "framework/Text.h"
#include "gamedata/messages/MailMessages.h"
#include "ui/AlarmButton.h"

namespace Lumra::MailTest {
namespace {

constexpr std::uint32_t kDragonChow = 209;
constexpr std::uint32_t kWhetstone = 173;

// The gold of each mail of the page, least first.
std::vector<std::int32_t> PageGolds(const cMailBox& box)
{
    std::vector<std::int32_t> golds;
    for (const MailRecord& mail : box.Mails()) {
        golds.push_back(mail.gold);
    }
    std::sort(golds.begin(), golds.end());
    return golds;
}

std::u16string MailBoxTextOf(std::uint32_t id)
{
    const char16_t* text = Text(id);
    return text != nullptr ? text : u"";
}

// The daily reward arrives as a mail from the game itself; receiving it puts
// its gold and items into the player model and the user database, and the
// bar's unread count drops.
TEST_F(MailRoadTest, DailyRewardMailIsListedAndReceived)
{
    // The sixth day's reward: a whetstone and 500 gold.
    Exec("update pc_info set attendance = 5" + Key());
    EnterWithReward();
    cMailBox& box = OpenMailBox();
    ASSERT_EQ(box.GetMode(), cMailBox::kModeRows);
    ASSERT_EQ(box.Mails().size(), 1u);
    const MailRecord mail = box.Mails()[0];
    EXPECT_TRUE(mail.gold > 0 || !mail.itemIds.empty());
    EXPECT_EQ(box.RowStatus()[0], MailBoxTextOf(245));
    EXPECT_EQ(box.RowSender()[0].rfind(MailBoxTextOf(1542), 0), 0u) << ToUtf8(box.RowSender()[0]);
    EXPECT_NE(box.RowSender()[0].find(mail.shipmentDate), std::u16string::npos);
    EXPECT_EQ(box.RowContents()[0], MailContentsLine(mail));
    EXPECT_TRUE(box.Rows()[0]->IsEnable());

    const std::int32_t goldBefore = player.GetPlayerInfo().gold;
    std::vector<std::uint32_t> before;
    for (const std::uint32_t id : mail.itemIds) {
        before.push_back(HeldCount(id));
    }
    ClickRow(*box.Rows()[0]);
    ASSERT_EQ(box.GetMode(), cMailBox::kModeRows);
    EXPECT_EQ(box.GetResult(), 0);
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_EQ(box.Mails()[0].received, 1);
    EXPECT_EQ(box.RowStatus()[0], MailBoxTextOf(243));
    EXPECT_FALSE(box.Rows()[0]->IsEnable());
    EXPECT_EQ(player.GetPlayerInfo().gold, goldBefore + mail.gold);
    EXPECT_EQ(DbGold(), player.GetPlayerInfo().gold);
    for (std::size_t i = 0; i < mail.itemIds.size(); ++i) {
        const std::uint32_t id = mail.itemIds[i];
        const auto pieces = std::uint32_t(std::count(mail.itemIds.begin(), mail.itemIds.end(), id));
        EXPECT_EQ(HeldCount(id), before[i] + pieces) << id;
        EXPECT_EQ(DbItemCount(id), HeldCount(id)) << id;
    }
    // The unread count came with the list and went with the receipt.
    EXPECT_EQ(player.GetMailCount(), 0u);
    EXPECT_EQ(Bar().MailAlarm(), u"");
    // The server's copy agrees.
    EXPECT_EQ(session->GetUser()->GetPlayerInfo().gold, player.GetPlayerInfo().gold);
}

// Nine mails are four pages of the server's numbering; the box walks them
// four at a time, newest first, and the previous button does nothing on the
// newest page.
TEST_F(MailRoadTest, MailsArePagedFourAtATime)
{
    EnterGame();
    Exec("delete from mailbox" + std::string(" where to_user_id = ") + std::to_string(account));
    for (int i = 1; i <= 9; ++i) {
        Mail(i * 10);
    }
    cMailBox& box = OpenMailBox();
    ASSERT_EQ(box.GetMode(), cMailBox::kModeRows);
    ASSERT_EQ(box.Mails().size(), 4u);
    EXPECT_FALSE(box.HasPrevious());
    EXPECT_TRUE(box.HasNext());
    // The reply's last mail heads the list.
    ASSERT_EQ(box.List().Items().size(), 4u);
    EXPECT_EQ(box.List().Items().front(), box.Rows().back().get());
    EXPECT_EQ(PageGolds(box), (std::vector<std::int32_t>{60, 70, 80, 90}));

    EXPECT_EQ(TurnPage(box, false), 0u) << "the newest page has none before it";

    TurnPage(box, true);
    ASSERT_EQ(box.GetMode(), cMailBox::kModeRows);
    EXPECT_EQ(box.GetDirection(), cMailBox::kNextPage);
    EXPECT_EQ(PageGolds(box), (std::vector<std::int32_t>{20, 30, 40, 50}));
    EXPECT_TRUE(box.HasPrevious());
    EXPECT_TRUE(box.HasNext());

    TurnPage(box, true);
    ASSERT_EQ(box.Mails().size(), 1u);
    EXPECT_EQ(box.Mails()[0].gold, 10);
    EXPECT_FALSE(box.HasNext());
    // The next button does nothing on the oldest page.
    EXPECT_EQ(TurnPage(box, true), 0u);

    TurnPage(box, false);
    ASSERT_EQ(box.Mails().size(), 4u);
    EXPECT_EQ(box.LowestMailNumber(), 1);
    EXPECT_EQ(box.HighestMailNumber(), 4);
    EXPECT_EQ(LastSent<Msg::ReadMailBoxReq>().page_size, 4u);
}

// No mail: an empty list that still takes input. An expired mail shows its
// status, cannot be clicked and keeps its contents on the server.
TEST_F(MailRoadTest, EmptyAndExpiredMailboxes)
{
    EnterGame();
    Exec("delete from mailbox" + std::string(" where to_user_id = ") + std::to_string(account));
    cMailBox& empty = OpenMailBox();
    EXPECT_EQ(empty.GetMode(), cMailBox::kModeRows);
    EXPECT_TRUE(empty.Mails().empty());
    EXPECT_TRUE(empty.Rows().empty());
    EXPECT_FALSE(empty.HasNext());
    EXPECT_TRUE(empty.List().IsEmptyTextShown());
    EXPECT_EQ(empty.List().EmptyText(), MailBoxTextOf(2050));
    Bar().CloseAll();

    Mail(250);
    Exec("update mailbox set date_of_shipment = datetime('now', 'localtime', '-8 days') where to_user_id = " +
         std::to_string(account));
    Mail(120);
    cMailBox& box = OpenMailBox();
    ASSERT_EQ(box.Mails().size(), 2u);
    EXPECT_FALSE(box.List().IsEmptyTextShown());
    const std::size_t expired = box.Mails()[0].expired != 0 ? 0 : 1;
    const std::size_t fresh = 1 - expired;
    EXPECT_EQ(box.Mails()[expired].daysLeft, -1);
    EXPECT_EQ(box.RowStatus()[expired], MailBoxTextOf(244));
    EXPECT_NE(box.RowSender()[expired].find(MailBoxTextOf(1544)), std::u16string::npos);
    EXPECT_FALSE(box.Rows()[expired]->IsEnable());
    EXPECT_TRUE(box.Rows()[fresh]->IsEnable());

    const std::int32_t gold = player.GetPlayerInfo().gold;
    const std::size_t receipts = CountSent(kPacketReceiveMailReq);
    ClickRow(*box.Rows()[expired]);
    EXPECT_EQ(CountSent(kPacketReceiveMailReq), receipts);
    EXPECT_EQ(player.GetPlayerInfo().gold, gold);
    // The other row keeps its state after a receipt.
    ClickRow(*box.Rows()[fresh]);
    EXPECT_EQ(player.GetPlayerInfo().gold, gold + 120);
    EXPECT_EQ(box.RowStatus()[fresh], MailBoxTextOf(243));
    EXPECT_EQ(box.RowStatus()[expired], MailBoxTextOf(244));
}

// A mail whose items do not fit stays unreceived: the bag-full text, the
// list stays, nothing moves on either side.
TEST_F(MailRoadTest, FullBagRefusesTheReceipt)
{
    EnterGame();
    Exec("delete from mailbox" + std::string(" where to_user_id = ") + std::to_string(account));
    Mail(300, kWhetstone, 2);
    // Every position of the server's bag holds a full stack of another kind.
    PlayerInfo info = session->GetUser()->GetPlayerInfo();
    info.inventory.clear();
    for (std::uint32_t i = 0; i < info.inven_space_cnt; ++i) {
        info.inventory.push_back(InvenSlot{kDragonChow, 0, 60000, kUndyedColor, i / PlayerInfo::kPositionsPerPage,
                                           i % PlayerInfo::kPositionsPerPage});
    }
    session->GetUser()->SetPlayerInfo(info);

    cMailBox& box = OpenMailBox();
    ASSERT_EQ(box.Mails().size(), 1u);
    const std::int32_t gold = player.GetPlayerInfo().gold;
    ClickRow(*box.Rows()[0]);
    EXPECT_EQ(box.GetMode(), cMailBox::kModeRows);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], MailBoxTextOf(31));
    EXPECT_EQ(box.Mails()[0].received, 0);
    EXPECT_TRUE(box.Rows()[0]->IsEnable());
    EXPECT_EQ(player.GetPlayerInfo().gold, gold);
    EXPECT_EQ(DbGold(), gold);
    EXPECT_EQ(DbItemCount(kWhetstone), 0);
}

// The contents line counts items per kind in order of first appearance,
// then the amounts; the sender line tells the game's own mails apart.
TEST_F(MailRoadTest, RowTexts)
{
    const std::u16string whetstone = Text(10000 + kWhetstone);
    const std::u16string chow = Text(10000 + kDragonChow);
    struct Case {
        std::vector<std::uint32_t> items;
        std::int32_t gold, cash, token;
        std::u16string expected;
    };
    const Case cases[] = {
        {{kWhetstone, kWhetstone, kDragonChow, kWhetstone}, 0, 0, 0, whetstone + u" x3, " + chow + u" x1"},
        {{}, 12345, 0, 0, u"12,345 " + MailBoxTextOf(306)},
        {{kDragonChow}, 0, 20, 5, chow + u" x1, 20 " + MailBoxTextOf(307) + u", 5 " + MailBoxTextOf(1546)},
        {{}, 0, 0, 0, u""},
    };
    for (const Case& c : cases) {
        MailRecord mail;
        mail.itemIds = c.items;
        mail.gold = c.gold;
        mail.cash = c.cash;
        mail.token = c.token;
        EXPECT_EQ(MailContentsLine(mail), c.expected) << ToUtf8(c.expected);
    }

    MailRecord mail;
    mail.senderName = u"Moss";
    mail.shipmentDate = u"2026-12-15 10:00:00";
    mail.daysLeft = 6;
    std::u16string from = MailBoxTextOf(1543);
    from.replace(from.find(u"%s"), 2, u"Moss");
    std::u16string left = MailBoxTextOf(1545);
    left.replace(left.find(u"%d"), 2, u"6");
    EXPECT_EQ(MailSenderLine(mail, u"Ember"), from + u" 2026-12-15 10:00:00 " + left);
    EXPECT_EQ(MailSenderLine(mail, u"Moss"), MailBoxTextOf(1542) + u" 2026-12-15 10:00:00 " + left);
    // Expired: the note when never received, nothing once received.
    mail.expired = 1;
    mail.daysLeft = -1;
    EXPECT_EQ(MailSenderLine(mail, u"Ember"), from + u" 2026-12-15 10:00:00 " + MailBoxTextOf(1544));
    mail.received = 1;
    EXPECT_EQ(MailSenderLine(mail, u"Ember"), from + u" 2026-12-15 10:00:00");
    EXPECT_EQ(MailStatusText(mail), 243u);
    mail.received = 0;
    EXPECT_EQ(MailStatusText(mail), 244u);
    mail.expired = 0;
    EXPECT_EQ(MailStatusText(mail), 245u);
}

// The menu panel's mail icon opens the box; it gives the packet handler back
// when it closes.
TEST_F(MailRoadTest, MenuPanelMailIconOpensTheBox)
{
    EnterWithReward();
    const ReceiverPair before = manager->GetReceiver();
    ClickButton(*Bar().MenuButton());
    ASSERT_TRUE(Bar().IsPanelShown());
    ClickButton(*Bar().Icon(5));
    Settle();
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Box()->GetMode(), cMailBox::kModeRows);
    Bar().CloseAll();
    EXPECT_EQ(Box(), nullptr);
    EXPECT_EQ(manager->GetReceiver().callback, before.callback);
    EXPECT_EQ(manager->GetReceiver().user, before.user);
}

} // namespace
} // namespace Lumra::MailTest
