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
#include "ui/ImageBox.h"
#include "ui/ScrollList.h"
#include "ui/StaticText.h"

#include <algorithm>
#include <functional>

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
    // The stand is drawn over the screen, as its owners draw it; then what
    // the test queues of its own.
    bool DrawScreen() override
    {
        return manager->Render() && (stand == nullptr || stand->Render()) && (!alsoDrawn || alsoDrawn());
    }
    std::function<bool()> alsoDrawn;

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

// A row of a list that draws a picture, then a label over it, as a card
// draws its dragon and then its name.
class PictureRow final : public cUIBoxWithFP {
public:
    bool Make(cRenderer* renderer, const char16_t* icon, bool plate, std::int32_t labelY)
    {
        m_labelY = labelY;
        if (!Create(renderer, 300, 90) || !picture.Create(renderer, 1, 1) || !picture.SetImageFile(0, icon) ||
            !picture.SetImageFrame(0, true) || !picture.SizeToImage() || !label.Create(renderer, 240, 34) ||
            !label.LoadFont("ResourceFiles/Fonts/DejaVuSans.ttf", 24)) {
            return false;
        }
        label.SetTextOnly(!plate);
        // A plate of its own: the label's picture, cream under all its text.
        label.SetColor(0xFFF4E8C8u);
        return label.DrawTextW(2, 2, u"WWWWWW", 0xFF202020u, true, true) && SetPosition(0, 0);
    }
    bool Draw() override { return !IsVisible() || (picture.Draw() && label.Draw()); }
    bool SetPosition(std::int32_t x, std::int32_t y) override
    {
        return cUIBoxWithFP::SetPosition(x, y) && picture.SetPosition(x + 12, y + 8) &&
               label.SetPosition(x + 4, y + m_labelY);
    }

    cImageBox picture;
    cStaticText label;

private:
    std::int32_t m_labelY = 0;
};

// The picture check reads the rows a list draws into its own target where
// the list shows them: a row's label written across the row's picture is
// named, the same label on a plate of its own is not, and of a row scrolled
// half out of the list's view only what shows is read (its hidden half over
// a picture beside the list is no fault).
TEST_P(StandScreenshotTest, ThePictureCheckReadsAListsRowsWhereTheyShow)
{
    // An egg: round, and filled to its edge.
    const char16_t* icon = u"ResourceFiles/ItemIcon/item_icon_egg.lsf";
    constexpr std::int32_t kListX = 400, kListY = 300;
    cScrollList list;
    ASSERT_TRUE(list.Create(&Renderer(), 320, 200));
    ASSERT_TRUE(list.SetPosition(kListX, kListY));
    // A picture of the screen's just above the list, under the row's label
    // where the list hides it.
    cImageBox beside;
    ASSERT_TRUE(beside.Create(&Renderer(), 1, 1) && beside.SetImageFile(0, icon) && beside.SetImageFrame(0, true) &&
                beside.SizeToImage());
    ASSERT_TRUE(beside.SetPosition(kListX + 20, kListY - std::int32_t(beside.GetHeight())));
    alsoDrawn = [&] { return beside.Render() && list.Render(); };
    const auto crossing = [](const std::vector<std::string>& faults) {
        return std::count_if(faults.begin(), faults.end(), [](const std::string& fault) {
            return fault.find("size 24: its ink lands on a picture") != std::string::npos;
        });
    };
    struct Case {
        const char* name;
        bool plate;
        // The label's top in the row, and the rows' first from the list's top.
        std::int32_t labelY, firstY;
        bool named;
    };
    const std::int32_t iconMiddle = 8 + std::int32_t(beside.GetHeight()) / 2;
    const Case cases[] = {
        {"stand_list_row_crossed", false, iconMiddle - 17, 0, true},
        {"stand_list_row_plated", true, iconMiddle - 17, 0, false},
        // Its label's top half above the view, over the picture beside the list.
        {"stand_list_row_half_hidden", false, 0, -17, false},
    };
    for (const Case& c : cases) {
        PictureRow row;
        ASSERT_TRUE(row.Make(&Renderer(), icon, c.plate, c.labelY)) << c.name;
        // Only the hidden half crosses a picture: the row shows none of its own.
        row.picture.SetVisible(c.firstY >= 0);
        list.SetItemOrigin(0, c.firstY);
        list.AddItem(&row);
        Frame();
        const std::vector<std::string> faults = CheckedFaults(c.name);
        EXPECT_EQ(crossing(faults), c.named ? 1 : 0) << c.name << ": " << ::testing::PrintToString(faults);
        list.ClearItems();
    }
    alsoDrawn = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Languages, StandScreenshotTest, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra::StandTest
