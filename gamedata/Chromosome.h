#pragma once

#include "framework/GameRandom.h"
#include "framework/Root.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Lumra {

// One entry of an XX pair's X-inactivation list; entry j governs sex locus j.
struct XInactivationEntry {
    std::uint8_t flag = 0;
    float ratio = 0.0f;

    bool operator==(const XInactivationEntry&) const = default;
};

constexpr std::uint8_t kXStrand = 0;
constexpr std::uint8_t kYStrand = 1;

// One strand of a sex chromosome pair: its kind and its locus bytes (16 for X, 12 for Y).
struct SexStrand {
    std::uint8_t kind = kXStrand;
    std::vector<std::uint8_t> loci;

    bool operator==(const SexStrand&) const = default;
};

struct SexStrandPair {
    SexStrand first;  // strand 0
    SexStrand second; // strand 1
};

// A per-chromosome mutation entry: the locus to flip on each strand and the
// chance in percent (0 or below never, 100 or above always).
struct GeneFlipEntry {
    std::uint16_t locus_a = 0; // strand 0
    std::uint16_t locus_b = 0; // strand 1
    std::int16_t percent = 0;
};
using GeneFlipList = std::vector<GeneFlipEntry>;

// A locus holding 1 becomes 0, anything else becomes 1.
inline std::uint8_t FlipAllele(std::uint8_t allele)
{
    return allele == 1 ? 0 : 1;
}

// One strand of an autosome.
template <int N> class cChromosome : public cRoot {
public:
    std::array<std::uint8_t, N> loci{};

    bool operator==(const cChromosome& other) const { return loci == other.loci; }
};

// One autosome pair. A strand argument of 0 names strand 0, anything else strand 1.
template <int N> class cHomoChromosome : public cRoot {
public:
    // Locus >= N: false and nothing stored.
    bool SetLocus(int strand, std::uint32_t locus, std::uint8_t value);
    // Locus >= N reads 0.
    std::uint8_t GetLocus(int strand, std::uint32_t locus) const;
    // Strand 0 in bits 16.., strand 1 in bits 0..
    bool Unpack(std::uint32_t word);
    bool Pack(std::uint32_t& word) const;

    cChromosome<N>& Strand(int strand) { return strand == 0 ? m_strand0 : m_strand1; }
    const cChromosome<N>& Strand(int strand) const { return strand == 0 ? m_strand0 : m_strand1; }

    // A gamete: with `recombine` the pair is copied, recombined and the flips
    // applied; then one draw picks the strand (even: strand 1, odd: strand 0).
    cChromosome<N> MakeGamete(bool recombine, const GeneFlipList& flips, cRandomSource& rng) const;

private:
    cChromosome<N> m_strand0;
    cChromosome<N> m_strand1;
};

// The sex chromosome pair: X strands of X loci, Y strands of Y loci, and P
// pseudo-autosomal loci at each end that recombine between X and Y and escape
// X inactivation.
template <int X, int Y, int P> class cSexChromosome : public cRoot {
public:
    ~cSexChromosome() override = 0;

    // Locus outside the strand: false and nothing stored.
    virtual bool SetGene(int strand, std::uint32_t locus, std::uint8_t value);
    // Locus outside the strand reads 0.
    virtual std::uint8_t GetGene(int strand, std::uint32_t locus) const;
    virtual bool SetStrands(const SexStrand& first, const SexStrand& second);
    virtual bool SetXInactivation(const std::vector<XInactivationEntry>& entries);
    virtual void GetXInactivation(std::vector<XInactivationEntry>& out) const;
    virtual SexStrandPair Crossover(cRandomSource& rng) const = 0;
    // `flips` null: every allele of both strands flips with a chance of 1 in 1000.
    virtual void MutateOrInject(SexStrandPair& pair, const GeneFlipList* flips, cRandomSource& rng) const = 0;
    virtual SexStrand MakeGamete(bool recombine, const GeneFlipList* flips, cRandomSource& rng) const;
    virtual bool IsXX() const = 0;

    // The record word: strand 1 loci 0..11 in bits 0..11, strand 0 in bits 12..27.
    // Both go through GetGene/SetGene, so an XX pair packs what it expresses.
    bool Unpack(std::uint32_t word);
    bool Pack(std::uint32_t& word) const;

    const SexStrand& Strand(int strand) const { return strand == 0 ? m_strand0 : m_strand1; }
    // Copies both strands, kinds and loci, from another pair.
    void CopyStrands(const cSexChromosome& from);

protected:
    cSexChromosome(std::uint8_t kind0, std::size_t loci0, std::uint8_t kind1, std::size_t loci1);
    std::uint8_t RawGene(int strand, std::uint32_t locus) const;
    void FlipPair(SexStrandPair& pair, const GeneFlipList* flips, cRandomSource& rng) const;

    SexStrand m_strand0;
    SexStrand m_strand1;
};

// X with Y.
template <int X, int Y, int P> class cSexChromosomeXY final : public cSexChromosome<X, Y, P> {
public:
    cSexChromosomeXY();
    ~cSexChromosomeXY() override = default;
    SexStrandPair Crossover(cRandomSource& rng) const override;
    void MutateOrInject(SexStrandPair& pair, const GeneFlipList* flips, cRandomSource& rng) const override;
    bool IsXX() const override { return false; }
};

// X with X, with one X-inactivation entry per locus drawn at construction
// (two draws per entry: flag from the first draw's parity, ratio (draw % 1001) / 1000).
template <int X, int Y, int P> class cSexChromosomeXX final : public cSexChromosome<X, Y, P> {
public:
    explicit cSexChromosomeXX(cRandomSource& rng = GameRandom());
    ~cSexChromosomeXX() override = default;
    // Loci between the pseudo-autosomal ends whose entry's ratio exceeds 0.7 are
    // inactivated on one strand: both strands answer with strand 0's byte when
    // the flag is 1, else with strand 1's.
    std::uint8_t GetGene(int strand, std::uint32_t locus) const override;
    // Accepts exactly X entries; any other length is refused and the old list kept.
    bool SetXInactivation(const std::vector<XInactivationEntry>& entries) override;
    void GetXInactivation(std::vector<XInactivationEntry>& out) const override;
    SexStrandPair Crossover(cRandomSource& rng) const override;
    void MutateOrInject(SexStrandPair& pair, const GeneFlipList* flips, cRandomSource& rng) const override;
    bool IsXX() const override { return true; }

private:
    std::vector<XInactivationEntry> m_inactivation;
};

// The dragon genome's chromosome shapes.
using cAutosome = cHomoChromosome<16>;
using cDragonSexChromosome = cSexChromosome<16, 12, 3>;
using cDragonSexChromosomeXY = cSexChromosomeXY<16, 12, 3>;
using cDragonSexChromosomeXX = cSexChromosomeXX<16, 12, 3>;

extern template class cChromosome<16>;
extern template class cHomoChromosome<16>;
extern template class cSexChromosome<16, 12, 3>;
extern template class cSexChromosomeXY<16, 12, 3>;
extern template class cSexChromosomeXX<16, 12, 3>;

} // namespace Lumra
