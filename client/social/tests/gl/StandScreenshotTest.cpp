// The display stands drawn by the GL renderer off-screen in English and
// Japanese: the player's full inventory with the description panel, the gold
// bar and the expand button, and a shop's scrolling offers counted for sale;
// written to PNG beside the game directory for looking at.

#include "client/social/tests/StandFixture.h"
#include "gamedata/GameManager.h"
#include "gamedata/ItemRecords.h"
#include "graphics/PngFile.h"
#include "graphics/gl/GlRenderer.h"
#include "graphics/gl/HiddenGlWindow.h"
#include "graphics/gltestkit/HiddenGlSurface.h"
#include "platform/RecordingMessageBox.h"

#include <filesystem>

namespace Lumra::StandTest {
namespace {

// The width the portrait pictures share the one hidden surface with.
constexpr std::uint32_t kWidth = 640;
constexpr std::uint32_t kHeight = 960;

class StandScreenshotTest : public StandRoadTest, public ::testing::WithParamInterface<int> {
protected:
    cRenderer& Renderer() override { return *gl; }
    int RendererKind() const override { return 0; }

    void SetUp() override
    {
        std::string error;
        cHiddenGLWindow* surface = TestKit::SharedHiddenGlSurface(kWidth, kHeight, &error);
        if (surface == nullptr) {
            GTEST_SKIP() << "no GL 3.3 core context from SDL's offscreen driver: " << error;
        }
        gl = std::make_unique<cGLRenderer>(surface, &messages);
        ASSERT_TRUE(gl->Initialize(kWidth, kHeight));
        logical = {kWidth, kHeight};
        StandRoadTest::SetUp();
        cGameManager* game = cSingleTone<cGameManager>::GetInstance();
        ASSERT_TRUE(game->SaveConfig(std::uint8_t(GetParam()), 10, 10));
        ASSERT_TRUE(game->Init());
        ASSERT_EQ(game->m_languageId, std::uint32_t(GetParam()));
        std::filesystem::create_directories(WYRM_GAME_DIR "/../screens");
        EnterGame();
    }
    void TearDown() override
    {
        if (gl == nullptr) {
            return;
        }
        StandRoadTest::TearDown();
        gl.reset();
    }

    void Shoot(const std::string& name)
    {
        cUIManager& ui = *cSingleTone<cUIManager>::GetInstance();
        gl->SetClearColor(0x5b, 0x7f, 0xb8, 0xff);
        ASSERT_TRUE(gl->BeginFrame());
        ASSERT_TRUE(ui.RenderWindows());
        ASSERT_TRUE(manager->Render());
        ASSERT_TRUE(stand->Render());
        ASSERT_TRUE(ui.Render());
        ASSERT_TRUE(TestKit::ReadCurrentTarget(*gl, kWidth, kHeight, last));
        gl->EndFrame();
        ArgbImage shot;
        shot.width = kWidth;
        shot.height = kHeight;
        shot.pixels = last;
        const std::string language = GetParam() == 3 ? "ja" : "en";
        EXPECT_TRUE(WritePngFile(std::string(WYRM_GAME_DIR "/../screens/") + name + "_" + language + ".png", shot));
    }
    std::uint32_t PixelAt(std::int32_t x, std::int32_t y) const
    {
        return last[std::size_t(y) * kWidth + std::size_t(x)];
    }

    cRecordingMessageBox messages;
    std::unique_ptr<cGLRenderer> gl;
    std::vector<std::uint32_t> last;
};

TEST_P(StandScreenshotTest, PlayersFullInventory)
{
    std::vector<InvenSlot> bag;
    const std::uint32_t items[] = {1, 14, 24, 11, 216, 217, 173, 101, 109, 186, 209, 211, 32, 5, 25, 27};
    std::uint32_t position = 0;
    for (std::uint32_t item : items) {
        bag.push_back(Entry(item, std::uint16_t(item > 100 ? 1 + item % 40 : 1), 0, position++, 0,
                            item == 24 ? 0xFFE06090u : (item == 25 ? 0xFF60A0E0u : 0)));
    }
    GiveInventory(bag);
    MakeStand(true);
    stand->DescriptionPanel().SetEnable(true);
    stand->GoldBar().SetVisible(true);
    stand->GoldBar().SetEnable(true);
    stand->SetGoldOnSelect(true);
    ASSERT_TRUE(stand->SetPosition(50, 260));
    ASSERT_TRUE(FillInventoryStand(player, *stand));
    ASSERT_TRUE(stand->SetGold(player.GetPlayerInfo().gold));
    ClickRow(4);
    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    Shoot("stand_inventory");
    ASSERT_EQ(last.size(), std::size_t(kWidth) * kHeight);
    // The frame is drawn where the stand stands, not the clear colour.
    const cStaticText& frame = stand->Frame();
    const std::uint32_t inside = PixelAt(frame.GetX() + 20, frame.GetY() + 20);
    EXPECT_NE(inside & 0x00FFFFFFu, 0x005b7fb8u);
}

TEST_P(StandScreenshotTest, ScrollingShopOffers)
{
    MakeStand(false);
    stand->SetCountView(true);
    cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    ASSERT_TRUE(stand->AddEggRow(EggSellInfo{0, 500, 1, 0}, 0, 0));
    ASSERT_TRUE(stand->AddEggRow(EggSellInfo{3000, 30, 2, 0}, 0, 1));
    ASSERT_FALSE(game->Habitats().empty());
    ASSERT_TRUE(stand->AddHabitatRow(game->Habitats().back(), 0, 2));
    ASSERT_TRUE(stand->AddCashShopRow(game->CashShop().front(), 0, 3));
    ASSERT_TRUE(stand->AddGoldShopRow(game->GoldShop().front(), 1, 4));
    const std::uint32_t goods[] = {101, 102, 104, 216};
    std::uint32_t position = 5;
    for (std::uint32_t item : goods) {
        ASSERT_TRUE(stand->AddItem(Entry(item, std::uint16_t(position * 3), 0, position)));
        ++position;
    }
    ASSERT_TRUE(stand->SetPosition(166, 280));
    Frame();
    Shoot("stand_offers");
    // Drag the list up by two rows.
    const std::int32_t x = stand->List().GetX() + 150, y = stand->List().GetY() + 300;
    Frame({WindowEvent::Move(x, y), WindowEvent::Down(0, x, y)});
    for (int step = 1; step <= 8; ++step) {
        Frame({WindowEvent::Move(x, y - step * 20)});
    }
    Frame({WindowEvent::Up(0, x, y - 160)});
    for (int i = 0; i < 40; ++i) {
        Frame();
    }
    Shoot("stand_scrolling");
    EXPECT_LT(stand->List().Items()[0]->GetY(), 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, StandScreenshotTest, ::testing::Values(2, 3),
                         [](const auto& info) { return info.param == 3 ? "Japanese" : "English"; });

} // namespace
} // namespace Lumra::StandTest
