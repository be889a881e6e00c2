// A page of the pet select view drawn by the GL renderer off-screen in
// English and Japanese: the keeper's dragons as thumbnails rendered into
// their own textures, one of them selected with its detail, written to PNG
// beside the game directory for looking at.

#include "client/pets/PetThumbnail.h"
#include "client/pets/tests/gl/PetViewShotFixture.h"
#include "client/testkit/ReferenceThumbnail.h"
#include "graphics/Freetype2.h"
#include "ui/TextFit.h"
#include "client/testkit/gl/LanguageName.h"
#include "ui/testkit/ShotColours.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace Lumra::PetViewTest {
namespace {

class PetViewScreenshotTest : public PetViewShotTest {};

TEST_P(PetViewScreenshotTest, HabitatPageWithRealThumbnailsAndTheSelectedDragonsDetail)
{
    EnterGame(18);
    // Three species in the list, with names of both lengths.
    MixSpecies({1, 2, 3});
    const auto& dragons = player.GetDragons();
    for (std::size_t i = 0; i < dragons.size(); ++i) {
        dragons[i]->status.max_hp = 100;
        dragons[i]->status.current_hp = 40 + std::int32_t(i) * 3;
    }
    std::copy_n(u"Cinderwhisker", 14, dragons[4]->name);
    cPetSelectView& v = MakeView(kPetViewHabitat);
    ASSERT_EQ(v.PetButtons().size(), 18u);
    ASSERT_NO_FATAL_FAILURE(PickAndSettle(*v.PetButtons()[4]));
    Shoot("pet_select_view");

    // The list's first button shows its picture: its middle is not the
    // card's paper colour everywhere.
    const cPetButton& first = *v.PetButtons()[0];
    EXPECT_GT(Colours(first.GetX() + 20, first.GetY() + 20, std::int32_t(first.GetWidth()) - 40,
                      std::int32_t(first.GetHeight()) - 50, 4),
              8u)
        << "a dragon stands on the card";

    // The page number between the page buttons reads dark on the cream frame.
    cPageBox& pages = v.PageList().PageBox();
    const cButton& prev = pages.PrevButton();
    const cButton& next = pages.NextButton();
    std::size_t dark = 0;
    for (std::int32_t y = prev.GetY(); y < prev.GetY() + std::int32_t(prev.GetHeight()); ++y) {
        for (std::int32_t x = prev.GetX() + std::int32_t(prev.GetWidth()); x < next.GetX(); ++x) {
            const std::uint32_t p = ShotPixel(x, y);
            dark += ((p >> 16) & 0xFFu) + ((p >> 8) & 0xFFu) + (p & 0xFFu) < 3u * 110u ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 20u) << "the page number";
}

// The page as the game fills it: the pictures spread over the window passes
// of the frames after the page is made. The first frame shows the cards
// without dragons; once every picture has arrived the page is the page made
// at once, pixel for pixel.
TEST_P(PetViewScreenshotTest, APageFilledOverFramesEndsAsThePageMadeAtOnce)
{
    EnterGame(12);
    MixSpecies({1, 2, 3});
    MakeView(kPetViewHabitat);
    Shoot("pet_page_made_at_once");
    const std::vector<std::uint32_t> atOnce = lastShot;
    view.reset();
    ASSERT_TRUE(PetThumbnailFactory().Entries().empty()) << "the pictures went with the page";

    PetThumbnailFactory().SetSpreadOverFrames(true);
    MakeView(kPetViewHabitat);
    EXPECT_EQ(PetThumbnailFactory().PendingCount(), 12u);
    Shoot("pet_page_first_frame"); // its window pass makes the first pictures
    EXPECT_NE(lastShot, atOnce) << "the first frame is not yet the whole page";
    int frames = 1;
    while (PetThumbnailFactory().PendingCount() > 0 && frames < 30) {
        Shoot("pet_page_filling");
        ++frames;
    }
    EXPECT_EQ(PetThumbnailFactory().PendingCount(), 0u);
    EXPECT_LE(frames, 12) << "one picture a frame at least";
    Shoot("pet_page_filled");
    PetThumbnailFactory().SetSpreadOverFrames(false);
    EXPECT_TRUE(lastShot == atOnce) << "the filled page differs from the page made at once";
}

// A card's name in the language of the game the dragon was named in: the
// starter carries the species name of the player's language, and a name in
// the other language (named before the player changed the language) is
// drawn from the Japanese face rather than as a row of empty boxes.
TEST_P(PetViewScreenshotTest, ANameInEitherLanguageDrawsOnItsCard)
{
    EnterGame(2);
    const auto& dragons = player.GetDragons();
    ASSERT_EQ(dragons.size(), 2u);
    std::u16string species;
    ASSERT_TRUE(cSingleTone<cGameManager>::GetInstance()->GetPetName(dragons[0]->type, species));
    EXPECT_EQ(std::u16string(dragons[0]->name), species) << "named by the server in the game's language";
    const std::u16string japanese = u"ハースリング";
    std::fill(std::begin(dragons[1]->name), std::end(dragons[1]->name), u'\0');
    japanese.copy(dragons[1]->name, japanese.size());
    cPetSelectView& v = MakeView(kPetViewHabitat);
    ASSERT_EQ(v.PetButtons().size(), 2u);
    for (cPetButton* button : v.PetButtons()) {
        const cFreetype2* font = button->Label().GetFont();
        ASSERT_NE(font, nullptr);
        if (button->GetPetId() == dragons[1]->id && GetParam() == 2) {
            EXPECT_NE(font->GetFallbackFace(), nullptr) << "the Japanese name is drawn from the Japanese face";
        } else {
            EXPECT_EQ(font->GetFallbackFace(), nullptr) << "the card's own face holds every character";
        }
    }
    Shoot("pet_page_names");
    // Each name whole on its card, the species name stepped down where it is
    // too wide rather than cut, yet over half as tall as the short name beside it.
    std::int32_t heights[2] = {0, 0};
    for (std::size_t i = 0; i < 2; ++i) {
        const cPetButton& button = *v.PetButtons()[i];
        const cFreetype2& font = *button.Label().GetFont();
        EXPECT_GE(font.GetDrawnLeft(), 0) << i;
        EXPECT_LE(font.GetDrawnRight(), std::int32_t(button.GetWidth())) << i;
        EXPECT_GE(font.GetDrawnTop(), 0) << i;
        EXPECT_LE(font.GetDrawnBottom(), std::int32_t(button.GetHeight())) << i;
        heights[i] = font.GetDrawnBottom() - font.GetDrawnTop();
    }
    EXPECT_GT(heights[0] * 2, heights[1]) << heights[0] << " against " << heights[1];
    {
        // The species name is as wide as the whole name at one of the sizes
        // it may step down to (the outline adds a pixel each side); a name
        // the card's paper cannot hold on one line ends with its part after
        // the name dot, whole, on a line of its own.
        cStaticText& label = v.PetButtons()[0]->Label();
        const cFreetype2& font = *label.GetFont();
        const std::int32_t drawn = font.GetDrawnRight() - font.GetDrawnLeft();
        const std::int32_t saved = label.GetFontSize();
        const std::size_t dot = species.find(u'\u30FB');
        const std::u16string last = dot == std::u16string::npos ? species : species.substr(dot + 1);
        bool whole = false;
        for (std::int32_t size = kMinLabelFontSize; size <= saved; ++size) {
            label.SetFontSize(size);
            whole = whole || std::abs(label.MeasureText(species) + 2 - drawn) <= 3 ||
                    std::abs(label.MeasureText(last) + 2 - drawn) <= 3;
        }
        label.SetFontSize(saved);
        EXPECT_TRUE(whole) << "drawn " << drawn << " px wide";
    }
    TestKit::ExpectLikeReference(lastShot, TestKit::kShotWidth, TestKit::kShotHeight,
                                 std::string("client/pets/tests/reference/pet_page_names_") +
                                     (GetParam() == 3 ? "ja" : "en") + ".txt");
}

// A card draws its dragon see-through, on the card's own paper: the picture
// check reads the dragon as a picture under however much of a text, never as
// its plate, so a word written on the middle of the dragon is named, and the
// same word on the card's plate for a hint over the dragon is not.
TEST_P(PetViewScreenshotTest, ThePictureCheckNamesAWordOnASeeThroughDragon)
{
    EnterGame(2);
    cPetSelectView& v = MakeView(kPetViewHabitat);
    ASSERT_FALSE(v.PetButtons().empty());
    cPetButton& card = *v.PetButtons()[0];
    ASSERT_NE(card.Thumbnail(), nullptr);
    ASSERT_LT(card.Thumbnail()->Look().alpha, 0xFF) << "the card's dragon is drawn see-through";
    const auto picture = [](const std::vector<std::string>& faults) {
        return TestKit::FaultsOfKind(faults, TestKit::kInkOnPicture);
    };
    const std::vector<std::string> beside = CheckedFaults("pet_card_caption_beside");
    EXPECT_EQ(picture(beside), 0) << ::testing::PrintToString(beside);
    // The card's captions erased, a short small word its label's only text,
    // where the dragon's body lies under all of its ink: the place in the
    // picture's window whose word-sized box shows the most of the dragon
    // (what its picture changes on the card: not the paper's own shades).
    ASSERT_TRUE(card.EraseLabel());
    ASSERT_NE(card.Thumbnail(), nullptr);
    cStaticText& label = card.Label();
    const std::int32_t size = label.GetFontSize();
    ASSERT_TRUE(label.SetFontSize(10));
    const UIBounds window = card.PictureWindow();
    const std::u16string word = u"ww";
    const std::int32_t wide = label.MeasureText(word);
    const std::int32_t line = label.GetLineHeight();
    const std::vector<std::uint32_t> shown = Peek();
    const std::uint32_t tint = card.Thumbnail()->GetColor();
    card.Thumbnail()->SetColor(tint & 0x00FFFFFFu);
    const std::vector<std::uint32_t> bare = Peek();
    card.Thumbnail()->SetColor(tint);
    const auto dragon = [&](std::int32_t x, std::int32_t y) {
        const std::size_t at = std::size_t(card.GetY() + y) * TestKit::kShotWidth + std::size_t(card.GetX() + x);
        return shown[at] != bare[at];
    };
    std::int32_t x = window.left, y = window.top, most = -1;
    for (std::int32_t top = window.top; top + line < window.bottom; ++top) {
        for (std::int32_t left = window.left; left + wide < window.right; ++left) {
            std::int32_t on = 0;
            for (std::int32_t row = top; row < top + line; ++row) {
                for (std::int32_t col = left; col < left + wide; ++col) {
                    on += dragon(col, row) ? 1 : 0;
                }
            }
            if (on > most) {
                most = on;
                x = left;
                y = top;
            }
        }
    }
    ASSERT_TRUE(label.DrawTextW(x, y, word, 0xFF000000u, false, true));
    label.SetFontSize(size);
    const std::vector<std::string> across = CheckedFaults("pet_card_word_across_dragon");
    EXPECT_EQ(picture(across), 1) << ::testing::PrintToString(across);
    // The card's hint plate under the word hides the dragon there.
    ASSERT_TRUE(card.SetLabelPlate(x - 4, y - 2, std::uint32_t(wide + 8), std::uint32_t(line + 4), 0xFFF0E0C0u));
    const std::vector<std::string> plated = CheckedFaults("pet_card_word_on_its_plate");
    EXPECT_EQ(picture(plated), 0) << ::testing::PrintToString(plated);
}

INSTANTIATE_TEST_SUITE_P(Languages, PetViewScreenshotTest, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra::PetViewTest
