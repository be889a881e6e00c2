/*
 * Checks the mailbox from sending to receiving: numbering, counting, paging, expiry and the
 * handover of attached items. AddMailBox stores a mail and passes its generated items to the
 * receiver, ReadMailBox lists a range of mail numbers with their items, and ReceiveItem puts those
 * items into one inventory position. Two periods from the game content shape the results: one for
 * how long a mail is kept and one for how long it is listed. Two tests look at the SQLite engine
 * itself, to hold down the cost of a page and the number of prepared statements.
 */
#include "server/testkit/UserDbFixture.h"

#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "gamedata/GameManager.h"
#include "server/db/DBMail.h"

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <vector>

namespace Lumra {
namespace {

// The content keeps a mail's contents for 7 days and lists it for 30.
class MailTest : public TestKit::cUserDbTest {
protected:
    // The game manager is a singleton that outlives each test, so it is initialised just once,
    // when its keeping time is still 0. The asserts pin the content values the tests rely on:
    // 10080 minutes is 7 * 24 * 60, or 7 days. User 7 has a character in slot 0 on two servers, so
    // a sender lookup that ignored the server could return 'Elsewhere'.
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

    // Stores an item owned by user 7, slot 0, the sender in most tests. The last value,
    // possession_form, starts at 0; mailing turns it to 1 and receiving turns it back.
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

// The kept-mail condition against the date arithmetic it stands for, on every
// kind of stored moment, around both bounds to the second, for ordinary,
// zero, negative and very large periods of both units.
TEST_F(MailTest, KeptMailIsJudgedAsDateArithmeticJudgesIt)
{
    // Besides ordinary times the table holds dates that do not exist, other layouts, numbers,
    // null, plain text and a blob. The quick condition must treat each of them just as SQLite's
    // datetime() does.
    Exec("create temp table moments(d); insert into moments values ('2026-02-28 23:59:59'), ('2026-03-01 12:00:00'), "
         "('2024-02-29 12:00:00'), ('0000-01-01 00:00:00'), ('9999-12-31 23:59:59'), ('1999-12-31 23:59:59'), "
         "('2026-02-30 10:00:00'), ('2026-02-29 10:00:00'), ('2026-03-01 24:00:00'), ('2026-13-01 10:00:00'), "
         "('2026-03-01T12:00:00'), ('2026-03-01 12:00'), ('2026-03-01'), ('2026-03-01 12:00:00.500'), "
         "(' 2026-03-01 12:00:00'), ('2026-03-01 12:00:00 '), (2461000.5), (1700000000), (null), ('garbage'), (''), "
         "(x'323032362d30332d30312031323a30303a3030');"
         "create temp table near(d);");
    const char* nows[] = {"2026-03-01 12:00:00", "2024-02-29 00:00:30", "0001-01-01 00:00:00", "9999-12-31 23:00:00"};
    const std::int32_t periods[] = {0, 1, 59, 1440, 10080, 43200, 52560000, 2147483647, -1, -10080};
    int fast = 0;
    for (const bool days : {false, true}) {
        const std::string unit = days ? " Day" : " Minute";
        for (const char* now : nows) {
            for (const std::int32_t period : periods) {
                SCOPED_TRACE(std::string(now) + " period " + std::to_string(period) + unit);
                // Moments around now less the period and around the last one
                // the period can be added to.
                Exec("delete from near;");
                // Builds 2 * 6 moments per period. With now at 2026-03-01 12:00:00 and 1440
                // minutes, the step of -1 second gives 2026-02-28 11:59:59, one second too old,
                // while +0 gives a mail that is just still kept. The second edge does the same
                // below the last moment of year 9999, where adding the period would leave the
                // range of dates.
                for (const char* edge : {"?2", "max(?2, '9999-12-31 23:59:59')"}) {
                    for (const char* step :
                         {"-61 second", "-60 second", "-1 second", "+0 second", "+1 second", "+60 second"}) {
                        cSQLStatement insert;
                        ASSERT_TRUE(GetUserDB()->Prepare(std::string("insert into near values (datetime(") + edge +
                                                             ", '-' || ?1 || '" + unit + "', '" + step + "'))",
                                                         insert));
                        ASSERT_TRUE(insert.Bind(1, period) && insert.Bind(2, now) && insert.Run());
                    }
                }
                cSQLStatement st;
                // Each row gives the stored moment, parameter 2, the plain arithmetic and the
                // condition under test. Parameter 2 tells whether the bounds were used. Comparing
                // with "is 1" turns a null result into 0, so a moment that cannot be read counts
                // as not kept on both sides. The plain form shares parameters 1 and 5 with
                // StillKept, so a change in its numbering must be followed here.
                ASSERT_TRUE(
                    GetUserDB()->PrepareW((days ? std::u16string(u"select d, ?2, (datetime(d, '+' || ?1 || ' Day")
                                                : std::u16string(u"select d, ?2, (datetime(d, '+' || ?1 || ' Minute")) +
                                              u"') >= ?5) is 1, " + DB::StillKept(u"d", 1, days) +
                                              u" is 1 from (select d from moments union all select d from near)",
                                          st));
                ASSERT_TRUE(DB::BindStillKept(st, 1, period, days, now));
                int rows = 0;
                while (st.Step() == cSQLStatement::kRow) {
                    ++rows;
                    fast += st.ColumnInt(1);
                    EXPECT_EQ(st.ColumnInt(3), st.ColumnInt(2)) << (st.ColumnText(0) ? st.ColumnText(0) : "null");
                }
                // 22 fixed moments and 12 near the edges. The "union all" keeps duplicates, so the
                // number is the same for each period.
                EXPECT_EQ(rows, 34);
            }
        }
    }
    // Most of the table took the bounds, not the arithmetic.
    EXPECT_GT(fast, 34 * 40);
}

TEST_F(MailTest, MailsAreNumberedPerReceiverAndCarryTheirItems)
{
    Generated(0, 1);
    Generated(1, 11);
    // The arguments are server, sender and slot, receiver and slot, gold, cash, token and items.
    // ReadMailBox and ReceiveItem take the user before the server, so the two orders are easily
    // mixed up.
    ASSERT_TRUE(DB::AddMailBox(1, 7, 0, 9, 2, 100, 5, 3, {0, 1}));
    ASSERT_TRUE(DB::AddMailBox(1, 7, 0, 9, 2, 0, 0, 0, {}));
    ASSERT_TRUE(DB::AddMailBox(1, 9, 2, 7, 0, 0, 0, 0, {}));

    // The id runs through the whole mailbox while mail_number starts at 0 for each receiver: the
    // third mail has id 2 but is number 0 for user 7.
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
    // Item 5 exists on server 2 only, so a mail on server 1 must fail and leave that item's
    // possession_form at 0.
    EXPECT_FALSE(DB::AddMailBox(1, 7, 0, 9, 2, 0, 0, 0, {5}));
    EXPECT_EQ(Scalar("select possession_form from generated_item where id = 5;"), "0");
}

TEST_F(MailTest, NewMailsSkipReceivedAndExpiredOnes)
{
    // Of the four mails, 0 is received and 1 is older than 7 days, which leaves 2 and 3 as new.
    // With the last argument true, all four count.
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

// Engine steps of the mail page's statement while `read` runs.
template <typename Read> long long MailTestPageSteps(Read read)
{
    struct Seen {
        long long steps = 0;
    } seen;
    sqlite3* handle = GetUserDB()->Handle();
    sqlite3_trace_v2(
        handle, SQLITE_TRACE_PROFILE,
        [](unsigned, void* context, void* statement, void*) {
            auto* st = static_cast<sqlite3_stmt*>(statement);
            const int steps = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_VM_STEP, 1);
            if (std::string_view(sqlite3_sql(st)).find("m.mail_number") != std::string_view::npos) {
                static_cast<Seen*>(context)->steps += steps;
            }
            return 0;
        },
        &seen);
    read();
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    return seen.steps;
}

// A page is a range of mail numbers: reading it takes as long in a full
// mailbox as in one holding little more than the page.
TEST_F(MailTest, APageReadsItsOwnMailsNotTheWholeMailbox)
{
    const auto addMails = [&](int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(DB::AddMailBox(1, 7, 0, 9, 2, 0, 0, 0, {}));
        }
    };
    const auto newestPage = [&] {
        std::uint32_t total = 0;
        std::vector<MailInfo> mails;
        EXPECT_TRUE(DB::GetMailCount(1, 9, 2, total, true));
        // Both ends of the range are included: with 12 mails it asks for 2 to 11, with 312 for 302
        // to 311, ten mails each time.
        EXPECT_TRUE(DB::ReadMailBox(9, 1, 2, mails, static_cast<std::int32_t>(total) - 10,
                                    static_cast<std::int32_t>(total) - 1));
        EXPECT_EQ(mails.size(), 10u);
        if (!mails.empty()) {
            EXPECT_EQ(mails.back().mail_number, static_cast<std::int32_t>(total) - 1);
        }
    };
    addMails(12);
    MailTestPageSteps(newestPage); // prepares the statements
    const long long few = MailTestPageSteps(newestPage);
    addMails(300);
    const long long many = MailTestPageSteps(newestPage);
    // Zero steps would mean that the trace never saw the page statement, and the comparison would
    // say nothing.
    ASSERT_GT(few, 0);
    EXPECT_LT(many, few * 2) << few << " steps with 12 mails, " << many << " with 312";
}

// Pages of any length read their items through the same kept statements:
// a peer asking for ever-new page lengths adds none, and a page longer than
// one read still gives each mail its own items in the order stored.
TEST_F(MailTest, PagesOfAnyLengthGiveEveryMailItsItemsWithoutNewStatements)
{
    constexpr int kMails = 45;
    // Mail i carries item 2i, and also 2i + 1 when i divides by 3. Mail 3 thus has items 6 and 7,
    // and mail 4 only item 8. This uneven pattern shows up any item given to the wrong mail.
    for (int i = 0; i < kMails; ++i) {
        const auto first = static_cast<std::uint64_t>(2 * i);
        Generated(first, 1 + i % 5);
        Generated(first + 1, 11);
        std::vector<std::uint64_t> items{first};
        if (i % 3 == 0) {
            items.push_back(first + 1);
        }
        ASSERT_TRUE(DB::AddMailBox(1, 7, 0, 9, 2, 0, 0, 0, items));
    }
    // Walks the connection's list of prepared statements, which includes those kept for reuse. The
    // first read below prepares what a page needs, and its count is the one that must not grow.
    const auto statements = [] {
        int count = 0;
        for (sqlite3_stmt* st = sqlite3_next_stmt(GetUserDB()->Handle(), nullptr); st != nullptr;
             st = sqlite3_next_stmt(GetUserDB()->Handle(), st)) {
            ++count;
        }
        return count;
    };
    std::vector<MailInfo> mails;
    ASSERT_TRUE(DB::ReadMailBox(9, 1, 2, mails, 0, 0));
    const int kept = statements();
    for (int last = 1; last < kMails; ++last) {
        ASSERT_TRUE(DB::ReadMailBox(9, 1, 2, mails, 0, last));
        ASSERT_EQ(mails.size(), static_cast<std::size_t>(last) + 1);
    }
    EXPECT_EQ(statements(), kept);
    // Looks at the last and longest page, numbers 0 to 44, which the loop above left in mails.
    for (const MailInfo& mail : mails) {
        const int i = mail.mail_number;
        const auto first = static_cast<std::uint64_t>(2 * i);
        ASSERT_EQ(mail.items.size(), i % 3 == 0 ? 2u : 1u) << "mail " << i;
        EXPECT_EQ(mail.items[0].generated_item_id, first);
        EXPECT_EQ(mail.items[0].item_id, static_cast<std::uint32_t>(1 + i % 5));
        if (i % 3 == 0) {
            EXPECT_EQ(mail.items[1].generated_item_id, first + 1);
        }
    }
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

    // Starts with one entry to show that ReadMailBox replaces the list instead of adding to it.
    std::vector<MailInfo> mails(1);
    ASSERT_TRUE(DB::ReadMailBox(9, 1, 2, mails, 0, 10));
    // Mail 1 is 8 days old: expired but still listed. Mail 3 is 31 days old, past the 30 days of
    // listing, and does not appear.
    ASSERT_EQ(mails.size(), 3u);

    // Refers into mails, so the checks on it have to come before the next ReadMailBox call refills
    // that list.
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
    // The optional id narrows the range and does not replace it: id 0 within 1..2 gives nothing,
    // and neither does id 3, which is past the viewing period. Id 0 is a real mail, so "no id" has
    // to be nullopt.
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
    // Gives the item on server 2 the form of a mailed one. If ReceiveItem ignored the server, it
    // would turn this to 0 and the last check would fail.
    Exec("update generated_item set possession_form = 1 where pc_server_num = 2;");

    std::vector<MailInfo> mails;
    ASSERT_TRUE(DB::ReadMailBox(9, 1, 2, mails, 0, 0));
    ASSERT_EQ(mails.size(), 1u);
    InvenSlot slot;
    ASSERT_TRUE(DB::ReceiveItem(9, 1, 2, mails[0].items, 1, 4, slot));

    // Three equal items become one slot with a count of 3 in memory, while the database keeps
    // three rows with a count of 1 at the same position.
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
    // No generated item 42 exists, so receiving fails and no inventory row may be left behind.
    EXPECT_FALSE(DB::ReceiveItem(9, 1, 2, {{42, 11, 0}}, 0, 0, slot));
    EXPECT_EQ(Count("item_slot"), 0);
}

} // namespace
} // namespace Lumra
