#include "server/testkit/UserDbFixture.h"

#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "server/db/DBMail.h"

#include <string>
#include <vector>

namespace Lumra {
namespace {

// The content keeps a mail's contents for 7 days and lists it for 30.
class MailTest : public TestKit::cUserDbTest {
protected:
    void SetUp() override
    {
        cUserDbTest::SetUp();
        cGameManager* manager = cSingleTone<cGameManager>::GetInstance();
        if (manager->Mailbox().minute_to_keep == 0) {
            ASSERT_TRUE(manager->Init());
        }
        ASSERT_EQ(manager->Mailbox().minute_to_keep, 10080);
        ASSERT_EQ(manager->Mailbox().viewing_period, 30);
        Exec("insert into pc_info(user_id,server_num,char_slot_num,char_name) values"
             "(7,1,0,'Sender'),(9,1,2,'Reader'),(7,2,0,'Elsewhere');");
    }

    void Generated(std::uint64_t id, std::uint32_t itemId, int server = 1, int level = 0, int colour = 0)
    {
        Exec("insert into generated_item values(" + std::to_string(id) + "," + std::to_string(itemId) + "," +
             std::to_string(level) + "," + std::to_string(colour) + ",1,7," + std::to_string(server) +
             ",0,datetime('now','localtime'),datetime('now','localtime'),0);");
    }

    // Moves a mail's shipment into the past.
    void ShippedDaysAgo(std::uint64_t mailId, int days)
    {
        Exec("update mailbox set date_of_shipment = datetime('now','localtime','-" + std::to_string(days) +
             " Day') where id = " + std::to_string(mailId) + ";");
    }
};

TEST_F(MailTest, MailsAreNumberedPerReceiverAndCarryTheirItems)
{
    Generated(0, 1);
    Generated(1, 11);
    ASSERT_TRUE(DB::AddMailBox(1, 7, 0, 9, 2, 100, 5, 3, {0, 1}));
    ASSERT_TRUE(DB::AddMailBox(1, 7, 0, 9, 2, 0, 0, 0, {}));
    ASSERT_TRUE(DB::AddMailBox(1, 9, 2, 7, 0, 0, 0, 0, {}));

    EXPECT_EQ(Scalar("select group_concat(id || ':' || mail_number || ':' || to_user_id, ' ') from (select * from "
                     "mailbox order by id);"),
              "0:0:9 1:1:9 2:0:7");
    EXPECT_EQ(Scalar("select gold || ',' || cash || ',' || token || ',' || receipt || ',' || "
                     "ifnull(the_date_of_receipt, 'null') from mailbox where id = 0;"),
              "100,5,3,0,null");
    EXPECT_EQ(Count("mailbox_item where mailbox_id = 0 and pc_server_num = 1"), 2);
    EXPECT_EQ(Count("generated_item where user_id = 9 and pc_char_slot_num = 2 and possession_form = 1 "
                    "and is_the_current_owner = 1"),
              2);

    std::uint64_t next = 0;
    ASSERT_TRUE(DB::GetNextMailBoxID(next));
    EXPECT_EQ(next, 3u);
}

TEST_F(MailTest, MailingAMissingItemFails)
{
    Generated(5, 1, 2); // same id, another server
    EXPECT_FALSE(DB::AddMailBox(1, 7, 0, 9, 2, 0, 0, 0, {5}));
    EXPECT_EQ(Scalar("select possession_form from generated_item where id = 5;"), "0");
}

TEST_F(MailTest, NewMailsSkipReceivedAndExpiredOnes)
{
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(DB::AddMailBox(1, 7, 0, 9, 2, 0, 0, 0, {}));
    }
    Exec("update mailbox set receipt = 1, the_date_of_receipt = datetime('now','localtime') where id = 0;");
    ShippedDaysAgo(1, 8);
    ShippedDaysAgo(2, 6);

    std::uint32_t count = 99;
    ASSERT_TRUE(DB::GetMailCount(1, 9, 2, count, false));
    EXPECT_EQ(count, 2u);
    ASSERT_TRUE(DB::GetMailCount(1, 9, 2, count, true));
    EXPECT_EQ(count, 4u);
    ASSERT_TRUE(DB::GetMailCount(2, 9, 2, count, true));
    EXPECT_EQ(count, 0u);
}

TEST_F(MailTest, ReadingListsMailsWithinTheViewingPeriod)
{
    Generated(0, 1);
    Generated(1, 11);
    ASSERT_TRUE(DB::AddMailBox(1, 7, 0, 9, 2, 100, 5, 3, {0, 1})); // number 0, today
    ASSERT_TRUE(DB::AddMailBox(1, 7, 0, 9, 2, 0, 0, 0, {}));       // 1, expired
    ASSERT_TRUE(DB::AddMailBox(1, 8, 4, 9, 2, 0, 0, 0, {}));       // 2, unknown sender
    ASSERT_TRUE(DB::AddMailBox(1, 7, 0, 9, 2, 0, 0, 0, {}));       // 3, hidden
    ShippedDaysAgo(1, 8);
    ShippedDaysAgo(3, 31);

    std::vector<MailInfo> mails(1);
    ASSERT_TRUE(DB::ReadMailBox(9, 1, 2, mails, 0, 10));
    ASSERT_EQ(mails.size(), 3u);

    const MailInfo& first = mails[0];
    EXPECT_EQ(first.id, 0u);
    EXPECT_EQ(first.from_user_id, 7u);
    EXPECT_EQ(first.sender_name, u"Sender");
    EXPECT_EQ(first.gold, 100);
    EXPECT_EQ(first.cash, 5);
    EXPECT_EQ(first.token, 3);
    EXPECT_FALSE(first.received);
    EXPECT_FALSE(first.expired);
    EXPECT_EQ(first.days_left, 7);
    EXPECT_EQ(first.shipment_time.size(), 19u);
    EXPECT_EQ(first.items, (std::vector<MailItem>{{0, 1, 0}, {1, 11, 0}}));

    EXPECT_EQ(mails[1].mail_number, 1);
    EXPECT_TRUE(mails[1].expired);
    EXPECT_EQ(mails[1].days_left, -1);
    EXPECT_TRUE(mails[1].items.empty());
    EXPECT_EQ(mails[2].sender_name, u"");

    struct Case {
        std::int32_t low, high;
        std::optional<std::uint64_t> id;
        std::vector<std::uint64_t> expected;
    };
    for (const Case& c :
         std::vector<Case>{{1, 2, std::nullopt, {1, 2}}, {0, 0, 0, {0}}, {1, 2, 0, {}}, {0, 10, 3, {}}}) {
        ASSERT_TRUE(DB::ReadMailBox(9, 1, 2, mails, c.low, c.high, c.id));
        std::vector<std::uint64_t> ids;
        for (const MailInfo& m : mails) {
            ids.push_back(m.id);
        }
        EXPECT_EQ(ids, c.expected) << c.low << ".." << c.high;
    }
}

TEST_F(MailTest, ReceivingStacksItemsIntoOnePosition)
{
    Generated(0, 11, 1, 2, 5);
    Generated(1, 11, 1, 2, 5);
    Generated(2, 11, 1, 2, 5);
    Generated(1, 11, 2); // the same id on another server stays in its place
    ASSERT_TRUE(DB::AddMailBox(1, 7, 0, 9, 2, 0, 0, 0, {0, 1, 2}));
    Exec("update generated_item set possession_form = 1 where pc_server_num = 2;");

    std::vector<MailInfo> mails;
    ASSERT_TRUE(DB::ReadMailBox(9, 1, 2, mails, 0, 0));
    ASSERT_EQ(mails.size(), 1u);
    InvenSlot slot;
    ASSERT_TRUE(DB::ReceiveItem(9, 1, 2, mails[0].items, 1, 4, slot));

    EXPECT_EQ(slot, (InvenSlot{11, 2, 3, 5, 1, 4}));
    EXPECT_EQ(Count("item_slot where user_id = 9 and pc_server_num = 1 and pc_char_slot_num = 2 and id = 11 "
                    "and count = 1 and slot_idx = 1 and inven_idx = 4"),
              3);
    EXPECT_EQ(Count("generated_item where pc_server_num = 1 and possession_form = 0"), 3);
    EXPECT_EQ(Scalar("select possession_form from generated_item where pc_server_num = 2;"), "1");
}

TEST_F(MailTest, ReceivingAMissingItemFails)
{
    InvenSlot slot;
    EXPECT_FALSE(DB::ReceiveItem(9, 1, 2, {{42, 11, 0}}, 0, 0, slot));
    EXPECT_EQ(Count("item_slot"), 0);
}

} // namespace
} // namespace Lumra
