/*
 * Checks mail between two characters on one server: sending gold and items, paging through the
 * mailbox, receiving, expiry and the refusals. The fixture plays both sides by switching the
 * session's character with SwitchTo, so user means whoever is active, while the ids in ember and
 * bea keep naming the same two characters. The database stores one row per unit of an item where
 * the held inventory has one record with a count, so row counts are compared with summed counts.
 * Refusals are checked by comparing a dump of the tables taken before and after.
 */
#include "gamedata/messages/MailMessages.h"
#include "server/db/DBCostumes.h"
#include "server/db/DBMail.h"
#include "server/testkit/TwoAccountFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Lumra {
namespace {

constexpr std::uint32_t kMailStaff = 1;  // one per position
constexpr std::uint32_t kMailHerb = 101; // stacks
constexpr std::uint32_t kMailTunic = 14;
using TestKit::kBea;

// "Ember" of account "ada" and "Bea" of account "bea", on one server.
class MailRequests : public TestKit::cTwoAccountTest {
protected:
    // The conditions run in order, so nothing is committed unless the transaction is active and
    // the gold was saved. A failing ASSERT leaves only this helper, and the calling test goes on.
    void AddGold(std::int32_t amount)
    {
        DB::cTransaction transaction;
        ASSERT_TRUE(transaction.IsActive() && user->SaveGold(amount) && transaction.Commit());
    }

    // Names the tables that hold the mails, the items and the money of both sides, so a single
    // string comparison shows that a refused request wrote nothing there.
    std::string Rows()
    {
        return Dump({"mailbox", "mailbox_item", "item_slot", "generated_item", "pc_info", "user_info"});
    }
};

// Ember holds ten herbs and one staff and sends four herbs, the staff and 600 gold. Bea must end
// up with exactly these, and the numbers are followed through reply, memory and database on both
// sides.
TEST_F(MailRequests, GoldAndItemsTravelToTheOtherAccountAndAreReceivedOnce)
{
    Give(kMailHerb, 10);
    Give(kMailStaff, 1);
    AddGold(1000);
    const std::int32_t emberGold = user->GetPlayerInfo().gold;
    const InvenSlot herbs = Held(kMailHerb);
    const InvenSlot staff = Held(kMailStaff);

    Msg::SendMailAns sent;
    // A copy of the held record with a lower count asks for a part of the stack: the position
    // stays that of the ten herbs, and six remain there.
    InvenSlot four = herbs;
    four.count = 4;
    ASSERT_TRUE(Answer(Request(Msg::SendMailReq{kBea, {four, staff}, 600}), sent));
    EXPECT_EQ(sent.gold, emberGold - 600);
    EXPECT_EQ(sent.gold, Number("select gold from pc_info where user_id = " + std::to_string(ember)));
    EXPECT_EQ(sent.inventory, user->GetPlayerInfo().inventory);
    EXPECT_EQ(Held(kMailHerb).count, 6);
    EXPECT_EQ(Number("select count(*) from item_slot where user_id = " + std::to_string(ember) + " and id = 101"), 6);
    EXPECT_EQ(Number("select count(*) from item_slot where user_id = " + std::to_string(ember) + " and id = 1"), 0);
    EXPECT_EQ(Number("select count(*) from mailbox where from_user_id = " + std::to_string(ember) +
                     " and to_user_id = " + std::to_string(bea) + " and gold = 600 and receipt = 0"),
              1);
    // One row per unit: four herbs and one staff make five.
    EXPECT_EQ(Number("select count(*) from mailbox_item"), 5);

    // From here on user is Bea's character, so her gold is read again as the new starting point.
    SwitchTo(u"bea", kBea, false);
    const std::int32_t beaGold = user->GetPlayerInfo().gold;
    Msg::ReadMailBoxAns box;
    ASSERT_TRUE(Answer(Request(Msg::ReadMailBoxReq{}), box));
    ASSERT_EQ(box.mails.size(), 1u);
    // A reference into box, so it must not be used once box is filled again at the end of the
    // test.
    const Msg::MailEntry& mail = box.mails.front();
    EXPECT_EQ(mail.expired, 0);
    EXPECT_EQ(mail.received, 0);
    EXPECT_EQ(mail.gold, 600);
    EXPECT_EQ(mail.cash, 0);
    EXPECT_EQ(mail.token, 0);
    EXPECT_EQ(mail.days_left, 7); // kept for 10080 minutes
    EXPECT_EQ(mail.sender_name, u"Ember");
    EXPECT_EQ(mail.mail_number, 0);
    const std::string date = Scalar("select date_of_shipment from mailbox");
    EXPECT_FALSE(date.empty());
    // Widening the date one character at a time works because it consists of ASCII characters.
    EXPECT_EQ(mail.shipment_date, std::u16string(date.begin(), date.end()));
    std::vector<std::uint32_t> ids = mail.item_ids;
    // Sorted because the order of items within a mail is not part of the check. The entry names an
    // item once per unit, so herb 101 appears four times.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{kMailStaff, kMailHerb, kMailHerb, kMailHerb, kMailHerb}));
    EXPECT_EQ(box.newer, 0);
    EXPECT_EQ(box.older, 0);
    EXPECT_EQ(box.unread, 1u);

    Msg::ReceiveMailAns got;
    ASSERT_TRUE(Answer(Request(Msg::ReceiveMailReq{mail.id}), got));
    EXPECT_EQ(got.mail_id, mail.id);
    EXPECT_EQ(got.gold, beaGold + 600);
    EXPECT_EQ(got.gold, Number("select gold from pc_info where user_id = " + std::to_string(bea)));
    EXPECT_EQ(got.cash, Number("select cash from user_info where id = " + std::to_string(bea)));
    EXPECT_EQ(got.token, user->GetPlayerInfo().token);
    EXPECT_EQ(got.unread, 0u);
    EXPECT_EQ(got.inventory, user->GetPlayerInfo().inventory);
    EXPECT_EQ(Held(kMailHerb).count, 4);
    EXPECT_EQ(Held(kMailStaff).count, 1);
    EXPECT_EQ(Number("select count(*) from item_slot where user_id = " + std::to_string(bea) + " and id in (1, 101)"),
              5);
    EXPECT_EQ(Number("select receipt from mailbox"), 1);

    // A second receipt is refused and changes nothing.
    const std::string rows = Rows();
    // A copy, not a reference, so that it keeps the state from before the second receipt.
    const PlayerInfo player = user->GetPlayerInfo();
    EXPECT_EQ(Refusal(Request(Msg::ReceiveMailReq{mail.id})), eBRPE_INVALID_VALUE);
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(user->GetPlayerInfo(), player);
    // A received mail stays in the mailbox and is only marked as received.
    ASSERT_TRUE(Answer(Request(Msg::ReadMailBoxReq{}), box));
    ASSERT_EQ(box.mails.size(), 1u);
    EXPECT_EQ(box.mails.front().received, 1);
}

TEST_F(MailRequests, RefusedSendingChangesNothing)
{
    Give(kMailHerb, 5);
    Give(kMailTunic, 1);
    AddGold(100);
    const InvenSlot herbs = Held(kMailHerb);
    const InvenSlot tunic = Held(kMailTunic);
    // Marks the tunic as worn, naming the position it is held at, so that the "worn costume" case
    // below has something to refuse.
    ASSERT_TRUE(DB::SetAssistantCostumeReq(ember, 0, 0, user->GetAssistantInfo().id, 2, kMailTunic, tunic.slot_idx,
                                           tunic.inven_idx));
    const std::int32_t gold = user->GetPlayerInfo().gold;
    // Each of these copies differs from the held stack of five in one field: a count of 0, a count
    // of 6, the next position, or another item id. The refusal can therefore be traced to that
    // field.
    InvenSlot none = herbs;
    none.count = 0;
    InvenSlot tooMany = herbs;
    tooMany.count = 6;
    InvenSlot elsewhere = herbs;
    elsewhere.inven_idx += 1;
    InvenSlot otherKind = herbs;
    otherKind.item_id = kMailStaff;

    struct Case {
        const char* what;
        Msg::SendMailReq request;
        std::uint32_t code;
    };
    // In the last case each record is fine alone, but two of five herbs ask for ten out of one
    // stack, so the counts must be taken together. It gets the same code as asking for six.
    const Case cases[] = {
        {"nothing to send", {kBea, {}, 0}, eBRPE_INVALID_VALUE},
        {"negative gold only", {kBea, {}, -50}, eBRPE_INVALID_VALUE},
        {"empty name", {u"", {}, 10}, eBRPE_INVALID_VALUE},
        {"name of 17 characters", {u"Beaaaaaaaaaaaaaaa", {}, 10}, eBRPE_INVALID_VALUE},
        {"name with a line break", {u"Be\na", {}, 10}, eBRPE_INVALID_VALUE},
        {"unknown name", {u"Nobody", {}, 10}, eBRPE_NOT_FOUND},
        {"to oneself", {u"Ember", {}, 10}, eBRPE_INVALID_VALUE},
        {"more gold than held", {kBea, {}, gold + 1}, eBRPE_INVALID_VALUE},
        {"count 0", {kBea, {none}, 0}, eBRPE_INVALID_VALUE},
        {"no item at the position", {kBea, {elsewhere}, 0}, eBRPE_INVALID_VALUE},
        {"another item at the position", {kBea, {otherKind}, 0}, eBRPE_INVALID_VALUE},
        {"more than held", {kBea, {tooMany}, 0}, eBRPE_PROCESS_ERROR},
        {"worn costume", {kBea, {tunic}, 0}, eBRPE_ITEM_EQUIPPED},
        {"the same stack twice beyond its count", {kBea, {herbs, herbs}, 0}, eBRPE_PROCESS_ERROR},
    };
    // The dump is handed back so that the hand-built packet below can be compared with the same
    // state.
    const std::string rows = ExpectRefusedUnchanged(cases, [this] { return Rows(); });

    // A count of records the body does not hold is refused before reading them.
    cStdPacket raw(Msg::SendMailReq::kId);
    // The 3 is read as the number of records, and what is appended for a single stack is too short
    // for three.
    raw.WriteWString(kBea).WriteU32(3);
    Msg::WriteInventory(raw, {herbs});
    EXPECT_EQ(Refusal(raw), eBRPE_INVALID_VALUE);
    EXPECT_EQ(Rows(), rows);
}

TEST_F(MailRequests, GoldOnlyMailHasNoItemsAndGoldIsNeverLeftOff)
{
    AddGold(50);
    Msg::SendMailAns sent;
    ASSERT_TRUE(Answer(Request(Msg::SendMailReq{kBea, {}, 50}), sent));
    EXPECT_EQ(Number("select count(*) from mailbox_item"), 0);
    EXPECT_EQ(Number("select gold from mailbox"), 50);

    // Items without the gold field: refused, nothing sent.
    Give(kMailHerb, 2);
    const InvenSlot herbs = Held(kMailHerb);
    cStdPacket raw(Msg::SendMailReq::kId);
    raw.WriteWString(kBea);
    // The gold comes after the items in the body, so a packet that ends with the records has no
    // gold field.
    Msg::WriteInventory(raw, {herbs});
    EXPECT_EQ(Refusal(raw), eBRPE_INVALID_VALUE);
    EXPECT_EQ(Number("select count(*) from mailbox"), 1);
    EXPECT_EQ(Number("select count(*) from mailbox_item"), 0);
    // Compares the whole record, so position and count must be unchanged as well as the item.
    EXPECT_EQ(Held(kMailHerb), herbs);
}

TEST_F(MailRequests, PagesOfTheMailbox)
{
    for (int i = 0; i < 25; ++i) {
        // Bea is the sender and Ember the recipient. The mails get the numbers 0 to 24 and carry 1
        // to 25 gold, so the gold identifies a mail when it is checked below.
        ASSERT_TRUE(DB::AddMailBox(0, bea, 0, ember, 0, i + 1, 0, 0, {}));
    }
    // first and last are the page the client is showing; a and b are the lowest and highest mail
    // number expected back, and newer and older tell whether mails lie beyond that page.
    struct Case {
        std::uint32_t mode;
        std::int32_t first, last;
        std::uint32_t size;
        std::int32_t a, b;
        std::uint8_t newer, older;
    };
    // Mode 0 asks for the newest page, 1 for the page after last and 2 for the page before first.
    // From 15..24 with size 10, mode 2 gives 5..14 with mails on both sides. At either end the
    // page stays where it is, a size of 50 is cut to 20, and size 0 gives an empty page.
    const Case cases[] = {
        {0, 0, 0, 20, 5, 24, 0, 1},   {0, 0, 0, 50, 5, 24, 0, 1},   {2, 5, 24, 20, 0, 4, 1, 0},
        {1, 0, 4, 20, 5, 24, 0, 1},   {1, 5, 24, 20, 5, 24, 0, 1},  {2, 0, 4, 10, 0, 4, 1, 0},
        {2, 15, 24, 10, 5, 14, 1, 1}, {1, 5, 14, 10, 15, 24, 0, 1}, {0, 0, 0, 0, 25, 24, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.first) + ".." + std::to_string(c.last));
        Msg::ReadMailBoxAns box;
        ASSERT_TRUE(Answer(Request(Msg::ReadMailBoxReq{c.mode, c.first, c.last, c.size}), box));
        std::vector<std::int32_t> numbers;
        for (const Msg::MailEntry& m : box.mails) {
            numbers.push_back(m.mail_number);
            EXPECT_EQ(m.gold, m.mail_number + 1);
            EXPECT_EQ(m.sender_name, kBea);
            EXPECT_TRUE(m.item_ids.empty());
        }
        std::sort(numbers.begin(), numbers.end());
        std::vector<std::int32_t> expected;
        // For the size 0 case a is 25 and b is 24, so the loop does not run and an empty list is
        // expected.
        for (std::int32_t n = c.a; n <= c.b; ++n) {
            expected.push_back(n);
        }
        EXPECT_EQ(numbers, expected);
        EXPECT_EQ(box.newer, c.newer);
        EXPECT_EQ(box.older, c.older);
        // Counts the whole mailbox and not just the page.
        EXPECT_EQ(box.unread, 25u);
    }
    EXPECT_EQ(user->GetMailCount(), 25u);
    EXPECT_EQ(Refusal(Request(Msg::ReadMailBoxReq{3, 0, 0, 20})), eBRPE_INVALID_VALUE);
}

TEST_F(MailRequests, ExpiredMailIsListedButNotReceived)
{
    ASSERT_TRUE(DB::AddMailBox(0, bea, 0, ember, 0, 10, 0, 0, {}));
    ASSERT_TRUE(DB::AddMailBox(0, bea, 0, ember, 0, 20, 0, 0, {}));
    ASSERT_TRUE(DB::AddMailBox(0, bea, 0, ember, 0, 30, 0, 0, {}));
    // Mail 0 is now one day past the 7 days it is kept, so 7 - 8 gives the -1 checked below. Mail
    // 2 stays fresh and is the only one counted as unread.
    Exec("update mailbox set date_of_shipment = datetime('now', 'localtime', '-8 days') where mail_number = 0;");
    Exec("update mailbox set date_of_shipment = datetime('now', 'localtime', '-31 days') where mail_number = 1;");
    Msg::ReadMailBoxAns box;
    ASSERT_TRUE(Answer(Request(Msg::ReadMailBoxReq{}), box));
    ASSERT_EQ(box.mails.size(), 2u); // beyond the viewing period it is not listed
    const auto expired =
        std::find_if(box.mails.begin(), box.mails.end(), [](const Msg::MailEntry& m) { return m.mail_number == 0; });
    ASSERT_NE(expired, box.mails.end());
    EXPECT_EQ(expired->expired, 1);
    EXPECT_EQ(expired->days_left, -1);
    EXPECT_EQ(box.unread, 1u);

    const std::string rows = Rows();
    // The id is read from the database because the list no longer offers this mail; asking for it
    // directly must be refused too.
    const std::uint64_t hidden = std::stoull(Scalar("select id from mailbox where mail_number = 1"));
    EXPECT_EQ(Refusal(Request(Msg::ReceiveMailReq{expired->id})), eBRPE_INVALID_VALUE);
    EXPECT_EQ(Refusal(Request(Msg::ReceiveMailReq{hidden})), eBRPE_INVALID_VALUE);
    EXPECT_EQ(Rows(), rows);
}

// Ember is the sender here and Bea the recipient, so even the sender cannot take the mail back.
// The next id belongs to no mail and gets the same code.
TEST_F(MailRequests, OnlyTheCharactersOwnMailIsReceived)
{
    ASSERT_TRUE(DB::AddMailBox(0, ember, 0, bea, 0, 70, 0, 0, {}));
    const std::uint64_t beasMail = std::stoull(Scalar("select id from mailbox"));
    const std::string rows = Rows();
    EXPECT_EQ(Refusal(Request(Msg::ReceiveMailReq{beasMail})), eBRPE_INVALID_VALUE);
    EXPECT_EQ(Refusal(Request(Msg::ReceiveMailReq{beasMail + 1})), eBRPE_INVALID_VALUE);
    EXPECT_EQ(Rows(), rows);
}

TEST_F(MailRequests, ItemsThatDoNotFitAreRefused)
{
    // Bea sends five staffs; Ember has room for four.
    SwitchTo(u"bea", kBea, false);
    Give(kMailStaff, 5);
    // Staffs do not stack, so the five lie in five records, and all of them have to be collected
    // for the mail.
    std::vector<InvenSlot> staffs;
    for (const InvenSlot& slot : user->GetPlayerInfo().inventory) {
        if (slot.item_id == kMailStaff) {
            staffs.push_back(slot);
        }
    }
    ASSERT_EQ(staffs.size(), 5u);
    Msg::SendMailAns sent;
    ASSERT_TRUE(Answer(Request(Msg::SendMailReq{u"Ember", staffs, 0}), sent));
    SwitchTo(u"ada", u"Ember", false);
    const std::uint16_t free =
        static_cast<std::uint16_t>(user->GetPlayerInfo().inven_space_cnt - user->CheckInventorySpaceCount());
    // With four or fewer free positions there would be no tunic to give, and free - 4 could go
    // below zero and wrap to a huge count in the cast.
    ASSERT_GT(free, 4);
    // Tunics fill all but four positions: with 20 free, 16 are given.
    Give(kMailTunic, static_cast<std::uint16_t>(free - 4));

    const std::uint64_t id = std::stoull(Scalar("select id from mailbox"));
    const std::string rows = Rows();
    const PlayerInfo player = user->GetPlayerInfo();
    // The mail is taken whole or not at all: four of the five staffs would fit, but none may
    // arrive.
    EXPECT_EQ(Refusal(Request(Msg::ReceiveMailReq{id})), eBRPE_INVENTORY_FULL);
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(user->GetPlayerInfo(), player);
}

TEST_F(MailRequests, MailOfADeletedSenderStaysDeliverable)
{
    SwitchTo(u"bea", kBea, false);
    Give(kMailHerb, 3);
    Msg::SendMailAns sent;
    ASSERT_TRUE(Answer(Request(Msg::SendMailReq{u"Ember", {Held(kMailHerb)}, 0}), sent));
    cStdPacket erase(kPacketEraseASlotReq);
    erase.WriteWString(u"bea");
    ASSERT_TRUE(TestKit::ServeRequest(*session, received, erase));
    ASSERT_EQ(received.size(), 1u); // the account list
    // Makes sure the sender's character is really gone; otherwise the rest would only test
    // ordinary mail.
    ASSERT_EQ(Number("select count(*) from pc_info where user_id = " + std::to_string(bea)), 0);

    SwitchTo(u"ada", u"Ember", false);
    Msg::ReadMailBoxAns box;
    ASSERT_TRUE(Answer(Request(Msg::ReadMailBoxReq{}), box));
    ASSERT_EQ(box.mails.size(), 1u);
    // The sender's name is lost with the character, while the items belong to the mail and stay.
    EXPECT_EQ(box.mails.front().sender_name, u"");
    EXPECT_EQ(box.mails.front().item_ids.size(), 3u);
    Msg::ReceiveMailAns got;
    ASSERT_TRUE(Answer(Request(Msg::ReceiveMailReq{box.mails.front().id}), got));
    EXPECT_EQ(Held(kMailHerb).count, 3);
    EXPECT_EQ(Number("select count(*) from item_slot where user_id = " + std::to_string(ember) + " and id = 101"), 3);
}

} // namespace
} // namespace Lumra
