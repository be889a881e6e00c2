// The town drawn by the GL renderer off-screen in English and Japanese, with
// four dragons on the square, balloons and the portal open, written to PNG
// beside the game directory for looking at.

#include "client/pets/Pet.h"
#include "client/town/AssistantMenu.h"
#include "client/town/BeautyParlor.h"
#include "client/town/EggShop.h"
#include "client/town/FreeCompany.h"
#include "client/town/Hospital.h"
#include "client/town/ShopState.h"
#include "client/testkit/gl/GlScreenshotFixture.h"
#include "client/testkit/ReferenceThumbnail.h"
#include "client/town/tests/TownFixture.h"
#include "graphics/Freetype2.h"
#include "graphics/PngFile.h"
#include "graphics/TextureManager.h"
#include "framework/SingleTone.h"
#include "ui/AlarmButton.h"
#include "ui/ButtonBar.h"
#include "ui/ResizingBox.h"
#include "client/core/QuickDialog.h"
#include "graphics/RenderTarget.h"
#include "graphics/gltestkit/HiddenGlSurface.h"
#include "graphics/gl/GlObjects.h"
#include "graphics/gl/GlRenderer.h"
#include "graphics/gl/HiddenGlWindow.h"
#include "platform/RecordingMessageBox.h"
#include "client/testkit/gl/LanguageName.h"

#include <cstdlib>

namespace Lumra::TownTest {
namespace {

constexpr std::uint32_t kWidth = 1280;
constexpr std::uint32_t kHeight = 960;

class TownScreenshotTest : public TestKit::GlScreenshotTest<TownRoadTest> {
protected:
    // The frame drawn so far, read back as the screen shows it, and ended.
    void TownEndFrameInto(ArgbImage& shot)
    {
        shot.width = kWidth;
        shot.height = kHeight;
        ASSERT_TRUE(TestKit::ReadCurrentTarget(*gl, kWidth, kHeight, shot.pixels));
        gl->EndFrame();
    }
};

TEST_P(TownScreenshotTest, TownWithFourDragonsBalloonsAndThePortal)
{
    std::filesystem::create_directories(WYRM_GAME_DIR "/../screens");
    EnterTown();
    OpenEnding();
    ReturnToTown();
    cTownState* town = Town();
    ASSERT_NE(town, nullptr);

    // The keeper's dragon in every slot of the deck: four on the square.
    std::vector<DeckSlot> slots;
    for (std::uint8_t index = 0; index < 4; ++index) {
        DeckSlot slot;
        slot.deck_id = std::int16_t(player.GetPlayerInfo().sel_deck_id);
        slot.deck_index = index;
        slot.pet_id = player.GetDragons()[0]->id;
        slots.push_back(slot);
    }
    ASSERT_TRUE(player.SetUserDeckList(slots));
    ASSERT_TRUE(town->PlacePets());
    ASSERT_EQ(town->Pets().size(), 4u);

    ItemMakingState order;
    order.local_id = 4;
    order.progress = 1.0f;
    ASSERT_TRUE(player.SetItemMakingList(std::vector<ItemMakingState>(12, order)));
    player.SetMailCount(2);
    ASSERT_TRUE(town->OnNotify(3));
    for (int i = 0; i < 30; ++i) {
        Frame();
    }
    const std::vector<std::uint32_t> shot = Shoot("town");
    TestKit::ExpectLikeReference(shot, kWidth, kHeight,
                                 std::string("client/town/tests/reference/town_") + (GetParam() == 3 ? "ja" : "en") +
                                     ".txt");

    // The square is drawn over the background: the middle of the plaza is lit.
    ASSERT_EQ(shot.size(), std::size_t(kWidth) * kHeight);
    const std::uint32_t centre = shot[std::size_t(kHeight / 2) * kWidth + kWidth / 2];
    EXPECT_NE(centre & 0x00ffffffu, 0u);

    // Every signboard holds its whole label, clear of the balloon on its left.
    for (int i = 0; i < cTownState::kButtons; ++i) {
        const TownBuilding& row = cTownState::kBuildings[std::size_t(i)];
        const cAlarmButton& button = *town->Button(i);
        const cFreetype2& font = *button.GetFont();
        const std::int32_t plateLeft = town->Scaled(row.labelX - row.plateWidth / 2);
        const std::int32_t plateRight = town->Scaled(row.labelX + row.plateWidth / 2);
        const cResizingBox& balloon = *button.GetAlarm();
        const std::int32_t balloonRight =
            balloon.IsVisible() ? balloon.GetX() - button.GetX() + std::int32_t(balloon.GetWidth()) : plateLeft;
        EXPECT_GE(font.GetDrawnLeft(), std::max(plateLeft, balloonRight)) << "building " << i;
        EXPECT_LE(font.GetDrawnRight(), plateRight) << "building " << i;
        EXPECT_GE(font.GetDrawnTop(), town->Scaled(row.labelY - row.plateHeight / 2) - 1) << "building " << i;
        EXPECT_LE(font.GetDrawnBottom(), town->Scaled(row.labelY + row.plateHeight / 2) + 1) << "building " << i;
        // The label check reads the signboard where it is drawn.
        EXPECT_GT(TestKit::LowestContrastWithin(lastTexts, button.GetBounds()), 0.0) << "building " << i;
    }
    // The bar button's caption lies on one line inside its wooden tab (6..90 x 58..92 of 96).
    const cAlarmButton& bar = *manager->ButtonBar()->GetButton(cTownState::kBarGroup, cTownState::kBarKey);
    const float s = float(bar.GetWidth()) / 96.0f;
    EXPECT_GE(bar.GetFont()->GetDrawnLeft(), std::int32_t(6 * s));
    EXPECT_LE(bar.GetFont()->GetDrawnRight(), std::int32_t(90 * s));
    EXPECT_GE(bar.GetFont()->GetDrawnTop(), std::int32_t(58 * s));
    EXPECT_LE(bar.GetFont()->GetDrawnBottom(), std::int32_t(92 * s));
    EXPECT_GT(TestKit::LowestContrastWithin(lastTexts, bar.GetBounds()), 0.0) << "the bar's caption is read";

    // The quest count's balloon stays right of the quest button's caption.
    ASSERT_NE(manager->QuickDialog(), nullptr);
    const cAlarmButton& quests = *manager->QuickDialog()->QuestButton();
    ASSERT_NE(quests.GetAlarm(), nullptr);
    if (quests.GetAlarm()->IsVisible()) {
        const std::int32_t balloonLeft = quests.GetAlarm()->GetX() - quests.GetX();
        EXPECT_LE(quests.GetFont()->GetDrawnRight(), balloonLeft);
        EXPECT_LE(balloonLeft + std::int32_t(quests.GetAlarm()->GetWidth()), std::int32_t(quests.GetWidth()));
    }
    EXPECT_GT(quests.GetFont()->GetDrawnRight(), quests.GetFont()->GetDrawnLeft()) << "the caption is drawn";
}

// Out to the assistant menu and back, drawn each frame on the GL renderer:
// once the first trip has loaded what the town and the menu share, further
// trips leave as many texture images and cached image files as they found.
TEST_P(TownScreenshotTest, RoundTripsLeaveTheTexturesAsTheyWere)
{
    if (GetParam() == 3) {
        GTEST_SKIP() << "the screens load the same images in either language";
    }
    EnterTown();
    ASSERT_FALSE(HasFatalFailure());
    ReturnToTown();
    ASSERT_NE(Town(), nullptr);
    cTextureManager& cache = *cSingleTone<cTextureManager>::GetInstance();
    const std::size_t images = cGLTextureImage::LiveCount();
    const std::uint64_t bytes = cGLTextureImage::LiveBytes();
    const std::size_t cached = cache.CachedCount();
    ReturnToTown();
    ASSERT_NE(Town(), nullptr);
    EXPECT_EQ(cGLTextureImage::LiveCount(), images);
    EXPECT_EQ(cGLTextureImage::LiveBytes(), bytes);
    EXPECT_EQ(cache.CachedCount(), cached);
    EXPECT_GT(images, 0u);
}

// The ground just above the bottom bar, along the bar's middle third, is
// the ground a little higher up: no patch stands on the bar's edge (a road
// running down to the bar crosses only a few columns).
TEST_P(TownScreenshotTest, NoTabPeeksAboveTheBottomBar)
{
    std::filesystem::create_directories(WYRM_GAME_DIR "/../screens");
    EnterTown();
    ASSERT_NE(Town(), nullptr);
    for (int i = 0; i < 30; ++i) {
        Frame();
    }
    const std::vector<std::uint32_t> shot = Shoot("town_bar_edge");
    const cButtonBar* bar = manager->ButtonBar();
    ASSERT_NE(bar, nullptr);
    const auto at = [&](std::int32_t x, std::int32_t y) { return shot[std::size_t(y) * kWidth + std::size_t(x)]; };
    std::int32_t patched = 0;
    for (std::int32_t x = std::int32_t(kWidth) / 3; x < std::int32_t(kWidth) * 2 / 3; ++x) {
        patched += at(x, bar->GetY() - 3) != at(x, bar->GetY() - 30) ? 1 : 0;
    }
    EXPECT_LT(patched, 40);
}

// Each building the keeper walks into shows a room of its own behind its
// keeper: no two of the cottage, the free company, the infirmary, the beauty
// parlor and the egg shop draw the same backdrop.
TEST_P(TownScreenshotTest, EachBuildingShowsARoomOfItsOwn)
{
    if (GetParam() == 3) {
        GTEST_SKIP() << "the rooms are pictures without words, the same in either language";
    }
    std::filesystem::create_directories(WYRM_GAME_DIR "/../screens");
    EnterTown();
    ASSERT_NE(Town(), nullptr);
    const struct {
        std::int32_t state;
        const char* name;
    } buildings[] = {
        {kStateAssistantMenu, "cottage"},      {kStateFreeCompany, "free_company"}, {kStateHospital, "infirmary"},
        {kStateBeautyParlor, "beauty_parlor"}, {kStateEggShop, "egg_shop"},
    };
    // The buildings themselves, in place of the stand-ins the road knows.
    RegisterAssistantMenu(manager->Factory());
    RegisterFreeCompany(manager->Factory());
    RegisterHospital(manager->Factory());
    RegisterBeautyParlor(manager->Factory());
    RegisterEggShop(manager->Factory());
    std::vector<std::vector<std::uint32_t>> rooms;
    for (const auto& building : buildings) {
        manager->RequestState(building.state);
        RunUntil(building.state);
        ASSERT_EQ(manager->CurrentId(), building.state) << building.name;
        cImageBox* backdrop = nullptr;
        if (auto* cottage = dynamic_cast<cAssistantMenu*>(manager->CurrentState())) {
            backdrop = cottage->Background();
        } else if (auto* shop = dynamic_cast<cShopState*>(manager->CurrentState())) {
            backdrop = &shop->Background();
        }
        ASSERT_NE(backdrop, nullptr) << building.name;
        // The backdrop alone, as the screen draws it.
        gl->SetClearColor(0, 0, 0, 0xff);
        ASSERT_TRUE(gl->BeginFrame());
        ASSERT_TRUE(backdrop->Render());
        ASSERT_TRUE(cSingleTone<cUIManager>::GetInstance()->Render());
        ArgbImage shot;
        ASSERT_NO_FATAL_FAILURE(TownEndFrameInto(shot));
        EXPECT_TRUE(WritePngFile(std::string(WYRM_GAME_DIR "/../screens/room_") + building.name + ".png", shot));
        rooms.push_back(std::move(shot.pixels));
        manager->RequestState(kStateTown);
        RunUntil(kStateTown);
    }
    // The mean difference of the channels, over a grid across the screen.
    const auto apart = [](const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
        std::int64_t sum = 0, count = 0;
        for (std::uint32_t y = 0; y < kHeight; y += 8) {
            for (std::uint32_t x = 0; x < kWidth; x += 8) {
                const std::uint32_t p = a[std::size_t(y) * kWidth + x], q = b[std::size_t(y) * kWidth + x];
                for (int shift : {0, 8, 16}) {
                    sum += std::abs(std::int32_t((p >> shift) & 0xFFu) - std::int32_t((q >> shift) & 0xFFu));
                    ++count;
                }
            }
        }
        return double(sum) / double(count);
    };
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        for (std::size_t j = i + 1; j < rooms.size(); ++j) {
            EXPECT_GT(apart(rooms[i], rooms[j]), 12.0) << buildings[i].name << " and " << buildings[j].name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TownScreenshotTest, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra::TownTest
