/*
 * Runs the sale board calls against a seeded user database, checking both what they return and
 * what lands in sale_board_list. Each test fills the board through Post, and since ids are handed
 * out from 0 in posting order, the expected id lists can be read straight off the order of the
 * Post calls. The tests cover numbering and cancelling, changes limited to the requester's own
 * live posts, paging around an anchor id, and the filters by kind, server and title. Adding or
 * moving a Post call shifts the ids expected after it.
 */
#include "server/testkit/CharacterRowsFixture.h"

#include "server/db/DBSaleBoard.h"

#include <string>
#include <vector>

namespace Lumra {

namespace {

class SaleBoardTest : public TestKit::cSeededUserDbTest {
protected:
    // User 1 has two characters on server 1, user 2 has one there, and user 3 is alone on server
    // 2, so own, other and foreign-server posts can be told apart.
    SaleBoardTest()
        : cSeededUserDbTest({"insert into pc_info(user_id, server_num, char_slot_num, char_name) values"
                             "(1,1,0,'Ann'),(1,1,1,'AnnToo'),(2,1,0,'Bea'),(3,2,0,'Cal');"})
    {
    }

    // The price is fixed at 100. A failed assertion here returns from this helper only, so the
    // calling test carries on with a post missing.
    void Post(unsigned user, unsigned server, unsigned slot, unsigned dragon, const char16_t* title = u"Fine dragon")
    {
        ASSERT_TRUE(DB::WriteSaleBoard(user, static_cast<std::uint16_t>(server), static_cast<std::uint16_t>(slot),
                                       dragon, 100, title, u"desc"));
    }

    // Keeps the order of the page, so comparing ids checks the sorting as well as the selection.
    static std::vector<std::uint64_t> Ids(const std::vector<DB::SaleBoardPost>& posts)
    {
        std::vector<std::uint64_t> ids;
        for (const auto& p : posts) {
            ids.push_back(p.id);
        }
        return ids;
    }
};

} // namespace

TEST_F(SaleBoardTest, IdsCountAndCancelling)
{
    // The 9 proves that the call writes 0 for an empty board rather than leaving the variable
    // alone.
    std::uint64_t next = 9;
    ASSERT_TRUE(DB::GetNextSaleBoardID(next));
    EXPECT_EQ(next, 0u);
    // Dragons 10 to 14 become posts 0 to 4, so post 4 offers dragon 14.
    for (unsigned dragon = 10; dragon < 15; ++dragon) {
        Post(1, 1, 0, dragon);
    }
    EXPECT_EQ(Scalar("select group_concat(id) from sale_board_list"), "0,1,2,3,4");
    std::uint32_t count = 0;
    ASSERT_TRUE(DB::GetSaleBoardWriteCount(1, 1, 0, count));
    EXPECT_EQ(count, 5u);

    bool valid = false;
    ASSERT_TRUE(DB::CheckSaleBoard(1, 1, 0, 4, valid));
    EXPECT_TRUE(valid);
    ASSERT_TRUE(DB::SetSaleFailsOfSaleBoardList(4));
    ASSERT_TRUE(DB::CheckSaleBoard(1, 1, 0, 4, valid));
    EXPECT_FALSE(valid) << "a cancelled post";
    ASSERT_TRUE(DB::GetSaleBoardWriteCount(1, 1, 0, count));
    EXPECT_EQ(count, 4u);
    std::uint64_t maxId = 0;
    ASSERT_TRUE(DB::GetSaleBoardMaxID(1, 1, 0, 0, maxId));
    EXPECT_EQ(maxId, 4u) << "cancelled posts still count";
    ASSERT_TRUE(DB::GetNextSaleBoardID(next));
    EXPECT_EQ(next, 5u);

    std::uint32_t dragon = 0;
    ASSERT_TRUE(DB::GetEntityIDOfSaleBoard(4, dragon));
    EXPECT_EQ(dragon, 14u);
    // An unknown post is not an error: the call succeeds and overwrites the 14 left from before
    // with 0.
    ASSERT_TRUE(DB::GetEntityIDOfSaleBoard(77, dragon));
    EXPECT_EQ(dragon, 0u);
    EXPECT_FALSE(DB::SetSaleFailsOfSaleBoardList(77)) << "no post to take off";
    ASSERT_TRUE(DB::CheckSaleBoard(2, 1, 0, 1, valid));
    EXPECT_FALSE(valid) << "another character's post";
}

TEST_F(SaleBoardTest, ChangesOnlyOwnPostsOnTheBoardAndKeepsTextsAsWritten)
{
    Post(1, 1, 0, 10);
    Post(2, 1, 0, 20);
    Post(1, 1, 0, 11);
    // Post 2 is the requester's second one, so the board now holds an own live post, a foreign one
    // and an own cancelled one.
    ASSERT_TRUE(DB::SetSaleFailsOfSaleBoardList(2));

    const char16_t* title = u"Bob's 'best' dragon";
    EXPECT_TRUE(DB::ModificationSaleBoard(1, 1, 0, 0, title, u"it's green"));
    EXPECT_EQ(Scalar("select post_title || '|' || post_desc from sale_board_list where id = 0"),
              "Bob's 'best' dragon|it's green");
    EXPECT_FALSE(DB::ModificationSaleBoard(1, 1, 0, 1, u"t", u"d")) << "another character's post";
    EXPECT_FALSE(DB::ModificationSaleBoard(1, 1, 0, 2, u"t", u"d")) << "a cancelled post";
    EXPECT_FALSE(DB::ModificationSaleBoard(1, 1, 0, 0, nullptr, u"d"));
    EXPECT_FALSE(DB::WriteSaleBoard(1, 1, 0, 12, 100, u"t", nullptr));
    // Refused calls add no row and cancelling removes none, so the three posts remain.
    EXPECT_EQ(Count("sale_board_list"), 3);
}

TEST_F(SaleBoardTest, PagesComeNewestFirst)
{
    for (unsigned i = 0; i < 25; ++i) {
        Post(2, 1, 0, 100 + i);
    }
    std::uint64_t anchor = 0;
    // The requester is user 1, so the highest id among other characters' posts is Bea's last, 24.
    ASSERT_TRUE(DB::GetSaleBoardMaxID(1, 1, 0, DB::kSaleBoardOthers, anchor));
    EXPECT_EQ(anchor, 24u);

    // The newest mode includes the anchor, while older and newer leave it out. Newer takes the
    // posts nearest above the anchor, still listed newest first: anchor 5 with size 3 gives 8, 7,
    // 6, not 24, 23, 22.
    struct Case {
        std::uint32_t mode;
        std::uint64_t anchor;
        std::uint32_t size;
        std::vector<std::uint64_t> ids;
    } cases[] = {
        {DB::kSalePageOlder, 5, 20, {4, 3, 2, 1, 0}},
        {DB::kSalePageNewest, 5, 3, {5, 4, 3}},
        {DB::kSalePageNewer, 5, 3, {8, 7, 6}},
        {DB::kSalePageNewer, 22, 20, {24, 23}},
    };
    std::vector<DB::SaleBoardPost> posts;
    ASSERT_TRUE(DB::ReadSaleBoardList(1, 1, 0, DB::kSaleBoardOthers, DB::kSalePageNewest, anchor, 20, u"", posts));
    ASSERT_EQ(posts.size(), 20u);
    EXPECT_EQ(posts.front().id, 24u);
    EXPECT_EQ(posts.back().id, 5u);
    EXPECT_EQ(posts.front().dragon_id, 124u);
    EXPECT_EQ(posts.front().price, 100);
    EXPECT_EQ(posts.front().seller_name, u"Bea");
    for (const auto& c : cases) {
        ASSERT_TRUE(DB::ReadSaleBoardList(1, 1, 0, DB::kSaleBoardOthers, c.mode, c.anchor, c.size, u"", posts));
        EXPECT_EQ(Ids(posts), c.ids) << c.mode << " " << c.anchor;
    }
}

TEST_F(SaleBoardTest, ListKindsAndTitleSearch)
{
    Post(1, 1, 0, 1, u"My own ABC");    // 0: the requester's
    Post(1, 1, 1, 2, u"xabcx");         // 1: the requester's other character
    Post(2, 1, 0, 3, u"Plain");         // 2
    Post(3, 2, 0, 4, u"abc elsewhere"); // 3: another server
    Post(2, 1, 0, 5, u"AbC and more");  // 4
    std::vector<DB::SaleBoardPost> posts;
    // The anchor 100 lies above the ids in use, so it cuts nothing off.
    ASSERT_TRUE(DB::ReadSaleBoardList(1, 1, 0, DB::kSaleBoardOthers, 0, 100, 20, u"", posts));
    EXPECT_EQ(Ids(posts), (std::vector<std::uint64_t>{4, 2, 1}));
    EXPECT_EQ(posts.back().seller_name, u"AnnToo");
    // The kind 7 yields the requester's own posts, which come without a seller name.
    ASSERT_TRUE(DB::ReadSaleBoardList(1, 1, 0, 7, 0, 100, 20, u"", posts));
    EXPECT_EQ(Ids(posts), (std::vector<std::uint64_t>{0}));
    EXPECT_TRUE(posts[0].seller_name.empty());

    // The search ignores case and matches inside a title. Posts 0 and 3 contain the text too, but
    // the kind and the server still shut them out.
    ASSERT_TRUE(DB::ReadSaleBoardList(1, 1, 0, DB::kSaleBoardOthers, 0, 100, 20, u"abc", posts));
    EXPECT_EQ(Ids(posts), (std::vector<std::uint64_t>{4, 1}));
    ASSERT_TRUE(DB::ReadSaleBoardList(1, 1, 0, DB::kSaleBoardOthers, 0, 100, 20, u"x' or '1'='1", posts));
    EXPECT_TRUE(posts.empty()) << "a search text is a value, never part of the statement";

    // Wildcards and the escape character in a search text match themselves.
    Post(2, 1, 0, 6, u"100% pure_bred");  // 5
    Post(2, 1, 0, 7, u"1000 purebred");   // 6
    Post(2, 1, 0, 8, u"back\\slash 'q'"); // 7
    // As a wildcard, "0%" would also find "1000 purebred" and "_" would match any title that isn't
    // empty.
    const struct {
        const char16_t* search;
        std::vector<std::uint64_t> ids;
    } literal[] = {
        {u"%", {5}}, {u"0%", {5}}, {u"_", {5}}, {u"e_b", {5}}, {u"\\", {7}}, {u"'q'", {7}}, {u"pure", {6, 5}},
    };
    for (const auto& c : literal) {
        ASSERT_TRUE(DB::ReadSaleBoardList(1, 1, 0, DB::kSaleBoardOthers, 0, 100, 20, c.search, posts));
        EXPECT_EQ(Ids(posts), c.ids) << std::string(c.search, c.search + std::char_traits<char16_t>::length(c.search));
    }

    std::uint64_t maxId = 0;
    ASSERT_TRUE(DB::GetSaleBoardMaxID(2, 1, 0, 0, maxId));
    EXPECT_EQ(maxId, 7u);
    // This character has posted nothing, and the 0 it gets is also the id of the first post, so 0
    // alone does not prove a post exists.
    ASSERT_TRUE(DB::GetSaleBoardMaxID(3, 2, 1, 0, maxId));
    EXPECT_EQ(maxId, 0u) << "no posts";
}

} // namespace Lumra
