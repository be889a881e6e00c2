// The item exchange board end to end: two characters on two accounts, one
// posting and the other buying, with gold and units handed over by mail.
#include "gamedata/messages/ExchangeMessages.h"
#include "gamedata/messages/MailMessages.h"
#include "server/db/DBCharacterDeletion.h"
#include "server/db/DBCostumes.h"
#include "server/testkit/TwoAccountFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Lumra {
namespace {

// Drives an item exchange board through posting, listing, buying and withdrawing, and follows
// units and gold through the session's answers, the loaded user and the database tables. One
// session serves both characters: SwitchTo changes which one is loaded, so the order of switches
// decides who sells and who buys. Posting takes units out of the inventory at once, while
// purchases, takings and withdrawn units come back by mail and count as held after the mail is
// received. Refusal tests compare a dump of the tables taken before and after the request.
constexpr std::uint32_t kExchangeStaff = 1;  // attribute 1, one per position
constexpr std::uint32_t kSling = 3;          // "Hunter's Sling"
constexpr std::uint32_t kExchangeTunic = 14; // a costume
constexpr std::uint32_t kExchangeHerb = 101; // "Meadow Herb", attribute 16, stacks
// Appears as 4294967295 when SQL prints the colour column.
constexpr std::uint32_t kExchangeUndyed = 0xFFFFFFFFu;
using TestKit::kBea;

// Builds a page request. As the paging test shows, mode 0 asks for the first page, 1 for posts
// newer than the page shown and 2 for older ones; lowest and highest are the ids at the ends of
// that page.
Msg::LoadItemExchangeListReq Page(std::uint32_t mode, std::uint32_t list, std::uint64_t lowest = 0,
                                  std::uint64_t highest = 0, std::uint32_t size = 20, std::u16string search = {})
{
    return TestKit::BoardPageRequest<Msg::LoadItemExchangeListReq>(mode, list, lowest, highest, size,
                                                                   std::move(search));
}
// Posts of other characters, of any category.
Msg::LoadItemExchangeListReq Market(std::u16string search = {})
{
    return Page(0, Msg::kExchangeMarket | Msg::kExchangeEveryItem, 0, 0, 20, std::move(search));
}
// Without the market flag the board lists the character's own posts.
Msg::LoadItemExchangeListReq Own()
{
    return Page(0, Msg::kExchangeEveryItem);
}

// Keeps the order of the page, so a comparison with a list of ids also checks the sorting.
std::vector<std::uint64_t> Ids(const Msg::LoadItemExchangeListAns& page)
{
    std::vector<std::uint64_t> ids;
    for (const ItemExchangeListEntry& p : page.posts) {
        ids.push_back(p.id);
    }
    return ids;
}

// "Ember" of account "ada" sells, "B'e"a\" of account "bea" buys.
class ExchangeRequests : public TestKit::cTwoAccountTest {
protected:
    // A text of the tables that posting, buying and mailing touch. Equal dumps mean that a refused
    // request left no trace in them; a table missing from this list would go unwatched.
    std::string Rows()
    {
        return Dump({"item_exchange_list", "item_exchange_item_info", "item_exchange_buying_info", "mailbox",
                     "mailbox_item", "item_slot", "generated_item", "pc_info"});
    }

    // Hides the base method of the same name, so the call has to be qualified to reach it. It
    // supplies Rows as the snapshot and returns the dump, which callers reuse for further
    // refusals.
    template <typename Cases> std::string ExpectRefusedUnchanged(const Cases& cases)
    {
        return cTwoAccountTest::ExpectRefusedUnchanged(cases, [this] { return Rows(); });
    }

    // Posts `count` of the held item at `price`; the post's id.
    std::uint64_t Post(std::uint32_t itemId, std::uint16_t count, std::int32_t price)
    {
        const InvenSlot held = Held(itemId);
        Msg::WriteItemExchangeAns posted;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(
            Answer(Request(Msg::WriteItemExchangeReq{itemId, held.slot_idx, held.inven_idx, count, price}), posted));
        EXPECT_EQ(posted.inventory, user->GetPlayerInfo().inventory);
        // The id is taken as the highest in the table, so it must be read before another post is
        // added.
        return static_cast<std::uint64_t>(Number("select max(id) from item_exchange_list"));
    }

    // A post of `count` units straight into the table, for paging.
    void Insert(std::uint64_t id, std::uint32_t userId, std::uint32_t itemId, std::uint32_t attr, int count = 1,
                int server = 0, std::int32_t price = 10)
    {
        // The fixed values are character slot 0, colour 7, level 3 and still selling. No rows for
        // single units are written, so such a post serves for listing and refusals but has nothing
        // to hand over.
        Exec("insert into item_exchange_list values(" + std::to_string(id) + "," + std::to_string(userId) + "," +
             std::to_string(server) + ",0," + std::to_string(itemId) + "," + std::to_string(attr) + ",7," +
             std::to_string(price) + "," + std::to_string(count) + ",3,0);");
    }

    // The character's mails, newest first.
    std::vector<Msg::MailEntry> Mails()
    {
        // Asks the session anew each time, so the result belongs to the character that is loaded
        // at the moment.
        Msg::ReadMailBoxAns box;
        EXPECT_TRUE(Answer(Request(Msg::ReadMailBoxReq{}), box));
        return box.mails;
    }
};

// Posts 4 of 10 herbs and follows them: 6 stay in the inventory, 4 become units of the post, and
// the post appears in the seller's own list and in the other character's market.
TEST_F(ExchangeRequests, PostedUnitsLeaveTheInventoryAndAreListedToOthers)
{
    Give(kExchangeHerb, 10);
    const InvenSlot herbs = Held(kExchangeHerb);
    Msg::WriteItemExchangeAns posted;
    ASSERT_TRUE(
        Answer(Request(Msg::WriteItemExchangeReq{kExchangeHerb, herbs.slot_idx, herbs.inven_idx, 4, 25}), posted));
    EXPECT_EQ(posted.inventory, user->GetPlayerInfo().inventory);
    EXPECT_EQ(Held(kExchangeHerb).count, 6);
    const std::string me = std::to_string(ember);
    // There is one item_slot row for each unit, not for each stack, so the 6 herbs left make 6
    // rows.
    EXPECT_EQ(Number("select count(*) from item_slot where id = 101 and user_id = " + me), 6);
    // Joins the whole post into one string, so one comparison covers all the columns. An extra
    // post would lengthen the string and fail as well.
    EXPECT_EQ(Scalar("select group_concat(id || ',' || user_id || ',' || pc_server_num || ',' || pc_char_slot_num || "
                     "',' || item_id || ',' || item_attr || ',' || item_color || ',' || price || ',' || item_cnt || "
                     "',' || item_current_lev || ',' || stop_selling) from item_exchange_list"),
              "0," + me + ",0,0,101,16,4294967295,25,4," + std::to_string(herbs.current_lev) + ",0");
    // The units on sale stay attached to the seller's user id, marked with possession form 2, and
    // each is tied to the post by a row of its own.
    EXPECT_EQ(
        Number("select count(*) from item_exchange_item_info where item_exchange_list_id = 0 and possession = 1 "
               "and generated_item_id in (select id from generated_item where possession_form = 2 and user_id = " +
               me + ")"),
        4);

    const ItemExchangeListEntry expected{0, kExchangeHerb, kExchangeUndyed, 25, herbs.current_lev, 4};
    Msg::LoadItemExchangeListAns page;
    ASSERT_TRUE(Answer(Request(Own()), page));
    // The two zeros after the post say that neither a newer nor an older page exists.
    EXPECT_EQ(page, (Msg::LoadItemExchangeListAns{{expected}, 0, 0}));
    ASSERT_TRUE(Answer(Request(Market()), page));
    EXPECT_TRUE(page.posts.empty()) << "the market leaves out the character's own posts";

    SwitchTo(u"bea", kBea, false);
    ASSERT_TRUE(Answer(Request(Market()), page));
    EXPECT_EQ(page, (Msg::LoadItemExchangeListAns{{expected}, 0, 0}));
    // Categories test the item's attribute: 16 is in "all" and in "not the lowest three bits" only.
    const std::pair<std::uint32_t, bool> categories[] = {{1, true}, {2, false}, {4, false}, {8, true}, {3, false}};
    // Category 3 lists nothing although it contains the bit of category 1, so a category is taken
    // as one value and not as a set of flags.
    for (const auto& [category, listed] : categories) {
        ASSERT_TRUE(Answer(Request(Page(0, Msg::kExchangeMarket | category)), page));
        EXPECT_EQ(page.posts.size(), listed ? 1u : 0u) << category;
    }
    ASSERT_TRUE(Answer(Request(Own()), page));
    EXPECT_TRUE(page.posts.empty());
}

// Buys 2 and then 1 of the 3 units at 40 each: 1000 gold falls to 920 and then to 880. Each
// purchase sends one mail to the buyer and one to the seller.
TEST_F(ExchangeRequests, BoughtToTheLastUnitTheGoldAndUnitsArriveByMail)
{
    Give(kExchangeHerb, 5);
    const std::uint64_t post = Post(kExchangeHerb, 3, 40);
    const std::int32_t emberGold = user->GetPlayerInfo().gold;

    SwitchTo(u"bea", kBea, false);
    SetGold(1000);
    // Compared after the two refusals, before any purchase changes the tables.
    const std::string rows = Rows();
    EXPECT_EQ(Refusal(Request(Msg::BuyingItemExchangeReq{post, 0})), eBRPE_INVALID_VALUE) << "no units";
    EXPECT_EQ(Refusal(Request(Msg::BuyingItemExchangeReq{post, 4})), eBRPE_ENTRY_UNAVAILABLE) << "more than left";
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(user->GetPlayerInfo().gold, 1000);

    Msg::BuyingItemExchangeAns bought;
    ASSERT_TRUE(Answer(Request(Msg::BuyingItemExchangeReq{post, 2}), bought));
    EXPECT_EQ(bought.gold, 920);
    EXPECT_EQ(Number("select gold from pc_info where user_id = " + std::to_string(bea)), 920);
    // One unit left and still selling. After the last unit the same query gives a count of 0 and
    // the stop flag set.
    EXPECT_EQ(Scalar("select item_cnt || ',' || stop_selling from item_exchange_list"), "1,0");
    Msg::LoadItemExchangeListAns page;
    ASSERT_TRUE(Answer(Request(Market()), page));
    ASSERT_EQ(page.posts.size(), 1u);
    EXPECT_EQ(page.posts.front().item_cnt, 1);

    ASSERT_TRUE(Answer(Request(Msg::BuyingItemExchangeReq{post, 1}), bought));
    EXPECT_EQ(bought.gold, 880);
    EXPECT_EQ(Scalar("select item_cnt || ',' || stop_selling from item_exchange_list"), "0,1");
    EXPECT_EQ(Number("select count(*) from item_exchange_item_info where possession = 1"), 0);
    // One row per unit bought, 2 and 1, and not one per purchase.
    EXPECT_EQ(Number("select count(*) from item_exchange_buying_info where user_id = " + std::to_string(bea)), 3);
    ASSERT_TRUE(Answer(Request(Market()), page));
    EXPECT_TRUE(page.posts.empty()) << "a sold-out post leaves every list";
    EXPECT_EQ(Refusal(Request(Msg::BuyingItemExchangeReq{post, 1})), eBRPE_ENTRY_UNAVAILABLE);

    // The units come as two mails from the seller; nothing arrives before the
    // mails are taken.
    EXPECT_EQ(user->GetMailCount(), 2u);
    std::vector<Msg::MailEntry> mails = Mails();
    ASSERT_EQ(mails.size(), 2u);
    // Collected over both mails, because which of them holds two units is of no interest here.
    std::vector<std::uint32_t> units;
    for (const Msg::MailEntry& mail : mails) {
        EXPECT_EQ(mail.sender_name, u"Ember");
        EXPECT_EQ(mail.gold, 0);
        units.insert(units.end(), mail.item_ids.begin(), mail.item_ids.end());
        Msg::ReceiveMailAns got;
        ASSERT_TRUE(Answer(Request(Msg::ReceiveMailReq{mail.id}), got));
        EXPECT_EQ(got.inventory, user->GetPlayerInfo().inventory);
    }
    EXPECT_EQ(units, (std::vector<std::uint32_t>{kExchangeHerb, kExchangeHerb, kExchangeHerb}));
    EXPECT_EQ(Held(kExchangeHerb).count, 3);
    // The stored rows agree with the stack in memory once both mails have been taken.
    EXPECT_EQ(Number("select count(*) from item_slot where id = 101 and user_id = " + std::to_string(bea)), 3);

    // The seller takes the takings: 80 and 40 gold from the buyer.
    SwitchTo(u"ada", u"Ember", false);
    mails = Mails();
    ASSERT_EQ(mails.size(), 2u);
    // Raised by each mail as it is taken, so the answers are checked against a running sum
    // whichever of the two amounts comes first.
    std::int32_t gold = emberGold;
    for (const Msg::MailEntry& mail : mails) {
        EXPECT_EQ(mail.sender_name, kBea);
        EXPECT_TRUE(mail.item_ids.empty());
        Msg::ReceiveMailAns got;
        ASSERT_TRUE(Answer(Request(Msg::ReceiveMailReq{mail.id}), got));
        gold += mail.gold;
        EXPECT_EQ(got.gold, gold);
    }
    EXPECT_EQ(gold, emberGold + 120);
    EXPECT_EQ(Number("select gold from pc_info where user_id = " + std::to_string(ember)), gold);
}

// The units in an unopened mail must not vanish with the character who sold them.
TEST_F(ExchangeRequests, BoughtUnitsSurviveTheSellersDeletion)
{
    Give(kExchangeHerb, 2);
    const std::uint64_t post = Post(kExchangeHerb, 2, 5);
    SwitchTo(u"bea", kBea, false);
    SetGold(100);
    Msg::BuyingItemExchangeAns bought;
    ASSERT_TRUE(Answer(Request(Msg::BuyingItemExchangeReq{post, 2}), bought));
    // Done while the buyer is the loaded character, after the purchase and before the mail is
    // opened.
    ASSERT_TRUE(DB::DeleteTheUser(ember, 0, 0));
    EXPECT_EQ(Number("select count(*) from pc_info where user_id = " + std::to_string(ember)), 0);

    const std::vector<Msg::MailEntry> mails = Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails.front().sender_name, u"") << "the sender no longer exists";
    EXPECT_EQ(mails.front().item_ids, (std::vector<std::uint32_t>{kExchangeHerb, kExchangeHerb}));
    Msg::ReceiveMailAns got;
    ASSERT_TRUE(Answer(Request(Msg::ReceiveMailReq{mails.front().id}), got));
    // Taking the mail still works without a sender, and both units arrive in the inventory and in
    // the rows.
    EXPECT_EQ(Held(kExchangeHerb).count, 2);
    EXPECT_EQ(Number("select count(*) from item_slot where id = 101 and user_id = " + std::to_string(bea)), 2);
}

// Sets up one post for each reason to refuse, then asks for them as the buyer.
TEST_F(ExchangeRequests, BuyingRefusalsChangeNothing)
{
    Give(kExchangeHerb, 3);
    const std::uint64_t post = Post(kExchangeHerb, 3, 30);
    Give(kExchangeStaff, 1);
    // The highest price a signed 32-bit number can hold. A single unit does not overflow, so this
    // refusal is about gold.
    const std::uint64_t dear = Post(kExchangeStaff, 1, 0x7FFFFFFF);
    Give(kExchangeHerb, 2);
    const std::uint64_t withdrawn = Post(kExchangeHerb, 2, 1);
    Msg::CancelItemExchangeAns cancelled;
    ASSERT_TRUE(Answer(Request(Msg::CancelItemExchangeReq{withdrawn}), cancelled));
    // A post of another server is not on this character's board.
    Insert(50, ember, kExchangeHerb, 16, 5, 1, 1);
    // A post whose units times its price leave the 32-bit range.
    Insert(51, ember, kExchangeHerb, 16, 99, 0, 0x7FFFFFFF);

    SwitchTo(u"bea", kBea, false);
    // Enough for two units at 30 but not for three, which cost 90.
    SetGold(80);
    // In signed 32-bit arithmetic the last two totals would wrap: 2 times 2147483647 to -2, which
    // is below the gold held, and 99 times to the positive 2147483549. The answer must be an
    // invalid value in both cases, so looking at the sign of a wrapped total would not be enough.
    const struct {
        const char* what;
        Msg::BuyingItemExchangeReq request;
        std::uint32_t code;
    } cases[] = {
        {"no units", {post, 0}, eBRPE_INVALID_VALUE},
        {"more units than left", {post, 4}, eBRPE_ENTRY_UNAVAILABLE},
        {"no such post", {777, 1}, eBRPE_ENTRY_UNAVAILABLE},
        {"a withdrawn post", {withdrawn, 1}, eBRPE_ENTRY_UNAVAILABLE},
        {"another server's post", {50, 1}, eBRPE_ENTRY_UNAVAILABLE},
        {"gold short of the total", {post, 3}, eBRPE_NOT_ENOUGH_GOLD},
        {"gold short of one unit", {dear, 1}, eBRPE_NOT_ENOUGH_GOLD},
        {"a total beyond 32 bits", {51, 2}, eBRPE_INVALID_VALUE},
        {"a total far beyond 32 bits", {51, 99}, eBRPE_INVALID_VALUE},
    };
    const std::string rows = ExpectRefusedUnchanged(cases);
    // A short body.
    cStdPacket raw(Msg::BuyingItemExchangeReq::kId);
    // Holds the post id without the unit count that should follow.
    raw.WriteU64(post);
    EXPECT_EQ(Refusal(raw), eBRPE_INVALID_VALUE);
    EXPECT_EQ(Rows(), rows);

    // Exactly the gold held buys.
    SetGold(90);
    Msg::BuyingItemExchangeAns bought;
    ASSERT_TRUE(Answer(Request(Msg::BuyingItemExchangeReq{post, 3}), bought));
    // 3 units at 30 use up the 90 exactly, so the check must allow a total equal to the gold held.
    EXPECT_EQ(bought.gold, 0);
}

// Follows 6 herbs through a purchase from the seller's own post and a withdrawal, until units and
// gold are back where they began.
TEST_F(ExchangeRequests, OwnPostsCanBeBoughtWithdrawnOnlyByTheSeller)
{
    Give(kExchangeHerb, 6);
    const std::uint64_t post = Post(kExchangeHerb, 4, 10);
    SetGold(100);

    // The seller may buy from its own post: both mails go to it.
    Msg::BuyingItemExchangeAns bought;
    ASSERT_TRUE(Answer(Request(Msg::BuyingItemExchangeReq{post, 1}), bought));
    EXPECT_EQ(bought.gold, 90);
    // One mail brings the unit bought and the other the 10 gold taken for it.
    EXPECT_EQ(Mails().size(), 2u);

    SwitchTo(u"bea", kBea, false);
    std::string rows = Rows();
    // Another character gets the same code as for a post that does not exist.
    EXPECT_EQ(Refusal(Request(Msg::CancelItemExchangeReq{post})), eBRPE_ENTRY_UNAVAILABLE);
    EXPECT_EQ(Rows(), rows);

    SwitchTo(u"ada", u"Ember", false);
    Msg::CancelItemExchangeAns withdrawn;
    ASSERT_TRUE(Answer(Request(Msg::CancelItemExchangeReq{post}), withdrawn));
    EXPECT_EQ(Scalar("select stop_selling from item_exchange_list"), "1");
    // Withdrawing releases the units still tied to the post, so none is left marked as in its
    // possession.
    EXPECT_EQ(Number("select count(*) from item_exchange_item_info where possession = 1"), 0);
    Msg::LoadItemExchangeListAns page;
    ASSERT_TRUE(Answer(Request(Own()), page));
    EXPECT_TRUE(page.posts.empty());
    rows = Rows();
    EXPECT_EQ(Refusal(Request(Msg::CancelItemExchangeReq{post})), eBRPE_ENTRY_UNAVAILABLE) << "already withdrawn";
    EXPECT_EQ(Refusal(Request(Msg::CancelItemExchangeReq{post + 1})), eBRPE_ENTRY_UNAVAILABLE) << "no such post";
    EXPECT_EQ(Rows(), rows);

    // The three units left come back in a mail from the character itself.
    const std::vector<Msg::MailEntry> mails = Mails();
    // Two from the purchase and one with the units that were returned.
    ASSERT_EQ(mails.size(), 3u);
    // Found by its three units, so the test does not depend on the order of the mails.
    const auto back =
        std::find_if(mails.begin(), mails.end(), [](const Msg::MailEntry& m) { return m.item_ids.size() == 3; });
    ASSERT_NE(back, mails.end());
    EXPECT_EQ(back->sender_name, u"Ember");
    EXPECT_EQ(back->gold, 0);
    for (const Msg::MailEntry& mail : mails) {
        Msg::ReceiveMailAns got;
        ASSERT_TRUE(Answer(Request(Msg::ReceiveMailReq{mail.id}), got));
    }
    // 2 herbs were kept back, 1 was bought and 3 returned. The gold likewise comes back to 100: 90
    // after the purchase and 10 from the mail.
    EXPECT_EQ(Held(kExchangeHerb).count, 6);
    EXPECT_EQ(user->GetPlayerInfo().gold, 100);
}

// Checks what may not be posted, and then the limit of ten posts selling at the same time.
TEST_F(ExchangeRequests, WritingRefusalsChangeNothing)
{
    Give(kExchangeHerb, 99);
    Give(kExchangeHerb, 1);
    Give(kExchangeStaff, 1);
    Give(kExchangeTunic, 1);
    const InvenSlot herbs = Held(kExchangeHerb);
    const InvenSlot tunic = Held(kExchangeTunic);
    // The first stack is full and the single herb lies elsewhere. The cases below take their
    // position from this stack, so it must be the one found.
    ASSERT_EQ(herbs.count, 99);
    // Puts the tunic on directly in the database, without a request through the session.
    ASSERT_TRUE(DB::SetAssistantCostumeReq(ember, 0, 0, user->GetAssistantInfo().id, 2, kExchangeTunic, tunic.slot_idx,
                                           tunic.inven_idx));
    // Points at the stack of 99 unless shifted, so a case can vary the id, count, price or
    // position by itself.
    const auto at = [&](std::uint32_t id, std::uint16_t count, std::int32_t price, std::uint32_t shift = 0) {
        return Msg::WriteItemExchangeReq{id, herbs.slot_idx, herbs.inven_idx + shift, count, price};
    };
    const struct {
        const char* what;
        Msg::WriteItemExchangeReq request;
        std::uint32_t code;
    } cases[] = {
        {"price 0", at(kExchangeHerb, 1, 0), eBRPE_INVALID_VALUE},
        {"price below 0", at(kExchangeHerb, 1, -5), eBRPE_INVALID_VALUE},
        {"no units", at(kExchangeHerb, 0, 5), eBRPE_INVALID_VALUE},
        {"100 units", at(kExchangeHerb, 100, 5), eBRPE_INVALID_VALUE},
        {"another item at the position", at(kExchangeStaff, 1, 5), eBRPE_INVALID_VALUE},
        {"item id 0", at(0, 1, 5), eBRPE_INVALID_VALUE},
        {"an empty position", at(kExchangeHerb, 1, 5, 40), eBRPE_INVALID_VALUE},
        {"a worn costume", {kExchangeTunic, tunic.slot_idx, tunic.inven_idx, 1, 5}, eBRPE_ITEM_EQUIPPED},
    };
    std::string rows = ExpectRefusedUnchanged(cases);
    // The id and position are right here, and the count of 2 is within the limit; just the number
    // held is too small, which gives a different code from the cases above.
    const InvenSlot single = Held(kExchangeStaff);
    EXPECT_EQ(Refusal(Request(Msg::WriteItemExchangeReq{kExchangeStaff, single.slot_idx, single.inven_idx, 2, 5})),
              eBRPE_PROCESS_ERROR)
        << "more units than held";
    EXPECT_EQ(Rows(), rows);

    // A whole stack of 99 is one post; nine more posts fill the board.
    Post(kExchangeHerb, 99, 1);
    EXPECT_EQ(Scalar("select item_cnt from item_exchange_list"), "99");
    // Eight rows straight into the table, together with the stack of 99 before and the staff after
    // them, make ten.
    for (int i = 0; i < 8; ++i) {
        Insert(100 + i, ember, kExchangeHerb, 16);
    }
    Post(kExchangeStaff, 1, 5); // the tenth
    // Must come before the dump, since giving an item writes rows too.
    Give(kExchangeHerb, 1);
    rows = Rows();
    EXPECT_EQ(Refusal(Request(Msg::WriteItemExchangeReq{kExchangeHerb, Held(kExchangeHerb).slot_idx,
                                                        Held(kExchangeHerb).inven_idx, 1, 5})),
              eBRPE_INVALID_VALUE)
        << "ten posts selling";
    EXPECT_EQ(Rows(), rows);
    // A sold-out post no longer counts.
    Exec("update item_exchange_list set stop_selling = 1, item_cnt = 0 where id = 100;");
    // Succeeds again with nine posts left selling; Post itself checks the answer.
    Post(kExchangeHerb, 1, 5);
}

// Puts 26 posts on the board, with a staff at ids 0, 5, 10, 15 and 20, herbs at the other ids up
// to 24 and a withdrawn sling at 25.
TEST_F(ExchangeRequests, PagesAndSearches)
{
    for (std::uint64_t id = 0; id < 25; ++id) {
        Insert(id, bea, id % 5 == 0 ? kExchangeStaff : kExchangeHerb, id % 5 == 0 ? 1 : 16);
    }
    Insert(25, bea, kSling, 1);
    Exec("update item_exchange_list set stop_selling = 1 where id = 25;");
    const std::uint32_t market = Msg::kExchangeMarket | Msg::kExchangeEveryItem;
    // Counts down with both ends included: ids(4, 0) gives 4, 3, 2, 1, 0. The comparison comes
    // before the decrement, so the unsigned counter can reach 0 without the loop running on.
    const auto ids = [](std::uint64_t from, std::uint64_t to) { // from down to `to`
        std::vector<std::uint64_t> v;
        for (std::uint64_t id = from + 1; id-- > to;) {
            v.push_back(id);
        }
        return v;
    };
    // The newer page after 4 with size 3 holds 7, 6, 5, the posts next to the old page and not the
    // newest on the board. Category 2 finds the staffs, whose attribute is 1, and skips the herbs
    // between them.
    const struct {
        const char* what;
        Msg::LoadItemExchangeListReq request;
        std::vector<std::uint64_t> ids;
        // Flags saying whether a further page exists in that direction. The withdrawn post 25
        // keeps newer at 1 even for a page that starts at 24.
        std::uint8_t newer;
        std::uint8_t older;
    } cases[] = {
        // The newest id counts withdrawn posts: the first page is below it.
        {"first page, 50 counts as 20", Page(0, market, 0, 0, 50), ids(24, 5), 1, 1},
        {"older page", Page(2, market, 5, 24), ids(4, 0), 1, 0},
        {"newer page", Page(1, market, 0, 4, 3), ids(7, 5), 1, 1},
        {"newer than the newest selling", Page(1, market, 5, 24), {}, 1, 0},
        {"page size 0", Page(0, market, 0, 3, 0), {}, 1, 0},
        {"the staff category", Page(0, Msg::kExchangeMarket | 2, 0, 0, 3), {20, 15, 10}, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Msg::LoadItemExchangeListAns page;
        ASSERT_TRUE(Answer(Request(c.request), page));
        EXPECT_EQ(Ids(page), c.ids);
        EXPECT_EQ(page.newer, c.newer);
        EXPECT_EQ(page.older, c.older);
        for (const ItemExchangeListEntry& p : page.posts) {
            // Colour 7, price 10, level 3 and count 1 are the values Insert writes, so a column
            // read in the wrong order would show.
            EXPECT_EQ(p, (ItemExchangeListEntry{p.id, p.id % 5 == 0 ? kExchangeStaff : kExchangeHerb, 7, 10, 3, 1}));
        }
    }
    // Once the newest post is on the page, nothing newer is left.
    Exec("update item_exchange_list set stop_selling = 0 where id = 25;");
    Msg::LoadItemExchangeListAns page;
    ASSERT_TRUE(Answer(Request(Page(1, market, 20, 25)), page));
    // An empty page reports nothing older either, although posts 0 to 24 are still selling.
    EXPECT_EQ(page, (Msg::LoadItemExchangeListAns{{}, 0, 0}));

    // Search texts are matched literally, quotes and wildcards included.
    const struct {
        std::u16string search;
        std::vector<std::uint64_t> ids;
    } searches[] = {
        {u"Herb", {24, 23}}, {u"meadow h", {24, 23}},
        {u"r's S", {25}},    {u"%", {}},
        {u"_", {}},          {u"M%H", {}},
        {u"'", {25}},        {u"\\", {}},
    };
    // The page size of 2 cuts the herbs down to the newest two. Lower-case "meadow h" finds them,
    // so case is ignored, and "M%H" finds nothing although it would fit Meadow Herb as a pattern.
    for (const auto& s : searches) {
        ASSERT_TRUE(Answer(Request(Page(0, market, 0, 0, 2, s.search)), page));
        EXPECT_EQ(Ids(page), s.ids) << std::string(s.search.begin(), s.search.end());
    }

    const std::string rows = Rows();
    Msg::LoadItemExchangeListReq emptySearch = Page(0, market);
    // Clears the flag while the text is empty, so the request announces a search without giving
    // one.
    emptySearch.no_search = 0;
    const struct {
        const char* what;
        Msg::LoadItemExchangeListReq request;
    } refused[] = {
        {"empty search", emptySearch},
        {"33 characters", Page(0, market, 0, 0, 20, std::u16string(33, u'a'))},
        {"mode 3", Page(3, market)},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(Refusal(Request(r.request)), eBRPE_INVALID_VALUE);
    }
    // 32 characters are the longest search accepted. It matches no name and is answered with an
    // empty page instead of a refusal.
    ASSERT_TRUE(Answer(Request(Page(0, market, 0, 0, 1, std::u16string(32, u'a'))), page));
    EXPECT_TRUE(page.posts.empty());
    // Without the no-search flag a search text must follow.
    cStdPacket raw(Msg::LoadItemExchangeListReq::kId);
    // Ends after the page size, so neither the flag nor a text follows.
    raw.WriteU32(0).WriteU32(market).WriteU64(0).WriteU64(0).WriteU32(20);
    EXPECT_EQ(Refusal(raw), eBRPE_INVALID_VALUE);
    EXPECT_EQ(Rows(), rows);
}

} // namespace
} // namespace Lumra
