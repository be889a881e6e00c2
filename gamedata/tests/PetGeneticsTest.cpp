/*
 * Checks how the separated text columns of a pet species become typed entries, first parser by
 * parser on short literals, then as a whole row. ParsePetGenetics turns the row into one record,
 * and FindPetGeneticsProblems then judges the values in it, so text can parse and still be
 * reported. The last test sends the rows of the built database through the same two calls, once
 * for each language table, and is skipped when that database does not exist.
 */
#include "gamedata/PetGenetics.h"

#include "gamedata/DragonGenes.h"
#include "framework/Text.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

using namespace Lumra;

TEST(PetGenetics, MutationListsReadCompleteGroupsOfFour)
{
    // Starts with a stale entry, so a parser that appended instead of replacing would leave two.
    std::vector<MutationEntry> out{{1, 1, 1, 1}};
    ASSERT_TRUE(ParseMutationInfo(std::string_view("3,12,5,9"), out));
    ASSERT_EQ(out.size(), 1u);
    // The entry does not follow the order of the text: from 3,12,5,9 the 12 is stored twice, then
    // the 5, then the leading 3, and the 9 does not appear.
    EXPECT_EQ(out[0], (MutationEntry{12, 12, 5, 3}));

    ASSERT_TRUE(ParseMutationInfo(std::string_view("3,12,5,9,4,1"), out));
    EXPECT_EQ(out.size(), 1u) << "a trailing incomplete group is ignored";

    // Empty elements in the middle read as 0; a trailing separator adds nothing.
    ASSERT_TRUE(ParseMutationInfo(std::u16string_view(u"3,,5,,21,15,100,0,"), out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], (MutationEntry{0, 0, 5, 3}));
    EXPECT_EQ(out[1], (MutationEntry{15, 15, 100, 21}));

    ASSERT_TRUE(ParseMutationInfo(std::string_view(""), out));
    EXPECT_TRUE(out.empty());
}

TEST(PetGenetics, NumberParsesFollowTheWideCForms)
{
    std::vector<InjectionEntry> inj;
    // Nine elements fill the nine fields in order. They include a leading blank, trailing letters,
    // a plus sign and two negative numbers, one for an unsigned field and one for the signed cost.
    ASSERT_TRUE(ParseInjectionInfo(std::string_view(" 7,4,7abc,+4,-1,5,2,60,-300"), inj));
    ASSERT_EQ(inj.size(), 1u);
    const InjectionEntry& e = inj[0];
    EXPECT_EQ(e.injection_id, 7);
    EXPECT_EQ(e.donor_chromosome, 4);
    EXPECT_EQ(e.donor_locus, 7) << "reading stops at the first non-digit";
    EXPECT_EQ(e.target_chromosome, 4);
    EXPECT_EQ(e.target_locus, 0xFFFF) << "an unsigned parse of -1 wraps";
    EXPECT_EQ(e.cleared_chromosome, 5);
    EXPECT_EQ(e.cleared_locus, 2);
    EXPECT_EQ(e.success_percent, 60);
    EXPECT_EQ(e.gold_cost, -300);

    std::vector<GeneFactorEntry> f;
    ASSERT_TRUE(ParseNormalFactorInfo(std::string_view("2,9,300,0.25,2,x,-1,-0.05"), f));
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].chromosome, 2);
    EXPECT_EQ(f[0].locus, 9);
    // 300 - 256 = 44; in the same way -1 becomes 255 below.
    EXPECT_EQ(f[0].dominant_mark, 44) << "marks keep their low 8 bits";
    EXPECT_EQ(f[0].dominant_factor, 0.25f);
    EXPECT_EQ(f[0].hetero_mark, 2);
    EXPECT_EQ(f[0].hetero_factor, 0.0f) << "no number reads as 0";
    EXPECT_EQ(f[0].recessive_mark, 255);
    EXPECT_EQ(f[0].recessive_factor, -0.05f);

    std::vector<InjectionFactorEntry> fi;
    // A group has ten elements: the condition's chromosome and locus, the gene's chromosome and
    // locus, then three pairs of mark and factor. The eleventh, 9, starts a group that is never
    // completed and is dropped.
    ASSERT_TRUE(ParseInjectionFactorInfo(std::string_view("5,2,4,7,1,0.5,2,0.25,3,0,9"), fi));
    ASSERT_EQ(fi.size(), 1u);
    EXPECT_EQ(fi[0].condition_chromosome, 5);
    EXPECT_EQ(fi[0].condition_locus, 2);
    EXPECT_EQ(fi[0].chromosome, 4);
    EXPECT_EQ(fi[0].locus, 7);
    EXPECT_EQ(fi[0].dominant_factor, 0.5f);
    EXPECT_EQ(fi[0].hetero_factor, 0.25f);
    EXPECT_EQ(fi[0].recessive_mark, 3);
}

TEST(PetGenetics, ThumbnailKeepsTheLastCompletePair)
{
    std::pair<std::int32_t, std::int32_t> xy{1, 2};
    ASSERT_TRUE(ParseThumbnailInfo(std::string_view("10,20,-5,7,9"), xy));
    EXPECT_EQ(xy, std::make_pair(-5, 7));
    // Success does not mean that a pair was found. The list parsers empty their output, but this
    // one leaves it untouched, so the caller has to give it a starting value.
    ASSERT_TRUE(ParseThumbnailInfo(std::string_view("3"), xy));
    EXPECT_EQ(xy, std::make_pair(-5, 7)) << "no pair leaves it as it was";
}

TEST(PetGenetics, OverlongListsAreRefused)
{
    std::string text;
    // Adds eight characters at a time, so the text ends just past the limit.
    while (text.size() <= kGeneListMaxUnits) {
        text += "1,2,3,4,";
    }
    std::vector<MutationEntry> out{{1, 1, 1, 1}};
    EXPECT_FALSE(ParseMutationInfo(std::string_view(text), out));
    EXPECT_TRUE(out.empty());
    // This parser has no failure result; an overlong text gives the default condition, which no
    // genome meets according to the skill test below.
    EXPECT_EQ(ParseGeneCondition(std::string_view(text)), GeneCondition{});
    // A text of exactly the limit is accepted. The cut may fall inside a group, so only the
    // presence of entries is checked, not their number.
    text.resize(kGeneListMaxUnits);
    EXPECT_TRUE(ParseMutationInfo(std::string_view(text), out));
    EXPECT_FALSE(out.empty());
}

TEST(PetGenetics, GeneHelpAndSpeechTexts)
{
    std::vector<GeneHelpEntry> help;
    ASSERT_TRUE(ParseGeneHelp(u"0,4,Wing colour,W,w,3,11,Horn,H,h,9", help));
    ASSERT_EQ(help.size(), 2u);
    EXPECT_EQ(help[0], (GeneHelpEntry{0, 4, u"Wing colour", u"W", u"w"}));
    EXPECT_EQ(help[1].chromosome, 3);
    EXPECT_EQ(help[1].locus, 11u);
    EXPECT_EQ(help[1].recessive_symbol, u"h");

    std::vector<std::u16string> lines{u"kept"};
    // The text alternates a number and a line. The lines whose number matches are appended in text
    // order behind what the list already holds, and a number that does not occur adds nothing.
    AppendPetSpeech(u"1|Good morning.|2|I'm hungry.|1|Let's go!|3", 1, lines);
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"kept", u"Good morning.", u"Let's go!"}));
    lines.clear();
    AppendPetSpeech(u"1|Good morning.|2|I'm hungry.", 4, lines);
    EXPECT_TRUE(lines.empty());
}

TEST(PetGenetics, SkillGeneConditionIsDecidedByTheLastGroup)
{
    // A group is chromosome, locus, then the dominant, hetero and recessive flags. The second
    // group replaces the first, so gene 0,4 no longer meets the condition even with both alleles
    // 1.
    const GeneCondition c = ParseGeneCondition(std::string_view("0,4,1,0,0,1,2,0,0,1"));
    EXPECT_EQ(c, (GeneCondition{1, 2, false, false, true}));
    EXPECT_FALSE(GeneConditionMet(c, 0, 4, 1, 1));
    EXPECT_TRUE(GeneConditionMet(c, 1, 2, 0, 0));
    EXPECT_FALSE(GeneConditionMet(c, 1, 2, 0, 1));

    struct Case {
        const char* text;
        std::uint8_t a, b;
        bool met;
    };
    // Two alleles of 1 need the dominant flag, one of each the hetero flag in either order, and
    // two of 0 the recessive flag. Any nonzero flag counts as set, as -1 shows. The incomplete
    // group "1,2" gives a condition that is not met.
    const Case cases[] = {
        {"1,2,1,0,0", 1, 1, true}, {"1,2,1,0,0", 1, 0, false}, {"1,2,0,1,0", 0, 1, true},
        {"1,2,0,1,0", 1, 0, true}, {"1,2,0,1,0", 1, 1, false}, {"1,2,0,0,-1", 0, 0, true},
        {"1,2,1,1,1", 0, 1, true}, {"1,2,0,0,0", 1, 1, false}, {"1,2", 0, 0, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(GeneConditionMet(ParseGeneCondition(std::string_view(k.text)), 1, 2, k.a, k.b), k.met)
            << k.text << " " << int(k.a) << int(k.b);
    }

    cDragonGenes genes;
    // Sets one of the two alleles at chromosome 1, locus 2; the other stays 0, so the gene counts
    // as hetero.
    genes.SetGene(1, 1, 2, 1);
    EXPECT_TRUE(GenomeMeetsCondition(genes, ParseGeneCondition(std::string_view("1,2,0,1,0"))));
    EXPECT_FALSE(GenomeMeetsCondition(genes, ParseGeneCondition(std::string_view("1,2,1,0,1"))));
    EXPECT_FALSE(GenomeMeetsCondition(genes, GeneCondition{}));
}

namespace {
PetGeneticsColumns FixtureRow()
{
    PetGeneticsColumns row;
    row.speech_text = u"0|Hello!|1|Ready.";
    // 268435455 stands where a chromosome number goes, and the problem check must accept it in
    // gene help.
    row.gene_help_text = u"0,4,Wing colour,W,w,268435455,5,Tail,T,t";
    row.mutation_info = "0,4,3,0,1,7,5,0";
    row.injection_info = "12,4,7,4,7,5,2,60,300";
    row.normal_factor_info = "0,4,1,0.1,2,0.05,3,0";
    row.injection_factor_info = "5,2,4,7,1,0.2,2,0.1,3,0";
    row.thumbnail_info = "4,-12";
    return row;
}
} // namespace

TEST(PetGenetics, WholeRowParsesAndSoundContentHasNoProblems)
{
    PetGeneticsInfo info;
    ASSERT_TRUE(ParsePetGenetics(FixtureRow(), info));
    EXPECT_EQ(info.speech.size(), 2u);
    EXPECT_EQ(info.gene_help.size(), 2u);
    EXPECT_EQ(info.mutations.size(), 2u);
    EXPECT_EQ(info.injections.size(), 1u);
    EXPECT_EQ(info.normal_factors.size(), 1u);
    EXPECT_EQ(info.injection_factors.size(), 1u);
    EXPECT_EQ(info.thumbnail, std::make_pair(4, -12));
    EXPECT_TRUE(FindPetGeneticsProblems(info).empty());

    // Two bad values go into each of three columns: locus 16 and an empty symbol, chromosome 22
    // and percentage 101, cleared chromosome 30 and a cost of -1. The row still parses, and the
    // check must report all six.
    PetGeneticsColumns bad = FixtureRow();
    bad.gene_help_text = u"0,16,Wing colour,,w";
    bad.mutation_info = "22,4,3,0,1,7,101,0";
    bad.injection_info = "12,4,7,4,7,30,2,60,-1";
    PetGeneticsInfo badInfo;
    ASSERT_TRUE(ParsePetGenetics(bad, badInfo));
    EXPECT_EQ(FindPetGeneticsProblems(badInfo).size(), 6u);
}

// The species rows of the built game database, when the content has been built.
TEST(PetGenetics, BuiltContentSpeciesParse)
{
    const std::string path = std::string(WYRM_GAME_DIR) + "/DB/brisale.db";
    if (!std::filesystem::exists(path)) {
        GTEST_SKIP() << "no built game database at " << path;
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Copies the text at once, because SQLite's pointer is valid only until the statement moves on
    // or is finalized. A NULL column becomes an empty string.
    auto text = [](sqlite3_stmt* s, int col) {
        const unsigned char* t = sqlite3_column_text(s, col);
        return t != nullptr ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    };
    std::vector<std::string> languageTables;
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "select table_name from language;", -1, &s, nullptr), SQLITE_OK);
    while (sqlite3_step(s) == SQLITE_ROW) {
        languageTables.push_back(text(s, 0));
    }
    sqlite3_finalize(s);
    ASSERT_FALSE(languageTables.empty());

    int species = 0;
    // Help and speech ids are looked up in a different table for each language, so the species are
    // checked anew each time. The left joins keep a species whose text is absent, with empty
    // strings in its place.
    for (const std::string& table : languageTables) {
        // Table names come from the game database itself.
        const std::string sql = "select p.type, h.string, sp.string, p.mutation_info, p.injection_info, "
                                "p.normal_factor_info, p.injection_factor_info, p.thumbnail_info from pet_info p "
                                "left join \"" +
                                table + "\" h on h.id = p.gene_help left join \"" + table +
                                "\" sp on sp.id = p.speech;";
        ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        while (sqlite3_step(s) == SQLITE_ROW) {
            ++species;
            PetGeneticsColumns row;
            row.gene_help_text = FromUtf8(text(s, 1));
            row.speech_text = FromUtf8(text(s, 2));
            row.mutation_info = text(s, 3);
            row.injection_info = text(s, 4);
            row.normal_factor_info = text(s, 5);
            row.injection_factor_info = text(s, 6);
            row.thumbnail_info = text(s, 7);
            PetGeneticsInfo info;
            EXPECT_TRUE(ParsePetGenetics(row, info)) << "type " << sqlite3_column_int(s, 0) << " in " << table;
            for (const std::string& problem : FindPetGeneticsProblems(info)) {
                ADD_FAILURE() << "type " << sqlite3_column_int(s, 0) << " in " << table << ": " << problem;
            }
        }
        sqlite3_finalize(s);
    }
    EXPECT_GT(species, 0);

    ASSERT_EQ(sqlite3_prepare_v2(db, "select pet_type, skill_id, gene_info from skill_info_of_pet;", -1, &s, nullptr),
              SQLITE_OK);
    while (sqlite3_step(s) == SQLITE_ROW) {
        // Tested before the text is fetched, since text() would make NULL look like an empty
        // condition and the check below would report it.
        if (sqlite3_column_type(s, 2) == SQLITE_NULL) {
            continue;
        }
        const GeneCondition c = ParseGeneCondition(std::string_view(text(s, 2)));
        EXPECT_TRUE(c.by_dominant || c.by_hetero || c.by_recessive)
            << "skill " << sqlite3_column_int(s, 1) << " of type " << sqlite3_column_int(s, 0) << " is never granted";
        EXPECT_TRUE(c.chromosome >= 0 && c.chromosome < 22 && c.locus < 16) << "skill " << sqlite3_column_int(s, 1);
    }
    // Finalized first, because sqlite3_close refuses to close a connection that still has open
    // statements.
    sqlite3_finalize(s);
    sqlite3_close(db);
}
