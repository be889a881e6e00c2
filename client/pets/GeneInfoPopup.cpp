// The gene information popup of the pet select view: every described trait
// in its three genotypes, the dragon's own one lit, and how near the dragon
// comes to its species' best genome.

#include "client/core/GameStateManager.h"

#include "client/core/ScreenKit.h"
#include "client/pets/GeneMark.h"
#include "client/pets/Pet.h"
#include "client/pets/PetSelectView.h"
#include "client/pets/PetViewArt.h"
#include "framework/SingleTone.h"
#include "gamedata/DragonGenes.h"
#include "gamedata/FormatText.h"
#include "gamedata/GameManager.h"
#include "platform/InputEvents.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenBox.h"

#include <algorithm>
#include <cmath>

namespace Lumra {

namespace {

// Rows of three marks the popup has room for.
constexpr std::size_t kGeneInfoRows = 10;

// Genotype of each column: both alleles 1, one of each, both 0.
constexpr std::uint8_t kColumnAlleles[3][2] = {{1, 1}, {1, 0}, {0, 0}};

} // namespace

// Centres the popup across the screen and, vertically, in the band between the quick bar and the
// bottom strip. With a screen height of 768, a quick bar of 40, a bottom strip of 100 and a popup
// height of 300, the top lands at 40 + 628 / 2 - 150 = 204.
bool cPetSelectView::PlaceGenePopup(std::int32_t width, std::int32_t height, std::int32_t bottomHeight)
{
    const auto W = std::int32_t(LogicalScreenSize().width);
    const auto H = std::int32_t(LogicalScreenSize().height);
    cGameStateManager* manager = &Manager();
    const std::int32_t top = manager != nullptr ? std::int32_t(manager->GetQuickBarHeight()) : 0;
    return geneInfo.PlaceFrame(W / 2 - width / 2, top + (H - bottomHeight - top) / 2 - height / 2, width, height);
}

// Takes down the popup and its dimming only; the lock set by OpenGeneInfo and the view's mode are
// left to the caller, as UpdateGeneInfo does.
bool cPetSelectView::HideGenePopup()
{
    dimBox.SetVisible(false);
    dimBox.SetEnable(false);
    geneInfo.Close();
    return true;
}

bool cPetSelectView::OpenGeneInfo()
{
    DragonInfo dragon;
    std::uint8_t hatched = 0;
    std::vector<GeneHelpEntry> help;
    std::vector<InjectionEntry> injections;
    std::vector<MutationEntry> mutations;
    DnaRecord genome;
    // Everything the popup needs is fetched before anything is shown, so a failure here or in the
    // unpacking below returns with the dimming and popup untouched.
    if (petModel == nullptr || geneInfo.MarkCount() == 0 || !GetSelectedPetInfo(dragon, hatched) ||
        !Game().GetGeneHelp(dragon.type, help) || !Game().GetInjectionInfo(dragon.type, injections) ||
        !Game().GetMutationInfo(dragon.type, mutations) || !petModel->Genes().GetDragonGenome(genome)) {
        return false;
    }
    cDragonGenes own;
    if (!UnpackGenome(genome, own)) {
        return false;
    }
    dimBox.SetVisible(true);
    dimBox.SetEnable(true);
    geneInfo.Open();

    // Each row takes three marks, so the division drops an incomplete row: 14 described traits
    // with 30 marks give 10 rows, and the last four traits are not shown.
    const std::size_t rows = std::min({help.size(), kGeneInfoRows, geneInfo.MarkCount() / 3});
    const auto markWidth = std::int32_t(geneInfo.Mark(0).GetWidth());
    const auto markHeight = std::int32_t(geneInfo.Mark(0).GetHeight());
    cTextStream title;
    FormatText(title, TextOf(1556), std::u16string_view(dragon.name));
    cStaticText& label = geneInfo.Writing();
    // Wide enough for three marks, two gaps of 6 and 13 at each side, or for the title plus 32 if
    // that is wider.
    const std::int32_t width = FitTextWidth(label, 3 * markWidth + 12 + 26, {{title.str(), 15}});
    // The rows start at 31, so of the 78 spare pixels the rest stays under the last row for the
    // summary line.
    const std::int32_t height = (markHeight + 6) * std::int32_t(rows) + 78;
    cGameStateManager* manager = &Manager();
    const cButtonBar* bar = manager != nullptr ? manager->ButtonBar() : nullptr;
    PlaceGenePopup(width, height, bar != nullptr ? std::int32_t(bar->GetHeight()) : 0);
    label.SetFontSize(15);
    // Dark on the popup's cream, as the other cream popups' titles.
    label.SetTextStyle(kTextPlain);
    label.SetWordWrap(false);
    label.DrawTextW((width - label.MeasureText(title.str())) / 2, 16 - label.GetLineHeight() / 2, title.str(),
                    kPetCreamInk, true, true);

    const std::int32_t margin = (width - (3 * markWidth + 12)) / 2;
    float ownSum = 0.0f;
    float bestSum = 0.0f;
    for (std::size_t r = 0; r < rows; ++r) {
        const GeneHelpEntry& gene = help[r];
        // A trait held back by its injection's repressor shows only what it is now.
        const bool injected = IsTraitHidden(own, gene, injections);
        const std::uint8_t a0 = own.GetGene(gene.chromosome, 0, gene.locus);
        const std::uint8_t a1 = own.GetGene(gene.chromosome, 1, gene.locus);
        float best = 0.0f;
        for (std::int32_t c = 0; c < 3; ++c) {
            const std::size_t index = r * 3 + std::size_t(c);
            cStaticText& mark = geneInfo.Mark(index);
            const std::int32_t x = margin + c * (markWidth + 6);
            const std::int32_t y = 31 + std::int32_t(r) * (markHeight + 6);
            if (injected) {
                if (c == 0) {
                    // A hidden trait uses just the first column, drawn from the dragon's real
                    // genome, and skips both sums, so it doesn't affect the percentage.
                    FillGeneMark(genome, dragon.type, gene, injections, mutations, mark, false, 0);
                    mark.SetTextDims(true);
                    geneInfo.PlaceMark(index, x, y);
                    mark.SetVisible(true);
                    mark.SetEnable(true);
                } else {
                    mark.SetVisible(false);
                    mark.SetEnable(false);
                }
                continue;
            }
            const std::uint8_t w0 = kColumnAlleles[c][0];
            const std::uint8_t w1 = kColumnAlleles[c][1];
            // Comparing the sums ignores which side carries the 1: alleles 0 and 1 match the
            // middle column just as 1 and 0 do.
            const bool mine = a0 + a1 == w0 + w1;
            std::uint8_t grade = 0;
            float factor = 0.0f;
            Game().GetGeneFactor(dragon.type, gene.chromosome, gene.locus, w0, w1, grade, factor);
            // The first column assigns rather than compares with 0, so a trait whose factors are
            // all negative keeps its true best: -0.2, -0.1 and -0.3 give -0.1.
            best = c == 0 ? factor : std::max(best, factor);
            if (mine) {
                ownSum += factor;
            }
            cDragonGenes work;
            DnaRecord shown;
            // Each column starts from a fresh copy of the dragon's genome with this one locus
            // overwritten; if that fails, the dragon's own genome is drawn instead.
            if (!UnpackGenome(genome, work) || !work.SetGene(gene.chromosome, 0, gene.locus, w0) ||
                !work.SetGene(gene.chromosome, 1, gene.locus, w1) || !work.GetDragonGenome(shown)) {
                shown = genome;
            }
            // A column not the dragon's own shows dimmed: its tile darkens, its
            // lines stay light on it, undimmed.
            FillGeneMark(shown, dragon.type, gene, injections, mutations, mark, false, 0, !mine);
            mark.SetTextDims(mine);
            geneInfo.PlaceMark(index, x, y);
            mark.SetVisible(true);
            mark.SetEnable(true);
            // Leaves just the dragon's own genotype enabled; the other two columns stay visible
            // but disabled.
            mark.SetEnable(mine);
        }
        if (!injected) {
            bestSum += best;
        }
    }
    // Clears marks still showing from a dragon with more described traits.
    geneInfo.HideMarksFrom(rows * 3);

    // Rounded to the nearest whole number: 0.2 of a best 0.3 gives 67. A best sum of zero or less
    // counts as 100 and avoids the division.
    const float percent = bestSum <= 0.00001f ? 100.0f : std::floor(ownSum / bestSum * 100.0f + 0.5f);
    cTextStream summary;
    FormatText(summary, TextOf(1552), ownSum * 100.0f, percent);
    // Ink on the cream, as the title: a bright green in a dark green rim
    // sank into the cream around it.
    label.SetFontSize(13);
    // Drawn without replacing, since the title is already on the same label.
    label.DrawTextW((width - label.MeasureText(summary.str())) / 2, height - 28 - label.GetLineHeight(), summary.str(),
                    kPetCreamInk, false, true);
    LockForPopup(true);
    return true;
}

bool cPetSelectView::UpdateGeneInfo(const UIInputEvent* events, int count)
{
    for (int i = 0; i < count; ++i) {
        const UIInputEvent& e = events[i];
        // Only a left release outside the popup closes it, and not while the name entry is shown.
        if (e.code != kMouseLeftReleased || nameEntry.IsShown() || geneInfo.Contains(e.x, e.y)) {
            continue;
        }
        LockForPopup(false);
        HideGenePopup();
        SetMode(kPetViewModeBrowse, false);
        break;
    }
    return true;
}

} // namespace Lumra
