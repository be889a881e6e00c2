// The deck slots of the pet select view and its rename window drawn by the GL
// renderer off-screen in English and Japanese, written to PNG beside the game
// directory for looking at.

#include "client/pets/tests/gl/PetViewShotFixture.h"
#include "client/pets/PetThumbnail.h"
#include "client/pets/PetViewArt.h"
#include "client/testkit/gl/LanguageName.h"
#include "client/testkit/gl/ShotFigureEdges.h"
#include "ui/testkit/ShotColours.h"
#include "framework/SingleTone.h"
#include "gamedata/GameManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace Lumra::PetViewTest {
namespace {

// Relative luminance of a shot's pixel, as contrast ratios take it.
double PetDeckLuminance(std::uint32_t p)
{
    const auto channel = [](std::uint32_t c) {
        const double v = double(c & 0xFFu) / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(p >> 16) + 0.7152 * channel(p >> 8) + 0.0722 * channel(p);
}

class PetDeckScreenshotTest : public PetViewShotTest {
protected:
    // Three dragons of three species in the first deck, the first leading.
    void ThreeInTheFirstDeck()
    {
        EnterGame(4);
        MixSpecies({1, 2, 3, 1});
        const auto& dragons = player.GetDragons();
        // Names of both lengths, the same in either language.
        const std::u16string names[] = {u"Ash", u"Cinderwhisker", u"Fernback", u"Pebble"};
        for (std::size_t i = 0; i < dragons.size(); ++i) {
            const std::u16string& name = names[i % 4];
            std::fill(std::begin(dragons[i]->name), std::end(dragons[i]->name), u'\0');
            std::copy(name.begin(), name.end(), dragons[i]->name);
        }
        ASSERT_NO_FATAL_FAILURE(
            SetDecks({{0, 0, dragons[0]->id, true}, {0, 1, dragons[1]->id, false}, {0, 2, dragons[2]->id, false}}));
        AssistantUpdate assistant;
        assistant.status = player.GetAssistantStatus();
        assistant.maximum_cost = 5;
        player.SetAssistantInfo(assistant);
    }
};

TEST_P(PetDeckScreenshotTest, DeckPageWithItsLeaderCostTitleAndTheSelectedDragonsDetail)
{
    ThreeInTheFirstDeck();
    cPetSelectView& v = MakeView(kPetViewDeck);
    ASSERT_EQ(v.PetButtons().size(), 12u);
    ASSERT_NO_FATAL_FAILURE(PickAndSettle(*v.PetButtons()[1]));
    Shoot("pet_deck_view");
    // Each held slot shows its dragon; the empty one only its plus.
    for (std::size_t i = 0; i < 3; ++i) {
        const cPetButton& b = *v.PetButtons()[i];
        EXPECT_GT(Colours(b.GetX() + 20, b.GetY() + 24, std::int32_t(b.GetWidth()) - 40, 60), 12u) << i;
    }
    EXPECT_GT(Colours(v.DeckPanel().Cost().GetX(), v.DeckPanel().Cost().GetY(),
                      std::int32_t(v.DeckPanel().Cost().GetWidth()), std::int32_t(v.DeckPanel().Cost().GetHeight())),
              8u)
        << "the cost is written on its plaque";
}

// A card's cost, on the card's cream and over its dragon and leader's crown,
// reads: the letters' strokes (inside their outline, whose halo is as
// wide as a stroke and no stroke) stand apart from what lies under them by
// a contrast ratio of 3 or more, not white on cream.
TEST_P(PetDeckScreenshotTest, EachCardsCostReadsOnWhatLiesUnderIt)
{
    ThreeInTheFirstDeck();
    cPetSelectView& v = MakeView(kPetViewDeck);
    for (int i = 0; i < 4; ++i) {
        Frame();
    }
    const std::vector<std::uint32_t> written = Shoot("pet_deck_cost");
    for (std::size_t i = 0; i < 3; ++i) {
        cStaticText& label = v.PetButtons()[i]->Label();
        label.SetColor(label.GetColor() & 0x00FFFFFFu);
    }
    const std::vector<std::uint32_t> under = Shoot("pet_deck_cost_under");
    for (std::size_t i = 0; i < 3; ++i) {
        cStaticText& label = v.PetButtons()[i]->Label();
        label.SetColor(label.GetColor() | 0xFF000000u);
        const std::vector<std::uint32_t> pixels = label.GetPixels();
        const auto w = std::int32_t(label.GetWidth());
        ASSERT_EQ(pixels.size(), std::size_t(w) * label.GetHeight());
        const auto opaque = [&](std::int32_t x, std::int32_t y) {
            return (pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] >> 24) == 0xFFu;
        };
        // A pixel of the letters, not of the halo around them.
        const auto stroke = [&](std::int32_t x, std::int32_t y) {
            const double ink = PetDeckLuminance(pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)]);
            const auto& halos = label.GetDrawnOutlineColors();
            return !halos.empty() && std::all_of(halos.begin(), halos.end(), [ink](std::uint32_t halo) {
                const double h = PetDeckLuminance(halo);
                return (std::max(ink, h) + 0.05) / (std::min(ink, h) + 0.05) >= 2.0;
            });
        };
        // The cost's line along the card's top right, above the gene lines.
        std::vector<double> ratios;
        for (std::int32_t y = 7; y < 22; ++y) {
            for (std::int32_t x = w / 3; x < w - 1; ++x) {
                if (!opaque(x, y) || !opaque(x - 1, y) || !opaque(x + 1, y) || !opaque(x, y - 1) || !opaque(x, y + 1) ||
                    !stroke(x, y)) {
                    continue;
                }
                const std::size_t at =
                    std::size_t(label.GetY() + y) * TestKit::kShotWidth + std::size_t(label.GetX() + x);
                const double a = PetDeckLuminance(written[at]), b = PetDeckLuminance(under[at]);
                ratios.push_back((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05));
            }
        }
        ASSERT_GT(ratios.size(), 20u) << i;
        std::sort(ratios.begin(), ratios.end());
        EXPECT_GE(ratios[ratios.size() / 2], 3.0) << "card " << i;
        // A stroke may cross the dragon's dark outline; most stand clear.
        EXPECT_GE(ratios[ratios.size() / 4], 2.0) << "card " << i;
    }
}

// Dragons that bear their species' names, the longest first (two lines in
// Japanese): each card writes its cost and name beside its dragon, never
// across it (the shot's picture check), and the dragon is drawn whole
// between them, none of it under the captions' rows.
TEST_P(PetDeckScreenshotTest, SpeciesNamesAndCostsStandBesideTheirDragons)
{
    EnterGame(3);
    cGameManager& game = *cSingleTone<cGameManager>::GetInstance();
    std::vector<std::pair<std::u16string, std::uint16_t>> species;
    for (const auto& info : game.Pets()) {
        species.emplace_back(info->name, info->type);
    }
    ASSERT_GE(species.size(), 3u);
    std::stable_sort(species.begin(), species.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    const auto& dragons = player.GetDragons();
    ASSERT_EQ(dragons.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        dragons[i]->type = species[i].second;
        std::fill(std::begin(dragons[i]->name), std::end(dragons[i]->name), u'\0');
        species[i].first.copy(dragons[i]->name, std::min(species[i].first.size(), DragonInfo::kNameSize - 1));
    }
    ASSERT_NO_FATAL_FAILURE(
        SetDecks({{0, 0, dragons[0]->id, true}, {0, 1, dragons[1]->id, false}, {0, 2, dragons[2]->id, false}}));
    cPetSelectView& v = MakeView(kPetViewDeck);
    for (int i = 0; i < 4; ++i) {
        Frame();
    }
    const std::vector<std::uint32_t> drawn = Shoot("pet_deck_species_names");
    for (std::size_t i = 0; i < 3; ++i) {
        cPetButton& button = *v.PetButtons()[i];
        ASSERT_NE(button.Thumbnail(), nullptr) << i;
        const UIBounds window = button.PictureWindow();
        // The label's ink rows: the cost's at the top, the name's at the foot.
        cStaticText& label = button.Label();
        const std::vector<std::uint32_t> pixels = label.GetPixels();
        const auto w = std::int32_t(label.GetWidth());
        const auto h = std::int32_t(label.GetHeight());
        ASSERT_EQ(pixels.size(), std::size_t(w) * std::size_t(h));
        const std::int32_t top = window.top;
        const std::int32_t bottom = window.bottom;
        std::size_t inkBeside = 0, inkAcross = 0, inkOnCrown = 0;
        for (std::int32_t y = 0; y < h; ++y) {
            for (std::int32_t x = 0; x < w; ++x) {
                const std::uint32_t alpha = pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] >> 24;
                if (alpha >= 224) {
                    (y < top || y >= bottom ? inkBeside : inkAcross) += 1;
                }
                // The leader's crown, gold in the card's top left corner, shows whole.
                inkOnCrown += alpha > 0 && x < kLeaderCrownColumns && y < kLeaderCrownRows ? 1 : 0;
            }
        }
        EXPECT_EQ(inkOnCrown, 0u) << "card " << i << ": the cost reaches the crown's corner";
        EXPECT_EQ(inkAcross, 0u) << "card " << i << ": ink in the picture's rows " << top << ".." << bottom;
        EXPECT_GT(inkBeside, 100u) << "card " << i << " writes its cost and name";
        // The dragon is drawn in its room: smallest under a two-line name.
        EXPECT_GE(bottom - top, 28) << i;
        EXPECT_GT(Colours(button.GetX() + window.left, button.GetY() + top, window.right - window.left, bottom - top),
                  12u)
            << i;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        cPetThumbnail* picture = v.PetButtons()[i]->Thumbnail();
        ASSERT_NE(picture, nullptr) << i;
        picture->SetColor(picture->GetColor() & 0x00FFFFFFu);
    }
    const std::vector<std::uint32_t> bare = Peek();
    for (std::size_t i = 0; i < 3; ++i) {
        cPetThumbnail* picture = v.PetButtons()[i]->Thumbnail();
        picture->SetColor(picture->GetColor() | 0xFF000000u);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const cPetButton& button = *v.PetButtons()[i];
        // A player sees the dragon, not a speck between the captions: the
        // rows its picture changes, shadow and all, span a third of the card.
        std::int32_t first = -1, last = -1;
        for (std::int32_t y = button.GetY(); y < button.GetY() + std::int32_t(button.GetHeight()); ++y) {
            for (std::int32_t x = button.GetX(); x < button.GetX() + std::int32_t(button.GetWidth()); ++x) {
                const std::size_t at = std::size_t(y) * TestKit::kShotWidth + std::size_t(x);
                if (drawn[at] != bare[at]) {
                    first = first < 0 ? y : first;
                    last = y;
                    break;
                }
            }
        }
        EXPECT_GE(last - first + 1, std::int32_t(button.GetHeight()) / 3) << "card " << i << "'s dragon";
    }
    // The corner kept for the crown is where the leader's picture draws it:
    // with dragons and captions hidden, the leader's card differs from
    // another's on its paper in that corner only.
    const cPetButton* leader = nullptr;
    const cPetButton* other = nullptr;
    for (std::size_t i = 0; i < 3; ++i) {
        (v.PetButtons()[i]->IsLeader() ? leader : other) = v.PetButtons()[i];
    }
    ASSERT_TRUE(leader != nullptr && other != nullptr);
    const auto hideCardsContents = [&](bool hide) {
        const auto shown = [hide](std::uint32_t colour) { return hide ? colour & 0x00FFFFFFu : colour | 0xFF000000u; };
        for (std::size_t i = 0; i < 3; ++i) {
            cPetButton& button = *v.PetButtons()[i];
            button.Thumbnail()->SetColor(shown(button.Thumbnail()->GetColor()));
            button.Label().SetColor(shown(button.Label().GetColor()));
        }
    };
    hideCardsContents(true);
    const std::vector<std::uint32_t> cards = Peek();
    hideCardsContents(false);
    const auto cardPixel = [&](const cPetButton& button, std::int32_t x, std::int32_t y) {
        return cards[std::size_t(button.GetY() + y) * TestKit::kShotWidth + std::size_t(button.GetX() + x)];
    };
    std::size_t inCorner = 0, outside = 0;
    // The paper's upper half, inside its rounded rim.
    for (std::int32_t y = 10; y < std::int32_t(leader->GetHeight()) / 2; ++y) {
        for (std::int32_t x = 10; x < std::int32_t(leader->GetWidth()) - 10; ++x) {
            const bool differs = cardPixel(*leader, x, y) != cardPixel(*other, x, y);
            (x < kLeaderCrownColumns && y < kLeaderCrownRows ? inCorner : outside) += differs ? 1 : 0;
        }
    }
    EXPECT_GT(inCorner, 200u) << "the crown is drawn";
    EXPECT_EQ(outside, 0u) << "the crown reaches past its corner";
    // A card not picked writes its name on its bare paper: no grey ground
    // is left behind the name's rows where no dragon stands (the dragon
    // casts its own shadow under its feet, wherever the captions put it).
    // The band under the name's middle, left of the paper's shaded corner
    // (from x 93 at its foot).
    for (std::size_t i = 0; i < 3; ++i) {
        const cPetButton& button = *v.PetButtons()[i];
        if (button.IsSelected()) {
            continue;
        }
        const std::uint32_t paper = cardPixel(button, 20, 60);
        std::size_t shaded = 0;
        for (std::int32_t y = 96; y <= 112; ++y) {
            for (std::int32_t x = 40; x <= 88; ++x) {
                shaded += TestKit::NearColour(cardPixel(button, x, y), paper, 8) ? 0 : 1;
            }
        }
        EXPECT_EQ(shaded, 0u) << "card " << i << ": a ground behind its name";
    }
}

// Every card holding a dragon, the picked one among them, writes its name on
// bare paper, on the deck and in the pet list alike: the picked card is told
// by its rim, and no floor or ground drawn on the paper runs behind the name
// or crosses it with its outline (the dragon casts its own shadow).
TEST_P(PetDeckScreenshotTest, EveryCardPickedOrNotWritesItsNameOnBarePaper)
{
    struct Case {
        const char* name;
        std::int32_t kind;
    };
    ThreeInTheFirstDeck();
    for (const Case& c : {Case{"deck", kPetViewDeck}, Case{"pet list", kPetViewHabitat}}) {
        SCOPED_TRACE(c.name);
        cPetSelectView& v = MakeView(c.kind);
        ASSERT_NO_FATAL_FAILURE(PickAndSettle(*v.PetButtons()[1]));
        ASSERT_TRUE(v.PetButtons()[1]->IsSelected());
        Shoot(c.kind == kPetViewDeck ? "pet_deck_cards_picked" : "pet_list_cards_picked");
        // The cards' own pictures, their dragons and captions hidden.
        std::vector<std::pair<cPetButton*, std::pair<std::uint32_t, std::uint32_t>>> tints;
        for (const auto& button : v.PetButtons()) {
            const std::uint32_t picture = button->Thumbnail() != nullptr ? button->Thumbnail()->GetColor() : 0;
            tints.push_back({button, {picture, button->Label().GetColor()}});
            if (button->Thumbnail() != nullptr) {
                button->Thumbnail()->SetColor(picture & 0x00FFFFFFu);
            }
            button->Label().SetColor(button->Label().GetColor() & 0x00FFFFFFu);
        }
        const std::vector<std::uint32_t> cards = Peek();
        for (const auto& [button, tint] : tints) {
            if (button->Thumbnail() != nullptr) {
                button->Thumbnail()->SetColor(tint.first);
            }
            button->Label().SetColor(tint.second);
        }
        std::size_t held = 0;
        for (const auto& button : v.PetButtons()) {
            if (button->IsEmpty() || !button->IsVisible()) {
                continue;
            }
            ++held;
            const auto cardPixel = [&](std::int32_t x, std::int32_t y) {
                return cards[std::size_t(button->GetY() + y) * TestKit::kShotWidth + std::size_t(button->GetX() + x)];
            };
            // The band under the name's middle, left of the paper's shaded
            // corner (from x 93 at its foot), against the paper above it.
            const std::uint32_t paper = cardPixel(20, 60);
            std::size_t shaded = 0;
            for (std::int32_t y = 96; y <= 112; ++y) {
                for (std::int32_t x = 40; x <= 88; ++x) {
                    shaded += TestKit::NearColour(cardPixel(x, y), paper, 8) ? 0 : 1;
                }
            }
            EXPECT_EQ(shaded, 0u) << "the card at " << button->GetX() << "," << button->GetY()
                                  << (button->IsSelected() ? " (picked)" : "") << ": a ground behind its name";
        }
        EXPECT_GE(held, 3u) << "the cards holding dragons";
        view.reset();
    }
}

// Each card's dragon fills the picture its captions leave it, as large as it
// stands whole there, on the deck and in the pet list alike; two of one
// species at one age stand at one size.
TEST_P(PetDeckScreenshotTest, EveryCardsDragonFillsItsPicture)
{
    ThreeInTheFirstDeck();
    TestKit::ShotFigureEdges figures;
    for (const std::int32_t kind : {kPetViewDeck, kPetViewHabitat}) {
        SCOPED_TRACE(kind == kPetViewDeck ? "deck" : "pet list");
        cPetSelectView& v = MakeView(kind);
        Shoot(kind == kPetViewDeck ? "pet_deck_cards_filled" : "pet_list_cards_filled");
        std::vector<std::pair<std::uint16_t, UIBounds>> drawn;
        for (const auto& button : v.PetButtons()) {
            if (button->IsEmpty() || !button->IsVisible() || button->Thumbnail() == nullptr) {
                continue;
            }
            const std::optional<UIBounds> box = figures.DrawnBox(*gl, *button->Thumbnail());
            ASSERT_TRUE(box.has_value()) << "the card at " << button->GetX() << " draws no dragon";
            const UIBounds window = button->PictureWindow();
            const float across = float(box->right - box->left) / float(window.right - window.left);
            const float up = float(box->bottom - box->top) / float(window.bottom - window.top);
            EXPECT_GE(std::max(across, up), 0.8f)
                << "the card at " << button->GetX() << ": its dragon " << box->right - box->left << "x"
                << box->bottom - box->top << " in a picture of " << window.right - window.left << "x"
                << window.bottom - window.top;
            std::uint16_t type = 0;
            ASSERT_TRUE(player.GetDragonType(button->GetPetId(), type));
            drawn.push_back({type, *box});
        }
        EXPECT_GE(drawn.size(), 3u);
        std::size_t pairs = 0;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            for (std::size_t j = i + 1; j < drawn.size(); ++j) {
                if (drawn[i].first != drawn[j].first) {
                    continue;
                }
                ++pairs;
                const UIBounds& a = drawn[i].second;
                const UIBounds& b = drawn[j].second;
                EXPECT_NEAR(a.right - a.left, b.right - b.left, 3) << "cards " << i << " and " << j;
                EXPECT_NEAR(a.bottom - a.top, b.bottom - b.top, 3) << "cards " << i << " and " << j;
            }
        }
        EXPECT_EQ(pairs, kind == kPetViewDeck ? 0u : 1u) << "dragons of one species";
        view.reset();
    }
    figures.Release();
}

TEST_P(PetDeckScreenshotTest, RenameWindowOverTheLockedScreen)
{
    ThreeInTheFirstDeck();
    cPetSelectView& v = MakeView(kPetViewDeck);
    Click(*v.PetButtons()[1]);
    ASSERT_NE(v.GetPetModel(), nullptr);
    Click(v.Detail().NameButton());
    ASSERT_EQ(v.GetMode(), kPetViewModeRename);
    for (int i = 0; i < 4; ++i) {
        Frame();
    }
    Shoot("pet_rename_box");
    EXPECT_GT(Colours(v.NameEntry().Edit().GetX(), v.NameEntry().Edit().GetY(),
                      std::int32_t(v.NameEntry().Edit().GetWidth()), std::int32_t(v.NameEntry().Edit().GetHeight())),
              4u)
        << "the current name stands in the field";
    // The screen behind is dimmed: a pixel outside the window is darker than before.
    const std::uint32_t outside = ShotPixel(20, 20);
    EXPECT_LT((outside >> 16) & 0xFF, 0x80u);

    // Sixteen wide kana, as many as the title says, typed in: the field
    // holds them all, its text slid to keep the caret in view.
    const std::u16string kana =
        u"\u30a2\u30a4\u30a6\u30a8\u30aa\u30ab\u30ad\u30af\u30b1\u30b3\u30b5\u30b7\u30b9\u30bb\u30bd\u30bf";
    ASSERT_TRUE(v.NameEntry().Edit().ClearText());
    Frame({WindowEvent::Text(kana)});
    Frame();
    EXPECT_EQ(std::u16string(v.NameEntry().Edit().GetText()), kana);
    Shoot("pet_rename_box_full");
}

INSTANTIATE_TEST_SUITE_P(Languages, PetDeckScreenshotTest, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra::PetViewTest
