// The detail panel of the pet select view with a keeper's real dragons: the
// information card, tabs and gauges, gene marks, the injection and breeding
// previews with the breeding reveal, and the gene information popup.

#include "client/pets/GeneMark.h"
#include "client/pets/Pet.h"
#include "client/pets/tests/PetViewFixture.h"
#include "gamedata/DragonGenes.h"
#include "gamedata/GameManager.h"
#include "gamedata/PetGeneticsRecords.h"
#include "framework/Text.h"
#include "platform/InputEvents.h"

#include <algorithm>
#include <optional>

namespace Lumra::PetViewTest {
namespace {

// A tile's lines, an effect of nothing among them: dark ink.
constexpr std::uint32_t kPetDetailEffectInk = 0xFF1A0E08u;

cGameManager& Game()
{
    return *cSingleTone<cGameManager>::GetInstance();
}

// A text box that keeps every line drawn into it.
class RecordingText : public cStaticText {
public:
    // The font size, style, width and line height are taken at the moment of drawing, because a
    // box can change its font between two lines. Read from the box afterwards, they would tell
    // only the last setting.
    struct Line {
        std::int32_t x, y;
        std::u16string text;
        std::uint32_t colour;
        bool replace;
        std::int32_t size, style, width, lineHeight;
    };
    // Keeps the line first and then draws it through the base class, so the box behaves as usual
    // and the caller gets the base result. A line is therefore kept even if the base call reports
    // failure.
    bool DrawTextW(std::int32_t x, std::int32_t y, std::u16string_view text, std::uint32_t argb, bool replace,
                   bool raw) override
    {
        // The values follow the field order of Line; moving a field there means moving its value
        // here.
        lines.push_back({x, y, std::u16string(text), argb, replace, GetFontSize(), GetTextStyle(), MeasureText(text),
                         GetLineHeight()});
        return cStaticText::DrawTextW(x, y, text, argb, replace, raw);
    }
    // The line of that text, or of its start when it was cut short.
    std::optional<Line> Find(std::u16string_view text, bool prefix = false) const
    {
        // Lines are searched in drawing order and the first match wins, so a box drawn twice has
        // to have its lines cleared in between. The result is a copy and outlives that clearing.
        for (const Line& line : lines) {
            // With prefix set, a drawn "Ferv..." matches a wanted "Fervor": the three dots are
            // dropped and the wanted text must start with "Ferv". The length check keeps a line of
            // three dots alone from matching any text.
            if (line.text == text ||
                (prefix && line.text.size() > 3 && line.text.ends_with(u"...") &&
                 text.starts_with(std::u16string_view(line.text).substr(0, line.text.size() - 3)))) {
                return line;
            }
        }
        return std::nullopt;
    }
    std::vector<Line> lines;
};

// One locus with the value for each of its two gene copies: a0 goes to copy 0 and a1 to copy 1.
// {2, 5, 1, 0} and {2, 5, 0, 1} are both mixed, but hold the 1 on different copies.
struct Allele {
    std::int32_t chromosome;
    std::uint32_t locus;
    std::uint8_t a0, a1;
};

// Unpacks the genome, overwrites both copies of the listed loci and packs it again. The genome
// comes by value, so the caller's record stays as it was, and loci not listed keep their genes. If
// a locus is listed twice, the later entry stands. EXPECT is used since the ASSERT macros cannot
// return from a function that returns a value.
DnaRecord WithAlleles(DnaRecord genome, std::initializer_list<Allele> alleles)
{
    cDragonGenes genes;
    EXPECT_TRUE(UnpackGenome(genome, genes));
    for (const Allele& a : alleles) {
        EXPECT_TRUE(genes.SetGene(a.chromosome, 0, a.locus, a.a0));
        EXPECT_TRUE(genes.SetGene(a.chromosome, 1, a.locus, a.a1));
    }
    EXPECT_TRUE(genes.GetDragonGenome(genome));
    return genome;
}

// Species 1's traits: body size (0,0) and wings (2,5) have effects, horns
// (0,4) and flame sac (3,1) grant skills, river sense (4,3) is covered while
// (4,9) holds a 1 and is given by an injection from species 2 or 3.
constexpr Allele kBodyLL{0, 0, 1, 1};
constexpr Allele kWingsWW{2, 5, 1, 1};
// A single 1 in the pair is enough to cover the trait, whatever alleles the trait has at its own
// locus.
constexpr Allele kRiverCovered{4, 9, 0, 1};
constexpr Allele kRiverOpen{4, 9, 0, 0};

class PetDetailTest : public PetViewRoadTest {
protected:
    // Gives the box a surface and a font, and for gene marks the four tile images too. A failed
    // ASSERT here leaves only this helper, not the test that called it.
    void MakeText(cStaticText& box, std::uint32_t w, std::uint32_t h, bool markImages = false)
    {
        ASSERT_TRUE(box.Create(&renderer, w, h));
        ASSERT_TRUE(box.LoadFont(Game().GetFontFile(1, 0), 14));
        if (markImages) {
            // The position in this list is the frame number the tests compare: 0 for two dominant
            // alleles, 1 for mixed, 2 for two recessive, 3 for hidden. The numbers in the file
            // names run in another order, so sorting the list by name would swap frames 1 and 2.
            const char16_t* files[] = {
                u"ResourceFiles/PetMenu/dna_btn_type1.lsf", u"ResourceFiles/PetMenu/dna_btn_type3.lsf",
                u"ResourceFiles/PetMenu/dna_btn_type2.lsf", u"ResourceFiles/PetMenu/dna_btn_type4.lsf"};
            for (int i = 0; i < 4; ++i) {
                ASSERT_TRUE(box.SetImageFile(i, files[i]));
            }
            // Callers create mark boxes as 1 by 1; the tile image gives the real size, which the
            // position checks read back through GetHeight().
            box.SizeToImage();
        }
    }
    // Returns the player's own record, not a copy, so a write through it reaches what the view
    // shows. Tests that only need a modified dragon copy it first.
    DragonInfo& Dragon(std::size_t i) { return *player.GetDragons()[i]; }
    // The order of the entries matters: the previews and the popup lay out one row per entry, so
    // an entry's position is its row number.
    std::vector<GeneHelpEntry> Help(std::uint16_t type)
    {
        std::vector<GeneHelpEntry> help;
        EXPECT_TRUE(Game().GetGeneHelp(type, help));
        return help;
    }
};

TEST_F(PetDetailTest, InformationCardOfOwnAndForeignDragons)
{
    EnterGame();
    // A copy is enough, as the card is drawn from the record passed in and not from the player's
    // list.
    DragonInfo dragon = Dragon(0);
    dragon.type = 1;
    // Six characters are five letters and the closing zero; without the zero the rest of the old
    // name would follow.
    std::copy_n(u"Ember", 6, dragon.name);
    dragon.mating_count = 1;
    dragon.status.striking_power = 31;
    dragon.status.defensive_power = 27;
    dragon.status.agility = 19;
    dragon.skills.clear();
    // Skill 0 is the basic attack, which the card leaves out, and skill 1 is one it has to show.
    for (std::uint32_t id : {0u, 1u}) {
        DragonSkill skill;
        skill.skill_id = id;
        dragon.skills.push_back(skill);
    }
    PetInfo info;
    ASSERT_TRUE(Game().GetPetInfo(1, info));
    const std::u16string flame = Game().GetSkillName(1);
    const std::u16string strike = Game().GetSkillName(0);

    RecordingText card;
    MakeText(card, 400, 250);
    ASSERT_TRUE(cPetSelectView::DrawPetInfoCard(dragon, card, info, true));
    ASSERT_FALSE(card.lines.empty());
    EXPECT_EQ(card.lines[0].text, Text(291));
    EXPECT_TRUE(card.lines[0].replace) << "the card replaces what the box showed";
    // Exactly one line may replace, the first: a later one would wipe what was drawn before it.
    EXPECT_EQ(std::count_if(card.lines.begin(), card.lines.end(), [](const auto& l) { return l.replace; }), 1);
    const auto name = card.Find(u"Ember");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->size, 16);
    // The name is centred, so its middle is checked instead of its left edge: 206 - 32 = 174. The
    // tolerance of 1 takes up the rounding when an odd width is halved.
    EXPECT_NEAR(name->x + name->width / 2, 206 - 32, 1);
    const auto matings = card.Find(u"1/" + FromUtf8(std::to_string(info.mating_count)));
    ASSERT_TRUE(matings);
    EXPECT_EQ(matings->colour, 0xFF8F3A2Bu) << "the last mating is told in deep red";
    const struct {
        std::u16string text;
        std::int32_t x, y;
    } cells[] = {{Text(292), 80, 61}, {info.name, 80, 81}, {u"31", 62, 129},
                 {u"27", 171, 129},   {u"19", 280, 129},   {flame, 220, 157}};
    for (const auto& cell : cells) {
        const auto line = card.Find(cell.text);
        ASSERT_TRUE(line) << ToUtf8(cell.text);
        EXPECT_NEAR(line->x + line->width / 2, cell.x, 1) << ToUtf8(cell.text);
        EXPECT_EQ(line->y, cell.y - line->lineHeight / 2) << ToUtf8(cell.text);
    }
    // The name of skill 0 may read the same as text 295, which the card draws for itself. In that
    // case one such line is right; otherwise there must be none.
    EXPECT_EQ(std::count_if(card.lines.begin(), card.lines.end(), [&](const auto& l) { return l.text == strike; }),
              strike == Text(295) ? 1 : 0)
        << "the basic attack is no skill of the card";
    EXPECT_TRUE(card.Find(u"(" + std::u16string(Game().Skills()[1].skill_desc) + u")"));

    // A foreign dragon's name sits 20 further right; a second mating is black.
    dragon.mating_count = 2;
    // Without this, Find would return the name line of the first drawing, which is 20 too far left
    // for a foreign dragon.
    card.lines.clear();
    ASSERT_TRUE(cPetSelectView::DrawPetInfoCard(dragon, card, info, false));
    const auto foreignName = card.Find(u"Ember");
    ASSERT_TRUE(foreignName);
    EXPECT_NEAR(foreignName->x + foreignName->width / 2, 206 - 12, 1);
    const auto two = card.Find(u"2/" + FromUtf8(std::to_string(info.mating_count)));
    ASSERT_TRUE(two);
    EXPECT_EQ(two->colour, 0xFF000000u);
}

// Follows one selected dragon through the three tabs, checking at each what is shown and what is
// hidden, and ends with the two calls that must be refused: a tab that does not exist and a panel
// without a model.
TEST_F(PetDetailTest, TabsGaugesAndGeneMarksFollowTheSelectedDragon)
{
    EnterGame(2);
    Dragon(0).type = 1;
    // 30 of 120 gives the gauge value 0.25 expected below. The maximum of 0 for the second gauge
    // checks that no division by zero reaches it: 5 of 0 has to show as empty.
    Dragon(0).status.current_hp = 30;
    Dragon(0).status.max_hp = 120;
    Dragon(0).status.current_mp = 5;
    Dragon(0).status.max_mp = 0;
    cPetSelectView& v = MakeView(kPetViewHabitat);
    // The button is looked up by the dragon's id, so the test does not depend on the order in
    // which the view places its buttons.
    const auto it = std::find_if(v.PetButtons().begin(), v.PetButtons().end(),
                                 [&](const cPetButton* b) { return b->GetPetId() == Dragon(0).id; });
    // Must stop the test here, as the iterator is dereferenced in the click that follows.
    ASSERT_NE(it, v.PetButtons().end());
    Click(**it);
    ASSERT_NE(v.GetPetModel(), nullptr);
    EXPECT_EQ(v.DetailTab(), 0);
    EXPECT_FLOAT_EQ(v.Detail().HpGauge().GetValue(), 0.25f);
    EXPECT_FLOAT_EQ(v.Detail().MpGauge().GetValue(), 0.0f) << "no maximum, an empty gauge";
    EXPECT_EQ(v.Detail().TabWindow().GetImageFrame(), 0);
    EXPECT_TRUE(v.Detail().NameButton().IsVisible()) << "an own dragon can be renamed from its card";
    EXPECT_FALSE(v.GeneInfo().OpenButton().IsVisible());
    for (std::size_t i = 0; i < v.Detail().GeneMarkCount(); ++i) {
        EXPECT_FALSE(v.Detail().GeneMark(i).IsVisible()) << i;
    }
    // The tabs hang on the right of the window; the gauges stand left of it.
    EXPECT_EQ(v.Detail().TabWindow().GetX(),
              v.Detail().Tab(0).GetX() + 5 - std::int32_t(v.Detail().TabWindow().GetWidth()));
    // The tabs are spaced by a third of the window's height plus 3, in whole numbers: a window 300
    // high puts them 103 apart.
    EXPECT_EQ(v.Detail().Tab(1).GetY() - v.Detail().Tab(0).GetY(),
              std::int32_t(v.Detail().TabWindow().GetHeight()) / 3 + 3);
    EXPECT_LT(v.Detail().HpGauge().GetX() + std::int32_t(v.Detail().HpGauge().GetWidth()),
              v.Detail().BackPlate().GetX());
    EXPECT_EQ(v.Detail().NameText().GetX(), v.Detail().TabWindow().GetX());

    Click(v.Detail().Tab(1));
    EXPECT_EQ(v.DetailTab(), 1);
    EXPECT_TRUE(v.Detail().Tab(1).IsSelected());
    EXPECT_FALSE(v.Detail().Tab(0).IsSelected());
    EXPECT_EQ(v.Detail().TabWindow().GetImageFrame(), 1);
    EXPECT_FALSE(v.Detail().NameButton().IsVisible());
    EXPECT_TRUE(v.GeneInfo().OpenButton().IsVisible());
    const std::size_t traits = Help(1).size();
    // The row checks below need more than three traits, so that mark 3 exists and starts the
    // second row.
    ASSERT_EQ(traits, 5u);
    for (std::size_t i = 0; i < v.Detail().GeneMarkCount(); ++i) {
        // The panel has a fixed set of marks; those past the last trait must stay hidden.
        EXPECT_EQ(v.Detail().GeneMark(i).IsVisible(), i < traits) << i;
    }
    // Two rows of three inside the window.
    EXPECT_EQ(v.Detail().GeneMark(1).GetY(), v.Detail().GeneMark(0).GetY());
    EXPECT_GT(v.Detail().GeneMark(3).GetY(), v.Detail().GeneMark(0).GetY());
    EXPECT_EQ(v.Detail().GeneMark(3).GetX(), v.Detail().GeneMark(0).GetX());
    for (std::size_t i = 0; i < traits; ++i) {
        EXPECT_GE(v.Detail().GeneMark(i).GetX(), v.Detail().TabWindow().GetX());
        EXPECT_LE(v.Detail().GeneMark(i).GetY() + std::int32_t(v.Detail().GeneMark(i).GetHeight()),
                  v.GeneInfo().OpenButton().GetY());
    }

    // The gauges follow the record each time the panel is drawn.
    Dragon(0).status.current_hp = 120;
    // Redrawing with the current tab is what brings the changed record into the gauge: 120 of 120
    // gives 1.
    ASSERT_TRUE(v.ShowPetDetail(v.DetailTab()));
    EXPECT_FLOAT_EQ(v.Detail().HpGauge().GetValue(), 1.0f);
    EXPECT_EQ(v.DetailTab(), 1) << "the tab stays";

    Click(v.Detail().Tab(2));
    EXPECT_EQ(v.DetailTab(), 2);
    EXPECT_EQ(v.Detail().TabWindow().GetImageFrame(), 2);
    EXPECT_FALSE(v.GeneInfo().OpenButton().IsVisible());
    for (std::size_t i = 0; i < v.Detail().GeneMarkCount(); ++i) {
        EXPECT_FALSE(v.Detail().GeneMark(i).IsVisible()) << i;
    }
    // Tabs run from 0 to 2, so 3 is refused.
    EXPECT_FALSE(v.ShowPetDetail(3));
    ASSERT_TRUE(v.HideDetail());
    EXPECT_FALSE(v.ShowPetDetail(0)) << "nothing to show without a model";
}

TEST_F(PetDetailTest, ForeignDragonsCountAsHatchedAndCannotBeRenamed)
{
    EnterGame();
    DragonInfo record = Dragon(0);
    record.id = 900001;
    record.type = 1;
    // The record says 0 while the view has to report 1 for a foreign dragon, so the result cannot
    // be a plain copy of this field.
    record.is_hatching = 0;
    cPetSelectView& v = MakeView(kPetViewParty, false);
    PetViewOptions options = v.Options();
    // Turned off before the records are set, so that the buttons come from the list handed to
    // SetPetRecords and button 0 is the foreign dragon.
    options.fillFromPlayer = false;
    v.SetOptions(options);
    ASSERT_TRUE(v.SetMode(kPetViewModeBrowse, true));
    ASSERT_TRUE(v.SetPetRecords({record}, 1, 1));
    Click(*v.PetButtons()[0]);
    ASSERT_NE(v.GetPetModel(), nullptr);
    DragonInfo shown;
    std::uint8_t hatched = 0;
    ASSERT_TRUE(v.GetSelectedPetInfo(shown, hatched));
    EXPECT_EQ(shown.id, 900001u);
    EXPECT_EQ(hatched, 1);
    ASSERT_TRUE(v.ShowPetDetail(0));
    EXPECT_FALSE(v.Detail().NameButton().IsVisible());
    // Points the selection at an id no record carries, leaving the ownership as it is. The lookup
    // must then fail instead of handing out the dragon shown before.
    PetViewProbe::SetSelection(v, 424242, v.IsOwnSelected());
    EXPECT_FALSE(v.GetSelectedPetInfo(shown, hatched));
}

TEST_F(PetDetailTest, GeneMarksTellGenotypeEffectSkillsAndCoveredTraits)
{
    EnterGame();
    const std::vector<GeneHelpEntry> help = Help(1);
    std::vector<InjectionEntry> injections;
    std::vector<MutationEntry> mutations;
    ASSERT_TRUE(Game().GetInjectionInfo(1, injections));
    ASSERT_TRUE(Game().GetMutationInfo(1, mutations));
    // The entry is dereferenced without a check, so the trait asked for must be among species 1's
    // help entries.
    const auto trait = [&](std::int32_t c, std::uint32_t l) {
        return *std::find_if(help.begin(), help.end(),
                             [&](const GeneHelpEntry& e) { return e.chromosome == c && e.locus == l; });
    };
    const std::u16string fervor = Game().GetSkillName(8);
    // Each case sets one locus pair and names what the tile must show. For body size each 1 adds 5
    // percent: two give 10, one gives 5, none gives 0. The pair 0, 1 still reads "Ll", as the
    // dominant letter comes first whichever copy holds it.
    const struct {
        const char* what;
        GeneHelpEntry entry;
        Allele alleles;
        std::int32_t frame;
        std::u16string genotype;
        std::u16string effect;
        std::uint32_t effectColour;
    } cases[] = {
        {"body LL", trait(0, 0), {0, 0, 1, 1}, 0, u"LL", u"\u25B2 10%", kPetDetailEffectInk},
        {"body Ll", trait(0, 0), {0, 0, 0, 1}, 1, u"Ll", u"\u25B2 5%", kPetDetailEffectInk},
        {"body ll", trait(0, 0), {0, 0, 0, 0}, 2, u"ll", u"\u25B2 0%", kPetDetailEffectInk},
        {"horns HH", trait(0, 4), {0, 4, 1, 1}, 0, u"HH", fervor, kPetDetailEffectInk},
        // A hidden trait's lines are ink: the grey tile says it is hidden.
        {"river covered", trait(4, 3), kRiverCovered, 3, u"-", Text(302), kPetDetailEffectInk},
    };
    for (const auto& c : cases) {
        // A fresh box per case keeps the lines of one case out of the next one's search.
        RecordingText mark;
        MakeText(mark, 1, 1, true);
        const DnaRecord genome = WithAlleles(Dragon(0).genome, {c.alleles});
        // The last two arguments mark this as no offspring tile and so give no chance.
        ASSERT_TRUE(FillGeneMark(genome, 1, c.entry, injections, mutations, mark, false, 0)) << c.what;
        EXPECT_EQ(mark.GetImageFrame(), c.frame) << c.what;
        ASSERT_GE(mark.lines.size(), 3u) << c.what;
        EXPECT_EQ(mark.lines[0].text, c.entry.name) << c.what;
        EXPECT_TRUE(mark.lines[0].replace) << c.what;
        const auto genotype = mark.Find(c.genotype);
        ASSERT_TRUE(genotype) << c.what;
        EXPECT_EQ(genotype->size, 26) << c.what;
        // A prefix match is allowed because a long skill name or text may be cut to the width of
        // the tile.
        const auto effect = mark.Find(c.effect, true);
        ASSERT_TRUE(effect) << c.what;
        EXPECT_EQ(effect->colour, c.effectColour) << c.what;
        EXPECT_LE(effect->y + effect->lineHeight, std::int32_t(mark.GetHeight()) + 1) << c.what << ": on the tile";
    }

    // An offspring mark is smaller and tells its chance.
    RecordingText child;
    MakeText(child, 1, 1, true);
    const DnaRecord genome = WithAlleles(Dragon(0).genome, {kBodyLL});
    // The same trait as an offspring tile with a chance of 25 percent: the genotype shrinks from
    // size 26 to 20, leaving room for the chance line.
    ASSERT_TRUE(FillGeneMark(genome, 1, trait(0, 0), injections, mutations, child, true, 25));
    const auto genotype = child.Find(u"LL");
    ASSERT_TRUE(genotype);
    EXPECT_EQ(genotype->size, 20);
    cTextStream chance;
    FormatText(chance, Text(1561), 25);
    const auto line = child.Find(chance.str());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->colour, kPetDetailEffectInk);
    EXPECT_EQ(line->y, std::int32_t(child.GetHeight()) - 40);
}

TEST_F(PetDetailTest, InjectionPreviewShowsTheTraitNowAndAfterForTheDonorsEntriesOnly)
{
    EnterGame(2);
    DragonInfo target = Dragon(0);
    target.type = 1;
    // The cover hides the trait now, and both of its own alleles are 0. A dominant mark in the
    // second column can therefore come only from the donor.
    target.genome = WithAlleles(target.genome, {kRiverCovered, {4, 3, 0, 0}});
    DragonInfo donor = Dragon(1);
    // The donor's species decides which row gets a second mark: species 2 matches row 0, while the
    // row for species 3 stays without one.
    donor.type = 2;
    donor.genome = WithAlleles(donor.genome, {{4, 3, 1, 1}});
    cPetSelectView& v = MakeView(kPetViewHabitat);
    // Showing the preview needs both dragons; a missing donor is refused.
    EXPECT_FALSE(v.ShowInjectionPreview(true, 0, &target, nullptr));
    ASSERT_TRUE(v.ShowInjectionPreview(true, 0, &target, &donor));
    EXPECT_TRUE(v.GeneInfo().Frame().IsVisible());
    EXPECT_TRUE(PetViewProbe::DimBox(v).IsVisible());
    // Measured after the preview is shown, as the layout sums below are built from the size the
    // marks have then.
    const auto w = std::int32_t(v.GeneInfo().Mark(0).GetWidth());
    const auto h = std::int32_t(v.GeneInfo().Mark(0).GetHeight());
    EXPECT_GE(v.GeneInfo().Frame().GetWidth(), 2 * w + 72) << "and wide enough for its texts";
    // Two rows of a mark's height plus 6, and 86 for the rest of the frame: marks 60 high would
    // give 66 * 2 + 86 = 218.
    EXPECT_EQ(v.GeneInfo().Frame().GetHeight(), (h + 6) * 2 + 86) << "one row per injection entry";
    // Row 0 is species 2's entry: covered now, the donor's alleles after.
    EXPECT_EQ(v.GeneInfo().Mark(0).GetImageFrame(), kGeneMarkHidden);
    // Marks are numbered in pairs, row * 2 for the trait now and row * 2 + 1 for after the
    // injection.
    EXPECT_TRUE(v.GeneInfo().Mark(1).IsVisible());
    EXPECT_EQ(v.GeneInfo().Mark(1).GetImageFrame(), kGeneMarkDominant);
    EXPECT_EQ(v.GeneInfo().Mark(1).GetX() - v.GeneInfo().Mark(0).GetX(), w + 46);
    // Row 1 is species 3's: only the mark of now.
    EXPECT_TRUE(v.GeneInfo().Mark(2).IsVisible());
    EXPECT_FALSE(v.GeneInfo().Mark(3).IsVisible());
    EXPECT_EQ(v.GeneInfo().Mark(2).GetY() - v.GeneInfo().Mark(0).GetY(), h + 6);
    for (std::size_t i = 4; i < v.GeneInfo().MarkCount(); ++i) {
        EXPECT_FALSE(v.GeneInfo().Mark(i).IsVisible()) << i;
    }
    ASSERT_TRUE(v.ShowInjectionPreview(false, 0, nullptr, nullptr));
    EXPECT_FALSE(v.GeneInfo().Frame().IsVisible());
    EXPECT_FALSE(PetViewProbe::DimBox(v).IsVisible());
    EXPECT_FALSE(v.GeneInfo().Mark(0).IsVisible());
}

// Runs the preview first and then the reveal built on it. The preview stores the two parents, the
// reveal adds the child as a third, and each update moves the reveal on by the test clock until it
// ends by itself or by a click.
TEST_F(PetDetailTest, BreedingPreviewGivesChancesAndTheRevealLightsWhatEachParentPassed)
{
    EnterGame(3);
    DragonInfo a = Dragon(0);
    DragonInfo b = Dragon(1);
    a.type = b.type = 1;
    // Body: both LL (100, 0, 0). Wings: both mixed (25, 50, 25).
    a.genome = WithAlleles(a.genome, {kBodyLL, {2, 5, 1, 0}, kRiverOpen});
    b.genome = WithAlleles(b.genome, {kBodyLL, {2, 5, 0, 1}, kRiverOpen});
    cPetSelectView& v = MakeView(kPetViewHabitat);
    EXPECT_FALSE(v.StartBreedingReveal(a)) << "no preview, nothing to reveal";
    ASSERT_TRUE(v.ShowBreedingPreview(true, 60, &a, &b));
    ASSERT_EQ(PetViewProbe::BreedingParents(v).size(), 2u);
    const auto w = std::int32_t(v.GeneInfo().Mark(0).GetWidth());
    EXPECT_GE(v.GeneInfo().Frame().GetWidth(), 5 * w + 90) << "and wide enough for its texts";
    const std::vector<GeneHelpEntry> help = Help(1);
    // Gives the trait's row in the help list. A row has five marks, so row * 5 is parent A, + 1
    // parent B, and + 2 to + 4 are the dominant, mixed and recessive offspring.
    const auto row = [&](std::int32_t c, std::uint32_t l) {
        return std::size_t(std::find_if(help.begin(), help.end(),
                                        [&](const GeneHelpEntry& e) { return e.chromosome == c && e.locus == l; }) -
                           help.begin());
    };
    const std::size_t body = row(0, 0) * 5;
    const std::size_t wings = row(2, 5) * 5;
    EXPECT_TRUE(v.GeneInfo().Mark(body + 2).IsEnable());
    EXPECT_FALSE(v.GeneInfo().Mark(body + 3).IsEnable()) << "0 percent";
    EXPECT_FALSE(v.GeneInfo().Mark(body + 4).IsEnable());
    // Two mixed parents can have a child of each genotype, so none of the three offspring marks
    // may be disabled.
    for (std::size_t c = 2; c < 5; ++c) {
        EXPECT_TRUE(v.GeneInfo().Mark(wings + c).IsEnable()) << c;
        EXPECT_TRUE(v.GeneInfo().Mark(wings + c).IsVisible()) << c;
    }
    EXPECT_EQ(v.GeneInfo().Mark(wings + 2).GetImageFrame(), kGeneMarkDominant);
    EXPECT_EQ(v.GeneInfo().Mark(wings + 4).GetImageFrame(), kGeneMarkRecessive);
    // The offspring columns sit 20 further right than the parents'.
    EXPECT_EQ(v.GeneInfo().Mark(body + 1).GetX() - v.GeneInfo().Mark(body).GetX(), w + 26);

    // The child took allele 0 from both for its wings.
    DragonInfo child = a;
    // Only the wings differ from parent A, so the child keeps A's two dominant body alleles, which
    // both parents can have passed.
    child.genome = WithAlleles(a.genome, {{2, 5, 0, 0}});
    ASSERT_TRUE(v.StartBreedingReveal(child));
    EXPECT_EQ(PetViewProbe::BreedingParents(v).size(), 3u);
    EXPECT_EQ(PetViewProbe::RevealSteps(v).size(), help.size());
    EXPECT_EQ(PetViewProbe::RevealMarks(v).size(), help.size() * 3);
    // Read before the first update, because the reveal hides and moves the offspring marks.
    const std::int32_t firstX = v.GeneInfo().Mark(wings + 2).GetX();
    // Steps the clock by 20 per frame until the reveal has passed the wings row, or has ended if
    // no row follows it. The limit of 2000 frames keeps a stuck reveal from hanging the test.
    for (int frame = 0; frame < 2000 && v.IsRevealRunning(); ++frame) {
        clock.now += 20;
        ASSERT_TRUE(v.UpdateBreedingReveal(nullptr, 0));
        if (PetViewProbe::RevealIndex(v) > row(2, 5) && v.IsRevealRunning()) {
            break;
        }
    }
    // Parent A holds 1, 0 and parent B holds 0, 1. The child's 0, 0 leaves no choice of what was
    // passed, so both marks have one certain frame although the parents carry the 0 on different
    // copies.
    EXPECT_EQ(v.GeneInfo().Mark(wings).GetImageFrame(), kGeneMarkMixedRecessive) << "parent A passed its 0";
    EXPECT_EQ(v.GeneInfo().Mark(wings + 1).GetImageFrame(), kGeneMarkMixedRecessive) << "and parent B too";
    EXPECT_TRUE(v.GeneInfo().Mark(wings + 4).IsVisible());
    EXPECT_FALSE(v.GeneInfo().Mark(wings + 2).IsVisible());
    EXPECT_FALSE(v.GeneInfo().Mark(wings + 3).IsVisible());
    EXPECT_EQ(v.GeneInfo().Mark(wings + 4).GetX(), firstX) << "slid into the first offspring place";
    const std::int32_t bodyFrame = v.GeneInfo().Mark(body).GetImageFrame();
    // Both body alleles of the parent are the same, so the child does not tell which copy was
    // passed. Either of the two neighbouring frames is right.
    EXPECT_TRUE(bodyFrame == kGeneMarkDominantLeft || bodyFrame == kGeneMarkDominantLeft + 1);
    // Carries on from the wings to the end of the reveal, with the same limit against a stuck one.
    for (int frame = 0; frame < 2000 && v.IsRevealRunning(); ++frame) {
        clock.now += 20;
        ASSERT_TRUE(v.UpdateBreedingReveal(nullptr, 0));
    }
    EXPECT_FALSE(v.IsRevealRunning());
    EXPECT_TRUE(PetViewProbe::BreedingParents(v).empty());

    // A click ends a running reveal at once.
    ASSERT_TRUE(v.ShowBreedingPreview(true, 60, &a, &b));
    ASSERT_TRUE(v.StartBreedingReveal(child));
    // The release of the left button is the event that ends the reveal; the clock does not move
    // here.
    const UIInputEvent click{kMouseLeftReleased, 5, 5};
    ASSERT_TRUE(v.UpdateBreedingReveal(&click, 1));
    EXPECT_FALSE(v.IsRevealRunning());
    EXPECT_TRUE(PetViewProbe::RevealSteps(v).empty());
    ASSERT_TRUE(v.ShowBreedingPreview(false, 0, nullptr, nullptr));
    EXPECT_FALSE(v.GeneInfo().Frame().IsVisible());
}

// Opens the popup by the same clicks a player makes, checks the grid against the selected dragon's
// genome, and then closes it, checking that the dimming, the tab lock and the marks are all
// undone.
TEST_F(PetDetailTest, GeneInfoPopupLaysOutEveryGenotypeAndClosesOnAClickOutside)
{
    EnterGame();
    Dragon(0).type = 1;
    // Written into the player's own record before the view is made, since the popup reads the
    // selected dragon. It holds one trait with two dominant alleles, one mixed and one covered.
    Dragon(0).genome = WithAlleles(Dragon(0).genome, {kBodyLL, {2, 5, 1, 0}, kRiverCovered});
    cPetSelectView& v = MakeView(kPetViewHabitat);
    Click(*v.PetButtons()[0]);
    ASSERT_NE(v.GetPetModel(), nullptr);
    Click(v.Detail().Tab(1));
    ASSERT_TRUE(v.GeneInfo().OpenButton().IsVisible());
    Click(v.GeneInfo().OpenButton());
    ASSERT_EQ(v.GetMode(), kPetViewModeGeneInfo);
    EXPECT_TRUE(v.GeneInfo().Frame().IsVisible());
    EXPECT_TRUE(PetViewProbe::DimBox(v).IsVisible());
    EXPECT_TRUE(v.AreTabsLocked());
    const std::vector<GeneHelpEntry> help = Help(1);
    const auto w = std::int32_t(v.GeneInfo().Mark(0).GetWidth());
    const auto h = std::int32_t(v.GeneInfo().Mark(0).GetHeight());
    EXPECT_GE(v.GeneInfo().Frame().GetWidth(), 3 * w + 38) << "and wide enough for its texts";
    // One row per trait here, each a mark's height plus 6, with 78 for the rest of the frame.
    EXPECT_EQ(v.GeneInfo().Frame().GetHeight(), (h + 6) * std::int32_t(help.size()) + 78);
    EXPECT_EQ(v.GeneInfo().Frame().GetX(), 1280 / 2 - v.GeneInfo().Frame().GetWidth() / 2);
    // A row has three marks, r * 3 + c, where column c is also the expected frame: dominant,
    // mixed, recessive. The genotype the dragon has is enabled and the others are not.
    for (std::size_t r = 0; r < help.size(); ++r) {
        const GeneHelpEntry& gene = help[r];
        // A covered trait tells no genotype, so its row has a single hidden tile and the
        // three-column checks below must be skipped.
        if (gene.chromosome == 4 && gene.locus == 3) {
            EXPECT_TRUE(v.GeneInfo().Mark(r * 3).IsVisible()) << "a covered trait shows what it is";
            EXPECT_EQ(v.GeneInfo().Mark(r * 3).GetImageFrame(), kGeneMarkHidden);
            EXPECT_FALSE(v.GeneInfo().Mark(r * 3 + 1).IsVisible());
            EXPECT_FALSE(v.GeneInfo().Mark(r * 3 + 2).IsVisible());
            continue;
        }
        for (std::size_t c = 0; c < 3; ++c) {
            EXPECT_TRUE(v.GeneInfo().Mark(r * 3 + c).IsVisible()) << r << "," << c;
            EXPECT_EQ(v.GeneInfo().Mark(r * 3 + c).GetImageFrame(), std::int32_t(c)) << r << "," << c;
        }
        if (gene.chromosome == 0 && gene.locus == 0) {
            EXPECT_TRUE(v.GeneInfo().Mark(r * 3).IsEnable()) << "the dragon's own genotype is lit";
            EXPECT_FALSE(v.GeneInfo().Mark(r * 3 + 1).IsEnable());
        }
        // Alleles 1 and 0 are the mixed genotype, so column 1 is lit.
        if (gene.chromosome == 2 && gene.locus == 5) {
            EXPECT_TRUE(v.GeneInfo().Mark(r * 3 + 1).IsEnable());
            EXPECT_FALSE(v.GeneInfo().Mark(r * 3).IsEnable());
        }
    }
    for (std::size_t i = help.size() * 3; i < v.GeneInfo().MarkCount(); ++i) {
        EXPECT_FALSE(v.GeneInfo().Mark(i).IsVisible());
    }

    Click(v.GeneInfo().Frame());
    EXPECT_EQ(v.GetMode(), kPetViewModeGeneInfo) << "a click inside keeps it open";
    EXPECT_TRUE(v.GeneInfo().Frame().IsVisible());
    // The corner at 4, 4 lies outside the centred frame. Press and release come in separate
    // frames, as in a real click, and the popup is checked after the release.
    Frame({WindowEvent::Move(4, 4), WindowEvent::Down(0, 4, 4)});
    Frame({WindowEvent::Up(0, 4, 4)});
    EXPECT_EQ(v.GetMode(), kPetViewModeBrowse);
    EXPECT_FALSE(v.GeneInfo().Frame().IsVisible());
    EXPECT_FALSE(PetViewProbe::DimBox(v).IsVisible());
    EXPECT_FALSE(v.AreTabsLocked());
    for (std::size_t i = 0; i < v.GeneInfo().MarkCount(); ++i) {
        EXPECT_FALSE(v.GeneInfo().Mark(i).IsVisible()) << i;
    }
}

} // namespace
} // namespace Lumra::PetViewTest
