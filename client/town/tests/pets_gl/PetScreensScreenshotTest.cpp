// The pet menu with its popups and the new-dragon presentation, the deck
// menu and the pet book drawn by the GL renderer off-screen in English and
// Japanese; and two dragons of one species whose genes differ, side by side.

#include "client/testkit/gl/GlScreenshotFixture.h"
#include "client/pets/Pet.h"
#include "client/pets/GeneMark.h"
#include "client/pets/PetBook.h"
#include "client/pets/PetButton.h"
#include "client/pets/PetThumbnail.h"
#include "client/pets/tests/PetViewProbe.h"
#include "client/core/OptionDialog.h"
#include "client/core/TutorialWnd.h"
#include "client/town/tests/pets/PetScreensFixture.h"
#include "framework/Text.h"
#include "gamedata/DragonGenes.h"
#include "graphics/SkelAnimSkin.h"
#include "ui/ResizingBox.h"
#include "client/testkit/gl/LanguageName.h"
#include "ui/TextFit.h"
#include "ui/testkit/ShotColours.h"

#include <algorithm>
#include <cstdlib>

namespace Lumra::PetViewTest {
namespace {

using TestKit::kShotHeight;
using TestKit::kShotWidth;
using TestKit::Lit;

using PetScreensShot = TestKit::GlScreenshotTest<PetScreensTest>;

// The rows and columns a text layer draws ink in.
struct InkBox {
    bool any = false;
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

InkBox InkOf(const cStaticText& text)
{
    const std::vector<std::uint32_t> pixels = text.GetPixels();
    const auto w = std::int32_t(text.GetWidth());
    const auto h = std::int32_t(text.GetHeight());
    InkBox box;
    if (pixels.size() != std::size_t(w) * std::size_t(h)) {
        return box;
    }
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            if ((pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] >> 24) == 0) {
                continue;
            }
            box = box.any ? InkBox{true, std::min(box.left, x), box.top, std::max(box.right, x), y}
                          : InkBox{true, x, y, x, y};
        }
    }
    return box;
}

// A bottom popup's title centred as every popup's: its plate on the middle of
// the popup's top edge, clear of the slots below, the title's ink in the
// plate's middle.
void ExpectTitleCentred(const cStaticText& plate, const cStaticText& popup, const cPetButton& slot)
{
    ASSERT_TRUE(plate.IsVisible());
    const std::int32_t popupMiddle = popup.GetX() + std::int32_t(popup.GetWidth()) / 2;
    EXPECT_LE(std::abs(plate.GetX() + std::int32_t(plate.GetWidth()) / 2 - popupMiddle), 1);
    EXPECT_LT(plate.GetY(), popup.GetY()) << "over the popup's top edge";
    EXPECT_LE(plate.GetY() + std::int32_t(plate.GetHeight()), slot.GetY()) << "clear of the slots";
    const InkBox ink = InkOf(plate);
    ASSERT_TRUE(ink.any);
    EXPECT_LE(std::abs(ink.left - (std::int32_t(plate.GetWidth()) - 1 - ink.right)), 3);
    EXPECT_GE(ink.top, 2);
    EXPECT_LT(ink.bottom, std::int32_t(plate.GetHeight()) - 2);
}

// A pairing slot's dragon name drawn whole inside the slot: its ink as wide
// as the whole name on one line, or as the wider of two parts of it on two
// (taller than one line), at a size the name may step down to; and a line's
// last letter standing above its lower half, where "..." would only touch
// the foot (a cut name may be as wide as the whole one a size smaller).
void ExpectSlotNameWhole(cPetButton& slot, const std::u16string& name)
{
    cStaticText& label = slot.Label();
    const InkBox ink = InkOf(label);
    ASSERT_TRUE(ink.any) << ToUtf8(name) << ": the name is drawn";
    EXPECT_GE(ink.left, 1) << ToUtf8(name);
    EXPECT_LT(ink.right, std::int32_t(slot.GetWidth()) - 1) << ToUtf8(name);
    EXPECT_LT(ink.bottom, std::int32_t(slot.GetHeight())) << ToUtf8(name);
    const std::int32_t drawn = ink.right - ink.left + 1;
    const std::int32_t tall = ink.bottom - ink.top + 1;
    const std::int32_t saved = label.GetFontSize();
    const auto near = [drawn](std::int32_t width) { return std::abs(width + 2 - drawn) <= 3; };
    if (tall <= label.GetLineHeight() + 2) {
        const std::vector<std::uint32_t> pixels = label.GetPixels();
        const auto w = std::size_t(label.GetWidth());
        std::int32_t edgeTop = ink.bottom;
        for (std::int32_t y = ink.top; y <= ink.bottom; ++y) {
            for (std::int32_t x = ink.right - 3; x <= ink.right; ++x) {
                if ((pixels[std::size_t(y) * w + std::size_t(x)] >> 24) != 0) {
                    edgeTop = std::min(edgeTop, y);
                }
            }
        }
        EXPECT_LT(edgeTop - ink.top, tall / 2) << ToUtf8(name) << ": the line ends in dots";
    }
    bool whole = false;
    for (std::int32_t size = std::min(saved, kMinLabelFontSize); size <= saved && !whole; ++size) {
        label.SetFontSize(size);
        const std::int32_t line = label.GetLineHeight();
        whole = near(label.MeasureText(name)) && tall <= line + 2;
        for (std::size_t cut = 1; cut < name.size() && !whole; ++cut) {
            std::u16string second = name.substr(cut);
            if (second.front() == u' ') {
                second.erase(0, 1);
            }
            whole =
                near(std::max(label.MeasureText(name.substr(0, cut)), label.MeasureText(second))) && tall > line + 2;
        }
    }
    label.SetFontSize(saved);
    EXPECT_TRUE(whole) << ToUtf8(name) << ": drawn " << drawn << " x " << tall;
}

// Both dragons' slots of a pairing popup name their dragons whole.
void ExpectSlotNamesWhole(cPlayer& player, cPetButton* first, cPetButton* partner)
{
    for (cPetButton* slot : {first, partner}) {
        ASSERT_NE(slot, nullptr);
        DragonInfo dragon;
        ASSERT_TRUE(player.GetDragonInfo(slot->GetPetId(), dragon));
        ExpectSlotNameWhole(*slot, dragon.name);
    }
}

TEST_P(PetScreensShot, PetMenuBreedingAndTheNewDragon)
{
    Enter(kStatePetMenu, 4,
          "update dragon_info set type = 2 where id = 5003; "
          "update dragon_info set is_hatching = 0, is_wait_state = 1 where id = 5002");
    ASSERT_FALSE(HasFatalFailure());
    cPetMenu& menu = *PetMenu();
    cPetSelectView& list = menu.PetList();
    const std::uint32_t first = FirstDragon();
    PressDragon(list, first);
    GameFrames(20);
    const std::vector<std::uint32_t> browse = Shoot("pet_menu");
    EXPECT_GT(Lit(browse, 0, 0, 1280, 300), 50000u) << "the detail panel shows the dragon";

    // Cash for the special mating, so that both matings are offered.
    SetCash(100, 100);
    PressBar(cPetMenu::kGroupMain, cPetMenu::kKeyBreed);
    Press(*menu.BreedPetButton(cPetMenu::kSlotPartner));
    PressDragon(list, 5001);
    PressBar(cPetMenu::kGroupPartner, cPetMenu::kKeyConfirm);
    ASSERT_EQ(menu.GetMode(), cPetMenu::kModeBreedPopup);
    GameFrames(5);
    Shoot("pet_menu_breeding");
    ExpectTitleCentred(menu.BreedTitle(), menu.BreedPopup(), *menu.BreedPetButton(cPetMenu::kSlotResult));
    ExpectSlotNamesWhole(player, menu.BreedPetButton(cPetMenu::kSlotFirst),
                         menu.BreedPetButton(cPetMenu::kSlotPartner));
    // A parent's slot writes its name on bare paper: no grey ground behind
    // the name's rows (the dragon casts its own shadow). The band under the
    // name's middle, left of the paper's shaded corner, with the slots'
    // dragons and names hidden.
    {
        cPetButton* slots[] = {menu.BreedPetButton(cPetMenu::kSlotFirst), menu.BreedPetButton(cPetMenu::kSlotPartner)};
        std::vector<std::pair<std::uint32_t, std::uint32_t>> tints;
        for (cPetButton* slot : slots) {
            ASSERT_NE(slot->Thumbnail(), nullptr);
            tints.emplace_back(slot->Thumbnail()->GetColor(), slot->Label().GetColor());
            slot->Thumbnail()->SetColor(tints.back().first & 0x00FFFFFFu);
            slot->Label().SetColor(tints.back().second & 0x00FFFFFFu);
        }
        const std::vector<std::uint32_t> bare = Peek();
        for (std::size_t i = 0; i < 2; ++i) {
            slots[i]->Thumbnail()->SetColor(tints[i].first);
            slots[i]->Label().SetColor(tints[i].second);
            const auto at = [&](std::int32_t x, std::int32_t y) {
                return bare[std::size_t(slots[i]->GetY() + y) * kShotWidth + std::size_t(slots[i]->GetX() + x)];
            };
            const std::uint32_t paper = at(20, 60);
            std::size_t shaded = 0;
            for (std::int32_t y = 96; y <= 112; ++y) {
                for (std::int32_t x = 30; x <= 80; ++x) {
                    shaded += TestKit::NearColour(at(x, y), paper, 8) ? 0 : 1;
                }
            }
            EXPECT_EQ(shaded, 0u) << "slot " << i << ": a ground behind its name";
        }
    }
    // The cards' gene lines end inside the card's right border.
    std::size_t withLines = 0;
    for (const cPetButton* card : list.PetButtons()) {
        const cStaticText& label = card->Label();
        const std::vector<std::uint32_t>& pixels = label.GetPixels();
        const std::int32_t w = std::int32_t(label.GetWidth());
        if (!card->IsVisible() || pixels.size() != std::size_t(w) * label.GetHeight()) {
            continue;
        }
        std::size_t inBorder = 0, lines = 0;
        for (std::int32_t y = 24; y < 70; ++y) {
            for (std::int32_t x = w / 2; x < w; ++x) {
                const bool ink = (pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] >> 24) != 0;
                lines += ink ? 1 : 0;
                inBorder += ink && x >= w - 7 ? 1 : 0;
            }
        }
        withLines += lines > 0 ? 1 : 0;
        EXPECT_EQ(inBorder, 0u) << "gene lines on card " << card->GetX();
    }
    EXPECT_GT(withLines, 0u);

    presenter.answer = 0;
    Press(menu.BreedButton(cPetMenu::kNormalMating));
    for (int i = 0; i < 1500 && menu.GetMode() != cPetMenu::kModeNewPet; ++i) {
        GameFrame();
    }
    ASSERT_EQ(menu.GetMode(), cPetMenu::kModeNewPet);
    GameFrames(10);
    Shoot("pet_menu_new_dragon");
    Press(menu.NewPetDialog().OkButton());
    GameFrames(3);
    ASSERT_EQ(menu.GetMode(), cPetMenu::kModeBrowse);

    // An egg hatches under a name.
    PressDragon(list, 5002);
    ASSERT_EQ(menu.SelectedDragon(), 5002u);
    PressBar(cPetMenu::kGroupMain, cPetMenu::kKeyHatch);
    ASSERT_EQ(menu.GetMode(), cPetMenu::kModeNameEntry);
    menu.NameEdit().InsertText(u"Pip");
    GameFrames(3);
    // Its answers slid in on the bar, bright over the window's dim.
    for (int i = 0; i < 100 && manager->ButtonBar()->IsSliding(); ++i) {
        GameFrame();
    }
    ASSERT_EQ(manager->ButtonBar()->GetCurrentGroup(), cPetMenu::kGroupName);
    Shoot("pet_menu_hatching");
    PressBar(cPetMenu::kGroupName, cPetMenu::kKeyConfirm);
    GameFrames(3);
    ASSERT_EQ(menu.GetMode(), cPetMenu::kModeBrowse);
    GameFrames(20);
    // The hatched dragon's card and detail, drawn from the keeper's own record.
    const std::vector<std::uint32_t> hatched = Shoot("pet_menu_hatched");
    EXPECT_GT(Lit(hatched, 0, 0, 1280, 300), 50000u) << "the detail panel shows the hatched dragon";

    // The injection popup with its donor and the preview.
    PressDragon(list, first);
    PressBar(cPetMenu::kGroupMain, cPetMenu::kKeyInject);
    Press(*menu.InjectPetButton(cPetMenu::kSlotPartner));
    PressDragon(list, 5003);
    PressBar(cPetMenu::kGroupDonor, cPetMenu::kKeyConfirm);
    ASSERT_EQ(menu.GetMode(), cPetMenu::kModeInjectPopup);
    GameFrames(5);
    Shoot("pet_menu_injection");
    ExpectTitleCentred(menu.InjectTitle(), menu.InjectPopup(), *menu.InjectPetButton(cPetMenu::kSlotResult));
    ExpectSlotNamesWhole(player, menu.InjectPetButton(cPetMenu::kSlotFirst),
                         menu.InjectPetButton(cPetMenu::kSlotPartner));
    // Inside their plates: the gene popup's title within its frame's border,
    // the cards' captions clear of their top edge, the button's caption and
    // price around its middle.
    const InkBox title = InkOf(list.GeneInfo().Writing());
    ASSERT_TRUE(title.any);
    const auto frameWidth = std::int32_t(list.GeneInfo().Writing().GetWidth());
    EXPECT_GE(title.top, 8);
    EXPECT_GE(title.left, 16);
    EXPECT_LT(title.right, frameWidth - 16);
    std::size_t cards = 0;
    for (std::size_t i = 0; i < list.GeneInfo().MarkCount(); ++i) {
        const cStaticText& mark = list.GeneInfo().Mark(i);
        if (mark.IsVisible()) {
            ++cards;
            EXPECT_GE(InkOf(mark).top, 2) << "caption of the card at " << mark.GetX();
        }
    }
    EXPECT_GT(cards, 0u);
    const cButton& inject = menu.InjectButton(cPetMenu::kInjectButton);
    const InkBox caption = InkOf(inject);
    ASSERT_TRUE(caption.any);
    const auto buttonHeight = std::int32_t(inject.GetHeight());
    EXPECT_LT(caption.bottom, buttonHeight - 4);
    EXPECT_LE(std::abs((caption.top + caption.bottom) / 2 - buttonHeight / 2), 6);
}

// The backdrop's cloud and its shade, and the sky at its top.
constexpr std::uint32_t kCloud = 0xFBE7D3u, kCloudShade = 0xE9C9C0u, kSkyTop = 0x5B7FB8u;

TEST_P(PetScreensShot, DeckMenuAndPetBook)
{
    Enter(kStateDeckMenu);
    ASSERT_FALSE(HasFatalFailure());
    cPetSelectView& decks = DeckMenu()->DeckView();
    decks.SetDeckPage(std::int32_t(player.GetPlayerInfo().sel_deck_id));
    GameFrames(10);
    const std::vector<std::uint32_t> deck = Shoot("deck_menu");
    EXPECT_GT(Lit(deck, 0, 300, 1280, 500), 20000u);
    // The backdrop's clouds stand whole under the top bar: none runs on
    // under the bar's edge, cut flat there.
    const auto strip = std::int32_t(manager->QuickDialog()->GetTopStripHeight());
    std::size_t cloudUnderEdge = 0, sky = 0;
    for (std::int32_t y = strip; y < strip + 2; ++y) {
        for (std::int32_t x = 0; x < std::int32_t(kShotWidth); ++x) {
            const std::uint32_t p = deck[std::size_t(y) * kShotWidth + std::size_t(x)];
            cloudUnderEdge += TestKit::NearColour(p, kCloud, 10) || TestKit::NearColour(p, kCloudShade, 10) ? 1 : 0;
            sky += TestKit::NearColour(p, kSkyTop, 40) ? 1 : 0;
        }
    }
    EXPECT_GT(sky, kShotWidth) << "the sky under the bar";
    EXPECT_EQ(cloudUnderEdge, 0u) << "pixels of a cloud on the bar's edge";
    GoTo(kStatePetBook);
    ASSERT_FALSE(HasFatalFailure());
    GameFrames(10);
    Shoot("pet_book");
}

// Each dragon in the book is drawn whole on its card: none of its picture
// lies on the card's sides or top, where the card would cut it.
TEST_P(PetScreensShot, PetBookCardsShowTheWholeDragon)
{
    Enter(kStateDeckMenu);
    ASSERT_FALSE(HasFatalFailure());
    GoTo(kStatePetBook);
    ASSERT_FALSE(HasFatalFailure());
    GameFrames(10);
    auto* book = dynamic_cast<cPetBook*>(manager->CurrentState());
    ASSERT_NE(book, nullptr);
    const std::vector<std::uint32_t> with = Shoot("pet_book_cards");
    // An unknown species' card writes its number and, under it, its mark in
    // one label: the number's line ends before the mark begins.
    std::size_t unknown = 0;
    for (cPetButton* card : book->PetList().PetButtons()) {
        if (!card->IsEmpty() || !card->IsVisible()) {
            continue;
        }
        ++unknown;
        const cStaticText& label = card->Label();
        const std::vector<std::uint32_t> text = label.GetPixels();
        const std::uint32_t w = label.GetTextWidth(), h = label.GetTextHeight();
        ASSERT_EQ(text.size(), std::size_t(w) * h);
        std::vector<bool> inked(h, false);
        for (std::uint32_t y = 0; y < h; ++y) {
            for (std::uint32_t x = 0; x < w && !inked[y]; ++x) {
                inked[y] = (text[std::size_t(y) * w + x] >> 24) >= 64;
            }
        }
        const auto first = std::find(inked.begin(), inked.end(), true);
        const auto gap = std::find(first, inked.end(), false);
        // The number's line, halo and all, is some 20 rows of a 16 px face.
        EXPECT_LT(gap - first, 30) << "the mark reaches up to the number on the card at " << card->GetX();
        EXPECT_NE(std::find(gap, inked.end(), true), inked.end()) << "no mark under the number at " << card->GetX();
    }
    EXPECT_GT(unknown, 0u);
    std::vector<cPetButton*> drawn;
    for (cPetButton* card : book->PetList().PetButtons()) {
        if (card->Thumbnail() != nullptr && card->IsVisible()) {
            card->Thumbnail()->SetVisible(false);
            drawn.push_back(card);
        }
    }
    ASSERT_FALSE(drawn.empty());
    const std::vector<std::uint32_t> without = Shoot("pet_book_cards_bare");
    for (const cPetButton* card : drawn) {
        const std::int32_t x0 = card->GetX(), y0 = card->GetY();
        const auto w = std::int32_t(card->GetWidth()), h = std::int32_t(card->GetHeight());
        std::size_t picture = 0, onEdge = 0;
        for (std::int32_t y = y0; y < y0 + h; ++y) {
            for (std::int32_t x = x0; x < x0 + w; ++x) {
                const std::size_t at = std::size_t(y) * kShotWidth + std::size_t(x);
                if (with[at] == without[at]) {
                    continue;
                }
                ++picture;
                onEdge += x < x0 + 4 || x >= x0 + w - 4 || y < y0 + 4 ? 1 : 0;
            }
        }
        // Drawn in the room between the card's number and its name: smallest
        // under a two-line Japanese name, yet a dragon, not a speck.
        EXPECT_GT(picture, 600u) << "card at " << x0;
        EXPECT_EQ(onEdge, 0u) << "card at " << x0;
    }
}

// The pixels of a card's dark ink (names, costs, hints) in a shot, outside
// the window its dragon is drawn in (the dragon's own outline is dark too,
// and shrinks as the captions take more of the card).
std::size_t PetScreensInkBesideDragon(const std::vector<std::uint32_t>& shot, const cPetButton& card)
{
    const UIBounds window = card.PictureWindow();
    std::size_t ink = 0;
    for (std::int32_t y = card.GetY(); y < card.GetY() + std::int32_t(card.GetHeight()); ++y) {
        for (std::int32_t x = card.GetX(); x < card.GetX() + std::int32_t(card.GetWidth()); ++x) {
            const std::int32_t cx = x - card.GetX(), cy = y - card.GetY();
            if (cx >= window.left && cx < window.right && cy >= window.top && cy < window.bottom) {
                continue;
            }
            const std::uint32_t p = shot[std::size_t(y) * kShotWidth + std::size_t(x)];
            ink += std::max({(p >> 16) & 0xFFu, (p >> 8) & 0xFFu, p & 0xFFu}) < 80u ? 1 : 0;
        }
    }
    return ink;
}

// The choice of a dragon for an empty position: the picked dragon's card
// says that the next click adds it, in the cards' ink across its middle.
TEST_P(PetScreensShot, DeckMenuPickedDragonSaysTheNextClickAddsIt)
{
    EnterSelectedDeck();
    ASSERT_FALSE(HasFatalFailure());
    GameFrames(10);
    cPetButton* place = EmptyDeckPlace();
    ASSERT_NE(place, nullptr);
    PressHeld(*place);
    ASSERT_EQ(DeckMenu()->GetMode(), cDeckMenu::kModeChoosePet);
    cPetSelectView& list = DeckMenu()->PetListView();
    cPetButton* card = ListButton(list, kDragonB);
    ASSERT_NE(card, nullptr);
    GameFrames(10);
    const std::size_t plain = PetScreensInkBesideDragon(Shoot("deck_menu_choose"), *card);
    const std::vector<std::uint32_t> unhinted = card->Label().GetPixels();
    PressHeld(*card);
    ASSERT_EQ(DeckMenu()->GetMode(), cDeckMenu::kModeChoosePet);
    GameFrames(10);
    const std::size_t hinted = PetScreensInkBesideDragon(Shoot("deck_menu_pick_hint"), *card);
    EXPECT_EQ(list.HintedPetId(), kDragonB);
    EXPECT_GT(hinted, plain + 60) << "the hint's letters stand on the card";
    // The hint's letters (the label's ink the hint added) stand outside
    // the window the dragon is drawn in, not across the dragon.
    {
        const std::vector<std::uint32_t>& ink = card->Label().GetPixels();
        const std::int32_t w = std::int32_t(card->Label().GetWidth());
        ASSERT_EQ(ink.size(), unhinted.size());
        const UIBounds window = card->PictureWindow();
        std::size_t added = 0, across = 0;
        for (std::size_t i = 0; i < ink.size(); ++i) {
            if ((ink[i] >> 24) < 0x80u || (unhinted[i] >> 24) >= 0x80u) {
                continue;
            }
            const std::int32_t x = std::int32_t(i) % w, y = std::int32_t(i) / w;
            ++added;
            across += x >= window.left && x < window.right && y >= window.top && y < window.bottom ? 1 : 0;
        }
        EXPECT_GT(added, 60u);
        EXPECT_EQ(across, 0u) << "hint ink inside the dragon's window " << window.left << "," << window.top << " "
                              << window.right << "," << window.bottom;
    }
    // Each of the hint's lines fits the card in either language at a size
    // that reads across a dragon.
    cStaticText& label = card->Label();
    const std::int32_t saved = label.GetFontSize();
    label.SetFontSize(13);
    std::size_t from = 0;
    for (std::size_t end = 0; end != std::u16string::npos; from = end + 1) {
        end = list.CardHint().find(u'\n', from);
        const std::u16string line = list.CardHint().substr(from, end == std::u16string::npos ? end : end - from);
        EXPECT_TRUE(TextFitsPlate(label, line, std::int32_t(card->GetWidth()) - 8, std::int32_t(card->GetHeight()), 1))
            << ToUtf8(line);
    }
    label.SetFontSize(saved);
}

// A full habitat: the bar under the list says in outlined white how to make room.
TEST_P(PetScreensShot, PetMenuAtAFullHabitatSaysHowToMakeRoom)
{
    Enter(kStatePetMenu, 3, "update user_dragon_habitat set slot_size = 3" + Key());
    ASSERT_FALSE(HasFatalFailure());
    const cStaticText& bar = PetMenu()->PetList().TitleBar();
    GameFrames(5);
    const std::vector<std::uint32_t> shot = Shoot("pet_menu_full");
    std::size_t ink = 0;
    for (std::int32_t y = bar.GetY(); y < bar.GetY() + std::int32_t(bar.GetHeight()); ++y) {
        for (std::int32_t x = bar.GetX(); x < bar.GetX() + std::int32_t(bar.GetWidth()); ++x) {
            const std::uint32_t p = shot[std::size_t(y) * kShotWidth + std::size_t(x)];
            ink += ((p >> 16) & 0xFF) > 220 && ((p >> 8) & 0xFF) > 220 && (p & 0xFF) > 220 ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 1000u) << "the note on the bar";
}

// Two Hearthlings: every documented gene dominant (large, horned, winged,
// double flame sac) beside every one recessive (small, hornless, wing stubs,
// river sense): they must not look alike.
TEST_P(PetScreensShot, TwoDragonsOfOneSpeciesWithDifferentGenes)
{
    if (GetParam() == 3) {
        GTEST_SKIP() << "no words in this picture: one language is enough";
    }
    Enter(kStatePetMenu, 1);
    ASSERT_FALSE(HasFatalFailure());
    DnaRecord base;
    ASSERT_TRUE(player.GetDragonGenome(FirstDragon(), base));
    const struct {
        std::int32_t chromosome;
        std::uint32_t locus;
    } genes[] = {{0, 0}, {0, 4}, {2, 5}, {3, 1}};
    std::array<DnaRecord, 2> genomes;
    for (int k = 0; k < 2; ++k) {
        cDragonGenes dna;
        ASSERT_TRUE(UnpackGenome(base, dna));
        for (const auto& gene : genes) {
            dna.SetGene(gene.chromosome, 0, gene.locus, k == 0 ? 1 : 0);
            dna.SetGene(gene.chromosome, 1, gene.locus, k == 0 ? 1 : 0);
        }
        dna.SetGene(4, 0, 3, k == 0 ? 0 : 1);
        dna.SetGene(4, 1, 3, k == 0 ? 0 : 1);
        dna.GetDragonGenome(genomes[std::size_t(k)]);
    }
    std::array<std::unique_ptr<cPet>, 2> pets;
    cUIManager& ui = *cSingleTone<cUIManager>::GetInstance();
    gl->SetClearColor(247, 235, 211, 0xff);
    ASSERT_TRUE(gl->BeginFrame());
    for (int k = 0; k < 2; ++k) {
        auto& pet = pets[std::size_t(k)];
        pet = std::make_unique<cPet>();
        ASSERT_TRUE(pet->Init(gl.get(), 0, false, &genomes[std::size_t(k)], 1));
        ASSERT_TRUE(pet->CreateModel(0));
        cSkelAnimSkin& skin = pet->Skin();
        skin.SetRootScale(2.0f, 2.0f);
        skin.SetBonePosition(k == 0 ? -300.0f : 300.0f, 200.0f, u"root");
        pet->UpdateSkeleton();
        skin.SetPartsDepth(900);
        ASSERT_TRUE(pet->Render());
    }
    ASSERT_TRUE(ui.Render());
    ArgbImage shot;
    shot.width = kShotWidth;
    shot.height = kShotHeight;
    ASSERT_TRUE(TestKit::ReadCurrentTarget(*gl, kShotWidth, kShotHeight, shot.pixels));
    gl->EndFrame();
    EXPECT_TRUE(WritePngFile(WYRM_GAME_DIR "/../screens/two_hearthlings.png", shot));
    // The two halves differ: count the pixels each dragon covers.
    const auto covered = [&](std::int32_t x0) {
        std::size_t n = 0;
        for (std::int32_t y = 0; y < std::int32_t(kShotHeight); ++y) {
            for (std::int32_t x = x0; x < x0 + 640; ++x) {
                n += shot.pixels[std::size_t(y) * kShotWidth + std::size_t(x)] != 0xFFF7EBD3u ? 1 : 0;
            }
        }
        return n;
    };
    const std::size_t large = covered(0);
    const std::size_t small = covered(640);
    EXPECT_GT(large, 4000u);
    EXPECT_GT(small, 2000u);
    EXPECT_GT(large, small + small / 5) << "the large, horned, winged one covers more";
}

// The tutorial's pointers: the pet menu's pages, the first dragon, the
// information tab under the dim, the menu button; the deck's empty position.
TEST_P(PetScreensShot, TutorialPointers)
{
    Enter(kStatePetMenu, 3);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(player.InitTutorial(&app, &Renderer()));
    cPetMenu& menu = *PetMenu();
    // Shot while a blinking pointer is lit.
    const auto shoot = [this](const std::string& name) {
        clock.now = clock.now / 1000 * 1000 + 1000;
        GameFrame();
        return Shoot(name);
    };
    ASSERT_TRUE(menu.StartEvent(16));
    ASSERT_TRUE(menu.IsInEvent());
    GameFrames(20);
    shoot("tutorial_pet_menu_pages");
    // Closed as the player closes it: through its last page.
    for (int page = 0; page < 4; ++page) {
        GameFrames(20);
        if (player.IsTutorialFinished()) {
            break;
        }
        const bool last = manager->ButtonBar()->GetButton(cTutorialWnd::kBarGroup, cTutorialWnd::kKeyClose)->IsEnable();
        PressBar(cTutorialWnd::kBarGroup, last ? cTutorialWnd::kKeyClose : cTutorialWnd::kKeyNext);
    }
    GameFrames(2);
    ASSERT_FALSE(menu.IsInEvent());

    ASSERT_TRUE(menu.StartEvent(2));
    GameFrames(20);
    const std::vector<std::uint32_t> first = shoot("tutorial_pet_menu_first_dragon");
    const cImageBox& push = menu.TutorialMark(cPetMenu::kMarkPush);
    EXPECT_GT(Lit(first, push.GetX(), push.GetY(), 48, 52), 200u) << "the pointer is drawn";
    Press(*menu.PetList().PetButtons().front());
    ASSERT_FALSE(menu.IsInEvent());
    ASSERT_TRUE(menu.StartEvent(3));
    GameFrames(5);
    shoot("tutorial_pet_menu_info_tab");
    Press(menu.PetList().Detail().Tab(1));
    ASSERT_FALSE(menu.IsInEvent());
    ASSERT_TRUE(menu.StartEvent(10));
    GameFrames(5);
    shoot("tutorial_pet_menu_menu_button");

    GoTo(kStateDeckMenu);
    ASSERT_FALSE(HasFatalFailure());
    cDeckMenu& deck = *DeckMenu();
    ASSERT_TRUE(deck.StartEvent(11));
    ASSERT_TRUE(deck.IsInEvent());
    GameFrames(5);
    shoot("tutorial_deck_menu_empty_position");
    player.TutorialWindow().Release();
}

// Pixels inside a rectangle (inset by `margin`) that differ between two shots.
std::size_t PetScreensChanged(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, std::int32_t x,
                              std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t margin)
{
    std::size_t count = 0;
    for (std::int32_t row = std::max(y + margin, 0); row < std::min(y + h - margin, std::int32_t(kShotHeight)); ++row) {
        for (std::int32_t column = std::max(x + margin, 0); column < std::min(x + w - margin, std::int32_t(kShotWidth));
             ++column) {
            const std::size_t i = std::size_t(row) * kShotWidth + std::size_t(column);
            count += a[i] != b[i] ? 1 : 0;
        }
    }
    return count;
}

// The menu panel and the options window opened over the dragon's detail
// panel: none of the panel's labels shows through them, and the screen's
// bar lies dimmed under the menu's dim layer with the rest of the screen.
TEST_P(PetScreensShot, MenuAndOptionsCoverTheDetailPanelsLabels)
{
    EnterOnFirstDragon(2);
    ASSERT_FALSE(HasFatalFailure());
    cPetSelectView& list = PetMenu()->PetList();
    ASSERT_TRUE(list.Detail().NameText().IsVisible());
    const std::vector<std::uint32_t> open = Shoot("layers_pet_detail");
    cButtonBar& bar = *manager->ButtonBar();
    const std::size_t barLit =
        Lit(open, bar.GetX(), bar.GetY(), std::int32_t(bar.GetWidth()), std::int32_t(bar.GetHeight()));
    ASSERT_GT(barLit, 1000u);

    // The panel's text, hidden and shown again around a second shot.
    const auto withoutLabels = [&](const std::string& name) {
        PetViewProbe::ShowPanelText(list, false);
        const std::vector<std::uint32_t> shot = Shoot(name);
        PetViewProbe::ShowPanelText(list, true);
        return shot;
    };

    cQuickDialog& quick = *manager->QuickDialog();
    Press(*quick.MenuButton());
    GameFrames(3);
    ASSERT_TRUE(quick.IsPanelShown());
    const std::vector<std::uint32_t> menu = Shoot("layers_menu_over_pet_detail");
    const std::vector<std::uint32_t> menuBare = withoutLabels("layers_menu_over_pet_detail_unlabelled");
    const cResizingBox& panel = *quick.MenuPanel();
    EXPECT_EQ(PetScreensChanged(menu, menuBare, panel.GetX(), panel.GetY(), std::int32_t(panel.GetWidth()),
                                std::int32_t(panel.GetHeight()), 12),
              0u)
        << "the detail panel's labels show through the menu";
    EXPECT_LT(Lit(menu, bar.GetX(), bar.GetY(), std::int32_t(bar.GetWidth()), std::int32_t(bar.GetHeight())),
              barLit / 4)
        << "the bar is dimmed with the screen";

    cAlarmButton* options = quick.Icon(8);
    ASSERT_NE(options, nullptr);
    Press(*options);
    GameFrames(3);
    ASSERT_NE(quick.Options(), nullptr);
    const std::vector<std::uint32_t> shot = Shoot("layers_options_over_pet_detail");
    const std::vector<std::uint32_t> bare = withoutLabels("layers_options_over_pet_detail_unlabelled");
    const cStaticText& window = quick.Options()->Window();
    EXPECT_EQ(PetScreensChanged(shot, bare, window.GetX(), window.GetY(), std::int32_t(window.GetWidth()),
                                std::int32_t(window.GetHeight()), 12),
              0u)
        << "the detail panel's labels show through the options window";
    // The labels are there to be covered: outside the windows they show.
    EXPECT_GT(PetScreensChanged(shot, bare, 0, 0, std::int32_t(kShotWidth), std::int32_t(kShotHeight), 0), 100u);

    // The language list dropped down over the options window: its dim layer
    // covers the detail panel's labels as it covers the rest beneath it, so
    // they differ from the bare screen by no more than the dim lets through.
    cComboBox& language = quick.Options()->LanguageList();
    Press(language);
    GameFrames(3);
    ASSERT_TRUE(language.IsOpen());
    const std::vector<std::uint32_t> dropped = Shoot("layers_dropdown_over_options");
    const std::vector<std::uint32_t> droppedBare = withoutLabels("layers_dropdown_over_options_unlabelled");
    ASSERT_EQ(dropped.size(), droppedBare.size());
    std::size_t through = 0;
    for (std::size_t i = 0; i < dropped.size(); ++i) {
        for (int shift : {16, 8, 0}) {
            const int a = int((dropped[i] >> shift) & 0xFFu), b = int((droppedBare[i] >> shift) & 0xFFu);
            through += std::abs(a - b) > 70 ? 1 : 0;
        }
    }
    EXPECT_EQ(through, 0u) << "the detail panel's labels show through the drop-down's dim layer";
}

// The pixels of `rows` x [0, width) of `before` that the dim of `after`
// takes from what a dim of the rest of the screen would make of them: a
// dim is the same line on every channel, fitted on `reference` rows, which
// change between the two shots by the dim alone.
std::size_t PetScreensUndimmedLike(const std::vector<std::uint32_t>& before, const std::vector<std::uint32_t>& after,
                                   std::int32_t referenceTop, std::int32_t referenceBottom, std::int32_t top,
                                   std::int32_t bottom)
{
    std::size_t off = 0;
    for (int shift : {16, 8, 0}) {
        double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (std::int32_t y = referenceTop; y < referenceBottom; ++y) {
            for (std::int32_t x = 0; x < std::int32_t(kShotWidth); ++x) {
                const std::size_t at = std::size_t(y) * kShotWidth + std::size_t(x);
                const double a = double((before[at] >> shift) & 0xFFu), b = double((after[at] >> shift) & 0xFFu);
                n += 1;
                sx += a;
                sy += b;
                sxx += a * a;
                sxy += a * b;
            }
        }
        const double slope = (n * sxy - sx * sy) / std::max(1.0, n * sxx - sx * sx);
        const double offset = (sy - slope * sx) / std::max(1.0, n);
        for (std::int32_t y = top; y < bottom; ++y) {
            for (std::int32_t x = 0; x < std::int32_t(kShotWidth); ++x) {
                const std::size_t at = std::size_t(y) * kShotWidth + std::size_t(x);
                const double dimmed = slope * double((before[at] >> shift) & 0xFFu) + offset;
                off += std::abs(dimmed - double((after[at] >> shift) & 0xFFu)) > 8 ? 1 : 0;
            }
        }
    }
    return off;
}

// The rename window opened from the pet menu's card dims the whole screen
// behind it: the bottom bar's wood and buttons and the top bar as the rest,
// none kept bright, none greyed away.
TEST_P(PetScreensShot, PetMenuRenameWindowDimsBothBarsWithTheScreen)
{
    EnterOnFirstDragon(2);
    ASSERT_FALSE(HasFatalFailure());
    cPetSelectView& list = PetMenu()->PetList();
    const std::vector<std::uint32_t> before = Peek();
    Press(list.Detail().NameButton());
    GameFrames(4);
    ASSERT_EQ(list.GetMode(), kPetViewModeRename);
    const std::vector<std::uint32_t> renaming = Shoot("pet_menu_rename");
    const cButtonBar& bar = *manager->ButtonBar();
    std::size_t wood = 0, kept = 0;
    for (std::int32_t y = bar.GetY(); y < bar.GetY() + std::int32_t(bar.GetHeight()); ++y) {
        for (std::int32_t x = 0; x < std::int32_t(kShotWidth); ++x) {
            const std::size_t at = std::size_t(y) * kShotWidth + std::size_t(x);
            if (TestKit::NearColour(before[at], 0xB5774Au, 6)) {
                ++wood;
                kept += TestKit::NearColour(renaming[at], before[at], 12) ? 1 : 0;
            }
        }
    }
    ASSERT_GT(wood, 10000u) << "the bar's wood";
    EXPECT_EQ(kept, 0u) << "of the bottom bar's wood, kept bright under the dim";
    // The top bar against the sky just under it, dimmed by the same dim.
    const auto strip = std::int32_t(manager->QuickDialog()->GetTopStripHeight());
    EXPECT_LT(PetScreensUndimmedLike(before, renaming, strip + 4, strip + 40, 0, strip - 4),
              std::size_t(kShotWidth) * std::size_t(strip - 4) / 50)
        << "channels of the top bar's pixels not dimmed as the screen is";
}

INSTANTIATE_TEST_SUITE_P(Languages, PetScreensShot, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra::PetViewTest
