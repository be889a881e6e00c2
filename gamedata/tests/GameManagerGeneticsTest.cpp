/*
 * Stores a species' genetics as delimited text columns in the fixture's game database, then checks
 * how the manager parses them and applies them to genomes. Rows are inserted before Init. The
 * database must also stay open afterwards, since a list query made after Close fails. Most queries
 * use the first row of a type, while speech gathers every row.
 */
#include "gamedata/testkit/StaticDbFixture.h"

#include "framework/testkit/ScriptedRandom.h"

#include <gtest/gtest.h>

using namespace Lumra;
using Lumra::TestKit::cStaticDbFixture;

namespace {
// Species 7 with every genetics column; a second row of the same type must not count.
void AddSpecies(cStaticDbFixture& f)
{
    // An injection entry has nine numbers: here 9 is its id, (0, 4) the locus it targets, (5, 2)
    // the locus it clears, and 300 the gold cost. A normal factor entry is a chromosome, a locus
    // and three mark and factor pairs, for two 1 alleles, mixed alleles and two 0 alleles. An
    // injection factor entry puts a condition locus in front of that.
    f.Game("insert into string_en values (50, '', '1|first|2|second|1|third'), "
           "(51, '', '0,4,Horns,H,h,1,2,Tail,T,t');"
           "insert into pet_info (type, speech, gene_help, mutation_info, injection_info, normal_factor_info, "
           "injection_factor_info, thumbnail_info) values "
           "(7, 50, 51, '3,12,5,9,1,2', '9,4,7,0,4,5,2,80,300', '0,4,1,0.1,2,0.1,3,0.1,1,2,1,-0.05,2,-0.05,3,-0.05', "
           "'5,5,2,3,4,0.5,5,0.5,6,0.5', '1,2,3,4'), "
           "(7, 50, 51, '1,1,1,1', '', '', '', '9,9');");
}
} // namespace

TEST(GameManagerGenetics, ListsComeFromTheFirstRowOfTheType)
{
    cStaticDbFixture f;
    AddSpecies(f);
    ASSERT_TRUE(f.Init());
    cGameManager& m = f.Manager();

    std::vector<MutationEntry> mutations;
    ASSERT_TRUE(m.GetMutationInfo(7, mutations));
    // The second row of type 7 holds '1,1,1,1', so its values would show up here if rows were
    // merged.
    EXPECT_EQ(mutations, (std::vector<MutationEntry>{{12, 12, 5, 3}}));

    std::vector<InjectionEntry> injections;
    ASSERT_TRUE(m.GetInjectionInfo(7, injections));
    ASSERT_EQ(injections.size(), 1u);
    EXPECT_EQ(injections[0].injection_id, 9);
    EXPECT_EQ(injections[0].cleared_locus, 2);
    EXPECT_EQ(injections[0].gold_cost, 300);

    std::vector<GeneFactorEntry> normal;
    ASSERT_TRUE(m.GetNormalFactorInfo(7, normal));
    EXPECT_EQ(normal.size(), 2u);
    std::vector<InjectionFactorEntry> injectionFactors;
    ASSERT_TRUE(m.GetInjectionFactorInfo(7, injectionFactors));
    ASSERT_EQ(injectionFactors.size(), 1u);
    EXPECT_EQ(injectionFactors[0].condition_chromosome, 5);

    std::pair<std::int32_t, std::int32_t> thumb{0, 0};
    ASSERT_TRUE(m.GetThumbnailInfo(7, thumb));
    EXPECT_EQ(thumb, (std::pair<std::int32_t, std::int32_t>{3, 4}));

    std::vector<GeneHelpEntry> help;
    ASSERT_TRUE(m.GetGeneHelp(7, help));
    // Ten comma-separated fields make two entries of five: chromosome, locus, name and the two
    // allele letters.
    ASSERT_EQ(help.size(), 2u);
    EXPECT_EQ(help[1].name, u"Tail");

    // Speech reads every row of the type.
    std::vector<std::u16string> speech{u"stale"};
    ASSERT_TRUE(m.GetPetSpeech(7, 1, speech));
    // Both rows point to text 50, so the two lines of kind 1 appear twice, and the stale line is
    // gone.
    EXPECT_EQ(speech, (std::vector<std::u16string>{u"first", u"third", u"first", u"third"}));

    // A type without a row: empty and true; a failed statement: false, output kept.
    ASSERT_TRUE(m.GetMutationInfo(8, mutations));
    EXPECT_TRUE(mutations.empty());
    ASSERT_TRUE(m.GetGeneHelp(8, help));
    EXPECT_TRUE(help.empty());
    f.Close();
    EXPECT_FALSE(m.GetInjectionInfo(7, injections));
    EXPECT_EQ(injections.size(), 1u);
}

TEST(GameManagerGenetics, SkillsByGeneAndByGenome)
{
    cStaticDbFixture f;
    // The last column holds groups of five: chromosome, locus and three flags, for two 1 alleles,
    // mixed alleles and two 0 alleles. Only the closing group counts for skill 101, and NULL sets
    // no condition.
    f.Game("insert into skill_info_of_pet values (7, 100, 258, NULL), "
           "(7, 101, 1, '0,4,1,0,0,1,2,0,0,1'), (7, 102, 3, '0,4,1,0,0'), (8, 103, 1, NULL);");
    ASSERT_TRUE(f.Init());
    cGameManager& m = f.Manager();

    auto ids = [](const std::vector<DragonSkill>& skills) {
        std::vector<std::uint32_t> v;
        for (const DragonSkill& s : skills) {
            v.push_back(s.skill_id);
        }
        return v;
    };
    std::vector<DragonSkill> skills;
    ASSERT_TRUE(m.GetSkillsOfPet(7, 1, 2, 0, 0, skills)); // the second group decides
    EXPECT_EQ(ids(skills), (std::vector<std::uint32_t>{101}));
    ASSERT_TRUE(m.GetSkillsOfPet(7, 0, 4, 1, 1, skills));
    // Skill 101 also names (0, 4), but in its first group, which is not used, so only 102 matches.
    EXPECT_EQ(ids(skills), (std::vector<std::uint32_t>{102}));
    EXPECT_EQ(skills[0].is_learn, 1);
    EXPECT_EQ(skills[0].current_level, 3);

    DnaRecord genome; // XY, every allele 0
    genome.types_of_sex_cms = 1;
    ASSERT_TRUE(m.GetSkillsOfPet(7, genome, skills));
    // With every allele 0, skill 100 passes for lack of a condition and 101 through its flag for
    // two 0 alleles. Skill 102 wants two 1 alleles at (0, 4), and 103 belongs to another type.
    EXPECT_EQ(ids(skills), (std::vector<std::uint32_t>{100, 101}));
    // 258 is 256 + 2, so the low byte leaves level 2.
    EXPECT_EQ(skills[0].current_level, 2); // low 8 bits of the level
}

TEST(GameManagerGenetics, StatsFactorsAndGenotypeLinesOfAType)
{
    cStaticDbFixture f;
    AddSpecies(f);
    ASSERT_TRUE(f.Init());
    cGameManager& m = f.Manager();

    // Chromosome 0 locus 4 homozygous dominant, chromosome 1 locus 2 heterozygous.
    DnaRecord genome;
    genome.types_of_sex_cms = 1;
    // Each word holds two 16-bit allele sets, and a locus is the same bit in both halves. Bits 20
    // and 4 therefore give locus 4 two 1 alleles, while chromosome 1 below gets just one.
    genome.cms[0] = (1u << (16 + 4)) | (1u << 4);
    genome.cms[1] = 1u << 2;

    // +0.1 and -0.05 apply; the injection factor's condition locus (5, 5) is 0, so +0.5 too.
    PetStatInfo stats;
    stats.type = 7;
    stats.hp = 100;
    stats.agility = 7;
    ASSERT_TRUE(m.ApplyDragonDNAForStatUp(stats, genome));
    // Factors are summed before they are applied: 1 + 0.1 - 0.05 + 0.5 = 1.55. Multiplying them
    // one after another would give about 156.
    EXPECT_EQ(stats.hp, 155);
    EXPECT_EQ(stats.agility, 11); // 7 * 1.55 + 0.5 = 11.35

    std::uint8_t mark = 9;
    float factor = 9.0f;
    ASSERT_TRUE(m.GetGeneFactor(7, 1, 2, 0, 1, mark, factor));
    // Alleles 0 and 1 differ, so the second pair of the (1, 2) entry is used: mark 2 with -0.05.
    EXPECT_EQ(mark, 2);
    EXPECT_FLOAT_EQ(factor, -0.05f);
    ASSERT_TRUE(m.GetGeneFactor(7, 2, 3, 1, 1, mark, factor)); // only the injection list has it
    EXPECT_EQ(mark, 4);
    // A type without rows still succeeds, and both outputs are reset to 0 instead of keeping the
    // previous mark.
    ASSERT_TRUE(m.GetGeneFactor(8, 0, 4, 1, 1, mark, factor));
    EXPECT_EQ(mark, 0);
    EXPECT_EQ(factor, 0.0f);

    // The injection targeting (0, 4) clears (5, 2), which holds no 1: the line stays.
    std::vector<std::u16string> lines;
    ASSERT_TRUE(m.BuildGeneHelpLines(7, genome, lines));
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"HH", u"Tt"}));
    // Now the locus that the injection clears holds a 1, so the line for its target (0, 4)
    // disappears. A single allele is enough.
    genome.cms[5] = 1u << 2;
    ASSERT_TRUE(m.BuildGeneHelpLines(7, genome, lines));
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"Tt"}));
}
