// The making dialog drawn by the GL renderer off-screen in English and
// Japanese: the recipe page with a recipe chosen, the quantity window, and
// the running orders; written to PNG beside the game directory for looking at.

#include "client/testkit/gl/GlScreenshotFixture.h"
#include "client/testkit/gl/StandRowChecks.h"
#include "client/town/tests/ShopShotFixture.h"
#include "client/town/tests/MakingFixture.h"
#include "graphics/PngFile.h"
#include "graphics/RenderTarget.h"
#include "graphics/gl/GlObjects.h"
#include "graphics/gl/GlRenderer.h"
#include "graphics/gl/HiddenGlWindow.h"
#include "graphics/gltestkit/HiddenGlSurface.h"
#include "platform/RecordingMessageBox.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenBox.h"
#include "client/testkit/gl/LanguageName.h"

namespace Lumra::MakingTest {
namespace {

class MakingDialogScreenshotTest : public TownShotTest::cShopShotTest {
protected:
    void SetUp() override
    {
        if (!SetUpShopShot()) {
            return;
        }
        // The portraits and the server's timers run each frame, as in the application.
        steps.player = true;
        steps.userManager = true;
        background = {0x40, 0x50, 0x60};
        manager->Factory().Register(kStateAssistantMenu, &StateTest::cJournalState<4>::Make);
        manager->Factory().Register(kStateWeaponShop, &cWorkshopState::Make);
        cWorkshopState::kind = 1;
        MakeCharacter(u"Ember");
    }

    void ClickBar(std::int32_t group, std::int32_t key)
    {
        for (int i = 0; i < 40 && manager->ButtonBar()->IsSliding(); ++i) {
            Frame();
        }
        Frame();
        ASSERT_TRUE(LobbyRoadTest::ClickBar(group, key, 0));
    }
    cMakingDialog& Dialog() { return cWorkshopState::current->dialog; }
};

// Pixels inside a rectangle that differ from the clear colour.
std::size_t Drawn(const std::vector<std::uint32_t>& shot, std::int32_t x, std::int32_t y, std::int32_t w,
                  std::int32_t h)
{
    std::size_t count = 0;
    for (std::int32_t row = std::max(y, 0); row < std::min<std::int32_t>(y + h, TestKit::kShotHeight); ++row) {
        for (std::int32_t column = std::max(x, 0); column < std::min<std::int32_t>(x + w, TestKit::kShotWidth);
             ++column) {
            count +=
                (shot[std::size_t(row) * TestKit::kShotWidth + std::size_t(column)] & 0xFFFFFFu) != 0x405060u ? 1 : 0;
        }
    }
    return count;
}

TEST_P(MakingDialogScreenshotTest, RecipesQuantityAndOrders)
{
    // Ore for two swords and gold for all: the sword's recipe can be made.
    PlayerInfo theirs = session->GetUser()->GetPlayerInfo();
    theirs.gold = 5000;
    session->GetUser()->SetPlayerInfo(theirs);
    Exec("update pc_info set gold = 5000 where user_id = " + std::to_string(account));
    ASSERT_TRUE(session->GetUser()->PushItem({kOre, 0, 6, kUndyedColor, 0, 0}));
    EnterLobby();
    RunUntil(kStateAssistantMenu);
    manager->RequestState(kStateWeaponShop);
    RunUntil(kStateWeaponShop);
    ASSERT_NE(cWorkshopState::current, nullptr);
    ClickBar(cMakingDialog::kGroupMain, cMakingDialog::kKeyRecipes);
    ASSERT_EQ(Dialog().GetPage(), cMakingDialog::kPageRecipes);

    std::vector<MakingItemInfo> recipes;
    ASSERT_TRUE(player.GetShopMakingList(1, recipes));
    std::size_t sword = 0;
    while (sword < recipes.size() && recipes[sword].item_id != kSword) {
        ++sword;
    }
    ASSERT_LT(sword, recipes.size());
    cScrollDS& list = Dialog().RecipeList();
    cButton* row = list.Cells()[sword].control;
    ClickAt(list.List().GetX() + row->GetX() + 40, list.List().GetY() + row->GetY() + 20);
    ASSERT_GE(Dialog().GetSelectedRecipe(), 0);
    const auto recipesShot = Shoot("making_recipes");
    // The chosen recipe shows on its plate; every name reads dark on its own.
    TestKit::ExpectStandRowsRead(list, lastTexts, recipesShot, TestKit::kShotWidth, "making_recipes", true);
    TestKit::ExpectStandRowsRead(Dialog().IngredientList(), lastTexts, recipesShot, TestKit::kShotWidth,
                                 "making_recipes, materials", false);
    EXPECT_GT(Drawn(recipesShot, list.GetX(), list.GetY(), list.GetWidth(), list.GetHeight()), 10000u);
    cButton& make = Dialog().MakeButton();
    EXPECT_GT(Drawn(recipesShot, make.GetX(), make.GetY(), make.GetWidth(), make.GetHeight()), 1000u);

    Click(make);
    ASSERT_EQ(Dialog().GetPage(), cMakingDialog::kPageConfirm);
    Click(Dialog().QuantityBox().IncreaseButton());
    for (int i = 0; i < 40 && manager->ButtonBar()->IsSliding(); ++i) {
        Frame();
    }
    const auto confirmShot = Shoot("making_quantity");
    cStaticText& window = Dialog().ConfirmWindow();
    EXPECT_GT(Drawn(confirmShot, window.GetX(), window.GetY(), window.GetWidth(), window.GetHeight()), 1000u);
    // The question stands on the straight part of the window's title ribbon
    // (x 90 to 350 of its picture), in either language.
    {
        const std::vector<std::uint32_t> title = window.GetPixels();
        const auto width = std::int32_t(window.GetTextWidth());
        std::int32_t left = width, right = -1;
        for (std::size_t p = 0; width > 0 && p < title.size(); ++p) {
            const auto x = std::int32_t(p % std::size_t(width));
            if (std::int32_t(p / std::size_t(width)) < 32 && (title[p] >> 24) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        ASSERT_GE(right, 0) << "the question is written";
        EXPECT_GE(left, 90);
        EXPECT_LE(right, 350);
    }
    // The menu bar lies under the dialog's dim layer with the rest of the
    // screen; the button bar below carries the dialog's answers and stays bright.
    const auto light = [](const std::vector<std::uint32_t>& shot, std::int32_t top, std::int32_t bottom) {
        std::uint64_t sum = 0;
        for (std::int32_t y = std::max(top, 0); y < std::min(bottom, std::int32_t(TestKit::kShotHeight)); ++y) {
            for (std::int32_t x = 0; x < std::int32_t(TestKit::kShotWidth); ++x) {
                const std::uint32_t p = shot[std::size_t(y) * TestKit::kShotWidth + std::size_t(x)];
                sum += ((p >> 16) & 0xFFu) + ((p >> 8) & 0xFFu) + (p & 0xFFu);
            }
        }
        return sum;
    };
    const auto barHeight = std::int32_t(manager->GetQuickBarHeight());
    ASSERT_GT(barHeight, 0);
    EXPECT_LT(light(confirmShot, 0, barHeight), light(recipesShot, 0, barHeight) / 2);
    const cButtonBar& bar = *manager->ButtonBar();
    EXPECT_GT(light(confirmShot, bar.GetY(), bar.GetY() + std::int32_t(bar.GetHeight())),
              light(recipesShot, bar.GetY(), bar.GetY() + std::int32_t(bar.GetHeight())) / 2);

    // Two swords ordered; spears ordered long ago finished beside them.
    ClickBar(cMakingDialog::kGroupConfirm, cMakingDialog::kKeyConfirm);
    Frames(3);
    ASSERT_EQ(player.GetItemMakingList().size(), 1u);
    std::vector<ItemMakingState> orders = player.GetItemMakingList();
    ItemMakingState old = orders[0];
    old.item_id = 4;
    old.item_cnt = 12;
    old.making_id = 999;
    orders.insert(orders.begin(), old);
    ASSERT_TRUE(player.SetItemMakingList(orders));
    ASSERT_TRUE(player.SetItemMakingProgress(0, 1.0f));
    Click(Dialog().BackButton());
    ClickBar(cMakingDialog::kGroupMain, cMakingDialog::kKeyProgress);
    ASSERT_EQ(Dialog().GetPage(), cMakingDialog::kPageProgress);
    ASSERT_EQ(Dialog().GetProgressEntryCount(), 2u);
    // The swords a little over half made.
    ASSERT_TRUE(player.SetItemMakingProgress(1, 0.57f));
    Frame();
    const auto ordersShot = Shoot("making_orders");
    cPageList& progress = Dialog().ProgressList();
    EXPECT_GT(Drawn(ordersShot, progress.GetX(), progress.GetY(), progress.GetWidth(), progress.GetHeight()), 10000u);
    EXPECT_EQ(Dialog().ProgressEntryTexts(1).gauge, u"57%");
}

INSTANTIATE_TEST_SUITE_P(Languages, MakingDialogScreenshotTest, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra::MakingTest
