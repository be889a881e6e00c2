/*
 * Checks how a dragon's genotype changes its stats and how it is shown as help lines. The small
 * genome below holds the four combinations of two alleles on neighbouring loci, and the builders
 * under it make factor entries for those loci. The tests pass both to the stat rule, the
 * single-locus lookup and the help text builder, which treat repeated entries and injections
 * differently.
 */
#include "gamedata/GeneFactors.h"

#include "gamedata/DragonGenes.h"
#include "gamedata/PetGenetics.h"

#include <gtest/gtest.h>

using namespace Lumra;

namespace {
// Chromosome 0: locus 4 homozygous dominant, locus 5 heterozygous (1, 0),
// locus 6 heterozygous (0, 1), locus 7 homozygous recessive.
DnaRecord Genome()
{
    DnaRecord r;
    r.types_of_sex_cms = 1;
    // Strand 0 is in the upper 16 bits and strand 1 in the lower 16. Locus 4 sets bits 20 and 4,
    // locus 5 sets bit 21, and locus 6 sets bit 6, which gives 0x00300050. Locus 7 stays clear on
    // both strands.
    r.cms[0] = (1u << (16 + 4)) | (1u << 4) | (1u << (16 + 5)) | (1u << 6);
    return r;
}

GeneFactorEntry Factor(std::int16_t chromosome, std::uint16_t locus, float dom, float het, float rec)
{
    GeneFactorEntry e;
    e.chromosome = chromosome;
    e.locus = locus;
    e.dominant_factor = dom;
    e.hetero_factor = het;
    e.recessive_factor = rec;
    e.dominant_mark = 1;
    e.hetero_mark = 2;
    e.recessive_mark = 3;
    return e;
}

InjectionFactorEntry InjectionFactor(GeneFactorEntry e, std::int16_t condChromosome, std::uint16_t condLocus)
{
    InjectionFactorEntry f;
    static_cast<GeneFactorEntry&>(f) = e;
    f.condition_chromosome = condChromosome;
    f.condition_locus = condLocus;
    return f;
}
} // namespace

TEST(GeneFactors, FactorsAddUpAndStatsRoundHalfUp)
{
    // Locus 4 adds 0.1 and locus 7 takes off 0.05, so the multiplier is 1.05: 100 becomes 105 and
    // -40 becomes -42. The factors of 9 belong to genotypes the genome does not have, so picking a
    // wrong one would show at once.
    const std::vector<GeneFactorEntry> normal{Factor(0, 4, 0.1f, 9, 9), Factor(0, 7, 9, 9, -0.05f)};
    GeneScaledStats stats{100, 7, 200, 0, -40};
    ASSERT_TRUE(ApplyDragonDNAForStatUp(stats, Genome(), normal, {}));
    EXPECT_EQ(stats, (GeneScaledStats{105, 7, 210, 0, -42}));

    GeneScaledStats same{100, 7, 1, 2, 3};
    ASSERT_TRUE(ApplyDragonDNAForStatUp(same, Genome(), {}, {}));
    EXPECT_EQ(same, (GeneScaledStats{100, 7, 1, 2, 3}));
}

TEST(GeneFactors, InjectionFactorsCountOnlyWhileTheirConditionLocusIsZero)
{
    cDragonGenes genes;
    ASSERT_TRUE(genes.SetDragonGenome(Genome()));
    const GeneFactorEntry het = Factor(0, 5, 9, 0.5f, 9);
    // Locus 5 is heterozygous and adds 0.5. Condition locus 7 is clear on both strands, so the
    // factor counts; one set allele at locus 6 is enough to switch it off.
    EXPECT_FLOAT_EQ(GeneStatMultiplier(genes, {}, {InjectionFactor(het, 0, 7)}), 1.5f);
    EXPECT_FLOAT_EQ(GeneStatMultiplier(genes, {}, {InjectionFactor(het, 0, 6)}), 1.0f) << "(0, 1) is not both 0";
    EXPECT_FLOAT_EQ(GeneStatMultiplier(genes, {}, {InjectionFactor(het, 0, 4)}), 1.0f);
}

TEST(GeneFactors, GeneFactorLookupTakesTheFirstEntryByGenotype)
{
    const std::vector<GeneFactorEntry> normal{Factor(0, 4, 0.1f, 0.2f, 0.3f), Factor(0, 4, 5, 5, 5)};
    // The first injection entry repeats a locus of the normal list, which is searched first, so
    // its 7s must not appear. The lookup gets two alleles and no genome, so the injection
    // conditions play no part in it.
    const std::vector<InjectionFactorEntry> injection{InjectionFactor(Factor(0, 4, 7, 7, 7), 1, 1),
                                                      InjectionFactor(Factor(2, 9, 0.7f, 0.8f, 0.9f), 1, 1)};
    struct Case {
        std::int32_t chromosome;
        std::uint32_t locus;
        std::uint8_t a, b;
        std::uint8_t mark;
        float factor;
    };
    const Case cases[] = {
        {0, 4, 1, 1, 1, 0.1f}, {0, 4, 0, 1, 2, 0.2f}, {0, 4, 1, 0, 2, 0.2f},
        {0, 4, 0, 0, 3, 0.3f}, {2, 9, 1, 0, 2, 0.8f}, // only the injection list has it
        {3, 3, 1, 1, 0, 0.0f},
    };
    for (const Case& c : cases) {
        // The marks of 99 show that an unlisted locus writes 0 to both outputs and still succeeds.
        std::uint8_t mark = 99;
        float factor = 99;
        EXPECT_TRUE(GetGeneFactor(normal, injection, c.chromosome, c.locus, c.a, c.b, mark, factor));
        EXPECT_EQ(mark, c.mark) << c.chromosome << "/" << c.locus;
        EXPECT_EQ(factor, c.factor) << c.chromosome << "/" << c.locus;
    }

    // The stat rule adds both entries of a locus listed twice.
    cDragonGenes genes;
    ASSERT_TRUE(genes.SetDragonGenome(Genome()));
    EXPECT_FLOAT_EQ(GeneStatMultiplier(genes, normal, {}), 1.0f + 0.1f + 5.0f);
}

TEST(GeneFactors, GenotypeLinesOfASpeciesGeneHelp)
{
    std::vector<GeneHelpEntry> help;
    // Five fields make one entry: chromosome, locus, name, dominant letter and recessive letter.
    // The dominant letter is written first whichever strand has it, so locus 6 with (0, 1) reads
    // Tt.
    ParseGeneHelp(u"0,4,Wing,W,w,0,5,Horn,H,h,0,6,Tail,T,t,0,7,Scale,S,s,0,8,Crest,C,c", help);
    std::vector<std::u16string> lines;
    ASSERT_TRUE(BuildGeneHelpLines(help, {}, Genome(), lines));
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"WW", u"Hh", u"Tt", u"ss", u"cc"}));

    // Crest (0/8) is an injection target; its line shows only while the
    // injection's cleared locus carries no 1.
    InjectionEntry inj;
    inj.target_chromosome = 0;
    inj.target_locus = 8;
    inj.cleared_chromosome = 0;
    inj.cleared_locus = 6; // (0, 1): a 1 on strand 1
    ASSERT_TRUE(BuildGeneHelpLines(help, {inj}, Genome(), lines));
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"WW", u"Hh", u"Tt", u"ss"}));
    // Locus 7 is clear on both strands, so the Crest line returns and there are five again.
    inj.cleared_locus = 7;
    ASSERT_TRUE(BuildGeneHelpLines(help, {inj}, Genome(), lines));
    EXPECT_EQ(lines.size(), 5u);
}
