#pragma once

#include "gamedata/InjectionEntry.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Lumra {

// Entries of a species' genetics lists (the list columns of pet_info).

struct GeneHelpEntry {
    std::int32_t chromosome = 0;
    std::uint32_t locus = 0;
    std::u16string name;
    std::u16string dominant_symbol;
    std::u16string recessive_symbol;

    bool operator==(const GeneHelpEntry&) const = default;
};

// Chromosome 0..21 names an autosome pair, 22 the sex pair (which breeding never mutates).
struct MutationEntry {
    std::uint16_t locus_a = 0; // strand 0
    std::uint16_t locus_b = 0; // strand 1
    std::int16_t percent = 0;
    std::int16_t chromosome = 0;

    bool operator==(const MutationEntry&) const = default;
};

struct GeneFactorEntry {
    std::int16_t chromosome = 0;
    std::uint16_t locus = 0;
    float dominant_factor = 0.0f;
    float hetero_factor = 0.0f;
    float recessive_factor = 0.0f;
    std::uint8_t dominant_mark = 0;
    std::uint8_t hetero_mark = 0;
    std::uint8_t recessive_mark = 0;

    bool operator==(const GeneFactorEntry&) const = default;
};

// Counts only while both alleles at the condition locus are 0.
struct InjectionFactorEntry : GeneFactorEntry {
    std::int16_t condition_chromosome = 0;
    std::uint16_t condition_locus = 0;

    bool operator==(const InjectionFactorEntry&) const = default;
};

// The gene condition of a pet skill (gene_info of skill_info_of_pet).
// A text without a complete group sets nothing, and an unset condition is met by no genotype.
struct GeneCondition {
    std::int16_t chromosome = 0;
    std::uint16_t locus = 0;
    bool by_dominant = false;  // homozygous dominant
    bool by_hetero = false;    // heterozygous
    bool by_recessive = false; // homozygous recessive

    bool operator==(const GeneCondition&) const = default;
};

// The genetics columns of one pet_info row, as the database returns them:
// the two text-id columns already turned into their texts.
struct PetGeneticsColumns {
    std::u16string speech_text;
    std::u16string gene_help_text;
    std::string mutation_info; // UTF-8
    std::string injection_info;
    std::string normal_factor_info;
    std::string injection_factor_info;
    std::string thumbnail_info;
};

// A species' genetics lists, parsed.
struct PetGeneticsInfo {
    std::vector<std::pair<std::int32_t, std::u16string>> speech; // (situation, sentence)
    std::vector<GeneHelpEntry> gene_help;
    std::vector<MutationEntry> mutations;
    std::vector<InjectionEntry> injections;
    std::vector<GeneFactorEntry> normal_factors;
    std::vector<InjectionFactorEntry> injection_factors;
    std::pair<std::int32_t, std::int32_t> thumbnail{0, 0};
};

} // namespace Lumra
