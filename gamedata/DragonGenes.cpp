/*
 * Converts a genome between the packed DnaRecord and chromosome objects, and routes single-gene
 * access to the right pair. Chromosomes 0 to 21 index m_autosomes, while kSexChromosome goes to
 * m_sex, whose concrete class decides between XY and XX. SetDragonGenome picks that class from the
 * record before unpacking into it, and GetDragonGenome asks it back through IsXX.
 */
#include "gamedata/DragonGenes.h"

namespace Lumra {

cDragonGenes::cDragonGenes() : m_sex(std::make_unique<cDragonSexChromosomeXY>()) {}

cDragonGenes::~cDragonGenes() = default;

bool cDragonGenes::SetGene(std::int32_t chromosome, std::int32_t strand, std::uint32_t locus, std::uint8_t value)
{
    if (chromosome >= 0 && chromosome < kAutosomePairs) {
        return m_autosomes[chromosome].SetLocus(strand, locus, value);
    }
    if (chromosome == kSexChromosome && m_sex != nullptr) {
        return m_sex->SetGene(strand, locus, value);
    }
    return false;
}

std::uint8_t cDragonGenes::GetGene(std::int32_t chromosome, std::int32_t strand, std::uint32_t locus) const
{
    if (chromosome >= 0 && chromosome < kAutosomePairs) {
        return m_autosomes[chromosome].GetLocus(strand, locus);
    }
    if (chromosome == kSexChromosome && m_sex != nullptr) {
        return m_sex->GetGene(strand, locus);
    }
    return 0;
}

bool cDragonGenes::SetDragonGenome(const DnaRecord& record, cRandomSource& rng)
{
    for (int k = 0; k < kAutosomePairs; ++k) {
        m_autosomes[k].Unpack(record.cms[k]);
    }
    // Any nonzero kind byte means XY.
    m_sex.reset();
    if (record.types_of_sex_cms != 0) {
        m_sex = std::make_unique<cDragonSexChromosomeXY>();
    } else {
        m_sex = std::make_unique<cDragonSexChromosomeXX>(rng);
    }
    m_sex->Unpack(record.sex_cms);
    if (m_sex->IsXX()) {
        std::vector<XInactivationEntry> entries(DnaRecord::kXirCount);
        for (int j = 0; j < DnaRecord::kXirCount; ++j) {
            // Bit j belongs to entry j: an info value of 5 sets the flags of entries 0 and 2 and
            // clears the other 14.
            entries[j].flag = static_cast<std::uint8_t>((record.x_inactivation_info >> j) & 1u);
            entries[j].ratio = record.xir[j];
        }
        if (!m_sex->SetXInactivation(entries)) {
            return false;
        }
    }
    return true;
}

bool cDragonGenes::GetDragonGenome(DnaRecord& record) const
{
    if (m_sex == nullptr) {
        return false;
    }
    // Starting from an empty record leaves the X-inactivation fields 0 for an XY genome and gives
    // the bitwise ORs below a zero to build on.
    record = DnaRecord{};
    for (int k = 0; k < kAutosomePairs; ++k) {
        m_autosomes[k].Pack(record.cms[k]);
    }
    m_sex->Pack(record.sex_cms);
    // XY is written as 1 whatever nonzero byte was read, so a record that came in with 7 does not
    // compare equal after a round trip.
    record.types_of_sex_cms = m_sex->IsXX() ? 0 : 1;
    if (m_sex->IsXX()) {
        std::vector<XInactivationEntry> entries;
        m_sex->GetXInactivation(entries);
        if (entries.size() < static_cast<std::size_t>(DnaRecord::kXirCount)) {
            return false;
        }
        for (int j = 0; j < DnaRecord::kXirCount; ++j) {
            if (entries[j].flag != 0) {
                record.x_inactivation_info = static_cast<std::uint16_t>(record.x_inactivation_info | (1u << j));
            }
            record.xir[j] = entries[j].ratio;
        }
    }
    return true;
}

} // namespace Lumra
