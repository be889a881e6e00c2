// The display stand and its scrolling rows: layout, pages, tabs, rows,
// selection and the gold bar, on a character loaded from the real server half.

#include "client/social/tests/StandFixture.h"

#include "client/testkit/PortraitHostStandIn.h"
#include "client/social/CharacterBody.h"

#include "gamedata/GameManager.h"
#include "gamedata/ItemRecords.h"
#include "gamedata/WorldRecords.h"

#include <algorithm>
#include <functional>

namespace Lumra::StandTest {
namespace {

// Items of every tab: a staff (1, weapon), a tunic (14, costume), a bracer
// (11, accessory), a tonic (216, dragon medicine), a whetstone (173,
// enhancement material), a herb (101, material) and chow (209, food).
const std::vector<InvenSlot> kMixedBag = {
    Entry(1, 1, 0, 0),   Entry(14, 1, 0, 1),   Entry(11, 1, 0, 2),  Entry(216, 3, 0, 3),
    Entry(173, 2, 0, 4), Entry(101, 12, 0, 5), Entry(209, 5, 1, 0),
};

class DisplayStandTest : public StandRoadTest {
protected:
    void SetUp() override
    {
        StandRoadTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        EnterGame();
    }
    void FillMixedBag()
    {
        GiveInventory(kMixedBag);
        ASSERT_TRUE(FillInventoryStand(player, *stand));
    }
    // How many pixels of the row's text are drawn inside the rectangle.
    static int InkIn(const cStaticText& text, std::int32_t left, std::int32_t top, std::int32_t right,
                     std::int32_t bottom)
    {
        const std::vector<std::uint32_t>& pixels = text.GetPixels();
        const auto width = std::int32_t(text.GetTextWidth());
        const auto height = std::int32_t(text.GetTextHeight());
        int ink = 0;
        for (std::int32_t y = std::max(top, 0); y < std::min(bottom, height); ++y) {
            for (std::int32_t x = std::max(left, 0); x < std::min(right, width); ++x) {
                ink += (pixels[std::size_t(y * width + x)] >> 24) > 0x80 ? 1 : 0;
            }
        }
        return ink;
    }
};

TEST_F(DisplayStandTest, LaysOutFrameTabsGoldBarAndExpandButton)
{
    MakeStand(true);
    cStaticText& frame = stand->Frame();
    EXPECT_EQ(frame.GetX(), 400);
    EXPECT_EQ(frame.GetY(), 300);
    // The tabs hang from the frame's bottom edge, left to right.
    std::int32_t x = frame.GetX();
    for (int i = 0; i < cDisplayStand::kTabCount; ++i) {
        EXPECT_EQ(stand->Tab(i).GetX(), x) << i;
        EXPECT_EQ(stand->Tab(i).GetY(), frame.GetY() + std::int32_t(frame.GetHeight())) << i;
        x += std::int32_t(stand->Tab(i).GetWidth());
    }
    EXPECT_LE(x, frame.GetX() + std::int32_t(frame.GetWidth()));
    // The gold bar follows the stand's position, not the frame's.
    EXPECT_EQ(stand->GoldBar().GetX(), 400 + 119);
    EXPECT_EQ(stand->GoldBar().GetY(), 300 - 32);
    cButton& expand = stand->ExpandButton();
    EXPECT_TRUE(expand.IsVisible());
    EXPECT_EQ(expand.GetX(), frame.GetX() + std::int32_t(frame.GetWidth()) - std::int32_t(expand.GetWidth()) - 6);
    EXPECT_EQ(expand.GetY(), frame.GetY() + 6);
    // The list sits in the frame's shelf; the page buttons stay hidden.
    EXPECT_EQ(stand->List().GetX(), frame.GetX());
    EXPECT_EQ(stand->List().GetY(), frame.GetY() + 45);
    EXPECT_EQ(stand->List().GetWidth(), 303u);
    EXPECT_EQ(stand->List().GetHeight(), 361u);
    ASSERT_EQ(stand->GetPageCount(), 3);
    for (const cRadioBox* button : stand->PageButtons()) {
        EXPECT_FALSE(button->IsVisible());
    }

    // An enabled description panel takes the stand's position; the frame moves right of it.
    EXPECT_EQ(stand->GetWidth(), std::int32_t(frame.GetWidth()));
    stand->DescriptionPanel().SetEnable(true);
    ASSERT_TRUE(stand->SetPosition(100, 200));
    EXPECT_EQ(stand->DescriptionPanel().GetX(), 100);
    EXPECT_EQ(stand->DescriptionPanel().GetY(), 202);
    EXPECT_EQ(frame.GetX(), 100 + std::int32_t(stand->DescriptionPanel().GetWidth()) + 4);
    EXPECT_EQ(stand->GetWidth(),
              std::int32_t(stand->DescriptionPanel().GetWidth()) + 4 + std::int32_t(frame.GetWidth()));
    // The panel counts for hits once it shows.
    EXPECT_FALSE(stand->HitTest(101, 203));
    stand->DescriptionPanel().SetVisible(true);
    EXPECT_TRUE(stand->HitTest(101, 203));
    EXPECT_FALSE(stand->HitTest(90, 203));
    EXPECT_TRUE(stand->HitTest(stand->Tab(3).GetX() + 2, stand->Tab(3).GetY() + 60));
}

TEST_F(DisplayStandTest, PagesTabsAndGoldBar)
{
    MakeStand(false);
    ASSERT_EQ(stand->GetPageCount(), 3);
    ASSERT_TRUE(stand->SetPageCount(3));
    EXPECT_EQ(stand->GetPageCount(), 3);
    ASSERT_TRUE(stand->SetPageCount(5));
    EXPECT_EQ(stand->GetPageCount(), 5);
    EXPECT_TRUE(stand->PageButtons()[0]->IsSelected());
    EXPECT_TRUE(stand->SelectPage(4));
    EXPECT_EQ(stand->GetCurrentPage(), 4);
    EXPECT_FALSE(stand->SelectPage(5));
    EXPECT_EQ(stand->GetCurrentPage(), 4);
    ASSERT_TRUE(stand->SetPageCount(2));
    EXPECT_EQ(stand->GetPageCount(), 2);
    EXPECT_EQ(stand->GetCurrentPage(), 0);
    ASSERT_TRUE(stand->SetPageCount(1));
    EXPECT_EQ(stand->GetPageCount(), 0);

    ASSERT_TRUE(stand->SetTab(2));
    EXPECT_EQ(stand->GetTabMask(), 0x80u);
    EXPECT_FALSE(stand->SetTab(4));
    EXPECT_FALSE(stand->SetTab(-1));
    EXPECT_EQ(stand->GetTab(), 2);
    EXPECT_TRUE(stand->Tab(2).IsSelected());

    const struct {
        std::int32_t gold;
        std::u16string text;
    } golds[] = {{-5, u"-5"}, {12345, u"12345"}, {0, u"0"}, {2147483647, u"2147483647"}};
    for (const auto& c : golds) {
        ASSERT_TRUE(stand->SetGold(c.gold));
        EXPECT_EQ(stand->GoldText(), c.text);
    }
    EXPECT_FALSE(stand->GoldBar().IsEmpty());
}

TEST_F(DisplayStandTest, TheWheelOverTheStandTurnsItsPages)
{
    MakeStand(false);
    ASSERT_EQ(stand->GetPageCount(), 3);
    const cStaticText& frame = stand->Frame();
    const std::int32_t x = frame.GetX() + std::int32_t(frame.GetWidth()) / 2;
    const std::int32_t y = frame.GetY() + std::int32_t(frame.GetHeight()) / 2;
    const struct {
        const char* what;
        int notches;
        std::int32_t x, page;
    } turns[] = {{"towards the user: on", -1, x, 1},
                 {"beside the stand: nothing", -1, 1279, 1},
                 {"on to the last", -3, x, 2},
                 {"past the last: nothing", -1, x, 2},
                 {"away from the user: back", 1, x, 1}};
    for (const auto& turn : turns) {
        SCOPED_TRACE(turn.what);
        ASSERT_TRUE(Frame({WindowEvent::Wheel(turn.notches, turn.x, y)}));
        EXPECT_EQ(stand->GetCurrentPage(), turn.page);
        EXPECT_TRUE(stand->PageButtons()[std::size_t(turn.page)]->IsSelected());
        ASSERT_TRUE(Frame());
        EXPECT_EQ(stand->GetCurrentPage(), turn.page);
    }
}

TEST_F(DisplayStandTest, TabsFilterTheRows)
{
    MakeStand(true);
    FillMixedBag();
    ASSERT_EQ(stand->Cells().size(), kMixedBag.size());
    const struct {
        int tab;
        std::vector<std::uint32_t> ids;
    } cases[] = {
        {0, {1, 14, 11, 216, 173, 101, 209}},
        {1, {1, 14, 11}},
        {2, {216}},
        {3, {173, 101, 209}},
    };
    for (const auto& c : cases) {
        // A click on the tab switches the list, as the player does it.
        Click(stand->Tab(c.tab));
        EXPECT_EQ(stand->GetTab(), c.tab);
        EXPECT_EQ(ListedIds(), c.ids) << "tab " << c.tab;
    }
    // The rows stack one under the other in the list's own pixels.
    Click(stand->Tab(0));
    const auto& items = stand->List().Items();
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[0]->GetY(), 0);
    EXPECT_EQ(items[1]->GetY(), std::int32_t(items[0]->GetHeight()));
}

TEST_F(DisplayStandTest, OfferRowsStayUntilTheNextTabAndUnknownItemsNever)
{
    MakeStand(false);
    ASSERT_TRUE(stand->AddEggRow(EggSellInfo{0, 500, 1, 0}, 0, 0));
    ASSERT_TRUE(stand->AddGoldShopRow(GoldShopInfo{0, 1.0f, 5000}, 1, 1));
    ASSERT_TRUE(stand->AddItem(Entry(99999, 1, 0, 2)));
    ASSERT_TRUE(stand->AddItem(Entry(216, 1, 0, 3)));
    EXPECT_EQ(ListedIds(), (std::vector<std::uint32_t>{1, 0, 216}));
    // Every row now goes through the tab: an egg id read as an item id (1,
    // the staff) stays on the gear tab; id 0 counts as 2048, kept by tabs 0 and 3.
    ASSERT_TRUE(stand->SetTab(1));
    EXPECT_EQ(ListedIds(), (std::vector<std::uint32_t>{1}));
    ASSERT_TRUE(stand->SetTab(3));
    EXPECT_EQ(ListedIds(), (std::vector<std::uint32_t>{0}));
    ASSERT_TRUE(stand->SetTab(0));
    EXPECT_EQ(ListedIds(), (std::vector<std::uint32_t>{1, 0, 216}));
    // A position past the 16 cells of a page is refused and leaves no row behind.
    EXPECT_FALSE(stand->AddItem(Entry(216, 1, 0, 16)));
    EXPECT_FALSE(stand->AddEggRow(EggSellInfo{10, 0, 1, 0}, 0, 16));
    EXPECT_EQ(stand->Cells().size(), 4u);
    EXPECT_EQ(stand->RowControls().size(), 4u);
}

TEST_F(DisplayStandTest, RemovingAnItemTakesItsFirstStackOnly)
{
    MakeStand(true);
    GiveInventory({Entry(101, 99, 0, 0), Entry(216, 1, 0, 1), Entry(101, 7, 0, 2)});
    ASSERT_TRUE(FillInventoryStand(player, *stand));
    const cButton* second = stand->Cells()[1].control;
    // Page and position are not compared: the first stack of the item goes.
    ASSERT_TRUE(stand->RemoveItem(101, 0, 2));
    ASSERT_EQ(stand->Cells().size(), 2u);
    EXPECT_EQ(stand->Cells()[0].slot.inven_idx, 1u);
    EXPECT_EQ(stand->Cells()[1].slot.inven_idx, 2u);
    EXPECT_EQ(stand->Cells()[0].control, second);
    EXPECT_EQ(ListedIds(), (std::vector<std::uint32_t>{216, 101}));
    EXPECT_EQ(stand->List().Items()[0]->GetY(), 0);
    EXPECT_TRUE(stand->RemoveItem(4242, 0, 0));
    EXPECT_EQ(stand->Cells().size(), 2u);
    stand->ClearCells();
    EXPECT_TRUE(stand->Cells().empty());
    EXPECT_TRUE(stand->List().Items().empty());
    // Released with rows in it, the stand is closed and can go.
    ASSERT_TRUE(FillInventoryStand(player, *stand));
    EXPECT_FALSE(stand->IsClosed());
    EXPECT_TRUE(stand->Release());
    EXPECT_TRUE(stand->IsClosed());
    EXPECT_TRUE(stand->Cells().empty());
    EXPECT_TRUE(stand->RowControls().empty());
}

TEST_F(DisplayStandTest, CountViewShowsTheCountAtTheBottomRight)
{
    MakeStand(false);
    stand->SetCountView(true);
    ASSERT_TRUE(stand->AddItem(Entry(101, 12, 0, 0)));
    stand->SetCountView(false);
    ASSERT_TRUE(stand->AddItem(Entry(101, 12, 0, 1)));
    const cButton& counted = *stand->Cells()[0].control;
    const cButton& plain = *stand->Cells()[1].control;
    const auto w = std::int32_t(counted.GetWidth()), h = std::int32_t(counted.GetHeight());
    const std::int32_t line = const_cast<cButton&>(counted).GetLineHeight();
    // Count view: name on the top line, "x12" in the right column's bottom line.
    EXPECT_GT(InkIn(counted, w - 57, h - line - 1, w, h), 0);
    EXPECT_GT(InkIn(counted, 90, 0, w - 57, line + 4), 0);
    EXPECT_EQ(InkIn(counted, 90, h / 2 + line, w - 57, h), 0);
    // Otherwise the name is centred and no count is written.
    EXPECT_EQ(InkIn(plain, w - 57, h - line - 1, w, h), 0);
    EXPECT_EQ(InkIn(plain, 90, 0, w, h / 2 - line), 0);
    EXPECT_GT(InkIn(plain, 90, h / 2 - line, w, h / 2 + line), 0);
}

TEST_F(DisplayStandTest, SelectionDescribesCommentsAndPricesTheItem)
{
    MakeStand(true);
    FillMixedBag();
    stand->DescriptionPanel().SetEnable(true);
    stand->SetGoldOnSelect(true);
    stand->SetComment(true);
    ASSERT_TRUE(stand->SetPosition(300, 300));
    ClickRow(3); // the tonic: 200 gold
    EXPECT_TRUE(stand->DescriptionPanel().IsVisible());
    EXPECT_FALSE(stand->DescriptionPanel().IsEmpty());
    EXPECT_EQ(stand->GoldText(), u"200");
    std::u16string expected;
    ASSERT_TRUE(cSingleTone<cGameManager>::GetInstance()->GetItemDescText(216, false, true, expected));
    EXPECT_EQ(stand->LastComment(), expected);

    // In count view the price is the sell price.
    ItemInfo sell;
    ASSERT_TRUE(cSingleTone<cGameManager>::GetInstance()->GetItemInfo(1, sell, true));
    stand->SetCountView(true);
    ClickRow(0);
    EXPECT_EQ(stand->GoldText(), ToU16(sell.gold));
    ASSERT_TRUE(cSingleTone<cGameManager>::GetInstance()->GetItemDescText(1, true, true, expected));
    EXPECT_EQ(stand->LastComment(), expected);

    // Without the panel the comment and the price still follow the selection.
    stand->DescriptionPanel().SetEnable(false);
    stand->DescriptionPanel().SetVisible(false);
    stand->SetCountView(false);
    ASSERT_TRUE(stand->SetPosition(300, 300));
    ClickRow(2); // the bracer: 500 gold
    EXPECT_FALSE(stand->DescriptionPanel().IsVisible());
    EXPECT_EQ(stand->GoldText(), u"500");
}

TEST_F(DisplayStandTest, CommentTextFollowsTheStandKind)
{
    MakeStand(false);
    stand->SetComment(true);
    cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    ASSERT_FALSE(game->Habitats().empty());
    ASSERT_FALSE(game->CashShop().empty());
    ASSERT_FALSE(game->GoldShop().empty());
    const HabitatInfo& habitat = game->Habitats().front();
    const CashShopInfo& cash = game->CashShop().front();
    const GoldShopInfo& gold = game->GoldShop().front();
    std::u16string egg, home, cashText, goldText;
    game->GetEggDescText(1, egg);
    game->GetHabitatDescText(habitat.id, home);
    game->GetCashShopDescText(cash.id, cashText);
    game->GetGoldShopDescText(gold.id, goldText);
    const struct {
        std::int32_t kind;
        std::function<bool()> add;
        std::u16string comment;
    } cases[] = {
        {cDisplayStand::kKindEggs,
         [&] {
             return stand->AddEggRow(EggSellInfo{300, 0, 1, 0}, 0, 0);
         },
         egg},
        {cDisplayStand::kKindHabitats, [&] { return stand->AddHabitatRow(habitat, 0, 0); }, home},
        {cDisplayStand::kKindShop, [&] { return stand->AddCashShopRow(cash, 0, 0); }, cashText},
        {cDisplayStand::kKindShop, [&] { return stand->AddGoldShopRow(gold, 1, 0); }, goldText},
        {cDisplayStand::kKindShop, [&] { return stand->AddGoldShopRow(gold, 2, 0); }, u""},
    };
    for (const auto& c : cases) {
        stand->ClearCells();
        stand->SetStandKind(c.kind);
        ASSERT_TRUE(c.add());
        ClickRow(0);
        EXPECT_EQ(stand->LastComment(), c.comment) << "kind " << c.kind;
    }
}

TEST_F(DisplayStandTest, TheShopKeeperCommentsInHerBubble)
{
    TestKit::RecordingPortraits portraits;
    player.SetPortraitHost(&portraits);
    const std::uint32_t keeper = 2;
    ASSERT_LT(keeper, player.GetPortraitCount());
    ASSERT_TRUE(player.ShowCharacter(keeper));
    MakeStand(false);
    ASSERT_TRUE(stand->AddItem(Entry(216, 1, 0, 0)));
    ASSERT_TRUE(stand->AddItem(Entry(101, 1, 0, 1)));
    std::u16string tonic, herb;
    cGameManager* game = cSingleTone<cGameManager>::GetInstance();
    game->GetItemDescText(216, false, true, tonic);
    game->GetItemDescText(101, false, true, herb);
    ASSERT_FALSE(tonic.empty());

    // Without the comment flag the keeper keeps quiet.
    stand->SetPortraitIndex(std::int32_t(keeper));
    ClickRow(0);
    EXPECT_TRUE(portraits.portraits[keeper].line.empty());
    stand->SetComment(true);
    ClickRow(1);
    EXPECT_EQ(portraits.portraits[keeper].line, herb);
    ClickRow(0);
    EXPECT_EQ(portraits.portraits[keeper].line, tonic);
    // A keeper outside the portrait list, or one not made, changes no bubble.
    int row = 1;
    for (std::int32_t index : {std::int32_t(player.GetPortraitCount()), 999, -1, 3}) {
        stand->SetPortraitIndex(index);
        ClickRow(row);
        EXPECT_EQ(stand->LastComment(), row == 1 ? herb : tonic) << index;
        EXPECT_EQ(portraits.portraits[keeper].line, tonic) << index;
        EXPECT_FALSE(portraits.Exists(3));
        row = 1 - row;
    }
    player.SetPortraitHost(nullptr);
}

TEST_F(DisplayStandTest, FiltersDecideWhichRowsCanBeChosen)
{
    MakeStand(true);
    GiveInventory({Entry(1, 1, 0, 0, 3), Entry(5, 1, 0, 1, 10), Entry(216, 1, 0, 2), Entry(173, 1, 0, 3)});
    ASSERT_TRUE(FillInventoryStand(player, *stand));
    const auto enabled = [&] {
        std::vector<bool> out;
        for (const StandCell& cell : stand->Cells()) {
            out.push_back(cell.control->IsEnable());
        }
        return out;
    };
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true, true}));
    ASSERT_TRUE(stand->SetItemFilter(0x1));
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, false, false}));
    ASSERT_TRUE(stand->SetItemFilter(0xFFFFFFFFu));
    EXPECT_TRUE(stand->IsItemSelectable(173, 0, 3));
    // Enhancement: only enhancement items below their top level, whatever the
    // mask: the staff at 3 of 10, not the sword at its top (10) nor the
    // whetstone at its top level (0).
    ASSERT_TRUE(stand->ApplyEnhancementFilter());
    EXPECT_EQ(enabled(), (std::vector<bool>{true, false, false, false}));
    EXPECT_TRUE(stand->IsItemSelectable(1, 0, 0));
    EXPECT_FALSE(stand->IsItemSelectable(173, 0, 3));
    // Outside the inventory no level is held: the whetstone can be chosen, the tonic never.
    ASSERT_TRUE(stand->SetInventoryMode(false));
    EXPECT_TRUE(stand->IsItemSelectable(173, 0, 3));
    EXPECT_FALSE(stand->IsItemSelectable(216, 0, 2));
    EXPECT_FALSE(stand->IsItemSelectable(4242, 0, 0));
}

TEST_F(DisplayStandTest, InventoryRowsMarkWornAndDyedCostumes)
{
    // The assistant wears the tunic at page 0, position 1.
    cCharacterBody body;
    body.SetDataSources(cSingleTone<cGameManager>::GetInstance(), &player);
    GiveInventory({Entry(14, 1, 0, 0, 0, 0xFF3F5584u), Entry(14, 1, 0, 1, 0, 0xFFE06090u), Entry(101, 4, 0, 2)});
    ASSERT_TRUE(body.LoadBody(&renderer, u"ResourceFiles/Character/Common/assistant_body.lsf", 1));
    ASSERT_TRUE(body.Equip(1, 14, 0, 1, false));
    MakeStand(true);
    stand->SetAssistantBody(&body);
    ASSERT_TRUE(FillInventoryStand(player, *stand));
    const auto layer = [&](int row, std::int32_t id) {
        const cImageBox* icon = stand->RowIcon(row);
        return icon->FindLayer(id);
    };
    const struct {
        int row;
        bool worn;
        std::uint32_t dye; // 0: no dye mark
    } cases[] = {{0, false, 0xFF3F5584u}, {1, true, 0xFFE06090u}, {2, false, 0}};
    for (const auto& c : cases) {
        const StandCell& cell = stand->Cells()[std::size_t(c.row)];
        ASSERT_NE(cell.equipLayer, 0) << c.row;
        ASSERT_NE(layer(c.row, cell.equipLayer), nullptr);
        EXPECT_EQ(layer(c.row, cell.equipLayer)->visible, c.worn) << c.row;
        if (c.dye == 0) {
            EXPECT_EQ(cell.colorLayer, 0) << c.row;
        } else {
            ASSERT_NE(layer(c.row, cell.colorLayer), nullptr) << c.row;
            EXPECT_EQ(layer(c.row, cell.colorLayer)->color, c.dye) << c.row;
            EXPECT_TRUE(layer(c.row, cell.colorLayer)->visible);
        }
    }
    // Outside the inventory nothing is marked worn.
    stand->ClearCells();
    ASSERT_TRUE(stand->SetInventoryMode(false));
    ASSERT_TRUE(stand->AddItem(Entry(14, 1, 0, 1)));
    EXPECT_EQ(stand->Cells()[0].equipLayer, 0);
}

} // namespace
} // namespace Lumra::StandTest
