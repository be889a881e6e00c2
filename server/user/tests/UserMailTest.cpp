#include "server/testkit/LoggedInUserFixture.h"

#include "gamedata/MailRecords.h"
#include "server/db/DBConventions.h"
#include "server/db/DBInventory.h"
#include "server/db/DBMail.h"

#include <string>
#include <vector>

namespace Lumra {
namespace {

constexpr std::uint32_t kMailStackable = 101;
constexpr std::uint32_t kMailSingle = 1;

// Mails to the logged-in character (7, 1, 2), received the way a handler
// does: inside its transaction, rolled back when the user object fails.
class UserMailTest : public TestKit::cLoggedInUserTest {
protected:
    void SetUp() override
    {
        cLoggedInUserTest::SetUp();
        SetInventory({});
    }

    // Sends a mail carrying `count` new items of each kind, and returns it as
    // the receiver reads it.
    MailInfo Mail(std::uint32_t toUser, std::uint16_t toSlot, std::int32_t gold,
                  const std::vector<std::pair<std::uint32_t, std::uint32_t>>& kinds)
    {
        std::vector<std::uint64_t> ids;
        MailInfo mail;
        for (const auto& [itemId, count] : kinds) {
            const std::size_t first = ids.size();
            EXPECT_TRUE(DB::CreatePCItem(toUser, kServer, toSlot, itemId, 0, 0xFFFFFFFFu, count, ids));
            for (std::size_t i = first; i < ids.size(); ++i) {
                mail.items.push_back(MailItem{ids[i], itemId});
            }
        }
        EXPECT_TRUE(DB::GetNextMailBoxID(mail.id));
        EXPECT_TRUE(DB::AddMailBox(kServer, kUser, kSlot, toUser, toSlot, gold, 0, 0, ids));
        mail.gold = gold;
        return mail;
    }

    // Receives inside a transaction that stands only when the user object succeeded.
    bool Receive(const MailInfo& mail)
    {
        DB::cTransaction transaction;
        EXPECT_TRUE(transaction.IsActive());
        return user->ReceiveMail(mail) && transaction.Commit();
    }

    // Memory and database agree on the inventory and the gold.
    void ExpectCopiesAgree()
    {
        long long held = 0;
        for (const InvenSlot& slot : user->GetPlayerInfo().inventory) {
            held += slot.count;
        }
        EXPECT_EQ(held, Count("item_slot where user_id = 7"));
        EXPECT_EQ(user->GetPlayerInfo().gold, Number("select gold from pc_info where user_id = 7"));
    }
};

TEST_F(UserMailTest, OwnMailIsReceivedOnce)
{
    const MailInfo mail = Mail(kUser, kSlot, 5, {{kMailSingle, 1}, {kMailStackable, 3}});
    ASSERT_TRUE(Receive(mail));
    EXPECT_EQ(user->GetPlayerInfo().gold, 105);
    EXPECT_EQ(Count("item_slot where user_id = 7 and id = 101"), 3);
    EXPECT_EQ(Number("select receipt from mailbox where id = " + std::to_string(mail.id)), 1);
    ExpectCopiesAgree();

    // Received already: nothing comes twice.
    EXPECT_FALSE(Receive(mail));
    EXPECT_EQ(user->GetPlayerInfo().gold, 105);
    ExpectCopiesAgree();
}

TEST_F(UserMailTest, MailThatIsNotTheCharactersOwnIsRefused)
{
    const MailInfo otherAccount = Mail(9, kSlot, 5, {});
    const MailInfo otherSlot = Mail(kUser, 0, 5, {});
    MailInfo unknownMail;
    unknownMail.id = 77;
    unknownMail.gold = 5;
    const MailInfo& unknown = unknownMail;
    for (const MailInfo* mail : {&otherAccount, &otherSlot, &unknown}) {
        SCOPED_TRACE(mail->id);
        EXPECT_FALSE(Receive(*mail));
        EXPECT_EQ(user->GetPlayerInfo().gold, 100);
        ExpectCopiesAgree();
    }
    EXPECT_EQ(Count("mailbox where receipt != 0"), 0);
}

TEST_F(UserMailTest, FailedLaterPlacementLeavesNoItemInMemory)
{
    // The first kind is placed, the second one's write fails.
    const MailInfo mail = Mail(kUser, kSlot, 5, {{kMailSingle, 2}, {kMailStackable, 3}});
    Exec("create trigger refuse before insert on item_slot when new.id = 101 "
         "begin select raise(abort, 'disk full'); end;");
    const PlayerInfo before = user->GetPlayerInfo();
    EXPECT_FALSE(Receive(mail));
    EXPECT_TRUE(user->GetPlayerInfo() == before);
    ExpectCopiesAgree();

    Exec("drop trigger refuse;");
    ASSERT_TRUE(Receive(mail));
    EXPECT_EQ(Count("item_slot where user_id = 7 and id = 1"), 2);
    ExpectCopiesAgree();
}

} // namespace
} // namespace Lumra
