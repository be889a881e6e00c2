#pragma once

#include "gamedata/PetGeneticsRecords.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Lumra {

class cDragonGenes;

// Parsers of a species' genetics list columns. Lists are split at ',' ("|" for
// speech) into elements: an empty element in the middle counts and parses as 0,
// a trailing empty one is dropped. Elements form fixed-size groups and only
// complete groups are read. Every list parser empties its output first.
//
// The UTF-8 columns hold at most kGeneListMaxUnits UTF-16 units; a longer text
// is refused (false, empty output). Overloads take the column as UTF-8 or UTF-16.
constexpr std::size_t kGeneListMaxUnits = 1023;

// mutation_info: groups of 4 (chromosome, locus, percent, unused); both loci take the locus.
bool ParseMutationInfo(std::u16string_view text, std::vector<MutationEntry>& out);
bool ParseMutationInfo(std::string_view utf8, std::vector<MutationEntry>& out);
// injection_info: groups of 9 (id, donor chromosome, locus, target chromosome,
// locus, cleared chromosome, locus, success percent, gold cost).
bool ParseInjectionInfo(std::u16string_view text, std::vector<InjectionEntry>& out);
bool ParseInjectionInfo(std::string_view utf8, std::vector<InjectionEntry>& out);
// normal_factor_info: groups of 8 (chromosome, locus, then (mark, factor) for
// homozygous dominant, heterozygous, homozygous recessive).
bool ParseNormalFactorInfo(std::u16string_view text, std::vector<GeneFactorEntry>& out);
bool ParseNormalFactorInfo(std::string_view utf8, std::vector<GeneFactorEntry>& out);
// injection_factor_info: groups of 10 (condition chromosome, condition locus,
// chromosome, locus, then the three (mark, factor) pairs).
bool ParseInjectionFactorInfo(std::u16string_view text, std::vector<InjectionFactorEntry>& out);
bool ParseInjectionFactorInfo(std::string_view utf8, std::vector<InjectionFactorEntry>& out);
// thumbnail_info: (x, y) pairs; the last complete pair overwrites `xy`, which
// is left as it was when there is none.
bool ParseThumbnailInfo(std::u16string_view text, std::pair<std::int32_t, std::int32_t>& xy);
bool ParseThumbnailInfo(std::string_view utf8, std::pair<std::int32_t, std::int32_t>& xy);

// gene_help (the text of the column's text id): groups of 5 (chromosome,
// locus, name, dominant symbol, recessive symbol). Always true.
bool ParseGeneHelp(std::u16string_view text, std::vector<GeneHelpEntry>& out);

// speech (the text of the column's text id): "|"-separated (situation,
// sentence) pairs. Appends, in order, the sentences of the given situation.
void AppendPetSpeech(std::u16string_view text, std::int32_t situation, std::vector<std::u16string>& out);
// Every (situation, sentence) pair.
void ParsePetSpeech(std::u16string_view text, std::vector<std::pair<std::int32_t, std::u16string>>& out);

// gene_info of a pet skill: groups of 5 (chromosome, locus, dominant, hetero,
// recessive flags); the last complete group decides.
GeneCondition ParseGeneCondition(std::u16string_view text);
GeneCondition ParseGeneCondition(std::string_view utf8);
// The condition is on (chromosome, locus) and met by the alleles.
bool GeneConditionMet(const GeneCondition& condition, std::int32_t chromosome, std::uint32_t locus, std::uint8_t a,
                      std::uint8_t b);
// The genome meets the condition at its locus.
bool GenomeMeetsCondition(const cDragonGenes& genes, const GeneCondition& condition);

// Every genetics column of one pet_info row. False when a column is refused;
// the lists parsed before it are kept.
bool ParsePetGenetics(const PetGeneticsColumns& columns, PetGeneticsInfo& out);
// Content checks of a parsed species: entries naming chromosomes or loci outside
// the genome, percents outside 0..100, gene-help entries without symbols. One
// message per problem; empty when the species is sound.
std::vector<std::string> FindPetGeneticsProblems(const PetGeneticsInfo& info);

} // namespace Lumra
