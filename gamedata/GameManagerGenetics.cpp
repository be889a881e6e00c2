// Readers of a species' genetics columns (pet_info, skill_info_of_pet), parsed
// per call; the manager keeps none of these lists. Statements are built from
// the pet type number and fixed fragments only; the single-column reads are
// kept on the connection with the type bound (a new dragon reads two).

#include "gamedata/GameManager.h"

#include "framework/Text.h"
#include "gamedata/ColumnParse.h"
#include "gamedata/DragonGenes.h"
#include "gamedata/GeneFactors.h"
#include "gamedata/PetGenetics.h"
#include "gamedata/RowReader.h"

#include <optional>

namespace Lumra {

namespace {
using Row = cSQL::Row;

// For type 7 the conditional form ends in "pet_type = 7 and (gene_info is not null);" and the
// plain form in "pet_type = 7;". The column order is fixed: LearnedSkill reads columns 0 and 1,
// and both GetSkillsOfPet overloads read the condition from column 2.
std::u16string SkillsSql(std::uint16_t type, bool conditionalOnly)
{
    return u"select skill_id, skill_level, gene_info from skill_info_of_pet where pet_type = " + ToU16(type) +
           (conditionalOnly ? u" and (gene_info is not null);" : u";");
}

// Turns one row of SkillsSql into a skill already marked as learned. The level is narrowed to
// eight bits.
DragonSkill LearnedSkill(Row c)
{
    DragonSkill s;
    s.skill_id = ColumnU32(c[0]);
    s.current_level = static_cast<std::uint8_t>(ColumnU32(c[1]));
    s.is_learn = 1;
    return s;
}

// The column text of the type's first pet_info row (UTF-8, empty for NULL);
// nullopt when the statement failed. A type without a row reads as an empty
// text. `sql` selects the one column by "type = ?1".
std::optional<std::string> FirstRowText(cSQL& db, std::string_view sql, std::uint16_t type)
{
    cSQLStatement* st = db.Kept(sql);
    if (st == nullptr || !st->Bind(1, type)) {
        return std::nullopt;
    }
    std::string text;
    const cSQLStatement::eStep step = st->Step();
    if (step == cSQLStatement::kRow && st->ColumnText(0) != nullptr) {
        // The text is copied into a string here because the column pointer does not outlive the
        // reset below.
        text = st->ColumnText(0);
    }
    // Runs before the error check so that a kept statement is rewound after a failed step as well
    // as a good one, ready for the next Bind.
    st->Reset();
    if (step == cSQLStatement::kError) {
        return std::nullopt;
    }
    return text;
}

// A UTF-8 list column of the first row through its parser.
template <typename Out>
bool ReadListColumn(cSQL& db, std::string_view sql, std::uint16_t type, Out& out, bool (*parse)(std::string_view, Out&))
{
    const std::optional<std::string> text = FirstRowText(db, sql, type);
    if (!text) {
        return false;
    }
    return parse(*text, out);
}
} // namespace

// Works in two passes: the query first gathers the text ids, then each id is resolved and its
// lines for the situation are appended to out.
bool cGameManager::GetPetSpeech(std::uint16_t type, std::int32_t situation, std::vector<std::u16string>& out)
{
    std::vector<std::uint32_t> textIds;
    if (!ForEachRow(GameDB(), u"select speech from pet_info where type = " + ToU16(type),
                    [&](Row c) { textIds.push_back(ColumnU32(c[0])); })) {
        return false;
    }
    // Cleared only after the query has succeeded, so a failure leaves the caller's old lines in
    // place. The clear is needed because AppendPetSpeech adds to the list.
    out.clear();
    for (std::uint32_t id : textIds) {
        const char16_t* text = GetString(id);
        // A missing text is replaced by an empty view, as a string view must not be built from a
        // null pointer.
        AppendPetSpeech(text != nullptr ? std::u16string_view(text) : std::u16string_view(), situation, out);
    }
    return true;
}

// The column holds a text id, not the help itself, so the id is resolved through GetString before
// parsing. No row or no id counts as success with an empty list; only a failed statement or the
// parser gives false.
bool cGameManager::GetGeneHelp(std::uint16_t type, std::vector<GeneHelpEntry>& out)
{
    const std::optional<std::string> id =
        FirstRowText(GameDB(), "select gene_help from pet_info where type = ?1;", type);
    if (!id) {
        return false;
    }
    out.clear();
    if (id->empty()) {
        return true; // no row, or no text id
    }
    const char16_t* text = GetString(ColumnU32(id->c_str()));
    return ParseGeneHelp(text != nullptr ? std::u16string_view(text) : std::u16string_view(), out);
}

// Takes the lowest reference pet id of the type as its look: with rows 12 and 15 it loads 12. An
// aggregate such as min yields one row even when nothing matches, with a NULL value, so an unknown
// type shows up as empty text and returns false.
bool cGameManager::GetSpeciesLook(std::uint16_t type, ReferencePetInfo& out)
{
    const std::optional<std::string> id =
        FirstRowText(GameDB(), "select min(id) from reference_pet_list where type = ?1;", type);
    return id && !id->empty() && GetReferencePet(ColumnU32(id->c_str()), out);
}

bool cGameManager::GetMutationInfo(std::uint16_t type, std::vector<MutationEntry>& out)
{
    return ReadListColumn(GameDB(), "select mutation_info from pet_info where type = ?1;", type, out,
                          &ParseMutationInfo);
}

bool cGameManager::GetInjectionInfo(std::uint16_t type, std::vector<InjectionEntry>& out)
{
    return ReadListColumn(GameDB(), "select injection_info from pet_info where type = ?1;", type, out,
                          &ParseInjectionInfo);
}

bool cGameManager::GetNormalFactorInfo(std::uint16_t type, std::vector<GeneFactorEntry>& out)
{
    return ReadListColumn(GameDB(), "select normal_factor_info from pet_info where type = ?1;", type, out,
                          &ParseNormalFactorInfo);
}

bool cGameManager::GetInjectionFactorInfo(std::uint16_t type, std::vector<InjectionFactorEntry>& out)
{
    return ReadListColumn(GameDB(), "select injection_factor_info from pet_info where type = ?1;", type, out,
                          &ParseInjectionFactorInfo);
}

// Fills a single pair instead of a list. The template takes its output type from the parser, so
// the same reader serves both.
bool cGameManager::GetThumbnailInfo(std::uint16_t type, std::pair<std::int32_t, std::int32_t>& out)
{
    return ReadListColumn(GameDB(), "select thumbnail_info from pet_info where type = ?1;", type, out,
                          &ParseThumbnailInfo);
}

// Finds the skills whose condition is met by one gene pair at a given chromosome and locus. Skills
// without a condition are left out by the query itself, as they do not depend on any gene; the
// genome overload below includes them.
bool cGameManager::GetSkillsOfPet(std::uint16_t type, std::int32_t chromosome, std::uint32_t locus, std::uint8_t a,
                                  std::uint8_t b, std::vector<DragonSkill>& out)
{
    std::vector<DragonSkill> skills;
    if (!ForEachRow(GameDB(), SkillsSql(type, true), [&](Row c) {
            // The null test comes first because the string view needs a real pointer.
            if (c[2] != nullptr &&
                GeneConditionMet(ParseGeneCondition(std::string_view(c[2])), chromosome, locus, a, b)) {
                skills.push_back(LearnedSkill(c));
            }
        })) {
        return false;
    }
    // Matches are collected in a local list and moved over only on success, so out is replaced as
    // a whole, never appended to or left half filled.
    out = std::move(skills);
    return true;
}

// Judges the whole genome instead of one gene pair. The genome must load into cDragonGenes before
// the query is run; if it does not, out is untouched.
bool cGameManager::GetSkillsOfPet(std::uint16_t type, const DnaRecord& genome, std::vector<DragonSkill>& out,
                                  cRandomSource& rng)
{
    cDragonGenes genes;
    if (!genes.SetDragonGenome(genome, rng)) {
        return false;
    }
    std::vector<DragonSkill> skills;
    if (!ForEachRow(GameDB(), SkillsSql(type, false), [&](Row c) {
            // A skill with no condition belongs to every dragon of the type. The || also keeps a
            // null column away from the string view.
            if (c[2] == nullptr || GenomeMeetsCondition(genes, ParseGeneCondition(std::string_view(c[2])))) {
                skills.push_back(LearnedSkill(c));
            }
        })) {
        return false;
    }
    out = std::move(skills);
    return true;
}

// stats.type selects the factor lists, so it must be set before the call. Both lists have to load
// before any stat is handed on for change.
bool cGameManager::ApplyDragonDNAForStatUp(PetStatInfo& stats, const DnaRecord& genome, cRandomSource& rng)
{
    std::vector<GeneFactorEntry> normal;
    std::vector<InjectionFactorEntry> injection;
    if (!GetNormalFactorInfo(stats.type, normal) || !GetInjectionFactorInfo(stats.type, injection)) {
        return false;
    }
    return Lumra::ApplyDragonDNAForStatUp(stats, genome, normal, injection, rng);
}

bool cGameManager::GetGeneFactor(std::uint16_t type, std::int32_t chromosome, std::uint32_t locus, std::uint8_t a,
                                 std::uint8_t b, std::uint8_t& mark, float& factor)
{
    std::vector<GeneFactorEntry> normal;
    std::vector<InjectionFactorEntry> injection;
    if (!GetNormalFactorInfo(type, normal) || !GetInjectionFactorInfo(type, injection)) {
        // Loading may stop halfway, for example with the normal list filled and the injection list
        // failed. Emptying both makes the lookup run on no factors at all instead of on one half,
        // and the call still goes ahead where ApplyDragonDNAForStatUp would give up.
        normal.clear();
        injection.clear();
    }
    return Lumra::GetGeneFactor(normal, injection, chromosome, locus, a, b, mark, factor);
}

bool cGameManager::BuildGeneHelpLines(std::uint16_t type, const DnaRecord& genome, std::vector<std::u16string>& out,
                                      cRandomSource& rng)
{
    // Cleared before anything is read, so a failed call leaves an empty list, unlike GetPetSpeech,
    // which keeps the old one.
    out.clear();
    std::vector<GeneHelpEntry> help;
    std::vector<InjectionEntry> injections;
    std::vector<MutationEntry> mutations;
    // Reads run left to right and stop at the first failure. A type with no help text does not
    // fail here, since GetGeneHelp reports that as an empty list.
    if (!GetGeneHelp(type, help) || !GetInjectionInfo(type, injections) || !GetMutationInfo(type, mutations)) {
        return false;
    }
    return Lumra::BuildGeneHelpLines(help, injections, genome, out, rng);
}

} // namespace Lumra
