#pragma once

#include "gamedata/DnaRecord.h"

#include <string>
#include <string_view>
#include <vector>

namespace Lumra::Tools {

// Readable alleles of one genome, one statement per line ('#' starts a comment):
//
//   cms<k> <strand 0> <strand 1>   k = 1..22; each strand 16 characters of 0/1,
//                                  character i is locus i; unlisted pairs are all 0
//   sex XY | sex XX                the sex pair kind (default XY)
//   sex0 <strand 0>                the X strand, 16 loci
//   sex1 <strand 1>                XY: the Y strand, 12 loci; XX: the second X, 16 loci
//   xi <locus> <flag> <ratio>      XX only: X-inactivation entry of locus 0..15,
//                                  flag 0/1, ratio 0..1; unlisted entries are 0 0
//
// The record is packed by the genome's own code, so it holds what the genome
// stores: an XX pair keeps loci 0..11 of its second strand, and an inactivated
// locus stores the expressed allele on both strands (those cases add a warning).
bool ReadGenomeText(std::string_view text, DnaRecord& out, std::string& error, std::vector<std::string>& warnings);

// "cms1, ..., cms22, sex_cms, xir1, ..., xir16, x_inactivation_info, types_of_sex_cms"
std::string GenomeColumnsSql();
// The values of a record in the order of GenomeColumnsSql, comma separated.
std::string GenomeValuesSql(const DnaRecord& record);

} // namespace Lumra::Tools
