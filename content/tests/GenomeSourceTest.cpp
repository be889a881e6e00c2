// Reference pets' genomes come from readable sources (genomes/ref_<id>.genome):
// every pet has one, and the built columns are exactly what the genome packs.

#include "content/tests/ContentDb.h"

#include "framework/FileUtil.h"
#include "gamedata/DragonGenes.h"
#include "tools/genome/GenomeText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace Lumra {
namespace {

using ContentTest::cDb;
using ContentTest::GameFile;
using ContentTest::SourceFile;

// Reference pet id -> source file.
std::map<std::string, std::string> GenomeSources()
{
    std::map<std::string, std::string> sources;
    // Leading zeros are refused, so ref_07.genome fails and an id has a single spelling that can
    // match the database's id text.
    const std::regex name("ref_(0|[1-9][0-9]*)\\.genome");
    for (const auto& entry : std::filesystem::directory_iterator(SourceFile("genomes"))) {
        std::smatch m;
        const std::string file = entry.path().filename().string();
        // A non-fatal check is required here because the function returns a value. A misnamed file
        // fails the test, leaves m empty and is skipped, while the other sources are still
        // gathered.
        EXPECT_TRUE(std::regex_match(file, m, name)) << file << " is not named ref_<id>.genome";
        if (!m.empty()) {
            sources[m[1]] = entry.path().string();
        }
    }
    return sources;
}

// The genome columns of one built row, read the way the game reads them.
std::optional<DnaRecord> BuiltGenome(cDb& db, const std::string& id)
{
    const auto rows =
        db.Query("select " + Tools::GenomeColumnsSql() + " from reference_pet_list where id = " + id + ";");
    // An unknown id and a repeated id both give nullopt, so a caller never compares an arbitrary
    // one of several rows.
    if (rows.size() != 1) {
        return std::nullopt;
    }
    const cDb::Row& c = rows[0];
    // The conversions below dereference every cell, so a null in any genome column has to end the
    // read first.
    for (const auto& cell : c) {
        if (!cell) {
            return std::nullopt;
        }
    }
    DnaRecord r;
    // One index runs through all the fields, so the order of the reads below must stay that of the
    // columns in GenomeColumnsSql.
    std::size_t i = 0;
    for (std::uint32_t& w : r.cms) {
        // The value is parsed wider than its field and then narrowed, so a word with the top bit
        // set fits: 4294967295 is kept whole, and the same bits stored as -1 also come out as
        // 0xFFFFFFFF.
        w = static_cast<std::uint32_t>(std::stoull(*c[i++]));
    }
    r.sex_cms = static_cast<std::uint32_t>(std::stoull(*c[i++]));
    for (float& x : r.xir) {
        x = std::stof(*c[i++]);
    }
    r.x_inactivation_info = static_cast<std::uint16_t>(std::stoul(*c[i++]));
    r.types_of_sex_cms = static_cast<std::uint8_t>(std::stoul(*c[i++]));
    return r;
}

// The ids taken from the file names are compared as a set with those of both databases, so a pet
// without a source and a source without a pet both fail.
TEST(GenomeSources, EveryReferencePetHasExactlyOneSource)
{
    std::set<std::string> sourced;
    for (const auto& [id, path] : GenomeSources()) {
        sourced.insert(id);
    }
    for (const char* file : {"DB/brisale.db", "DB/server.db"}) {
        cDb db(GameFile(file));
        ASSERT_TRUE(db.IsOpen()) << file;
        const std::vector<std::string> ids = db.Column("select id from reference_pet_list;");
        // A set drops repeats, so ids 0, 1, 1 give sizes 2 and 3 and fail here; the set comparison
        // that follows would not notice them.
        EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size()) << file << ": repeated id";
        EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()), sourced) << file;
    }
}

// Each source is packed afresh and compared with the row of both databases, so a source edited
// without rebuilding them fails, as does a database built from other genes.
TEST(GenomeSources, BuiltColumnsAreWhatTheGenomePacksFromEachSource)
{
    cDb game(GameFile("DB/brisale.db"));
    cDb server(GameFile("DB/server.db"));
    ASSERT_TRUE(game.IsOpen() && server.IsOpen());
    const auto sources = GenomeSources();
    ASSERT_FALSE(sources.empty());
    for (const auto& [id, path] : sources) {
        SCOPED_TRACE(path);
        std::unique_ptr<char[]> buffer;
        std::size_t length = 0;
        ASSERT_TRUE(LoadFileToMemory(path, buffer, &length));
        const std::string text(buffer.get(), length);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(text.rfind("# ", 0), 0u) << "a source starts with a comment saying what the dragon is";

        DnaRecord packed;
        std::string error;
        std::vector<std::string> warnings;
        ASSERT_TRUE(Tools::ReadGenomeText(text, packed, error, warnings)) << error;
        // The message is evaluated only when the expectation fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(warnings.empty()) << warnings.front();

        const auto inGame = BuiltGenome(game, id);
        const auto inServer = BuiltGenome(server, id);
        // This has to be fatal, since both optionals are dereferenced next.
        ASSERT_TRUE(inGame && inServer) << "reference pet " << id << " lacks genome columns";
        EXPECT_EQ(*inGame, packed);
        EXPECT_EQ(*inServer, packed);
    }
}

// The keeper's first dragon, read back through the game's genome: a male
// Hearthling, Ll HH Ww FF rr at the documented genes.
TEST(GenomeSources, FirstDragonReadsBackWithItsDocumentedGenotype)
{
    cDb game(GameFile("DB/brisale.db"));
    const auto record = BuiltGenome(game, "0");
    ASSERT_TRUE(record);
    cDragonGenes genes;
    ASSERT_TRUE(genes.SetDragonGenome(*record));
    EXPECT_FALSE(genes.IsXX());

    struct Gene {
        const char* name;
        int chromosome;
        std::uint32_t locus;
        int dominant; // dominant alleles of the pair
    };
    // The last number counts the capital letters of the pair: Ll is 1, HH is 2 and rr is 0.
    const Gene genotype[] = {
        {"body size Ll", 0, 0, 1}, {"horns HH", 0, 4, 2},       {"wings Ww", 2, 5, 1},
        {"flame sac FF", 3, 1, 2}, {"river sense rr", 4, 3, 0},
    };
    for (const Gene& g : genotype) {
        // The second argument selects the copy of the chromosome. Adding both copies makes the
        // check independent of which one carries the dominant allele, so Ll and lL both give 1.
        EXPECT_EQ(genes.GetGene(g.chromosome, 0, g.locus) + genes.GetGene(g.chromosome, 1, g.locus), g.dominant)
            << g.name;
    }
}

} // namespace
} // namespace Lumra
