#include "gamedata/CommonUserData.h"

#include "gamedata/InjectionEntry.h"

namespace Lumra {

namespace {
constexpr int kAutosomes = DnaRecord::kAutosomes;
constexpr std::uint32_t kLoci = 16;

// One allele of an autosome pair: strand 0 in bits 16..31, strand 1 in bits 0..15.
std::uint8_t ReadAllele(const DnaRecord& dna, int chromosome, int strand, std::uint32_t locus)
{
    if (chromosome < 0 || chromosome >= kAutosomes || locus >= kLoci) {
        return 0;
    }
    const std::uint32_t bit = strand == 0 ? 16 + locus : locus;
    return static_cast<std::uint8_t>((dna.cms[chromosome] >> bit) & 1u);
}

// False only for a chromosome that is not an autosome; a locus beyond the
// strand sets nothing but is not an error.
bool WriteAllele(DnaRecord& dna, int chromosome, int strand, std::uint32_t locus, std::uint8_t value)
{
    if (chromosome < 0 || chromosome >= kAutosomes) {
        return false;
    }
    if (locus >= kLoci) {
        return true;
    }
    const std::uint32_t mask = 1u << (strand == 0 ? 16 + locus : locus);
    dna.cms[chromosome] = value != 0 ? (dna.cms[chromosome] | mask) : (dna.cms[chromosome] & ~mask);
    return true;
}
} // namespace

// Injection edits autosome pairs only, whose stored words hold every allele,
// so the edit is made on the records directly. The sex pair is carried over
// as stored; repacking it through the genome object (expression of inactivated
// X loci, and that object's draws) is left to the genetics code.
bool cCommonUserData::GetInjectionGenome(std::uint32_t targetId, std::uint32_t donorId,
                                         const std::vector<InjectionEntry>& entries, DnaRecord& out)
{
    const DragonInfo* target = DragonByIdx(targetId);
    const DragonInfo* donor = DragonByIdx(donorId);
    if (target == nullptr || donor == nullptr) {
        return false;
    }
    DnaRecord dna = target->genome;
    for (const InjectionEntry& e : entries) {
        const std::uint8_t a0 = ReadAllele(donor->genome, e.donor_chromosome, 0, e.donor_locus);
        const std::uint8_t a1 = ReadAllele(donor->genome, e.donor_chromosome, 1, e.donor_locus);
        if (!WriteAllele(dna, e.target_chromosome, 0, e.target_locus, a0) ||
            !WriteAllele(dna, e.target_chromosome, 1, e.target_locus, a1) ||
            !WriteAllele(dna, e.cleared_chromosome, 0, e.cleared_locus, 0) ||
            !WriteAllele(dna, e.cleared_chromosome, 1, e.cleared_locus, 0)) {
            return false;
        }
    }
    out = dna;
    return true;
}

} // namespace Lumra
