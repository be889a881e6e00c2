/*
 * Checks decks, friend relations, shop order sheets and trips of the user data model. Each test
 * fills a fresh cTestUserData, calls the operations in sequence and reads the outcome back through
 * the getters. Later expectations build on what earlier calls in the same test changed, so
 * statements cannot be reordered freely. A fake clock supplies the time where stamps matter.
 */
#include "gamedata/testkit/ModelFixtures.h"

#include "framework/testkit/FakeClock.h"

#include <gtest/gtest.h>

using namespace Lumra;
using TestKit::cTestUserData;
using TestKit::Deck;

namespace {
std::vector<std::uint8_t> Positions(const std::vector<DeckSlot>& slots)
{
    std::vector<std::uint8_t> p;
    for (const DeckSlot& s : slots) {
        p.push_back(s.deck_index);
    }
    return p;
}

// Server 1 and slot 2 are fixed on the friend's side, so the lookups below find a relation with
// (id, 1, 2).
FriendInfo Relation(std::uint32_t friendId, std::uint8_t state, std::uint32_t clock = 0)
{
    FriendInfo f;
    f.user_id = 1;
    f.pc_server_num = 1;
    f.pc_char_slot_num = 0;
    f.friend_user_id = friendId;
    f.friend_pc_server_num = 1;
    f.friend_pc_char_slot_num = 2;
    f.state = state;
    f.update_clock = clock;
    return f;
}
} // namespace

TEST(DeckModel, LeaderLeavingHandsOverToTheNextOccupiedPosition)
{
    cTestUserData m;
    // Pet 7 leads both decks. In deck 1 the lead must skip the empty position 1 and land on
    // position 2; in deck 2 it passes to position 1.
    m.SetUserDeckList({Deck(1, 0, 7, 1), Deck(1, 1, 0), Deck(1, 2, 8), Deck(2, 0, 7, 1), Deck(2, 1, 9)});
    EXPECT_TRUE(m.ErasePetInDeck(7));
    const auto& d = m.GetUserDeckList();
    EXPECT_EQ(d[0], (DeckSlot{0, 1, 0, 1, 0}));
    EXPECT_EQ(d[2].leader, 1);
    EXPECT_EQ(d[3].is_empty, 1);
    EXPECT_EQ(d[4].leader, 1); // the pet left every deck
    EXPECT_FALSE(m.IsPetInDeck(7));
    EXPECT_TRUE(m.IsPetInDeck(8));

    // A deck with no other occupied position is left without a leader.
    m.SetUserDeckList({Deck(3, 0, 5, 1), Deck(3, 1, 0)});
    EXPECT_TRUE(m.ErasePetInDeck(5));
    EXPECT_EQ(m.GetUserDeckList()[0].leader, 0);
    EXPECT_EQ(m.GetUserDeckList()[1].leader, 0);
}

TEST(DeckModel, SetDeckLeader)
{
    cTestUserData m;
    m.SetUserDeckList({Deck(1, 0, 7, 1), Deck(1, 1, 0), Deck(1, 2, 8), Deck(2, 0, 9, 1)});
    // A false return still changes the deck: the old leader is gone although no new one was set.
    EXPECT_FALSE(m.SetDeckLeader(1, 1)); // empty position: leader cleared, refused
    EXPECT_EQ(m.GetUserDeckList()[0].leader, 0);
    EXPECT_EQ(m.GetUserDeckList()[3].leader, 1); // other decks untouched
    EXPECT_TRUE(m.SetDeckLeader(1, 2));
    EXPECT_EQ(m.GetUserDeckList()[2].leader, 1);
    // Succeeds although position 9 matches nothing, so position 2 loses the lead and nobody gains
    // it.
    EXPECT_TRUE(m.SetDeckLeader(1, 9)); // no such position
    EXPECT_EQ(m.GetUserDeckList()[2].leader, 0);
}

TEST(DeckModel, ListsOfADeck)
{
    cTestUserData m;
    // Storage order differs from position order, which tells the readers apart: GetUserDeckInfo
    // sorts and keeps the empty position, GetSortedBattlePetsInDeck sorts and drops it,
    // CheckBattlePetsInDeck drops it but keeps storage order.
    m.SetUserDeckList({Deck(1, 2, 8), Deck(2, 0, 9), Deck(1, 0, 0), Deck(1, 1, 7)});
    std::vector<DeckSlot> out;
    m.GetUserDeckInfo(1, out);
    EXPECT_EQ(Positions(out), (std::vector<std::uint8_t>{0, 1, 2}));
    m.GetSortedBattlePetsInDeck(1, out);
    EXPECT_EQ(Positions(out), (std::vector<std::uint8_t>{1, 2}));
    m.CheckBattlePetsInDeck(1, out);
    EXPECT_EQ(Positions(out), (std::vector<std::uint8_t>{2, 1}));
    m.GetUserDeckInfo(5, out);
    EXPECT_TRUE(out.empty());

    // A slot with the same deck and position is overwritten in place; deck 3 matches nothing and
    // is skipped, not appended.
    EXPECT_TRUE(m.UpdateUserDeckInfo({Deck(1, 0, 4, 1), Deck(3, 0, 6)}));
    EXPECT_EQ(m.GetUserDeckList()[2], Deck(1, 0, 4, 1));
    EXPECT_EQ(m.GetUserDeckList().size(), 4u);
}

TEST(FriendModel, RelationsAreMatchedByKeysAndState)
{
    cTestUserData m;
    m.SetFriendList({Relation(10, 3), Relation(11, 1)});
    EXPECT_TRUE(m.IsFriend(10, 1, 2));
    EXPECT_FALSE(m.IsFriend(10, 1, 3));

    EXPECT_FALSE(m.SetFriends(Relation(10, 2))); // state differs
    // A match on keys and state 3 turns the stored state into 1. The same Relation(10, 3)
    // therefore fails to delete below, while the stored entry succeeds.
    EXPECT_TRUE(m.SetFriends(Relation(10, 3)));
    EXPECT_EQ(m.GetFriendList()[0].state, 1);

    EXPECT_FALSE(m.DeleteFriendList(Relation(10, 3)));
    EXPECT_TRUE(m.DeleteFriendList(m.GetFriendList()[0]));
    ASSERT_EQ(m.GetFriendList().size(), 1u);
    EXPECT_EQ(m.GetFriendList()[0].friend_user_id, 11u);
}

TEST(FriendModel, RejoinAfterAnHour)
{
    TestKit::cFakeClock clock(kGameClockStart);
    cTestUserData m;
    m.SetFriendList({Relation(10, 1)});
    EXPECT_TRUE(m.UpdateFriendTime(10, 1, 2));
    EXPECT_FALSE(m.UpdateFriendTime(12, 1, 2));
    EXPECT_EQ(m.GetFriendList()[0].update_clock, kGameClockStart);

    // An hour is 3,600,000 ms, and the limit is inclusive: one millisecond short is refused, the
    // next one passes.
    clock.Advance(3599999);
    EXPECT_FALSE(m.IsFriendRejoinable(10, 1, 2));
    clock.Advance(1);
    EXPECT_TRUE(m.IsFriendRejoinable(10, 1, 2));
    EXPECT_FALSE(m.IsFriendRejoinable(12, 1, 2));
}

TEST(MakingModel, OrderSheetsByShopKindAndLevel)
{
    cTestUserData m;
    MakingItemInfo easy;
    easy.item_id = 1;
    easy.level_min = 5;
    easy.ingredients = {MakingIngredient{40, 2}};
    MakingItemInfo hard;
    hard.item_id = 2;
    hard.level_min = 6;
    EXPECT_TRUE(m.SetShopMakingList(4, {easy, hard}));
    EXPECT_FALSE(m.SetShopMakingList(3, {easy}));
    m.Assistant().status.level = 5;

    // The list starts with the sheet that must be filtered out. At level 5, level_min 5 passes and
    // 6 does not.
    std::vector<MakingItemInfo> out{hard};
    EXPECT_FALSE(m.GetShopMakingList(3, out));
    EXPECT_TRUE(m.GetShopMakingList(4, out));
    EXPECT_EQ(out, (std::vector<MakingItemInfo>{easy}));
    EXPECT_TRUE(m.GetShopMakingList(1, out));
    EXPECT_TRUE(out.empty());
}

TEST(MakingModel, CompletedOrdersOfAShop)
{
    cTestUserData m;
    m.SetItemMakingList({ItemMakingState{7, 1, 0, 3, 1.0f, 0, 1}, ItemMakingState{7, 2, 0, 5, 0.5f, 1, 0},
                         ItemMakingState{8, 3, 0, 4, 1.0f, 2, 1}, ItemMakingState{7, 4, 0, 2, 1.0f, 3, 1}});
    std::uint32_t count = 9;
    std::int32_t items = 9;
    // Outputs are overwritten, not added to. Shop 7's finished orders hold 3 and 2 items, giving 2
    // orders and 5 items; its half-done order is left out.
    EXPECT_TRUE(m.GetCompletedMakingCount(7, count, items));
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(items, 5);
}

TEST(TripModel, GatheringAndFreeActivities)
{
    TestKit::cFakeClock clock(5000);
    cTestUserData m;
    EXPECT_TRUE(m.SetGather(1, 42, 30, 7));
    GatherState g;
    EXPECT_TRUE(m.GetGatherState(0, g));
    EXPECT_EQ(g, (GatherState{42, 5000, 0.0f, 30, 7, 1, 0}));
    EXPECT_FALSE(m.GetGatherState(-1, g));
    EXPECT_FALSE(m.GetGatherState(1, g));

    clock.Advance(10);
    EXPECT_TRUE(m.SetFreeActivities(43, 60, 8));
    FreeActivitiesState f;
    // Free activities are indexed apart from gathers, so this one is at 0 despite the earlier
    // gather.
    EXPECT_TRUE(m.GetFreeActivitiesState(0, f));
    EXPECT_EQ(f, (FreeActivitiesState{43, 5010, 0.0f, 60, 8, 0}));
    EXPECT_FALSE(m.GetFreeActivitiesState(-1, f));
    EXPECT_FALSE(m.GetFreeActivitiesState(1, f));
}
