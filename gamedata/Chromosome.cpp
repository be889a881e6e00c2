/*
 * Holds the genes of autosome and sex chromosome pairs, packs them into record words and draws
 * gametes from them. MakeGamete copies both strands, exchanges loci by crossover, applies
 * mutations, and then lets one last draw choose a strand, so the parent pair is never changed. The
 * sex pair's base class runs that sequence and leaves Crossover and MutateOrInject to the XY and
 * XX classes. Randomness comes from the caller's cRandomSource, so the number and order of draws
 * are part of the result: adding, dropping or moving one changes every later outcome from the same
 * source.
 */
#include "gamedata/Chromosome.h"

#include <utility>

namespace Lumra {

namespace {

// One draw per locus: a crossover point falls before the locus with a chance
// of 1 in 1000, and every locus from there on is exchanged until the next one.
bool StepCrossed(bool crossed, cRandomSource& rng)
{
    // Toggles rather than sets: with hits at loci 5 and 9, loci 5 to 8 are exchanged and those
    // from 9 on are not.
    return rng.Next() % 1000 == 0 ? !crossed : crossed;
}

// Uses one draw even when the percentage settles the answer. A percent of 25 hits on remainders 0
// to 24; 100 hits on all of them.
bool PercentHit(cRandomSource& rng, int percent)
{
    return rng.Next() % 100 < percent;
}

void FlipAt(std::vector<std::uint8_t>& loci, std::size_t locus)
{
    // The strands of an XY pair differ in length, so a locus such as 13 exists on the X but not on
    // the Y; there the flip is dropped.
    if (locus < loci.size()) {
        loci[locus] = FlipAllele(loci[locus]);
    }
}

} // namespace

// ---- autosome pair ----

template <int N> bool cHomoChromosome<N>::SetLocus(int strand, std::uint32_t locus, std::uint8_t value)
{
    if (locus >= static_cast<std::uint32_t>(N)) {
        return false;
    }
    // The byte is stored as given, but Pack keeps only its lowest bit, so alleles should be 0 or 1
    // to survive a round trip.
    Strand(strand).loci[locus] = value;
    return true;
}

template <int N> std::uint8_t cHomoChromosome<N>::GetLocus(int strand, std::uint32_t locus) const
{
    return locus < static_cast<std::uint32_t>(N) ? Strand(strand).loci[locus] : 0;
}

template <int N> bool cHomoChromosome<N>::Unpack(std::uint32_t word)
{
    static_assert(N <= 16, "a record word holds 16 loci per strand");
    for (int i = 0; i < N; ++i) {
        // For example, word 0x00010002 sets locus 0 on strand 0 (bit 16) and locus 1 on strand 1
        // (bit 1), and clears the rest. Every word is accepted.
        m_strand0.loci[i] = static_cast<std::uint8_t>((word >> (16 + i)) & 1u);
        m_strand1.loci[i] = static_cast<std::uint8_t>((word >> i) & 1u);
    }
    return true;
}

template <int N> bool cHomoChromosome<N>::Pack(std::uint32_t& word) const
{
    word = 0;
    for (int i = 0; i < N; ++i) {
        word |= std::uint32_t(m_strand0.loci[i] & 1u) << (16 + i);
        word |= std::uint32_t(m_strand1.loci[i] & 1u) << i;
    }
    return true;
}

template <int N>
cChromosome<N> cHomoChromosome<N>::MakeGamete(bool recombine, const GeneFlipList& flips, cRandomSource& rng) const
{
    cChromosome<N> s0 = m_strand0;
    cChromosome<N> s1 = m_strand1;
    if (recombine) {
        bool crossed = false;
        for (int i = 0; i < N; ++i) {
            crossed = StepCrossed(crossed, rng);
            if (crossed) {
                std::swap(s0.loci[i], s1.loci[i]);
            }
        }
        // Two draws per entry whatever its loci.
        for (const GeneFlipEntry& e : flips) {
            // The draw stands before the range test so that an entry with a locus out of range
            // still uses it up. Flips follow the crossover, so they strike the recombined strands.
            // With 16 loci and 2 entries a gamete takes 16 + 4 + 1 = 21 draws; without
            // recombination it takes 1.
            if (PercentHit(rng, e.percent) && e.locus_a < N) {
                s0.loci[e.locus_a] = FlipAllele(s0.loci[e.locus_a]);
            }
            if (PercentHit(rng, e.percent) && e.locus_b < N) {
                s1.loci[e.locus_b] = FlipAllele(s1.loci[e.locus_b]);
            }
        }
    }
    return rng.Next() % 2 == 0 ? s1 : s0;
}

// ---- sex chromosome pair ----

template <int X, int Y, int P>
cSexChromosome<X, Y, P>::cSexChromosome(std::uint8_t kind0, std::size_t loci0, std::uint8_t kind1, std::size_t loci1)
{
    m_strand0.kind = kind0;
    m_strand0.loci.assign(loci0, 0);
    m_strand1.kind = kind1;
    m_strand1.loci.assign(loci1, 0);
}

// Pure virtual in the class, yet a body is still required because the derived destructors call it.
template <int X, int Y, int P> cSexChromosome<X, Y, P>::~cSexChromosome() = default;

// Reads the stored byte, bypassing any X inactivation that an overridden GetGene applies. The
// bound is the strand's actual length, since SetStrands can replace the vector.
template <int X, int Y, int P> std::uint8_t cSexChromosome<X, Y, P>::RawGene(int strand, std::uint32_t locus) const
{
    const SexStrand& s = Strand(strand);
    return locus < s.loci.size() ? s.loci[locus] : 0;
}

template <int X, int Y, int P>
bool cSexChromosome<X, Y, P>::SetGene(int strand, std::uint32_t locus, std::uint8_t value)
{
    SexStrand& s = strand == 0 ? m_strand0 : m_strand1;
    if (locus >= s.loci.size()) {
        return false;
    }
    s.loci[locus] = value;
    return true;
}

template <int X, int Y, int P> std::uint8_t cSexChromosome<X, Y, P>::GetGene(int strand, std::uint32_t locus) const
{
    return RawGene(strand, locus);
}

template <int X, int Y, int P> bool cSexChromosome<X, Y, P>::SetStrands(const SexStrand& first, const SexStrand& second)
{
    // The kinds of the pair stay; a first strand of the other kind goes to strand 1.
    if (first.kind != m_strand0.kind) {
        // Only loci move, never kinds: an XY pair given Y first and X second still ends with the X
        // loci in strand 0.
        m_strand1.loci = first.loci;
        m_strand0.loci = second.loci;
    } else {
        m_strand0.loci = first.loci;
        m_strand1.loci = second.loci;
    }
    return true;
}

// A pair without inactivation accepts any list and stores nothing; GetXInactivation then reports
// an empty one. XY pairs use both as they stand.
template <int X, int Y, int P> bool cSexChromosome<X, Y, P>::SetXInactivation(const std::vector<XInactivationEntry>&)
{
    return true;
}

template <int X, int Y, int P>
void cSexChromosome<X, Y, P>::GetXInactivation(std::vector<XInactivationEntry>& out) const
{
    out.clear();
}

template <int X, int Y, int P>
SexStrand cSexChromosome<X, Y, P>::MakeGamete(bool recombine, const GeneFlipList* flips, cRandomSource& rng) const
{
    SexStrandPair pair;
    if (recombine) {
        pair = Crossover(rng);
        // A null list and an empty one differ: null gives each allele its own small chance to
        // flip, while an empty list flips nothing.
        MutateOrInject(pair, flips, rng);
    } else {
        pair.first = m_strand0;
        pair.second = m_strand1;
    }
    // An even draw passes on strand 1, which in an XY pair is the Y. The kind travels with the
    // strand, as crossover swaps locus bytes only.
    return rng.Next() % 2 == 0 ? pair.second : pair.first;
}

template <int X, int Y, int P> bool cSexChromosome<X, Y, P>::Unpack(std::uint32_t word)
{
    // Bits 28 to 31 are not read, and an X in strand 1 keeps its bytes at loci 12 to 15, which
    // have no bit in the word.
    for (std::uint32_t i = 0; i < 12; ++i) {
        SetGene(1, i, static_cast<std::uint8_t>((word >> i) & 1u));
    }
    for (std::uint32_t i = 0; i < 16; ++i) {
        SetGene(0, i, static_cast<std::uint8_t>((word >> (12 + i)) & 1u));
    }
    return true;
}

template <int X, int Y, int P> bool cSexChromosome<X, Y, P>::Pack(std::uint32_t& word) const
{
    word = 0;
    for (std::uint32_t i = 0; i < 12; ++i) {
        // GetGene is virtual, so an inactivated locus of an XX pair packs the same bit twice: at
        // locus 5, with the flag 1 and strand 0 holding 1, bits 5 and 17 are both set whatever
        // strand 1 holds.
        word |= std::uint32_t(GetGene(1, i) & 1u) << i;
    }
    for (std::uint32_t i = 0; i < 16; ++i) {
        word |= std::uint32_t(GetGene(0, i) & 1u) << (12 + i);
    }
    return true;
}

// An XX pair's inactivation list is not copied; carrying it over takes GetXInactivation and
// SetXInactivation.
template <int X, int Y, int P> void cSexChromosome<X, Y, P>::CopyStrands(const cSexChromosome& from)
{
    m_strand0 = from.m_strand0;
    m_strand1 = from.m_strand1;
}

template <int X, int Y, int P>
void cSexChromosome<X, Y, P>::FlipPair(SexStrandPair& pair, const GeneFlipList* flips, cRandomSource& rng) const
{
    if (flips != nullptr) {
        for (const GeneFlipEntry& e : *flips) {
            if (PercentHit(rng, e.percent)) {
                FlipAt(pair.first.loci, e.locus_a);
            }
            if (PercentHit(rng, e.percent)) {
                FlipAt(pair.second.loci, e.locus_b);
            }
        }
        // A given list replaces the background mutation below instead of adding to it.
        return;
    }
    for (SexStrand* s : {&pair.first, &pair.second}) {
        for (std::uint8_t& allele : s->loci) {
            if (rng.Next() % 1000 == 0) {
                allele = FlipAllele(allele);
            }
        }
    }
}

// ---- X with Y ----

template <int X, int Y, int P>
cSexChromosomeXY<X, Y, P>::cSexChromosomeXY() : cSexChromosome<X, Y, P>(kXStrand, X, kYStrand, Y)
{
}

template <int X, int Y, int P> SexStrandPair cSexChromosomeXY<X, Y, P>::Crossover(cRandomSource& rng) const
{
    // The `this->` is needed because the members live in a base class that depends on the template
    // parameters.
    SexStrandPair pair{this->m_strand0, this->m_strand1};
    std::vector<std::uint8_t>& x = pair.first.loci;
    std::vector<std::uint8_t>& y = pair.second.loci;
    // Only the pseudo-autosomal ends recombine: the first P loci of both, then
    // the last P loci paired from the ends inwards.
    bool crossed = false;
    for (std::size_t i = 0; i < static_cast<std::size_t>(P); ++i) {
        crossed = StepCrossed(crossed, rng);
        if (crossed && i < x.size() && i < y.size()) {
            std::swap(x[i], y[i]);
        }
    }
    // The far end starts uncrossed, whatever state the near end finished in.
    crossed = false;
    for (std::size_t k = 0; k < static_cast<std::size_t>(P); ++k) {
        crossed = StepCrossed(crossed, rng);
        if (crossed && k < x.size() && k < y.size()) {
            // With 16 and 12 loci and P = 3, X15 pairs with Y11, X14 with Y10 and X13 with Y9. A
            // crossover at k = 1 swaps the last two pairs and leaves X15 and Y11 alone.
            std::swap(x[x.size() - 1 - k], y[y.size() - 1 - k]);
        }
    }
    return pair;
}

template <int X, int Y, int P>
void cSexChromosomeXY<X, Y, P>::MutateOrInject(SexStrandPair& pair, const GeneFlipList* flips, cRandomSource& rng) const
{
    this->FlipPair(pair, flips, rng);
}

// ---- X with X ----

template <int X, int Y, int P>
cSexChromosomeXX<X, Y, P>::cSexChromosomeXX(cRandomSource& rng)
    : cSexChromosome<X, Y, P>(kXStrand, X, kXStrand, X), m_inactivation(X)
{
    for (XInactivationEntry& e : m_inactivation) {
        e.flag = rng.Next() % 2 == 1 ? 1 : 0;
        // Gives 0.000 to 1.000 in steps of 0.001. Remainders 701 to 1000 exceed the 0.7 threshold
        // in GetGene, which is 300 of 1001.
        e.ratio = static_cast<float>(rng.Next() % 1001) / 1000.0f;
    }
}

template <int X, int Y, int P> std::uint8_t cSexChromosomeXX<X, Y, P>::GetGene(int strand, std::uint32_t locus) const
{
    if (locus >= static_cast<std::uint32_t>(X)) {
        return 0;
    }
    // With X = 16 and P = 3, loci 0 to 2 and 13 to 15 escape, and the list governs loci 3 to 12
    // only.
    const bool escapes = locus < static_cast<std::uint32_t>(P) || locus > static_cast<std::uint32_t>(X - 1 - P);
    if (!escapes && locus < m_inactivation.size()) {
        const XInactivationEntry& e = m_inactivation[locus];
        if (e.ratio > 0.7f) {
            return this->RawGene(e.flag == 1 ? 0 : 1, locus);
        }
    }
    return this->RawGene(strand, locus);
}

template <int X, int Y, int P>
bool cSexChromosomeXX<X, Y, P>::SetXInactivation(const std::vector<XInactivationEntry>& entries)
{
    // The exact length keeps entry j matched to locus j.
    if (entries.size() != static_cast<std::size_t>(X)) {
        return false;
    }
    m_inactivation = entries;
    return true;
}

template <int X, int Y, int P>
void cSexChromosomeXX<X, Y, P>::GetXInactivation(std::vector<XInactivationEntry>& out) const
{
    out = m_inactivation;
}

// The whole length recombines here, unlike in an XY pair. It works on the stored bytes, so
// inactivation has no effect on what a gamete inherits.
template <int X, int Y, int P> SexStrandPair cSexChromosomeXX<X, Y, P>::Crossover(cRandomSource& rng) const
{
    SexStrandPair pair{this->m_strand0, this->m_strand1};
    bool crossed = false;
    for (std::size_t i = 0; i < static_cast<std::size_t>(X); ++i) {
        crossed = StepCrossed(crossed, rng);
        if (crossed && i < pair.first.loci.size() && i < pair.second.loci.size()) {
            std::swap(pair.first.loci[i], pair.second.loci[i]);
        }
    }
    return pair;
}

template <int X, int Y, int P>
void cSexChromosomeXX<X, Y, P>::MutateOrInject(SexStrandPair& pair, const GeneFlipList* flips, cRandomSource& rng) const
{
    this->FlipPair(pair, flips, rng);
}

// The member templates are defined in this .cpp, so other sources can link only against the shapes
// instantiated here. A new shape needs a line here and its `extern template` in the header.
template class cChromosome<16>;
template class cHomoChromosome<16>;
template class cSexChromosome<16, 12, 3>;
template class cSexChromosomeXY<16, 12, 3>;
template class cSexChromosomeXX<16, 12, 3>;

} // namespace Lumra
