// What the pet menu's breeding and DNA injection popups show of the genes:
// the injection preview, the breeding preview with the offspring's chances,
// and the reveal of the new dragon's genes after a breeding.

#include "client/core/GameStateManager.h"

#include "client/core/ScreenKit.h"
#include "client/core/TextEllipsis.h"
#include "ui/ScreenBox.h"
#include "client/pets/GeneMark.h"
#include "client/pets/PetSelectView.h"
#include "client/pets/PetViewArt.h"
#include "framework/GameClock.h"
#include "framework/GameRandom.h"
#include "framework/SingleTone.h"
#include "gamedata/DragonGenes.h"
#include "gamedata/FormatText.h"
#include "gamedata/GameManager.h"
#include "platform/InputEvents.h"
#include "sound/Sound.h"

#include <algorithm>
#include <cmath>

namespace Lumra {

namespace {

// The steps of one row of the breeding reveal: each parent's mark lights, the
// child's mark shows, and slides to its column unless it stands there.
enum : std::uint32_t { kRevealParentA = 0, kRevealParentB = 1, kRevealChild = 2, kRevealSlide = 3 };

// The three gene lists of one pet type. Each preview and the start of the reveal read them into a
// local of their own, so nothing may keep a pointer into them after the call.
struct GeneTables {
    std::vector<GeneHelpEntry> help;
    std::vector<InjectionEntry> injections;
    std::vector<MutationEntry> mutations;

    // Stops at the first list that fails; the callers then return false before they change any
    // mark.
    bool Read(std::uint16_t type)
    {
        return Game().GetGeneHelp(type, help) && Game().GetInjectionInfo(type, injections) &&
               Game().GetMutationInfo(type, mutations);
    }
};

// Offspring columns of the breeding preview: both alleles 1, one of each, both 0.
constexpr std::uint8_t kOffspringAlleles[3][2] = {{1, 1}, {1, 0}, {0, 0}};
// Parent A, parent B, then the three offspring genotypes. Preview and reveal both find a mark as
// row * 5 + column, so a change of the layout has to reach both.
constexpr std::size_t kBreedingColumns = 5;

// The title stands below the frame's top border and the rows below the title.
constexpr std::int32_t kPreviewTitleTop = 10;
// Used for the row positions in both previews and again in PreviewHeight, which keeps the rows and
// the frame's height in step.
constexpr std::int32_t kPreviewRowsTop = 39;
constexpr std::int32_t kPreviewTitleSize = 15;

// The popup's height for `rows` rows of marks `markHeight` high, with title and footer.
std::int32_t PreviewHeight(std::int32_t markHeight, std::size_t rows)
{
    // Each row takes 6 pixels of gap besides its mark. Marks 60 high in 4 rows give 66 * 4 + 39 +
    // 47 = 350.
    return (markHeight + 6) * std::int32_t(rows) + kPreviewRowsTop + 47;
}

// Wide enough for the marks, and for the title and footer with a margin
// inside the frame's border; never wider than the screen.
std::int32_t PreviewWidth(cStaticText& label, std::int32_t marks, std::u16string_view title, std::u16string_view footer)
{
    // FitTextWidth already leaves 16 on either side; the 16 added here makes it 24, the same 48 in
    // all that DrawPreviewTitle takes off the width.
    const std::int32_t texts = FitTextWidth(label, 0, {{title, kPreviewTitleSize}, {footer, 13}}) + 16;
    // The screen limit is applied last and so wins over both marks and texts; a title cut short of
    // room by it is made to fit in DrawPreviewTitle.
    return std::min(std::max(marks, texts), std::int32_t(LogicalScreenSize().width) - 64);
}

// The title centred inside the frame's borders, at a smaller size where a
// long name leaves it too wide even so; dark on the cream as the gene
// popup's. The signs between the rows draw in `style` after it.
void DrawPreviewTitle(cStaticText& label, std::u16string title, std::int32_t width, std::int32_t style)
{
    // The label is shared with the signs and the footer, so size, wrap and style are set anew here
    // and not taken from the last use.
    label.SetFontSize(kPreviewTitleSize);
    label.SetWordWrap(false);
    FitLabelToPlate(label, title, kPreviewTitleSize, width - 48, label.GetLineHeight());
    label.SetTextStyle(kTextPlain);
    // Measured after the fit, so the centring goes by the size the title really ended up with.
    label.DrawTextW((width - label.MeasureText(title)) / 2, kPreviewTitleTop, title, kPetCreamInk, true, true);
    label.SetTextStyle(style);
    label.SetOutlineColor(0xFF000000u);
}

// The line under the rows, in the title's ink: bright green in a dark
// outline did not read on the popup's cream.
void DrawPreviewFooter(cStaticText& label, std::u16string_view footer, std::int32_t width, std::int32_t height)
{
    // Size and style are set again because the rows before it leave the label at the signs' size
    // and in the caller's style.
    label.SetFontSize(13);
    label.SetTextStyle(kTextPlain);
    label.DrawTextW((width - label.MeasureText(footer)) / 2, height - label.GetLineHeight() - 28, footer, kPetCreamInk,
                    false, true);
}

// Visible and enabled are separate on purpose: the breeding preview shows an impossible genotype
// as a visible but disabled mark.
void ShowMark(cStaticText& mark, bool show, bool enable)
{
    mark.SetVisible(show);
    mark.SetEnable(enable);
}

// `genes` with the locus set to (a0, a1), packed.
DnaRecord WithGenotype(const DnaRecord& genome, std::int32_t chromosome, std::uint32_t locus, std::uint8_t a0,
                       std::uint8_t a1)
{
    cDragonGenes work;
    DnaRecord out = genome;
    // Packed only when the unpacking and both strands succeed; otherwise the caller gets the
    // genome back unchanged, never half edited.
    if (UnpackGenome(genome, work) && work.SetGene(chromosome, 0, locus, a0) &&
        work.SetGene(chromosome, 1, locus, a1)) {
        work.GetDragonGenome(out);
    }
    return out;
}

// Reads the trait's locus on strand 0 into out[0] and on strand 1 into out[1].
void Alleles(const DnaRecord& genome, const GeneHelpEntry& entry, std::uint8_t out[2])
{
    cDragonGenes genes;
    UnpackGenome(genome, genes);
    out[0] = genes.GetGene(entry.chromosome, 0, entry.locus);
    out[1] = genes.GetGene(entry.chromosome, 1, entry.locus);
}

} // namespace

// Shows one row per injection: on the left the target as it is, on the right the target after the
// injection, filled only where the donor's type provides it. With `show` false the popup closes
// and the dragons are not looked at, so they may be null.
bool cPetSelectView::ShowInjectionPreview(bool show, std::int32_t bottomHeight, const DragonInfo* target,
                                          const DragonInfo* donor)
{
    if (!show) {
        return HideGenePopup();
    }
    GeneTables tables;
    // The null tests must come before target->type is read. A row needs a pair of marks, and
    // Mark(0) is used below, hence at least 2. Failing here leaves the popup as it stood.
    if (target == nullptr || donor == nullptr || geneInfo.MarkCount() < 2 || !tables.Read(target->type)) {
        return false;
    }
    dimBox.SetVisible(true);
    dimBox.SetEnable(true);
    geneInfo.Open();
    // Injections beyond the marks at hand are left out: 10 marks hold 5 rows.
    const std::size_t rows = std::min(tables.injections.size(), geneInfo.MarkCount() / 2);
    const auto w = std::int32_t(geneInfo.Mark(0).GetWidth());
    const auto h = std::int32_t(geneInfo.Mark(0).GetHeight());
    cStaticText& label = geneInfo.Writing();
    cTextStream title;
    FormatText(title, TextOf(1559), std::u16string_view(target->name));
    // The pair takes 2 * w + 46, so the width from the marks alone leaves 13 pixels on either
    // side.
    const std::int32_t width = PreviewWidth(label, 2 * w + 72, title.str(), TextOf(300));
    const std::int32_t height = PreviewHeight(h, rows);
    PlaceGenePopup(width, height, bottomHeight);
    DrawPreviewTitle(label, title.str(), width, kTextShadow);

    cDragonGenes donorGenes;
    UnpackGenome(donor->genome, donorGenes);
    const std::int32_t first = (width - (2 * w + 46)) / 2;
    for (std::size_t r = 0; r < rows; ++r) {
        const InjectionEntry& entry = tables.injections[r];
        const std::int32_t rowY = kPreviewRowsTop + std::int32_t(r) * (h + 6);
        // Goes from the injection back to its trait: the help entry that describes the very locus
        // the injection writes.
        const auto trait = std::find_if(tables.help.begin(), tables.help.end(), [&](const GeneHelpEntry& e) {
            return e.chromosome == entry.target_chromosome && e.locus == entry.target_locus;
        });
        GeneHelpEntry gene;
        if (trait != tables.help.end()) {
            gene = *trait;
        } else if (!tables.help.empty()) {
            // With no help entry for that locus the first one stands in, so that the row still has
            // something to draw.
            gene = tables.help.front();
        }
        for (std::int32_t side = 0; side < 2; ++side) {
            const std::size_t index = 2 * r + std::size_t(side);
            cStaticText& mark = geneInfo.Mark(index);
            // A fresh copy for each mark, so every right-hand mark shows the effect of its own
            // injection alone and none carries over to the next row.
            DnaRecord genome = target->genome;
            if (side == 1) {
                // Only the injection of the donor's own type gives a result; in the other rows the
                // right mark is hidden and no arrow is drawn.
                if (entry.injection_id != donor->type) {
                    ShowMark(mark, false, false);
                    continue;
                }
                cDragonGenes work;
                if (UnpackGenome(genome, work)) {
                    for (std::int32_t strand = 0; strand < 2; ++strand) {
                        // Both strands are copied, so the target takes over the donor's whole
                        // genotype at this locus: a donor with 1 and 0 gives 1 and 0. The cleared
                        // locus is set to 0 on both strands as well.
                        work.SetGene(entry.target_chromosome, strand, entry.target_locus,
                                     donorGenes.GetGene(entry.donor_chromosome, strand, entry.donor_locus));
                        work.SetGene(entry.cleared_chromosome, strand, entry.cleared_locus, 0);
                    }
                    work.GetDragonGenome(genome);
                }
                label.SetFontSize(15);
                const std::u16string_view arrow = TextOf(335);
                // The gap between the two marks is 46 wide, so its middle lies 23 past the left
                // mark's edge.
                label.DrawTextW(first + w + 23 - label.MeasureText(arrow) / 2, rowY + h / 2 - label.GetLineHeight() / 2,
                                arrow, 0xFFFFFFFFu, false, true);
            }
            FillGeneMark(genome, target->type, gene, tables.injections, tables.mutations, mark, false, 0);
            geneInfo.PlaceMark(index, first + side * (w + 46), rowY);
            ShowMark(mark, true, true);
        }
    }
    // The marks are shared with the breeding preview, which may have shown more of them; the rest
    // have to be hidden.
    geneInfo.HideMarksFrom(rows * 2);
    DrawPreviewFooter(label, TextOf(300), width, height);
    return true;
}

// Shows one row per trait: both parents, then the three possible genotypes with their chances. It
// also prepares the reveal, which needs the parents stored here and the marks as placed here.
bool cPetSelectView::ShowBreedingPreview(bool show, std::int32_t bottomHeight, const DragonInfo* parentA,
                                         const DragonInfo* parentB)
{
    if (!show) {
        return HideGenePopup();
    }
    GeneTables tables;
    if (parentA == nullptr || parentB == nullptr || geneInfo.MarkCount() < kBreedingColumns ||
        !tables.Read(parentA->type)) {
        return false;
    }
    // Copies, since the reveal reads them in a later call. Stored only after the checks, so a
    // refused preview keeps the earlier pair.
    breedingParents = {*parentA, *parentB};
    dimBox.SetVisible(true);
    dimBox.SetEnable(true);
    geneInfo.Open();
    const std::size_t rows = std::min(tables.help.size(), geneInfo.MarkCount() / kBreedingColumns);
    const auto w = std::int32_t(geneInfo.Mark(0).GetWidth());
    const auto h = std::int32_t(geneInfo.Mark(0).GetHeight());
    cStaticText& label = geneInfo.Writing();
    cTextStream title;
    FormatText(title, TextOf(1560), std::u16string_view(parentA->name), std::u16string_view(parentB->name));
    const std::int32_t width = PreviewWidth(label, 5 * w + 90, title.str(), TextOf(301));
    const std::int32_t height = PreviewHeight(h, rows);
    PlaceGenePopup(width, height, bottomHeight);
    // The signs between the marks stand on the cream, in the title's ink.
    DrawPreviewTitle(label, title.str(), width, kTextPlain);

    cDragonGenes genesA, genesB;
    UnpackGenome(parentA->genome, genesA);
    UnpackGenome(parentB->genome, genesB);
    // Five marks, four gaps of 6 and two sign gaps of 20 take 5 * w + 64. Taking off 24 before
    // halving and 20 after comes to the same centring; at a width of 5 * w + 90 it gives 13.
    const std::int32_t first = (width - (5 * w + 24)) / 2 - 20;
    for (std::size_t r = 0; r < rows; ++r) {
        const GeneHelpEntry& gene = tables.help[r];
        const bool hiddenA = IsTraitHidden(genesA, gene, tables.injections);
        const bool hiddenB = IsTraitHidden(genesB, gene, tables.injections);
        const std::uint8_t a[2] = {genesA.GetGene(gene.chromosome, 0, gene.locus),
                                   genesA.GetGene(gene.chromosome, 1, gene.locus)};
        const std::uint8_t b[2] = {genesB.GetGene(gene.chromosome, 0, gene.locus),
                                   genesB.GetGene(gene.chromosome, 1, gene.locus)};
        const std::int32_t rowY = kPreviewRowsTop + std::int32_t(r) * (h + 6);
        std::int32_t x = first;
        for (std::size_t c = 0; c < kBreedingColumns; ++c) {
            const std::size_t index = r * kBreedingColumns + c;
            cStaticText& mark = geneInfo.Mark(index);
            bool enable = true;
            bool shown = true;
            std::int32_t chance = 0;
            // Right for the two parent columns; the offspring columns replace it below.
            DnaRecord genome = c == 1 ? parentB->genome : parentA->genome;
            if (c >= 2) {
                const std::uint8_t* genotype = kOffspringAlleles[c - 2];
                std::int32_t pairs = 0;
                for (std::uint8_t i : a) {
                    for (std::uint8_t j : b) {
                        // Counts which of the four allele pairings give this genotype, each worth
                        // 25 percent. The sum is enough, as the order of the strands does not
                        // matter. Parents 1,0 and 1,0 give 25, 50, 25; parents 1,1 and 1,0 give
                        // 50, 50, 0.
                        pairs += i + j == genotype[0] + genotype[1] ? 1 : 0;
                    }
                }
                chance = std::int32_t(std::floor(pairs * 25 + 0.5));
                enable = chance != 0;
                if (hiddenA || hiddenB) {
                    // A covered trait can only be told as covered.
                    shown = c == 2;
                    // Built on the covered parent's genome, because the other parent's need not
                    // hold the 1 that covers the trait.
                    genome =
                        WithGenotype(hiddenA ? parentA->genome : parentB->genome, gene.chromosome, gene.locus, 1, 1);
                } else {
                    genome = WithGenotype(parentA->genome, gene.chromosome, gene.locus, genotype[0], genotype[1]);
                }
            }
            if (shown) {
                // A genotype the offspring cannot have dims its tile: its
                // lines turn light on the dark tile and stay undimmed, as the
                // gene popup's other columns (dimmed ink sank into it).
                FillGeneMark(genome, parentA->type, gene, tables.injections, tables.mutations, mark, c >= 2, chance,
                             !enable);
                mark.SetTextDims(enable);
                geneInfo.PlaceMark(index, x, rowY);
            }
            ShowMark(mark, shown, shown && enable);
            x += w + 6;
            if (c < 2) {
                label.SetFontSize(15);
                const std::u16string_view sign = c == 0 ? u"x" : u"=";
                // x already stands 6 past the mark. The gap to the next mark is 6 + 20 = 26 wide,
                // so the sign is centred 13 past the mark's edge.
                label.DrawTextW(x - 6 + 13 - label.MeasureText(sign) / 2, rowY + h / 2 - label.GetLineHeight() / 2,
                                sign, kPetCreamInk, false, true);
                x += 20;
            }
        }
    }
    geneInfo.HideMarksFrom(rows * kBreedingColumns);
    DrawPreviewFooter(label, TextOf(301), width, height);
    return true;
}

// Turns the preview's marks into a list of steps, one per row, which UpdateBreedingReveal then
// plays. Needs a ShowBreedingPreview before it for the two parents, and returns false without one.
bool cPetSelectView::StartBreedingReveal(const DragonInfo& child)
{
    if (breedingParents.size() < 2) {
        return false;
    }
    // Drops a child left by an earlier call, so the list is again parent, parent, child.
    breedingParents.resize(2);
    breedingParents.push_back(child);
    GeneTables tables;
    if (!tables.Read(child.type)) {
        return false;
    }
    const std::size_t rows = std::min(tables.help.size(), geneInfo.MarkCount() / kBreedingColumns);
    revealMarks.clear();
    revealSteps.clear();
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 2; c < kBreedingColumns; ++c) {
            // A flat list of the offspring marks alone, three to a row: row r starts at r * 3,
            // unlike the r * 5 of geneInfo.
            revealMarks.push_back(&geneInfo.Mark(r * kBreedingColumns + c));
        }
    }
    cDragonGenes childGenes;
    UnpackGenome(child.genome, childGenes);
    for (std::size_t r = 0; r < rows; ++r) {
        const GeneHelpEntry& gene = tables.help[r];
        RevealStep step;
        Alleles(child.genome, gene, step.child);
        Alleles(breedingParents[0].genome, gene, step.parentA);
        Alleles(breedingParents[1].genome, gene, step.parentB);
        // The column follows from the allele sum: 1,1 gives 0, 1,0 gives 1 and 0,0 gives 2. A
        // covered trait goes to column 0, where the preview shows covered ones.
        const std::size_t column =
            IsTraitHidden(childGenes, gene, tables.injections) ? 0 : std::size_t(2 - (step.child[0] + step.child[1]));
        // A sum above 2 would wrap to a huge unsigned number; the minimum keeps the index inside
        // the row.
        step.childMark = revealMarks[r * 3 + std::min<std::size_t>(column, 2)];
        step.markA = &geneInfo.Mark(r * kBreedingColumns);
        step.markB = &geneInfo.Mark(r * kBreedingColumns + 1);
        revealSteps.push_back(step);
    }
    revealIndex = 0;
    revealPhase = kRevealParentA;
    // Due at once. Not 0: the game clock counts from 2^31, so "now - 0" reads
    // as a time still to come and the reveal never began.
    revealNextTime = timeGetTime();
    // Set last, so an early return above does not start a reveal with half its steps.
    revealRunning = 1;
    return true;
}

namespace {

// The frame a parent's mark lights: which of its alleles went to the child.
std::int32_t PassedFrame(const std::uint8_t self[2], const std::uint8_t other[2], const std::uint8_t child[2],
                         bool firstParent, std::int32_t firstParentFrame)
{
    // Both alleles are alike, so either may be the one passed on; chance only picks between two
    // neighbouring frames.
    if (self[0] == 1 && self[1] == 1) {
        return kGeneMarkDominantLeft + GameRand() % 2;
    }
    if (self[0] == 0 && self[1] == 0) {
        return kGeneMarkRecessiveLeft + GameRand() % 2;
    }
    const std::int32_t childSum = child[0] + child[1];
    const bool otherMixed = other[0] != other[1];
    std::int32_t passed = 0;
    if (!otherMixed) {
        // The other parent can only have given other[0], so the rest of the sum came from this
        // one. Other 1,1 and child sum 1 leave 0: the recessive allele.
        passed = childSum - other[0];
    } else if (childSum != 1) {
        // Both parents are mixed and the child has two alike, so each gave the same: sum 2 gives
        // 1, sum 0 gives 0.
        passed = childSum / 2;
    } else if (firstParent) {
        // Both parents and the child are mixed, so the genotypes do not tell who gave which. The
        // first parent draws, and the second takes the opposite, read from the first one's frame.
        return GameRand() % 2 == 0 ? kGeneMarkMixedDominant : kGeneMarkMixedRecessive;
    } else {
        return firstParentFrame == kGeneMarkMixedDominant ? kGeneMarkMixedRecessive : kGeneMarkMixedDominant;
    }
    return passed >= 1 ? kGeneMarkMixedDominant : kGeneMarkMixedRecessive;
}

} // namespace

// Plays the reveal a step at a time from repeated calls, each of which does at most what is due
// and never waits. Returns true at once when no reveal runs.
bool cPetSelectView::UpdateBreedingReveal(const UIInputEvent* events, int count)
{
    if (revealRunning == 0) {
        return true;
    }
    const auto play = [this](std::size_t n) {
        if (n < sounds.size()) {
            // Stopped first so that a sound still playing starts over.
            sounds[n]->Stop();
            sounds[n]->Play();
        }
    };
    for (int i = 0; i < count; ++i) {
        // A released left button ends the whole reveal, whatever row it is in.
        if (events[i].code == kMouseLeftReleased) {
            play(2);
            return StopBreedingReveal();
        }
    }
    const std::uint32_t now = timeGetTime();
    // The signed difference stays right when the 32-bit clock wraps: due at 5 with the clock at
    // 0xFFFFFFFB gives -10, still to come.
    if (std::int32_t(now - revealNextTime) < 0) {
        return true;
    }
    // Reached once the pause after the last row is over.
    if (revealIndex >= revealSteps.size()) {
        return StopBreedingReveal();
    }
    RevealStep& step = revealSteps[revealIndex];
    const bool last = revealIndex + 1 == revealSteps.size();
    const std::size_t rowFirst = revealIndex * 3;
    switch (revealPhase) {
    case kRevealParentA:
    case kRevealParentB: {
        const bool first = revealPhase == kRevealParentA;
        cStaticText* mark = first ? step.markA : step.markB;
        // Parent B's step reads the frame that parent A's step has set on markA, so A has to light
        // first.
        const std::int32_t frame = PassedFrame(first ? step.parentA : step.parentB, first ? step.parentB : step.parentA,
                                               step.child, first, step.markA->GetImageFrame());
        mark->SetImageFrame(frame, true);
        play(0);
        // Relies on the order of the step numbers: parent A, parent B, child.
        ++revealPhase;
        revealNextTime = now + 550;
        return true;
    }
    case kRevealChild:
        for (std::size_t k = rowFirst; k < rowFirst + 3 && k < revealMarks.size(); ++k) {
            revealMarks[k]->SetVisible(false);
            revealMarks[k]->SetEnable(false);
        }
        step.childMark->SetVisible(true);
        step.childMark->SetEnable(true);
        // Already in the first column, so there is nothing to slide and the next row follows; the
        // last row stays for 1100 before the end.
        if (step.childMark == revealMarks[rowFirst]) {
            play(2);
            ++revealIndex;
            revealPhase = kRevealParentA;
            revealNextTime = now + (last ? 1100 : 550);
            return true;
        }
        play(1);
        revealSlideStart = now;
        revealSlideFromX = step.childMark->GetX();
        // revealNextTime is left as it is, already past, so the slide moves on every call from
        // here.
        revealPhase = kRevealSlide;
        [[fallthrough]];
    default: {
        // The first mark of the row is hidden by now or is not the child's, but its place still
        // marks where the slide ends.
        const std::int32_t to = revealMarks[rowFirst]->GetX();
        // A straight slide over 360 milliseconds, held at 1 for a late call. From 300 to 200, 90
        // milliseconds in, t is 0.25 and x is 275.
        const float t = std::min(float(now - revealSlideStart) / 360.0f, 1.0f);
        const auto x = std::int32_t(std::floor(float(revealSlideFromX) + float(to - revealSlideFromX) * t + 0.5f));
        step.childMark->SetPosition(x, step.childMark->GetY());
        if (t >= 1.0f) {
            play(2);
            ++revealIndex;
            revealPhase = kRevealParentA;
            revealNextTime = now + (last ? 1100 : 275);
        }
        return true;
    }
    }
}

// Clears the mark pointers and the parents too, so another reveal needs a new breeding preview.
// The marks themselves stay as they stand. `step` in UpdateBreedingReveal is dangling after this,
// hence its immediate returns.
bool cPetSelectView::StopBreedingReveal()
{
    revealRunning = 0;
    revealMarks.clear();
    revealSteps.clear();
    breedingParents.clear();
    return true;
}

} // namespace Lumra
