// The deck slots of the pet select view and its rename window drawn by the GL
// renderer off-screen in English and Japanese, written to PNG beside the game
// directory for looking at.

#include "client/pets/tests/gl/PetViewShotFixture.h"
#include "client/testkit/gl/LanguageName.h"

namespace Lumra::PetViewTest {
namespace {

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
    EXPECT_GT(Colours(v.DeckPanel().costText.GetX(), v.DeckPanel().costText.GetY(),
                      std::int32_t(v.DeckPanel().costText.GetWidth()),
                      std::int32_t(v.DeckPanel().costText.GetHeight())),
              8u)
        << "the cost is written on its plaque";
}

TEST_P(PetDeckScreenshotTest, RenameWindowOverTheLockedScreen)
{
    ThreeInTheFirstDeck();
    cPetSelectView& v = MakeView(kPetViewDeck);
    Click(*v.PetButtons()[1]);
    ASSERT_NE(v.GetPetModel(), nullptr);
    Click(v.Detail().nameButton);
    ASSERT_EQ(v.GetMode(), kPetViewModeRename);
    for (int i = 0; i < 4; ++i) {
        Frame();
    }
    Shoot("pet_rename_box");
    EXPECT_GT(Colours(v.NameEntry().edit.GetX(), v.NameEntry().edit.GetY(), std::int32_t(v.NameEntry().edit.GetWidth()),
                      std::int32_t(v.NameEntry().edit.GetHeight())),
              4u)
        << "the current name stands in the field";
    // The screen behind is dimmed: a pixel outside the window is darker than before.
    const std::uint32_t outside = ShotPixel(20, 20);
    EXPECT_LT((outside >> 16) & 0xFF, 0x80u);
}

INSTANTIATE_TEST_SUITE_P(Languages, PetDeckScreenshotTest, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra::PetViewTest
