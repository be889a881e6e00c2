#pragma once

// A gene mark: a small tile telling one trait of one genome.

#include "gamedata/DnaRecord.h"
#include "gamedata/PetGeneticsRecords.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace Lumra {

class cDragonGenes;
class cStaticText;

// Image frames of a mark.
enum eGeneMarkFrame : std::int32_t {
    kGeneMarkDominant = 0,
    kGeneMarkMixed = 1,
    kGeneMarkRecessive = 2,
    kGeneMarkHidden = 3,
    kGeneMarkDominantLeft = 4,
    kGeneMarkRecessiveLeft = 6,
    kGeneMarkMixedDominant = 8,
    kGeneMarkMixedRecessive = 9,
};

// A genome unpacked for reading; an XX genome's draws come from a generator
// of its own, so showing a mark never moves the game's random sequence.
bool UnpackGenome(const DnaRecord& genome, cDragonGenes& genes);

// The injection entry that writes the trait's locus, or null.
const InjectionEntry* FindInjectionForTrait(const GeneHelpEntry& entry, const std::vector<InjectionEntry>& injections);

// The trait is covered: its injection's repressor locus holds a 1 on a strand.
bool IsTraitHidden(const cDragonGenes& genes, const GeneHelpEntry& entry,
                   const std::vector<InjectionEntry>& injections);

// The popup width that holds `width` and each text at its font size with a
// margin of 16 on either side; the label's font size is left as it was.
std::int32_t FitTextWidth(cStaticText& label, std::int32_t width,
                          std::initializer_list<std::pair<std::u16string_view, std::int32_t>> texts);

// Draws the trait of `entry` in `genome` into `mark`: name, genotype, image,
// and the genotype's effect or the skills it grants. An offspring mark shows
// its chance in percent; a mark drawn on a dark tile takes light ink in a dark
// rim. False when the genome or the skill list cannot be read.
bool FillGeneMark(const DnaRecord& genome, std::uint16_t petType, const GeneHelpEntry& entry,
                  const std::vector<InjectionEntry>& injections, const std::vector<MutationEntry>& mutations,
                  cStaticText& mark, bool offspring, std::int32_t chance, bool darkTile = false);

} // namespace Lumra
