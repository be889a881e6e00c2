/*
 * Measures breeding and DNA injection on made-up genomes. Parent builds each genome from a fixed
 * seed, so every run starts from the same input. The generator made in each benchmark is not
 * seeded again between iterations, so successive passes draw different numbers.
 */
#include "gamedata/DragonGenes.h"

#include <benchmark/benchmark.h>

using namespace Lumra;

namespace {
DnaRecord Parent(std::uint32_t seed, bool xx)
{
    cGameRandom rng(seed);
    DnaRecord r;
    for (std::uint32_t& w : r.cms) {
        // Draws are combined at shifts 16, 0 and 30 so that the high bits vary as well as the low
        // ones.
        w = (std::uint32_t(rng.Next()) << 16) ^ std::uint32_t(rng.Next()) ^ (std::uint32_t(rng.Next()) << 30);
    }
    r.sex_cms = std::uint32_t(rng.Next()) << 12;
    r.types_of_sex_cms = xx ? 0 : 1;
    for (float& x : r.xir) {
        // The remainder runs from 0 to 1000, giving values from 0.0 to 1.0: 250 becomes 0.25.
        x = static_cast<float>(rng.Next() % 1001) / 1000.0f;
    }
    return r;
}
} // namespace

// One breeding cross with recombination and a species-sized mutation list.
static void BM_BreedingCross(benchmark::State& state)
{
    cGameRandom rng(7);
    cDragonGenes female, male;
    female.SetDragonGenome(Parent(1, true), rng);
    male.SetDragonGenome(Parent(2, true), rng);
    std::vector<MutationEntry> mutations;
    // Eleven entries, for c from 0 to 20 in steps of two. The first two fields wrap at 16, so c =
    // 18 gives 2 there.
    for (std::int16_t c = 0; c < 22; c += 2) {
        mutations.push_back({static_cast<std::uint16_t>(c % 16), static_cast<std::uint16_t>(c % 16), 5, c});
    }
    DnaRecord child;
    for (auto _ : state) {
        female.Breed(male, child, 1, mutations, rng);
        benchmark::DoNotOptimize(child);
    }
}
BENCHMARK(BM_BreedingCross);

// One DNA injection: both genomes unpacked, a few entries applied, the target packed.
static void BM_DnaInjection(benchmark::State& state)
{
    cGameRandom rng(7);
    const DnaRecord target = Parent(3, true);
    const DnaRecord donor = Parent(4, false);
    std::vector<InjectionEntry> entries;
    for (std::int16_t i = 0; i < 4; ++i) {
        InjectionEntry e;
        // Donor and target use chromosomes 4 to 7 at loci 7 to 10, while the cleared places lie on
        // chromosomes 10 to 13, so the two sets do not overlap.
        e.donor_chromosome = e.target_chromosome = static_cast<std::int16_t>(4 + i);
        e.donor_locus = e.target_locus = static_cast<std::uint16_t>(7 + i);
        e.cleared_chromosome = static_cast<std::int16_t>(10 + i);
        e.cleared_locus = static_cast<std::uint16_t>(i);
        entries.push_back(e);
    }
    DnaRecord out;
    for (auto _ : state) {
        MakeInjectionGenome(target, donor, entries, out, rng);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_DnaInjection);
