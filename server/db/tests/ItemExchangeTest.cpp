#include "server/testkit/UserDbFixture.h"

#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"
#include "server/db/DBItemExchange.h"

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
        cGameManager* manager = cSingleTone<cGameManager>::GetInstance();
        if (manager->Items().empty()) {
            ASSERT_TRUE(manager->Init());
        }
    }

    void Generated(std::uint64_t id, std::uint32_t itemId, int level = 0, int colour = 0)
    {
        Exec("insert into generated_item values(" + std::to_string(id) + "," + std::to_string(itemId) + "," +
             std::to_string(level) + "," + std::to_string(colour) +
             ",1,7,1,0,datetime('now','localtime'),datetime('now','localtime'),0);");
    }

    bool Post(std::uint32_t user, std::uint16_t server, std::uint16_t slot, std::uint32_t item,
              std::vector<std::uint64_t> generated = {}, std::uint8_t count = 1)
    {
        return DB::WriteItemExchange(user, server, slot, item, 0, count, 0, 10, generated);
    }

    // Ids of a page the reader 9/1/2 sees.
    std::vector<std::uint64_t> Page(std::uint32_t mode, std::uint32_t direction, std::uint64_t boundary,
                                    std::uint32_t limit = 10, std::u16string_view search = {})
    {
        std::vector<ItemExchangeListEntry> entries(1);
        EXPECT_TRUE(DB::ReadItemExchangeList(9, 1, 2, mode, direction, boundary, limit, search, entries));
        std::vector<std::uint64_t> ids;
        for (const ItemExchangeListEntry& e : entries) {
            ids.push_back(e.id);
        }
        return ids;
    }

    using Ids = std::vector<std::uint64_t>;
    static constexpr std::uint32_t kOthers = DB::kItemExchangeOthersMode;
};

TEST_F(ItemExchangeTest, WritingAPostHandsItsItemsToTheBoard)
{
    Generated(10, 11, 3, 7);
    Generated(11, 11, 3, 7);
    ASSERT_TRUE(Post(7, 1, 0, 1));
    ASSERT_TRUE(DB::WriteItemExchange(7, 1, 0, 11, 7, 2, 3, 50, {10, 11}));

    EXPECT_EQ(Scalar("select group_concat(id, ',') from item_exchange_list;"), "0,1");
    EXPECT_EQ(Scalar("select user_id || ',' || pc_server_num || ',' || pc_char_slot_num || ',' || item_id || ',' || "
                     "item_attr || ',' || item_color || ',' || price || ',' || item_cnt || ',' || item_current_lev "
                     "|| ',' || stop_selling from item_exchange_list where id = 1;"),
              "7,1,0,11,4,7,50,2,3,0");
    EXPECT_EQ(Count("item_exchange_item_info where item_exchange_list_id = 1 and pc_server_num = 1 and possession = 1 "
                    "and update_time is not null"),
              2);
    EXPECT_EQ(Count("item_exchange_item_info where item_exchange_list_id = 0"), 0);
    EXPECT_EQ(Count("generated_item where possession_form = 2 and user_id = 7 and pc_char_slot_num = 0"), 2);

    std::uint64_t next = 0;
    ASSERT_TRUE(DB::GetNextItemExchangeID(next));
    EXPECT_EQ(next, 2u);
    std::uint32_t written = 99;
    ASSERT_TRUE(DB::GetItemExchangeWriteCount(7, 1, 0, written));
    EXPECT_EQ(written, 2u);
    ASSERT_TRUE(DB::GetItemExchangeWriteCount(7, 1, 1, written));
    EXPECT_EQ(written, 0u);
}

TEST_F(ItemExchangeTest, WritingFailsForUnknownItems)
{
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
    for (const Case& c : std::vector<Case>{
             {u"staff", {0}}, {u"%", {1}}, {u"_", {2}}, {u"nothing", {}}, {u"' or 1=1 --", {}}, {u"", {2, 1, 0}}}) {
        EXPECT_EQ(Page(kOthers | 1, DB::kItemExchangeNewest, 100, 10, c.search), c.listed);
    }
}

TEST_F(ItemExchangeTest, BuyingTakesItemsUntilThePostIsSoldOut)
{
    Generated(10, 11, 3, 7);
    Generated(11, 11, 3, 7);
    Generated(12, 11, 3, 7);
    ASSERT_TRUE(DB::WriteItemExchange(7, 1, 0, 11, 7, 3, 3, 50, {10, 11, 12}));

    bool available = false;
    ASSERT_TRUE(DB::CheckItemExState(3, available, 0));
    EXPECT_TRUE(available);
    ASSERT_TRUE(DB::CheckItemExState(4, available, 0));
    EXPECT_FALSE(available);

    ItemExchangeEntry entry;
    ASSERT_TRUE(DB::GetNeedItemGoldsOfItemEx(entry, 0));
    EXPECT_EQ(entry, (ItemExchangeEntry{0, 11, 7, 50, 3, 3, 7, 1, 0}));

    Ids held;
    ASSERT_TRUE(DB::GetEnableItemExchangeItemInfo(held, 0));
    ASSERT_EQ(held, (Ids{10, 11, 12}));

    ASSERT_TRUE(DB::SetItemCountInItemEx(1, 0));
    ASSERT_TRUE(DB::DisableItemExchangeItemInfo({10, 11}, 0));
    ASSERT_TRUE(DB::SetItemExchangeBuyingInfo(9, 1, 2, 0, {10, 11}));
    EXPECT_EQ(Scalar("select item_cnt || ',' || stop_selling from item_exchange_list;"), "1,0");
    EXPECT_EQ(Count("item_exchange_buying_info where item_exchange_list_id = 0 and user_id = 9 and pc_server_num = 1 "
                    "and pc_char_slot_num = 2 and buying_time is not null"),
              2);
    ASSERT_TRUE(DB::GetEnableItemExchangeItemInfo(held, 0));
    EXPECT_EQ(held, (Ids{12}));

    ASSERT_TRUE(DB::SetItemCountInItemEx(0, 0));
    EXPECT_EQ(Scalar("select item_cnt || ',' || stop_selling from item_exchange_list;"), "0,1");
    ASSERT_TRUE(DB::CheckItemExState(1, available, 0));
    EXPECT_FALSE(available);
}

TEST_F(ItemExchangeTest, ChangesOfMissingPostsOrItemsFail)
{
    Generated(10, 11);
    ASSERT_TRUE(Post(7, 1, 0, 11, {10}));
    EXPECT_FALSE(DB::DisableItemExchangeItemInfo({}, 0));
    EXPECT_FALSE(DB::DisableItemExchangeItemInfo({99}, 0));
    EXPECT_FALSE(DB::DisableItemExchangeItemInfo({10}, 1));
    EXPECT_FALSE(DB::SetItemExchangeBuyingInfo(9, 1, 2, 0, {}));
    EXPECT_FALSE(DB::SetItemCountInItemEx(1, 1));
    EXPECT_FALSE(DB::SetItemCountInItemEx(0, 1));
    EXPECT_FALSE(DB::SetSaleFailsOfItemExchangeList(1));
    EXPECT_EQ(Count("item_exchange_item_info where possession = 1"), 1);

    ItemExchangeEntry entry{1, 2, 3, 4, 5, 6, 7, 8, 9};
    ASSERT_TRUE(DB::GetNeedItemGoldsOfItemEx(entry, 1));
    EXPECT_EQ(entry, ItemExchangeEntry{});
}

TEST_F(ItemExchangeTest, SellerKeyIsReadWhole)
{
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

    ASSERT_TRUE(DB::SetSaleFailsOfItemExchangeList(0));
    ASSERT_TRUE(DB::DisableItemExchangeItemInfoAll(0));
    EXPECT_EQ(Count("item_exchange_item_info where possession = 0"), 2);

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
