/*
 * Sends habitat-move and hatching requests through a session and checks the reply, the database
 * rows and the user object's memory against each other. SetUp gives the character a second habitat
 * and an egg, written to the tables first and then loaded into memory, so both sides start equal.
 * ExpectRefused takes snapshots of both sides around a refused request, and ChangeEgg alters both
 * sides together so that the test's own edit never shows up as a difference. The last test watches
 * the database file itself to see in which frame the write-ahead log is copied in.
 */
#include "framework/GameDatabases.h"
#include "framework/VirtualNetwork.h"
#include "framework/WalCheckpoints.h"
#include "gamedata/messages/HabitatMessages.h"
#include "gamedata/messages/MoneyShopMessages.h"
#include "server/db/DBAccess.h"
#include "server/db/DBHabitats.h"
#include "server/testkit/RequestTestKit.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Lumra {
namespace {

// Ember with its starting dragon 0 in habitat 0, a second habitat 1 and an
// unhatched egg 1, all loaded through the character load.
class HabitatRequests : public TestKit::cRequestTest {
protected:
    HabitatRequests() : cRequestTest(u"Ember", 0) {}

    void SetUp() override
    {
        // The base must run first, since the statements below need the account's rows and `user`.
        cRequestTest::SetUp();
        const std::string key = " where user_id = " + std::to_string(account);
        // Cloning dragon 0 through a temp table gives the egg a valid value in each column not
        // named here. The id changes before the row goes back, so it does not collide with its
        // source.
        Exec("create temp table egg as select * from dragon_info" + key + " and id = 0;");
        // The egg keeps the copied habitat 0 and takes slot 1 beside the dragon in slot 0. Not
        // hatched but waiting is the state from which hatching succeeds.
        Exec("update egg set id = 1, name = '', is_hatching = 0, is_wait_state = 1, habitat_idx = 1;");
        Exec("insert into dragon_info select * from egg;");
        Exec("create temp table egg_genome as select * from dragon_genome" + key + " and dragon_id = 0;");
        Exec("update egg_genome set dragon_id = 1;");
        Exec("insert into dragon_genome select * from egg_genome;");
        Exec("create temp table nest as select * from user_dragon_habitat" + key + " and id = 0;");
        // A time in 2020 sorts below the text '2021' that the tests compare with, while a
        // restarted clock sorts above it.
        Exec("update nest set id = 1, slot_size = 1, mating_time = '2020-01-01 00:00:00';");
        Exec("insert into user_dragon_habitat select * from nest;");
        // With three slots, habitat 0 has only slot 2 free; habitat 1 has just slot 0.
        Exec("update user_dragon_habitat set mating_time = '2020-01-01 00:00:00', slot_size = 3" + key +
             " and id = 0;");
        Exec("drop table egg; drop table egg_genome; drop table nest;");
        // Into memory as the character load would read them (a reload during
        // the tutorial would retire the copied dragon).
        std::vector<DragonHabitat> habitats;
        ASSERT_TRUE(DB::GetUserDragonHabitatList(account, 0, 0, habitats));
        user->SetDragonHabitatList(habitats);
        std::vector<DragonInfo> egg;
        ASSERT_TRUE(DB::GetDragonInfo(account, 0, 0, egg, false, 1));
        ASSERT_EQ(egg.size(), 1u);
        user->AddDragonInfo(egg.front());
    }

    // Changes the egg's row and its copy in memory alike.
    void ChangeEgg(const std::string& assignments)
    {
        // The row is written first and read back through the loader, so memory gets what the
        // database holds rather than fields set by hand.
        Exec("update dragon_info set " + assignments + " where user_id = " + std::to_string(account) + " and id = 1;");
        std::vector<DragonInfo> egg;
        ASSERT_TRUE(DB::GetDragonInfo(account, 0, 0, egg, false, 1));
        ASSERT_EQ(egg.size(), 1u);
        ASSERT_TRUE(user->SetDragonInfo(1, egg.front()));
    }

    std::string Rows() { return Dump({"dragon_info", "user_dragon_habitat"}); }

    DragonInfo Dragon(std::uint32_t id)
    {
        DragonInfo d;
        EXPECT_TRUE(user->GetDragonInfo(id, d));
        return d;
    }

    // The column text is pasted into the query, so it may be an expression: "user_habitat_id ||
    // ',' || habitat_idx" gives "1,0" for slot 0 of habitat 1.
    std::string Column(std::uint32_t dragonId, const char* column)
    {
        return Scalar(std::string("select ") + column + " from dragon_info where user_id = " + std::to_string(account) +
                      " and id = " + std::to_string(dragonId));
    }

    // Set up all state before calling this, because the snapshots are taken on entry. A failed
    // ASSERT in here leaves only this helper; the calling test goes on.
    void ExpectRefused(const cStdPacket& request, std::uint32_t code)
    {
        const std::string rows = Rows();
        const std::vector<DragonHabitat> habitats = user->GetDragonHabitatList();
        std::vector<DragonInfo> dragons;
        ASSERT_TRUE(user->GetDragonInfo(dragons));
        EXPECT_EQ(Refusal(request), code);
        EXPECT_EQ(Rows(), rows);
        EXPECT_EQ(user->GetDragonHabitatList(), habitats);
        std::vector<DragonInfo> after;
        ASSERT_TRUE(user->GetDragonInfo(after));
        EXPECT_EQ(after, dragons);
    }
};

TEST_F(HabitatRequests, MovesIntoTheLowestFreeSlotAndRestartsBothMatingClocks)
{
    ASSERT_EQ(user->GetDragonHabitatList().size(), 2u);
    Msg::DragonHabitatToMoveAns moved;
    // The request carries the dragon and then the habitat; the answer repeats both and adds the
    // slot that was chosen.
    ASSERT_TRUE(Answer(Request(Msg::DragonHabitatToMoveReq{0, 1}), moved));
    EXPECT_EQ(moved, (Msg::DragonHabitatToMoveAns{0, 1, 0}));
    EXPECT_EQ(Column(0, "user_habitat_id || ',' || habitat_idx"), "1,0");
    EXPECT_EQ(Dragon(0).user_habitat_id, 1u);
    EXPECT_EQ(Dragon(0).habitat_idx, 0);
    // Both habitats count: the one the dragon left and the one it entered.
    EXPECT_EQ(Number("select count(*) from user_dragon_habitat where mating_time > '2021'"), 2);
    for (const DragonHabitat& h : user->GetDragonHabitatList()) {
        // Memory holds elapsed time instead of a timestamp. The bound leaves room for a slow run,
        // yet a clock still counting from 2020 would be far above it.
        EXPECT_LT(h.mating_elapsed, 60u) << h.id;
    }
    // Habitat 1 has one slot, now taken.
    ExpectRefused(Request(Msg::DragonHabitatToMoveReq{1, 1}), eBRPE_PROCESS_ERROR);
}

TEST_F(HabitatRequests, MovingWithinItsOwnHabitatTakesAnotherSlot)
{
    // Slots 0 and 1 of habitat 0 are taken by the dragon and the egg.
    Msg::DragonHabitatToMoveAns moved;
    ASSERT_TRUE(Answer(Request(Msg::DragonHabitatToMoveReq{0, 0}), moved));
    // The dragon's own slot 0 counts as taken during the move, and the egg holds slot 1, so the
    // answer is slot 2.
    EXPECT_EQ(moved, (Msg::DragonHabitatToMoveAns{0, 0, 2}));
    EXPECT_EQ(Column(0, "user_habitat_id || ',' || habitat_idx"), "0,2");
    EXPECT_EQ(Number("select count(*) from user_dragon_habitat where id = 0 and mating_time > '2021'"), 1);
    // Habitat 1 took no part in the move, so its clock must keep the 2020 time.
    EXPECT_EQ(Number("select count(*) from user_dragon_habitat where id = 1 and mating_time > '2021'"), 0);
    // Slot 0 is free again: the lowest free slot comes first.
    ASSERT_TRUE(Answer(Request(Msg::DragonHabitatToMoveReq{1, 0}), moved));
    EXPECT_EQ(moved, (Msg::DragonHabitatToMoveAns{1, 0, 0}));
    // The one-slot habitat: the dragon in it has no other slot there.
    ASSERT_TRUE(Answer(Request(Msg::DragonHabitatToMoveReq{1, 1}), moved));
    EXPECT_EQ(moved, (Msg::DragonHabitatToMoveAns{1, 1, 0}));
    // The egg's own slot counts as taken here too, so a habitat with a single slot has nothing to
    // offer it.
    ExpectRefused(Request(Msg::DragonHabitatToMoveReq{1, 1}), eBRPE_PROCESS_ERROR);
}

TEST_F(HabitatRequests, RefusedMovesChangeNothing)
{
    // An unknown dragon or habitat gets a different code from a full habitat, which is a process
    // error.
    ExpectRefused(Request(Msg::DragonHabitatToMoveReq{9, 1}), eBRPE_INVALID_VALUE);
    ExpectRefused(Request(Msg::DragonHabitatToMoveReq{0, 5}), eBRPE_INVALID_VALUE);
    cStdPacket shortBody(Msg::DragonHabitatToMoveReq::kId);
    // Only the dragon id is written; the habitat id is missing from the body.
    shortBody.WriteU32(0);
    ExpectRefused(shortBody, eBRPE_INVALID_VALUE);
}

TEST_F(HabitatRequests, HatchingNamesTheEggExactlyAsSent)
{
    // The apostrophe would end an SQL string literal if the name were pasted in unescaped. Sixteen
    // characters is also the longest length accepted, as 17 are refused in the next test.
    const std::u16string name = u"O'Hara \"Ash\\ 16c"; // 16 characters with quotes and a backslash
    ASSERT_EQ(name.size(), 16u);
    Msg::DragonHatchingAns hatched;
    ASSERT_TRUE(Answer(Request(Msg::DragonHatchingReq{1, name}), hatched));
    EXPECT_EQ(hatched.dragon_id, 1u);
    EXPECT_EQ(Column(1, "is_hatching || ',' || is_wait_state"), "1,1");
    EXPECT_EQ(Column(1, "name"), "O'Hara \"Ash\\ 16c");
    EXPECT_FALSE(Column(1, "date_of_birth").empty());
    const DragonInfo egg = Dragon(1);
    EXPECT_EQ(std::u16string(egg.name), name);
    EXPECT_EQ(egg.is_hatching, 1);
    // The name now belongs to one of the character's dragons.
    ChangeEgg("is_hatching = 0");
    // The egg was set back to unhatched, so the refusal comes from the name: an already hatched
    // dragon would give eBRPE_INVALID_VALUE instead.
    ExpectRefused(Request(Msg::DragonHatchingReq{1, name}), eBRPE_NOT_FOUND);
}

TEST_F(HabitatRequests, RefusedHatchingStoresNothing)
{
    const std::u16string taken(Dragon(0).name);
    struct Case {
        const char* what;
        Msg::DragonHatchingReq request;
        std::uint32_t code;
    };
    // Only the name already in use answers eBRPE_NOT_FOUND; the other rows are invalid values.
    const Case cases[] = {
        {"no such dragon", {9, u"Pip"}, eBRPE_INVALID_VALUE},
        {"empty name", {1, u""}, eBRPE_INVALID_VALUE},
        {"17 characters", {1, u"Pipppppppppppppp1"}, eBRPE_INVALID_VALUE},
        {"line break", {1, u"Pi\np"}, eBRPE_INVALID_VALUE},
        {"name of another dragon", {1, taken}, eBRPE_NOT_FOUND},
        {"hatched already", {0, u"Pip"}, eBRPE_INVALID_VALUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectRefused(Request(c.request), c.code);
    }
    cStdPacket unterminated(Msg::DragonHatchingReq::kId);
    // The name is a single character with no terminating zero after it.
    unterminated.WriteU32(1).WriteU16(u'P');
    ExpectRefused(unterminated, eBRPE_INVALID_VALUE);

    ChangeEgg("is_wait_state = 0");
    // The egg is still unhatched, so the cleared wait state is the reason for this refusal.
    ExpectRefused(Request(Msg::DragonHatchingReq{1, u"Pip"}), eBRPE_INVALID_VALUE);

    // A pet type the assistant's level does not reach yet.
    ChangeEgg("is_wait_state = 1, type = 5");
    // Guards the precondition: at level 8 or above the refusal below could no longer be expected.
    // The wait state was put back to 1 first, as the previous check shows that 0 is refused with
    // another code.
    ASSERT_LT(user->GetAssistantStatus().level, 8u);
    ExpectRefused(Request(Msg::DragonHatchingReq{1, u"Pip"}), eBRPE_WRONG_STATE);
}

// The save's log is copied into it at a frame without a request, never by
// the frame that handles one (its reply would wait for the copy).
TEST_F(HabitatRequests, TheSavesLogIsCopiedInAtAFrameWithoutARequest)
{
    DeferCheckpoints(*GetUserDB(), 1, 1 << 20);
    // Reads the raw bytes of the main file, not through SQLite, so commits that are still in the
    // log do not show.
    const auto saved = [] {
        std::ifstream in(DB::kUserDBPath, std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), {}};
    };
    const std::string before = saved();
    ASSERT_FALSE(before.empty());
    // The commit should land in the log alone, giving the later frames something to copy.
    Exec("update user_dragon_habitat set slot_size = slot_size + 1 where user_id = " + std::to_string(account) + ";");
    EXPECT_EQ(saved(), before) << "the commit copied the log";

    ASSERT_TRUE(GetClientSocket()->Send(Request(Msg::DragonHabitatAdditionReq{0})));
    // This frame handles the request and must leave the log alone; the second Update has no
    // request waiting and does the copy.
    session->Update();
    EXPECT_EQ(saved(), before) << "copied while a request was handled";
    session->Update();
    EXPECT_NE(saved(), before) << "a quiet frame left the log";
    GetClientSocket()->Update();
}

} // namespace
} // namespace Lumra
