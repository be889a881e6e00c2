/*
 * Tests the account and character queries against the fixture's database. Rows are set up through
 * the DB functions or with raw SQL, and results are checked through the DB functions and directly
 * in the tables. Many calls return whether the query worked and give the answer in an output
 * argument, which is why the call is asserted first and the answer checked after it.
 */
#include "server/testkit/CharacterDbFixture.h"

#include "server/db/DBAccounts.h"

#include <string>

namespace Lumra {

using AccountsDb = TestKit::cCharacterDbTest;

TEST_F(AccountsDb, AccountsStoreSaltedHashesAndLoginVerifiesThem)
{
    // Preset to a value that cannot be right, so the 0 must come from the call. Ids start at 0,
    // which makes alice 0 and bob 1.
    std::uint32_t next = 99;
    ASSERT_TRUE(DB::GetNextUserID(next));
    EXPECT_EQ(next, 0u);
    ASSERT_TRUE(DB::CreateUserID(u"alice", u"secret"));
    ASSERT_TRUE(DB::CreateUserID(u"bob", u"secret"));
    EXPECT_EQ(Scalar("select id from user_info where user_id = 'bob'"), "1");

    const std::string hashA = Scalar("select user_passwd from user_info where user_id = 'alice'");
    const std::string hashB = Scalar("select user_passwd from user_info where user_id = 'bob'");
    EXPECT_EQ(hashA.find("secret"), std::string::npos);
    // rfind at position 0 is a "starts with" test; an encoded Argon2 hash begins with this mark.
    EXPECT_EQ(hashA.rfind("$argon2", 0), 0u);
    EXPECT_NE(hashA, hashB) << "salted: the same password hashes differently";

    struct Case {
        const char16_t* name;
        const char16_t* password;
        bool matches;
    };
    for (const Case& c : {Case{u"alice", u"secret", true}, Case{u"alice", u"Secret", false}, Case{u"alice", u"", false},
                          Case{u"carol", u"secret", false}}) {
        // Starts as the opposite of the expected answer, so a call that leaves it unwritten fails
        // the check. An unknown name gives a successful call without a match, just like a wrong
        // password.
        bool matches = !c.matches;
        ASSERT_TRUE(DB::CheckUserPassword(c.name, c.password, matches));
        // The message takes exactly five units, the length of each name in the table; a name of
        // another length needs a change here.
        EXPECT_EQ(matches, c.matches) << std::string(c.name, c.name + 5);
    }

    UserInfo info;
    ASSERT_TRUE(DB::GetUserInfo(u"bob", info));
    EXPECT_EQ(info.id, 1u);
    EXPECT_EQ(std::u16string(info.login_name), u"bob");
    ASSERT_TRUE(DB::GetUserInfo(u"carol", info));
    // `info` still holds bob from the call before, so this also shows that the record is cleared.
    EXPECT_EQ(info.login_name[0], u'\0') << "an unknown account reads with an empty name";

    bool exists = true;
    ASSERT_TRUE(DB::CheckUserID(u"carol", exists));
    EXPECT_FALSE(exists);
    ASSERT_TRUE(DB::CheckUserID(u"alice", exists));
    EXPECT_TRUE(exists);
    std::vector<std::u16string> names;
    ASSERT_TRUE(DB::GetUserIDList(names));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"alice", u"bob"}));
}

TEST_F(AccountsDb, TextsAreBoundAndMustFitTheirFields)
{
    // Holds both kinds of quote and a semicolon, which would break the statement if the name were
    // written into it.
    const std::u16string quoted = u"o'neil\"; drop";
    ASSERT_TRUE(DB::CreateUserID(quoted, u"pa'ss"));
    bool exists = false, matches = false;
    ASSERT_TRUE(DB::CheckUserID(quoted, exists));
    EXPECT_TRUE(exists);
    ASSERT_TRUE(DB::CheckUserPassword(quoted, u"pa'ss", matches));
    EXPECT_TRUE(matches);

    EXPECT_FALSE(DB::CreateUserID(u"", u"x"));
    // A name of 17 units and a password of 33 are refused, not cut; the count below shows that no
    // refused call left a row.
    EXPECT_FALSE(DB::CreateUserID(u"seventeen-units-x", u"x"));
    EXPECT_FALSE(DB::CreateUserID(u"someone", std::u16string(33, u'p')));
    EXPECT_EQ(Count("user_info"), 1);
}

// A read of the highest id that fails while inserts still work (the accounts
// seen through a view whose read breaks): no account may be guessed id 0.
TEST_F(AccountsDb, FailedIdReadCreatesNoAccount)
{
    ASSERT_TRUE(DB::CreateUserID(u"alice", u"secret"));
    Exec("alter table user_info rename to accounts;");
    // abs() of the smallest 64-bit integer is an overflow error in SQLite, so reading the view
    // fails as soon as the condition is evaluated.
    Exec("create view user_info as select * from accounts where abs(-9223372036854775807 - 1) > 0;");
    // Sends inserts on the view to the real table, so only the read is broken and a creation that
    // went on after it could still reach the table.
    Exec("create trigger into_accounts instead of insert on user_info "
         "begin insert into accounts values(new.id, new.user_id, new.user_passwd, new.cash); end;");
    std::uint32_t next = 99;
    EXPECT_FALSE(DB::GetNextUserID(next));
    EXPECT_FALSE(DB::CreateUserID(u"bob", u"secret"));
    EXPECT_EQ(Count("accounts"), 1);

    // Even an id that is already taken is refused by the table itself.
    EXPECT_FALSE(GetUserDB()->Execute("insert into accounts values(0, 'bob', 'x', 0);"));
    EXPECT_EQ(Count("accounts"), 1);
}

TEST_F(AccountsDb, CharacterNamesSlotsAndIntroduction)
{
    // The values run: user, server, slot, name, inventory slots, gold, introduction, inventory
    // space, token, selected deck, reward time, attendance. Ash appears twice on server 1, and
    // Wren once on each of servers 1 and 2.
    Exec("insert into pc_info values(7,1,0,'Wren',3,10,'hi',48,0,2,datetime('now','localtime'),0),"
         "(7,1,2,'Ash',3,10,'',48,0,0,datetime('now','localtime'),0),"
         "(8,1,0,'Ash',3,10,'',48,0,0,datetime('now','localtime'),0),"
         "(9,2,1,'Wren',3,10,'',48,0,0,datetime('now','localtime'),0);");
    EXPECT_TRUE(DB::CheckPCName(1, u"Wren"));
    EXPECT_FALSE(DB::CheckPCName(1, u"Ash")) << "two characters share the name";
    EXPECT_FALSE(DB::CheckPCName(1, u"Nobody"));
    bool exists = false;
    // Unlike CheckPCName, this asks whether anyone has the name, so two holders still give true.
    ASSERT_TRUE(DB::CheckPCSlotName(1, u"Ash", exists));
    EXPECT_TRUE(exists);
    ASSERT_TRUE(DB::CheckPCSlotName(3, u"Ash", exists));
    EXPECT_FALSE(exists);
    EXPECT_TRUE(DB::CheckPCSlot(7, 1, 2));
    EXPECT_FALSE(DB::CheckPCSlot(7, 1, 1));

    std::vector<DB::PCSlotEntry> slots;
    ASSERT_TRUE(DB::GetPCSlotList(7, 1, slots));
    ASSERT_EQ(slots.size(), 2u);
    // Slot numbers may have gaps: the second entry is slot 2, not slot 1.
    EXPECT_EQ(slots[1].char_slot_num, 2u);
    EXPECT_EQ(std::u16string(slots[1].char_name), u"Ash");

    std::uint32_t user = 0;
    std::uint16_t slot = 0;
    bool found = false;
    // Names are looked up per server: Wren is user 9 here, although user 7 has the same name on
    // server 1.
    ASSERT_TRUE(DB::GetPCID(2, u"Wren", user, slot, found));
    EXPECT_TRUE(found);
    EXPECT_EQ(user, 9u);
    EXPECT_EQ(slot, 1u);
    ASSERT_TRUE(DB::GetPCID(2, u"Ash", user, slot, found));
    EXPECT_FALSE(found);

    std::u16string text;
    ASSERT_TRUE(DB::GetPCIDName(7, 1, 0, text));
    EXPECT_EQ(text, u"Wren");
    ASSERT_TRUE(DB::SetSelfIntroduction(7, 1, 0, u"it's me"));
    ASSERT_TRUE(DB::GetSelfIntroduction(7, 1, 0, text));
    EXPECT_EQ(text, u"it's me");
    // Thirty characters fit the character and friend records whole.
    ASSERT_TRUE(DB::SetSelfIntroduction(7, 1, 0, std::u16string(30, u'x')));
    ASSERT_TRUE(DB::GetSelfIntroduction(7, 1, 0, text));
    EXPECT_EQ(text, std::u16string(30, u'x'));
    PlayerInfo player;
    ASSERT_TRUE(DB::GetPCInfo(7, 1, 0, player));
    EXPECT_EQ(std::u16string(player.self_introduction), std::u16string(30, u'x'));
    // One unit over the limit is refused on writing, whereas a longer text already stored is cut
    // on reading, as checked below.
    EXPECT_FALSE(DB::SetSelfIntroduction(7, 1, 0, std::u16string(31, u'x')));
    EXPECT_FALSE(DB::SetSelfIntroduction(7, 1, 5, u"no such character"));
    // Written with raw SQL because SetSelfIntroduction would refuse 40 characters.
    Exec("update pc_info set self_introduction = '" + std::string(40, 'y') +
         "' where user_id = 7 and char_slot_num = 0");
    ASSERT_TRUE(DB::GetSelfIntroduction(7, 1, 0, text));
    EXPECT_EQ(text.size(), 30u) << "a stored text longer than the field is cut";
    // Slot 9 has no character: the call succeeds and must empty `text`, which still holds the 30
    // characters read before.
    ASSERT_TRUE(DB::GetSelfIntroduction(7, 1, 9, text));
    EXPECT_TRUE(text.empty());

    std::uint16_t deck = 9;
    ASSERT_TRUE(DB::GetSelDeckID(7, 1, 0, deck));
    EXPECT_EQ(deck, 2u);
}

TEST_F(AccountsDb, CharacterRowWithInventoryAndDailyReward)
{
    // Claimed yesterday at this time: due (04:00 of today has passed unless it is before 04:00 now).
    Exec("insert into pc_info values(1,0,0,'Wren',3,-5,'hi',48,7,1,datetime('now','localtime','-2 days'),4);");
    // The first two rows differ only in their last value and must come back as one entry with
    // count 2; the third is another item and stays separate.
    Exec("insert into item_slot values(1,0,0,209,0,1,4294967295,0,4,10),(1,0,0,209,0,1,4294967295,0,4,11),"
         "(1,0,0,14,2,1,5,1,3,12);");
    PlayerInfo info;
    ASSERT_TRUE(DB::GetPCInfo(1, 0, 0, info));
    EXPECT_EQ(std::u16string(info.char_name), u"Wren");
    // A negative amount shows that gold is read as signed.
    EXPECT_EQ(info.gold, -5);
    EXPECT_EQ(info.inven_slot_cnt, 3);
    EXPECT_EQ(info.inven_space_cnt, 48);
    EXPECT_EQ(info.token, 7);
    EXPECT_EQ(info.sel_deck_id, 1);
    EXPECT_EQ(info.attendance, 4);
    // The claim lies two days back, so 04:00 of the day after it has passed at whatever hour the
    // test runs. A claim one day back would not yet be due in a run before 04:00.
    EXPECT_EQ(info.attendance_available, 1);
    ASSERT_EQ(info.inventory.size(), 2u);
    EXPECT_EQ(info.inventory[0].count, 2) << "rows of one position add up";
    EXPECT_EQ(info.inventory[1].item_id, 14u);
    EXPECT_EQ(info.inventory[1].current_lev, 2);

    // Claiming raises attendance from 4 to 5 and renews the claim time, which the second read
    // confirms.
    ASSERT_TRUE(DB::UpdateAttendanceOfPCInfo(1, 0, 0));
    ASSERT_TRUE(DB::GetPCInfo(1, 0, 0, info));
    EXPECT_EQ(info.attendance, 5);
    EXPECT_EQ(info.attendance_available, 0) << "claimed now: due only after 04:00 tomorrow";
    // Slot 3 has no character, and an update that finds no row must report failure.
    EXPECT_FALSE(DB::UpdateAttendanceOfPCInfo(1, 0, 3));
}

} // namespace Lumra
