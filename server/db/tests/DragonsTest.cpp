/*
 * Exercises dragon storage from single columns up to whole dragons: genomes, skills, creation,
 * limits, names, care values, removal and the egg offer. Tests of narrow functions put rows in
 * place with AddDragon or raw SQL, while those that create dragons call LoadGameData first,
 * because the expected names and stats come from the game manager. Most checks then read back
 * through the DB functions or look at the rows with SQL. Several place a second character or
 * server beside the first, to show that a write stays within its own key.
 */
#include "DragonDbFixture.h"

#include "gamedata/CharacterLimits.h"
#include "gamedata/DragonGenes.h"
#include "server/db/DBDragons.h"
#include "server/db/DBHabitats.h"

#include <cstdio>
#include <string>

namespace Lumra {

namespace {

class DragonsDb : public TestKit::cDragonDbTest {};

// An XY genome (unpacking it draws nothing) with both alleles set at chromosome 2, locus 5.
DnaRecord GenomeWith(std::uint8_t a, std::uint8_t b)
{
    cDragonGenes genes;
    // The second argument picks which of the two alleles is written. EXPECT is used because the
    // ASSERT macros return without a value and so cannot stand in a function that returns one.
    EXPECT_TRUE(genes.SetGene(2, 0, 5, a));
    EXPECT_TRUE(genes.SetGene(2, 1, 5, b));
    DnaRecord record;
    EXPECT_TRUE(genes.GetDragonGenome(record));
    return record;
}

// Keeps the order of the list, so comparing the results checks the order of the skills as well as
// their ids.
std::vector<std::uint32_t> SkillIds(const std::vector<DragonSkill>& skills)
{
    std::vector<std::uint32_t> ids;
    for (const DragonSkill& s : skills) {
        ids.push_back(s.skill_id);
    }
    return ids;
}

} // namespace

TEST_F(DragonsDb, GenomeIsStoredOneColumnPerFieldAndReadsBackUnchanged)
{
    DnaRecord genome;
    for (int i = 0; i < DnaRecord::kAutosomes; ++i) {
        // Each chromosome gets a value of its own, so two swapped columns would show. The top bit
        // is set in all of them, which puts them beyond the signed 32-bit range: index 0 gives
        // 2147483648, the text expected from cms1 below.
        genome.cms[i] = 0x80000000u + static_cast<std::uint32_t>(i) * 0x01010101u;
    }
    genome.sex_cms = 0x0ABCDEFu;
    genome.types_of_sex_cms = 0;
    genome.x_inactivation_info = 0xA5A5;
    genome.xir[0] = 0.7f;
    genome.xir[1] = 0.0f;
    genome.xir[15] = 0.123456f;
    ASSERT_TRUE(DB::InsertDragonGenome(1, 2, 3, 9, genome));
    EXPECT_EQ(Scalar("select cms1 from dragon_genome where dragon_id = 9"), "2147483648");
    // Column numbers start at 1, so xir1 is xir[0]. The float 0.7f widened to a double would be
    // about 0.699999988; the plain 0.7 shows that the decimal text decides what is stored.
    EXPECT_EQ(Scalar("select xir1 from dragon_genome where dragon_id = 9"), "0.7");
    // Compared inside SQL, so the check does not depend on how a zero is printed.
    EXPECT_EQ(Scalar("select xir2 = 0 from dragon_genome where dragon_id = 9"), "1");

    DnaRecord read;
    ASSERT_TRUE(DB::GetDragonGenome(1, 2, 3, 9, read));
    EXPECT_EQ(read, genome);

    genome.cms[21] = 0xFFFFFFFFu;
    genome.xir[3] = 0.25f;
    ASSERT_TRUE(DB::UpdateDragonGenome(1, 2, 3, 9, genome));
    ASSERT_TRUE(DB::GetDragonGenome(1, 2, 3, 9, read));
    EXPECT_EQ(read, genome);

    // Another character's dragon 9 is not this one.
    EXPECT_FALSE(DB::UpdateDragonGenome(1, 2, 4, 9, genome));
    // Reading a dragon that has no row succeeds and resets the output, which still held the genome
    // from the read before.
    ASSERT_TRUE(DB::GetDragonGenome(1, 2, 4, 9, read));
    EXPECT_EQ(read, DnaRecord{});
}

// A ratio goes into the file as its six-digit decimal text ("%g"), whatever
// its size or sign, so the stored number is the one that text names.
TEST_F(DragonsDb, GenomeRatiosAreStoredAsTheirSixDigitText)
{
    // Covers rounding (1/3 becomes 0.333333), a negative value, and both exponent forms: 123456789
    // becomes 1.23457e+08 and 1e-7 becomes 1e-07. 65536.5 has exactly six digits and stays as it
    // is.
    const float ratios[] = {0.7f, 1.0f / 3.0f, -0.5f, 1.0f, 123456789.0f, 1e-7f, 0.000123456f, 65536.5f};
    for (const float ratio : ratios) {
        DnaRecord genome;
        genome.xir[0] = ratio;
        // The select below names no dragon, so the table may hold just the row of this round.
        Exec("delete from dragon_genome;");
        ASSERT_TRUE(DB::InsertDragonGenome(1, 2, 3, 9, genome));
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(ratio));
        EXPECT_EQ(Scalar(std::string("select xir1 = ") + text + " from dragon_genome"), "1") << text;
    }
}

// In the rows below, gene_info comes in groups of five: chromosome, locus, then one flag each for
// both alleles set, one set and none set. So '2,5,0,1,0' grants skill 101 for the pairs 1/0 and
// 0/1, and a NULL grants skill 100 for every pair. Skill 106 belongs to type 8 and must not turn
// up for type 9.
TEST_F(DragonsDb, SkillsAreGrantedByTheGenomeAtTheirLocus)
{
    // The attached static table is shadowed by a temporary one with known rows.
    Exec("create temp table skill_info_of_pet(pet_type, skill_id, skill_level, gene_info);"
         "insert into temp.skill_info_of_pet values"
         "(9, 100, 1, NULL), (9, 101, 2, '2,5,0,1,0'), (9, 102, 1, '2,5,1,0,0,2,5,0,1,0'),"
         "(9, 103, 1, ''), (9, 104, 1, '2,5,0,0,1'), (9, 105, 1, '2,5,1,0,0'), (8, 106, 1, NULL);");
    struct Case {
        std::uint8_t a, b;
        std::vector<std::uint32_t> skills;
    };
    // Skill 102 carries two groups, for both alleles set and for one set. It is expected with 1/0
    // and 0/1 but not with 1/1, although skill 105 is granted there by the same first group.
    const Case cases[] = {
        {1, 0, {100, 101, 102}},
        {0, 1, {100, 101, 102}},
        {0, 0, {100, 104}},
        {1, 1, {100, 105}},
    };
    std::uint32_t dragon = 0;
    for (const Case& c : cases) {
        // Starts with one blank entry, which must not survive in the result.
        std::vector<DragonSkill> skills(1);
        ASSERT_TRUE(DB::CreateDragonSkill(1, 2, 3, dragon, 9, GenomeWith(c.a, c.b), skills));
        EXPECT_EQ(SkillIds(skills), c.skills) << int(c.a) << int(c.b);
        std::vector<DragonSkill> stored;
        ASSERT_TRUE(DB::GetDragonSkillList(1, 2, 3, dragon, stored));
        EXPECT_EQ(SkillIds(stored), c.skills);
        for (const DragonSkill& s : stored) {
            EXPECT_EQ(s.is_learn, 1);
            EXPECT_EQ(s.is_training, 0);
            // The level comes from the skill_level column, where only skill 101 has a 2.
            EXPECT_EQ(s.current_level, s.skill_id == 101 ? 2 : 1);
        }
        // A new dragon id for each case keeps its stored skills apart from those of the others.
        // The deletion check below relies on this.
        ++dragon;
    }
    // A type without granted skills still succeeds and stores nothing.
    std::vector<DragonSkill> none;
    ASSERT_TRUE(DB::CreateDragonSkill(1, 2, 3, 50, 7, GenomeWith(0, 0), none));
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(Count("dragon_skill where dragon_id = 50"), 0);

    ASSERT_TRUE(DB::DeleteDragonSkillAll(1, 2, 3, 0));
    EXPECT_EQ(Count("dragon_skill where dragon_id = 0"), 0);
    // Dragon 1 was the second case, 0/1, which was granted skills 100, 101 and 102.
    EXPECT_EQ(Count("dragon_skill where dragon_id = 1"), 3);
}

TEST_F(DragonsDb, CreatedDragonHasItsSpeciesValuesAndIsStoredWhole)
{
    LoadGameData();
    ReferencePetInfo egg;
    ASSERT_TRUE(DB::GetReferencePetInfo(1, egg));
    ASSERT_EQ(egg.type, 1);

    // The caller supplies the type, genome and habitat place. CreateDragon writes what it decides,
    // such as the id, name, status, care values and skills, into the same record, which is then
    // compared with the stored row.
    DragonInfo dragon;
    dragon.type = egg.type;
    dragon.genome = egg.genome;
    dragon.user_habitat_id = 0;
    dragon.habitat_idx = 1;
    ASSERT_TRUE(DB::CreateDragon(1, 2, 3, dragon));

    cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    std::u16string name;
    ASSERT_TRUE(game->GetPetName(1, name));
    EXPECT_EQ(std::u16string(dragon.name), name);
    PetStatInfo stat;
    ASSERT_TRUE(game->GetPetStat(1, stat));
    // Changes stat in place, turning the base values of the type into those this genome gives. The
    // status must match these adjusted values, so the call has to come before the checks.
    ASSERT_TRUE(game->ApplyDragonDNAForStatUp(stat, egg.genome));
    // The first dragon on a server gets id 0, so 0 is a valid id and cannot stand for "no dragon".
    EXPECT_EQ(dragon.id, 0u);
    EXPECT_EQ(dragon.status.level, 1u);
    EXPECT_EQ(dragon.status.current_hp, stat.hp);
    EXPECT_EQ(dragon.status.max_hp, stat.hp);
    EXPECT_EQ(dragon.status.pure_max_hp, stat.hp);
    EXPECT_EQ(dragon.status.current_mp, stat.mp);
    EXPECT_EQ(dragon.status.agility, static_cast<std::uint32_t>(stat.agility));
    EXPECT_EQ(dragon.nurturing.hunger, 0);
    EXPECT_EQ(dragon.nurturing.stress, 0);
    EXPECT_EQ(dragon.nurturing.cleanliness, 100);
    EXPECT_EQ(dragon.nurturing.loyalty, 10);
    EXPECT_EQ(dragon.mating_count, 5);
    EXPECT_EQ(dragon.is_wait_state, 1);
    EXPECT_EQ(dragon.is_hatching, 1);
    EXPECT_FALSE(dragon.skills.empty());

    std::vector<DragonInfo> read;
    // The fifth argument is true here, where genome and skills are compared, and false in the test
    // of the care values, which looks at neither.
    ASSERT_TRUE(DB::GetDragonInfo(1, 2, 3, read, true, 0));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].status, dragon.status);
    // The elapsed-time counters are measured at read time: a second may pass
    // between creating and reading back.
    NurturingElements stored = read[0].nurturing;
    for (auto* elapsed :
         {&stored.hunger_elapsed, &stored.stress_elapsed, &stored.cleanliness_elapsed, &stored.loyalty_elapsed}) {
        EXPECT_LE(*elapsed, 2u);
        *elapsed = 0;
    }
    // With the four counters zeroed on both sides, one comparison covers all the other care
    // values.
    NurturingElements created = dragon.nurturing;
    created.hunger_elapsed = created.stress_elapsed = created.cleanliness_elapsed = created.loyalty_elapsed = 0;
    EXPECT_EQ(stored, created);
    EXPECT_EQ(read[0].genome, dragon.genome);
    EXPECT_EQ(SkillIds(read[0].skills), SkillIds(dragon.skills));
    EXPECT_EQ(std::u16string(read[0].name), name);
    EXPECT_EQ(read[0].habitat_idx, 1);
    EXPECT_EQ(read[0].mating_count, 5);

    // Ids run per server number; the pet book holds the type once.
    DragonInfo second = DragonInfo{};
    second.type = 1;
    second.genome = egg.genome;
    ASSERT_TRUE(DB::CreateDragon(1, 2, 3, second));
    EXPECT_EQ(second.id, 1u);
    DragonInfo elsewhere = DragonInfo{};
    elsewhere.type = 1;
    elsewhere.genome = egg.genome;
    ASSERT_TRUE(DB::CreateDragon(1, 5, 3, elsewhere));
    EXPECT_EQ(elsewhere.id, 0u);
    // Two dragons of type 1 now exist on server 2, yet the second creation added no further row to
    // the book.
    EXPECT_EQ(Count("user_pet_book where user_id = 1 and pc_server_num = 2 and pet_type = 1"), 1);

    DragonInfo unknown = DragonInfo{};
    unknown.type = 999;
    EXPECT_FALSE(DB::CreateDragon(1, 2, 3, unknown));
}

TEST_F(DragonsDb, CharacterStopsGainingDragonsAtItsLimit)
{
    LoadGameData();
    ReferencePetInfo egg;
    ASSERT_TRUE(DB::GetReferencePetInfo(1, egg));
    // Farewelled rows count too: they travel in the character load as well.
    for (std::uint32_t id = 0; id + 1 < kMaxDragons; ++id) {
        // Fills ids 0 to kMaxDragons - 2, which leaves room for exactly one more. The situation
        // alternates between 0 and 1, so a limit that counted only one of them would let too many
        // in.
        AddDragon(1, 2, 3, id, id % 2);
    }
    AddDragon(1, 2, 4, 500); // another character's row counts for that one
    DragonInfo last;
    last.type = egg.type;
    last.genome = egg.genome;
    ASSERT_TRUE(DB::CreateDragon(1, 2, 3, last));
    DragonInfo over = last;
    // The refused call must leave no row behind, which the count below confirms.
    EXPECT_FALSE(DB::CreateDragon(1, 2, 3, over));
    EXPECT_EQ(Count("dragon_info where user_id = 1 and pc_server_num = 2 and pc_char_slot_num = 3"), kMaxDragons);
}

TEST_F(DragonsDb, NameCheckMatingCountAndCareValues)
{
    // The doubled quote is SQL's way of writing one quote, so the stored name is O'Brien.
    AddDragon(1, 2, 3, 0, 0, "name = 'O''Brien', mating_count = 1");
    AddDragon(1, 2, 3, 1, 2, "name = 'Gone'");
    AddDragon(1, 2, 4, 2, 0, "name = 'Other'");
    struct Case {
        const char16_t* name;
        std::uint8_t exists;
    };
    // The name of a dragon in situation 2 still counts as taken, while one held by another
    // character of the same user does not. The last name must be compared as plain text: pasted
    // into a statement unescaped, its quotes would form a condition true for every row.
    for (const Case& c : {Case{u"O'Brien", 1}, Case{u"Gone", 1}, Case{u"Other", 0}, Case{u"x' or '1'='1", 0}}) {
        // 9 is neither answer, so the check also shows that the call wrote the flag.
        std::uint8_t exists = 9;
        ASSERT_TRUE(DB::CheckDragonName(1, 2, 3, c.name, exists));
        EXPECT_EQ(exists, c.exists);
    }

    ASSERT_TRUE(DB::SubDragonMatingCount(1, 2, 3, 0));
    EXPECT_EQ(Scalar("select mating_count from dragon_info where id = 0"), "0");
    ASSERT_TRUE(DB::SubDragonMatingCount(1, 2, 3, 0)) << "nothing left to lower still succeeds";
    EXPECT_EQ(Scalar("select mating_count from dragon_info where id = 0"), "0");

    NurturingElements care;
    care.hunger = -3;
    care.stress = 20;
    care.cleanliness = 55;
    care.loyalty = 70;
    // The elapsed values are in seconds, so 3600 means the last change was an hour ago and 86400 a
    // day ago.
    care.hunger_elapsed = 3600;
    care.stress_elapsed = 0;
    care.cleanliness_elapsed = 86400;
    care.loyalty_elapsed = 60;
    care.hunger_score = 4;
    care.cleanliness_score = -2;
    // The last two arguments are the current HP and MP, stored together with the care values and
    // checked below as 17 and 9.
    ASSERT_TRUE(DB::UpdateDragonNurturingElements(1, 2, 3, 0, care, 17, 9));
    std::vector<DragonInfo> read;
    ASSERT_TRUE(DB::GetDragonInfo(1, 2, 3, read, false, 0));
    // The character also has dragon 1 in situation 2. Asking with 0 as the last argument leaves it
    // out.
    ASSERT_EQ(read.size(), 1u);
    const NurturingElements& got = read[0].nurturing;
    EXPECT_EQ(got.hunger, -3);
    EXPECT_EQ(got.cleanliness_score, -2);
    EXPECT_EQ(got.loyalty, 70);
    // Time goes on between the write and the read, so the counters may be up to two seconds off.
    EXPECT_NEAR(got.hunger_elapsed, 3600, 2);
    EXPECT_NEAR(got.cleanliness_elapsed, 86400, 2);
    EXPECT_NEAR(got.stress_elapsed, 0, 2);
    EXPECT_EQ(read[0].status.current_hp, 17);
    EXPECT_EQ(read[0].status.current_mp, 9);
    EXPECT_FALSE(DB::UpdateDragonNurturingElements(1, 2, 3, 77, care, 17, 9)) << "no such dragon";
}

TEST_F(DragonsDb, LeavingDragonTakesEverythingOfItsOwnServerOnly)
{
    // Both servers get a dragon with the same user, slot and id, so the server number alone tells
    // their rows apart.
    for (std::uint16_t server : {2, 5}) {
        const std::string s = std::to_string(server);
        AddDragon(1, server, 3, 0);
        ASSERT_TRUE(DB::InsertDragonGenome(1, server, 3, 0, DnaRecord{}));
        // Places one row in each remaining table that refers to the dragon. The last one belongs
        // to user 8, who has taken this dragon along as a friend's.
        Exec("insert into dragon_skill values(1," + s +
             ",3,0,7,datetime('now'),1,0,0,1);"
             "insert into dragon_cure_state values(1," +
             s +
             ",3,0,datetime('now'),0);"
             "insert into gather_state values(1," +
             s +
             ",3,0,0,1,datetime('now'),30);"
             "insert into free_activities_items values(1," +
             s +
             ",3,0,0,5,1);"
             "insert into sale_board_list values(" +
             s + ",1," + s +
             ",3,0,100,'t','d',0);"
             "insert into sale_board_buying_info values(" +
             s + ",0," + s +
             ",1,3,4,3,100,datetime('now'));"
             "insert into user_adventure_stage_info(user_id,pc_server_num,pc_char_slot_num,join_a_friend,"
             "friend_user_id,friend_pc_server_num,friend_dragon_id,frined_deck_index) values(8," +
             s + ",1,1,1," + s + ",0,2);");
    }
    // Takes only the server number and the dragon id, which is enough because ids run per server.
    // Situation 0 plays no part: the 0 here is the id.
    ASSERT_TRUE(DB::SetDragonSituation(2, 0));
    for (const char* table : {"dragon_info", "dragon_genome", "dragon_skill", "dragon_cure_state", "gather_state",
                              "free_activities_items", "sale_board_list", "sale_board_buying_info"}) {
        EXPECT_EQ(Count(std::string(table) + " where pc_server_num = 2"), 0) << table;
        EXPECT_EQ(Count(std::string(table) + " where pc_server_num = 5"), 1) << table;
    }
    // User 8's stage row survives and only its link to the dragon is undone. The ifnull calls are
    // needed because joining text with a NULL gives NULL for the whole result in SQL.
    EXPECT_EQ(Scalar("select join_a_friend || '/' || ifnull(friend_dragon_id, 'null') || '/' || "
                     "ifnull(frined_deck_index, 'null') from user_adventure_stage_info where pc_server_num = 2"),
              "0/null/null");
    EXPECT_EQ(Scalar("select join_a_friend from user_adventure_stage_info where pc_server_num = 5"), "1");
}

TEST_F(DragonsDb, ReferencePetsOfferedByType)
{
    // Only rows of the asked type whose attribute has bit 0 (sold at the egg
    // shop) are offered, in table order. The shipped rows: type 1 holds 0
    // (attribute 0), 1 and 2 (1); type 2 holds 3 (1) and 4 (5); type 3 holds
    // 5 (1), 6 (4) and 14 (2); type 4 holds only the wild 10 (2).
    const struct {
        std::uint16_t type;
        std::vector<std::uint16_t> ids;
    } cases[] = {
        {1, {1, 2}}, {2, {3, 4}}, {3, {5}}, {4, {}}, {999, {}},
    };
    // The attribute is tested as bits: 5 is binary 101 and has bit 0, so pet 4 is offered, while 4
    // is binary 100 and leaves pet 6 out.
    for (const auto& c : cases) {
        // The 99 must disappear even when nothing is offered. An unknown type is a successful read
        // with an empty list, unlike the lookup of a single unknown pet below, which fails.
        std::vector<std::uint16_t> ids{99};
        ASSERT_TRUE(DB::GetReferencePetIDList(c.type, ids));
        EXPECT_EQ(ids, c.ids) << "type " << c.type;
    }

    ReferencePetInfo info;
    EXPECT_FALSE(DB::GetReferencePetInfo(999999, info));
}

} // namespace Lumra
