/*
 * Tests the text form of a genome: reading it into a DnaRecord, the errors and warnings on the
 * way, and writing a record as SQL fragments. Most tests spell out the expected bits, which fixes
 * the packed layout as well as the parser. One also loads the record into cDragonGenes, so that
 * text and game code must agree on strand and locus.
 */
#include "tools/genome/GenomeText.h"

#include "gamedata/DragonGenes.h"
#include "framework/testkit/ScriptedRandom.h"

#include <gtest/gtest.h>

using namespace Lumra;
using namespace Lumra::Tools;

namespace {
// Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value. After a
// failed read the test therefore goes on with whatever the record holds.
DnaRecord Read(std::string_view text, std::vector<std::string>* warningsOut = nullptr)
{
    DnaRecord r;
    std::string error;
    std::vector<std::string> warnings;
    EXPECT_TRUE(ReadGenomeText(text, r, error, warnings)) << error;
    if (warningsOut != nullptr) {
        *warningsOut = warnings;
    }
    return r;
}
} // namespace

TEST(GenomeText, AllelesPackAsTheGenomeStoresThem)
{
    const DnaRecord r = Read("# comment\n"
                             "cms1 1000000000000001 0100000000000000\n"
                             "\n"
                             "cms22 0000000000000000 1111111111111111  # trailing comment\r\n"
                             "sex0 1000000000000001\n"
                             "sex1 000000000011\n");
    // The first strand fills bits 16 to 31 and the second bits 0 to 15, with character n at bit n
    // of its half. Ones at 0 and 15 of the first give bits 16 and 31; the one at 1 of the second
    // gives bit 1.
    EXPECT_EQ(r.cms[0], (1u << 16) | (1u << 31) | (1u << 1));
    EXPECT_EQ(r.cms[21], 0xFFFFu);
    // The text has no cms6 line, so that entry stays 0.
    EXPECT_EQ(r.cms[5], 0u);
    // Here the second strand has only 12 alleles, so the first starts at bit 12: its ones at 0 and
    // 15 become bits 12 and 27, and those at 10 and 11 of the second keep their places.
    EXPECT_EQ(r.sex_cms, (1u << 12) | (1u << 27) | (1u << 10) | (1u << 11));
    EXPECT_EQ(r.types_of_sex_cms, 1);

    // Unpacking gives the alleles back.
    cDragonGenes g;
    ASSERT_TRUE(g.SetDragonGenome(r));
    // Arguments are chromosome, strand and locus, all from 0; this reads bit 31 of cms[0].
    EXPECT_EQ(g.GetGene(0, 0, 15), 1);
    EXPECT_EQ(g.GetGene(0, 1, 1), 1);
    EXPECT_EQ(g.GetGene(cDragonGenes::kSexChromosome, 1, 11), 1);
}

TEST(GenomeText, XXPairsKeepTheirEntriesAndWarnAboutWhatIsNotStored)
{
    std::vector<std::string> warnings;
    const DnaRecord r = Read("sex XX\n"
                             "sex0 0000010000000000\n"
                             "sex1 0000000000001000\n"
                             "xi 5 0 0.9\n"
                             "xi 15 1 0.25\n",
                             &warnings);
    EXPECT_EQ(r.types_of_sex_cms, 0);
    // In an xi line the second number becomes the locus's bit and the third its xir value. "xi 5 0
    // 0.9" leaves bit 5 clear, and "xi 15 1 0.25" sets bit 15.
    EXPECT_EQ(r.x_inactivation_info, 1u << 15);
    EXPECT_EQ(r.xir[5], 0.9f);
    EXPECT_EQ(r.xir[15], 0.25f);
    EXPECT_EQ(r.xir[0], 0.0f);
    EXPECT_EQ(r.sex_cms, 0u) << "locus 5 expresses strand 1's 0; locus 12 of the second X is not kept";
    EXPECT_EQ(warnings.size(), 2u);
}

TEST(GenomeText, MistakesAreReportedWithTheirLine)
{
    // Each entry breaks one rule: chromosome numbers run from 1 to 22, strands have 16 alleles of
    // 0 or 1, sex1 takes 12 alleles without "sex XX" and 16 with it, and xi needs XX, a locus up
    // to 15, a strand of 0 or 1 and a value no higher than 1.
    const char* bad[] = {
        "cms23 0000000000000000 0000000000000000",
        "cms0 0000000000000000 0000000000000000",
        "cms1 000000000000000 0000000000000000",
        "cms1 0000000000000002 0000000000000000",
        "cms1 0000000000000000",
        "sex XZ",
        "sex1 0000000000000000",
        "sex XX\nsex1 000000000000",
        "xi 3 1 0.5",
        "sex XX\nxi 16 1 0.5",
        "sex XX\nxi 3 2 0.5",
        "sex XX\nxi 3 1 1.5",
        "dna 1",
    };
    for (const char* text : bad) {
        DnaRecord r;
        std::string error;
        std::vector<std::string> warnings;
        EXPECT_FALSE(ReadGenomeText(text, r, error, warnings)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    DnaRecord r;
    std::string error;
    std::vector<std::string> warnings;
    ASSERT_FALSE(ReadGenomeText("sex XY\n\ncms2 01", r, error, warnings));
    // Finding the text at position 0 makes this a prefix test. The blank second line has to be
    // counted to arrive at 3.
    EXPECT_EQ(error.rfind("line 3:", 0), 0u) << error;
}

TEST(GenomeText, SqlFragmentsListColumnsAndValuesInOneOrder)
{
    DnaRecord r;
    r.cms[0] = 1;
    // The largest 32-bit value shows that the columns are written unsigned, not as -1.
    r.cms[21] = 4294967295u;
    r.sex_cms = 7;
    r.xir[0] = 0.701f;
    r.xir[15] = 1.0f;
    r.x_inactivation_info = 0x8001;
    r.types_of_sex_cms = 0;
    // The order is 22 cms values, sex_cms, 16 xir values, the inactivation bits (0x8001 is 32769)
    // and the type. Floats come out short but keep a decimal point: 0.701 and 1.0.
    EXPECT_EQ(GenomeValuesSql(r), "1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4294967295, 7, "
                                  "0.701, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, "
                                  "32769, 0");
    const std::string columns = GenomeColumnsSql();
    // Column names count from 1 while the arrays count from 0, so cms[0] is cms1 and xir[15] is
    // xir16.
    EXPECT_EQ(columns.rfind("cms1, cms2, ", 0), 0u);
    EXPECT_NE(columns.find("cms22, sex_cms, xir1, "), std::string::npos);
    EXPECT_NE(columns.find("xir16, x_inactivation_info, types_of_sex_cms"), std::string::npos);
}
