/*
 * Turns readable allele statements into a packed DNA record, and a record into SQL fragments.
 * Statements are first gathered in a Draft, because they may come in any order and the sex strand
 * lengths depend on the pair kind. After the checks across statements, the alleles are set in a
 * cDragonGenes object, which packs the record. The two SQL functions are independent of the reader
 * but have to keep the same column order.
 */
#include "tools/genome/GenomeText.h"

#include "gamedata/DragonGenes.h"

#include <array>
#include <charconv>
#include <optional>
#include <sstream>

namespace Lumra::Tools {

namespace {

// Splits at runs of spaces, tabs and carriage returns, so lines ending in CR LF work and no empty
// word is returned. The words are views into line.
std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            ++i;
        }
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

// Gives one value of 0 or 1 per character, or nothing when the length differs or another character
// occurs.
std::optional<std::vector<std::uint8_t>> Alleles(std::string_view word, std::size_t length)
{
    if (word.size() != length) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> alleles;
    for (char c : word) {
        if (c != '0' && c != '1') {
            return std::nullopt;
        }
        alleles.push_back(static_cast<std::uint8_t>(c - '0'));
    }
    return alleles;
}

// Succeeds when the number uses up the whole word, so "5x" and an empty word fail.
template <typename T> bool Number(std::string_view word, T& value)
{
    const auto r = std::from_chars(word.data(), word.data() + word.size(), value);
    return r.ec == std::errc() && r.ptr == word.data() + word.size();
}

// Holds the statements until the end of the text. An empty strand vector means that the strand was
// not listed; a repeated statement replaces the earlier one.
struct Draft {
    std::array<std::array<std::vector<std::uint8_t>, 2>, cDragonGenes::kAutosomePairs> cms;
    bool xx = false;
    std::vector<std::uint8_t> sex0;
    std::vector<std::uint8_t> sex1;
    std::string sex1Word;
    std::vector<XInactivationEntry> xi = std::vector<XInactivationEntry>(16);
    bool anyXi = false;
};

// Expects at least one word, since it reads w[0] unchecked. The error text has no line number; the
// caller adds it.
bool ReadLine(const std::vector<std::string_view>& w, Draft& d, std::string& error)
{
    const std::string_view key = w[0];
    if (key.size() > 3 && key.substr(0, 3) == "cms") {
        int k = 0;
        // "cms22" gives k = 22, stored at index 21; "cms0" is refused.
        if (!Number(key.substr(3), k) || k < 1 || k > cDragonGenes::kAutosomePairs) {
            error = "unknown chromosome '" + std::string(key) + "'";
            return false;
        }
        // The word count is tested before w[1] and w[2] are touched, and a wrong count ends in the
        // same error as a bad strand.
        const auto s0 = w.size() == 3 ? Alleles(w[1], 16) : std::nullopt;
        const auto s1 = w.size() == 3 ? Alleles(w[2], 16) : std::nullopt;
        if (!s0 || !s1) {
            error = std::string(key) + " needs two strands of 16 characters 0/1";
            return false;
        }
        d.cms[k - 1] = {*s0, *s1};
        return true;
    }
    if (key == "sex") {
        if (w.size() != 2 || (w[1] != "XY" && w[1] != "XX")) {
            error = "sex needs XY or XX";
            return false;
        }
        d.xx = w[1] == "XX";
        return true;
    }
    if (key == "sex0" || key == "sex1") {
        // Having checked the characters here, the call to Alleles with the word's own length can't
        // come back empty. The length is judged after the last line, as "sex XX" may follow later.
        if (w.size() != 2 || w[1].find_first_not_of("01") != std::string_view::npos) {
            error = std::string(key) + " needs one strand of characters 0/1";
            return false;
        }
        (key == "sex0" ? d.sex0 : d.sex1) = *Alleles(w[1], w[1].size());
        return true;
    }
    if (key == "xi") {
        unsigned locus = 0;
        unsigned flag = 0;
        float ratio = 0.0f;
        // The ratio test is written as a negated range so that "nan", which from_chars accepts, is
        // refused as well.
        if (w.size() != 4 || !Number(w[1], locus) || locus > 15 || !Number(w[2], flag) || flag > 1 ||
            !Number(w[3], ratio) || !(ratio >= 0.0f && ratio <= 1.0f)) {
            error = "xi needs a locus 0..15, a flag 0/1 and a ratio 0..1";
            return false;
        }
        d.xi[locus] = {static_cast<std::uint8_t>(flag), ratio};
        d.anyXi = true;
        return true;
    }
    error = "unknown statement '" + std::string(key) + "'";
    return false;
}

} // namespace

bool ReadGenomeText(std::string_view text, DnaRecord& out, std::string& error, std::vector<std::string>& warnings)
{
    Draft d;
    std::size_t lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        const std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        // At the last line eol is npos, and eol + 1 would wrap to 0 and read the same text
        // forever, hence the separate case.
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        line = line.substr(0, line.find('#'));
        const std::vector<std::string_view> words = Words(line);
        if (words.empty()) {
            continue;
        }
        if (!ReadLine(words, d, error)) {
            error = "line " + std::to_string(lineNo) + ": " + error;
            return false;
        }
    }

    const std::size_t sex1Length = d.xx ? 16 : 12;
    if (!d.sex0.empty() && d.sex0.size() != 16) {
        error = "sex0 needs 16 loci";
        return false;
    }
    if (!d.sex1.empty() && d.sex1.size() != sex1Length) {
        error = std::string("sex1 needs ") + (d.xx ? "16" : "12") + " loci for an " + (d.xx ? "XX" : "XY") + " pair";
        return false;
    }
    if (!d.xx && d.anyXi) {
        error = "xi entries belong to an XX pair";
        return false;
    }

    // The genome's own packing decides the record.
    cGameRandom quiet;
    DnaRecord kind;
    // The sex pair kind is coded as 0 for XX and 1 for XY.
    kind.types_of_sex_cms = d.xx ? 0 : 1;
    cDragonGenes genes;
    genes.SetDragonGenome(kind, quiet);
    for (int k = 0; k < cDragonGenes::kAutosomePairs; ++k) {
        for (int s = 0; s < 2; ++s) {
            // Unlisted strands have size 0, so the loop leaves their genes as SetDragonGenome set
            // them up from the record.
            for (std::uint32_t i = 0; i < d.cms[k][s].size(); ++i) {
                genes.SetGene(k, s, i, d.cms[k][s][i]);
            }
        }
    }
    for (std::uint32_t i = 0; i < d.sex0.size(); ++i) {
        genes.SetGene(cDragonGenes::kSexChromosome, 0, i, d.sex0[i]);
    }
    for (std::uint32_t i = 0; i < d.sex1.size(); ++i) {
        genes.SetGene(cDragonGenes::kSexChromosome, 1, i, d.sex1[i]);
    }
    if (d.xx) {
        // The entries must be in place before GetDragonGenome packs the record.
        genes.GetSexChromosome().SetXInactivation(d.xi);
    }
    if (!genes.GetDragonGenome(out)) {
        error = "the genome did not pack";
        return false;
    }

    if (d.xx) {
        // Just alleles of 1 are reported in loci 12 to 15.
        for (std::uint32_t i = 12; i < d.sex1.size(); ++i) {
            if (d.sex1[i] != 0) {
                warnings.push_back("sex1 locus " + std::to_string(i) + " of an XX pair is not stored");
            }
        }
        const cDragonSexChromosome& sex = genes.GetSexChromosome();
        for (std::uint32_t i = 0; i < 16; ++i) {
            // GetGene is compared with the allele held in the strand itself; a difference on
            // either strand means that inactivation changes what is read at this locus.
            if (sex.GetGene(0, i) != sex.Strand(0).loci[i] || sex.GetGene(1, i) != sex.Strand(1).loci[i]) {
                warnings.push_back("X locus " + std::to_string(i) +
                                   " is inactivated: both strands store the expressed allele");
            }
        }
    }
    return true;
}

std::string GenomeColumnsSql()
{
    std::string s;
    for (int k = 1; k <= DnaRecord::kAutosomes; ++k) {
        s += "cms" + std::to_string(k) + ", ";
    }
    s += "sex_cms, ";
    for (int j = 1; j <= DnaRecord::kXirCount; ++j) {
        s += "xir" + std::to_string(j) + ", ";
    }
    s += "x_inactivation_info, types_of_sex_cms";
    return s;
}

// Must list the values in exactly the order in which GenomeColumnsSql lists the names, as nothing
// else ties the two together.
std::string GenomeValuesSql(const DnaRecord& r)
{
    std::string s;
    for (std::uint32_t w : r.cms) {
        s += std::to_string(w) + ", ";
    }
    s += std::to_string(r.sex_cms) + ", ";
    for (float x : r.xir) {
        char buf[32];
        const auto res = std::to_chars(buf, buf + sizeof buf, x);
        std::string v(buf, res.ptr);
        // The shortest form of a whole number has no point, so 1 is printed as "1" and becomes
        // "1.0"; "0.5" and "1e-05" stay as they are.
        if (v.find_first_of(".e") == std::string::npos) {
            v += ".0";
        }
        s += v + ", ";
    }
    s += std::to_string(r.x_inactivation_info) + ", " + std::to_string(r.types_of_sex_cms);
    return s;
}

} // namespace Lumra::Tools
