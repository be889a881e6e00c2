/*
 * Checks that every change to gold, cash and tokens either reaches both the user in memory and its
 * database row or leaves memory as it was. Amounts are checked against the balance and a cap of
 * 2147483647, and the stored row has its own guard on top. The fixture starts with 100 gold, 50
 * cash and 10 tokens.
 */
#include "server/testkit/LoggedInUserFixture.h"

#include "gamedata/MailRecords.h"

#include <functional>

namespace Lumra {
namespace {

using MoneyTest = TestKit::cLoggedInUserTest;

// Gold goes 100 + 25 - 5 = 120 and cash 50 + 7 = 57. Spending all 10 tokens is allowed and leaves
// 0.
TEST_F(MoneyTest, CurrencyChangesReachBothCopies)
{
    EXPECT_TRUE(user->SaveGold(25));
    EXPECT_TRUE(user->SpentGold(5));
    EXPECT_TRUE(user->SaveCash(7));
    EXPECT_TRUE(user->SpentToken(10));
    EXPECT_EQ(user->GetPlayerInfo().gold, 120);
    EXPECT_EQ(user->GetUserInfo().cash, 57);
    EXPECT_EQ(user->GetPlayerInfo().token, 0);
    EXPECT_EQ(Number("select gold from pc_info where user_id = 7"), 120);
    EXPECT_EQ(Number("select cash from user_info where id = 7"), 57);
    EXPECT_EQ(Number("select token from pc_info where user_id = 7"), 0);
}

TEST_F(MoneyTest, RefusedChangesLeaveBothCopies)
{
    struct Case {
        const char* what;
        std::function<bool(cBrisaleUser&)> op;
    };
    // The amounts sit just past the limits: 101 of 100 gold, and 50 + 2147483598 = 2147483648
    // cash, one above the cap.
    const Case cases[] = {
        {"negative save", [](cBrisaleUser& u) { return u.SaveGold(-1); }},
        {"negative spend", [](cBrisaleUser& u) { return u.SpentToken(-1); }},
        {"spend more than held", [](cBrisaleUser& u) { return u.SpentGold(101); }},
        {"above the cap", [](cBrisaleUser& u) { return u.SaveGold(2147483647); }},
        {"cash above the cap", [](cBrisaleUser& u) { return u.SaveCash(2147483647 - 49); }},
    };
    // The cases share one user without a reset, so the checks after the loop cover all of them
    // together.
    for (const Case& c : cases) {
        EXPECT_FALSE(c.op(*user)) << c.what;
    }
    EXPECT_EQ(user->GetPlayerInfo().gold, 100);
    EXPECT_EQ(user->GetPlayerInfo().token, 10);
    EXPECT_EQ(user->GetUserInfo().cash, 50);
    EXPECT_EQ(Number("select gold from pc_info where user_id = 7"), 100);
    EXPECT_EQ(Number("select cash from user_info where id = 7"), 50);
}

TEST_F(MoneyTest, ZeroIsANoChangeSuccess)
{
    EXPECT_TRUE(user->SaveGold(0));
    EXPECT_TRUE(user->SpentToken(0));
    EXPECT_EQ(user->GetPlayerInfo().gold, 100);
    EXPECT_EQ(user->GetPlayerInfo().token, 10);
}

TEST_F(MoneyTest, MemoryStaysWhenTheStoredValueDisagrees)
{
    // The row holds less than memory thinks: the guarded update changes nothing.
    Exec("update pc_info set gold = 2147483600 where user_id = 7;");
    // In memory 100 + 100 is fine, but the row would reach 2147483700, above the cap. Memory may
    // change only after the row did.
    EXPECT_FALSE(user->SaveGold(100));
    EXPECT_EQ(user->GetPlayerInfo().gold, 100);
    Exec("delete from user_info;");
    // With the row gone the update matches nothing, and that counts as a failure too.
    EXPECT_FALSE(user->SaveCash(1));
    EXPECT_EQ(user->GetUserInfo().cash, 50);
}

TEST_F(MoneyTest, RefusedMailMoneyLeavesEveryCurrencyInMemory)
{
    // Gold and cash are written, the token is refused: the caller rolls all
    // three back, so none may stay changed in memory.
    MailInfo mail;
    mail.id = 1;
    mail.gold = 5;
    mail.cash = 3;
    // Added to the 10 tokens held, this passes the cap, while gold and cash would fit.
    mail.token = 2147483647;
    EXPECT_FALSE(user->ReceiveMail(mail));
    EXPECT_EQ(user->GetPlayerInfo().gold, 100);
    EXPECT_EQ(user->GetUserInfo().cash, 50);
    EXPECT_EQ(user->GetPlayerInfo().token, 10);
}

} // namespace
} // namespace Lumra
