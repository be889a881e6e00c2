// The detail panel of the pet select view drawn by the GL renderer
// off-screen in English and Japanese: each tab, the gene popup and the
// breeding and injection previews, written to PNG for looking at.

#include "client/pets/tests/gl/PetViewShotFixture.h"
#include "client/testkit/ReferenceThumbnail.h"
#include "gamedata/DragonGenes.h"
#include "client/pets/GeneMark.h"
#include "client/pets/Pet.h"
#include "client/pets/PetDirectingDlg.h"
#include "client/core/ScreenKit.h"
#include "framework/Text.h"
#include "client/testkit/gl/LanguageName.h"
#include "ui/ImageBox.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace Lumra::PetViewTest {
namespace {

class PetDetailScreenshotTest : public PetViewShotTest {
protected:
    void TearDown() override
    {
        dialog.reset();
        backdrop.reset();
        PetViewShotTest::TearDown();
    }
    void ExpectEachItemPictureWholeAndInSight(const std::vector<UsableItemEntry>& entries);
    // The view, the directing dialog over it, or both, over the screen's
    // backdrop where one is set.
    bool DrawScreen() override
    {
        return (backdrop == nullptr || backdrop->Render()) && (view == nullptr || view->Render()) &&
               (dialog == nullptr || dialog->Render());
    }
    // The world map's backdrop, fitted as the map fits it: the party view
    // stands over it in the game.
    void ShowWorldMapBackdrop()
    {
        backdrop = std::make_unique<cImageBox>();
        backdrop->SetPlate(true);
        ASSERT_TRUE(backdrop->Create(&Renderer(), 1, 1));
        ASSERT_TRUE(backdrop->AddImageFile(u"ResourceFiles/BG/bg00011.lsf"));
        ASSERT_TRUE(backdrop->SetSize(710, 1136));
        ASSERT_TRUE(manager->FitBackground(backdrop.get()));
        backdrop->SetDepth(0);
    }
    // Twelve of each item a dragon can take, in the bag on both halves.
    void FillBagWithDragonItems()
    {
        for (const std::uint32_t item : {216u, 217u, 223u, 224u, 225u, 226u}) {
            ASSERT_TRUE(session->GetUser()->PushItem(InvenSlot{item, 0, 12, 0xFFFFFFFFu, 0, 0}));
        }
        PlayerInfo bag = player.GetPlayerInfo();
        bag.inventory = session->GetUser()->GetPlayerInfo().inventory;
        player.ApplyPlayerInfo(bag);
    }

    std::unique_ptr<cPetDirectingDlg> dialog;
    std::unique_ptr<cImageBox> backdrop;
};

// The picture against its committed reference, in the test's language.
void ExpectDetailLikeReference(const std::vector<std::uint32_t>& shot, const std::string& name, int language)
{
    TestKit::ExpectLikeReference(shot, TestKit::kShotWidth, TestKit::kShotHeight,
                                 "client/pets/tests/reference/" + name + (language == 3 ? "_ja" : "_en") + ".txt");
}

// What a caption leaves on a button's face, in a rectangle of the shot: the
// box of its pure white letters and how many dark pixels lie more than three
// pixels outside that box (a caption's shadow lies within them).
struct PetDetailCaptionInk {
    std::int32_t left = 0, top = 0, right = -1, bottom = -1;
    std::size_t strayDark = 0;
};
PetDetailCaptionInk PetDetailCaptionOnFace(const std::vector<std::uint32_t>& shot, std::int32_t x0, std::int32_t y0,
                                           std::int32_t w, std::int32_t h)
{
    PetDetailCaptionInk ink{x0 + w, y0 + h, x0 - 1, y0 - 1, 0};
    const auto at = [&](std::int32_t x, std::int32_t y) {
        const std::uint32_t p = shot[std::size_t(y) * TestKit::kShotWidth + std::size_t(x)];
        return std::array<std::uint32_t, 3>{(p >> 16) & 0xFFu, (p >> 8) & 0xFFu, p & 0xFFu};
    };
    for (std::int32_t y = y0; y < y0 + h; ++y) {
        for (std::int32_t x = x0; x < x0 + w; ++x) {
            const auto c = at(x, y);
            // White, not a face's pale highlight.
            if (std::min({c[0], c[1], c[2]}) > 200u &&
                std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}) < 24u) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
        }
    }
    for (std::int32_t y = y0; y < y0 + h; ++y) {
        for (std::int32_t x = x0; x < x0 + w; ++x) {
            const auto c = at(x, y);
            const bool near = x >= ink.left - 3 && x <= ink.right + 3 && y >= ink.top - 3 && y <= ink.bottom + 3;
            ink.strayDark += std::max({c[0], c[1], c[2]}) < 70u && !near ? 1 : 0;
        }
    }
    return ink;
}

DnaRecord WithAlleles(DnaRecord genome, std::initializer_list<std::array<int, 4>> alleles)
{
    cDragonGenes genes;
    EXPECT_TRUE(UnpackGenome(genome, genes));
    for (const auto& a : alleles) {
        genes.SetGene(a[0], 0, std::uint32_t(a[1]), std::uint8_t(a[2]));
        genes.SetGene(a[0], 1, std::uint32_t(a[1]), std::uint8_t(a[3]));
    }
    genes.GetDragonGenome(genome);
    return genome;
}

TEST_P(PetDetailScreenshotTest, EveryTabThePopupAndThePreviews)
{
    EnterGame(6);
    const auto& dragons = player.GetDragons();
    for (std::size_t i = 0; i < dragons.size(); ++i) {
        dragons[i]->type = 1;
        dragons[i]->status.max_hp = 120;
        dragons[i]->status.current_hp = 84;
        dragons[i]->status.max_mp = 40;
        dragons[i]->status.current_mp = 13;
        dragons[i]->status.striking_power = 31;
        dragons[i]->status.defensive_power = 27;
        dragons[i]->status.agility = 19;
        dragons[i]->mating_count = std::int16_t(i);
    }
    DragonInfo& shown = *dragons[0];
    std::copy_n(u"Cinderwhisker", 14, shown.name);
    shown.genome = WithAlleles(shown.genome, {{0, 0, 1, 1}, {0, 4, 1, 0}, {2, 5, 0, 1}, {3, 1, 1, 1}, {4, 9, 1, 0}});
    shown.skills.clear();
    for (std::uint32_t id : {0u, 1u}) {
        DragonSkill skill;
        skill.skill_id = id;
        shown.skills.push_back(skill);
    }
    FillBagWithDragonItems();
    ASSERT_FALSE(HasFatalFailure());
    // As the pet menu sets its list up: the item strip first.
    cPetSelectView& v = MakeView(kPetViewHabitat, false);
    ASSERT_TRUE(v.BuildItemButtons());
    ASSERT_TRUE(v.SetMode(kPetViewModeBrowse, true));
    const auto it = std::find_if(v.PetButtons().begin(), v.PetButtons().end(),
                                 [&](const cPetButton* b) { return b->GetPetId() == shown.id; });
    ASSERT_NE(it, v.PetButtons().end());
    Click(**it);
    ASSERT_NE(v.GetPetModel(), nullptr);
    for (int i = 0; i < 5; ++i) {
        Frame();
    }
    Shoot("pet_detail_info");
    Click(v.Detail().Tab(1));
    ASSERT_EQ(v.DetailTab(), 1);
    Frame();
    Shoot("pet_detail_genes");
    // The hidden trait's grey tile ("River sense", "Hidden") reads by its
    // ink alone, on the genes page and in the popup.
    EXPECT_GE(TestKit::LowestContrastWithin(lastTexts, {905, 280, 1015, 360}), 4.5);
    Click(v.GeneInfo().OpenButton());
    ASSERT_EQ(v.GetMode(), kPetViewModeGeneInfo);
    Frame();
    Shoot("pet_detail_gene_popup");
    EXPECT_GE(TestKit::LowestContrastWithin(lastTexts, {488, 582, 588, 662}), 4.5);
    // The title and the gene score under the tiles read on the cream: no
    // bright green whose dark rim alone stood out.
    EXPECT_GE(TestKit::LowestContrastOf(lastTexts, v.GeneInfo().Writing().GetBounds()), 4.5);
    // Every tile's lines read on its own colour: the dimmed columns not the
    // dragon's own (dark brown, dark blue, olive) as the bright ones.
    std::size_t tiles = 0;
    for (std::size_t i = 0; i < v.GeneInfo().MarkCount(); ++i) {
        const cStaticText& mark = v.GeneInfo().Mark(i);
        if (mark.IsVisible()) {
            ++tiles;
            EXPECT_GE(TestKit::LowestContrastWithin(lastTexts, mark.GetBounds()), 4.5) << "tile " << i;
        }
    }
    EXPECT_EQ(tiles, 13u);
    Frame({WindowEvent::Move(4, 4), WindowEvent::Down(0, 4, 4)});
    Frame({WindowEvent::Up(0, 4, 4)});
    ASSERT_EQ(v.GetMode(), kPetViewModeBrowse);
    Click(v.Detail().Tab(2));
    ASSERT_EQ(v.DetailTab(), 2);
    Frame();
    Shoot("pet_detail_items");
    // Every item a dragon can take shows on the tab, its count drawn; here,
    // in the pet list, only the one that adds a mating can be used.
    ASSERT_EQ(v.ItemStrip().Entries().size(), 6u);
    for (const UsableItemEntry& entry : v.ItemStrip().Entries()) {
        const cButton& icon = *entry.icon;
        EXPECT_TRUE(icon.IsVisible()) << entry.item.id;
        EXPECT_EQ(icon.IsEnable(), entry.item.mating_count_up > 0) << entry.item.id;
        EXPECT_GT(TestKit::Lit(lastShot, icon.GetX(), icon.GetY(), std::int32_t(icon.GetWidth()),
                               std::int32_t(icon.GetHeight())),
                  std::size_t(icon.GetWidth() * icon.GetHeight() / 4))
            << entry.item.id;
    }
    ExpectDetailLikeReference(lastShot, "pet_detail_items", GetParam());

    DragonInfo partner = *dragons[1];
    partner.genome =
        WithAlleles(partner.genome, {{0, 0, 1, 1}, {0, 4, 0, 0}, {2, 5, 1, 0}, {3, 1, 0, 1}, {4, 9, 0, 0}});
    ASSERT_TRUE(v.ShowBreedingPreview(true, 60, &shown, &partner));
    const std::vector<std::uint32_t> breeding = Shoot("pet_breeding_preview");
    // The offspring's chance lines read on the orange, blue and gold tiles:
    // dark ink letters, none of the bright green that sinks into them.
    std::size_t lines = 0;
    for (std::size_t i = 0; i < v.GeneInfo().MarkCount(); ++i) {
        const cStaticText& mark = v.GeneInfo().Mark(i);
        if (i % 5 < 2 || !mark.IsVisible() || !mark.IsEnable()) {
            continue;
        }
        ++lines;
        std::size_t ink = 0, green = 0;
        const std::int32_t top = mark.GetY() + std::int32_t(mark.GetHeight()) - 40;
        for (std::int32_t y = top; y < top + 14; ++y) {
            for (std::int32_t x = mark.GetX(); x < mark.GetX() + std::int32_t(mark.GetWidth()); ++x) {
                const std::uint32_t p = breeding[std::size_t(y) * TestKit::kShotWidth + std::size_t(x)];
                const std::uint32_t r = (p >> 16) & 0xFFu, g = (p >> 8) & 0xFFu, b = p & 0xFFu;
                ink += std::max({r, g, b}) < 90u ? 1 : 0;
                green += g > 180u && r < 140u && b < 100u ? 1 : 0;
            }
        }
        EXPECT_GT(ink, 20u) << i;
        EXPECT_EQ(green, 0u) << i;
    }
    EXPECT_GT(lines, 4u);
    // Every tile reads on its own colour, the dimmed ones of a genotype the
    // offspring cannot have (0% chance) too: light lines on the dark tile,
    // not dimmed ink on it.
    std::size_t dimmed = 0;
    for (std::size_t i = 0; i < v.GeneInfo().MarkCount(); ++i) {
        const cStaticText& mark = v.GeneInfo().Mark(i);
        if (mark.IsVisible()) {
            dimmed += mark.IsEnable() ? 0 : 1;
            EXPECT_GE(TestKit::LowestContrastOf(lastTexts, mark.GetBounds()), 4.5) << "tile " << i;
        }
    }
    EXPECT_GT(dimmed, 2u);
    DragonInfo donor = partner;
    donor.type = 2;
    donor.genome = WithAlleles(donor.genome, {{4, 3, 1, 1}});
    ASSERT_TRUE(v.ShowInjectionPreview(true, 60, &shown, &donor));
    Shoot("pet_injection_preview");
}

// An item's button shows the item's picture as its face: the picture check
// reads it as a picture, so a word written across it is named.
TEST_P(PetDetailScreenshotTest, ThePictureCheckNamesAWordOnAnItemsPicture)
{
    EnterGame(2);
    FillBagWithDragonItems();
    ASSERT_FALSE(HasFatalFailure());
    cPetSelectView& v = MakeView(kPetViewParty);
    ASSERT_TRUE(v.BuildItemButtons());
    const auto it =
        std::find_if(v.PetButtons().begin(), v.PetButtons().end(), [](const cPetButton* b) { return !b->IsEmpty(); });
    ASSERT_NE(it, v.PetButtons().end());
    Click(**it);
    Click(v.Detail().Tab(2));
    Frame();
    ASSERT_FALSE(v.ItemStrip().Entries().empty());
    const UsableItemEntry& entry = v.ItemStrip().Entries().front();
    ASSERT_TRUE(entry.icon->IsVisible());
    const auto picture = [](const std::vector<std::string>& faults) {
        return TestKit::FaultsOfKind(faults, TestKit::kInkOnPicture);
    };
    const std::vector<std::string> on = CheckedFaultsWithWordOver("pet_item_word_on_icon", *entry.icon, UiFontFile());
    EXPECT_EQ(picture(on), 1) << ::testing::PrintToString(on);
}

// Each item's picture drawn whole, inside its cell, and its count's pill
// over no more than a tenth of the picture's drawn pixels: the picture is
// what shows where the icons are drawn and not where they are hidden.
void PetDetailScreenshotTest::ExpectEachItemPictureWholeAndInSight(const std::vector<UsableItemEntry>& entries)
{
    const auto setShown = [&](bool icons, bool counts) {
        for (const UsableItemEntry& entry : entries) {
            entry.icon->SetVisible(icons);
            entry.count->SetVisible(counts);
        }
    };
    setShown(true, false);
    const std::vector<std::uint32_t> drawn = Peek();
    setShown(false, false);
    const std::vector<std::uint32_t> bare = Peek();
    setShown(true, true);
    const auto screenWidth = std::int32_t(TestKit::kShotWidth);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const cButton& icon = *entries[i].icon;
        EXPECT_EQ(icon.GetDrawWidth(), icon.GetWidth()) << "cropped " << entries[i].item.id;
        EXPECT_EQ(icon.GetDrawHeight(), icon.GetHeight()) << "cropped " << entries[i].item.id;
        if (i + 1 < entries.size() && i % 4 != 3) {
            EXPECT_LT(icon.GetBounds().right, entries[i + 1].icon->GetX()) << entries[i].item.id;
        }
        const UIBounds at = icon.GetBounds();
        const UIBounds pill = entries[i].count->GetBounds();
        std::size_t picture = 0, hidden = 0;
        for (std::int32_t y = at.top; y < at.bottom; ++y) {
            for (std::int32_t x = at.left; x < at.right; ++x) {
                const auto p = std::size_t(y * screenWidth + x);
                if (drawn[p] == bare[p]) {
                    continue;
                }
                ++picture;
                hidden += (x >= pill.left && x < pill.right && y >= pill.top && y < pill.bottom) ? 1 : 0;
            }
        }
        EXPECT_GT(picture, 0u) << entries[i].item.id;
        EXPECT_LE(hidden * 10, picture) << entries[i].item.id << ": the count hides " << hidden << " of " << picture;
    }
}

TEST_P(PetDetailScreenshotTest, TheItemStripItsEffectsAndTheNewPetPresentation)
{
    EnterGame(2);
    DragonInfo& shown = *player.GetDragons()[0];
    std::copy_n(u"Cinderwhisker", 14, shown.name);
    // Hurt on the server and on the client, with dragon items in the bag.
    const std::string key = " where user_id = " + std::to_string(account) + " and id = " + std::to_string(shown.id);
    Exec("update dragon_info set current_hp = 10, mating_count = 2" + key);
    DragonInfo theirs;
    ASSERT_TRUE(session->GetUser()->GetDragonInfo(shown.id, theirs));
    theirs.status.current_hp = 10;
    theirs.mating_count = 2;
    ASSERT_TRUE(session->GetUser()->SetDragonInfo(shown.id, theirs));
    shown.status = theirs.status;
    shown.mating_count = 2;
    FillBagWithDragonItems();
    ASSERT_FALSE(HasFatalFailure());

    ShowWorldMapBackdrop();
    ASSERT_FALSE(HasFatalFailure());
    cPetSelectView& v = MakeView(kPetViewParty);
    ASSERT_TRUE(v.BuildItemButtons());
    const auto it = std::find_if(v.PetButtons().begin(), v.PetButtons().end(),
                                 [&](const cPetButton* b) { return b->GetPetId() == shown.id && !b->IsEmpty(); });
    ASSERT_NE(it, v.PetButtons().end());
    Click(**it);
    ASSERT_NE(v.GetPetModel(), nullptr);
    Click(v.Detail().Tab(2));
    Frame();
    Shoot("pet_item_strip");
    ExpectEachItemPictureWholeAndInSight(v.ItemStrip().Entries());
    // Every effect label whole inside its box (nothing lit on the box's edge)
    // and clear of its neighbour in the row.
    std::vector<std::array<std::int32_t, 3>> spans; // row, lit left, lit right on screen
    for (std::size_t i = 0; i < v.ItemStrip().Entries().size(); ++i) {
        const cStaticText& label = *v.ItemStrip().Entries()[i].label;
        const std::vector<std::uint32_t>& pixels = label.GetPixels();
        const auto w = std::int32_t(label.GetWidth()), h = std::int32_t(label.GetHeight());
        std::int32_t left = w, right = -1, top = h, bottom = -1;
        for (std::size_t p = 0; p < pixels.size(); ++p) {
            if ((pixels[p] >> 24) != 0) {
                const auto x = std::int32_t(p) % w, y = std::int32_t(p) / w;
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                bottom = std::max(bottom, y);
            }
        }
        if (right < 0) {
            continue;
        }
        EXPECT_GT(left, 0) << i;
        EXPECT_LT(right, w - 1) << i;
        EXPECT_GT(top, 0) << i;
        EXPECT_LT(bottom, h - 1) << i;
        spans.push_back({std::int32_t(i / 4), label.GetX() + left, label.GetX() + right});
    }
    EXPECT_GE(spans.size(), 4u);
    for (std::size_t i = 1; i < spans.size(); ++i) {
        if (spans[i][0] == spans[i - 1][0]) {
            EXPECT_LT(spans[i - 1][2], spans[i][1]) << i;
        }
    }
    const auto tonic = std::find_if(v.ItemStrip().Entries().begin(), v.ItemStrip().Entries().end(),
                                    [](const UsableItemEntry& e) { return e.item.id == 216; });
    ASSERT_NE(tonic, v.ItemStrip().Entries().end());
    ASSERT_TRUE(tonic->icon->IsEnable());
    Click(*tonic->icon);
    for (int i = 0; i < 40; ++i) {
        Frame();
    }
    ASSERT_EQ(v.GetMode(), kPetViewModeBrowse);
    ASSERT_EQ(v.ReplyError(), 0);
    Shoot("pet_item_used");

    backdrop.reset();
    view.reset();
    dialog = std::make_unique<cPetDirectingDlg>();
    ASSERT_TRUE(dialog->Init(&app, gl.get()));
    ASSERT_TRUE(dialog->Show({shown, *player.GetDragons()[1]}));
    ASSERT_TRUE(dialog->Open());
    for (int i = 0; i < 5; ++i) {
        Frame();
        ASSERT_TRUE(dialog->Update());
    }
    const std::vector<std::uint32_t> presented = Shoot("pet_new_presentation");
    // Its OK is a plain button: the caption's letters are the only white on
    // its face, no arrow drawn under them.
    cButton& ok = dialog->OkButton();
    // The face clear of its rounded outline.
    const PetDetailCaptionInk ink = PetDetailCaptionOnFace(
        presented, ok.GetX() + 16, ok.GetY() + 6, std::int32_t(ok.GetWidth()) - 32, std::int32_t(ok.GetHeight()) - 12);
    EXPECT_GT(ink.right, ink.left);
    EXPECT_LE(ink.right - ink.left + 1, ok.MeasureText(u"OK") + 2);
    EXPECT_LT(ink.strayDark, 4u);
}

// Each new dragon stands inside the frame it is presented in, head to tail,
// and no empty frame sits under the dialog.
TEST_P(PetDetailScreenshotTest, TheNewDragonStandsInsideItsFrameWithNoEmptyBoxUnderIt)
{
    EnterGame(2);
    dialog = std::make_unique<cPetDirectingDlg>();
    ASSERT_TRUE(dialog->Init(&app, gl.get()));
    for (std::size_t page = 0; page < 2; ++page) {
        ASSERT_TRUE(dialog->Show({*player.GetDragons()[page]}));
        ASSERT_TRUE(dialog->Open());
        for (int i = 0; i < 5; ++i) {
            Frame();
            ASSERT_TRUE(dialog->Update());
        }
        ASSERT_NE(dialog->PetModel(), nullptr);
        const std::vector<std::uint32_t> with = Shoot("pet_new_presentation_" + std::to_string(page));
        dialog->PetModel()->SetVisible(false);
        const std::vector<std::uint32_t> without = Shoot("pet_new_presentation_bare");
        dialog->PetModel()->SetVisible(true);
        const cResizingBox& frame = dialog->MainFrame();
        std::size_t inside = 0, outside = 0;
        for (std::size_t at = 0; at < with.size(); ++at) {
            if (with[at] == without[at]) {
                continue;
            }
            const auto x = std::int32_t(at % TestKit::kShotWidth), y = std::int32_t(at / TestKit::kShotWidth);
            const bool in = x > frame.GetX() && x < frame.GetX() + frame.GetWidth() - 1 && y > frame.GetY() &&
                            y < frame.GetY() + frame.GetHeight() - 1;
            (in ? inside : outside) += 1;
        }
        EXPECT_GT(inside, 3000u) << "page " << page;
        EXPECT_EQ(outside, 0u) << "page " << page;

        // Under the gene panel no frame's ink line runs across the dialog.
        const cStaticText& genes = dialog->WindowBack(1);
        const std::int32_t left = genes.GetX(), right = frame.GetX() + frame.GetWidth();
        std::size_t longest = 0;
        for (std::int32_t y = genes.GetY() + std::int32_t(genes.GetHeight()) + 2;
             y < genes.GetY() + std::int32_t(genes.GetHeight()) + 48; ++y) {
            std::size_t dark = 0;
            for (std::int32_t x = left; x < right; ++x) {
                const std::uint32_t p = with[std::size_t(y) * TestKit::kShotWidth + std::size_t(x)];
                dark += ((p >> 16) & 0xFFu) < 130u && ((p >> 8) & 0xFFu) < 100u && (p & 0xFFu) < 90u ? 1 : 0;
            }
            longest = std::max(longest, dark);
        }
        EXPECT_LT(longest, std::size_t(right - left) / 3) << "page " << page;
    }
}

// A card box that keeps each text drawn into it with its place and size.
class PetDetailCardRecorder : public cStaticText {
public:
    struct Drawn {
        std::u16string text;
        std::int32_t left = 0, top = 0, width = 0, height = 0;
    };
    bool DrawTextW(std::int32_t x, std::int32_t y, std::u16string_view text, std::uint32_t argb, bool replace,
                   bool raw) override
    {
        drawn.push_back({std::u16string(text), x, y, MeasureText(text), GetLineHeight()});
        return cStaticText::DrawTextW(x, y, text, argb, replace, raw);
    }
    std::vector<Drawn> drawn;
};

// A Brookfin with every skill its kind may learn: the card names each skill
// whole, on lines that stay inside the card, clear of each other and of the
// "Special" row's label.
TEST_P(PetDetailScreenshotTest, EverySkillOfTheCardIsNamedWhole)
{
    EnterGame(1);
    DragonInfo& shown = *player.GetDragons()[0];
    shown.type = 2;
    shown.skills.clear();
    std::vector<std::u16string> names;
    for (std::uint32_t id : {0u, 2u, 7u, 13u, 18u, 10u, 15u}) {
        DragonSkill skill;
        skill.skill_id = id;
        shown.skills.push_back(skill);
        if (id != 0) {
            names.push_back(Game().Skills()[id].skill_name);
        }
    }
    cPetSelectView& v = MakeView(kPetViewHabitat, false);
    ASSERT_TRUE(v.SetMode(kPetViewModeBrowse, true));
    const auto it = std::find_if(v.PetButtons().begin(), v.PetButtons().end(),
                                 [&](const cPetButton* b) { return b->GetPetId() == shown.id; });
    ASSERT_NE(it, v.PetButtons().end());
    Click(**it);
    for (int i = 0; i < 5; ++i) {
        Frame();
    }
    Shoot("pet_detail_skills");
    // The same card drawn into a box that keeps what it is given.
    const cStaticText& card = v.Detail().NameText();
    PetDetailCardRecorder recorder;
    ASSERT_TRUE(recorder.Create(&Renderer(), card.GetWidth(), card.GetHeight()));
    ASSERT_TRUE(recorder.LoadFont(Game().GetFontFile(1, 0), 12));
    PetInfo info;
    ASSERT_TRUE(Game().GetPetInfo(shown.type, info));
    ASSERT_TRUE(cPetSelectView::DrawPetInfoCard(shown, recorder, info, true));
    const std::u16string special = Game().GetString(299);
    const auto label =
        std::find_if(recorder.drawn.begin(), recorder.drawn.end(), [&](const auto& d) { return d.text == special; });
    ASSERT_NE(label, recorder.drawn.end());
    std::vector<PetDetailCardRecorder::Drawn> skillLines;
    for (const auto& d : recorder.drawn) {
        if (std::any_of(names.begin(), names.end(),
                        [&](const std::u16string& n) { return d.text.find(n) != std::u16string::npos; })) {
            skillLines.push_back(d);
        }
    }
    for (const std::u16string& name : names) {
        EXPECT_TRUE(std::any_of(skillLines.begin(), skillLines.end(),
                                [&](const auto& d) { return d.text.find(name) != std::u16string::npos; }))
            << ToUtf8(name) << " is named whole";
    }
    for (std::size_t i = 0; i < skillLines.size(); ++i) {
        const auto& d = skillLines[i];
        EXPECT_EQ(d.text.find(u"\u2026"), std::u16string::npos) << ToUtf8(d.text);
        EXPECT_GE(d.left, 0) << ToUtf8(d.text);
        EXPECT_LE(d.left + d.width, std::int32_t(card.GetWidth())) << ToUtf8(d.text);
        // Below the last line of the status numbers, above the "Special" label.
        EXPECT_GE(d.top, 140) << ToUtf8(d.text);
        EXPECT_LE(d.top + d.height, label->top) << ToUtf8(d.text);
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_TRUE(skillLines[j].top + skillLines[j].height <= d.top || d.top + d.height <= skillLines[j].top)
                << ToUtf8(skillLines[j].text) << " and " << ToUtf8(d.text) << " overlap";
        }
    }
    recorder.Release();
}

INSTANTIATE_TEST_SUITE_P(Languages, PetDetailScreenshotTest, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra::PetViewTest
