/*
 * Checks how a genome is unpacked from a DnaRecord into single genes and packed back. Autosome
 * words are split by strand, while the sex word has its own layout and depends on whether the pair
 * is XX or XY. For XX pairs the tests also cover the random inactivation entries and how these
 * change the allele that is read. Scripted draws make the random part repeatable, and refused
 * writes are checked by packing the genome afterwards.
 */
#include "gamedata/DragonGenes.h"

#include "framework/testkit/ScriptedRandom.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Lumra;
using Lumra::TestKit::cScriptedRandom;

namespace {
constexpr std::int32_t kGenomeSex = cDragonGenes::kSexChromosome;

DnaRecord XYRecord()
{
    DnaRecord r;
    r.types_of_sex_cms = 1;
    return r;
}

// An XX record whose every X-inactivation entry has the given flag and ratio.
DnaRecord XXRecord(std::uint8_t flag, float ratio)
{
    DnaRecord r;
    r.types_of_sex_cms = 0;
    // The 16 flags share one word, a bit for each entry, so setting them together gives 0xFFFF.
    r.x_inactivation_info = flag ? 0xFFFF : 0;
    for (float& x : r.xir) {
        x = ratio;
    }
    return r;
}
} // namespace

TEST(Genome, AutosomeWordsUnpackByStrandAndPackBack)
{
    const std::uint32_t words[] = {0xFFFF0000u, 0x0000FFFFu, 0x12345678u, 0x80000001u, 0u};
    for (std::uint32_t w : words) {
        DnaRecord r = XYRecord();
        r.cms[0] = w;
        // The last autosome gets the inverted word, so mixing up the two chromosomes would show.
        // For 0x80000001, chromosome 0 has locus 15 set on strand 0 and locus 0 set on strand 1.
        r.cms[21] = ~w;
        cDragonGenes g;
        ASSERT_TRUE(g.SetDragonGenome(r));
        for (std::uint32_t i = 0; i < 16; ++i) {
            EXPECT_EQ(g.GetGene(0, 0, i), (w >> (16 + i)) & 1u) << std::hex << w << " locus " << i;
            EXPECT_EQ(g.GetGene(0, 1, i), (w >> i) & 1u) << std::hex << w << " locus " << i;
            EXPECT_EQ(g.GetGene(21, 7, i), (~w >> i) & 1u) << "any nonzero strand is strand 1";
        }
        DnaRecord back;
        ASSERT_TRUE(g.GetDragonGenome(back));
        EXPECT_EQ(back.cms[0], w);
        EXPECT_EQ(back.cms[21], ~w);
    }
}

TEST(Genome, XYSexWordHoldsXInHighBitsAndYInLowBits)
{
    DnaRecord r = XYRecord();
    r.types_of_sex_cms = 7;  // any nonzero kind is XY and packs back as 1
    r.sex_cms = 0xFFFFFFFFu; // bits 28..31 are not part of the pair
    cDragonGenes g;
    ASSERT_TRUE(g.SetDragonGenome(r));
    EXPECT_FALSE(g.IsXX());
    // The X strand has 16 loci and the Y strand 12, which makes 28 bits. That is why the word
    // packs back as 0x0FFFFFFF.
    for (std::uint32_t i = 0; i < 16; ++i) {
        EXPECT_EQ(g.GetGene(kGenomeSex, 0, i), 1);
    }
    for (std::uint32_t i = 0; i < 12; ++i) {
        EXPECT_EQ(g.GetGene(kGenomeSex, 1, i), 1);
    }
    DnaRecord back;
    ASSERT_TRUE(g.GetDragonGenome(back));
    EXPECT_EQ(back.sex_cms, 0x0FFFFFFFu);
    EXPECT_EQ(back.types_of_sex_cms, 1);

    // These are the first and last bits of both strands: X locus 0 is bit 12 and X locus 15 is bit
    // 27, while Y loci 0 and 11 are bits 0 and 11.
    r.sex_cms = (1u << 12) | (1u << 27) | (1u << 0) | (1u << 11);
    ASSERT_TRUE(g.SetDragonGenome(r));
    EXPECT_EQ(g.GetGene(kGenomeSex, 0, 0), 1);
    EXPECT_EQ(g.GetGene(kGenomeSex, 0, 15), 1);
    EXPECT_EQ(g.GetGene(kGenomeSex, 0, 1), 0);
    EXPECT_EQ(g.GetGene(kGenomeSex, 1, 0), 1);
    EXPECT_EQ(g.GetGene(kGenomeSex, 1, 11), 1);
    ASSERT_TRUE(g.GetDragonGenome(back));
    EXPECT_EQ(back.sex_cms, r.sex_cms);
}

TEST(Genome, PackedXYRecordLeavesInactivationBytesZero)
{
    DnaRecord r = XYRecord();
    for (std::uint32_t& w : r.cms) {
        w = 0xFFFFFFFFu;
    }
    r.sex_cms = 0x0FFFFFFFu;
    r.x_inactivation_info = 0xFFFF; // not part of an XY genome
    r.xir[3] = 0.5f;
    cDragonGenes g;
    ASSERT_TRUE(g.SetDragonGenome(r));
    DnaRecord back;
    ASSERT_TRUE(g.GetDragonGenome(back));
    std::uint8_t bytes[DnaRecord::kWireSize];
    WriteDnaRecord(bytes, back);
    // The 22 autosome words and the sex word take 23 * 4 = 92 bytes, so the inactivation data
    // starts at byte 92. It has 2 bytes of flags and 16 ratios of 4 bytes, 66 in all, and ends at
    // byte 157. The kind follows as a low byte of 1 and a high byte of 0.
    for (std::size_t i = 92; i <= 157; ++i) {
        EXPECT_EQ(bytes[i], 0) << "byte " << i;
    }
    EXPECT_EQ(bytes[158], 1);
    EXPECT_EQ(bytes[159], 0);
    EXPECT_EQ(bytes[0], 0xFF);
}

TEST(Genome, XXPackingKeepsOnlyTwelveLociOfTheSecondStrand)
{
    cScriptedRandom rng;
    cDragonGenes g;
    // A ratio of 0 inactivates nothing, so the packed bits are the stored alleles of both strands.
    ASSERT_TRUE(g.SetDragonGenome(XXRecord(0, 0.0f), rng));
    EXPECT_EQ(rng.Count(), 32u) << "a new XX pair draws its entries before the record's replace them";
    ASSERT_TRUE(g.IsXX());
    for (std::uint32_t i = 0; i < 16; ++i) {
        ASSERT_TRUE(g.SetGene(kGenomeSex, 0, i, 1));
        ASSERT_TRUE(g.SetGene(kGenomeSex, 1, i, 1));
    }
    DnaRecord packed;
    ASSERT_TRUE(g.GetDragonGenome(packed));
    // The second strand has room for bits 0 to 11, so its loci 12 to 15 are lost in packing and
    // read as 0 afterwards.
    EXPECT_EQ(packed.sex_cms, 0x0FFFFFFFu);
    EXPECT_EQ(packed.types_of_sex_cms, 0);
    cDragonGenes back;
    ASSERT_TRUE(back.SetDragonGenome(packed, rng));
    for (std::uint32_t i = 0; i < 16; ++i) {
        EXPECT_EQ(back.GetGene(kGenomeSex, 0, i), 1);
        EXPECT_EQ(back.GetGene(kGenomeSex, 1, i), i < 12 ? 1 : 0) << "locus " << i;
    }
}

TEST(Genome, XInactivationEntriesRoundTripThroughTheRecord)
{
    DnaRecord r = XXRecord(0, 0.25f);
    // Bit i belongs to entry i: 0x8421 sets bits 0, 5, 10 and 15.
    r.x_inactivation_info = 0x8421;
    r.xir[0] = 1.0f;
    r.xir[15] = 0.701f;
    cDragonGenes g;
    cScriptedRandom rng;
    ASSERT_TRUE(g.SetDragonGenome(r, rng));
    std::vector<XInactivationEntry> entries;
    g.GetSexChromosome().GetXInactivation(entries);
    ASSERT_EQ(entries.size(), 16u);
    EXPECT_EQ(entries[0].flag, 1);
    EXPECT_EQ(entries[1].flag, 0);
    EXPECT_EQ(entries[5].flag, 1);
    EXPECT_EQ(entries[0].ratio, 1.0f);
    DnaRecord back;
    ASSERT_TRUE(g.GetDragonGenome(back));
    EXPECT_EQ(back.x_inactivation_info, 0x8421);
    // The ratios are compared byte by byte, so they have to come back exactly and not just
    // closely.
    EXPECT_EQ(0, std::memcmp(back.xir, r.xir, sizeof r.xir));

    // Only a full list is accepted.
    EXPECT_FALSE(g.GetSexChromosome().SetXInactivation(std::vector<XInactivationEntry>(15)));
    g.GetSexChromosome().GetXInactivation(entries);
    EXPECT_EQ(entries[0].ratio, 1.0f);
}

TEST(Genome, NewXXPairDrawsFlagAndRatioPerEntry)
{
    std::vector<int> draws;
    for (int j = 0; j < 16; ++j) {
        draws.push_back(j);                  // odd draw: flag 1
        // The ratio is the draw modulo 1001, divided by 1000. For j = 3 the draw is 3003 + 703 =
        // 3706, which leaves 703 and gives 0.703.
        draws.push_back(1001 * j + 700 + j); // ratio (700 + j) / 1000
    }
    cScriptedRandom rng(draws);
    cDragonSexChromosomeXX xx(rng);
    // Two draws for each of the 16 entries use up the script exactly, so an extra or a missing
    // draw fails the test.
    EXPECT_TRUE(rng.Exhausted());
    std::vector<XInactivationEntry> entries;
    xx.GetXInactivation(entries);
    ASSERT_EQ(entries.size(), 16u);
    for (int j = 0; j < 16; ++j) {
        EXPECT_EQ(entries[j].flag, j % 2) << j;
        EXPECT_EQ(entries[j].ratio, static_cast<float>(700 + j) / 1000.0f) << j;
    }
}

TEST(Genome, XXExpressionFollowsTheInactivatedStrand)
{
    struct Case {
        std::uint8_t flag;
        float ratio;
        std::uint32_t locus;
        std::uint8_t expect0, expect1; // answers for strand 0 and strand 1 (strand 0 holds 1, strand 1 holds 0)
    };
    // The flag names the strand that is switched off, and a ratio above 0.7 is needed for it to
    // take effect. A switched-off strand answers with the other strand's allele. Loci 3 and 12
    // still follow this rule, while loci 2, 13 and 15 show both alleles even at a ratio of 1.0.
    const Case cases[] = {
        {1, 0.9f, 5, 1, 1},                                              // strand 1 inactivated: both answer strand 0
        {0, 0.9f, 5, 0, 0},                                              // strand 0 inactivated: both answer strand 1
        {1, 0.7f, 5, 1, 0},                                              // exactly 0.7 does not inactivate
        {1, 0.701f, 3, 1, 1}, {0, 0.701f, 12, 0, 0}, {0, 1.0f, 2, 1, 0}, // pseudo-autosomal loci escape
        {0, 1.0f, 13, 1, 0},  {1, 1.0f, 15, 1, 0},
    };
    for (const Case& c : cases) {
        cScriptedRandom rng;
        cDragonGenes g;
        ASSERT_TRUE(g.SetDragonGenome(XXRecord(c.flag, c.ratio), rng));
        // Writing sets the stored allele and reading gives the expressed one, so a value just
        // written can read back differently.
        g.SetGene(kGenomeSex, 0, c.locus, 1);
        g.SetGene(kGenomeSex, 1, c.locus, 0);
        EXPECT_EQ(g.GetGene(kGenomeSex, 0, c.locus), c.expect0) << "locus " << c.locus << " ratio " << c.ratio;
        EXPECT_EQ(g.GetGene(kGenomeSex, 1, c.locus), c.expect1) << "locus " << c.locus << " ratio " << c.ratio;

        // Packing stores the expressed alleles.
        DnaRecord packed;
        ASSERT_TRUE(g.GetDragonGenome(packed));
        EXPECT_EQ((packed.sex_cms >> (12 + c.locus)) & 1u, c.expect0);
        // Strand 1 has no bit in the packed word from locus 12 on, so there is nothing to compare
        // there.
        if (c.locus < 12) {
            EXPECT_EQ((packed.sex_cms >> c.locus) & 1u, c.expect1);
        }
    }
}

TEST(Genome, LociAndChromosomesOutsideTheGenomeAreRefused)
{
    // A new genome is an XY pair, so strand 1 of the sex chromosome is a Y.
    cDragonGenes g;
    EXPECT_FALSE(g.SetGene(22, 0, 0, 1));
    EXPECT_FALSE(g.SetGene(-1, 0, 0, 1));
    EXPECT_EQ(g.GetGene(22, 0, 0), 0);
    EXPECT_FALSE(g.SetGene(3, 0, 16, 1)) << "an out-of-range locus says it wrote nothing";
    EXPECT_EQ(g.GetGene(3, 0, 16), 0);
    EXPECT_FALSE(g.SetGene(kGenomeSex, 1, 12, 1)) << "a Y strand has 12 loci";
    EXPECT_EQ(g.GetGene(kGenomeSex, 1, 12), 0);
    EXPECT_EQ(g.GetGene(kGenomeSex, 0, 0xFFFFFFFFu), 0);
    EXPECT_TRUE(g.SetGene(kGenomeSex, 0, 15, 1));
    EXPECT_TRUE(g.SetGene(3, 1, 15, 1));

    DnaRecord r;
    // Packing shows that the refused writes left no trace. The two accepted ones give bit 15 of
    // word 3, for strand 1 locus 15, and bit 12 + 15 = 27 of the sex word.
    ASSERT_TRUE(g.GetDragonGenome(r));
    DnaRecord expect = XYRecord();
    expect.cms[3] = 1u << 15;
    expect.sex_cms = 1u << 27;
    EXPECT_EQ(r, expect);
}

TEST(Genome, SetStrandsPlacesAStrandOfTheOtherKindOnStrandOne)
{
    cDragonSexChromosomeXY xy;
    // The strands differ in length and content, so a swap would show. Both argument orders have to
    // end with X on strand 0 and Y on strand 1, because packing relies on those places.
    const SexStrand y{kYStrand, std::vector<std::uint8_t>(12, 1)};
    const SexStrand x{kXStrand, std::vector<std::uint8_t>(16, 0)};
    ASSERT_TRUE(xy.SetStrands(y, x));
    EXPECT_EQ(xy.Strand(0).kind, kXStrand);
    EXPECT_EQ(xy.Strand(1).loci, y.loci);
    EXPECT_EQ(xy.Strand(0).loci, x.loci);
    ASSERT_TRUE(xy.SetStrands(x, y));
    EXPECT_EQ(xy.Strand(1).loci, y.loci);
}
