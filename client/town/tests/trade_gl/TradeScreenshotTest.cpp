// The trade dialog drawn by the GL renderer off-screen in English and
// Japanese: browsing the wares and the bag, and the quantity step of a
// purchase and of a sale, written to PNG beside the game directory.

#include "client/core/tests/LobbyFixture.h"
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

namespace Lumra::TradeTest {
namespace {

using LobbyTest::Text;

constexpr std::uint32_t kWidth = 1280;
constexpr std::uint32_t kHeight = 960;

class TradeScreenshotTest : public LobbyTest::LobbyRoadTest, public ::testing::WithParamInterface<int> {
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
        LogicalScreenSize() = {kWidth, kHeight};
        LobbyRoadTest::SetUp();
        std::filesystem::create_directory_symlink(std::filesystem::path(WYRM_GAME_DIR) / "img", "img");
        cGameManager* game = cSingleTone<cGameManager>::GetInstance();
        ASSERT_TRUE(game->SaveConfig(std::uint8_t(GetParam()), 10, 10));
        ASSERT_TRUE(game->Init());
        ASSERT_EQ(game->m_languageId, std::uint32_t(GetParam()));
        window.Create(kWidth, kHeight);
        manager->SetPlatform(&window, nullptr);
        RegisterAssistantMenu(manager->Factory());
        manager->Factory().Register(kStateWeaponShop, []() -> cGameState* { return new cTradeShop; });
        std::filesystem::create_directories(WYRM_GAME_DIR "/../screens");
    }
    void TearDown() override
    {
        if (gl == nullptr) {
            return;
        }
        LobbyRoadTest::TearDown();
        gl.reset();
        LogicalScreenSize() = {};
    }

    void Frame(std::vector<WindowEvent> events = {})
    {
        window.QueueFrame(std::move(events));
        window.Pump();
        clock.now += 20;
        GetClientSocket()->Update();
        manager->Update();
        session->Update();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    template <typename Box> void Click(const Box& box)
    {
        const std::int32_t x = box.GetX() + std::int32_t(box.GetWidth()) / 2;
        const std::int32_t y = box.GetY() + std::int32_t(box.GetHeight()) / 2;
        Frame({WindowEvent::Move(x, y)});
        Frame({WindowEvent::Down(0, x, y)});
        Frame({WindowEvent::Up(0, x, y)});
    }
    void ClickRow(cScrollDS& list, std::uint32_t itemId)
    {
        for (const StandCell& cell : list.Cells()) {
            if (cell.slot.item_id == itemId) {
                // A row lies inside the list's window: its position is the list's own.
                const std::int32_t x =
                    list.List().GetX() + cell.control->GetX() + std::int32_t(cell.control->GetWidth()) / 2;
                const std::int32_t y =
                    list.List().GetY() + cell.control->GetY() + std::int32_t(cell.control->GetHeight()) / 2;
                Frame({WindowEvent::Move(x, y)});
                Frame({WindowEvent::Down(0, x, y)});
                Frame({WindowEvent::Up(0, x, y)});
                return;
            }
        }
        FAIL() << "no row holds item " << itemId;
    }

    std::vector<std::uint32_t> Shoot(const std::string& name)
    {
        // As the application draws a frame: the windows' own contents
        // (the scroll lists) first, then the screen and the UI queue.
        cUIManager& ui = *cSingleTone<cUIManager>::GetInstance();
        gl->SetClearColor(0, 0, 0, 0xff);
        EXPECT_TRUE(gl->BeginFrame());
        EXPECT_TRUE(ui.RenderWindows());
        EXPECT_TRUE(manager->Render());
        EXPECT_TRUE(ui.Render());
        ArgbImage shot;
        shot.width = kWidth;
        shot.height = kHeight;
        EXPECT_TRUE(TestKit::ReadCurrentTarget(*gl, kWidth, kHeight, shot.pixels));
        gl->EndFrame();
        const std::string language = GetParam() == 3 ? "ja" : "en";
        EXPECT_TRUE(WritePngFile(std::string(WYRM_GAME_DIR "/../screens/") + name + "_" + language + ".png", shot));
        return shot.pixels;
    }

    cRecordingMessageBox messages;
    std::unique_ptr<cGLRenderer> gl;
    cHeadlessAPI window;
};

// How many pixels inside a rectangle are not nearly black.
std::size_t Lit(const std::vector<std::uint32_t>& shot, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h)
{
    std::size_t count = 0;
    for (std::int32_t row = y; row < y + h; ++row) {
        for (std::int32_t column = x; column < x + w; ++column) {
            const std::uint32_t p = shot[std::size_t(row) * kWidth + std::size_t(column)];
            count += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 120 ? 1 : 0;
        }
    }
    return count;
}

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

INSTANTIATE_TEST_SUITE_P(Languages, TradeScreenshotTest, ::testing::Values(2, 3),
                         [](const auto& info) { return info.param == 3 ? "Japanese" : "English"; });

} // namespace
} // namespace Lumra::TradeTest
