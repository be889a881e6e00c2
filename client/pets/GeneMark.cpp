#include "client/pets/GeneMark.h"

#include "client/core/ScreenKit.h"
#include "client/core/TextEllipsis.h"
#include "client/pets/PetViewArt.h"
#include "framework/GameRandom.h"
#include "framework/SingleTone.h"
#include "gamedata/DragonGenes.h"
#include "gamedata/FormatText.h"
#include "gamedata/GameManager.h"
#include "ui/StaticText.h"
#include "ui/TextFit.h"

#include <algorithm>

namespace Lumra {

namespace {

// Every line of a tile is dark ink in a paper halo: white and yellow sink
// into the cream, yellow and orange tiles. The halo is thin, so a line
// reads on the tile around it too: a nil effect is ink as well, no paler
// shade (the wood's shade sank into the orange and olive tiles).
// Darker than the cream pages' ink: it reads on the bright orange tile too.
constexpr std::uint32_t kGeneInk = 0xFF1A0E08u;
constexpr std::uint32_t kGeneHalo = 0xFFF7EBD3u;
// A greyed line on a dark tile: paler than the tile, dimmer than its ink.
constexpr std::uint32_t kDarkTileGrey = 0xFFC9B9A0u;
// A skill's name keeps inside the tile's painted face (its border and
// rounded corners), outline included.
constexpr std::int32_t kGeneTileInset = 8;
// The trait's name keeps clear of the card's rounded top edge.
constexpr std::int32_t kCaptionTop = 3;

// The trait's name at 13 px, stepped down to keep inside the tile's face.
std::int32_t CaptionSize(cStaticText& mark, std::u16string_view name)
{
    return FitTextToPlate(mark, name, 13, std::int32_t(mark.GetWidth()) - 2 * kGeneTileInset,
                          std::int32_t(mark.GetHeight()), kMinLabelFontSize, 1);
}

void Line(cStaticText& mark, std::int32_t size, std::int32_t style, std::uint32_t outline, std::int32_t top,
          std::u16string_view text, std::uint32_t colour, bool replace)
{
    mark.SetFontSize(size);
    mark.SetTextStyle(style);
    mark.SetOutlineColor(outline);
    const std::int32_t x = (std::int32_t(mark.GetWidth()) - mark.MeasureText(text)) / 2;
    mark.DrawTextW(x, top, text, colour, replace, true);
}

// Whether the species lists an effect for the locus at all: a listed effect
// of 0 still shows, as greyed.
bool HasGeneFactor(std::uint16_t type, std::int32_t chromosome, std::uint32_t locus)
{
    std::vector<GeneFactorEntry> normal;
    std::vector<InjectionFactorEntry> injection;
    if (!Game().GetNormalFactorInfo(type, normal) || !Game().GetInjectionFactorInfo(type, injection)) {
        return false;
    }
    const auto at = [&](const GeneFactorEntry& e) { return e.chromosome == chromosome && e.locus == locus; };
    return std::any_of(normal.begin(), normal.end(), at) || std::any_of(injection.begin(), injection.end(), at);
}

} // namespace

std::int32_t FitTextWidth(cStaticText& label, std::int32_t width,
                          std::initializer_list<std::pair<std::u16string_view, std::int32_t>> texts)
{
    const std::int32_t saved = label.GetFontSize();
    label.SetWordWrap(false);
    for (const auto& [text, size] : texts) {
        label.SetFontSize(size);
        width = std::max(width, label.MeasureText(text) + 32);
    }
    label.SetFontSize(saved);
    return width;
}

bool UnpackGenome(const DnaRecord& genome, cDragonGenes& genes)
{
    cGameRandom own;
    return genes.SetDragonGenome(genome, own);
}

const InjectionEntry* FindInjectionForTrait(const GeneHelpEntry& entry, const std::vector<InjectionEntry>& injections)
{
    const auto it = std::find_if(injections.begin(), injections.end(), [&](const InjectionEntry& e) {
        return e.target_chromosome == entry.chromosome && e.target_locus == entry.locus;
    });
    return it != injections.end() ? &*it : nullptr;
}

bool IsTraitHidden(const cDragonGenes& genes, const GeneHelpEntry& entry, const std::vector<InjectionEntry>& injections)
{
    const InjectionEntry* injection = FindInjectionForTrait(entry, injections);
    return injection != nullptr && (genes.GetGene(injection->cleared_chromosome, 0, injection->cleared_locus) == 1 ||
                                    genes.GetGene(injection->cleared_chromosome, 1, injection->cleared_locus) == 1);
}

bool FillGeneMark(const DnaRecord& genome, std::uint16_t petType, const GeneHelpEntry& entry,
                  const std::vector<InjectionEntry>& injections, const std::vector<MutationEntry>&, cStaticText& mark,
                  bool offspring, std::int32_t chance, bool darkTile)
{
    // A dark tile takes light ink in a dark rim, a light one dark ink in a
    // paper halo: either way every line reads on the tile's own colour.
    const std::uint32_t ink = darkTile ? kGeneHalo : kGeneInk;
    const std::uint32_t halo = darkTile ? kGeneInk : kGeneHalo;
    const std::uint32_t grey = darkTile ? kDarkTileGrey : kGeneInk;
    cDragonGenes genes;
    if (!UnpackGenome(genome, genes)) {
        return false;
    }
    // Each line is measured whole: a mark holds single lines only.
    mark.SetWordWrap(false);
    const auto h = std::int32_t(mark.GetHeight());
    if (IsTraitHidden(genes, entry, injections)) {
        // The grey tile says the trait is hidden; its lines are ink, as the
        // wood's shade reads on the tile only through its halo.
        Line(mark, CaptionSize(mark, entry.name), kTextOutline, halo, kCaptionTop, entry.name, ink, true);
        mark.SetFontSize(26);
        Line(mark, 26, kTextOutline, halo, h / 2 - 8 - mark.GetLineHeight() / 2, u"-", ink, false);
        mark.SetFontSize(12);
        Line(mark, 12, kTextOutline, halo, h - mark.GetLineHeight() - 18, TextOf(302), ink, false);
        mark.SetImageFrame(kGeneMarkHidden, true);
        return true;
    }
    Line(mark, CaptionSize(mark, entry.name), kTextOutline, halo, kCaptionTop, entry.name, ink, true);
    const std::uint8_t a0 = genes.GetGene(entry.chromosome, 0, entry.locus);
    const std::uint8_t a1 = genes.GetGene(entry.chromosome, 1, entry.locus);
    std::u16string genotype;
    if (a0 == 1 && a1 == 1) {
        genotype = entry.dominant_symbol + entry.dominant_symbol;
        mark.SetImageFrame(kGeneMarkDominant, true);
    } else if (a0 == 0 && a1 == 0) {
        genotype = entry.recessive_symbol + entry.recessive_symbol;
        mark.SetImageFrame(kGeneMarkRecessive, true);
    } else {
        genotype = entry.dominant_symbol + entry.recessive_symbol;
        mark.SetImageFrame(kGeneMarkMixed, true);
    }
    if (!offspring) {
        mark.SetFontSize(26);
        Line(mark, 26, kTextOutline, halo, h / 2 - mark.GetLineHeight() / 2, genotype, ink, false);
    } else {
        mark.SetFontSize(20);
        Line(mark, 20, kTextOutline, halo, h / 2 - 8 - mark.GetLineHeight() / 2, genotype, ink, false);
        cTextStream line;
        FormatText(line, TextOf(1561), chance);
        const bool english = Game().m_languageId == 2;
        std::int32_t sw = 64, sh = 64;
        mark.GetCharScale(sw, sh);
        if (english) {
            mark.SetCharScale(48, 64);
        }
        // Ink in the halo, as the genotype: green sinks into the tiles.
        Line(mark, 11, kTextOutline, halo, h - 40, line.str(), ink, false);
        if (english) {
            mark.SetCharScale(sw, sh);
        }
    }
    if (HasGeneFactor(petType, entry.chromosome, entry.locus)) {
        std::uint8_t grade = 0;
        float factor = 0.0f;
        Game().GetGeneFactor(petType, entry.chromosome, entry.locus, a0, a1, grade, factor);
        const std::u16string effect = u"\u25B2 " + FormatDetail::Print(double(factor * 100.0f)) + u"%";
        mark.SetFontSize(12);
        // Lifted off the tile's foot: the triangle's point and the figures
        // would touch the mark's last row.
        Line(mark, 12, kTextOutline, halo, h - mark.GetLineHeight() - 2, effect, factor > 0.00001f ? ink : grey, false);
        return true;
    }
    std::vector<DragonSkill> skills;
    if (!Game().GetSkillsOfPet(petType, entry.chromosome, entry.locus, a0, a1, skills)) {
        return false;
    }
    mark.SetFontSize(12);
    const std::int32_t lineHeight = mark.GetLineHeight();
    const auto count = std::int32_t(skills.size());
    for (std::int32_t k = 0; k < count; ++k) {
        const char16_t* known = Game().GetSkillName(skills[std::size_t(k)].skill_id);
        std::u16string name = known != nullptr ? known : u"";
        if (name.empty()) {
            return false;
        }
        std::int32_t sw = 64, sh = 64;
        mark.GetCharScale(sw, sh);
        // A long name narrows, then steps down, and is cut only when even the
        // smallest size cannot hold it.
        const auto width = std::int32_t(mark.GetWidth()) - 2 * kGeneTileInset;
        std::int32_t size = 12;
        mark.SetFontSize(size);
        if (mark.MeasureText(name) > width) {
            mark.SetCharScale(57, 64);
            while (size > kMinLabelFontSize && mark.MeasureText(name) > width) {
                mark.SetFontSize(--size);
            }
            if (mark.MeasureText(name) > width) {
                EllipsizeTextToPlate(mark, name, width, lineHeight);
            }
        }
        // Lines stack up from the bottom edge so that every granted skill stays on the tile.
        const std::int32_t top = h - lineHeight - 1 - (count - 1 - k) * lineHeight;
        Line(mark, size, kTextOutline, halo, top, name, ink, false);
        mark.SetCharScale(sw, sh);
    }
    return true;
}

} // namespace Lumra
