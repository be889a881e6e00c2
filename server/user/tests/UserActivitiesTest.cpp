/*
 * Checks how item making and gather trips of a logged-in user end. A making entry is set in memory
 * and in the save, completed by an update and then deleted from both. Gather trips are checked in
 * memory, where a finished trip can be found and erased but a running one cannot.
 */
#include "server/testkit/LoggedInUserFixture.h"

namespace Lumra {
namespace {

using ActivitiesTest = TestKit::cLoggedInUserTest;

TEST_F(ActivitiesTest, MakingWithoutMakingTimeCompletesAtTheNextUpdate)
{
    ItemMakingState entry;
    entry.local_id = 1;
    entry.item_id = 999999; // no making row
    entry.item_cnt = 1;
    entry.making_id = 0;
    ASSERT_TRUE(user->SetItemMakingList({entry}));
    Exec("insert into making_item_state values(7,1,2,999999,1,datetime('now','localtime'),1,0,0);");
    ASSERT_TRUE(user->UpdateRequestItem());
    EXPECT_EQ(user->GetItemMakingList()[0].is_complete, 1);
    EXPECT_EQ(Number("select is_complete from making_item_state where user_id = 7"), 1);

    int index = -1;
    ASSERT_TRUE(user->FindItemMakingState(1, 0, index));
    // The argument is a position in the list, not a local_id: the entry with local_id 1 sits at
    // index 0, so 1 is refused.
    EXPECT_FALSE(user->DeleteItemMakingProgress(1));
    ASSERT_TRUE(user->DeleteItemMakingProgress(index));
    EXPECT_TRUE(user->GetItemMakingList().empty());
    EXPECT_EQ(Count("making_item_state where user_id = 7"), 0);
}

TEST_F(ActivitiesTest, FinishedTripsAloneCanBeErased)
{
    GatherState running;
    running.dragon_id = 5;
    running.assistant_id = 1;
    GatherState done = running;
    done.dragon_id = 6;
    done.is_done = 1;
    ASSERT_TRUE(user->SetGatherList({running, done}));
    GatherState out;
    EXPECT_FALSE(user->GetGatherState(-1, out));
    EXPECT_FALSE(user->GetGatherState(2, out));
    EXPECT_FALSE(user->FindGatherState(1, 5));
    EXPECT_TRUE(user->FindGatherState(1, 6));
    // A running trip is refused, while a missing one counts as success.
    EXPECT_FALSE(user->EraseGatherState(1, 5));
    EXPECT_TRUE(user->EraseGatherState(1, 9)); // none: nothing to do
    EXPECT_TRUE(user->EraseGatherState(1, 6));
    ASSERT_EQ(user->GetGatherList().size(), 1u);
    EXPECT_EQ(user->GetGatherList()[0].dragon_id, 5u);
}

} // namespace
} // namespace Lumra
