// The dragon sale board end to end: one character posts its dragon, another
// reads the board; texts come back exactly as written.
#include "gamedata/messages/SaleBoardMessages.h"
#include "server/testkit/TwoAccountFixture.h"

#include <string>
#include <vector>

namespace Lumra {
namespace {

using TestKit::kBea;
// Quotes, a backslash and the LIKE wildcards % and _ reveal any escaping on the way in or out, and
// any search that treats the text as a pattern.
constexpr const char16_t* kTitle = u"\"Ol' Smoky\" \\ 100%_";
// Unlike a title, a description may hold a line feed. The -- would begin a comment if the text
// were pasted into an SQL statement.
constexpr const char16_t* kDescription = u"Calm; won't bite.\nLikes \\\"warm\\\" rocks -- 50% of the time.";

Msg::LoadSaleBoardListReq BoardPage(std::uint32_t mode, std::uint32_t list, std::uint64_t lowest = 0,
                                    std::uint64_t highest = 0, std::uint32_t size = 20, std::u16string search = {})
{
    // Mode 0 asks for the first page, 1 for posts newer than `highest` and 2 for posts older than
    // `lowest`; the two ids are the ends of the page on screen.
    return TestKit::BoardPageRequest<Msg::LoadSaleBoardListReq>(mode, list, lowest, highest, size, std::move(search));
}
Msg::LoadSaleBoardListReq Board(std::u16string search = {})
{
    return BoardPage(0, Msg::kSaleBoardOthers, 0, 0, 20, std::move(search));
}
Msg::LoadSaleBoardListReq OwnBoard()
{
    // List 0 holds the posts of the character that asks.
    return BoardPage(0, 0);
}

// "Ember" of account "ada" posts her dragons; "B'e"a\" of account "bea" reads.
class SaleBoardRequests : public TestKit::cTwoAccountTest {
protected:
    void SetUp() override
    {
        cTwoAccountTest::SetUp();
        std::vector<DragonInfo> dragons;
        ASSERT_TRUE(user->GetDragonInfo(dragons));
        // front() needs an element, so an empty list has to stop the set-up before the next line.
        ASSERT_FALSE(dragons.empty());
        dragon = dragons.front().id;
    }

    // Covers the posts and the dragons' wait flags, so equal dumps before and after a refusal show
    // that neither changed.
    std::string Rows() { return Dump({"sale_board_list", "dragon_info"}); }

    // Returns the flag held in memory after comparing it with the stored one. 1 means that the
    // dragon waits and can be posted, 0 that it is posted. The start value 0xFF is neither, so a
    // failed lookup cannot pass for a state.
    int WaitState(std::uint32_t dragonId)
    {
        std::uint8_t wait = 0xFF;
        EXPECT_TRUE(user->IsDragonWaitState(dragonId, wait));
        EXPECT_EQ(Number("select is_wait_state from dragon_info where id = " + std::to_string(dragonId) +
                         " and user_id = " + std::to_string(user->GetUserId())),
                  wait)
            << "the database and memory agree";
        return wait;
    }

    // A post straight into the table.
    void Insert(std::uint64_t id, std::uint32_t userId, const std::u16string& title, const std::u16string& description,
                int stopped = 0)
    {
        cSQLStatement st;
        // This skips the request's checks, so the dragon need not exist and no wait flag changes.
        // Dragon ids are 1000 + id, which gives post 4 the dragon 1004, and the price is 70.
        ASSERT_TRUE(GetUserDB()->Prepare("insert into sale_board_list values(?1, ?2, 0, 0, ?3, 70, ?4, ?5, ?6);", st));
        ASSERT_TRUE(st.Bind(1, static_cast<std::int64_t>(id)) && st.Bind(2, static_cast<std::int64_t>(userId)) &&
                    st.Bind(3, static_cast<std::int64_t>(1000 + id)) && st.Bind(4, title) && st.Bind(5, description) &&
                    st.Bind(6, static_cast<std::int64_t>(stopped)));
        ASSERT_TRUE(st.Run());
    }

    std::uint32_t dragon = 0;
};

TEST_F(SaleBoardRequests, WrittenListedModifiedAndWithdrawn)
{
    // Only a waiting dragon can be posted, so the starting state is checked first.
    ASSERT_EQ(WaitState(dragon), 1);
    Msg::WriteSaleBoardAns written;
    ASSERT_TRUE(Answer(Request(Msg::WriteSaleBoardReq{dragon, 750, kTitle, kDescription}), written));
    EXPECT_EQ(written.dragon_id, dragon);
    EXPECT_EQ(WaitState(dragon), 0) << "a posted dragon leaves the wait state";
    const std::string me = std::to_string(ember);
    // The first post gets id 0, so 0 is a valid post id in the requests below.
    EXPECT_EQ(Scalar("select group_concat(id || ',' || user_id || ',' || pc_server_num || ',' || pc_char_slot_num || "
                     "',' || dragon_id || ',' || price || ',' || stop_selling) from sale_board_list"),
              "0," + me + ",0,0," + std::to_string(dragon) + ",750,0");

    // In one's own list the writer's name is empty; the board shown to others fills it in.
    const Msg::SaleBoardEntry own{0, dragon, 750, kTitle, kDescription, u""};
    Msg::LoadSaleBoardListAns page;
    ASSERT_TRUE(Answer(Request(OwnBoard()), page));
    EXPECT_EQ(page, (Msg::LoadSaleBoardListAns{0, {own}, 0, 0}));
    ASSERT_TRUE(Answer(Request(Board()), page));
    EXPECT_EQ(page, (Msg::LoadSaleBoardListAns{Msg::kSaleBoardOthers, {}, 0, 0})) << "the board leaves out one's own";

    // The writer rewords it: the texts change, the price and dragon stay.
    const std::u16string title = u"It's \\ \"new\"";
    // 512 is the longest description accepted. Made of apostrophes only, it would outgrow that
    // bound if quotes were doubled anywhere before the check.
    const std::u16string description(512, u'\'');
    Msg::ModificationSaleBoardAns modified;
    ASSERT_TRUE(Answer(Request(Msg::ModificationSaleBoardReq{0, title, description}), modified));
    ASSERT_TRUE(Answer(Request(OwnBoard()), page));
    EXPECT_EQ(page, (Msg::LoadSaleBoardListAns{0, {{0, dragon, 750, title, description, u""}}, 0, 0}));

    // Withdrawn, the dragon waits again and the post is gone from every list.
    Exec("update dragon_info set hunger_update_time = '2020-01-01 00:00:00' where id = " + std::to_string(dragon) +
         " and user_id = " + me + ";");
    Msg::CancleSaleBoardAns withdrawn;
    ASSERT_TRUE(Answer(Request(Msg::CancleSaleBoardReq{0}), withdrawn));
    EXPECT_EQ(withdrawn.dragon_id, dragon);
    EXPECT_EQ(WaitState(dragon), 1);
    // Withdrawing keeps the row and only marks it as stopped.
    EXPECT_EQ(Scalar("select stop_selling from sale_board_list"), "1");
    // The hunger time was set to 2020 before the request, so a value from the last minute can only
    // come from the withdrawal.
    EXPECT_EQ(Number("select count(*) from dragon_info where hunger_update_time >= datetime('now', 'localtime', "
                     "'-1 minute') and id = " +
                     std::to_string(dragon) + " and user_id = " + me),
              1)
        << "its care clocks start anew";
    ASSERT_TRUE(Answer(Request(OwnBoard()), page));
    // The withdrawn post's id is still the newest of the list.
    EXPECT_EQ(page, (Msg::LoadSaleBoardListAns{0, {}, 0, 0}));
    const std::string rows = Rows();
    // A withdrawn post can be neither reworded nor withdrawn again, and it gets the same code as
    // id 9, which never existed.
    EXPECT_EQ(Refusal(Request(Msg::ModificationSaleBoardReq{0, u"Again", u"words"})), eBRPE_ENTRY_UNAVAILABLE);
    EXPECT_EQ(Refusal(Request(Msg::CancleSaleBoardReq{0})), eBRPE_ENTRY_UNAVAILABLE);
    EXPECT_EQ(Refusal(Request(Msg::CancleSaleBoardReq{9})), eBRPE_ENTRY_UNAVAILABLE);
    EXPECT_EQ(Rows(), rows);

    // It may be posted again.
    ASSERT_TRUE(Answer(Request(Msg::WriteSaleBoardReq{dragon, 750, kTitle, kDescription}), written));
    ASSERT_TRUE(Answer(Request(OwnBoard()), page));
    // The new post has id 1 because the withdrawn row still occupies id 0.
    EXPECT_EQ(page, (Msg::LoadSaleBoardListAns{0, {{1, dragon, 750, kTitle, kDescription, u""}}, 0, 1}));

    // The other account sees it on the board with the writer's name, but may
    // neither change nor withdraw it.
    SwitchTo(u"bea", kBea, false);
    Msg::SaleBoardEntry onBoard{1, dragon, 750, kTitle, kDescription, u"Ember"};
    ASSERT_TRUE(Answer(Request(Board()), page));
    EXPECT_EQ(page, (Msg::LoadSaleBoardListAns{Msg::kSaleBoardOthers, {onBoard}, 0, 1}));
    // Only the exact list value selects the board.
    ASSERT_TRUE(Answer(Request(BoardPage(0, Msg::kSaleBoardOthers | 1)), page));
    // The reply echoes the list value it was asked for and stays empty, although post 1 stands on
    // the board.
    EXPECT_EQ(page, (Msg::LoadSaleBoardListAns{Msg::kSaleBoardOthers | 1, {}, 0, 0}));
    // Searches match the title literally, wildcards and quotes included.
    const struct {
        // Read as patterns, 1%0 would match "100" and S_oky would match "Smoky", so their misses
        // show that wildcards are taken literally. The hit for ol' smoky shows that letter case is
        // ignored.
        std::u16string search;
        bool found;
    } searches[] = {
        {u"100%_", true},     {u"0%", true},   {u"%", true},      {u"\"Ol' S", true}, {u"\\", true},
        {u"ol' smoky", true}, {u"1%0", false}, {u"S_oky", false}, {u"Smoky%", false},
    };
    for (const auto& s : searches) {
        ASSERT_TRUE(Answer(Request(Board(s.search)), page));
        EXPECT_EQ(page.posts.size(), s.found ? 1u : 0u) << std::string(s.search.begin(), s.search.end());
    }
    const std::string boardRows = Rows();
    // Post 1 does stand, but somebody else's post gets the same code as a missing one.
    EXPECT_EQ(Refusal(Request(Msg::ModificationSaleBoardReq{1, u"Mine", u"now"})), eBRPE_ENTRY_UNAVAILABLE);
    EXPECT_EQ(Refusal(Request(Msg::CancleSaleBoardReq{1})), eBRPE_ENTRY_UNAVAILABLE);
    EXPECT_EQ(Rows(), boardRows);
}

TEST_F(SaleBoardRequests, WritingAndModifyingRefusalsChangeNothing)
{
    // Four standing posts of other dragons; a withdrawn one does not count.
    for (std::uint64_t id = 0; id < 4; ++id) {
        Insert(id, ember, u"t", u"d");
    }
    // If this row counted, five posts would already stand before the valid one further down is
    // written.
    Insert(4, ember, u"t", u"d", 1);
    const std::u16string longest(32, u'x');
    const struct {
        // Each case breaks one rule and keeps the other fields valid, so a refusal points to that
        // rule. 33 and 513 are one past the longest title and description.
        const char* what;
        Msg::WriteSaleBoardReq request;
        std::uint32_t code;
    } cases[] = {
        {"empty title", {dragon, 10, u"", u"d"}, eBRPE_INVALID_VALUE},
        {"empty description", {dragon, 10, u"t", u""}, eBRPE_INVALID_VALUE},
        {"title of 33", {dragon, 10, longest + u"x", u"d"}, eBRPE_INVALID_VALUE},
        {"title with a line feed", {dragon, 10, u"a\nb", u"d"}, eBRPE_INVALID_VALUE},
        {"title with a carriage return", {dragon, 10, u"a\rb", u"d"}, eBRPE_INVALID_VALUE},
        {"title with 0x1A",
         {dragon, 10,
          u"a\x1A"
          u"b",
          u"d"},
         eBRPE_INVALID_VALUE},
        {"description of 513", {dragon, 10, u"t", std::u16string(513, u'd')}, eBRPE_INVALID_VALUE},
        {"no such dragon", {dragon + 5000, 10, u"t", u"d"}, eBRPE_INVALID_VALUE},
        {"price 0", {dragon, 0, u"t", u"d"}, eBRPE_INVALID_VALUE},
        {"price below 0", {dragon, -1, u"t", u"d"}, eBRPE_INVALID_VALUE},
    };
    std::string rows = Rows();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Refusal(Request(c.request)), c.code);
        EXPECT_EQ(Rows(), rows);
        // The dragon must still wait, or the next case would be refused for its wait state instead
        // of its own fault.
        EXPECT_EQ(WaitState(dragon), 1);
    }
    cStdPacket raw(Msg::WriteSaleBoardReq::kId);
    // The body ends after the title, so the missing description must lead to a refusal too.
    raw.WriteU32(dragon).WriteU32(10).WriteWString(u"t");
    EXPECT_EQ(Refusal(raw), eBRPE_INVALID_VALUE);
    EXPECT_EQ(Rows(), rows);

    // The fifth standing post, with the longest texts.
    Msg::WriteSaleBoardAns written;
    // Ids 0 to 4 are taken, so this post becomes number 5, which the edits below refer to.
    ASSERT_TRUE(Answer(Request(Msg::WriteSaleBoardReq{dragon, 10, longest, std::u16string(512, u'd')}), written));
    // A dragon already posted no longer waits; and five posts stand.
    rows = Rows();
    EXPECT_EQ(Refusal(Request(Msg::WriteSaleBoardReq{dragon, 10, u"t", u"d"})), eBRPE_INVALID_VALUE);
    EXPECT_EQ(Rows(), rows);
    // With one post fewer standing, the number of posts no longer explains a refusal; the dragon's
    // wait flag, still 0, does.
    Exec("update sale_board_list set stop_selling = 1 where id = 0;");
    rows = Rows();
    EXPECT_EQ(Refusal(Request(Msg::WriteSaleBoardReq{dragon, 10, u"t", u"d"})), eBRPE_INVALID_VALUE)
        << "not in the wait state";
    EXPECT_EQ(Rows(), rows);

    // Modifying needs both texts, within their bounds.
    const struct {
        // Post 5 can be edited, so its cases fail on the text alone. Posts 0, stopped just above,
        // and 77, never written, have good texts and fail on the post.
        const char* what;
        Msg::ModificationSaleBoardReq request;
        std::uint32_t code;
    } edits[] = {
        {"empty title", {5, u"", u"d"}, eBRPE_INVALID_VALUE},
        {"empty description", {5, u"t", u""}, eBRPE_INVALID_VALUE},
        {"title of 33", {5, longest + u"x", u"d"}, eBRPE_INVALID_VALUE},
        {"title with a line feed", {5, u"a\nb", u"d"}, eBRPE_INVALID_VALUE},
        {"title with 0x1A", {5, u"\x1A", u"d"}, eBRPE_INVALID_VALUE},
        {"description of 513", {5, u"t", std::u16string(513, u'd')}, eBRPE_INVALID_VALUE},
        {"a withdrawn post", {0, u"t", u"d"}, eBRPE_ENTRY_UNAVAILABLE},
        {"no such post", {77, u"t", u"d"}, eBRPE_ENTRY_UNAVAILABLE},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.what);
        EXPECT_EQ(Refusal(Request(e.request)), e.code);
        EXPECT_EQ(Rows(), rows);
    }
}

TEST_F(SaleBoardRequests, PagesThatWouldNotFitArePagedOn)
{
    // Twenty of the longest posts by the other account cannot share one reply.
    SwitchTo(u"bea", kBea, false);
    const std::u16string title(32, u'T');
    for (std::uint64_t id = 0; id < 20; ++id) {
        // Each description repeats a letter of its own, from 'a' for post 0 to 't' for post 19.
        Insert(id, bea, title, std::u16string(512, static_cast<char16_t>(u'a' + id)));
    }
    // The newest post is the short one, so the first page starts with id 20.
    Insert(20, bea, u"short", u"d");
    SwitchTo(u"ada", u"Ember", false);

    // Older pages from the first until none is left: every post once, in order.
    std::vector<std::uint64_t> seen;
    Msg::LoadSaleBoardListAns page;
    ASSERT_TRUE(Answer(Request(BoardPage(0, Msg::kSaleBoardOthers, 0, 0, 20)), page));
    // 21 posts stand and 20 were asked for, so a shorter page was cut by the size of the reply.
    EXPECT_LT(page.posts.size(), 20u);
    EXPECT_EQ(page.newer, 0);
    std::size_t pages = 1;
    for (;;) {
        for (const Msg::SaleBoardEntry& p : page.posts) {
            seen.push_back(p.id);
            EXPECT_EQ(p.writer, kBea);
            EXPECT_EQ(p.description.size(), p.id == 20 ? 1u : 512u);
        }
        if (page.older == 0) {
            break;
        }
        // The request below needs both ends of the page, and an empty page that still promises
        // older posts would lead nowhere.
        ASSERT_FALSE(page.posts.empty());
        // Pages run from newest to oldest, so back() is the lowest id and front() the highest. A
        // page that ends at id 14 is followed by one that starts at 13.
        ASSERT_TRUE(Answer(
            Request(BoardPage(2, Msg::kSaleBoardOthers, page.posts.back().id, page.posts.front().id, 20)), page));
        // The bound ends the loop if the same page keeps coming back.
        ASSERT_LT(++pages, 10u);
    }
    std::vector<std::uint64_t> all;
    // The test comes before the decrement, so the body sees 20 down to 0 and never a wrapped
    // value.
    for (std::uint64_t id = 21; id-- > 0;) {
        all.push_back(id);
    }
    EXPECT_EQ(seen, all);
    EXPECT_GT(pages, 2u);

    // A newer page keeps the posts next to the page on screen.
    ASSERT_TRUE(Answer(Request(BoardPage(1, Msg::kSaleBoardOthers, 0, 0, 20)), page));
    // With post 0 as the page on screen, the newer page must start right above it at id 1. Cutting
    // the far end instead would skip posts between the two pages.
    ASSERT_FALSE(page.posts.empty());
    EXPECT_LT(page.posts.size(), 20u);
    EXPECT_EQ(page.posts.back().id, 1u);
    // Posts above the cut remain, and post 0 lies below the page, so both directions are open.
    EXPECT_EQ(page.newer, 1);
    EXPECT_EQ(page.older, 1);
    for (std::size_t i = 0; i < page.posts.size(); ++i) {
        // The ids fall by one without gaps: a page of 7 posts holds 7, 6, 5 and so on down to 1.
        EXPECT_EQ(page.posts[i].id, page.posts.size() - i);
    }

    const struct {
        const char* what;
        Msg::LoadSaleBoardListReq request;
    } refused[] = {
        {"mode 3", BoardPage(3, Msg::kSaleBoardOthers)},
        {"search of 33", Board(std::u16string(33, u'T'))},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(Refusal(Request(r.request)), eBRPE_INVALID_VALUE);
    }
    ASSERT_TRUE(Answer(Request(Board(std::u16string(32, u'T'))), page));
    // All twenty long titles match, but only seven posts of the greatest length fit into one
    // reply.
    EXPECT_EQ(page.posts.size(), 7u);
}

} // namespace
} // namespace Lumra
