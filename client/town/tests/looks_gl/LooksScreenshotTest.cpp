// The dye rooms, the hairstyle room and the property room with the assistant
// on them, drawn by the GL renderer off-screen in English and Japanese and
// written to PNG beside the game directory for looking at.

#include "client/core/MessagePrompt.h"
#include "client/core/QuickDialog.h"
#include "client/core/ScreenKit.h"
#include "client/testkit/gl/GlScreenshotFixture.h"
#include "client/testkit/LobbyFixture.h"
#include "client/town/tests/ShootingPresenter.h"
#include "client/social/Character.h"
#include "client/social/CharacterPortraits.h"
#include "client/town/AssistantMenu.h"
#include "client/town/ChangingHairstyle.h"
#include "client/town/DyeingTheRoom.h"
#include "client/town/PriceCard.h"
#include "client/town/PropertyRoom.h"
#include "graphics/PngFile.h"
#include "graphics/RenderTarget.h"
#include "graphics/gl/GlObjects.h"
#include "graphics/gl/GlRenderer.h"
#include "graphics/gl/HiddenGlWindow.h"
#include "graphics/gltestkit/HiddenGlSurface.h"
#include "platform/HeadlessWindow.h"
#include "platform/RecordingMessageBox.h"
#include "sound/NullSoundDevice.h"
#include "sound/SoundFactory.h"
#include "ui/Button.h"
#include "ui/LoadingBox.h"
#include "ui/MessageBox.h"
#include "ui/ScreenBox.h"
#include "ui/ScrollSelector.h"
#include "ui/UIManager.h"
#include "client/testkit/gl/LanguageName.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

namespace Lumra::LooksTest {
namespace {

using LobbyTest::Text;

class LooksScreenshotTest : public TestKit::cMenuBarShotTest {
protected:
    LooksScreenshotTest() { screens = {RegisterDyeRooms, RegisterHairstyleRoom, RegisterPropertyRoom}; }

    template <typename Room> Room* Enter(std::int32_t id)
    {
        MakeCharacter(u"Ember");
        EnterLobby();
        RunUntil(kStateAssistantMenu);
        for (int i = 0; i < 5 && boxes.shown.empty(); ++i) {
            Frame();
        }
        EXPECT_TRUE(manager->RequestStateNow(id));
        Frame();
        return dynamic_cast<Room*>(manager->CurrentState());
    }
    // The front card's face is read as a picture: a word written across
    // its middle is named by the picture check.
    void ExpectFrontCardReadAsAPicture(const cScrollSelector& carousel, const std::string& name)
    {
        const std::int32_t front = carousel.GetSelected();
        ASSERT_GE(front, 0);
        ASSERT_LT(std::size_t(front), carousel.Items().size());
        const std::vector<std::string> faults =
            CheckedFaultsWithWordOver(name, *carousel.Items()[std::size_t(front)], UiFontFile());
        EXPECT_EQ(TestKit::FaultsOfKind(faults, TestKit::kInkOnPicture), 1) << ::testing::PrintToString(faults);
    }
    void Settle(cScrollSelector& carousel, std::int32_t j)
    {
        const cButton& item = *carousel.Items()[std::size_t(j)];
        const std::int32_t x = item.GetX() + std::int32_t(item.GetWidth()) / 2;
        const std::int32_t y = item.GetY() + std::int32_t(item.GetHeight()) / 2;
        Frame({WindowEvent::Move(x, y), WindowEvent::Down(0, x, y)});
        Frame({WindowEvent::Up(0, x, y)});
        for (int i = 0; i < 80; ++i) {
            Frame();
        }
    }
};

// Pixels of the room's props (the wood of a shelf, jars of ember and leaf) in the
// upper half of the assistant's figure: the wall behind her is bare, so
// nothing of the room seems to sit on her head or behind her face.
std::size_t LooksPropsBehindHer(const std::vector<std::uint32_t>& shot, const cPlayer& player)
{
    const auto* host = dynamic_cast<const cCharacterPortraits*>(player.PortraitHost());
    const cCharacter* her = host != nullptr ? host->Portrait(cPlayer::kAssistantPortrait) : nullptr;
    EXPECT_NE(her, nullptr);
    if (her == nullptr) {
        return 0;
    }
    constexpr std::uint32_t kProps[] = {0x6e4027u, 0xe2643bu, 0x74a94fu};
    std::size_t count = 0;
    const std::int32_t w = her->GetWidth();
    const std::int32_t h = her->GetHeight();
    for (std::int32_t y = std::max(her->GetY(), 0);
         y < std::min(her->GetY() + h / 2, std::int32_t(TestKit::kShotHeight)); ++y) {
        for (std::int32_t x = std::max(her->GetX(), 0);
             x < std::min(her->GetX() + w, std::int32_t(TestKit::kShotWidth)); ++x) {
            const std::uint32_t p = shot[std::size_t(y) * TestKit::kShotWidth + std::size_t(x)] & 0xFFFFFFu;
            count += std::count(std::begin(kProps), std::end(kProps), p) != 0 ? 1 : 0;
        }
    }
    return count;
}

// Every swatch's price, on the chosen swatch and on the faded ones beside
// it, in white letters on the strip under its picture, where it is drawn.
void ExpectLooksPricesRead(const std::vector<std::uint32_t>& shot, const cScrollSelector& carousel)
{
    ASSERT_GE(carousel.Items().size(), 3u);
    for (std::size_t i = 0; i < carousel.Items().size(); ++i) {
        const auto* card = dynamic_cast<const cPriceCard*>(carousel.Items()[i]);
        ASSERT_NE(card, nullptr) << i;
        const UIBounds strip = card->Price().GetBounds();
        std::size_t white = 0;
        for (std::int32_t y = std::max(strip.top, 0); y < std::min(strip.bottom, std::int32_t(TestKit::kShotHeight));
             ++y) {
            for (std::int32_t x = std::max(strip.left, 0); x < std::min(strip.right, std::int32_t(TestKit::kShotWidth));
                 ++x) {
                const std::uint32_t p = shot[std::size_t(y) * TestKit::kShotWidth + std::size_t(x)];
                white += std::min({(p >> 16) & 0xFFu, (p >> 8) & 0xFFu, p & 0xFFu}) > 220u ? 1 : 0;
            }
        }
        EXPECT_GT(white, 30u) << "card " << i << (card->IsDimmed() ? " (faded)" : " (chosen)");
    }
}

// The rows of a box's text that hold ink, as runs (first, last).
std::vector<std::pair<std::size_t, std::size_t>> InkedRowRuns(const cStaticText& box)
{
    const std::vector<std::uint32_t> text = box.GetPixels();
    const std::uint32_t width = box.GetTextWidth();
    EXPECT_EQ(text.size(), std::size_t(width) * box.GetTextHeight());
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::size_t row = 0; width != 0 && row < text.size() / width; ++row) {
        const bool inked =
            std::any_of(text.begin() + std::ptrdiff_t(row * width), text.begin() + std::ptrdiff_t((row + 1) * width),
                        [](std::uint32_t p) { return (p >> 24) >= 0x40; });
        if (inked && !runs.empty() && runs.back().second + 1 == row) {
            runs.back().second = row;
        } else if (inked) {
            runs.emplace_back(row, row);
        }
    }
    return runs;
}

// A dye room as she stands in it: nothing of the room behind her, every price readable.
void ExpectDyeRoomReads(const std::vector<std::uint32_t>& shot, const cPlayer& player, const cScrollSelector& carousel)
{
    EXPECT_EQ(LooksPropsBehindHer(shot, player), 0u);
    ExpectLooksPricesRead(shot, carousel);
}

TEST_P(LooksScreenshotTest, CostumeDyeRoomWithAColourOnTheTunic)
{
    auto* room = Enter<cCostumeDyeRoom>(kStateCostumeDyeRoom);
    ASSERT_NE(room, nullptr);
    InvenSlot tunic;
    for (const InvenSlot& slot : player.GetPlayerInfo().inventory) {
        if (slot.item_id == 14) {
            tunic = slot;
        }
    }
    ASSERT_TRUE(room->ChooseItem(tunic));
    Settle(room->Carousel(), 2);
    EXPECT_TRUE(room->IsPreviewApplied());
    ExpectDyeRoomReads(Shoot("looks_costume_dye_room"), player, room->Carousel());
    ExpectFrontCardReadAsAPicture(room->Carousel(), "looks_word_on_costume_dye");
}

TEST_P(LooksScreenshotTest, HairDyeRoomZoomedIn)
{
    auto* room = Enter<cHairDyeRoom>(kStateHairDyeRoom);
    ASSERT_NE(room, nullptr);
    Settle(room->Carousel(), 1);
    ASSERT_TRUE(room->SetZoom(1.3f, false));
    ExpectDyeRoomReads(Shoot("looks_hair_dye_room"), player, room->Carousel());
    ExpectFrontCardReadAsAPicture(room->Carousel(), "looks_word_on_hair_dye");
    EXPECT_GE(TestKit::LowestContrastWithin(lastTexts, room->Button(cDyeingTheRoom::kBack).GetBounds()), 4.5);
}

TEST_P(LooksScreenshotTest, HairstyleRoomPreviewingAStyle)
{
    auto* room = Enter<cChangingHairstyle>(kStateHairstyle);
    ASSERT_NE(room, nullptr);
    Settle(room->Carousel(), 2);
    EXPECT_EQ(LooksPropsBehindHer(Shoot("looks_hairstyle_room"), player), 0u);
    ExpectFrontCardReadAsAPicture(room->Carousel(), "looks_word_on_hairstyle");
    EXPECT_GE(TestKit::LowestContrastWithin(lastTexts, room->BackButton().GetBounds()), 4.5);
    // The last card is the surprise: its "?" on the card, its price's two
    // lines on the strip under it, a clear row between them.
    const cButton* surprise = nullptr;
    for (std::size_t i = 0; room->StyleButton(i) != nullptr; ++i) {
        surprise = room->StyleButton(i);
    }
    const auto* card = dynamic_cast<const cPriceCard*>(surprise);
    ASSERT_NE(card, nullptr);
    const std::vector<std::pair<std::size_t, std::size_t>> mark = InkedRowRuns(*card);
    ASSERT_FALSE(mark.empty());
    EXPECT_GT(mark.back().second - mark.front().first, 30u);
    const std::vector<std::pair<std::size_t, std::size_t>> price = InkedRowRuns(card->Price());
    ASSERT_EQ(price.size(), 2u) << "the price's two lines run together";
    for (const auto& line : price) {
        EXPECT_LT(line.second - line.first, 24u);
    }
}

TEST_P(LooksScreenshotTest, PropertyRoomWithHerWardrobe)
{
    auto* room = Enter<cPropertyRoom>(kStatePropertyRoom);
    ASSERT_NE(room, nullptr);
    ASSERT_FALSE(room->CarouselMap().empty());
    Shoot("looks_property_room");
    // The button lets the floor show through it: its caption still reads by
    // its letters alone, whatever rim they have.
    EXPECT_GE(TestKit::LowestContrastWithin(lastTexts, room->Button(cPropertyRoom::kBack).GetBounds()), 4.5);
}

// A costume's button in the wardrobe shows the garment's picture as its
// face: the picture check reads it as a picture, so a word written across
// the front one is named.
TEST_P(LooksScreenshotTest, ThePictureCheckNamesAWordOnACostume)
{
    auto* room = Enter<cPropertyRoom>(kStatePropertyRoom);
    ASSERT_NE(room, nullptr);
    Settle(room->Carousel(), 0);
    ExpectFrontCardReadAsAPicture(room->Carousel(), "looks_word_on_costume");
}

INSTANTIATE_TEST_SUITE_P(Languages, LooksScreenshotTest, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra::LooksTest
