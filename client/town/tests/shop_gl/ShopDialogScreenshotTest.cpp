// The enhancement window and the jewel setting dialog drawn by the GL
// renderer off-screen in English and Japanese, written to PNG beside the
// game directory for looking at.

#include "client/core/MessagePrompt.h"
#include "client/town/tests/ShopDialogFixture.h"
#include "graphics/PngFile.h"
#include "graphics/RenderTarget.h"
#include "graphics/gl/GlObjects.h"
#include "graphics/gl/GlRenderer.h"
#include "graphics/gl/HiddenGlWindow.h"
#include "graphics/gltestkit/HiddenGlSurface.h"
#include "platform/RecordingMessageBox.h"

namespace Lumra::ShopDialogTest {
namespace {

constexpr std::uint32_t kWidth = 1280;
constexpr std::uint32_t kHeight = 960;

class ShopDialogScreenshotTest : public LobbyTest::LobbyRoadTest, public ::testing::WithParamInterface<int> {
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
        cGameManager* game = cSingleTone<cGameManager>::GetInstance();
        ASSERT_TRUE(game->SaveConfig(std::uint8_t(GetParam()), 10, 10));
        ASSERT_TRUE(game->Init());
        window.Create(kWidth, kHeight);
        manager->SetPlatform(&window, nullptr);
        manager->Factory().Register(kStateAssistantMenu, &cDialogShop::Make);
        std::filesystem::create_directories(WYRM_GAME_DIR "/../screens");
        MakeCharacter(u"Ember");
        EnterLobby();
        RunUntil(kStateAssistantMenu);
        ASSERT_NE(Shop(), nullptr);
        EmptyBag();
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

    cDialogShop* Shop() const { return dynamic_cast<cDialogShop*>(manager->CurrentState()); }

    void Give(std::uint32_t itemId, std::uint16_t count = 1, std::uint16_t level = 0)
    {
        ASSERT_TRUE(session->GetUser()->PushItem(InvenSlot{itemId, level, count, 0xFFFFFFFFu, 0, 0}));
        PlayerInfo info = player.GetPlayerInfo();
        info.inventory = session->GetUser()->GetPlayerInfo().inventory;
        player.ApplyPlayerInfo(info);
    }
    void Frame(std::vector<WindowEvent> events = {}, std::uint32_t ms = 20)
    {
        window.QueueFrame(std::move(events));
        window.Pump();
        clock.now += ms;
        GetClientSocket()->Update();
        manager->Update();
        session->Update();
    }
    template <typename Box> void Click(const Box& box)
    {
        const std::int32_t x = box.GetX() + std::int32_t(box.GetWidth()) / 2;
        const std::int32_t y = box.GetY() + std::int32_t(box.GetHeight()) / 2;
        Frame({WindowEvent::Move(x, y)});
        Frame({WindowEvent::Down(0, x, y)});
        Frame({WindowEvent::Up(0, x, y)});
    }
    // A list row's place on the screen: rows lie in the list's own window.
    struct RowSpot {
        std::int32_t x = 0, y = 0;
        std::uint32_t width = 0, height = 0;
        std::int32_t GetX() const { return x; }
        std::int32_t GetY() const { return y; }
        std::uint32_t GetWidth() const { return width; }
        std::uint32_t GetHeight() const { return height; }
    };
    void ClickFace(const cInstallButton& button)
    {
        const std::int32_t x = button.GetFaceX() + std::int32_t(button.GetFaceWidth()) / 2;
        const std::int32_t y = button.GetFaceY() + std::int32_t(button.GetFaceHeight()) / 2;
        Frame({WindowEvent::Move(x, y)});
        Frame({WindowEvent::Down(0, x, y)});
        Frame({WindowEvent::Up(0, x, y)});
    }
    static RowSpot Spot(cScrollDS& list, std::uint32_t itemId)
    {
        for (const StandCell& cell : list.Cells()) {
            if (cell.slot.item_id == itemId && cell.control != nullptr) {
                const cButton& row = *cell.control;
                return {list.List().GetX() + row.GetX(), list.List().GetY() + row.GetY(), row.GetWidth(),
                        row.GetHeight()};
            }
        }
        ADD_FAILURE() << "no row for item " << itemId;
        return {};
    }
    // The new keeper's starting bag emptied: the shown items are the test's.
    void EmptyBag()
    {
        cBrisaleUser* user = session->GetUser();
        const std::vector<InvenSlot> bag = user->GetPlayerInfo().inventory;
        for (const InvenSlot& slot : bag) {
            if (slot.item_id != 0) {
                ASSERT_TRUE(user->PopItem(slot.item_id, slot.count, slot.slot_idx, slot.inven_idx));
            }
        }
    }

    void Shoot(const std::string& name)
    {
        gl->SetClearColor(0x6a, 0x9a, 0x4c, 0xff);
        EXPECT_TRUE(gl->BeginFrame());
        // The lists draw their rows into their own windows first.
        EXPECT_TRUE(cSingleTone<cUIManager>::GetInstance()->RenderWindows());
        EXPECT_TRUE(manager->Render());
        EXPECT_TRUE(cSingleTone<cUIManager>::GetInstance()->Render());
        ArgbImage shot;
        shot.width = kWidth;
        shot.height = kHeight;
        EXPECT_TRUE(TestKit::ReadCurrentTarget(*gl, kWidth, kHeight, shot.pixels));
        gl->EndFrame();
        const std::string language = GetParam() == 3 ? "ja" : "en";
        EXPECT_TRUE(WritePngFile(std::string(WYRM_GAME_DIR "/../screens/") + name + "_" + language + ".png", shot));
    }

    cRecordingMessageBox messages;
    std::unique_ptr<cGLRenderer> gl;
    cHeadlessAPI window;
};

TEST_P(ShopDialogScreenshotTest, EnhancementPreviewAndBar)
{
    Give(1, 1, 3);
    Give(173, 9);
    Give(5);
    Give(14);
    Give(186);
    ASSERT_TRUE(Shop()->OpenEnhancement());
    Frame();
    const RowSpot staff = Spot(Shop()->enhancement.InventoryList(), 1);
    Click(staff);
    Click(staff);
    ASSERT_TRUE(Shop()->enhancement.EnhanceButton().IsEnable());
    Shoot("enhancement_preview");
    Click(Shop()->enhancement.EnhanceButton());
    GetVirtualNetwork()->ClientToServer().clear();
    Frame({}, 1500);
    Shoot("enhancement_progress");
}

TEST_P(ShopDialogScreenshotTest, JewelSlotsAndTheJewelList)
{
    Give(10);
    Give(186);
    Give(188);
    Give(187);
    Give(1);
    ASSERT_TRUE(Shop()->OpenJewels());
    Frame();
    cJewelrySetting& dialog = Shop()->jewels;
    Click(Spot(dialog.ItemList(), 10));
    // One garnet set into the glaive's first slot.
    ClickFace(*dialog.Row(0).button);
    const RowSpot garnet = Spot(dialog.JewelList(), 186);
    Click(garnet);
    Click(garnet);
    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    ASSERT_TRUE(dialog.Row(0).filled);
    Shoot("jewel_setting_slots");
    ClickFace(*dialog.Row(1).button);
    ASSERT_EQ(dialog.GetMode(), cJewelrySetting::kModeChooseJewel);
    Shoot("jewel_setting_choose");
}

INSTANTIATE_TEST_SUITE_P(Languages, ShopDialogScreenshotTest, ::testing::Values(2, 3),
                         [](const auto& info) { return info.param == 3 ? "Japanese" : "English"; });

} // namespace
} // namespace Lumra::ShopDialogTest
