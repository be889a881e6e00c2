/*
 * Checks the breeding of two dragons: the price is taken, the child goes into the first parent's
 * habitat, both parents lose one mating, and a refusal or a failed store leaves things as they
 * were. SetUp takes the type, genome, habitat and prices from the character's first dragon, and
 * the helpers make more dragons and habitats from these. Helpers that change a dragon or a habitat
 * write both the database and the user object, because the tests compare the two.
 */
#include "framework/GameRandom.h"
#include "gamedata/messages/MatingMessages.h"
#include "server/db/DBDragons.h"
#include "server/db/DBHabitats.h"
#include "server/session/tests/TownServiceFixture.h"

#include <gtest/gtest.h>

namespace Lumra {
namespace {

constexpr std::uint8_t kSpecial = Msg::CreatePetReq::kSpecial;
constexpr std::uint8_t kNormal = Msg::CreatePetReq::kNormal;

class MatingRequests : public TestKit::cTownServiceTest {
protected:
    void SetUp() override
    {
        cTownServiceTest::SetUp();
        // A fixed seed makes the random part of breeding the same on each run.
        SeedGameRandom(7);
        ASSERT_TRUE(user->GetDragonType(0, m_type));
        ASSERT_TRUE(user->GetDragonGenome(0, m_genome));
        ASSERT_TRUE(user->GetUserDragonHabitatID(0, m_home));
        ASSERT_TRUE(cSingleTone<cGameManager>::GetInstance()->GetPetInfo(m_type, m_pet));
        // The tests rely on prices above zero: gold has to drop visibly, and a cash price of 0
        // would make "one short" a negative amount.
        ASSERT_GT(m_pet.normal_mating_gold, 0);
        ASSERT_GT(m_pet.special_mating_cash, 0);
    }

    // A hatched dragon stored and held like the character's own.
    std::uint32_t AddDragon(std::uint32_t habitat, std::uint16_t type = 0)
    {
        DragonInfo d;
        // Type 0 stands for the type of the character's own dragon.
        d.type = type != 0 ? type : m_type;
        d.genome = m_genome;
        d.user_habitat_id = habitat;
        std::uint16_t slot = 0;
        EXPECT_TRUE(user->GetDragonHabitatEmptyIdx(habitat, slot));
        d.habitat_idx = static_cast<std::int16_t>(slot);
        // The store comes before the user object because it gives the record its id, which the
        // held copy and the return value need.
        EXPECT_TRUE(DB::CreateDragon(user->GetUserId(), user->GetServerNum(), user->GetSlotNum(), d));
        EXPECT_TRUE(user->AddDragonInfo(d));
        return d.id;
    }
    // Adds a second habitat of the same kind as the first, then reads the list back and takes its
    // last entry as the new one.
    std::uint32_t AddHabitat()
    {
        const std::uint32_t kind = user->GetDragonHabitatList().front().habitat_id;
        EXPECT_TRUE(DB::AddUserDragonHabitat(user->GetUserId(), user->GetServerNum(), user->GetSlotNum(), kind));
        std::vector<DragonHabitat> list;
        EXPECT_TRUE(DB::GetUserDragonHabitatList(user->GetUserId(), user->GetServerNum(), user->GetSlotNum(), list));
        // Room for every dragon a test places there.
        DragonHabitat& added = list.back();
        // The size is changed in the list before it is handed to the user and in the table as
        // well, so that memory and database agree.
        added.slot_size = 10;
        Exec("update user_dragon_habitat set slot_size = 10 where id = " + std::to_string(added.id));
        EXPECT_TRUE(user->SetDragonHabitatList(list));
        return added.id;
    }
    // No free position left in the habitat.
    void Fill(std::uint32_t habitat)
    {
        DragonHabitat h;
        ASSERT_TRUE(user->GetDragonHabitatByID(habitat, h));
        std::uint16_t slot = 0;
        // The loop ends because each added dragon takes up one free position.
        while (user->GetDragonHabitatEmptyIdx(habitat, slot)) {
            AddDragon(habitat);
        }
    }
    // The dragon must be held by the user, since the pointer that is looked up is used at once.
    void SetMatingCount(std::uint32_t dragon, std::int16_t count)
    {
        Exec("update dragon_info set mating_count = " + std::to_string(count) +
             " where id = " + std::to_string(dragon));
        user->FindDragonInfo(dragon)->mating_count = count;
    }
    // Only rows with situation 0 are read, so a dragon that was sent away gives an empty string.
    std::string StoredDragon(std::uint32_t dragon, const char* column)
    {
        return Scalar(std::string("select ") + column +
                      " from dragon_info where situation = 0 and id = " + std::to_string(dragon));
    }
    long long StoredDragons() { return Count("dragon_info where situation = 0 and user_id = " + Key()); }
    static cStdPacket Mate(std::uint8_t type, std::uint32_t first, std::uint32_t second)
    {
        return Request(Msg::CreatePetReq{type, first, second});
    }

    // Filled by SetUp from the dragon at index 0; AddDragon and the prices in the tests depend on
    // them.
    std::uint16_t m_type = 0;
    DnaRecord m_genome;
    std::uint32_t m_home = 0;
    PetInfo m_pet;
};

TEST_F(MatingRequests, NormalMatingBreedsOneChildIntoTheFirstParentsHabitat)
{
    const std::uint32_t mother = AddDragon(m_home);
    const std::uint32_t father = AddDragon(m_home);
    ASSERT_TRUE(SetGold(5000));
    std::vector<std::uint16_t> free;
    // Read before the mating, because the child is expected in the first position that is free
    // now.
    ASSERT_TRUE(user->GetDragonHabitatEmptyList(m_home, free));
    const std::int16_t count = user->FindDragonInfo(mother)->mating_count;
    // With a single mating left the parents would be sent away, and their counts could not be
    // checked afterwards.
    ASSERT_GT(count, 1);
    const long long dragons = StoredDragons();
    const std::int32_t cash = user->GetUserInfo().cash;

    const auto answer = ExpectSuccess<Msg::CreatePetAns>(Mate(kNormal, mother, father));
    EXPECT_EQ(answer.gold, 5000 - m_pet.normal_mating_gold);
    EXPECT_EQ(answer.cash, cash);
    ASSERT_EQ(answer.born.dragons.size(), 1u);
    const DragonInfo& child = answer.born.dragons[0];
    EXPECT_EQ(child.user_habitat_id, m_home);
    EXPECT_EQ(child.habitat_idx, static_cast<std::int16_t>(free.front()));
    EXPECT_EQ(child.type, m_type);
    EXPECT_EQ(child.is_hatching, 1);
    EXPECT_EQ(child.is_wait_state, 1);
    // The child as sent is the child as stored and held.
    ASSERT_TRUE(user->CheckDragonID(child.id));
    const DragonInfo* held = user->FindDragonInfo(child.id);
    EXPECT_EQ(held->genome, child.genome);
    EXPECT_EQ(held->skills.size(), child.skills.size());
    DnaRecord stored;
    ASSERT_TRUE(DB::GetDragonGenome(user->GetUserId(), user->GetServerNum(), user->GetSlotNum(), child.id, stored));
    EXPECT_EQ(stored, child.genome);
    EXPECT_EQ(StoredDragon(child.id, "habitat_idx"), std::to_string(free.front()));
    EXPECT_EQ(StoredDragons(), dragons + 1);
    // Both parents pay with one mating, in memory and in the database.
    for (std::uint32_t parent : {mother, father}) {
        EXPECT_EQ(user->FindDragonInfo(parent)->mating_count, count - 1);
        EXPECT_EQ(StoredDragon(parent, "mating_count"), std::to_string(count - 1));
    }
    ExpectMemoryMatchesDatabase();
}

TEST_F(MatingRequests, SpecialMatingTakesGoldAndCashOnce)
{
    const std::uint32_t mother = AddDragon(m_home);
    const std::uint32_t father = AddDragon(m_home);
    // The amounts are the exact prices plus 10 gold and 1 cash, so the remainders of 10 and 1 show
    // that each price was taken once.
    ASSERT_TRUE(SetGold(m_pet.special_mating_gold + 10));
    ASSERT_TRUE(SetCash(m_pet.special_mating_cash + 1));
    const auto answer = ExpectSuccess<Msg::CreatePetAns>(Mate(kSpecial, mother, father));
    EXPECT_EQ(answer.gold, 10);
    EXPECT_EQ(answer.cash, 1);
    EXPECT_EQ(answer.born.dragons.size(), 1u);
    ExpectMemoryMatchesDatabase();
}

TEST_F(MatingRequests, RefusalsChangeNothing)
{
    const std::uint32_t mother = AddDragon(m_home);
    const std::uint32_t father = AddDragon(m_home);
    const std::uint32_t room = AddHabitat();
    // Picks a type that differs from the parents' own: 1, or 2 when they are of type 1 themselves.
    const std::uint32_t stranger = AddDragon(room, static_cast<std::uint16_t>(m_type == 1 ? 2 : 1));
    const std::uint32_t egg = AddDragon(room);
    // A dragon with is_hatching 0 counts as an egg here; it is changed in the table and in memory
    // alike.
    Exec("update dragon_info set is_hatching = 0 where id = " + std::to_string(egg));
    user->FindDragonInfo(egg)->is_hatching = 0;
    const std::uint32_t spent = AddDragon(room);
    SetMatingCount(spent, 0);
    const std::uint32_t elsewhere = AddDragon(room);
    // Must come after the parents were placed, since it leaves no position free in their habitat.
    Fill(m_home);
    // The gold is just enough for a normal mating, so money is not what refuses the normal cases.
    ASSERT_TRUE(SetGold(m_pet.normal_mating_gold));
    ASSERT_TRUE(SetCash(m_pet.special_mating_cash - 1));

    const PlayerInfo player = user->GetPlayerInfo();
    const UserInfo account = user->GetUserInfo();
    const std::size_t held = user->GetDragonCount();
    const long long stored = StoredDragons();
    // Each pair is chosen so that one reason decides. Where the habitat must not be that reason,
    // the first parent lives in the roomy one. The "gold short" case lacks cash too, so its code
    // shows that gold is checked first.
    const struct {
        const char* what;
        cStdPacket request;
        std::uint32_t code;
    } cases[] = {
        {"mating type 0", Mate(0, mother, father), eBRPE_INVALID_VALUE},
        {"mating type 3", Mate(3, mother, father), eBRPE_INVALID_VALUE},
        {"unknown dragon", Mate(kNormal, mother, 0x7FFFFFF0), eBRPE_INVALID_VALUE},
        {"one dragon twice", Mate(kNormal, mother, mother), eBRPE_INVALID_VALUE},
        {"different kinds", Mate(kNormal, mother, stranger), eBRPE_INVALID_VALUE},
        {"an egg", Mate(kNormal, egg, father), eBRPE_NOTHING_TO_DO},
        {"gold short", Mate(kSpecial, elsewhere, father), eBRPE_NOT_ENOUGH_GOLD},
        {"first parent's habitat full", Mate(kNormal, mother, elsewhere), eBRPE_HABITAT_FULL},
        {"no mating left", Mate(kNormal, elsewhere, spent), eBRPE_WRONG_STATE},
        {"short body",
         [] {
             // The second dragon's id is missing from the body.
             cStdPacket p(Msg::CreatePetReq::kId);
             p.WriteU8(kNormal).WriteU32(1);
             return p;
         }(),
         eBRPE_INVALID_VALUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectFailure(c.request, c.code);
        EXPECT_EQ(user->GetPlayerInfo(), player);
        EXPECT_EQ(user->GetUserInfo(), account);
        EXPECT_EQ(user->GetDragonCount(), held);
        EXPECT_EQ(StoredDragons(), stored);
    }
    // With the gold now sufficient, the cash that is one short decides the code.
    ASSERT_TRUE(SetGold(m_pet.special_mating_gold));
    ExpectFailure(Mate(kSpecial, elsewhere, father), eBRPE_NOT_ENOUGH_CASH);
    EXPECT_EQ(StoredDragons(), stored);

    // Swapped, the parent with room takes the child.
    ASSERT_TRUE(SetGold(m_pet.normal_mating_gold));
    // The same two dragons were refused above because the first parent's habitat was full; only
    // the first parent's habitat matters.
    const auto answer = ExpectSuccess<Msg::CreatePetAns>(Mate(kNormal, elsewhere, mother));
    ASSERT_EQ(answer.born.dragons.size(), 1u);
    EXPECT_EQ(answer.born.dragons[0].user_habitat_id, room);
    ExpectMemoryMatchesDatabase();
}

TEST_F(MatingRequests, AParentsLastMatingSendsItAway)
{
    const std::uint32_t mother = AddDragon(m_home);
    const std::uint32_t father = AddDragon(m_home);
    SetMatingCount(mother, 1);
    // Enough gold for two matings, so the second request is refused for the missing mother and not
    // for the money.
    ASSERT_TRUE(SetGold(m_pet.normal_mating_gold * 2));
    ExpectSuccess<Msg::CreatePetAns>(Mate(kNormal, mother, father));
    EXPECT_FALSE(user->CheckDragonID(mother));
    EXPECT_EQ(StoredDragon(mother, "id"), "");
    EXPECT_EQ(user->FindDragonInfo(father)->mating_count, m_pet.mating_count - 1);
    ExpectFailure(Mate(kNormal, mother, father), eBRPE_INVALID_VALUE);
    // Twice the price less one price: only the first mating was paid for.
    EXPECT_EQ(user->GetPlayerInfo().gold, m_pet.normal_mating_gold);
}

} // namespace
} // namespace Lumra

namespace Lumra {
namespace {

// A store that fails after the price was taken leaves memory as the database.
TEST_F(MatingRequests, FailedStoreRestoresTheMoney)
{
    const std::uint32_t mother = AddDragon(m_home);
    const std::uint32_t father = AddDragon(m_home);
    ASSERT_TRUE(SetGold(m_pet.special_mating_gold));
    ASSERT_TRUE(SetCash(m_pet.special_mating_cash));
    // The trigger aborts inserts into dragon_info, so it has to be created after the parents were
    // added. The checks before the store still pass, and the failure comes when the child is
    // written.
    Exec("create trigger refuse_dragons before insert on dragon_info begin select raise(abort, 'refused'); end;");
    const std::size_t held = user->GetDragonCount();
    ExpectFailure(Mate(kSpecial, mother, father), eBRPE_PROCESS_ERROR);
    // The character held exactly the price, so without the restoring both amounts would be 0.
    EXPECT_EQ(user->GetPlayerInfo().gold, m_pet.special_mating_gold);
    EXPECT_EQ(user->GetUserInfo().cash, m_pet.special_mating_cash);
    EXPECT_EQ(user->GetDragonCount(), held);
    ExpectMemoryMatchesDatabase();
}

} // namespace
} // namespace Lumra
