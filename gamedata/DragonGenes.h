#pragma once

#include "gamedata/Chromosome.h"
#include "gamedata/DnaRecord.h"
#include "gamedata/PetGeneticsRecords.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Lumra {

// A dragon's genome in working form: 22 autosome pairs (chromosomes 0..21)
// and one sex chromosome pair (chromosome kSexChromosome), XY or XX.
class cDragonGenes : public cRoot {
public:
    static constexpr int kAutosomePairs = 22;
    static constexpr std::int32_t kSexChromosome = 0x0FFFFFFF;

    // Every locus 0, with an XY pair.
    cDragonGenes();
    ~cDragonGenes() override;
    cDragonGenes(const cDragonGenes&) = delete;
    cDragonGenes& operator=(const cDragonGenes&) = delete;

    // Strand 0 names strand 0, anything else strand 1. A locus outside its
    // strand writes nothing and returns false; an unknown chromosome returns false.
    bool SetGene(std::int32_t chromosome, std::int32_t strand, std::uint32_t locus, std::uint8_t value);
    // The expressed allele; an unknown chromosome or a locus outside its strand reads 0.
    std::uint8_t GetGene(std::int32_t chromosome, std::int32_t strand, std::uint32_t locus) const;

    // Replaces the whole genome. An XX record makes a new XX pair, whose
    // construction draws its 16 X-inactivation entries (32 draws) before the
    // record's entries replace them.
    bool SetDragonGenome(const DnaRecord& record, cRandomSource& rng = GameRandom());
    bool GetDragonGenome(DnaRecord& record) const;

    // Builds `child` from this genome (first parent) and `second`: strand 0 of
    // every autosome pair from this one's gamete, strand 1 from the second's;
    // the sex pair is copied from the second parent. Returns the child.
    cDragonGenes& Mate(cDragonGenes& child, const cDragonGenes& second, std::uint8_t recombine,
                       const std::vector<MutationEntry>& mutations, cRandomSource& rng = GameRandom()) const;
    // Mate into a temporary genome and pack the child into `out`.
    bool Breed(const cDragonGenes& second, DnaRecord& out, std::uint8_t recombine,
               const std::vector<MutationEntry>& mutations, cRandomSource& rng = GameRandom()) const;

    bool IsXX() const { return m_sex != nullptr && m_sex->IsXX(); }
    const cAutosome& GetAutosome(int index) const { return m_autosomes[index]; }
    const cDragonSexChromosome& GetSexChromosome() const { return *m_sex; }
    cDragonSexChromosome& GetSexChromosome() { return *m_sex; }

private:
    std::array<cAutosome, kAutosomePairs> m_autosomes;
    std::unique_ptr<cDragonSexChromosome> m_sex;
};

// The genome of a DNA injection: the target's genome with, for each entry in
// order, the donor's two alleles at (donor chromosome, donor locus) copied to
// (target chromosome, target locus) and both alleles at (cleared chromosome,
// cleared locus) set to 0. An entry naming a chromosome outside 0..21 or a
// locus outside its strand fails the whole call: the caller charges for every
// entry, so none may be dropped. Unpacks the target first, then the donor (an
// XX genome draws 32 times).
// Whether every chromosome and locus the entry names is one of the autosomes'.
bool IsInjectionEntryInGenome(const InjectionEntry& entry);
bool MakeInjectionGenome(const DnaRecord& target, const DnaRecord& donor, const std::vector<InjectionEntry>& entries,
                         DnaRecord& out, cRandomSource& rng = GameRandom());

} // namespace Lumra
