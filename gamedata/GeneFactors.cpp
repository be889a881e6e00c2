/*
 * Turns pairs of alleles into genotypes, and genotypes into stat multipliers, marks and display
 * lines. GetGenotype is the one classification shared by the factor lookups and the text lines, so
 * a change to it moves both together. The genome paths first unpack a DnaRecord into a local
 * cDragonGenes and stop with false if that fails; the genes are read only afterwards. Unpacking
 * takes the caller's random source, so a call may advance its sequence.
 */
#include "gamedata/GeneFactors.h"

#include "gamedata/DragonGenes.h"

#include <cmath>
#include <limits>

namespace Lumra {

namespace {

struct FactorAndMark {
    float factor;
    std::uint8_t mark;
};

// Factor and mark are picked together so that they describe the same genotype.
FactorAndMark ForGenotype(const GeneFactorEntry& e, std::uint8_t a, std::uint8_t b)
{
    switch (GetGenotype(a, b)) {
    case eGenotype::HomozygousDominant:
        return {e.dominant_factor, e.dominant_mark};
    case eGenotype::HomozygousRecessive:
        return {e.recessive_factor, e.recessive_mark};
    case eGenotype::Heterozygous:
        break;
    }
    // The heterozygous case breaks out to this return, which also gives the function a result for
    // a value outside the enumerators.
    return {e.hetero_factor, e.hetero_mark};
}

// Also accepts an InjectionFactorEntry through its GeneFactorEntry base; the injection condition
// is not looked at here, so callers must test it first.
float FactorAt(const cDragonGenes& genes, const GeneFactorEntry& e)
{
    return ForGenotype(e, genes.GetGene(e.chromosome, 0, e.locus), genes.GetGene(e.chromosome, 1, e.locus)).factor;
}

} // namespace

eGenotype GetGenotype(std::uint8_t a, std::uint8_t b)
{
    if (a == 1 && b == 1) {
        return eGenotype::HomozygousDominant;
    }
    // Reached only when the pair is not 1/1, so 0/0 counts as recessive, and so does any other
    // equal pair, such as 2/2. Unequal pairs are heterozygous in either order.
    if (a == b) {
        return eGenotype::HomozygousRecessive;
    }
    return eGenotype::Heterozygous;
}

float GeneStatMultiplier(const cDragonGenes& genes, const std::vector<GeneFactorEntry>& normal,
                         const std::vector<InjectionFactorEntry>& injection)
{
    float m = 1.0f;
    for (const GeneFactorEntry& e : normal) {
        // Factors are summed, not compounded: 0.1 and 0.05 give 1.15, not 1.155. Entries repeated
        // for one locus each add their factor.
        m += FactorAt(genes, e);
    }
    for (const InjectionFactorEntry& e : injection) {
        // The condition locus decides whether the entry counts; the factor itself comes from the
        // entry's own locus.
        if (genes.GetGene(e.condition_chromosome, 0, e.condition_locus) == 0 &&
            genes.GetGene(e.condition_chromosome, 1, e.condition_locus) == 0) {
            m += FactorAt(genes, e);
        }
    }
    return m;
}

std::int32_t ScaleStat(std::int32_t value, float m)
{
    // Adding 0.5 before floor rounds halves upward, for negatives too: 5 * 0.5 gives 3, while -5 *
    // 0.5 gives -2. Single precision cannot hold every integer above 16777216, so very large stats
    // may shift slightly even with m at 1.
    const float scaled = std::floor(static_cast<float>(value) * m + 0.5f);
    // Out-of-range results saturate rather than overflow the conversion.
    if (!(scaled > static_cast<float>(std::numeric_limits<std::int32_t>::min()))) {
        return std::numeric_limits<std::int32_t>::min();
    }
    // The int32 maximum rounds up to 2147483648 as a float, which no longer fits the type, so
    // equality must saturate as well.
    if (scaled >= static_cast<float>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(scaled);
}

bool GenomeStatMultiplier(const DnaRecord& genome, const std::vector<GeneFactorEntry>& normal,
                          const std::vector<InjectionFactorEntry>& injection, cRandomSource& rng, float& m)
{
    cDragonGenes genes;
    // On failure m is left as the caller had it.
    if (!genes.SetDragonGenome(genome, rng)) {
        return false;
    }
    m = GeneStatMultiplier(genes, normal, injection);
    return true;
}

bool GetGeneFactor(const std::vector<GeneFactorEntry>& normal, const std::vector<InjectionFactorEntry>& injection,
                   std::int32_t chromosome, std::uint32_t locus, std::uint8_t a, std::uint8_t b, std::uint8_t& mark,
                   float& factor)
{
    // Both outputs are reset first, so a locus without an entry reports 0 and the caller never
    // sees stale values.
    mark = 0;
    factor = 0.0f;
    const GeneFactorEntry* found = nullptr;
    for (const GeneFactorEntry& e : normal) {
        if (e.chromosome == chromosome && e.locus == locus) {
            found = &e;
            break;
        }
    }
    // Normal entries take precedence. Unlike GeneStatMultiplier, this uses only the first match
    // and ignores the injection's condition, so the factor reported can differ from what the
    // multiplier adds.
    if (found == nullptr) {
        for (const InjectionFactorEntry& e : injection) {
            if (e.chromosome == chromosome && e.locus == locus) {
                found = &e;
                break;
            }
        }
    }
    if (found != nullptr) {
        const FactorAndMark fm = ForGenotype(*found, a, b);
        mark = fm.mark;
        factor = fm.factor;
    }
    return true;
}

// With symbols A and a, 1/1 gives AA, 0/0 gives aa, and both 1/0 and 0/1 give Aa: the strand order
// is not shown.
std::u16string GenotypeLine(const GeneHelpEntry& entry, std::uint8_t a, std::uint8_t b)
{
    switch (GetGenotype(a, b)) {
    case eGenotype::HomozygousDominant:
        return entry.dominant_symbol + entry.dominant_symbol;
    case eGenotype::HomozygousRecessive:
        return entry.recessive_symbol + entry.recessive_symbol;
    case eGenotype::Heterozygous:
        break;
    }
    return entry.dominant_symbol + entry.recessive_symbol;
}

bool BuildGeneHelpLines(const std::vector<GeneHelpEntry>& help, const std::vector<InjectionEntry>& injections,
                        const DnaRecord& genome, std::vector<std::u16string>& lines, cRandomSource& rng)
{
    // Cleared before unpacking, so a false result leaves no lines from an earlier call.
    lines.clear();
    cDragonGenes genes;
    if (!genes.SetDragonGenome(genome, rng)) {
        return false;
    }
    for (const GeneHelpEntry& entry : help) {
        // A locus that an injection targets is shown only while the first such
        // injection's cleared locus carries no 1.
        const InjectionEntry* injection = nullptr;
        for (const InjectionEntry& inj : injections) {
            if (inj.target_chromosome == entry.chromosome && inj.target_locus == entry.locus) {
                injection = &inj;
                break;
            }
        }
        if (injection != nullptr && (genes.GetGene(injection->cleared_chromosome, 0, injection->cleared_locus) == 1 ||
                                     genes.GetGene(injection->cleared_chromosome, 1, injection->cleared_locus) == 1)) {
            // Skipped entries leave no blank line, so lines can be shorter than help and an index
            // into one does not carry over to the other.
            continue;
        }
        lines.push_back(GenotypeLine(entry, genes.GetGene(entry.chromosome, 0, entry.locus),
                                     genes.GetGene(entry.chromosome, 1, entry.locus)));
    }
    return true;
}

} // namespace Lumra
