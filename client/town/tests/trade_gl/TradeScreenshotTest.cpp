// The trade dialog drawn by the GL renderer off-screen in English and
// Japanese: browsing the wares and the bag, and the quantity step of a
// purchase and of a sale, written to PNG beside the game directory.

#include "client/testkit/gl/GlScreenshotFixture.h"
#include "client/testkit/gl/StandRowChecks.h"
#include "client/town/tests/ShopShotFixture.h"
#include "client/testkit/LobbyFixture.h"
#include "client/social/ScrollDS.h"
#include "client/town/AssistantMenu.h"
#include "client/town/tests/trade/TradeShop.h"
#include "graphics/Freetype2.h"
#include "graphics/PngFile.h"
#include "graphics/gl/GlRenderer.h"
#include "graphics/gl/HiddenGlWindow.h"
#include "graphics/gltestkit/HiddenGlSurface.h"
#include "platform/HeadlessWindow.h"
#include "platform/RecordingMessageBox.h"
#include "ui/AlarmButton.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenBox.h"
#include "ui/SpinControl.h"
#include "client/testkit/gl/LanguageName.h"

namespace Lumra::TradeTest {
namespace {

using LobbyTest::Text;

class TradeScreenshotTest : public TownShotTest::cShopShotTest {
protected:
    void SetUp() override
    {
        if (!SetUpShopShot()) {
            return;
        }
        LinkBoneImages();
        RegisterAssistantMenu(manager->Factory());
        manager->Factory().Register(kStateWeaponShop, []() -> cGameState* { return new cTradeShop; });
    }

    void ClickRow(cScrollDS& list, std::uint32_t itemId)
    {
        for (const StandCell& cell : list.Cells()) {
            if (cell.slot.item_id == itemId) {
                Click(TestKit::Spot(list.List(), *cell.control));
                return;
            }
        }
        FAIL() << "no row holds item " << itemId;
    }
};

using TestKit::Lit;

TEST_P(TradeScreenshotTest, BrowsingBuyingAndSelling)
{
    MakeCharacter(u"Ember");
    EnterLobby();
    RunUntil(kStateAssistantMenu);
    manager->RequestState(kStateWeaponShop);
    RunUntil(kStateWeaponShop);
    auto* shop = dynamic_cast<cTradeShop*>(manager->CurrentState());
    ASSERT_NE(shop, nullptr);
    shop->OpenTrade();
    Frames(20);
    cTradeDialog& dialog = shop->dialog;

    const std::vector<std::uint32_t> browse = Shoot("trade_browse");
    cScrollDS& wares = dialog.ShopList();
    cScrollDS& bag = dialog.InventoryList();
    TestKit::ExpectStandRowsRead(wares, lastTexts, browse, TestKit::kShotWidth, "trade_browse, wares", false);
    TestKit::ExpectStandRowsRead(bag, lastTexts, browse, TestKit::kShotWidth, "trade_browse, bag", false);
    EXPECT_GT(Lit(browse, wares.GetX(), wares.GetY(), wares.GetWidth(), wares.GetHeight()),
              std::size_t(wares.GetWidth() * wares.GetHeight() / 2));
    EXPECT_GT(Lit(browse, bag.GetX(), bag.GetY(), bag.GetWidth(), bag.GetHeight()),
              std::size_t(bag.GetWidth() * bag.GetHeight() / 2));

    // A purchase of three whetstones: the screen dims behind the window.
    ClickRow(wares, 173);
    ASSERT_EQ(dialog.GetMode(), cTradeDialog::kModeBuyQuantity);
    Click(dialog.QuantityBox().IncreaseButton());
    Click(dialog.QuantityBox().IncreaseButton());
    Frames(20);
    const std::vector<std::uint32_t> buy = Shoot("trade_buy_quantity");
    const cStaticText& window = dialog.Window();
    EXPECT_GT(Lit(buy, window.GetX(), window.GetY(), std::int32_t(window.GetWidth()), std::int32_t(window.GetHeight())),
              std::size_t(window.GetWidth() * window.GetHeight() / 2));
    EXPECT_LT(Lit(buy, wares.GetX(), wares.GetY(), 60, 60), Lit(browse, wares.GetX(), wares.GetY(), 60, 60))
        << "the wares lie under the dim overlay";

    // Back, and a sale from the bag.
    Click(*manager->ButtonBar()->GetButton(cTradeDialog::kGroupBuy, cTradeDialog::kKeyCancel));
    ASSERT_EQ(dialog.GetMode(), cTradeDialog::kModeBrowse);
    ClickRow(bag, 209);
    ASSERT_EQ(dialog.GetMode(), cTradeDialog::kModeSellQuantity);
    Frames(20);
    Shoot("trade_sell_quantity");

    // The sale is confirmed by a button that says so, on one line inside its tab.
    EXPECT_EQ(std::u16string(Text(316)), GetParam() == 3 ? u"売却" : u"Sell");
    const cAlarmButton& sell = *manager->ButtonBar()->GetButton(cTradeDialog::kGroupSell, cTradeDialog::kKeyConfirm);
    const cFreetype2& label = *sell.GetFont();
    const float s = float(sell.GetWidth()) / 96.0f;
    EXPECT_GT(label.GetDrawnRight() - label.GetDrawnLeft(), 10) << "the label is drawn";
    EXPECT_GE(label.GetDrawnLeft(), std::int32_t(6 * s));
    EXPECT_LE(label.GetDrawnRight(), std::int32_t(90 * s));
    EXPECT_GE(label.GetDrawnTop(), std::int32_t(58 * s));
    EXPECT_LE(label.GetDrawnBottom(), std::int32_t(92 * s));
}

INSTANTIATE_TEST_SUITE_P(Languages, TradeScreenshotTest, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra::TradeTest
