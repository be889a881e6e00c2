// The deck slots of the pet select view and its rename window drawn by the GL
// renderer off-screen in English and Japanese, written to PNG beside the game
// directory for looking at.

#include "client/testkit/gl/GlScreenshotFixture.h"
#include "client/pets/tests/PetViewFixture.h"

#include <set>

namespace Lumra::PetViewTest {
namespace {

constexpr std::uint32_t kWidth = 1280;
constexpr std::uint32_t kHeight = 960;

class PetDeckScreenshotTest : public TestKit::GlScreenshotTest<PetViewRoadTest> {
protected:
    PetDeckScreenshotTest() { background = {40, 40, 48}; }
    bool DrawScreen() override { return view->Render(); }

    // The number of colours in a box of the last shot, sampled every 3 pixels.
    std::size_t Colours(std::int32_t x0, std::int32_t y0, std::int32_t w, std::int32_t h) const
    {
        std::set<std::uint32_t> colours;
        for (std::int32_t y = std::max(y0, 0); y < std::min(y0 + h, std::int32_t(kHeight)); y += 3) {
            for (std::int32_t x = std::max(x0, 0); x < std::min(x0 + w, std::int32_t(kWidth)); x += 3) {
                colours.insert(lastShot[std::size_t(y) * kWidth + std::size_t(x)]);
            }
        }
        return colours.size();
    }

    // Three dragons of three species in the first deck, the first leading.
    void ThreeInTheFirstDeck()
    {
        EnterGame(4);
        const auto& dragons = player.GetDragons();
        const std::uint16_t types[] = {1, 2, 3, 1};
        for (std::size_t i = 0; i < dragons.size(); ++i) {
            dragons[i]->type = types[i % 4];
            dragons[i]->genome.cms[0] = std::uint32_t(i % 4) * 0x00010001u;
        }
        // Names of both lengths, the same in either language.
        const std::u16string names[] = {u"Ash", u"Cinderwhisker", u"Fernback", u"Pebble"};
        for (std::size_t i = 0; i < dragons.size(); ++i) {
            const std::u16string& name = names[i % 4];
            std::fill(std::begin(dragons[i]->name), std::end(dragons[i]->name), u'\0');
            std::copy(name.begin(), name.end(), dragons[i]->name);
        }
        std::vector<DeckSlot> slots;
        for (std::int16_t d = 0; d < 3; ++d) {
            for (std::uint8_t p = 0; p < 4; ++p) {
                DeckSlot slot;
                slot.deck_id = d;
                slot.deck_index = p;
                slot.is_empty = 1;
                if (d == 0 && p < 3) {
                    slot.pet_id = dragons[p]->id;
                    slot.is_empty = 0;
                    slot.leader = p == 0 ? 1 : 0;
                }
                slots.push_back(slot);
            }
        }
        ASSERT_TRUE(player.SetUserDeckList(slots));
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
    ASSERT_EQ(v.petButtons.size(), 12u);
    Click(*v.petButtons[1]);
    ASSERT_NE(v.GetPetModel(), nullptr);
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    Shoot("pet_deck_view");
    // Each held slot shows its dragon; the empty one only its plus.
    for (std::size_t i = 0; i < 3; ++i) {
        const cPetButton& b = *v.petButtons[i];
        EXPECT_GT(Colours(b.GetX() + 20, b.GetY() + 24, std::int32_t(b.GetWidth()) - 40, 60), 12u) << i;
    }
    EXPECT_GT(Colours(v.deckPanel.costText.GetX(), v.deckPanel.costText.GetY(),
                      std::int32_t(v.deckPanel.costText.GetWidth()), std::int32_t(v.deckPanel.costText.GetHeight())),
              8u)
        << "the cost is written on its plaque";
}

TEST_P(PetDeckScreenshotTest, RenameWindowOverTheLockedScreen)
{
    ThreeInTheFirstDeck();
    cPetSelectView& v = MakeView(kPetViewDeck);
    Click(*v.petButtons[1]);
    ASSERT_NE(v.GetPetModel(), nullptr);
    Click(v.detail.nameButton);
    ASSERT_EQ(v.GetMode(), kPetViewModeRename);
    for (int i = 0; i < 4; ++i) {
        Frame();
    }
    Shoot("pet_rename_box");
    EXPECT_GT(Colours(v.nameEntry.edit.GetX(), v.nameEntry.edit.GetY(), std::int32_t(v.nameEntry.edit.GetWidth()),
                      std::int32_t(v.nameEntry.edit.GetHeight())),
              4u)
        << "the current name stands in the field";
    // The screen behind is dimmed: a pixel outside the window is darker than before.
    const std::uint32_t outside = lastShot[std::size_t(20) * kWidth + 20];
    EXPECT_LT((outside >> 16) & 0xFF, 0x80u);
}

INSTANTIATE_TEST_SUITE_P(Languages, PetDeckScreenshotTest, ::testing::Values(2, 3),
                         [](const auto& info) { return info.param == 3 ? "Japanese" : "English"; });

} // namespace
} // namespace Lumra::PetViewTest
