/*
 * Exercises the user data model through a test subclass that opens up its members and counts calls
 * to its virtual methods. The tests fill the model by its setters or by direct access and read it
 * back through the getters. Release divides the state in two: account, character and assistant
 * stay, while the dragon, friend, deck and activity lists go. Other tests cover text limits,
 * stamina, cures and adding an element taken from the model's own list.
 */
#include "gamedata/testkit/ModelFixtures.h"

#include <gtest/gtest.h>

#include <string>

using namespace Lumra;
using TestKit::cTestUserData;

TEST(CommonUserData, NewModelIsEmpty)
{
    cTestUserData m;
    EXPECT_EQ(m.GetUserInfo(), UserInfo{});
    EXPECT_EQ(m.GetServerNum(), 0);
    EXPECT_EQ(m.GetSlotNum(), 0);
    EXPECT_EQ(m.GetMailCount(), 0u);
    EXPECT_EQ(m.GetAdventureProgressRate(), 0.0f);
    EXPECT_EQ(m.GetDragonCount(), 0u);
    EXPECT_TRUE(m.GetFriendList().empty());
    EXPECT_TRUE(m.GetPlayerInfo().inventory.empty());
}

TEST(CommonUserData, ReleaseKeepsAccountCharacterAndAssistant)
{
    // The first group of values below has to survive Release. Everything from AddDragonInfo on has
    // to be gone afterwards, so a new list in the model needs an entry in one group or the other.
    cTestUserData m;
    UserInfo u;
    u.id = 77;
    m.SetUserInfo(u);
    m.SetCharacterKey(1, 2);
    m.Player().inventory.push_back(TestKit::Slot(100, 5, 0, 0));
    m.Player().gold = 500;
    m.Assistant().skills.push_back(DragonSkill{0, 9, 0, 1, 0, 0, 1});
    m.SetMailCount(4);
    m.SetAdventureProgressRate(0.5f);

    m.AddDragonInfo(TestKit::MakeDragon(1));
    m.SetFriendList({FriendInfo{}});
    m.SetStrangerList({FriendInfo{}});
    m.SetUserDeckList({TestKit::Deck(0, 0, 1)});
    m.SetDragonHabitatList({DragonHabitat{1, 1, 3, 0}});
    m.SetCureStateList(0, {CureState{}});
    m.SetCureStateList(1, {CureState{}});
    m.SetShopMakingList(2, {MakingItemInfo{}});
    m.SetItemMakingList({ItemMakingState{}});
    m.SetGatherList({GatherState{}});
    m.SetFreeActivitiesList({FreeActivitiesState{}});
    m.SetJewelList({JewelPlacement{}});
    m.EggPrices().push_back(EggSellInfo{});

    // The second round calls Release on a model that is already empty. It must succeed again and
    // still leave the kept values alone.
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(m.Release());
        EXPECT_EQ(m.GetDragonCount(), 0u);
        EXPECT_TRUE(m.GetFriendList().empty());
        EXPECT_TRUE(m.GetStrangerList().empty());
        EXPECT_TRUE(m.GetUserDeckList().empty());
        EXPECT_TRUE(m.GetDragonHabitatList().empty());
        // Starts with one element, so an empty result shows that the getter overwrites the
        // caller's vector even when it has nothing to give.
        std::vector<CureState> cures{CureState{}};
        m.GetCureStateList(0, cures);
        EXPECT_TRUE(cures.empty());
        m.GetCureStateList(1, cures);
        EXPECT_TRUE(cures.empty());
        std::vector<MakingItemInfo> sheet;
        m.GetShopMakingList(2, sheet);
        EXPECT_TRUE(sheet.empty());
        EXPECT_TRUE(m.GetItemMakingList().empty());
        EXPECT_TRUE(m.GetGatherList().empty());
        EXPECT_TRUE(m.GetFreeActivitiesList().empty());
        EXPECT_TRUE(m.GetJewelList().empty());
        EXPECT_TRUE(m.EggPrices().empty());

        EXPECT_EQ(m.GetUserInfo().id, 77u);
        EXPECT_EQ(m.GetServerNum(), 1);
        EXPECT_EQ(m.GetSlotNum(), 2);
        EXPECT_EQ(m.GetPlayerInfo().inventory.size(), 1u);
        EXPECT_EQ(m.GetPlayerInfo().gold, 500);
        EXPECT_EQ(m.GetAssistantInfo().skills.size(), 1u);
        EXPECT_EQ(m.GetMailCount(), 4u);
        EXPECT_EQ(m.GetAdventureProgressRate(), 0.5f);
    }
}

TEST(CommonUserData, SelfIntroductionIsCutToItsLimit)
{
    cTestUserData m;
    EXPECT_FALSE(m.SetSelfIntroduction(nullptr));

    const std::u16string long45(45, u'x');
    EXPECT_TRUE(m.SetSelfIntroduction(long45.c_str()));
    // The limit is 30 units, so 45 are cut to 30 and the call still reports success. Only a null
    // text is refused.
    EXPECT_EQ(std::u16string(m.GetPlayerInfo().self_introduction), std::u16string(30, u'x'));

    EXPECT_TRUE(m.SetSelfIntroduction(u"hello"));
    EXPECT_EQ(std::u16string(m.GetPlayerInfo().self_introduction), u"hello");

    // A pair cut in two at the limit loses both halves.
    std::u16string pair(29, u'a');
    // The character takes two units, 31 in all with the 29 before it. A plain cut at 30 would keep
    // its first half alone, so the text ends at 29 instead.
    pair += u"\U0001F409";
    EXPECT_TRUE(m.SetSelfIntroduction(pair.c_str()));
    EXPECT_EQ(std::u16string(m.GetPlayerInfo().self_introduction), std::u16string(29, u'a'));
}

TEST(CommonUserData, StaminaReadsAndTheUpdateFlag)
{
    cTestUserData m;
    AssistantUpdate up;
    up.status.level = 4;
    up.stamina_clock = 1234;
    up.maximum_cost = 30;
    up.current_stamina = 12;
    up.max_stamina = 20;
    // One update is spread over several places: the status goes through the virtual setter, which
    // the subclass counts, and the clock, cost and stamina values go into the assistant's own
    // fields.
    m.SetAssistantInfo(up);
    EXPECT_EQ(m.statusCalls, 1); // through the virtual status setter
    EXPECT_EQ(m.GetAssistantStatus().level, 4u);
    EXPECT_EQ(m.GetAssistantInfo().stamina_clock, 1234u);
    EXPECT_EQ(m.GetAssistantInfo().maximum_cost, 30);
    EXPECT_EQ(m.GetMaxStamina(), 20);

    // With 0 the stored value is returned as it is. With 1 the update hook runs first or last but
    // exactly once; in this test it leaves the value at 12.
    EXPECT_EQ(m.GetStamina(0), 12);
    EXPECT_EQ(m.updateStaminaCalls, 0);
    EXPECT_EQ(m.GetStamina(1), 12);
    EXPECT_EQ(m.updateStaminaCalls, 1);
}

TEST(CommonUserData, AttendanceDeckAndAssistantSkill)
{
    cTestUserData m;
    m.Player().attendance = 3;
    m.Player().attendance_available = 1;
    // Raises the count from 3 to 4 and clears the available flag in the same step.
    EXPECT_TRUE(m.AddAttendance());
    EXPECT_EQ(m.GetPlayerInfo().attendance, 4);
    EXPECT_EQ(m.GetPlayerInfo().attendance_available, 0);

    EXPECT_TRUE(m.SetSelDeckID(2));
    EXPECT_EQ(m.GetPlayerInfo().sel_deck_id, 2);

    m.Assistant().skills = {DragonSkill{0, 5, 0, 0, 0, 0, 1}, DragonSkill{0, 6, 0, 1, 0, 0, 3}};
    DragonSkill s;
    // Finds the skill by its id, not by its position: id 6 is the second entry, with level 3. An
    // id that is not in the list gives false.
    EXPECT_TRUE(m.GetAssistantSkill(6, s));
    EXPECT_EQ(s.current_level, 3);
    EXPECT_FALSE(m.GetAssistantSkill(7, s));
}

TEST(CommonUserData, CureListsAndCuredCount)
{
    cTestUserData m;
    m.SetCureStateList(0, {CureState{1, 0, 0, 1.0f, 1}});
    m.SetCureStateList(1, {CureState{10, 0, 0, 1.0f, 1}, CureState{11, 0, 0, 0.5f, 0}, CureState{12, 0, 0, 1.0f, 1}});
    // Counts over both lists and takes only entries whose last field is set: one from list 0 and
    // two of the three in list 1.
    EXPECT_EQ(m.GetCuredCount(), 3u);

    std::vector<CureState> out;
    m.GetCureStateList(1, out);
    EXPECT_EQ(out.size(), 3u);
    // Reuses the vector that still holds three entries; a size of 1 shows that the getter replaces
    // them instead of appending.
    m.GetCureStateList(0, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].id, 1u);
}

TEST(CommonUserData, AddDragonHabitatCopiesAnElementOfItsOwnList)
{
    cTestUserData m;
    m.SetDragonHabitatList({DragonHabitat{1, 1, 3, 0}, DragonHabitat{2, 2, 4, 0}});
    EXPECT_TRUE(m.AddDragonHabitat(m.GetDragonHabitatList()[0])); // may reallocate under its own argument
    ASSERT_EQ(m.GetDragonHabitatList().size(), 3u);
    // The new last element must equal element 0 as it was before the list grew. An add that read
    // its argument after the storage moved would copy from freed memory.
    EXPECT_EQ(m.GetDragonHabitatList()[2], (DragonHabitat{1, 1, 3, 0}));
}
