/*
 * Drives the deck functions for one character and checks both sides of each write: the rows in
 * user_deck_info, through raw SQL, and the DeckSlot records read back. Each test works on the rows
 * its earlier statements left, so their order matters. An empty position keeps its row and stores
 * NULL as its pet id, which is how it stays apart from one holding pet 0.
 */
#include "server/testkit/UserDbFixture.h"

#include "server/db/DBDecks.h"

namespace Lumra {

namespace {
using DecksDb = TestKit::cUserDbTest;

DeckSlot Slot(std::int16_t deck, std::uint8_t index, std::uint32_t pet, bool empty, bool leader)
{
    DeckSlot s;
    s.deck_id = deck;
    s.deck_index = index;
    s.pet_id = pet;
    s.is_empty = empty ? 1 : 0;
    s.leader = leader ? 1 : 0;
    return s;
}
} // namespace

TEST_F(DecksDb, PositionsAreStoredReadUpdatedAndCleared)
{
    EXPECT_FALSE(DB::InsertUserDeckInfo(1, 2, 3, {})) << "no positions, no insert";
    // Inserted out of order; an empty position with a stale pet id stores NULL.
    const std::vector<DeckSlot> slots = {Slot(1, 1, 0, true, false), Slot(0, 1, 9, true, false),
                                         Slot(0, 0, 4, false, true), Slot(1, 0, 6, false, false)};
    ASSERT_TRUE(DB::InsertUserDeckInfo(1, 2, 3, slots));
    ASSERT_TRUE(DB::InsertUserDeckInfo(1, 2, 4, {Slot(0, 0, 8, false, true)}));
    EXPECT_EQ(Count("user_deck_info where pet_id is null"), 2);
    // Puts a literal 0 in the leader column of a position inserted as not leading. The read below
    // must report it as leading.
    Exec("update user_deck_info set leader = 0 where pc_char_slot_num = 3 and deck_id = 1 and deck_index = 0;");

    // The leftover slot must be gone after the read: the output is replaced, not appended to.
    std::vector<DeckSlot> read{Slot(5, 5, 5, false, false)};
    ASSERT_TRUE(DB::GetUserDeckInfo(1, 2, 3, read));
    const std::vector<DeckSlot> expected = {Slot(0, 0, 4, false, true), Slot(0, 1, 0, true, false),
                                            Slot(1, 0, 6, false, true), Slot(1, 1, 0, true, false)};
    EXPECT_EQ(read, expected) << "by deck, then position; a leader of 0 still leads";

    ASSERT_TRUE(DB::UpdateDeckInfo(1, 2, 3, {})) << "nothing to write";
    ASSERT_TRUE(DB::UpdateDeckInfo(1, 2, 3, {Slot(0, 0, 3, true, false), Slot(0, 1, 7, false, true)}));
    // Position (0, 1) exists and (3, 0) does not, and one missing position is enough for false.
    // The first slot repeats values already stored, so the reads below hold whether or not it was
    // written.
    EXPECT_FALSE(DB::UpdateDeckInfo(1, 2, 3, {Slot(0, 1, 7, false, true), Slot(3, 0, 7, false, true)}))
        << "a position that does not exist";
    ASSERT_TRUE(DB::GetUserDeckInfo(1, 2, 3, read));
    // The slot was written with pet id 3 but marked empty, so the id is dropped and reads back as
    // 0.
    EXPECT_EQ(read[0], Slot(0, 0, 0, true, false));
    EXPECT_EQ(read[1], Slot(0, 1, 7, false, true));

    ASSERT_TRUE(DB::ClearPetInDeck(1, 2, 3));
    ASSERT_TRUE(DB::GetUserDeckInfo(1, 2, 3, read));
    // Clearing empties the positions but keeps their four rows, which later updates need.
    ASSERT_EQ(read.size(), 4u);
    for (const DeckSlot& s : read) {
        EXPECT_EQ(s.is_empty, 1);
        EXPECT_EQ(s.leader, 0);
    }
    ASSERT_TRUE(DB::GetUserDeckInfo(1, 2, 4, read));
    EXPECT_EQ(read, (std::vector<DeckSlot>{Slot(0, 0, 8, false, true)})) << "other characters keep theirs";
}

// Dragon ids start at 0: dragon 0 in a position is a dragon, not an empty place.
TEST_F(DecksDb, DragonZeroLeadsAndIsKeptThroughEveryWrite)
{
    ASSERT_TRUE(DB::InsertUserDeckInfo(1, 2, 3, {Slot(0, 0, 0, false, true), Slot(0, 1, 0, true, false)}));
    // Spelling out NULL keeps it apart from 0: the occupied position gives "0/1", the empty one
    // "null/null".
    EXPECT_EQ(Scalar("select ifnull(pet_id, 'null') || '/' || ifnull(leader, 'null') from user_deck_info "
                     "where deck_index = 0"),
              "0/1");
    EXPECT_EQ(Scalar("select ifnull(pet_id, 'null') || '/' || ifnull(leader, 'null') from user_deck_info "
                     "where deck_index = 1"),
              "null/null");
    std::vector<DeckSlot> read;
    ASSERT_TRUE(DB::GetUserDeckInfo(1, 2, 3, read));
    EXPECT_EQ(read, (std::vector<DeckSlot>{Slot(0, 0, 0, false, true), Slot(0, 1, 0, true, false)}));

    // Moved to the second position and leading there; the first emptied.
    ASSERT_TRUE(DB::UpdateDeckInfo(1, 2, 3, {Slot(0, 0, 0, true, false), Slot(0, 1, 0, false, true)}));
    ASSERT_TRUE(DB::GetUserDeckInfo(1, 2, 3, read));
    EXPECT_EQ(read, (std::vector<DeckSlot>{Slot(0, 0, 0, true, false), Slot(0, 1, 0, false, true)}));
    EXPECT_EQ(Count("user_deck_info where pet_id = 0 and leader = 1 and deck_index = 1"), 1);
}

} // namespace Lumra
