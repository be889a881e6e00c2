/*
 * Exercises dragon care, mating, breeding, decks, inventory growth and looks through the user
 * object, and compares its memory with the database after each kind of change. The fixture swaps
 * the base user for one whose assistant record can be edited, and its helpers write dragons and
 * decks to both places, so that a call starts from matching state. Refused calls are followed by
 * checks that nothing moved. Breeding also replaces the random source with a script, which makes
 * the child's genome predictable bit by bit.
 */
#include "server/testkit/LoggedInUserFixture.h"

#include "framework/testkit/ScriptedRandom.h"
#include "gamedata/DragonGenes.h"

#include <string>

namespace Lumra {
namespace {

// Opens the assistant record to the tests.
class cOpenUser : public cBrisaleUser {
public:
    // Returns a reference, so a test can set the cost limit or the looks directly; such edits do
    // not reach the database.
    AssistantInfo& Assistant() { return m_assistant; }
};

constexpr std::uint32_t kFood = 211;    // edible, satiety 2
constexpr std::uint32_t kPlain = 1;     // not edible
constexpr std::uint16_t kCheapType = 1; // deck cost 1

class DragonOpsTest : public TestKit::cLoggedInUserTest {
protected:
    // The base SetUp has to run first, because the replacement user is built from its session and
    // player. It gets the same keys as the rows the tests insert: user 7, server 1, slot 2.
    void SetUp() override
    {
        TestKit::cLoggedInUserTest::SetUp();
        auto open = std::make_unique<cOpenUser>();
        ASSERT_TRUE(open->Init(kUser, &session));
        open->SetCharacterKey(kServer, kSlot);
        UserInfo info;
        info.id = kUser;
        open->SetUserInfo(info);
        open->SetPlayerInfo(player);
        // Taken before the move, which leaves open empty. ops and user then point to the same
        // object, and user owns it.
        ops = open.get();
        user = std::move(open);
    }

    // A dragon in the database and in memory, level 3, awake.
    DragonInfo& AddDragon(std::uint32_t id, std::int16_t hunger, std::int16_t stress, std::int16_t cleanliness,
                          std::int16_t loyalty, std::int16_t matings = 2, std::uint16_t type = kCheapType)
    {
        Exec("insert into dragon_info(user_id,pc_server_num,pc_char_slot_num,id,name,health,is_wait_state,"
             "current_hp,max_hp,current_mp,max_mp,level,hunger,stress,cleanliness,loyalty,pure_max_hp,pure_max_mp,"
             "situation,type,mating_count,user_habitat_id) values(7,1,2," +
             std::to_string(id) + ",'D',4,0,10,90,5,70,3," + std::to_string(hunger) + "," + std::to_string(stress) +
             "," + std::to_string(cleanliness) + "," + std::to_string(loyalty) + ",80,60,0," + std::to_string(type) +
             "," + std::to_string(matings) + ",0);");
        DragonInfo d;
        d.id = id;
        d.health = 4;
        d.status.current_hp = 10;
        d.status.max_hp = 90;
        d.status.current_mp = 5;
        d.status.max_mp = 70;
        d.status.level = 3;
        d.status.pure_max_hp = 80;
        d.status.pure_max_mp = 60;
        d.nurturing.hunger = hunger;
        d.nurturing.stress = stress;
        d.nurturing.cleanliness = cleanliness;
        d.nurturing.loyalty = loyalty;
        // Both clocks start away from zero, so a test can see which one a care action resets.
        d.nurturing.hunger_elapsed = 500;
        d.nurturing.cleanliness_elapsed = 500;
        d.type = type;
        d.mating_count = matings;
        user->AddDragonInfo(d);
        return *user->FindDragonInfo(id);
    }

    // Deck 0 with three positions in the database and in memory.
    void AddDeck(std::uint32_t a, std::uint32_t b)
    {
        std::vector<DeckSlot> slots(3);
        for (std::uint8_t i = 0; i < 3; ++i) {
            slots[i].deck_index = i;
            slots[i].is_empty = 1;
            Exec("insert into user_deck_info values(7,1,2,0," + std::to_string(i) + ",null,null);");
        }
        slots[0] = {a, 0, 0, 0, 1};
        slots[1] = {b, 0, 1, 0, 0};
        Exec("update user_deck_info set pet_id = " + std::to_string(a) + ", leader = 1 where deck_index = 0;");
        Exec("update user_deck_info set pet_id = " + std::to_string(b) + " where deck_index = 1;");
        user->SetUserDeckList(slots);
    }

    // Looks the dragon up by id alone, without the user, so ids must be unique across the table in
    // a test.
    long long DragonColumn(const std::string& column, std::uint32_t id)
    {
        return Number("select " + column + " from dragon_info where id = " + std::to_string(id) + ";");
    }

    cOpenUser* ops = nullptr;
};

// Worked values: hunger 30 less the food's satiety of 2 gives 28, stress falls from 10 to 9, and
// loyalty starts at 99 so that its gain meets the bound of 100.
TEST_F(DragonOpsTest, FeedingLowersHungerAndStressAndUsesTheFood)
{
    DragonInfo& d = AddDragon(5, 30, 10, 40, 99);
    // This goes into memory alone. The 400 read back from the database later therefore shows that
    // the new score itself is written, not an increment to the stored one.
    d.nurturing.hunger_score = 399;
    ASSERT_TRUE(user->PushItem(Slot(kFood, 3, 0, 0)));
    DragonInfo out;
    ASSERT_TRUE(user->DragonVictual(5, kFood, 0, 0, out));
    EXPECT_EQ(out.nurturing.hunger, 28);
    EXPECT_EQ(out.nurturing.stress, 9);
    EXPECT_EQ(out.nurturing.loyalty, 100); // the bound
    EXPECT_EQ(out.nurturing.hunger_score, 400);
    EXPECT_EQ(out.nurturing.hunger_elapsed, 0u);
    EXPECT_EQ(out.nurturing.cleanliness_elapsed, 500u); // cleanliness keeps its clock
    EXPECT_EQ(*user->FindDragonInfo(5), out);
    EXPECT_EQ(DragonColumn("hunger", 5), 28);
    EXPECT_EQ(DragonColumn("hunger_score", 5), 400);
    std::uint16_t count = 0;
    ASSERT_TRUE(user->GetItemCnt(kFood, 0, 0, count));
    EXPECT_EQ(count, 2);
    // The save keeps one row per unit, so eating one of three leaves two rows.
    EXPECT_EQ(Count("item_slot where user_id = 7 and id = 211"), 2);
}

TEST_F(DragonOpsTest, FeedingIsRefusedBeforeAnyWrite)
{
    AddDragon(5, 30, 10, 40, 50);
    ASSERT_TRUE(user->PushItem(Slot(kPlain, 1, 0, 0)));
    ASSERT_TRUE(user->PushItem(Slot(kFood, 1, 0, 1)));
    const DragonInfo before = *user->FindDragonInfo(5);
    DragonInfo out;
    EXPECT_FALSE(user->DragonVictual(5, kPlain, 0, 0, out)); // not edible
    EXPECT_FALSE(user->DragonVictual(5, kFood, 0, 0, out));  // not what the position holds
    // Position 1 really holds the food, so the unknown dragon is the one thing wrong with this
    // call.
    EXPECT_FALSE(user->DragonVictual(6, kFood, 0, 1, out));  // not our dragon
    EXPECT_EQ(*user->FindDragonInfo(5), before);
    EXPECT_EQ(DragonColumn("hunger", 5), 30);
    EXPECT_EQ(Count("item_slot where user_id = 7 and id = 211"), 1);
}

// The score grows by the cleanliness actually gained. At 100 nothing can be gained, so it stays at
// 7; the second dragon goes from 20 to 60 and its score ends at 40.
TEST_F(DragonOpsTest, ShowerAtTheBoundKeepsCleanlinessAndItsScore)
{
    DragonInfo& d = AddDragon(5, 30, 10, 100, 50);
    d.nurturing.cleanliness_score = 7;
    DragonInfo out;
    ASSERT_TRUE(user->DragonShower(5, out));
    EXPECT_EQ(out.nurturing.cleanliness, 100);
    EXPECT_EQ(out.nurturing.cleanliness_score, 7);
    EXPECT_EQ(out.nurturing.stress, 0);
    EXPECT_EQ(out.nurturing.loyalty, 52);
    EXPECT_EQ(out.nurturing.hunger_elapsed, 500u); // hunger keeps its clock
    EXPECT_EQ(DragonColumn("loyalty", 5), 52);

    AddDragon(6, 0, 0, 20, 0);
    DragonInfo washed;
    ASSERT_TRUE(user->DragonShower(6, washed));
    EXPECT_EQ(washed.nurturing.cleanliness, 60);
    EXPECT_EQ(washed.nurturing.cleanliness_score, 40);
}

// With the row gone, the update has nothing to change and the call must fail. Memory may not run
// ahead of the save, so the record has to equal the copy taken before the call.
TEST_F(DragonOpsTest, AFailedCareWriteLeavesMemoryAlone)
{
    AddDragon(5, 30, 10, 40, 50);
    Exec("delete from dragon_info where id = 5;");
    const DragonInfo before = *user->FindDragonInfo(5);
    DragonInfo out;
    EXPECT_FALSE(user->DragonShower(5, out));
    EXPECT_EQ(*user->FindDragonInfo(5), before);
    EXPECT_FALSE(user->SetDragonMatingCount(5, 9));
    EXPECT_EQ(user->FindDragonInfo(5)->mating_count, before.mating_count);
}

// Covers the three cases by remaining count: 2 drops to 1 and the dragon stays, 1 drops to 0 and
// it is removed from memory, database and deck, and 0 is refused without removing it.
TEST_F(DragonOpsTest, TheLastMatingSendsTheDragonAway)
{
    AddDragon(5, 0, 0, 0, 0, 2);
    AddDragon(6, 0, 0, 0, 0, 1);
    AddDragon(8, 0, 0, 0, 0, 0);
    AddDeck(6, 5);
    // Starts at a value the call does not produce, so the 0 below proves that the flag was
    // written.
    std::uint8_t removed = 9;
    ASSERT_TRUE(user->SubDragonMatingCount(5, removed));
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(user->FindDragonInfo(5)->mating_count, 1);
    EXPECT_EQ(DragonColumn("mating_count", 5), 1);

    ASSERT_TRUE(user->SubDragonMatingCount(6, removed));
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(user->FindDragonInfo(6), nullptr);
    EXPECT_EQ(Count("dragon_info where id = 6"), 0);
    EXPECT_FALSE(user->IsPetInDeck(6));
    // Dragon 5 inherits the lead, in the database too.
    EXPECT_EQ(Number("select leader from user_deck_info where deck_index = 1;"), 1);
    EXPECT_EQ(Count("user_deck_info where pet_id = 6"), 0);

    // removed still holds 1 from the call before, so the 0 shows that a refused call resets it as
    // well.
    EXPECT_FALSE(user->SubDragonMatingCount(8, removed));
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(Count("dragon_info where id = 8"), 1);
}

TEST_F(DragonOpsTest, DecksAboveTheCostLimitAreRefused)
{
    AddDragon(5, 0, 0, 0, 0);
    AddDragon(6, 0, 0, 0, 0);
    AddDragon(7, 0, 0, 0, 0);
    AddDeck(5, 0);
    const std::vector<DeckSlot> before = user->GetUserDeckList();
    // Each of these dragons costs 1, so three cost 3 and are refused, while two cost exactly 2 and
    // pass: the limit itself is allowed.
    ops->Assistant().maximum_cost = 2;
    const std::vector<DeckSlot> three = {{5, 0, 0, 0, 1}, {6, 0, 1, 0, 0}, {7, 0, 2, 0, 0}};
    EXPECT_FALSE(user->UpdateUserDeckInfo(three));
    EXPECT_EQ(user->GetUserDeckList(), before);
    // Counts dragon 5 from AddDeck; the positions holding 0 or null are left out by the condition.
    EXPECT_EQ(Count("user_deck_info where pet_id > 0"), 1);
    EXPECT_FALSE(user->UpdateUserDeckInfo({{99, 0, 1, 0, 0}})); // no such dragon

    const std::vector<DeckSlot> two = {{6, 0, 0, 0, 1}, {7, 0, 1, 0, 0}};
    ASSERT_TRUE(user->UpdateUserDeckInfo(two));
    EXPECT_EQ(user->GetUserDeckList()[1].pet_id, 7u);
    EXPECT_EQ(Number("select pet_id from user_deck_info where deck_index = 1;"), 7);
}

TEST_F(DragonOpsTest, CuringTheSelectedDeckHealsItsDragons)
{
    EXPECT_FALSE(user->SetCureForDeckPets()); // no deck
    AddDragon(5, 0, 0, 0, 0);
    AddDeck(5, 0);
    ASSERT_TRUE(user->SetCureForDeckPets());
    // Curing restores the pure values: current_hp goes from 10 to 80, not to the old maximum of
    // 90, and max_mp drops from 70 to 60. Health goes from 4 to 0 and the dragon enters the wait
    // state.
    const DragonInfo& d = *user->FindDragonInfo(5);
    EXPECT_EQ(d.status.current_hp, 80);
    EXPECT_EQ(d.status.max_mp, 60);
    EXPECT_EQ(d.health, 0u);
    EXPECT_EQ(d.is_wait_state, 1);
    EXPECT_EQ(DragonColumn("current_hp", 5), 80);
    EXPECT_EQ(DragonColumn("health", 5), 0);
    EXPECT_EQ(DragonColumn("is_wait_state", 5), 1);
}

TEST_F(DragonOpsTest, InventoryGrowsByAPageUpToTheLimit)
{
    // One page is 16 positions, so the third page brings the total to 3 * 16 = 48.
    ASSERT_TRUE(user->InventoryExpansion());
    EXPECT_EQ(user->GetPlayerInfo().inven_slot_cnt, 3);
    EXPECT_EQ(user->GetPlayerInfo().inven_space_cnt, 48);
    EXPECT_EQ(Number("select inven_slot_cnt from pc_info where user_id = 7;"), 3);

    // Puts memory and database at the limit of 255 pages together, so a refused expansion can be
    // checked for changes in both.
    player.inven_slot_cnt = 255;
    player.inven_space_cnt = 255 * 16;
    user->SetPlayerInfo(player);
    Exec("update pc_info set inven_slot_cnt = 255;");
    EXPECT_FALSE(user->InventoryExpansion());
    EXPECT_EQ(user->GetPlayerInfo().inven_slot_cnt, 255);
    EXPECT_EQ(Number("select inven_slot_cnt from pc_info where user_id = 7;"), 255);
}

TEST_F(DragonOpsTest, LooksChangeOnlyTheAssistantsOwnHair)
{
    Exec("insert into assistant_info(user_id,pc_server_num,pc_char_slot_num,id,char_id,hair_id,hair_color) "
         "values(7,1,2,0,3,4,100);");
    ops->Assistant().char_id = 3;
    ops->Assistant().hair_id = 4;
    // DyeHair needs both the character and the hair it currently wears: the first call names the
    // wrong hair, the second the wrong character.
    EXPECT_FALSE(user->DyeHair(3, 5, 200));
    EXPECT_FALSE(user->DyeHair(2, 4, 200));
    ASSERT_TRUE(user->DyeHair(3, 4, 200));
    EXPECT_EQ(user->GetAssistantInfo().hair_color, 200u);
    EXPECT_EQ(Number("select hair_color from assistant_info;"), 200);

    // Here the second argument is the new hair, so the character is what gets checked. The colour
    // set by the dyeing must survive the change of style.
    EXPECT_FALSE(user->ChangingHairstyle(2, 6));
    ASSERT_TRUE(user->ChangingHairstyle(3, 6));
    EXPECT_EQ(user->GetAssistantInfo().hair_id, 6);
    EXPECT_EQ(user->GetAssistantInfo().hair_color, 200u);
    EXPECT_EQ(Number("select hair_id from assistant_info;"), 6);

    EXPECT_FALSE(user->DyeCostume(0, 5, 1)); // nothing there
}

TEST_F(DragonOpsTest, SelectedDeckAndFriendTimeAreStored)
{
    ASSERT_TRUE(user->SetSelDeckID(2));
    EXPECT_EQ(user->GetPlayerInfo().sel_deck_id, 2);
    EXPECT_EQ(Number("select sel_deck_id from pc_info where user_id = 7;"), 2);

    // The two rows differ just in the friend's character slot, 0 and 3, and memory gets the friend
    // in slot 3. The update must use the slot too, or the row for slot 0 would lose its old time
    // as well.
    Exec("insert into friend_list values(7,1,2,9,1,0,1,'2000-01-01 00:00:00'),(7,1,2,9,1,3,1,'2000-01-01 "
         "00:00:00');");
    FriendInfo f;
    f.friend_user_id = 9;
    f.friend_pc_server_num = 1;
    f.friend_pc_char_slot_num = 3;
    f.state = 1;
    user->SetFriendList({f});
    EXPECT_FALSE(user->UpdateFriendTime(9, 1, 4));
    ASSERT_TRUE(user->UpdateFriendTime(9, 1, 3));
    EXPECT_EQ(Count("friend_list where update_time = '2000-01-01 00:00:00'"), 1);
    EXPECT_EQ(Count("friend_list where friend_pc_char_slot_num = 0 and update_time = '2000-01-01 00:00:00'"), 1);
}

// Without recombination each child pair takes one picked strand of each parent:
// per pair the second parent (the male) draws first, the first (the female)
// second; an even draw picks strand 1, an odd one strand 0. The child's sex
// pair is the male's, copied.
TEST_F(DragonOpsTest, BreedingPicksOneStrandOfEachParentPerPair)
{
    for (const bool maleXX : {false, true}) {
        SCOPED_TRACE(maleXX ? "XX male" : "XY male");
        Exec("delete from dragon_info;");
        // Both stores are emptied because each pass adds dragons 5 and 6 again.
        user->SetDragonInfo({});
        AddDragon(5, 0, 0, 0, 0);
        AddDragon(6, 0, 0, 0, 0);
        // The references are fetched after both dragons are added, so they do not depend on the
        // list keeping its records in place while it grows.
        DragonInfo& mother = *user->FindDragonInfo(5);
        DragonInfo& father = *user->FindDragonInfo(6);
        for (std::uint32_t i = 0; i < 22; ++i) {
            // Each half names its parent, strand and pair: the high 16 bits are strand 0 (A or C),
            // the low 16 bits strand 1 (B or D). Any half of the child can thus be traced back.
            mother.genome.cms[i] = (0xA000u + i) << 16 | (0xB000u + i);
            father.genome.cms[i] = (0xC000u + i) << 16 | (0xD000u + i);
        }
        mother.genome.types_of_sex_cms = 0; // XX: unpacking it draws 32 entries
        mother.genome.sex_cms = 0x0FEDCBAu; // never reaches the child
        father.genome.types_of_sex_cms = maleXX ? 0 : 1;
        father.genome.sex_cms = 0x0123456u;

        std::vector<int> draws(32, 5); // the mother's X-inactivation entries
        if (maleXX) {
            draws.insert(draws.end(), 32, 5);
        }
        // The male's choice changes on every pair and the female's on every second one, so four
        // pairs in a row cover all four combinations. Pair 2 draws 30002 (even, D002) and 1555
        // (odd, A002), which gives 0xA002D002.
        for (int i = 0; i < 22; ++i) {
            draws.push_back(30000 + i);          // male: strand 1 on even pairs
            draws.push_back(1554 + (i / 2) % 2); // female: strand 1 on pairs 0, 1, 4, 5, ...
        }
        DnaRecord child;
        TestKit::cScriptedRandom rng(draws, 2);
        {
            TestKit::cScopedGameRandom scoped(rng);
            ASSERT_TRUE(user->DragonBreed(5, 6, child, false));
        }
        // An XX child draws its own 16 X-inactivation entries after the pairs.
        EXPECT_EQ(rng.Count(), draws.size() + (maleXX ? 32u : 0u));

        // Literal values back up the loop below, whose formula repeats the picking rule and could
        // share a mistake with it.
        EXPECT_EQ(child.cms[0], 0xB000D000u) << std::hex << child.cms[0];
        EXPECT_EQ(child.cms[1], 0xB001C001u) << std::hex << child.cms[1];
        EXPECT_EQ(child.cms[2], 0xA002D002u) << std::hex << child.cms[2];
        EXPECT_EQ(child.cms[3], 0xA003C003u) << std::hex << child.cms[3];
        EXPECT_EQ(child.cms[21], 0xB015C015u) << std::hex << child.cms[21];
        for (std::uint32_t i = 0; i < 22; ++i) {
            const std::uint32_t fromMother = (i / 2) % 2 == 0 ? 0xB000u + i : 0xA000u + i;
            const std::uint32_t fromFather = i % 2 == 0 ? 0xD000u + i : 0xC000u + i;
            EXPECT_EQ(child.cms[i], fromMother << 16 | fromFather) << "pair " << i;
        }
        EXPECT_EQ(child.sex_cms, 0x0123456u);
        EXPECT_EQ(child.types_of_sex_cms, maleXX ? 0 : 1);
        if (!maleXX) {
            EXPECT_EQ(child.x_inactivation_info, 0);
        }
        EXPECT_EQ(Count("dragon_info"), 2); // nothing stored
    }

    DnaRecord none;
    EXPECT_FALSE(user->DragonBreed(5, 99, none, false));
    EXPECT_FALSE(user->DragonBreed(99, 6, none, false));
}

} // namespace
} // namespace Lumra
