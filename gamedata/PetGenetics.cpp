/*
 * Turns the delimited text columns of a species into typed lists, and tests gene conditions
 * against alleles. A UTF-8 column is widened and checked against the length bound, then handed to
 * its UTF-16 parser, which splits it into views, walks the complete groups and converts each
 * element by position. Conversion does not reject bad content: text that is no number becomes 0
 * and large values are narrowed. Implausible entries are therefore reported by a separate pass
 * over the parsed result. The split pieces point into the source text, which must stay alive until
 * the entries are filled.
 */
#include "gamedata/PetGenetics.h"

#include "gamedata/DragonGenes.h"
#include "framework/Text.h"

#include <charconv>
#include <limits>

namespace Lumra {

namespace {

// Cuts at the separator: empty pieces between separators count, a trailing
// empty piece does not, an empty text gives none.
std::vector<std::u16string_view> Split(std::u16string_view text, char16_t separator)
{
    // For example "1,,3," gives "1", "" and "3", while a lone "," gives one empty piece.
    std::vector<std::u16string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::u16string_view::npos) {
            break;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    // After a final separator `start` equals the size, so nothing is added; this is what drops the
    // trailing empty piece.
    if (start < text.size()) {
        pieces.push_back(text.substr(start));
    }
    return pieces;
}

bool GeneticsIsSpace(char16_t c)
{
    // The range from tab to carriage return also takes in line feed, vertical tab and form feed.
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

std::size_t SkipSpace(std::u16string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && GeneticsIsSpace(s[i])) {
        ++i;
    }
    return i;
}

// Leading space, an optional sign and decimal digits; the rest is ignored.
// The magnitude saturates at `limit`.
std::uint64_t ReadMagnitude(std::u16string_view s, bool& negative, std::uint64_t limit)
{
    std::size_t i = SkipSpace(s);
    negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    std::uint64_t value = 0;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
        value = value * 10 + static_cast<std::uint64_t>(s[i] - u'0');
        // Clamping at each digit keeps the product far below 64 bits however long the number is.
        // Once the limit is reached, every further digit lands on it again.
        if (value > limit) {
            value = limit;
        }
    }
    return value;
}

// Signed parse; out-of-range values give the int32 limits.
std::int32_t ToSigned(std::u16string_view s)
{
    bool negative = false;
    // The limit is 2147483648, one above the int32 maximum, so that "-2147483648" keeps its exact
    // value and a positive overflow can still be told apart.
    const std::uint64_t m = ReadMagnitude(s, negative, std::uint64_t(std::numeric_limits<std::int32_t>::max()) + 1);
    if (negative) {
        // Negated in 64 bits because the magnitude 2147483648 does not fit an int32.
        return static_cast<std::int32_t>(-static_cast<std::int64_t>(m));
    }
    return m > std::uint64_t(std::numeric_limits<std::int32_t>::max()) ? std::numeric_limits<std::int32_t>::max()
                                                                       : static_cast<std::int32_t>(m);
}

// Unsigned 32-bit parse: a negative number wraps, an overflow gives the maximum.
std::uint32_t ToUnsigned(std::u16string_view s)
{
    bool negative = false;
    const std::uint64_t limit = std::numeric_limits<std::uint32_t>::max();
    // Saturating one past the maximum separates a true "4294967295" from an overflow.
    const std::uint64_t m = ReadMagnitude(s, negative, limit + 1);
    if (m > limit) {
        return std::numeric_limits<std::uint32_t>::max();
    }
    // "-1" gives 4294967295. A negative number whose magnitude is over the limit has already
    // returned the maximum above.
    return negative ? static_cast<std::uint32_t>(0u - static_cast<std::uint32_t>(m)) : static_cast<std::uint32_t>(m);
}

// Floating parse in the "C" form; no number gives 0.
double ToFloating(std::u16string_view s)
{
    std::size_t i = SkipSpace(s);
    // std::from_chars takes a leading minus but no plus, so the plus is skipped here.
    if (i < s.size() && s[i] == u'+') {
        ++i;
    }
    std::string narrow;
    // Copying stops at the first non-ASCII unit, which cannot be part of a number; below 0x80 the
    // cast to char loses nothing.
    for (; i < s.size() && s[i] < 0x80; ++i) {
        narrow.push_back(static_cast<char>(s[i]));
    }
    double value = 0.0;
    const auto r = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    // Text after the number is ignored, so "1.5x" gives 1.5. A value out of a double's range also
    // gives 0.
    return r.ec == std::errc() ? value : 0.0;
}

std::int16_t ToS16(std::u16string_view s)
{
    // Clamped to 32 bits first, then cut to the low 16, not clamped again: "70000" gives 4464.
    return static_cast<std::int16_t>(ToSigned(s));
}
std::uint16_t ToU16Bits(std::u16string_view s)
{
    // Keeps the low 16 bits, so "-1" gives 65535.
    return static_cast<std::uint16_t>(ToUnsigned(s));
}
std::uint8_t ToMark(std::u16string_view s)
{
    // Keeps the low 8 bits, so "300" gives 44.
    return static_cast<std::uint8_t>(ToSigned(s));
}

// Calls `fill(group)` for every complete group of `size` elements.
template <typename Fill> void ForEachGroup(std::u16string_view text, char16_t separator, std::size_t size, Fill fill)
{
    const std::vector<std::u16string_view> e = Split(text, separator);
    // Nine elements in groups of 4 give groups at 0 and 4, and the ninth is dropped. `size` must
    // not be 0, or the loop would never advance.
    for (std::size_t g = 0; g + size <= e.size(); g += size) {
        // The pointer leads into a local vector, so `fill` may use it only during the call and may
        // read just `size` elements from it.
        fill(&e[g]);
    }
}

// A factor entry's locus, then its mark and factor for each genotype.
void ReadFactors(GeneFactorEntry& f, const std::u16string_view* e)
{
    f.chromosome = ToS16(e[0]);
    f.locus = ToU16Bits(e[1]);
    // Moves past the locus so that indices 0 to 5 cover the three pairs; the caller must supply
    // eight elements in all.
    e += 2;
    f.dominant_mark = ToMark(e[0]);
    f.dominant_factor = static_cast<float>(ToFloating(e[1]));
    f.hetero_mark = ToMark(e[2]);
    f.hetero_factor = static_cast<float>(ToFloating(e[3]));
    f.recessive_mark = ToMark(e[4]);
    f.recessive_factor = static_cast<float>(ToFloating(e[5]));
}

// Widens a UTF-8 column within its bound; false when it does not fit.
bool Widened(std::string_view utf8, std::u16string& wide)
{
    wide = FromUtf8(utf8);
    // The bound counts UTF-16 units after widening, not bytes: a two-byte UTF-8 character counts
    // as one, a character outside the basic plane as two.
    return wide.size() <= kGeneListMaxUnits;
}

// One entry from every complete group of `size` elements; over the list's
// bound: false, output empty.
template <typename Entry, typename Fill>
bool ParseGroups(std::u16string_view text, std::vector<Entry>& out, std::size_t size, Fill fill)
{
    // Cleared before the length check, so a refused text cannot leave entries of an earlier parse
    // behind.
    out.clear();
    if (text.size() > kGeneListMaxUnits) {
        return false;
    }
    ForEachGroup(text, u',', size, [&](const std::u16string_view* e) {
        // A fresh entry for each group: a member that `fill` does not set keeps its default
        // instead of the previous group's value.
        Entry entry;
        fill(entry, e);
        out.push_back(entry);
    });
    return true;
}

} // namespace

bool ParseMutationInfo(std::u16string_view text, std::vector<MutationEntry>& out)
{
    // "3,5,10,0" gives chromosome 3, locus 5 on both strands and 10 percent. The fourth element is
    // not read but must be present, since it belongs to the group's stride.
    return ParseGroups(text, out, 4, [](MutationEntry& m, const std::u16string_view* e) {
        m.chromosome = ToS16(e[0]);
        m.locus_a = ToU16Bits(e[1]);
        m.locus_b = m.locus_a;
        m.percent = ToS16(e[2]);
    });
}

bool ParseInjectionInfo(std::u16string_view text, std::vector<InjectionEntry>& out)
{
    // The order of the indices is the column's format. Only the gold cost keeps its full 32 bits;
    // the other elements are narrowed to 16.
    return ParseGroups(text, out, 9, [](InjectionEntry& i, const std::u16string_view* e) {
        i.injection_id = ToU16Bits(e[0]);
        i.donor_chromosome = ToS16(e[1]);
        i.donor_locus = ToU16Bits(e[2]);
        i.target_chromosome = ToS16(e[3]);
        i.target_locus = ToU16Bits(e[4]);
        i.cleared_chromosome = ToS16(e[5]);
        i.cleared_locus = ToU16Bits(e[6]);
        i.success_percent = ToS16(e[7]);
        i.gold_cost = ToSigned(e[8]);
    });
}

bool ParseNormalFactorInfo(std::u16string_view text, std::vector<GeneFactorEntry>& out)
{
    return ParseGroups(text, out, 8, ReadFactors);
}

bool ParseInjectionFactorInfo(std::u16string_view text, std::vector<InjectionFactorEntry>& out)
{
    return ParseGroups(text, out, 10, [](InjectionFactorEntry& f, const std::u16string_view* e) {
        f.condition_chromosome = ToS16(e[0]);
        f.condition_locus = ToU16Bits(e[1]);
        // After the condition's two elements the group has the layout of a normal factor entry, so
        // the shared reader fills the inherited members.
        ReadFactors(f, e + 2);
    });
}

bool ParseThumbnailInfo(std::u16string_view text, std::pair<std::int32_t, std::int32_t>& xy)
{
    if (text.size() > kGeneListMaxUnits) {
        return false;
    }
    // Each pair replaces the one before: "1,2,3,4" leaves (3, 4), and a lone "5" changes nothing.
    ForEachGroup(text, u',', 2, [&](const std::u16string_view* e) { xy = {ToSigned(e[0]), ToSigned(e[1])}; });
    return true;
}

namespace {
// A UTF-8 column through its UTF-16 parser; over its bound: false, output empty.
template <typename Entry>
bool ParseUtf8List(std::string_view utf8, std::vector<Entry>& out,
                   bool (*parse)(std::u16string_view, std::vector<Entry>&))
{
    // The widened copy lives only for this call, which is enough because the entries hold
    // converted values and no views.
    std::u16string w;
    if (!Widened(utf8, w)) {
        out.clear();
        return false;
    }
    return parse(w, out);
}
} // namespace

bool ParseMutationInfo(std::string_view utf8, std::vector<MutationEntry>& out)
{
    // The pointer type that ParseUtf8List expects selects the UTF-16 overload, so this does not
    // call itself.
    return ParseUtf8List(utf8, out, &ParseMutationInfo);
}

bool ParseInjectionInfo(std::string_view utf8, std::vector<InjectionEntry>& out)
{
    return ParseUtf8List(utf8, out, &ParseInjectionInfo);
}

bool ParseNormalFactorInfo(std::string_view utf8, std::vector<GeneFactorEntry>& out)
{
    return ParseUtf8List(utf8, out, &ParseNormalFactorInfo);
}

bool ParseInjectionFactorInfo(std::string_view utf8, std::vector<InjectionFactorEntry>& out)
{
    return ParseUtf8List(utf8, out, &ParseInjectionFactorInfo);
}

bool ParseThumbnailInfo(std::string_view utf8, std::pair<std::int32_t, std::int32_t>& xy)
{
    std::u16string w;
    // A text over the bound stops at the first operand and leaves `xy` untouched.
    return Widened(utf8, w) && ParseThumbnailInfo(std::u16string_view(w), xy);
}

bool ParseGeneHelp(std::u16string_view text, std::vector<GeneHelpEntry>& out)
{
    out.clear();
    // No length bound applies here. The split comes before anything else, so a name or symbol
    // cannot contain a comma.
    ForEachGroup(text, u',', 5, [&](const std::u16string_view* e) {
        GeneHelpEntry h;
        h.chromosome = ToSigned(e[0]);
        h.locus = ToUnsigned(e[1]);
        h.name = e[2];
        h.dominant_symbol = e[3];
        h.recessive_symbol = e[4];
        out.push_back(std::move(h));
    });
    return true;
}

void AppendPetSpeech(std::u16string_view text, std::int32_t situation, std::vector<std::u16string>& out)
{
    ForEachGroup(text, u'|', 2, [&](const std::u16string_view* e) {
        // The situation is compared as a number, so an empty or non-numeric key counts as
        // situation 0.
        if (ToSigned(e[0]) == situation) {
            // Copies the view into a string of its own, so the result outlives `text`.
            out.emplace_back(e[1]);
        }
    });
}

void ParsePetSpeech(std::u16string_view text, std::vector<std::pair<std::int32_t, std::u16string>>& out)
{
    out.clear();
    ForEachGroup(text, u'|', 2,
                 [&](const std::u16string_view* e) { out.emplace_back(ToSigned(e[0]), std::u16string(e[1])); });
}

GeneCondition ParseGeneCondition(std::u16string_view text)
{
    GeneCondition c;
    ForEachGroup(text, u',', 5, [&](const std::u16string_view* e) {
        c.chromosome = ToS16(e[0]);
        c.locus = ToU16Bits(e[1]);
        // Any nonzero number sets a flag, negative ones included.
        c.by_dominant = ToSigned(e[2]) != 0;
        c.by_hetero = ToSigned(e[3]) != 0;
        c.by_recessive = ToSigned(e[4]) != 0;
    });
    return c;
}

GeneCondition ParseGeneCondition(std::string_view utf8)
{
    // A text over its bound sets no condition.
    std::u16string w;
    return Widened(utf8, w) ? ParseGeneCondition(std::u16string_view(w)) : GeneCondition{};
}

namespace {
bool MetBy(const GeneCondition& c, std::uint8_t a, std::uint8_t b)
{
    // Allele 1 is dominant and 0 recessive. With only `by_hetero` set, (1, 0) and (0, 1) meet the
    // condition while (1, 1) and (0, 0) do not. Several flags together accept any of their
    // genotypes.
    return (c.by_dominant && a == 1 && b == 1) || (c.by_hetero && a != b) || (c.by_recessive && a == 0 && b == 0);
}
} // namespace

bool GeneConditionMet(const GeneCondition& condition, std::int32_t chromosome, std::uint32_t locus, std::uint8_t a,
                      std::uint8_t b)
{
    // The arguments are compared at their full 32 bits, so a locus of 65541 is not mistaken for 5.
    return condition.chromosome == chromosome && condition.locus == locus && MetBy(condition, a, b);
}

bool GenomeMeetsCondition(const cDragonGenes& genes, const GeneCondition& condition)
{
    // Reads the alleles of both strands at the condition's own place, so no separate match of the
    // locus is needed.
    return MetBy(condition, genes.GetGene(condition.chromosome, 0, condition.locus),
                 genes.GetGene(condition.chromosome, 1, condition.locus));
}

bool ParsePetGenetics(const PetGeneticsColumns& columns, PetGeneticsInfo& out)
{
    // Speech and gene help come first because they cannot be refused, and are filled even if a
    // later column fails.
    ParsePetSpeech(columns.speech_text, out.speech);
    ParseGeneHelp(columns.gene_help_text, out.gene_help);
    // The chain stops at the first refused column. If injection_info is too long, the mutations
    // are kept, the injections are emptied, and the factors and thumbnail stay as `out` held them
    // before the call.
    return ParseMutationInfo(columns.mutation_info, out.mutations) &&
           ParseInjectionInfo(columns.injection_info, out.injections) &&
           ParseNormalFactorInfo(columns.normal_factor_info, out.normal_factors) &&
           ParseInjectionFactorInfo(columns.injection_factor_info, out.injection_factors) &&
           ParseThumbnailInfo(columns.thumbnail_info, out.thumbnail);
}

std::vector<std::string> FindPetGeneticsProblems(const PetGeneticsInfo& info)
{
    std::vector<std::string> problems;
    // Signed chromosome, so a negative one read from the text is caught by the lower bound.
    auto autosomeLocus = [](int chromosome, unsigned locus) {
        return chromosome >= 0 && chromosome < cDragonGenes::kAutosomePairs && locus < 16;
    };
    auto add = [&](const char* what, std::size_t index, const char* problem) {
        // The index counts from 0, as in "mutation_info entry 0: percent outside 0..100".
        problems.push_back(std::string(what) + " entry " + std::to_string(index) + ": " + problem);
    };
    for (std::size_t i = 0; i < info.gene_help.size(); ++i) {
        const GeneHelpEntry& h = info.gene_help[i];
        // Help text may also describe the sex chromosome, which the other lists may not name.
        const bool sexLocus = h.chromosome == cDragonGenes::kSexChromosome && h.locus < 16;
        if (!sexLocus && !autosomeLocus(h.chromosome, h.locus)) {
            add("gene_help", i, "locus outside the genome");
        }
        if (h.name.empty() || h.dominant_symbol.empty() || h.recessive_symbol.empty()) {
            add("gene_help", i, "empty name or symbol");
        }
    }
    for (std::size_t i = 0; i < info.mutations.size(); ++i) {
        const MutationEntry& m = info.mutations[i];
        if (!autosomeLocus(m.chromosome, m.locus_a)) {
            add("mutation_info", i, "locus outside the autosomes (breeding never mutates it)");
        }
        if (m.percent < 0 || m.percent > 100) {
            add("mutation_info", i, "percent outside 0..100");
        }
    }
    for (std::size_t i = 0; i < info.injections.size(); ++i) {
        const InjectionEntry& e = info.injections[i];
        // One message covers all three places, however many of them are outside.
        if (!autosomeLocus(e.donor_chromosome, e.donor_locus) || !autosomeLocus(e.target_chromosome, e.target_locus) ||
            !autosomeLocus(e.cleared_chromosome, e.cleared_locus)) {
            add("injection_info", i, "locus outside the autosomes");
        }
        if (e.success_percent < 0 || e.success_percent > 100) {
            add("injection_info", i, "success percent outside 0..100");
        }
        if (e.gold_cost < 0) {
            add("injection_info", i, "negative gold cost");
        }
    }
    for (std::size_t i = 0; i < info.normal_factors.size(); ++i) {
        if (!autosomeLocus(info.normal_factors[i].chromosome, info.normal_factors[i].locus)) {
            add("normal_factor_info", i, "locus outside the autosomes");
        }
    }
    for (std::size_t i = 0; i < info.injection_factors.size(); ++i) {
        const InjectionFactorEntry& f = info.injection_factors[i];
        // The entry's own locus and the one its condition looks at must both lie on the autosomes.
        if (!autosomeLocus(f.chromosome, f.locus) || !autosomeLocus(f.condition_chromosome, f.condition_locus)) {
            add("injection_factor_info", i, "locus outside the autosomes");
        }
    }
    return problems;
}

} // namespace Lumra
