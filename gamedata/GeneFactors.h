#pragma once

#include "gamedata/DnaRecord.h"
#include "gamedata/PetGeneticsRecords.h"
#include "framework/GameRandom.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace Lumra {

class cDragonGenes;

// Genotype of a locus from its alleles a (strand 0) and b (strand 1).
enum class eGenotype { HomozygousDominant, Heterozygous, HomozygousRecessive };
eGenotype GetGenotype(std::uint8_t a, std::uint8_t b);
inline bool IsHomozygousDominant(std::uint8_t a, std::uint8_t b)
{
    return a == 1 && b == 1;
}

// The base stats that genes scale.
struct GeneScaledStats {
    std::int32_t hp = 0;
    std::int32_t mp = 0;
    std::int32_t striking_power = 0;
    std::int32_t defensive_power = 0;
    std::int32_t agility = 0;

    bool operator==(const GeneScaledStats&) const = default;
};

// 1 plus the factor of every normal entry's genotype, plus the factor of every
// injection entry whose condition locus holds 0 on both strands. Factors add up.
float GeneStatMultiplier(const cDragonGenes& genes, const std::vector<GeneFactorEntry>& normal,
                         const std::vector<InjectionFactorEntry>& injection);

// The multiplier of a genome; false when it cannot be unpacked (an XX genome
// draws 32 times).
bool GenomeStatMultiplier(const DnaRecord& genome, const std::vector<GeneFactorEntry>& normal,
                          const std::vector<InjectionFactorEntry>& injection, cRandomSource& rng, float& m);
// floor(value * m + 0.5) in single precision, saturating at the type's ends.
std::int32_t ScaleStat(std::int32_t value, float m);

// Each of the five stats of `stats` (a GeneScaledStats, or a record with the
// same fields) becomes ScaleStat(value, m). False, stats untouched, when the
// genome cannot be unpacked.
template <typename Stats>
bool ApplyDragonDNAForStatUp(Stats& stats, const DnaRecord& genome, const std::vector<GeneFactorEntry>& normal,
                             const std::vector<InjectionFactorEntry>& injection, cRandomSource& rng = GameRandom())
{
    float m = 1.0f;
    if (!GenomeStatMultiplier(genome, normal, injection, rng, m)) {
        return false;
    }
    for (std::int32_t* v : {&stats.hp, &stats.mp, &stats.striking_power, &stats.defensive_power, &stats.agility}) {
        *v = ScaleStat(*v, m);
    }
    return true;
}

// The factor and mark of the first normal entry at the locus, else of the first
// injection entry there, for the genotype of the alleles; both 0 when none. Always true.
bool GetGeneFactor(const std::vector<GeneFactorEntry>& normal, const std::vector<InjectionFactorEntry>& injection,
                   std::int32_t chromosome, std::uint32_t locus, std::uint8_t a, std::uint8_t b, std::uint8_t& mark,
                   float& factor);

// One genotype line per gene-help entry, in order: the dominant symbol twice,
// dominant then recessive, or the recessive symbol twice. An entry whose locus
// is the target of an injection (the first one) whose cleared locus holds a 1
// gets no line. False when the genome cannot be unpacked.
bool BuildGeneHelpLines(const std::vector<GeneHelpEntry>& help, const std::vector<InjectionEntry>& injections,
                        const DnaRecord& genome, std::vector<std::u16string>& lines, cRandomSource& rng = GameRandom());
std::u16string GenotypeLine(const GeneHelpEntry& entry, std::uint8_t a, std::uint8_t b);

} // namespace Lumra
