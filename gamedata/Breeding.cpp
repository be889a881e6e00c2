#include "gamedata/DragonGenes.h"

namespace Lumra {

cDragonGenes& cDragonGenes::Mate(cDragonGenes& child, const cDragonGenes& second, std::uint8_t recombine,
                                 const std::vector<MutationEntry>& mutations, cRandomSource& rng) const
{
    // One flip list per autosome pair. The sex pair is copied, never mutated,
    // so entries for it (and for chromosomes outside the genome) are dropped
    // here and cost no draws.
    std::array<GeneFlipList, kAutosomePairs> flips;
    for (const MutationEntry& m : mutations) {
        if (m.chromosome >= 0 && m.chromosome < kAutosomePairs) {
            flips[m.chromosome].push_back(GeneFlipEntry{m.locus_a, m.locus_b, m.percent});
        }
    }

    // Each pair's gametes are drawn before the child's pair is written, so the
    // child may be one of the parents.
    const bool cross = recombine != 0;
    for (int i = 0; i < kAutosomePairs; ++i) {
        const cChromosome<16> fromSecond = second.m_autosomes[i].MakeGamete(cross, flips[i], rng);
        const cChromosome<16> fromFirst = m_autosomes[i].MakeGamete(cross, flips[i], rng);
        child.m_autosomes[i].Strand(0) = fromFirst;
        child.m_autosomes[i].Strand(1) = fromSecond;
    }

    // The sex pair comes whole from the second parent; an XX child draws new
    // X-inactivation entries rather than inheriting the parent's.
    std::unique_ptr<cDragonSexChromosome> sex;
    if (second.IsXX()) {
        sex = std::make_unique<cDragonSexChromosomeXX>(rng);
    } else {
        sex = std::make_unique<cDragonSexChromosomeXY>();
    }
    if (second.m_sex != nullptr) {
        sex->CopyStrands(*second.m_sex);
    }
    child.m_sex = std::move(sex);
    return child;
}

bool cDragonGenes::Breed(const cDragonGenes& second, DnaRecord& out, std::uint8_t recombine,
                         const std::vector<MutationEntry>& mutations, cRandomSource& rng) const
{
    cDragonGenes child;
    Mate(child, second, recombine, mutations, rng);
    return child.GetDragonGenome(out);
}

bool IsInjectionEntryInGenome(const InjectionEntry& entry)
{
    constexpr std::uint16_t kLoci = 16;
    auto isAutosome = [](std::int16_t c) { return c >= 0 && c < cDragonGenes::kAutosomePairs; };
    return isAutosome(entry.donor_chromosome) && isAutosome(entry.target_chromosome) &&
           isAutosome(entry.cleared_chromosome) && entry.donor_locus < kLoci && entry.target_locus < kLoci &&
           entry.cleared_locus < kLoci;
}

bool MakeInjectionGenome(const DnaRecord& target, const DnaRecord& donor, const std::vector<InjectionEntry>& entries,
                         DnaRecord& out, cRandomSource& rng)
{
    cDragonGenes targetGenes;
    cDragonGenes donorGenes;
    targetGenes.SetDragonGenome(target, rng);
    donorGenes.SetDragonGenome(donor, rng);

    for (const InjectionEntry& e : entries) {
        if (!IsInjectionEntryInGenome(e)) {
            return false;
        }
        const std::uint8_t a = donorGenes.GetGene(e.donor_chromosome, 0, e.donor_locus);
        const std::uint8_t b = donorGenes.GetGene(e.donor_chromosome, 1, e.donor_locus);
        if (!targetGenes.SetGene(e.target_chromosome, 0, e.target_locus, a) ||
            !targetGenes.SetGene(e.target_chromosome, 1, e.target_locus, b) ||
            !targetGenes.SetGene(e.cleared_chromosome, 0, e.cleared_locus, 0) ||
            !targetGenes.SetGene(e.cleared_chromosome, 1, e.cleared_locus, 0)) {
            return false;
        }
    }
    return targetGenes.GetDragonGenome(out);
}

} // namespace Lumra
