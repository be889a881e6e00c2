// The friend list and the profiles drawn by the GL renderer off-screen in
// English and Japanese, written to PNG beside the game directory for looking at.

#include "client/social/tests/friends/FriendFixture.h"
#include "client/pets/Pet.h"
#include "client/social/CashShopDialog.h"
#include "ui/AlarmButton.h"
#include "graphics/SkelAnimSkin.h"
#include "graphics/PngFile.h"
#include "graphics/RenderTarget.h"
#include "graphics/gl/GlObjects.h"
#include "graphics/gl/GlRenderer.h"
#include "graphics/gl/HiddenGlWindow.h"
#include "graphics/gltestkit/HiddenGlSurface.h"
#include "platform/RecordingMessageBox.h"

#include <gtest/gtest.h>

namespace Lumra::FriendTest {
namespace {

constexpr std::uint32_t kWidth = 1280;
constexpr std::uint32_t kHeight = 960;

class FriendScreenshotTest : public FriendRoadTest, public ::testing::WithParamInterface<int> {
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
        FriendRoadTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        cGameManager* game = cSingleTone<cGameManager>::GetInstance();
        ASSERT_TRUE(game->SaveConfig(std::uint8_t(GetParam()), 10, 10));
        ASSERT_TRUE(game->Init());
        ASSERT_EQ(game->m_languageId, std::uint32_t(GetParam()));
        manager->ApplyMessageBoxLanguage();
        window.Create(kWidth, kHeight);
        std::filesystem::create_directories(WYRM_GAME_DIR "/../screens");
    }
    void TearDown() override
    {
        if (gl == nullptr) {
            return;
        }
        FriendRoadTest::TearDown();
        gl.reset();
    }

    void Shoot(const std::string& name)
    {
        cUIManager& ui = *cSingleTone<cUIManager>::GetInstance();
        EXPECT_TRUE(ui.RenderWindows());
        gl->SetClearColor(0, 0, 0, 0xff);
        EXPECT_TRUE(gl->BeginFrame());
        EXPECT_TRUE(manager->Render());
        EXPECT_TRUE(ui.Render());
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
};

TEST_P(FriendScreenshotTest, FriendListAndProfiles)
{
    // Bea is a friend; Cato waits for an answer.
    const std::uint32_t cato = MakeKeeper(u"cato", u"Cato");
    LogIn(u"wren");
    FriendInfo r = Relation(account, bea);
    ASSERT_TRUE(DB::SetInviteFriend(r));
    ASSERT_TRUE(DB::SetFriends(Relation(bea, account)));
    InviteInDb(cato, account);
    Exec("update pc_info set self_introduction = 'Hatchlings welcome!' where user_id = " + std::to_string(bea));
    OpenFriends();
    cFriendDialog& dialog = *Dialog();
    ASSERT_EQ(dialog.Rows(0).size(), 1u);
    Frames(2);
    Shoot("friend_list");
    ChooseTab(1);
    Shoot("friend_requests");
    ChooseTab(2);
    Shoot("friend_invite");

    // Bea's profile.
    ChooseTab(0);
    cButton& row = *dialog.Rows(0)[0].button;
    const std::int32_t x = dialog.List(0).GetX() + row.GetX() + 188;
    const std::int32_t y = dialog.List(0).GetY() + row.GetY() + std::int32_t(row.GetHeight()) / 2;
    Frame({WindowEvent::Move(x, y), WindowEvent::Down(0, x, y)});
    Frame({WindowEvent::Up(0, x, y)});
    Settle();
    ASSERT_EQ(dialog.GetMode(), cFriendDialog::kProfile);
    Frames(3);
    // Bea's first dragon leads her deck.
    EXPECT_EQ(dialog.Profile().Record().has_leader, 1);
    ASSERT_NE(dialog.Profile().Pet(), nullptr);
    EXPECT_TRUE(dialog.Profile().Pet()->Skin().IsVisible());
    Shoot("friend_profile");

    // The own profile with its introduction being rewritten.
    Click(dialog.Profile().CloseButton());
    Frames(2);
    ASSERT_EQ(dialog.GetMode(), cFriendDialog::kIdle);
    Click(dialog.ProfileButton());
    Settle();
    Click(dialog.Profile().EditButton());
    dialog.Profile().EditField().ClearText();
    dialog.Profile().EditField().InsertText(u"Ember's hatchery");
    Frames(2);
    Shoot("friend_own_profile");
}

TEST_P(FriendScreenshotTest, CashShop)
{
    manager->SetCashShopMaker(&cCashShopDialog::Make);
    EnterGame();
    Click(*manager->QuickDialog()->GoldButton());
    auto* shop = dynamic_cast<cCashShopDialog*>(manager->QuickDialog()->QuestDialog());
    ASSERT_NE(shop, nullptr);
    Frames(2);
    Shoot("cash_shop");
    Click(shop->Tab(1));
    Frames(2);
    Shoot("cash_shop_gold");
    manager->SetCashShopMaker(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Languages, FriendScreenshotTest, ::testing::Values(2, 3),
                         [](const auto& info) { return info.param == 3 ? "Japanese" : "English"; });

} // namespace
} // namespace Lumra::FriendTest
