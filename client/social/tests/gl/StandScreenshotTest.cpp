// The display stands drawn by the GL renderer off-screen in English and
// Japanese: the player's full inventory with the description panel, the gold
// bar and the expand button, and a shop's scrolling offers counted for sale;
// written to PNG beside the game directory for looking at.

#include "client/social/tests/StandFixture.h"
#include "client/testkit/gl/GlScreenshotFixture.h"
#include "client/testkit/gl/StandRowChecks.h"
#include "gamedata/GameManager.h"
#include "gamedata/ItemRecords.h"
#include "client/testkit/gl/LanguageName.h"

namespace Lumra::StandTest {
namespace {

// The game's own screen: the town's top bar is laid out for its width.
constexpr std::uint32_t kWidth = 1280;
constexpr std::uint32_t kHeight = 960;

class StandScreenshotTest : public TestKit::GlScreenshotTest<StandRoadTest, kWidth, kHeight> {
protected:
    void SetUp() override
    {
        logical = {kWidth, kHeight};
        background = {0x5b, 0x7f, 0xb8};
        GlScreenshotTest::SetUp();
        if (gl == nullptr || HasFatalFailure()) {
            return;
        }
        EnterGame();
    }
    // The stand is drawn over the screen, as its owners draw it.
    bool DrawScreen() override { return manager->Render() && stand->Render(); }

    std::uint32_t PixelAt(std::int32_t x, std::int32_t y) const
    {
        return lastShot[std::size_t(y) * kWidth + std::size_t(x)];
    }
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
    ASSERT_EQ(lastShot.size(), std::size_t(kWidth) * kHeight);
    // The clicked row shows on its plate; every name reads dark on its own.
    TestKit::ExpectStandRowsRead(*stand, lastTexts, lastShot, kWidth, "stand_inventory", true);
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
    TestKit::ExpectStandRowsRead(*stand, lastTexts, lastShot, kWidth, "stand_offers", false);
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
    TestKit::ExpectStandRowsRead(*stand, lastTexts, lastShot, kWidth, "stand_scrolling", false);
    EXPECT_LT(stand->List().Items()[0]->GetY(), 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, StandScreenshotTest, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra::StandTest
