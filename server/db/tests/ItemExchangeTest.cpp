/*
 * Tests the item exchange board: posting items, listing and searching posts, buying from them and
 * withdrawing them. A post is a row in item_exchange_list, the items behind it are rows in
 * item_exchange_item_info, and purchases are logged in item_exchange_buying_info. The DB functions
 * change these tables one step at a time, so a purchase or withdrawal takes several calls, which
 * the tests make in turn. Post ids start at 0 in each test, which is why the numbers noted beside
 * the posts can serve as expected results.
 */
#include "server/testkit/UserDbFixture.h"

#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "server/db/DBItemExchange.h"

#include <sqlite3.h>

#include <string>
#include <vector>

namespace Lumra {
namespace {

// Content items by attribute: 1 (1), 11 (4), 14 (2), 173 (8).
class ItemExchangeTest : public TestKit::cUserDbTest {
protected:
    void SetUp() override
    {
        cUserDbTest::SetUp();
        // Posting stores an attribute that the caller does not pass and that depends on the item,
        // so the game content must be loaded. The manager is a singleton, so a load made by one
        // test serves the later ones in the same process.
        cGameManager* manager = cSingleTone<cGameManager>::GetInstance();
        if (manager->Items().empty()) {
            ASSERT_TRUE(manager->Init());
        }
    }

    void Generated(std::uint64_t id, std::uint32_t itemId, int level = 0, int colour = 0)
    {
        // The item belongs to 7/1/0 with possession form 0, so tests that post it do so as that
        // seller.
        Exec("insert into generated_item values(" + std::to_string(id) + "," + std::to_string(itemId) + "," +
             std::to_string(level) + "," + std::to_string(colour) +
             ",1,7,1,0,datetime('now','localtime'),datetime('now','localtime'),0);");
    }

    bool Post(std::uint32_t user, std::uint16_t server, std::uint16_t slot, std::uint32_t item,
              std::vector<std::uint64_t> generated = {}, std::uint8_t count = 1)
    {
        // The zeros are colour and level, and 10 is the price. With no generated ids the post is
        // still written, with no items behind it.
        return DB::WriteItemExchange(user, server, slot, item, 0, count, 0, 10, generated);
    }

    // Ids of a page the reader 9/1/2 sees.
    std::vector<std::uint64_t> Page(std::uint32_t mode, std::uint32_t direction, std::uint64_t boundary,
                                    std::uint32_t limit = 10, std::u16string_view search = {})
    {
        // The single blank entry must be gone after the read; otherwise an extra id 0 would appear
        // in the result.
        std::vector<ItemExchangeListEntry> entries(1);
        EXPECT_TRUE(DB::ReadItemExchangeList(9, 1, 2, mode, direction, boundary, limit, search, entries));
        std::vector<std::uint64_t> ids;
        for (const ItemExchangeListEntry& e : entries) {
            ids.push_back(e.id);
        }
        return ids;
    }

    using Ids = std::vector<std::uint64_t>;
    // Added to a category, this flag selects the posts of other sellers. Without it the reader's
    // own posts are listed.
    static constexpr std::uint32_t kOthers = DB::kItemExchangeOthersMode;
};

TEST_F(ItemExchangeTest, WritingAPostHandsItsItemsToTheBoard)
{
    Generated(10, 11, 3, 7);
    Generated(11, 11, 3, 7);
    ASSERT_TRUE(Post(7, 1, 0, 1));
    // The arguments after item 11 are colour 7, count 2, level 3 and price 50, followed by the ids
    // of the two items.
    ASSERT_TRUE(DB::WriteItemExchange(7, 1, 0, 11, 7, 2, 3, 50, {10, 11}));

    EXPECT_EQ(Scalar("select group_concat(id, ',') from item_exchange_list;"), "0,1");
    // The attribute 4 was not passed in; it comes from the content of item 11.
    EXPECT_EQ(Scalar("select user_id || ',' || pc_server_num || ',' || pc_char_slot_num || ',' || item_id || ',' || "
                     "item_attr || ',' || item_color || ',' || price || ',' || item_cnt || ',' || item_current_lev "
                     "|| ',' || stop_selling from item_exchange_list where id = 1;"),
              "7,1,0,11,4,7,50,2,3,0");
    EXPECT_EQ(Count("item_exchange_item_info where item_exchange_list_id = 1 and pc_server_num = 1 and possession = 1 "
                    "and update_time is not null"),
              2);
    EXPECT_EQ(Count("item_exchange_item_info where item_exchange_list_id = 0"), 0);
    // Possession form 2 marks items lying on the board. User and character slot stay those of the
    // seller.
    EXPECT_EQ(Count("generated_item where possession_form = 2 and user_id = 7 and pc_char_slot_num = 0"), 2);

    std::uint64_t next = 0;
    // Posts 0 and 1 exist, so the next id is 2.
    ASSERT_TRUE(DB::GetNextItemExchangeID(next));
    EXPECT_EQ(next, 2u);
    std::uint32_t written = 99;
    ASSERT_TRUE(DB::GetItemExchangeWriteCount(7, 1, 0, written));
    EXPECT_EQ(written, 2u);
    // The count is per character: slot 1 of the same user and server has written nothing.
    ASSERT_TRUE(DB::GetItemExchangeWriteCount(7, 1, 1, written));
    EXPECT_EQ(written, 0u);
}

TEST_F(ItemExchangeTest, WritingFailsForUnknownItems)
{
    // Two ways to fail: an item number without content, and a known item with a generated id that
    // has no row.
    EXPECT_FALSE(Post(7, 1, 0, 999999));
    EXPECT_FALSE(Post(7, 1, 0, 1, {42}));
    EXPECT_EQ(Count("generated_item"), 0);
}

TEST_F(ItemExchangeTest, ListingsSelectByOwnerCategoryAndPage)
{
    ASSERT_TRUE(Post(7, 1, 0, 1));   // 0
    ASSERT_TRUE(Post(7, 1, 0, 11));  // 1
    ASSERT_TRUE(Post(7, 1, 0, 173)); // 2
    ASSERT_TRUE(Post(9, 1, 2, 1));   // 3, the reader's own
    ASSERT_TRUE(Post(7, 2, 0, 1));   // 4, another server
    ASSERT_TRUE(Post(7, 1, 0, 14));  // 5, withdrawn
    ASSERT_TRUE(DB::SetSaleFailsOfItemExchangeList(5));
    Exec("insert into item_exchange_list values(6,7,1,0,1,0,0,10,1,0,0);"); // an item without attribute

    struct Case {
        std::uint32_t mode;
        Ids listed;
        std::uint64_t maxId;
    };
    // Category 1 lists all posts that have an attribute, and category 3 lists none. Category 4
    // also covers attribute 2: withdrawn post 5 (item 14) is not listed there, yet it makes the
    // largest id 5. Post 6 has attribute 0 and appears in neither result.
    for (const Case& c : std::vector<Case>{{kOthers | 1, {2, 1, 0}, 5},
                                           {kOthers | 2, {0}, 0},
                                           {kOthers | 4, {1}, 5},
                                           {kOthers | 8, {2}, 2},
                                           {kOthers | 3, {}, 0},
                                           {1, {3}, 3},
                                           {0x80000001, {3}, 3}}) {
        EXPECT_EQ(Page(c.mode, DB::kItemExchangeNewest, 100), c.listed) << std::hex << c.mode;
        std::uint64_t maxId = 99;
        ASSERT_TRUE(DB::GetItemExchangeMaxID(9, 1, 2, c.mode, maxId));
        EXPECT_EQ(maxId, c.maxId) << std::hex << c.mode;
    }

    // The last argument is the page size. Older and newer pages leave out the boundary post
    // itself, and newer pages also come newest first. Nothing is newer than 2, since posts 3 to 6
    // are the reader's own, on another server, withdrawn or without attribute.
    EXPECT_EQ(Page(kOthers | 1, DB::kItemExchangeNewest, 5, 2), (Ids{2, 1}));
    EXPECT_EQ(Page(kOthers | 1, DB::kItemExchangeOlder, 1, 2), (Ids{0}));
    EXPECT_EQ(Page(kOthers | 1, DB::kItemExchangeNewer, 0, 2), (Ids{2, 1}));
    EXPECT_EQ(Page(kOthers | 1, DB::kItemExchangeNewer, 2, 2), (Ids{}));
}

TEST_F(ItemExchangeTest, NameSearchMatchesTheTextLiterally)
{
    ASSERT_TRUE(Post(7, 1, 0, 1));   // 0
    ASSERT_TRUE(Post(7, 1, 0, 11));  // 1
    ASSERT_TRUE(Post(7, 1, 0, 173)); // 2
    // A user table named like a static one is found first: names to search.
    Exec("create table item (id integer, name text);"
         "insert into item values (1, 'Oak Staff'), (11, '100% Tonic'), (173, 'Big_Hat');");

    struct Case {
        std::u16string search;
        Ids listed;
    };
    // Upper and lower case do not matter, so "staff" finds "Oak Staff". As wildcards, % and _
    // would match all three names, but here each finds only the name containing it. Quotes in the
    // search are plain text, and an empty search filters nothing.
    for (const Case& c : std::vector<Case>{
             {u"staff", {0}}, {u"%", {1}}, {u"_", {2}}, {u"nothing", {}}, {u"' or 1=1 --", {}}, {u"", {2, 1, 0}}}) {
        EXPECT_EQ(Page(kOthers | 1, DB::kItemExchangeNewest, 100, 10, c.search), c.listed);
    }
}

// A busy board where a search matches one post in seventeen, among posts
// withdrawn, on another server, the reader's own and of other categories:
// every page holds exactly the matching posts in order, whichever way it is
// turned, and each post is read from an index alone, never walked in the table.
TEST_F(ItemExchangeTest, SearchPagesOverAManyPostBoardHoldOnlyTheMatches)
{
    Exec("create table item (id integer, name text);"
         "insert into item values (1, 'Oak Staff'), (11, 'Tonic'), (14, 'Ring'), (173, 'Big Hat');");
    constexpr std::uint64_t kPosts = 600;
    // The same rule in SQL and below: item, attribute, server, seller, withdrawn.
    Exec("with recursive n(k) as (select 0 union all select k + 1 from n where k + 1 < " + std::to_string(kPosts) +
         ") insert into item_exchange_list select k, case when k % 13 = 4 then 9 else 7 end, "
         "case when k % 11 = 5 then 2 else 1 end, case when k % 13 = 4 then 2 else 0 end, "
         "case when k % 17 = 0 then 173 when k % 3 = 0 then 1 when k % 3 = 1 then 11 else 14 end, "
         "case when k % 19 = 7 then 1 else 8 end, 0, 10, 1, 0, k % 7 = 3 from n;");
    // Must mirror the insert above, so change both together. Post 34 passes each test and belongs
    // to another seller, while post 17 is the reader's own (17 % 13 = 4) but withdrawn (17 % 7 =
    // 3). Nearly every post has attribute 8 whatever its item, so the name search has to do the
    // narrowing.
    const auto listed = [](std::uint64_t k, bool own) {
        const bool ownPost = k % 13 == 4;
        return k % 17 == 0 && k % 11 != 5 && k % 7 != 3 && k % 19 != 7 && ownPost == own;
    };
    for (const bool own : {false, true}) {
        SCOPED_TRACE(own ? "own posts" : "others' posts");
        const std::uint32_t mode = (own ? 0u : kOthers) | 8u;
        Ids expected;
        // Counts from 599 down to 0. The decrement sits in the condition because k is unsigned and
        // k >= 0 would never turn false.
        for (std::uint64_t k = kPosts; k-- > 0;) {
            if (listed(k, own)) {
                expected.push_back(k);
            }
        }
        ASSERT_FALSE(expected.empty());
        // Newest first, then older pages from each page's last post.
        Ids walked = Page(mode, DB::kItemExchangeNewest, kPosts, 4, u"hat");
        // Each page continues from the last id of the one before and the walk stops at an empty
        // page. This relies on the boundary being left out; if it were included, the last post
        // would come back forever.
        for (Ids page = walked; !page.empty();) {
            page = Page(mode, DB::kItemExchangeOlder, page.back(), 4, u"hat");
            walked.insert(walked.end(), page.begin(), page.end());
        }
        EXPECT_EQ(walked, expected);
        // Back up from the oldest: newer pages come newest first.
        Ids back;
        // Starts from the oldest post alone. A newer page must hold the three posts nearest the
        // boundary, not the newest three, or posts would be skipped. Its first id is its newest
        // and becomes the next boundary.
        for (Ids page{expected.back()}; !page.empty();) {
            back.insert(back.begin(), page.begin(), page.end());
            page = Page(mode, DB::kItemExchangeNewer, page.front(), 3, u"hat");
        }
        EXPECT_EQ(back, expected);
        // The newest listed id counts every post of the category, withdrawn ones too.
        std::uint64_t newest = 0;
        ASSERT_TRUE(DB::GetItemExchangeMaxID(9, 1, 2, mode, newest));
        std::uint64_t counted = 0;
        for (std::uint64_t k = 0; k < kPosts; ++k) {
            // No test for item or withdrawal, unlike listed above. For other sellers the result is
            // 598, which is withdrawn and is no hat; post 599 is on the other server.
            if (k % 11 != 5 && k % 19 != 7 && (k % 13 == 4) == own) {
                counted = k;
            }
        }
        EXPECT_EQ(newest, counted);
    }
    // How SQLite reads the board for a page: from an index holding every
    // column the page uses.
    std::vector<std::string> pages;
    // SQLite calls this as each statement starts, passing the prepared statement and the context
    // given at registration. It collects the text of the board queries only. It must capture
    // nothing to serve as a C callback, so the list travels through the context pointer.
    const auto onStatement = [](unsigned, void* context, void* statement, void*) {
        const std::string sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        if (sql.find("from item_exchange_list as i") != std::string::npos) {
            static_cast<std::vector<std::string>*>(context)->push_back(sql);
        }
        return 0;
    };
    sqlite3_trace_v2(GetUserDB()->Handle(), SQLITE_TRACE_STMT, onStatement, &pages);
    Page(kOthers | 8, DB::kItemExchangeNewest, kPosts, 4, u"hat");
    Page(8, DB::kItemExchangeOlder, kPosts, 4, u"hat");
    // Tracing has to stop before the plans are read. Their text contains the same words, so
    // running them would append to pages while the loop below walks it.
    sqlite3_trace_v2(GetUserDB()->Handle(), 0, nullptr, nullptr);
    ASSERT_EQ(pages.size(), 2u);
    for (const std::string& sql : pages) {
        cSQLStatement plan;
        ASSERT_TRUE(GetUserDB()->Prepare("explain query plan " + sql, plan));
        std::string steps;
        while (plan.Step() == cSQLStatement::kRow) {
            steps += std::string(plan.ColumnText(3)) + "\n";
        }
        // SQLite writes COVERING only if the index holds each column the query uses. Adding a
        // column to the page query without adding it to the index would fail here.
        EXPECT_NE(steps.find("SEARCH i USING COVERING INDEX"), std::string::npos) << steps;
    }
}

TEST_F(ItemExchangeTest, BuyingTakesItemsUntilThePostIsSoldOut)
{
    Generated(10, 11, 3, 7);
    Generated(11, 11, 3, 7);
    Generated(12, 11, 3, 7);
    ASSERT_TRUE(DB::WriteItemExchange(7, 1, 0, 11, 7, 3, 3, 50, {10, 11, 12}));

    bool available = false;
    // The first argument is the amount wanted. Three units are on offer, so 3 is available and 4
    // is not. The call returns true either way, and the answer is in the flag.
    ASSERT_TRUE(DB::CheckItemExState(3, available, 0));
    EXPECT_TRUE(available);
    ASSERT_TRUE(DB::CheckItemExState(4, available, 0));
    EXPECT_FALSE(available);

    ItemExchangeEntry entry;
    ASSERT_TRUE(DB::GetNeedItemGoldsOfItemEx(entry, 0));
    // A count and a level of 3 look alike here. The last three values are the seller: user 7,
    // server 1, slot 0.
    EXPECT_EQ(entry, (ItemExchangeEntry{0, 11, 7, 50, 3, 3, 7, 1, 0}));

    Ids held;
    ASSERT_TRUE(DB::GetEnableItemExchangeItemInfo(held, 0));
    ASSERT_EQ(held, (Ids{10, 11, 12}));

    // Takes the number left, not the number bought: 3 - 2 = 1. The next two calls take the bought
    // items off the post and log the buyer, one row per item.
    ASSERT_TRUE(DB::SetItemCountInItemEx(1, 0));
    ASSERT_TRUE(DB::DisableItemExchangeItemInfo({10, 11}, 0));
    ASSERT_TRUE(DB::SetItemExchangeBuyingInfo(9, 1, 2, 0, {10, 11}));
    EXPECT_EQ(Scalar("select item_cnt || ',' || stop_selling from item_exchange_list;"), "1,0");
    EXPECT_EQ(Count("item_exchange_buying_info where item_exchange_list_id = 0 and user_id = 9 and pc_server_num = 1 "
                    "and pc_char_slot_num = 2 and buying_time is not null"),
              2);
    ASSERT_TRUE(DB::GetEnableItemExchangeItemInfo(held, 0));
    EXPECT_EQ(held, (Ids{12}));

    // Setting the count to 0 also stops the sale, so no separate call is needed to close a sold
    // out post.
    ASSERT_TRUE(DB::SetItemCountInItemEx(0, 0));
    EXPECT_EQ(Scalar("select item_cnt || ',' || stop_selling from item_exchange_list;"), "0,1");
    ASSERT_TRUE(DB::CheckItemExState(1, available, 0));
    EXPECT_FALSE(available);
}

TEST_F(ItemExchangeTest, ChangesOfMissingPostsOrItemsFail)
{
    Generated(10, 11);
    ASSERT_TRUE(Post(7, 1, 0, 11, {10}));
    // Each of these must report failure instead of passing as a change of zero rows: an empty
    // list, an item not in the post, an item under the wrong post, and a post that does not exist.
    EXPECT_FALSE(DB::DisableItemExchangeItemInfo({}, 0));
    EXPECT_FALSE(DB::DisableItemExchangeItemInfo({99}, 0));
    EXPECT_FALSE(DB::DisableItemExchangeItemInfo({10}, 1));
    EXPECT_FALSE(DB::SetItemExchangeBuyingInfo(9, 1, 2, 0, {}));
    EXPECT_FALSE(DB::SetItemCountInItemEx(1, 1));
    EXPECT_FALSE(DB::SetItemCountInItemEx(0, 1));
    EXPECT_FALSE(DB::SetSaleFailsOfItemExchangeList(1));
    EXPECT_EQ(Count("item_exchange_item_info where possession = 1"), 1);

    ItemExchangeEntry entry{1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Reading a missing post is no failure. It succeeds and resets the whole entry, so callers
    // have to look at the entry to notice.
    ASSERT_TRUE(DB::GetNeedItemGoldsOfItemEx(entry, 1));
    EXPECT_EQ(entry, ItemExchangeEntry{});
}

TEST_F(ItemExchangeTest, SellerKeyIsReadWhole)
{
    // Both numbers exceed 255. Read through a single byte they would become 44 and 4.
    ASSERT_TRUE(Post(7, 300, 260, 1));
    ItemExchangeEntry entry;
    ASSERT_TRUE(DB::GetNeedItemGoldsOfItemEx(entry, 0));
    EXPECT_EQ(entry.pc_server_num, 300);
    EXPECT_EQ(entry.pc_char_slot_num, 260);
}

TEST_F(ItemExchangeTest, WithdrawnPostIsNoLongerOnOffer)
{
    Generated(10, 11);
    Generated(11, 11);
    ASSERT_TRUE(Post(7, 1, 0, 11, {10, 11}, 2));

    bool own = false;
    ASSERT_TRUE(DB::CheckItemExID(9, 1, 2, 0, own));
    EXPECT_FALSE(own);
    ASSERT_TRUE(DB::CheckItemExID(7, 1, 0, 0, own));
    EXPECT_TRUE(own);

    // Withdrawing takes two calls: the first closes the post, the second releases its items. The
    // rows stay in both tables and only change state.
    ASSERT_TRUE(DB::SetSaleFailsOfItemExchangeList(0));
    ASSERT_TRUE(DB::DisableItemExchangeItemInfoAll(0));
    EXPECT_EQ(Count("item_exchange_item_info where possession = 0"), 2);

    // The seller's own post no longer counts as own once it is withdrawn, so the answer covers
    // both ownership and being on sale.
    ASSERT_TRUE(DB::CheckItemExID(7, 1, 0, 0, own));
    EXPECT_FALSE(own);
    bool available = true;
    ASSERT_TRUE(DB::CheckItemExState(1, available, 0));
    EXPECT_FALSE(available);
    Ids held{1};
    ASSERT_TRUE(DB::GetEnableItemExchangeItemInfo(held, 0));
    EXPECT_TRUE(held.empty());
}

} // namespace
} // namespace Lumra
