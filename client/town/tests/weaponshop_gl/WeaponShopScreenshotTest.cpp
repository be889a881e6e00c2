// The smithy drawn by the GL renderer off-screen in English and Japanese:
// the keeper's greeting with the menu column, the talk panel listing the
// keeper's event, and a talk line of that event; and the hospital's menu and
// wares; the beauty parlor's menu and its making dialog; written to PNG
// beside the game directory.

#include "client/town/BeautyParlor.h"
#include "client/town/tests/WeaponShopFixture.h"
#include "graphics/PngFile.h"
#include "graphics/gl/GlRenderer.h"
#include "graphics/gl/HiddenGlWindow.h"
#include "graphics/gltestkit/HiddenGlSurface.h"
#include "platform/RecordingMessageBox.h"

namespace Lumra::WeaponShopTest {
namespace {

constexpr std::uint32_t kWidth = 1280;
constexpr std::uint32_t kHeight = 960;

class WeaponShopScreenshotTest : public WeaponShopRoadTest, public ::testing::WithParamInterface<int> {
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
        WeaponShopRoadTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        cGameManager* game = cSingleTone<cGameManager>::GetInstance();
        ASSERT_TRUE(game->SaveConfig(std::uint8_t(GetParam()), 10, 10));
        ASSERT_TRUE(game->Init());
        ASSERT_EQ(game->m_languageId, std::uint32_t(GetParam()));
        std::filesystem::create_directories(WYRM_GAME_DIR "/../screens");
    }
    void TearDown() override
    {
        if (gl == nullptr) {
            return;
        }
        WeaponShopRoadTest::TearDown();
        gl.reset();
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
};

// How many pixels inside a rectangle are not nearly black.
std::size_t Lit(const std::vector<std::uint32_t>& shot, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h)
{
    std::size_t count = 0;
    for (std::int32_t row = std::max(y, 0); row < std::min(y + h, std::int32_t(kHeight)); ++row) {
        for (std::int32_t column = std::max(x, 0); column < std::min(x + w, std::int32_t(kWidth)); ++column) {
            const std::uint32_t p = shot[std::size_t(row) * kWidth + std::size_t(column)];
            count += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 120 ? 1 : 0;
        }
    }
    return count;
}

TEST_P(WeaponShopScreenshotTest, MenuTalkPanelAndTalkLine)
{
    EnterShop();
    ASSERT_FALSE(HasFatalFailure());
    cWeaponShop& shop = *Shop();
    // Until the greeting has typed out.
    for (int i = 0; i < 200 && !Portrait(cWeaponShop::kNpc)->UpperBubble().IsTypingDone(); ++i) {
        Frame();
    }
    Frames(20);
    const std::vector<std::uint32_t> menu = Shoot("weapon_shop_menu");
    for (std::size_t i = 0; i < shop.GetMenuButtonCount(); ++i) {
        const cButton& button = shop.MenuButton(i);
        EXPECT_GT(
            Lit(menu, button.GetX(), button.GetY(), std::int32_t(button.GetWidth()), std::int32_t(button.GetHeight())),
            std::size_t(button.GetWidth() * button.GetHeight() / 2))
            << i;
    }
    const cCharacter& keeper = *Portrait(cWeaponShop::kNpc);
    EXPECT_GT(Lit(menu, keeper.GetX(), keeper.GetY() + 200, keeper.GetWidth(), 200), std::size_t(2000));

    Click(shop.MenuButton(cWeaponShop::kButtonTalk));
    AwaitList();
    Frames(20);
    const std::vector<std::uint32_t> panel = Shoot("weapon_shop_talk");
    const cImageBox& window = shop.Talk().Window();
    EXPECT_GT(
        Lit(panel, window.GetX(), window.GetY(), std::int32_t(window.GetWidth()), std::int32_t(window.GetHeight())),
        std::size_t(window.GetWidth() * window.GetHeight() / 2));

    ClickEvent(0);
    for (int i = 0; i < 100 && !(Portrait(kSpeakerA) != nullptr && Portrait(kSpeakerA)->TalkBar().IsTypingDone());
         ++i) {
        Frame();
    }
    ASSERT_NE(Portrait(kSpeakerA), nullptr);
    Shoot("weapon_shop_talk_line");
}

TEST_P(WeaponShopScreenshotTest, HospitalMenuAndTrade)
{
    EnterShop(kStateHospital);
    ASSERT_FALSE(HasFatalFailure());
    auto& hospital = *dynamic_cast<cHospital*>(manager->CurrentState());
    Frames(40);
    const std::vector<std::uint32_t> menu = Shoot("hospital_menu");
    cAlarmButton& trade = *manager->ButtonBar()->GetButton(cHospital::kMenuGroup, cHospital::kKeyTrade);
    EXPECT_GT(Lit(menu, trade.GetX(), trade.GetY(), std::int32_t(trade.GetWidth()), std::int32_t(trade.GetHeight())),
              std::size_t(trade.GetWidth() * trade.GetHeight() / 3));
    ClickBar(cHospital::kMenuGroup, cHospital::kKeyTrade);
    ASSERT_EQ(hospital.GetMode(), cHospital::kModeTrade);
    Frames(20);
    Shoot("hospital_trade");
}

TEST_P(WeaponShopScreenshotTest, BeautyParlorMenuAndMaking)
{
    RegisterBeautyParlor(manager->Factory());
    EnterShop(kStateBeautyParlor);
    ASSERT_FALSE(HasFatalFailure());
    auto& parlor = *dynamic_cast<cBeautyParlor*>(manager->CurrentState());
    Frames(40);
    const std::vector<std::uint32_t> menu = Shoot("beauty_parlor_menu");
    for (std::int32_t key = cBeautyParlor::kKeyHairstyle; key <= cBeautyParlor::kKeyExit; ++key) {
        cAlarmButton& button = *manager->ButtonBar()->GetButton(cBeautyParlor::kMenuGroup, key);
        EXPECT_GT(
            Lit(menu, button.GetX(), button.GetY(), std::int32_t(button.GetWidth()), std::int32_t(button.GetHeight())),
            std::size_t(button.GetWidth() * button.GetHeight() / 3))
            << key;
        // The dye captions are long: in Japanese their letters are narrower.
        const bool narrow =
            GetParam() == 3 && (key == cBeautyParlor::kKeyHairDye || key == cBeautyParlor::kKeyCostumeDye);
        std::int32_t w = 0, h = 0;
        ASSERT_TRUE(button.GetCharScale(w, h)) << key;
        EXPECT_EQ(w, narrow ? 54 : 64) << key;
        EXPECT_EQ(h, 64) << key;
    }
    ClickBar(cBeautyParlor::kMenuGroup, cBeautyParlor::kKeyMaking);
    ASSERT_EQ(parlor.GetMode(), cBeautyParlor::kModeMaking);
    Frames(20);
    Shoot("beauty_parlor_making");
}

INSTANTIATE_TEST_SUITE_P(Languages, WeaponShopScreenshotTest, ::testing::Values(2, 3),
                         [](const auto& info) { return info.param == 3 ? "Japanese" : "English"; });

} // namespace
} // namespace Lumra::WeaponShopTest
