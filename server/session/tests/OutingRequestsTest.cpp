/*
 * Sends a dragon on timed outings, either gathering together with the assistant or roaming alone,
 * and checks answers, held state and database rows against each other. Time comes from a fake
 * clock: Advance moves it and then runs the character's updates, which turn outings whose time is
 * up into rows of the complete tables. The tests then replace the items found, so that the
 * collecting request pays out a known amount. This order is needed, because the item rows are
 * built from completed outings not yet paid. A wait flag of 1 means at home and 0 means away.
 */
#include "framework/GameRandom.h"
#include "framework/testkit/FakeClock.h"
#include "gamedata/messages/OutingMessages.h"
#include "server/session/tests/TownServiceFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace Lumra {
namespace {

constexpr std::uint32_t kOutingDragon = 0;
constexpr std::uint16_t kOutingMeadow = 1; // levels 1 to 12, both outings
constexpr std::uint16_t kOutskirts = 0;    // no outings
constexpr std::uint16_t kEmber = 2;        // levels 8 to 20
constexpr std::uint32_t kOutingHerb = 101; // stacks of 99
constexpr std::uint32_t kHalfHour = 30;

class OutingRequests : public TestKit::cTownServiceTest {
protected:
    // The base comes first because it provides the user. The fixed seed makes the random results
    // repeatable, and level 5 lies inside the meadow's range of 1 to 12 but below the 8 that
    // kEmber asks for.
    void SetUp() override
    {
        cTownServiceTest::SetUp();
        clock.emplace();
        SeedGameRandom(3);
        assistant = user->GetAssistantInfo().id;
        user->FindDragonInfo(kOutingDragon)->status.level = 5;
    }
    void TearDown() override
    {
        // The fake clock goes before the base is torn down, the reverse of the order in SetUp.
        clock.reset();
        cTownServiceTest::TearDown();
    }

    // One minute is 60000 clock units, so 15 minutes move it by 900000. Moving the clock alone
    // finishes nothing: the two updates notice the elapsed outings, so they have to follow it.
    void Advance(std::uint32_t minutes)
    {
        clock->Advance(minutes * 60000u);
        ASSERT_TRUE(user->UpdateGather());
        ASSERT_TRUE(user->UpdateFreeActivities());
    }
    // The completed outings found exactly these items.
    void SetFound(const char* table, const char* completes, const char* idColumn,
                  const std::vector<std::pair<std::uint32_t, std::uint32_t>>& items)
    {
        // Clears whatever the outing really found, then adds one row per listed item for each
        // completed outing with receipt_of_item still 0, copying its owner and id. Called before
        // an outing is complete, the select matches nothing and no items are added.
        Exec(std::string("delete from ") + table + " where user_id = " + Key() + ";");
        for (const auto& [item, count] : items) {
            Exec(std::string("insert into ") + table + " select user_id, pc_server_num, pc_char_slot_num, " + idColumn +
                 ", id, " + std::to_string(item) + ", " + std::to_string(count) + " from " + completes +
                 " where receipt_of_item = 0 and user_id = " + Key() + ";");
        }
    }
    // Does the same for gatherings, whose item rows carry both assistant_id and dragon_id.
    void SetGathered(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& items)
    {
        Exec("delete from gather_items where user_id = " + Key() + ";");
        for (const auto& [item, count] : items) {
            Exec("insert into gather_items select user_id, pc_server_num, pc_char_slot_num, assistant_id, dragon_id, "
                 "id, " +
                 std::to_string(item) + ", " + std::to_string(count) +
                 " from gather_complete where receipt_of_item = 0 and user_id = " + Key() + ";");
        }
    }
    // Reads the stored flags as assistant/dragon: "1/0" is an assistant at home and a dragon away.
    // HeldWaiting gives the same form from memory, so both can be compared with one string.
    std::string Waiting()
    {
        return Scalar("select is_wait_state from assistant_info where user_id = " + Key()) + "/" +
               Scalar("select is_wait_state from dragon_info where id = " + std::to_string(kOutingDragon));
    }
    std::string HeldWaiting() const
    {
        return std::to_string(user->GetAssistantInfo().is_wait_state) + "/" +
               std::to_string(user->FindDragonInfo(kOutingDragon)->is_wait_state);
    }
    cStdPacket Gather(std::uint16_t region = kOutingMeadow, std::uint32_t dragon = kOutingDragon) const
    {
        return Request(Msg::SetGatherReq{assistant, dragon, static_cast<std::uint16_t>(kHalfHour), region});
    }
    cStdPacket Collect() const { return Request(Msg::GatheringCompleteReq{assistant, kOutingDragon}); }
    static cStdPacket Roam(std::uint16_t region = kOutingMeadow)
    {
        return Request(Msg::SetFreeActivitiesReq{kOutingDragon, static_cast<std::uint16_t>(kHalfHour), region});
    }
    static cStdPacket Return() { return Request(Msg::FreeActivitiesingCompleteReq{kOutingDragon}); }

    // Optional so that the clock's life can begin and end inside SetUp and TearDown rather than
    // with the fixture object.
    std::optional<TestKit::cFakeClock> clock;
    std::uint8_t assistant = 0;
};

TEST_F(OutingRequests, AGatheringRunsItsTimeAndHandsOverItsFinds)
{
    ExpectSuccess<Msg::SetGatherAns>(Gather());
    EXPECT_EQ(HeldWaiting(), "0/0");
    EXPECT_EQ(Waiting(), "0/0");
    ExpectFailure(Gather(), eBRPE_INVALID_VALUE); // already away

    Advance(kHalfHour / 2);
    // Collecting too early is a refusal that still carries a body: the list of running gatherings.
    // After 15 of 30 minutes the progress is 0.5, with a small tolerance for rounding.
    const auto running = ExpectRefusalWith<Msg::GatheringNotDone>(Collect(), eBRPE_OUT_OF_STEP);
    ASSERT_EQ(running.gatherings.size(), 1u);
    EXPECT_EQ(running.gatherings[0].dragon_id, kOutingDragon);
    EXPECT_EQ(running.gatherings[0].region_id, kOutingMeadow);
    EXPECT_EQ(running.gatherings[0].is_done, 0);
    EXPECT_NEAR(running.gatherings[0].progress, 0.5f, 0.01f);

    Advance(kHalfHour / 2);
    ASSERT_EQ(Count("gather_complete where receipt_of_item = 0 and user_id = " + Key()), 1);
    // Two rows of the same item must be added up: 3 and 2 raise the held count by 5.
    SetGathered({{kOutingHerb, 3}, {kOutingHerb, 2}});
    const std::uint32_t herbs = HeldCount(kOutingHerb);
    const auto answer = ExpectSuccess<Msg::GatheringCompleteAns>(Collect());
    EXPECT_EQ(answer.assistant_id, assistant);
    EXPECT_EQ(answer.dragon_id, kOutingDragon);
    EXPECT_EQ(answer.inventory, user->GetPlayerInfo().inventory);
    EXPECT_EQ(answer.gold, user->GetPlayerInfo().gold);
    EXPECT_TRUE(answer.gatherings.empty());
    EXPECT_EQ(HeldCount(kOutingHerb), herbs + 5);
    EXPECT_EQ(HeldWaiting(), "1/1");
    EXPECT_EQ(Waiting(), "1/1");
    // The paid outing no longer counts as open, which is why the second collection below is
    // refused.
    EXPECT_EQ(Count("gather_complete where receipt_of_item = 0 and user_id = " + Key()), 0);
    ExpectMemoryMatchesDatabase();
    ExpectFailure(Collect(), eBRPE_INVALID_VALUE); // home again
}

TEST_F(OutingRequests, FindsThatDoNotFitWaitUnpaid)
{
    ExpectSuccess<Msg::SetGatherAns>(Gather());
    Advance(kHalfHour);
    // Two rows of one item: 120 herbs need two positions, only one is free.
    SetGathered({{kOutingHerb, 60}, {kOutingHerb, 60}});
    const auto freePositions =
        static_cast<std::uint16_t>(user->GetPlayerInfo().inven_space_cnt - user->CheckInventorySpaceCount());
    // Fills all free positions but one. Each row of 60 would fit there alone, but together they
    // make 120, a stack of 99 and one of 21, so the check must cover all finds at once.
    ASSERT_TRUE(user->PushItem({1, 0, static_cast<std::uint16_t>(freePositions - 1), 0xFFFFFFFF, 0, 0}));
    const PlayerInfo before = user->GetPlayerInfo();
    ExpectFailure(Collect(), eBRPE_INVENTORY_FULL);
    EXPECT_EQ(user->GetPlayerInfo(), before);
    EXPECT_EQ(HeldWaiting(), "0/0");
    EXPECT_EQ(Waiting(), "0/0");
    // The receipt stays open and both stay away, so nothing found is lost by the refusal.
    EXPECT_EQ(Count("gather_complete where receipt_of_item = 0 and user_id = " + Key()), 1);
    ExpectMemoryMatchesDatabase();
}

TEST_F(OutingRequests, DeparturesTheRegionOrTheDragonDoNotAllow)
{
    // One below the lowest level of kEmber and within the meadow's range, so the level cases fail
    // on their region alone.
    user->FindDragonInfo(kOutingDragon)->status.level = 7;
    const struct {
        const char* what;
        cStdPacket request;
    } cases[] = {
        {"someone else's assistant",
         Request(Msg::SetGatherReq{static_cast<std::uint8_t>(assistant + 1), kOutingDragon, 30, kOutingMeadow})},
        {"unknown dragon", Gather(kOutingMeadow, 0x7FFFFFF0)},
        {"no such region", Gather(99)},
        {"region without gathering", Gather(kOutskirts)},
        {"level below the region's", Gather(kEmber)},
        {"free activity without room in the region", Roam(kOutskirts)},
        {"free activity below the region's level", Roam(kEmber)},
        {"unknown dragon roaming", Request(Msg::SetFreeActivitiesReq{0x7FFFFFF0, 30, kOutingMeadow})},
        {"short body",
         [] {
             // Stops after the duration: the region id that should follow is not written.
             cStdPacket p(Msg::SetGatherReq::kId);
             p.WriteU8(0).WriteU32(kOutingDragon).WriteU16(30);
             return p;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectFailure(c.request, eBRPE_INVALID_VALUE);
        // Checked after each case, since a departure that slipped through would also make the
        // later ones fail for being away.
        EXPECT_EQ(HeldWaiting(), "1/1");
        EXPECT_EQ(Waiting(), "1/1");
        EXPECT_TRUE(user->GetGatherList().empty());
        EXPECT_TRUE(user->GetFreeActivitiesList().empty());
    }
    // The level bounds are inclusive.
    user->FindDragonInfo(kOutingDragon)->status.level = 8;
    // Level 7 was refused for this region above; 8, its lowest, must pass.
    ExpectSuccess<Msg::SetGatherAns>(Gather(kEmber));
}

TEST_F(OutingRequests, AnEggStaysHome)
{
    // Level and region would allow both outings, so this flag alone is behind the refusals.
    user->FindDragonInfo(kOutingDragon)->is_hatching = 0;
    ExpectFailure(Gather(), eBRPE_INVALID_VALUE);
    ExpectFailure(Roam(), eBRPE_INVALID_VALUE);
    EXPECT_EQ(Waiting(), "1/1");
}

TEST_F(OutingRequests, AFreeActivityReturnsTheDragonWithItsFinds)
{
    ExpectSuccess<Msg::SetFreeActivitiesAns>(Roam());
    EXPECT_EQ(user->FindDragonInfo(kOutingDragon)->is_wait_state, 0);
    EXPECT_EQ(Waiting(), "1/0");
    // An away dragon blocks both kinds of outing, even though the assistant is at home and free to
    // gather.
    ExpectFailure(Roam(), eBRPE_INVALID_VALUE);
    ExpectFailure(Gather(), eBRPE_INVALID_VALUE); // the dragon is away

    Advance(kHalfHour / 2);
    const auto running = ExpectRefusalWith<Msg::FreeActivitiesNotDone>(Return(), eBRPE_OUT_OF_STEP);
    ASSERT_EQ(running.activities.size(), 1u);
    EXPECT_NEAR(running.activities[0].progress, 0.5f, 0.01f);
    EXPECT_EQ(running.activities[0].task_period, kHalfHour);

    Advance(kHalfHour / 2);
    // Two different items, so the hand-over has to go through more than one row; the herb count
    // must rise by exactly 4.
    SetFound("free_activities_items", "free_activities_complete", "dragon_id", {{kOutingHerb, 4}, {103, 1}});
    const std::uint32_t herbs = HeldCount(kOutingHerb);
    const auto answer = ExpectSuccess<Msg::FreeActivitiesingCompleteAns>(Return());
    EXPECT_EQ(answer.dragon_id, kOutingDragon);
    EXPECT_EQ(answer.inventory, user->GetPlayerInfo().inventory);
    EXPECT_EQ(answer.gold, user->GetPlayerInfo().gold);
    EXPECT_TRUE(answer.activities.empty());
    EXPECT_EQ(answer.status, user->FindDragonInfo(kOutingDragon)->status);
    EXPECT_EQ(HeldCount(kOutingHerb), herbs + 4);
    EXPECT_EQ(Waiting(), "1/1");
    EXPECT_EQ(user->FindDragonInfo(kOutingDragon)->is_wait_state, 1);
    EXPECT_EQ(Count("free_activities_complete where receipt_of_item = 0 and user_id = " + Key()), 0);
    ExpectMemoryMatchesDatabase();
    ExpectFailure(Return(), eBRPE_INVALID_VALUE);
}

// The hand-over writes items, flags and the receipt: all or nothing.
TEST_F(OutingRequests, AFailedHandOverKeepsTheOutingUnpaid)
{
    ExpectSuccess<Msg::SetFreeActivitiesAns>(Roam());
    Advance(kHalfHour);
    SetFound("free_activities_items", "free_activities_complete", "dragon_id", {{kOutingHerb, 4}});
    // Makes the database abort the update that marks the outing as paid. Items or flags written in
    // the same hand-over must then be undone, in memory as well as in the tables.
    Exec("create trigger refuse_receipt before update of receipt_of_item on free_activities_complete begin "
         "select raise(abort, 'refused'); end;");
    const PlayerInfo before = user->GetPlayerInfo();
    ExpectFailure(Return(), eBRPE_PROCESS_ERROR);
    EXPECT_EQ(user->GetPlayerInfo(), before);
    EXPECT_EQ(Waiting(), "1/0");
    EXPECT_EQ(user->GetFreeActivitiesList().size(), 1u);
    ExpectMemoryMatchesDatabase();
    Exec("drop trigger refuse_receipt;");
    // With the trigger gone the same outing is collected normally, which shows that the failed
    // attempt left it complete.
    ExpectSuccess<Msg::FreeActivitiesingCompleteAns>(Return());
}

} // namespace
} // namespace Lumra
