// The pet select view with a keeper's real dragons: its kinds, pages,
// selection and detail, sorting, foreign records and the pet buttons.

#include "client/core/TextEllipsis.h"
#include "client/pets/Pet.h"
#include "client/pets/tests/PetViewFixture.h"
#include "framework/SingleTone.h"
#include "framework/Text.h"
#include "gamedata/DragonGenes.h"
#include "graphics/Freetype2.h"
#include "graphics/Freetype2Manager.h"
#include "gamedata/GameManager.h"
#include "gamedata/PetGeneticsRecords.h"
#include "ui/GageBox.h"
#include "ui/TextFit.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <utility>

namespace Lumra::PetViewTest {
namespace {

class PetSelectViewTest : public PetViewRoadTest {
protected:
    // The game in `language` (2 English, 3 Japanese), then a keeper with `herd` dragons.
    void EnterGameIn(std::uint8_t language, int herd)
    {
        // The language is saved before Init so that the game data is loaded with it, and the
        // keeper enters last. A failed assertion returns from this helper only, so callers wrap it
        // in ASSERT_NO_FATAL_FAILURE.
        cGameManager& game = *cSingleTone<cGameManager>::GetInstance();
        ASSERT_TRUE(game.SaveConfig(language, 10, 10));
        ASSERT_TRUE(game.Init());
        EnterGame(herd);
    }
};

std::vector<std::uint32_t> Ids(const std::vector<cPetButton*>& buttons)
{
    std::vector<std::uint32_t> ids;
    for (const cPetButton* button : buttons) {
        ids.push_back(button->GetPetId());
    }
    return ids;
}

// A view still held when the process ends is destroyed after the font
// singleton may be gone: releasing it lets go of its boxes without measuring
// or drawing any text (in a child process, which alone loses its fonts).
TEST_F(PetSelectViewTest, ReleasingAViewTouchesNoFontSoTheFontsMayBeGoneFirst)
{
    EnterGame(3);
    MakeView(kPetViewHabitat);
    // Makes sure the view holds page items; releasing an empty one would prove little.
    ASSERT_FALSE(view->PageList().Items().empty());
    // The child ends with _Exit(0) right after the reset, skipping exit handlers and static
    // destructors, so code 0 means that the view itself was destroyed without trouble.
    EXPECT_EXIT(
        {
            cFreetype2Manager::GetInstance()->Release();
            view.reset();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(PetSelectViewTest, HabitatListPagesTheFirstHabitatsDragonsAndDrawsOnlyTheShownPage)
{
    EnterGame(20);
    const std::uint32_t away = player.GetDragons().back()->id;
    // Moves the last dragon to a habitat id the list's first one does not have. Of twenty dragons
    // nineteen remain, which fill one page of 16 and leave 3 for the second.
    ASSERT_TRUE(player.SetUserDragonHabitatID(away, player.GetDragonHabitatList().front().id + 1000, 0));
    cPetSelectView& v = MakeView(kPetViewHabitat);

    ASSERT_EQ(v.PetButtons().size(), 19u) << "a dragon of another habitat gets no button";
    EXPECT_EQ(v.PageList().GetPageCount(), 2);
    EXPECT_EQ(v.PageList().GetCurrentPage(), 0);
    EXPECT_TRUE(v.SpaceButton().IsVisible());
    EXPECT_FALSE(v.DeckPanel().Cost().IsVisible());
    const std::vector<cPetButton*> first = PageButtons();
    ASSERT_EQ(first.size(), 16u);
    for (std::size_t i = 0; i < v.PetButtons().size(); ++i) {
        const cPetButton& button = *v.PetButtons()[i];
        EXPECT_EQ(button.GetPetId(), player.GetDragons()[i]->id) << "the model's order";
        EXPECT_FALSE(button.IsEmpty());
        EXPECT_TRUE(button.IsOwn());
        EXPECT_FALSE(button.Label().GetPixels().empty()) << "cost and name drawn";
        // Buttons are made for all nineteen dragons at once, while pictures exist just for the
        // sixteen on the current page.
        const bool shown = i < 16;
        EXPECT_EQ(button.Thumbnail() != nullptr, shown) << "pictures are made when a page shows, " << i;
        EXPECT_EQ(button.ThumbnailWidth(), std::int32_t(button.GetWidth()) - 4) << "inset 4";
        EXPECT_EQ(button.IsGroupStart(), i == 0);
    }
    // Every shown button carries the type's attribute and its element icon.
    EXPECT_EQ(first[0]->GetAttribute(), first[0]->Thumbnail()->GetAttribute());
    EXPECT_NE(first[0]->GetAttribute(), 0u);
    ASSERT_NE(first[0]->Icon(), nullptr);
    EXPECT_GT(first[0]->Icon()->GetImageCount(), 0) << "the element picture is shipped and loads";
    for (int kind = 1; kind <= 3; ++kind) {
        std::u16string file;
        ASSERT_TRUE(cSingleTone<cGameManager>::GetInstance()->GetSeekElementalFile(kind, file));
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(WYRM_GAME_DIR) / ToUtf8(file))) << kind;
    }
    // All copies of one dragon share one picture.
    EXPECT_EQ(first[1]->Thumbnail()->GetCore(), first[2]->Thumbnail()->GetCore());

    // Eight columns spread over the width with 16-pixel margins.
    EXPECT_EQ(first[0]->GetX(), 16);
    // Eight buttons of 144 leave 1280 - 32 - 1152 = 96 pixels for seven gaps: 13 each with 5 over.
    // The remainder stays at the right, so the last button ends at 1259 instead of 1264.
    EXPECT_EQ(first[7]->GetX() + std::int32_t(first[7]->GetWidth()), 1280 - 16 - (1280 - 32 - 8 * 144) % 7);
    EXPECT_EQ(first[8]->GetY(), first[0]->GetY() + std::int32_t(first[0]->GetHeight()) + 6);

    // Turning the page sends pictures both ways: the second page's buttons gain theirs and the
    // first page's buttons lose theirs, though the buttons themselves stay.
    Click(v.PageList().PageBox().NextButton());
    EXPECT_EQ(v.PageList().GetCurrentPage(), 1);
    const std::vector<cPetButton*> second = PageButtons();
    ASSERT_EQ(second.size(), 3u);
    EXPECT_NE(second[0]->Thumbnail(), nullptr);
    EXPECT_EQ(first[0]->Thumbnail(), nullptr) << "a hidden page gives its pictures back";
    EXPECT_FALSE(v.AddPetButton(away)) << "the other habitat's dragon";
    EXPECT_EQ(v.PetButtons().size(), 19u);
}

TEST_F(PetSelectViewTest, ALongNameStepsDownToStayOnItsCard)
{
    EnterGame(2);
    // The counts include the terminating zero: 16 letters and 17 copied here, 13 and 14 for the
    // Japanese name.
    std::copy_n(u"WyrmhollowDrakeW", 17, player.GetDragons()[0]->name);
    std::copy_n(u"竜の谷のシンダーウィスカー", 14, player.GetDragons()[1]->name);
    cPetSelectView& v = MakeView(kPetViewHabitat);
    ASSERT_EQ(v.PetButtons().size(), 2u);
    for (const cPetButton* button : v.PetButtons()) {
        const cFreetype2& font = *button->Label().GetFont();
        // The outline adds a pixel each side.
        EXPECT_GE(font.GetDrawnLeft(), 0);
        EXPECT_LE(font.GetDrawnRight(), std::int32_t(button->GetWidth()));
        // A name that was not drawn at all could satisfy both bounds above, so a minimum width is
        // required as well.
        EXPECT_GT(font.GetDrawnRight() - font.GetDrawnLeft(), 20) << "the name is drawn";
    }
}

TEST_F(PetSelectViewTest, ALongSpeciesNameFitsItsCardWholeInBothLanguages)
{
    cGameManager& game = *cSingleTone<cGameManager>::GetInstance();
    // The configuration is saved first because Init loads the game data in the configured
    // language; 3 is Japanese.
    ASSERT_TRUE(game.SaveConfig(3, 10, 10));
    ASSERT_TRUE(game.Init());
    EnterGame(2);
    // A Japanese species name is few letters yet wider than the card at its
    // usual size; an English one is many letters.
    const std::u16string species = u"ハースリング・ドレイク";
    std::copy_n(species.c_str(), species.size() + 1, player.GetDragons()[0]->name);
    std::copy_n(u"Hearthling Drake", 17, player.GetDragons()[1]->name);
    cPetSelectView& v = MakeView(kPetViewHabitat);
    ASSERT_EQ(v.PetButtons().size(), 2u);
    const std::u16string names[] = {species, u"Hearthling Drake"};
    for (std::size_t i = 0; i < 2; ++i) {
        cStaticText& label = v.PetButtons()[i]->Label();
        const cFreetype2& font = *label.GetFont();
        EXPECT_GE(font.GetDrawnLeft(), 0) << i;
        EXPECT_LE(font.GetDrawnRight(), std::int32_t(v.PetButtons()[i]->GetWidth())) << i;
        // Drawn whole: as wide as the whole name at one of the sizes it may
        // step down to (the outline adds a pixel each side); a name wider
        // than the card's paper even at the smallest size ends with its part
        // after the name dot, whole, on a line of its own.
        const std::int32_t drawn = font.GetDrawnRight() - font.GetDrawnLeft();
        const std::int32_t saved = label.GetFontSize();
        // The part after the name dot is what a last line would hold: "ハースリング・ドレイク" gives "ドレイク".
        // A name without a dot uses the whole name, so both width tests below become the same.
        const std::size_t dot = names[i].find(u'\u30FB');
        const std::u16string last = dot == std::u16string::npos ? names[i] : names[i].substr(dot + 1);
        bool whole = false;
        // MeasureText works at the label's current font size, so the loop sets each candidate size
        // in turn and the saved one is put back afterwards.
        for (std::int32_t size = kMinLabelFontSize; size <= saved; ++size) {
            label.SetFontSize(size);
            whole = whole || std::abs(label.MeasureText(names[i]) + 2 - drawn) <= 3 ||
                    std::abs(label.MeasureText(last) + 2 - drawn) <= 3;
        }
        label.SetFontSize(saved);
        EXPECT_TRUE(whole) << i << ": drawn " << drawn << " px wide";
    }

    // The cut: the longest start that fits, then "..."; a name that fits stays.
    cStaticText& label = v.PetButtons()[0]->Label();
    // The plate is the card less 8 pixels of width, at full height.
    const std::int32_t plateWidth = std::int32_t(v.PetButtons()[0]->GetWidth()) - 8;
    const std::int32_t plateHeight = std::int32_t(v.PetButtons()[0]->GetHeight());
    label.SetFontSize(12);
    std::u16string name = species;
    EllipsizeTextToPlate(label, name, plateWidth, plateHeight);
    // The cut falls right after the name dot, and the dot is dropped too, so the result is not
    // "ハースリング・...".
    EXPECT_EQ(name, u"ハースリング...") << "no name dot before the dots";
    EXPECT_LE(label.MeasureText(name), plateWidth);
    EXPECT_GT(label.MeasureText(u"ハースリング・ド..."), plateWidth) << "one letter more does not fit";
    // A name that was already cut fits the plate, so a second pass must leave it as it is and not
    // shorten it again.
    std::u16string again = name;
    EllipsizeTextToPlate(label, again, plateWidth, plateHeight);
    EXPECT_EQ(again, name);
    std::u16string narrow = u"ハース";
    EllipsizeTextToPlate(label, narrow, plateWidth, plateHeight);
    EXPECT_EQ(narrow, u"ハース");
}

// Where a label's composed text has ink: its bounds, right and bottom past the last inked pixel.
struct PetCardInk {
    // The bounds start inverted so that the first inked pixel sets all four. A label without ink
    // keeps left above right and top above bottom, which callers test before using them.
    std::int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
};

PetCardInk InkOf(const cStaticText& label)
{
    PetCardInk ink;
    const std::vector<std::uint32_t> pixels = label.GetPixels();
    const auto width = std::int32_t(label.GetTextWidth());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // The top byte is the alpha, and a pixel with any alpha counts as ink. The index runs row
        // by row: at a width of 144, index 300 is x 12, y 2.
        if ((pixels[i] >> 24) != 0) {
            const auto x = std::int32_t(i % std::size_t(width)), y = std::int32_t(i / std::size_t(width));
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x + 1);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y + 1);
        }
    }
    return ink;
}

TEST_F(PetSelectViewTest, APartyCardKeepsALongNameWholeOnTwoLinesWhereOneIsTooNarrow)
{
    cGameManager& game = *cSingleTone<cGameManager>::GetInstance();
    ASSERT_TRUE(game.SaveConfig(3, 10, 10));
    ASSERT_TRUE(game.Init());
    EnterGame(3);
    // The party card is the narrowest: a Japanese species name does not fit
    // one line of its window even at the smallest readable size, with a name
    // dot or without; a short English one does.
    const std::u16string names[] = {u"ハースリング・ドレイク", u"竜の谷のシンダーウィスカー", u"Ember Drake"};
    const auto& dragons = player.GetDragons();
    ASSERT_EQ(dragons.size(), 3u);
    std::vector<DeckSlot> slots;
    for (std::uint8_t i = 0; i < 3; ++i) {
        // The whole array is zeroed first because copy adds no terminator; the zeros left behind
        // the new name end it, and nothing of a longer old name remains.
        std::fill(std::begin(dragons[i]->name), std::end(dragons[i]->name), u'\0');
        names[i].copy(dragons[i]->name, names[i].size());
        DeckSlot slot;
        // The slots must belong to the deck the player has selected, since that is the one the
        // party view shows.
        slot.deck_id = std::int16_t(player.GetPlayerInfo().sel_deck_id);
        slot.deck_index = i;
        slot.pet_id = dragons[i]->id;
        slots.push_back(slot);
    }
    ASSERT_TRUE(player.SetUserDeckList(slots));
    cPetSelectView& v = MakeView(kPetViewParty);
    ASSERT_EQ(v.PetButtons().size(), 3u);
    for (cPetButton* button : v.PetButtons()) {
        // Finds the dragon by the button's id, so the check does not depend on the order of the
        // buttons; names shares its index with dragons.
        const auto at = std::find_if(dragons.begin(), dragons.end(),
                                     [&](const auto& dragon) { return dragon->id == button->GetPetId(); });
        ASSERT_NE(at, dragons.end());
        const std::u16string& name = names[std::size_t(at - dragons.begin())];
        cStaticText& label = button->Label();
        const PetCardInk ink = InkOf(label);
        ASSERT_LT(ink.left, ink.right) << ToUtf8(name) << ": the name is drawn";
        EXPECT_GE(ink.left, 0) << ToUtf8(name);
        EXPECT_LE(ink.right, std::int32_t(button->GetWidth())) << ToUtf8(name);
        EXPECT_LE(ink.bottom, std::int32_t(button->GetHeight())) << ToUtf8(name);
        // Drawn whole: as wide as the whole name on one line, or as the wider
        // of its two parts on two, at one of the sizes it may step down to
        // (the outline adds a pixel each side); two lines stand taller than one.
        const std::int32_t drawn = ink.right - ink.left;
        const std::int32_t tall = ink.bottom - ink.top;
        const std::int32_t saved = label.GetFontSize();
        // Stays 0 if no size and no break explains the drawn width, which then fails the
        // comparison at the end.
        std::size_t lines = 0;
        for (std::int32_t size = kMinLabelFontSize; size <= saved && lines == 0; ++size) {
            label.SetFontSize(size);
            // The height decides as well as the width: ink taller than one line is not accepted as
            // a one-line name even if its width happens to match.
            if (std::abs(label.MeasureText(name) + 2 - drawn) <= 3 && tall <= label.GetLineHeight() + 2) {
                lines = 1;
            }
            // Where the label broke the name is not known here, so each break position is tried.
            // The ink is as wide as the longer of the two parts.
            for (std::size_t cut = 1; cut < name.size() && lines == 0; ++cut) {
                std::u16string first = name.substr(0, cut), second = name.substr(cut);
                // A space at the break is not drawn at the start of the second line, so it must
                // not count in that line's width.
                if (second.front() == u' ') {
                    second.erase(0, 1);
                }
                const std::int32_t wider = std::max(label.MeasureText(first), label.MeasureText(second));
                if (std::abs(wider + 2 - drawn) <= 3 && tall > label.GetLineHeight() + 2) {
                    lines = 2;
                }
            }
        }
        label.SetFontSize(saved);
        // The short English name is expected on one line and the two Japanese ones on two.
        EXPECT_EQ(lines, name == names[2] ? 1u : 2u) << ToUtf8(name) << ": drawn " << drawn << " x " << tall;
    }
}

// The pet menu's card writes the gene column down its right side and the
// name at its foot, one label: a long species name on two lines keeps its
// first line clear of the column's last ("ハースリング・FF" read as one
// line), in either language, with a row of paper between them.
TEST_F(PetSelectViewTest, AMenuCardsNameStandsBelowItsGeneColumn)
{
    for (const std::uint8_t language : {std::uint8_t(3), std::uint8_t(2)}) {
        SCOPED_TRACE(int(language));
        ASSERT_NO_FATAL_FAILURE(EnterGameIn(language, 2));
        const std::u16string names[] = {u"ハースリング・ドレイク", u"Hearthling Drake"};
        const auto& dragons = player.GetDragons();
        for (std::size_t i = 0; i < 2; ++i) {
            std::fill(std::begin(dragons[i]->name), std::end(dragons[i]->name), u'\0');
            names[i].copy(dragons[i]->name, names[i].size());
        }
        // The view is made after the names are written, because the cards draw their labels from
        // the dragons' records.
        cPetSelectView& v = MakeView(kPetViewHabitat);
        ASSERT_GE(v.PetButtons().size(), 2u);
        for (cPetButton* button : v.PetButtons()) {
            DragonInfo dragon;
            ASSERT_TRUE(player.GetDragonInfo(button->GetPetId(), dragon));
            // Buttons of dragons that carry neither test name are passed over.
            if (std::find(std::begin(names), std::end(names), std::u16string(dragon.name)) == std::end(names)) {
                continue;
            }
            cStaticText& label = button->Label();
            // Each caption alone, as the menu's card draws it.
            ASSERT_TRUE(button->EraseLabel());
            // The label is erased before each caption, so the ink measured next belongs to the
            // gene column alone and then to the name alone.
            ASSERT_TRUE(v.SetGeneLines(*button, dragon.type, dragon.genome));
            const PetCardInk genes = InkOf(label);
            ASSERT_TRUE(button->EraseLabel());
            const std::int32_t saved = label.GetFontSize();
            // The name is drawn at size 14 for the measurement, and the label's own size is put
            // back right after.
            label.SetFontSize(14);
            ASSERT_TRUE(cPetSelectView::SetNameLabel(*button, std::u16string(dragon.name), 0xFFFFFFFFu, false));
            label.SetFontSize(saved);
            const PetCardInk name = InkOf(label);
            ASSERT_LT(genes.top, genes.bottom) << "the gene column is drawn";
            ASSERT_LT(name.top, name.bottom) << "the name is drawn";
            // bottom is one past the last inked row, so the strict comparison asks for a blank
            // row: a column whose last ink is in row 99 has bottom 100, and the name may start at
            // row 101.
            EXPECT_GT(name.top, genes.bottom)
                << ToUtf8(dragon.name) << ": the name's top row " << name.top << ", the gene column's foot "
                << genes.bottom << " card " << button->GetHeight();
            EXPECT_LE(name.bottom, std::int32_t(button->GetHeight())) << ToUtf8(dragon.name);
        }
        // The view is let go before the next pass loads the game in another language and enters
        // again.
        view.reset();
    }
}

// Columns of the information card's first row (its name label and the
// name) where `with` has ink and `without` has none.
std::vector<std::int32_t> PetCardRowInk(const std::vector<std::uint32_t>& with,
                                        const std::vector<std::uint32_t>& without, std::int32_t width,
                                        std::int32_t rows)
{
    std::vector<std::int32_t> columns;
    for (std::int32_t x = 0; x < width; ++x) {
        for (std::int32_t y = 0; y < rows; ++y) {
            const std::size_t at = std::size_t(y) * std::size_t(width) + std::size_t(x);
            // Pixels past the end of without count as blank, so an empty second picture returns
            // all the ink columns of the first.
            if (at < with.size() && (with[at] >> 24) != 0 && (at >= without.size() || (without[at] >> 24) == 0)) {
                columns.push_back(x);
                // One inked pixel settles a column, so each column is listed once, in ascending
                // order; front and back are then the left and right edges of the ink.
                break;
            }
        }
    }
    return columns;
}

// A long name on the dragon's information card stands between its "Name"
// label and the pencil that renames it, in either language: stepped down
// (or narrowed) to that room rather than written over the label and under
// the pencil.
TEST_F(PetSelectViewTest, ALongNameOnTheInformationCardKeepsClearOfItsLabelAndThePencil)
{
    for (const std::uint8_t language : {std::uint8_t(3), std::uint8_t(2)}) {
        SCOPED_TRACE(int(language));
        ASSERT_NO_FATAL_FAILURE(EnterGameIn(language, 1));
        // Sixteen capital W make a very wide Latin name; the Japanese one is long and has a name
        // dot.
        const std::u16string name = language == 3 ? u"シンダーウィスカー・ドレイク" : u"WWWWWWWWWWWWWWWW";
        DragonInfo& dragon = *player.GetDragons()[0];
        std::fill(std::begin(dragon.name), std::end(dragon.name), u'\0');
        name.copy(dragon.name, name.size());
        cPetSelectView& v = MakeView(kPetViewHabitat);
        ASSERT_FALSE(v.PetButtons().empty());
        Click(*v.PetButtons()[0]);
        cPetDetailPanel& detail = v.Detail();
        ASSERT_TRUE(detail.NameButton().IsVisible()) << "the keeper's own dragon may be renamed";
        PetInfo info;
        ASSERT_TRUE(cSingleTone<cGameManager>::GetInstance()->GetPetInfo(dragon.type, info));
        // A copy without a name draws the card with its labels alone. Taking that ink away from
        // the named card's leaves just the name, though both share one text box.
        DragonInfo unnamed = dragon;
        std::fill(std::begin(unnamed.name), std::end(unnamed.name), u'\0');
        ASSERT_TRUE(detail.DrawInfoCard(unnamed, info, true));
        const std::vector<std::uint32_t> label = detail.NameText().GetPixels();
        ASSERT_TRUE(detail.DrawInfoCard(dragon, info, true));
        const std::vector<std::uint32_t> named = detail.NameText().GetPixels();
        const auto width = std::int32_t(detail.NameText().GetTextWidth());
        // The first row: above the species and cost labels' row.
        constexpr std::int32_t kRows = 46;
        const std::vector<std::int32_t> labelInk = PetCardRowInk(label, {}, width, kRows);
        const std::vector<std::int32_t> nameInk = PetCardRowInk(named, label, width, kRows);
        ASSERT_FALSE(labelInk.empty());
        ASSERT_FALSE(nameInk.empty());
        // Ink columns count from the text box's left edge, so the pencil's screen position is
        // brought into the same terms.
        const std::int32_t pencil = detail.NameButton().GetX() - detail.NameText().GetX();
        EXPECT_GE(nameInk.front(), labelInk.back() + 4) << "the name starts clear of its label";
        EXPECT_LT(nameInk.back(), pencil) << "the name ends before the pencil";
        // Drawn whole, not cut: as wide as it is at one of the sizes it steps down to, or narrowed.
        EXPECT_GT(nameInk.back() - nameInk.front(), (pencil - labelInk.back()) / 2);
        view.reset();
    }
}

TEST_F(PetSelectViewTest, AKeeperWithoutHabitatsCannotBrowseAndAnInactiveViewIgnoresClicks)
{
    EnterGame();
    ASSERT_TRUE(player.SetDragonHabitatList({}));
    // The false leaves the mode to the test, which needs to see the first change to browsing fail.
    cPetSelectView& v = MakeView(kPetViewHabitat, false);
    EXPECT_FALSE(v.SetMode(kPetViewModeBrowse, true));
    EXPECT_EQ(v.GetMode(), kPetViewModeNone) << "the old mode stays";
}

TEST_F(PetSelectViewTest, ClickingAButtonSelectsItsDragonShowsItsDetailAndClearsTheOthers)
{
    EnterGame(3);
    cPetSelectView& v = MakeView(kPetViewHabitat);
    ASSERT_EQ(v.PetButtons().size(), 3u);
    // No model exists until a dragon is selected; the click below builds it and shows the controls
    // checked here as hidden.
    EXPECT_EQ(v.GetPetModel(), nullptr);
    for (const cUIBoxWithFP* box : std::initializer_list<const cUIBoxWithFP*>{
             &v.Detail().Board(), &v.Detail().TabWindow(), &v.Detail().NameButton(), &v.Detail().StatusText(),
             &v.GeneInfo().OpenButton(), &v.NameEntry().Window(), &PetViewProbe::DimBox(v)}) {
        EXPECT_FALSE(box->IsVisible()) << "the detail's controls start hidden";
    }

    Click(*v.PetButtons()[1]);
    EXPECT_EQ(v.SelectedIndex(), 1);
    EXPECT_EQ(v.SelectedPetId(), v.PetButtons()[1]->GetPetId());
    EXPECT_TRUE(v.IsOwnSelected());
    ASSERT_NE(v.GetPetModel(), nullptr);
    EXPECT_TRUE(v.GetPetModel()->IsBuilt());
    EXPECT_TRUE(v.Detail().Board().IsVisible());
    EXPECT_TRUE(v.Detail().HpGauge().IsVisible());
    EXPECT_TRUE(v.Detail().Tab(0).IsSelected());
    EXPECT_TRUE(v.PetButtons()[1]->IsSelected());

    Click(*v.PetButtons()[2]);
    EXPECT_EQ(v.SelectedIndex(), 2);
    EXPECT_TRUE(v.PetButtons()[2]->IsSelected());
    EXPECT_FALSE(v.PetButtons()[1]->IsSelected()) << "the view's buttons exclude one another";

    // Inactive: drawn but deaf. Invisible: deaf to nothing, drawing nothing.
    v.SetActive(false);
    Click(*v.PetButtons()[0]);
    EXPECT_EQ(v.SelectedIndex(), 2);
    cUIManager& ui = *cSingleTone<cUIManager>::GetInstance();
    ASSERT_TRUE(v.Render());
    EXPECT_FALSE(ui.Queue().empty());
    // Drawing empties the shared queue. Without it the boxes queued above would still be there
    // when the invisible view is checked.
    ui.Render();
    v.SetActive(true);
    v.SetVisible(false);
    ASSERT_TRUE(v.Render());
    EXPECT_TRUE(ui.Queue().empty());
    Click(*v.PetButtons()[0]);
    EXPECT_EQ(v.SelectedIndex(), 0);

    // Hiding the detail also gives up the model, not just the board.
    EXPECT_TRUE(v.HideDetail());
    EXPECT_EQ(v.GetPetModel(), nullptr);
    EXPECT_FALSE(v.Detail().Board().IsVisible());
}

TEST_F(PetSelectViewTest, SortingOrdersTheListedDragonsKeepsTheSelectionAndSinksNothingFiltered)
{
    EnterGame(20);
    cPetSelectView& v = MakeView(kPetViewHabitat);
    // Maximum HP 100 + 7 * (i mod 5): ties on purpose; dragon 3 is an egg.
    const auto& dragons = player.GetDragons();
    for (std::size_t i = 0; i < dragons.size(); ++i) {
        // Gives 100, 107, 114, 121 and 128 to four dragons each. The egg at index 3 is stored with
        // 121 yet has to sort as 0.
        dragons[i]->status.max_hp = 100 + 7 * std::int32_t(i % 5);
        dragons[i]->is_hatching = i == 3 ? 0 : 1;
    }
    const std::uint32_t chosen = dragons[17]->id;
    // Index 17 lies on the second page of 16, so selecting the dragon also has to turn the page.
    ASSERT_TRUE(v.SelectPet(chosen));
    EXPECT_EQ(v.PageList().GetCurrentPage(), 1);

    struct Case {
        std::int32_t entry;
        // Entry 2 sorts by maximum HP ascending, entry 3 by the same value descending.
        bool descending;
    } cases[] = {{2, false}, {3, true}};
    for (const Case& c : cases) {
        ASSERT_TRUE(v.Sorting().Select(c.entry));
        // The new order is looked at after a frame has run on the selection.
        Frame();
        std::vector<std::int32_t> hp;
        for (cButton* item : v.PageList().Items()) {
            const DragonInfo* dragon = player.FindDragon(dynamic_cast<cPetButton*>(item)->GetPetId());
            hp.push_back(dragon->is_hatching != 0 ? dragon->status.max_hp : 0);
        }
        ASSERT_EQ(hp.size(), 20u);
        // Reading the list backwards turns the ascending test into a descending one, and equal
        // values pass in both directions.
        EXPECT_TRUE(c.descending ? std::is_sorted(hp.rbegin(), hp.rend()) : std::is_sorted(hp.begin(), hp.end()))
            << c.entry;
        EXPECT_EQ(c.descending ? hp.back() : hp.front(), 0) << "the egg compares as 0";
        EXPECT_EQ(v.SelectedPetId(), chosen);
        const auto& items = v.PageList().Items();
        // PetButtons keeps its creation order while the page list is rearranged, so index 17 still
        // names the chosen dragon's button and at is its sorted place. Place 15 is on page 0,
        // place 16 on page 1.
        const auto at = std::find(items.begin(), items.end(), v.PetButtons()[17]) - items.begin();
        EXPECT_EQ(v.PageList().GetCurrentPage(), at / 16) << "the selected dragon's page is shown";
    }

    // A filter lists only hatched dragons; sorting never brings the egg back.
    ASSERT_TRUE(v.FilterHatched(false));
    EXPECT_EQ(v.PageList().Items().size(), 19u);
    ASSERT_TRUE(v.Sorting().Select(0));
    Frame();
    EXPECT_EQ(v.PageList().Items().size(), 19u);
    EXPECT_FALSE(v.PageList().Contains(v.PetButtons()[3]));
    std::vector<std::uint32_t> ids = Ids(PageButtons());
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end())) << "acquisition order ascending";
    std::int32_t count = 0;
    ASSERT_TRUE(v.CountSameTypeHatched(dragons[0]->id, count));
    // Twenty dragons less the one asked about and the egg.
    EXPECT_EQ(count, 18) << "the other hatched dragons of its type";
    EXPECT_FALSE(v.CountSameTypeHatched(424242, count)) << "not the keeper's dragon";
}

TEST_F(PetSelectViewTest, PartyShowsTheSelectedDecksDragonsWithBarsAndRetireMarks)
{
    EnterGame(3);
    const auto& dragons = player.GetDragons();
    std::vector<DeckSlot> slots;
    for (std::uint8_t i = 0; i < 4; ++i) {
        DeckSlot slot;
        slot.deck_id = std::int16_t(player.GetPlayerInfo().sel_deck_id);
        slot.deck_index = i;
        // The fourth position is marked empty and has no dragon, so four slots give three buttons.
        slot.pet_id = i < 3 ? dragons[i]->id : 0;
        slot.is_empty = i < 3 ? 0 : 1;
        slots.push_back(slot);
    }
    ASSERT_TRUE(player.SetUserDeckList(slots));
    // No HP brings up the retire mark on the first card. The second has 30 of 120 HP and 5 of 20
    // MP, so both of its bars read 0.25.
    dragons[0]->status.current_hp = 0;
    dragons[1]->status.current_hp = 30;
    dragons[1]->status.max_hp = 120;
    dragons[1]->status.current_mp = 5;
    dragons[1]->status.max_mp = 20;
    std::copy_n(u"Cinderwhisker", 14, dragons[2]->name);

    cPetSelectView& v = MakeView(kPetViewParty);
    ASSERT_EQ(v.PetButtons().size(), 3u) << "the occupied positions";
    EXPECT_FALSE(v.SpaceButton().IsVisible());
    EXPECT_FALSE(v.Sorting().Combo().IsVisible());
    for (const cPetButton* button : v.PetButtons()) {
        ASSERT_EQ(button->Gauges().size(), 2u);
        ASSERT_NE(button->RetireMark(), nullptr);
        ASSERT_NE(button->Thumbnail(), nullptr);
        EXPECT_EQ(button->ThumbnailWidth(), std::int32_t(button->GetWidth()) - 10) << "inset 10";
        // The bars stack under the button and are not part of its height.
        EXPECT_EQ(button->Gauges()[0]->GetY(), button->GetY() + std::int32_t(button->GetHeight()) + 1);
        EXPECT_EQ(button->Gauges()[1]->GetY(),
                  button->Gauges()[0]->GetY() + std::int32_t(button->Gauges()[0]->GetHeight()));
        EXPECT_EQ(button->Thumbnail()->Look().red, 80) << "the party's grey background";
    }
    EXPECT_TRUE(v.PetButtons()[0]->RetireMark()->IsVisible()) << "no HP left";
    EXPECT_FALSE(v.PetButtons()[1]->RetireMark()->IsVisible());
    EXPECT_FLOAT_EQ(v.PetButtons()[1]->Gauges()[0]->GetValue(), 0.25f);
    EXPECT_FLOAT_EQ(v.PetButtons()[1]->Gauges()[1]->GetValue(), 0.25f);

    dragons[0]->status.current_hp = 10;
    dragons[0]->status.max_hp = 10;
    // Changing the dragon's record does not touch the card; the bars and the mark follow when this
    // call reads the record again.
    ASSERT_TRUE(v.UpdateHpMpBars());
    EXPECT_FALSE(v.PetButtons()[0]->RetireMark()->IsVisible()) << "back on its feet at the next update";
    // The span runs from the first button's left edge to the last one's right edge, gaps included.
    EXPECT_EQ(v.GetButtonsSpan(), v.GetPetButtonX(2) + v.GetPetButtonWidth(2) - v.GetPetButtonX(0));
}

TEST_F(PetSelectViewTest, ForeignRecordsGetTheirOwnButtonsPicturesAndDetail)
{
    EnterGame();
    DragonInfo friendDragon = *player.GetDragons()[0];
    // Ids the keeper does not own, so these dragons have to be found in the records given to the
    // view and not in the player model.
    friendDragon.id = 900001;
    friendDragon.mating_count = 3;
    friendDragon.status.current_hp = 0;
    friendDragon.genome.cms[1] = 0x00030003u;
    DragonInfo nobody;
    nobody.id = kNoPet;
    DragonInfo second = friendDragon;
    second.id = 900002;
    second.status.current_hp = 8;
    cPetSelectView& v = MakeView(kPetViewParty, false);
    PetViewOptions options = v.Options();
    // With filling from the player off, browsing starts with no buttons, and the ones checked
    // below all come from SetPetRecords.
    options.fillFromPlayer = false;
    v.SetOptions(options);
    ASSERT_TRUE(v.SetMode(kPetViewModeBrowse, true));
    ASSERT_TRUE(v.PetButtons().empty());
    // The record without a dragon is in the middle on purpose: it has to keep its place as an
    // empty button, and the third record must still get its own.
    ASSERT_TRUE(v.SetPetRecords({friendDragon, nobody, second}, 4, 7));
    ASSERT_EQ(v.PetButtons().size(), 3u);
    EXPECT_EQ(PetViewProbe::RegionId(v), 4u);
    EXPECT_EQ(PetViewProbe::StageId(v), 7);
    for (const DragonInfo& record : v.PetRecords()) {
        EXPECT_EQ(record.mating_count, 0) << "a foreign record never shows matings";
    }
    EXPECT_FALSE(v.PetButtons()[0]->IsOwn());
    ASSERT_NE(v.PetButtons()[0]->Thumbnail(), nullptr);
    EXPECT_TRUE(v.PetButtons()[0]->RetireMark()->IsVisible());
    EXPECT_TRUE(v.PetButtons()[1]->IsEmpty()) << "a record of no dragon leaves its slot empty";
    EXPECT_FALSE(v.PetButtons()[2]->IsEmpty()) << "and the list goes on";

    // Hidden and shown again by the list, a foreign picture is the same dragon.
    cPetThumbnailCore* core = v.PetButtons()[0]->Thumbnail()->GetCore();
    v.PetButtons()[0]->OnNotify(kPageItemHidden);
    EXPECT_EQ(v.PetButtons()[0]->Thumbnail(), nullptr);
    ASSERT_TRUE(v.PetButtons()[0]->OnNotify(kPageItemShown));
    ASSERT_NE(v.PetButtons()[0]->Thumbnail(), nullptr);
    EXPECT_EQ(v.PetButtons()[0]->Thumbnail()->GetCore(), core) << "not the keeper's dragon of that id";

    Click(*v.PetButtons()[2]);
    EXPECT_EQ(v.SelectedPetId(), 900002u);
    EXPECT_FALSE(v.IsOwnSelected());
    ASSERT_NE(v.GetPetModel(), nullptr) << "a foreign detail comes from its record";
    Click(*v.PetButtons()[1]);
    EXPECT_EQ(v.GetPetModel(), nullptr) << "an empty slot hides the detail";
}

TEST_F(PetSelectViewTest, PetBookNumbersEveryTypeAndModelsOnlyTheRegisteredOnes)
{
    EnterGame();
    cGameManager& game = *cSingleTone<cGameManager>::GetInstance();
    const auto& types = game.Pets();
    ASSERT_GE(types.size(), 3u);
    // The second type is registered, so an unregistered one comes before it; this matters when the
    // sort below has to bring it to the front.
    const std::uint16_t registered = types[1]->type;
    cPetSelectView& v = MakeView(kPetViewBook, false);
    // The registered types are given before the mode is set, because entering the browse mode is
    // what builds the buttons and records.
    v.SetBookTypes({registered});
    ASSERT_TRUE(v.SetMode(kPetViewModeBrowse, true));
    ASSERT_EQ(v.PetButtons().size(), types.size());
    EXPECT_FALSE(v.SpaceButton().IsVisible()) << "the book has no habitat to count";
    EXPECT_TRUE(v.Sorting().Combo().IsVisible());
    ASSERT_EQ(v.PetRecords().size(), types.size());
    for (std::size_t i = 0; i < types.size(); ++i) {
        const cPetButton& button = *v.PetButtons()[i];
        const DragonInfo& record = v.PetRecords()[i];
        EXPECT_EQ(record.id, types[i]->type);
        // A record's name array keeps one place for the terminator, so a longer type name is cut
        // to kNameSize - 1 letters.
        EXPECT_EQ(std::u16string(record.name), types[i]->name.substr(0, DragonInfo::kNameSize - 1));
        EXPECT_EQ(record.is_hatching, 1);
        const bool isRegistered = types[i]->type == registered;
        // Both sides are bools, so "not equal" means that a button is empty exactly when its type
        // is not registered.
        EXPECT_NE(button.IsEmpty(), isRegistered) << i;
        EXPECT_EQ(button.Thumbnail() != nullptr, isRegistered) << "an unregistered type has no model, " << i;
        EXPECT_FALSE(button.Label().GetPixels().empty()) << "every entry is numbered";
    }
    // The representative genome: locus by locus the best-graded of (1,1),
    // (1,0), (0,0); a locus the factors leave ungraded keeps the species'
    // first shipped dragon's genes.
    const DragonInfo& shown = v.PetRecords()[1];
    std::vector<GeneHelpEntry> help;
    ASSERT_TRUE(game.GetGeneHelp(registered, help));
    ReferencePetInfo look;
    ASSERT_TRUE(game.GetSpeciesLook(registered, look));
    cDragonGenes genes, own;
    ASSERT_TRUE(genes.SetDragonGenome(shown.genome));
    ASSERT_TRUE(own.SetDragonGenome(look.genome));
    for (const GeneHelpEntry& entry : help) {
        // Starts from the species' own genes, which remain the expected pair if the factors do not
        // tell the genotypes apart.
        std::uint8_t best[2] = {own.GetGene(entry.chromosome, 0, entry.locus),
                                own.GetGene(entry.chromosome, 1, entry.locus)};
        int bestMark = -1;
        // Collects the distinct marks. A single one means that the locus is ungraded, whatever
        // that mark is.
        std::set<int> marks;
        for (const auto& tried : {std::array<std::uint8_t, 2>{1, 1}, {1, 0}, {0, 0}}) {
            std::uint8_t mark = 0;
            float factor = 0;
            game.GetGeneFactor(registered, entry.chromosome, entry.locus, tried[0], tried[1], mark, factor);
            marks.insert(mark);
            bestMark = std::max(bestMark, int(mark));
        }
        for (const auto& tried : {std::array<std::uint8_t, 2>{1, 1}, {1, 0}, {0, 0}}) {
            std::uint8_t mark = 0;
            float factor = 0;
            game.GetGeneFactor(registered, entry.chromosome, entry.locus, tried[0], tried[1], mark, factor);
            // The first pass had to finish before the best mark was known. The first genotype that
            // reaches it wins: marks 2, 3, 3 choose (1,0), not (0,0).
            if (marks.size() > 1 && int(mark) == bestMark) {
                best[0] = tried[0];
                best[1] = tried[1];
                break;
            }
        }
        EXPECT_EQ(genes.GetGene(entry.chromosome, 0, entry.locus), best[0]) << entry.chromosome << "," << entry.locus;
        EXPECT_EQ(genes.GetGene(entry.chromosome, 1, entry.locus), best[1]);
    }
    EXPECT_GT(shown.status.max_hp, 0) << "the type's stats";

    // Descending on a stat: the unregistered types sink to the end.
    ASSERT_TRUE(v.Sorting().Select(3));
    Frame();
    // PageButtons follows the sorted list while PetButtons keeps the table's order, so the
    // registered type at index 1 is now shown first.
    EXPECT_EQ(PageButtons().front(), v.PetButtons()[1]);

    // Each species wears its own skin as the puppet script tints it (flame
    // sac, both alleles, over river sense): the skin of its first shipped
    // dragon; fire's orange, water's pale blue, not one for all.
    const auto tint = [](const DnaRecord& genome) {
        cDragonGenes g;
        g.SetDragonGenome(genome);
        // Result 1 needs both alleles at chromosome 3, locus 1; result 2 needs just one at
        // chromosome 4, locus 3. The first test wins if both hold, and 0 means neither.
        return g.GetGene(3, 0, 1) != 0 && g.GetGene(3, 1, 1) != 0   ? 1
               : g.GetGene(4, 0, 3) != 0 || g.GetGene(4, 1, 3) != 0 ? 2
                                                                    : 0;
    };
    // The second number is the expected tint; -1 fixes none, so type 3 is compared only with its
    // species' own look.
    const std::pair<std::uint16_t, int> kSkins[] = {{1, 1}, {2, 2}, {3, -1}};
    for (const auto& entry : kSkins) {
        const std::uint16_t type = entry.first;
        const int skin = entry.second;
        cPetSelectView& book = MakeView(kPetViewBook, false);
        book.SetBookTypes({type});
        ASSERT_TRUE(book.SetMode(kPetViewModeBrowse, true));
        const auto at = std::find_if(types.begin(), types.end(), [&](const auto& t) { return t->type == type; });
        ASSERT_NE(at, types.end());
        ReferencePetInfo own;
        ASSERT_TRUE(game.GetSpeciesLook(type, own));
        // The records follow the order of the type table, so a type's position there is also the
        // index of its record.
        const int worn = tint(book.PetRecords()[std::size_t(at - types.begin())].genome);
        EXPECT_EQ(worn, tint(own.genome)) << type;
        if (skin >= 0) {
            EXPECT_EQ(worn, skin) << type;
        }
    }
}

TEST_F(PetSelectViewTest, PetButtonsFillLazilyStackTheirBarsAndOrderTheirPicture)
{
    EnterGame();
    const std::uint32_t id = player.GetDragons()[0]->id;
    cPetButton button;
    ASSERT_TRUE(button.Create(&renderer, 144, 128));
    // An empty button accepts the call and reports success but makes no picture. It takes SetPetId
    // to make it count as occupied, and the page notice to create the thumbnail.
    EXPECT_TRUE(button.SetFromUserPet(id, 0)) << "a new button is empty: nothing to do";
    EXPECT_EQ(button.Thumbnail(), nullptr);
    button.SetPetId(id);
    EXPECT_FALSE(button.IsEmpty());
    ASSERT_TRUE(button.OnNotify(kPageItemShown));
    ASSERT_NE(button.Thumbnail(), nullptr) << "made when its page shows";
    EXPECT_TRUE(button.IsOwn());
    EXPECT_NE(button.GetAttribute(), 0u);

    button.SetThumbnailSize(100, 90);
    ASSERT_TRUE(button.SetPosition(40, 60));
    // Half the button less half the picture: x is 40 + 72 - 50 = 62 and y is 60 + 64 - 45 = 79.
    EXPECT_EQ(button.Thumbnail()->GetX(), 40 + 72 - 50) << "centred";
    EXPECT_EQ(button.Thumbnail()->GetY(), 60 + 64 - 45);

    ASSERT_TRUE(button.CreateStatusBars());
    ASSERT_EQ(button.Gauges().size(), 2u);
    EXPECT_EQ(button.GetHeight(), 128u) << "the bars hang below, uncounted";

    // Thumbnail under: queued before the button's own image.
    cUIManager& ui = *cSingleTone<cUIManager>::GetInstance();
    // The queue is drawn in order, so what is queued first lies underneath. Each round ends by
    // drawing, which empties the queue and lets the next round count from index 0 again.
    for (const bool under : {false, true}) {
        button.SetThumbnailUnder(under);
        ASSERT_TRUE(button.Render());
        const auto& queue = ui.Queue();
        ASSERT_GE(queue.size(), 2u);
        EXPECT_EQ(queue[under ? 0 : 1].box, button.Thumbnail()) << under;
        EXPECT_EQ(queue[under ? 1 : 0].box, &button) << under;
        ui.Render();
    }

    ASSERT_TRUE(button.SetImageFile(0, u"ResourceFiles/PetMenu/pet_btn_off.lsf"));
    // Image 6 is what a disabled button shows; it is loaded beside image 0 so that disabling has a
    // frame to switch to.
    ASSERT_TRUE(button.SetImageFile(6, u"ResourceFiles/PetMenu/pet_btn_on.lsf"));
    ASSERT_TRUE(button.SetEnable(false));
    EXPECT_EQ(button.GetImageFrame(), 6) << "the disabled look";
    // Setting no dragon empties the button and drops its picture at once, without waiting for a
    // page notice.
    button.SetPetId(kNoPet);
    EXPECT_TRUE(button.IsEmpty());
    EXPECT_EQ(button.Thumbnail(), nullptr);
    EXPECT_FALSE(button.IsLeader());
}

} // namespace
} // namespace Lumra::PetViewTest
