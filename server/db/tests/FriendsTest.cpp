/*
 * Covers the friend list between characters: invitation, acceptance, removal, the details shown
 * for the other character, the time of last use and the offer of strangers. A relation is kept as
 * two rows, one seen from each side, so most changes are checked from both. The fixture creates
 * Ana (user 1) and Bram (user 2), and tests add dragons, decks or further characters by SQL before
 * reading through the DB functions. The state of a record is 1 for friends, 2 for an invitation
 * sent, 3 for one received and 4 for a stranger.
 */
#include "server/testkit/UserDbFixture.h"

#include "framework/testkit/FakeClock.h"
#include "server/db/DBFriends.h"

#include <algorithm>
#include <string>

namespace Lumra {
namespace {

constexpr std::uint16_t kFriendsServer = 2;

class FriendsTest : public TestKit::cUserDbTest {
protected:
    // A character with its assistant; key (user, kFriendsServer, slot).
    void AddCharacter(std::uint32_t user, std::uint16_t slot, const std::string& name,
                      std::uint16_t server = kFriendsServer)
    {
        // The same key opens both inserts. The name goes into the SQL text as it is, so it must
        // not contain a quote.
        const std::string key = std::to_string(user) + ", " + std::to_string(server) + ", " + std::to_string(slot);
        // Deck 1 is the selected one for every character made here. The leader tests depend on it:
        // a dragon leads only from that deck.
        Exec("insert into pc_info(user_id, server_num, char_slot_num, char_name, self_introduction, sel_deck_id) "
             "values(" +
             key + ", '" + name + "', 'Hi from " + name + "', 1);");
        Exec("insert into assistant_info(user_id, pc_server_num, pc_char_slot_num, id, char_id, hair_id, hair_color, "
             "max_hp, level) values(" +
             key + ", 0, 3, 4, 55, 120, 6);");
    }
    void AddDragon(std::uint32_t user, std::uint16_t slot, std::uint32_t id, int situation = 0)
    {
        const std::string key =
            std::to_string(user) + ", " + std::to_string(kFriendsServer) + ", " + std::to_string(slot);
        // HP is stored as 10 of 80 and MP as 0 of 40, so that a leader shown at full strength can
        // be told from one copied as stored.
        Exec("insert into dragon_info(user_id, pc_server_num, pc_char_slot_num, id, current_hp, max_hp, current_mp, "
             "max_mp, level, situation, type) values(" +
             key + ", " + std::to_string(id) + ", 10, 80, 0, 40, 3, " + std::to_string(situation) + ", 2);");
        // Fills only the first and last numbered chromosome, the sex chromosome and the last
        // ratio, enough to show that the columns land at the right indexes.
        Exec("insert into dragon_genome(user_id, pc_server_num, pc_char_slot_num, dragon_id, cms1, cms22, sex_cms, "
             "xir16) values(" +
             key + ", " + std::to_string(id) + ", 65537, 7, 4097, 0.5);");
    }
    void AddDeckSlot(std::uint32_t user, std::uint16_t slot, int deck, int index, const std::string& pet)
    {
        // The pet is passed as text so that a test can write NULL for an empty position as well as
        // an id, including 0.
        Exec("insert into user_deck_info values(" + std::to_string(user) + ", " + std::to_string(kFriendsServer) +
             ", " + std::to_string(slot) + ", " + std::to_string(deck) + ", " + std::to_string(index) + ", " + pet +
             ", NULL);");
    }
    static FriendInfo Relation(std::uint32_t owner, std::uint32_t other)
    {
        // Sets no slot numbers, so both sides keep the defaults of FriendInfo. The order matters:
        // the owner is the side whose view of the relation is meant.
        FriendInfo r;
        r.user_id = owner;
        r.pc_server_num = kFriendsServer;
        r.friend_user_id = other;
        r.friend_pc_server_num = kFriendsServer;
        return r;
    }
    std::vector<FriendInfo> ListOf(std::uint32_t user)
    {
        std::vector<FriendInfo> list;
        // EXPECT rather than ASSERT, because the function returns a value. After a failed read the
        // list may be short, so tests check its size before indexing where that matters.
        EXPECT_TRUE(DB::GetFriendList(user, kFriendsServer, 0, list));
        return list;
    }
    // Ana invites Bram; her list then holds just him.
    void InviteBramAndReadHim(FriendInfo& bram)
    {
        // A failed ASSERT leaves only this helper, not the test that called it. Callers therefore
        // wrap it in ASSERT_NO_FATAL_FAILURE, or they would go on with an unfilled record.
        ASSERT_TRUE(DB::SetInviteFriend(Relation(1, 2)));
        const auto list = ListOf(1);
        ASSERT_EQ(list.size(), 1u);
        bram = list[0];
    }
    void SetUp() override
    {
        // Has to come first, since adding the characters needs the database the base fixture
        // prepares.
        TestKit::cUserDbTest::SetUp();
        AddCharacter(1, 0, "Ana");
        AddCharacter(2, 0, "Bram");
    }
};

TEST_F(FriendsTest, InvitationThenAcceptanceFromBothSides)
{
    ASSERT_TRUE(DB::SetInviteFriend(Relation(1, 2)));
    auto ana = ListOf(1);
    auto bram = ListOf(2);
    ASSERT_EQ(ana.size(), 1u);
    ASSERT_EQ(bram.size(), 1u);
    // One call wrote both rows: Ana, who invited, holds 2 and Bram, who was asked, holds 3. Each
    // record describes the other character, so Ana's shows Bram's name.
    EXPECT_EQ(ana[0].state, 2);
    EXPECT_EQ(bram[0].state, 3);
    EXPECT_EQ(std::u16string(ana[0].char_name), u"Bram");
    EXPECT_EQ(std::u16string(bram[0].self_introduction), u"Hi from Ana");
    EXPECT_EQ(ana[0].assistant_char_id, 3u);
    EXPECT_EQ(ana[0].assistant_hair_id, 4);
    EXPECT_EQ(ana[0].assistant_status.max_hp, 120);

    bool exists = false;
    // Looks at the first character's row only. Bram's is in state 3, while Ana's row for the same
    // relation is in state 2 and does not match.
    ASSERT_TRUE(DB::CheckFriendList(Relation(2, 1), 3, exists));
    EXPECT_TRUE(exists);
    ASSERT_TRUE(DB::CheckFriendList(Relation(1, 2), 3, exists));
    EXPECT_FALSE(exists);

    std::uint32_t count = 9;
    ASSERT_TRUE(DB::CountFriendList(1, kFriendsServer, 0, count));
    EXPECT_EQ(count, 1u);
    ASSERT_TRUE(DB::CountFriendList(1, kFriendsServer, 1, count));
    EXPECT_EQ(count, 0u);

    ASSERT_TRUE(DB::SetFriends(Relation(2, 1))); // Bram accepts
    // Bram's acceptance moves both rows to 1, so Ana needs no step of her own.
    EXPECT_EQ(ListOf(1)[0].state, 1);
    EXPECT_EQ(ListOf(2)[0].state, 1);
    EXPECT_FALSE(DB::SetFriends(Relation(2, 1))) << "no open invitation left";
    EXPECT_EQ(Count("friend_list where state = 1"), 2);
}

TEST_F(FriendsTest, RefusalWithdrawalAndDeletionRemoveBothRows)
{
    struct sCase {
        std::uint32_t actor, other;
        std::uint8_t actorState, otherState;
        bool befriend;
    };
    // The states are those the two rows hold before the removal, the actor's first. When Bram
    // refuses, his row is in 3 and Ana's in 2; when Ana withdraws, the same pair is seen from her
    // side.
    const sCase cases[] = {
        {2, 1, 3, 2, false}, // Bram refuses
        {1, 2, 2, 3, false}, // Ana withdraws
        {1, 2, 1, 1, true},  // Ana ends the friendship
    };
    for (const sCase& c : cases) {
        // Each round can invite anew because the one before removed both rows.
        ASSERT_TRUE(DB::SetInviteFriend(Relation(1, 2)));
        if (c.befriend) {
            ASSERT_TRUE(DB::SetFriends(Relation(2, 1)));
        }
        ASSERT_TRUE(DB::DeleteFriendList(Relation(c.actor, c.other), c.actorState, c.otherState));
        EXPECT_EQ(Count("friend_list"), 0);
        EXPECT_FALSE(DB::DeleteFriendList(Relation(c.actor, c.other), c.actorState, c.otherState))
            << "a second removal finds nothing";
    }
}

TEST_F(FriendsTest, LeaderDragonComesFreshWithItsSkillsAndGenome)
{
    AddDragon(2, 0, 7);
    AddDragon(2, 0, 8);
    AddDeckSlot(2, 0, 0, 0, "8"); // not the selected deck
    // The first position of the selected deck is empty, so the leader must come from the next one,
    // dragon 7. Dragon 8 stands first in deck 0 and must not be taken.
    AddDeckSlot(2, 0, 1, 0, "NULL");
    AddDeckSlot(2, 0, 1, 1, "7");
    Exec("insert into dragon_skill(user_id, pc_server_num, pc_char_slot_num, dragon_id, id, start_time, is_learn, "
         "current_level) values(2, 2, 0, 7, 31, datetime('now','localtime'), 1, 2), "
         "(2, 2, 0, 7, 32, datetime('now','localtime'), 0, 1);");
    // Picks an existing costume from the game's own table. The text has the form "id,attribute"
    // and is pasted into the insert below, where it fills two columns at once.
    const std::string costume = Scalar("select item_id || ',' || costume_attribute from costume_info "
                                       "where costume_attribute > 0 limit 1");
    ASSERT_FALSE(costume.empty());
    Exec("insert into costume_equip_info(user_id, pc_server_num, pc_char_slot_num, assistant_id, item_id, "
         "costume_attribute, pc_slot_idx, pc_inven_idx, is_equip) values(2, 2, 0, 0, " +
         costume + ", 0, 5, 1);");
    FriendInfo f;
    ASSERT_NO_FATAL_FAILURE(InviteBramAndReadHim(f));
    // Counts the character's dragons, not just those in the selected deck, so dragon 8 is
    // included.
    EXPECT_EQ(f.dragon_count, 2u);
    ASSERT_EQ(f.has_leader, 1);
    EXPECT_EQ(f.leader_dragon_id, 7u);
    EXPECT_EQ(f.leader_type, 2);
    // The leader arrives with current values raised to the maximum: 80 and 40 instead of the
    // stored 10 and 0.
    EXPECT_EQ(f.leader_status.current_hp, 80);
    EXPECT_EQ(f.leader_status.current_mp, 40);
    // Columns count from 1 and arrays from 0: cms1 is cms[0], cms22 is cms[21] and xir16 is
    // xir[15].
    EXPECT_EQ(f.leader_genome.cms[0], 65537u);
    EXPECT_EQ(f.leader_genome.cms[21], 7u);
    EXPECT_EQ(f.leader_genome.sex_cms, 4097u);
    EXPECT_FLOAT_EQ(f.leader_genome.xir[15], 0.5f);
    EXPECT_EQ(f.leader_skills[0].skill_id, 31u);
    EXPECT_EQ(f.leader_skills[0].is_learn, 1);
    // A skill not yet learned is listed too, and the places after the last skill stay at their
    // defaults.
    EXPECT_EQ(f.leader_skills[1].skill_id, 32u);
    EXPECT_EQ(f.leader_skills[2], DragonSkill{});
    // Recognises the costume by the inventory index 5 given in the insert, so the check does not
    // need to know which item was picked.
    const auto worn = std::count_if(f.costumes.begin(), f.costumes.end(),
                                    [](const CostumeSlot& s) { return s.item_id != 0 && s.pc_inven_idx == 5; });
    EXPECT_EQ(worn, 1);
}

TEST_F(FriendsTest, NoLeaderWhenTheSelectedDeckHoldsNoDragon)
{
    AddDragon(2, 0, 7);
    // The dragon stands in a deck that is not selected. It counts as owned but does not step in as
    // leader.
    AddDeckSlot(2, 0, 0, 0, "7");
    AddDeckSlot(2, 0, 1, 0, "NULL");
    FriendInfo bram;
    ASSERT_NO_FATAL_FAILURE(InviteBramAndReadHim(bram));
    EXPECT_EQ(bram.has_leader, 0);
    EXPECT_EQ(bram.dragon_count, 1u);
}

// Dragon ids start at 0: the first character's starting dragon leads with id 0.
TEST_F(FriendsTest, DragonZeroLeadsLikeAnyOther)
{
    AddDragon(2, 0, 0);
    AddDragon(2, 0, 5);
    AddDeckSlot(2, 0, 1, 0, "0");
    AddDeckSlot(2, 0, 1, 1, "5");
    FriendInfo bram;
    ASSERT_NO_FATAL_FAILURE(InviteBramAndReadHim(bram));
    // Since 0 is a valid dragon id, has_leader and not the id tells whether there is a leader.
    ASSERT_EQ(bram.has_leader, 1);
    EXPECT_EQ(bram.leader_dragon_id, 0u);
    EXPECT_EQ(bram.leader_type, 2);
    EXPECT_EQ(bram.leader_status.current_hp, 80);
    EXPECT_EQ(bram.leader_genome.cms[0], 65537u);
}

TEST_F(FriendsTest, DetailReadFailuresFailTheList)
{
    ASSERT_TRUE(DB::SetInviteFriend(Relation(1, 2)));
    // The 21-character name makes the read fail; it is not cut to fit.
    Exec("update pc_info set char_name = 'AnExceedinglyLongName' where user_id = 2;");
    std::vector<FriendInfo> list;
    EXPECT_FALSE(DB::GetFriendList(1, kFriendsServer, 0, list));
    EXPECT_EQ(list.size(), 1u) << "records read so far stay";

    // Restores the name first, so that the missing assistant is the only reason for the second
    // failure.
    Exec("update pc_info set char_name = 'Bram' where user_id = 2;");
    Exec("delete from assistant_info where user_id = 2;");
    EXPECT_FALSE(DB::GetFriendList(1, kFriendsServer, 0, list));
}

TEST_F(FriendsTest, LastUseClockCountsFromTheStoredTime)
{
    TestKit::cFakeClock clock(kGameClockStart);
    ASSERT_TRUE(DB::SetInviteFriend(Relation(1, 2)));
    ASSERT_TRUE(DB::SetFriends(Relation(2, 1)));
    // Ages only Ana's row. 7200 seconds must appear as 7200000 milliseconds before the present
    // game clock, with 2000 allowed for whole-second stamps and the time the test takes.
    Exec("update friend_list set update_time = datetime('now','localtime','-7200 seconds') where user_id = 1;");
    const auto list = ListOf(1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_NEAR(double(list[0].update_clock), double(kGameClockStart - 7200000u), 2000.0);

    ASSERT_TRUE(DB::UpdateFriendTime(1, kFriendsServer, 0, 2, kFriendsServer, 0));
    // Using the friend again moves the stored time to the present, so the two hours are gone.
    EXPECT_NEAR(double(ListOf(1)[0].update_clock), double(kGameClockStart), 2000.0);
    EXPECT_FALSE(DB::UpdateFriendTime(1, kFriendsServer, 0, 9, kFriendsServer, 0)) << "no such relation";
}

TEST_F(FriendsTest, StrangersExcludeOwnCharactersAndFriends)
{
    AddCharacter(1, 1, "AnaTwo");          // the requester's own, same server
    AddCharacter(3, 0, "Cole");            // already invited
    AddCharacter(4, 0, "Dara");            // a stranger
    AddCharacter(5, 0, "Elin", 7);         // a stranger on another server
    AddCharacter(1, 0, "AnaElsewhere", 7); // own account, other server
    ASSERT_TRUE(DB::SetInviteFriend(Relation(1, 2)));
    // Here Cole invites Ana, so her list holds one invitation sent and one received. Both must
    // keep a character out of the strangers.
    ASSERT_TRUE(DB::SetInviteFriend(Relation(3, 1)));
    const auto friends = ListOf(1);
    ASSERT_EQ(friends.size(), 2u);

    // Who counts as known comes from the list handed in, not from the table. With Ana's list,
    // three candidates remain. With an empty one Bram and Cole join them, which makes five, and
    // the limit of four applies.
    for (const auto& list : {friends, std::vector<FriendInfo>{}}) {
        std::vector<FriendInfo> strangers;
        ASSERT_TRUE(DB::GetStrangerList(1, kFriendsServer, 0, list, strangers));
        std::vector<std::u16string> names;
        for (const FriendInfo& s : strangers) {
            EXPECT_EQ(s.state, 4);
            EXPECT_EQ(s.update_clock, 0u);
            // The record is laid out as a relation of the requester, so user_id is Ana's and the
            // stranger is the friend side.
            EXPECT_EQ(s.user_id, 1u);
            names.emplace_back(s.char_name);
        }
        // Sorted because the test relies on which strangers are offered, not on their order.
        std::sort(names.begin(), names.end());
        if (list.empty()) {
            EXPECT_EQ(names.size(), 4u) << "capped at four";
            // AnaTwo shares Ana's account and server and is left out whatever list is given,
            // whereas AnaElsewhere, on another server, may be offered.
            EXPECT_EQ(std::count(names.begin(), names.end(), u"AnaTwo"), 0);
        } else {
            EXPECT_EQ(names, (std::vector<std::u16string>{u"AnaElsewhere", u"Dara", u"Elin"}));
        }
    }
}

TEST_F(FriendsTest, OneRelationOrJustTheOtherCharactersDetails)
{
    FriendInfo info = Relation(1, 2);
    // Starts as true so that the call has to clear it. Without a relation the read still succeeds
    // and fills in Bram's details.
    bool found = true;
    ASSERT_TRUE(DB::GetFriendInfo(kFriendsServer, 1, 0, 2, 0, info, found));
    EXPECT_FALSE(found);
    EXPECT_EQ(std::u16string(info.char_name), u"Bram");

    ASSERT_TRUE(DB::SetInviteFriend(Relation(1, 2)));
    // Starts again from a bare relation, so that nothing from the first read can pass for a result
    // of the second.
    info = Relation(1, 2);
    ASSERT_TRUE(DB::GetFriendInfo(kFriendsServer, 1, 0, 2, 0, info, found));
    EXPECT_TRUE(found);
    EXPECT_EQ(info.state, 2);

    info = Relation(1, 9);
    EXPECT_FALSE(DB::GetFriendInfo(kFriendsServer, 1, 0, 9, 0, info, found)) << "no such character";
}

} // namespace
} // namespace Lumra
