/*
 * Breeds and injects dragon genomes and checks the resulting bits together with the number and
 * order of random draws. Parents get uniform words in which each strand has its own pattern, so a
 * child's word tells which strand of which parent it came from. Mate makes one gamete from each
 * parent, the second parent's first, and puts the first parent's in the high half. Scripted
 * generators make single draws visible, and once a script given a second argument has ended, that
 * value is returned for further draws. Changing the order of draws therefore breaks these tests
 * even when the genetics stay the same.
 */
#include "gamedata/DragonGenes.h"

#include "framework/testkit/ScriptedRandom.h"
#include "gamedata/testkit/ModelFixtures.h"

#include <gtest/gtest.h>

using namespace Lumra;
using Lumra::TestKit::cScriptedRandom;
using Lumra::TestKit::Injection;

namespace {
constexpr std::int32_t kSex = cDragonGenes::kSexChromosome;

// Every pair of the first parent is (0xAAAA, 0x5555), of the second (0x00FF, 0xFF00).
constexpr std::uint32_t kFirstWord = 0xAAAA5555u;
// The high 16 bits of a word are strand 0 and the low 16 are strand 1, with locus n at bit n of
// its half.
constexpr std::uint32_t kSecondWord = 0x00FFFF00u;

// A sex type of 0 means XX and 1 means XY. The X inactivation entries are left at zero, which
// SexPairIsCopiedFromTheSecondParent relies on to tell new entries from copied ones.
DnaRecord Uniform(std::uint32_t word, bool xx)
{
    DnaRecord r;
    for (std::uint32_t& w : r.cms) {
        w = word;
    }
    r.sex_cms = xx ? 0x0ABCDEFu : 0x0123456u;
    r.types_of_sex_cms = xx ? 0 : 1;
    return r;
}

struct Parents {
    cDragonGenes first;
    cDragonGenes second;
    Parents(bool firstXX = false, bool secondXX = false)
    {
        // Loading uses a generator of its own, so nothing drawn here counts against the script
        // that a test passes to Mate.
        cScriptedRandom quiet;
        first.SetDragonGenome(Uniform(kFirstWord, firstXX), quiet);
        second.SetDragonGenome(Uniform(kSecondWord, secondXX), quiet);
    }
};

std::uint32_t Word(const cDragonGenes& g, int pair)
{
    std::uint32_t w = 0;
    g.GetAutosome(pair).Pack(w);
    return w;
}
} // namespace

// With recombination off, a pair costs two draws, 44 in all. The mutation entries at 100 percent
// must neither flip a locus nor take a draw in this mode. The picks run through all four strand
// combinations every four pairs: pair 1 gives 0x555500FF and pair 2 gives 0xAAAAFF00.
TEST(Breeding, WithoutRecombinationEachGameteIsOnePickedStrand)
{
    // Per pair: the second parent's pick, then the first's; even picks strand 1.
    std::vector<int> draws;
    for (int i = 0; i < 22; ++i) {
        draws.push_back(i % 2);       // second parent
        draws.push_back((i / 2) % 2); // first parent
    }
    cScriptedRandom rng(draws);
    Parents p;
    const std::vector<MutationEntry> always{{3, 3, 100, 0}, {5, 5, 100, 7}};
    cDragonGenes child;
    p.first.Mate(child, p.second, 0, always, rng);
    EXPECT_TRUE(rng.Exhausted()) << rng.Count() << " draws";
    for (int i = 0; i < 22; ++i) {
        const std::uint32_t fromFirst = (i / 2) % 2 ? 0xAAAAu : 0x5555u;
        const std::uint32_t fromSecond = i % 2 ? 0x00FFu : 0xFF00u;
        EXPECT_EQ(Word(child, i), (fromFirst << 16) | fromSecond) << "pair " << i;
    }
}

// A gamete costs 16 draws for crossover points and one for the pick, so a pair costs 34. The
// values 1000 and 2000 make a point, while the filler 1 makes none.
TEST(Breeding, RecombinationDrawsSixteenPerGameteAndSwapsFromACrossoverPoint)
{
    // Pair 0, second parent's gamete: a point before locus 4 and another before
    // locus 10 exchange loci 4..9; then odd picks strand 0.
    std::vector<int> draws(16, 1);
    draws[4] = 1000;
    draws[10] = 2000;
    draws.push_back(1);
    cScriptedRandom rng(draws, 1);
    Parents p;
    cDragonGenes child;
    p.first.Mate(child, p.second, 1, {}, rng);
    EXPECT_EQ(rng.Count(), 22u * 34u);
    const std::uint32_t secondStrand0 = 0x00FF, secondStrand1 = 0xFF00;
    // The mask 0x03F0 covers loci 4 to 9, so 0x00FF becomes 0x030F. The second point ends the
    // exchange that the first one began.
    const std::uint32_t swapped = (secondStrand0 & ~0x03F0u) | (secondStrand1 & 0x03F0u);
    EXPECT_EQ(Word(child, 0), (0xAAAAu << 16) | swapped);
    EXPECT_EQ(Word(child, 1), (0xAAAAu << 16) | 0x00FFu);
}

// An entry flips when the draw is below its percentage, so at 50 a draw of 49 flips and 50 does
// not. Zero and negative percentages never flip, and values above 100 act like 100. The flips come
// after the crossover and before the pick, which the order of the script depends on.
TEST(Breeding, MutationEntriesFlipByPercentWithTwoDrawsEach)
{
    struct Case {
        std::int16_t percent;
        int draw;
        bool flips;
    };
    const Case cases[] = {{100, 99, true}, {50, 49, true}, {50, 50, false},
                          {0, 0, false},   {-5, 0, false}, {250, 99, true}};
    for (const Case& c : cases) {
        // Pair 0 only: 16 recombination draws, two flip draws, the pick (odd: strand 0).
        std::vector<int> gamete(16, 1);
        gamete.push_back(c.draw);
        gamete.push_back(c.draw);
        gamete.push_back(1);
        std::vector<int> draws = gamete;
        draws.insert(draws.end(), gamete.begin(), gamete.end());
        cScriptedRandom rng(draws, 1);
        Parents p;
        cDragonGenes child;
        p.first.Mate(child, p.second, 1, {{2, 2, c.percent, 0}}, rng);
        // The entry names one chromosome, so it adds two draws for each of the two gametes and
        // none for the other 21 pairs.
        EXPECT_EQ(rng.Count(), 22u * 34u + 4u);
        // Locus 2 is bit 2, so a flip turns 0xAAAA into 0xAAAE and 0x00FF into 0x00FB.
        const std::uint32_t flip = c.flips ? (1u << 2) : 0u;
        EXPECT_EQ(Word(child, 0), ((0xAAAAu ^ flip) << 16) | (0x00FFu ^ flip)) << "percent " << c.percent;
    }
}

// In 0x0F0F loci 0 to 3 and 8 to 11 are 1, so locus 5 starts as 0. The last three checks look at a
// neighbouring locus and at another chromosome, which must stay as they were.
TEST(Breeding, HundredPercentMutationAlwaysFlips)
{
    // Both strands of every pair hold the same alleles, so whatever the
    // recombination, locus 5 of chromosome 4 comes out flipped on both strands.
    for (std::uint32_t seed : {1u, 7u, 99u, 12345u, 0xDEADBEEFu}) {
        cGameRandom rng(seed);
        cDragonGenes first, second, child;
        first.SetDragonGenome(Uniform(0x0F0F0F0Fu, false), rng);
        second.SetDragonGenome(Uniform(0x0F0F0F0Fu, false), rng);
        first.Mate(child, second, 1, {{5, 5, 100, 4}}, rng);
        EXPECT_EQ(child.GetGene(4, 0, 5), 1) << seed;
        EXPECT_EQ(child.GetGene(4, 1, 5), 1) << seed;
        EXPECT_EQ(child.GetGene(4, 0, 4), 0) << seed;
        EXPECT_EQ(child.GetGene(3, 0, 5), 0) << seed;
        EXPECT_EQ(child.GetGene(3, 1, 3), 1) << seed;
    }
}

// Only chromosomes 0 to 21 are pairs that an entry can change. The entry has 100 percent, so if
// one of these numbers were mapped onto pair 0 its word would differ.
TEST(Breeding, EntriesOutsideTheAutosomesCostNoDraws)
{
    for (std::int16_t chromosome : {22, 23, -1, 300}) {
        cScriptedRandom rng({}, 1);
        Parents p;
        cDragonGenes child;
        p.first.Mate(child, p.second, 1, {{1, 1, 100, chromosome}}, rng);
        EXPECT_EQ(rng.Count(), 22u * 34u) << chromosome;
        EXPECT_EQ(Word(child, 0), (0xAAAAu << 16) | 0x00FFu);
    }
}

// The first parent's sex pair has no influence, which the four combinations show. An XX child
// needs 16 inactivation entries at two draws each, hence 32 more draws. The filler 1 gives the
// first entry flag 1, while the parent's entry holds 0.
TEST(Breeding, SexPairIsCopiedFromTheSecondParent)
{
    for (bool firstXX : {false, true}) {
        for (bool secondXX : {false, true}) {
            Parents p(firstXX, secondXX);
            cScriptedRandom rng({}, 1);
            cDragonGenes child;
            p.first.Mate(child, p.second, 0, {}, rng);
            EXPECT_EQ(child.IsXX(), secondXX);
            EXPECT_EQ(rng.Count(), 44u + (secondXX ? 32u : 0u)) << "an XX child draws new entries";
            EXPECT_EQ(child.GetSexChromosome().Strand(0), p.second.GetSexChromosome().Strand(0));
            EXPECT_EQ(child.GetSexChromosome().Strand(1), p.second.GetSexChromosome().Strand(1));
            if (secondXX) {
                std::vector<XInactivationEntry> entries;
                child.GetSexChromosome().GetXInactivation(entries);
                ASSERT_EQ(entries.size(), 16u);
                EXPECT_EQ(entries[0].flag, 1) << "drawn anew, not copied from the parent's zero entries";
            }
        }
    }
}

// Breed must give the same record as Mate followed by packing. Two generators with the same seed
// feed the two ways, so a draw more or less in either of them shows as a difference.
TEST(Breeding, BreedPacksTheChildAndASeededRunIsStable)
{
    Parents p(false, true);
    const std::vector<MutationEntry> list{{2, 2, 30, 0}, {9, 9, 100, 21}};
    cGameRandom rngA(2024), rngB(2024);
    DnaRecord bred;
    ASSERT_TRUE(p.first.Breed(p.second, bred, 1, list, rngA));
    cDragonGenes child;
    p.first.Mate(child, p.second, 1, list, rngB);
    DnaRecord direct;
    ASSERT_TRUE(child.GetDragonGenome(direct));
    EXPECT_EQ(bred, direct);
    EXPECT_EQ(bred.types_of_sex_cms, 0);
    EXPECT_EQ(bred.sex_cms, 0x0ABCDEFu & 0x0FFFFFFFu);

    // The game generator seeded with 2024 gives this child; a change in the
    // order of draws changes it.
    EXPECT_EQ(bred.cms[0], 0xAAAEFF00u) << std::hex << bred.cms[0];
    EXPECT_EQ(bred.cms[21], 0xA8AA02FFu) << "locus 9 flipped in both gametes";
}

// The X strand has 16 loci and the Y strand 12, and only their ends can cross. Three draws cover
// the front end and three the back end, which is paired from the last locus inward: X15 with Y11,
// then X14 with Y10, then X13 with Y9.
TEST(Breeding, SexGameteOperationsDrawInTheirOrder)
{
    cDragonSexChromosomeXY xy;
    ASSERT_TRUE(xy.Unpack(0x0FFFF000u)); // X all 1, Y all 0
    // Front ends: a point before locus 0 crosses loci 0..2; back ends: a point
    // before the second pairing crosses X14/Y10 and X13/Y9.
    cScriptedRandom cross({0, 1, 1, 1, 0, 1});
    const SexStrandPair c = xy.Crossover(cross);
    EXPECT_TRUE(cross.Exhausted());
    const std::vector<std::uint8_t> x{0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1};
    const std::vector<std::uint8_t> y{1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0};
    EXPECT_EQ(c.first.loci, x);
    EXPECT_EQ(c.second.loci, y);

    SexStrandPair pair = c;
    // Without an injection list every allele gets its own draw, 16 + 12 = 28. Draw 0 flips the
    // first X allele, which the crossover had set to 0.
    cScriptedRandom mutate({0}, 1);
    xy.MutateOrInject(pair, nullptr, mutate);
    EXPECT_EQ(mutate.Count(), 28u) << "one draw per allele of both strands";
    EXPECT_EQ(pair.first.loci[0], 1);

    cScriptedRandom gamete({1});
    EXPECT_EQ(xy.MakeGamete(false, nullptr, gamete), xy.Strand(0));
    EXPECT_EQ(gamete.Count(), 1u);

    // The XX pair is built from a generator whose count has already been checked, so nothing the
    // constructor draws enters the count below: 16 for crossover, 32 for the alleles and 1 for the
    // pick.
    cDragonSexChromosomeXX xx(gamete);
    cScriptedRandom xxCross({}, 1);
    xx.MakeGamete(true, nullptr, xxCross);
    EXPECT_EQ(xxCross.Count(), 16u + 32u + 1u);
}

TEST(DnaInjection, CopiesTheDonorLocusAndClearsAnother)
{
    DnaRecord target;
    target.types_of_sex_cms = 1;
    target.cms[4] = 0;
    target.cms[5] = 0xFFFFFFFFu;
    DnaRecord donor = target;
    donor.cms[4] = (1u << (16 + 7)) | (0u << 7); // strand 0 holds 1, strand 1 holds 0 at locus 7
    // This allele lies at locus 3, which the entry does not name, so it must not reach the result.
    donor.cms[4] |= 1u << 3;

    // The arguments are chromosome and locus of the donor, of the target and of the locus to
    // clear. Both strands are affected each time: locus 7 is copied as 1 and 0, and clearing locus
    // 2 removes bits 18 and 2.
    const InjectionEntry e = Injection(4, 7, 4, 7, 5, 2);

    DnaRecord out;
    ASSERT_TRUE(MakeInjectionGenome(target, donor, {e}, out));
    DnaRecord expect = target;
    expect.cms[4] = 1u << (16 + 7);
    expect.cms[5] = 0xFFFFFFFFu & ~((1u << 18) | (1u << 2));
    EXPECT_EQ(out, expect);

    // Without entries the result is the target itself, and what the output held from the call
    // before is replaced.
    ASSERT_TRUE(MakeInjectionGenome(target, donor, {}, out));
    EXPECT_EQ(out, target);
}

TEST(DnaInjection, EntriesOutsideTheGenome)
{
    DnaRecord target;
    target.types_of_sex_cms = 1;
    DnaRecord donor = target;
    donor.cms[0] = 0xFFFFFFFFu;
    // Chromosomes left unset are 0, so this entry copies locus 1 of chromosome 0 and clears locus
    // 0 of chromosome 1.
    InjectionEntry good;
    good.donor_locus = 1;
    good.target_locus = 1;
    good.cleared_chromosome = 1;

    // An entry naming a chromosome outside 0..21, or a locus outside its
    // strand, fails the whole injection: nothing of it may be charged for
    // without being applied.
    const struct {
        std::int16_t InjectionEntry::*chromosome;
        std::int16_t value;
    } chromosomes[] = {
        {&InjectionEntry::donor_chromosome, 22},   {&InjectionEntry::target_chromosome, 22},
        {&InjectionEntry::cleared_chromosome, 22}, {&InjectionEntry::donor_chromosome, -1},
        {&InjectionEntry::target_chromosome, -1},  {&InjectionEntry::cleared_chromosome, 0x7FFF},
    };
    for (const auto& c : chromosomes) {
        InjectionEntry bad = good;
        bad.*c.chromosome = c.value;
        DnaRecord out;
        EXPECT_FALSE(IsInjectionEntryInGenome(bad)) << c.value;
        // The valid entry comes first, so a bad entry later in the list must still fail the whole
        // call.
        EXPECT_FALSE(MakeInjectionGenome(target, donor, {good, bad}, out)) << c.value;
    }
    InjectionEntry badDonorLocus = good;
    badDonorLocus.donor_locus = 16;
    EXPECT_FALSE(IsInjectionEntryInGenome(badDonorLocus));
    EXPECT_TRUE(IsInjectionEntryInGenome(good));
    {
        DnaRecord out;
        EXPECT_FALSE(MakeInjectionGenome(target, donor, {badDonorLocus}, out));
        ASSERT_TRUE(MakeInjectionGenome(target, donor, {good}, out));
        EXPECT_EQ(out.cms[0], (1u << 17) | (1u << 1));
    }

    // A target locus outside its strand fails the injection.
    InjectionEntry badLocus = good;
    badLocus.target_locus = 16;
    DnaRecord out;
    EXPECT_FALSE(MakeInjectionGenome(target, donor, {badLocus}, out));
}

// Loading an XX genome costs 32 draws, and target and donor are both loaded, hence 64. The result
// still equals the input with its 0.5, so the entries stored in the record win over the drawn
// ones.
TEST(DnaInjection, XXGenomesDrawTheirEntriesTargetFirst)
{
    DnaRecord xx;
    xx.types_of_sex_cms = 0;
    xx.xir[0] = 0.5f;
    cScriptedRandom rng;
    DnaRecord out;
    ASSERT_TRUE(MakeInjectionGenome(xx, xx, {}, out, rng));
    EXPECT_EQ(rng.Count(), 64u);
    EXPECT_EQ(out, xx);
}
