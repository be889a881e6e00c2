// The enhancement window and the jewel setting dialog drawn by the GL
// renderer off-screen in English and Japanese, written to PNG beside the
// game directory for looking at.

#include "client/core/MessagePrompt.h"
#include "client/testkit/gl/GlScreenshotFixture.h"
#include "client/town/tests/ShopShotFixture.h"
#include "client/town/tests/ShopDialogFixture.h"
#include "graphics/PngFile.h"
#include "graphics/RenderTarget.h"
#include "graphics/gl/GlObjects.h"
#include "graphics/gl/GlRenderer.h"
#include "graphics/gl/HiddenGlWindow.h"
#include "graphics/gltestkit/HiddenGlSurface.h"
#include "platform/RecordingMessageBox.h"
#include "client/testkit/gl/LanguageName.h"

namespace Lumra::ShopDialogTest {
namespace {

class ShopDialogScreenshotTest : public TownShotTest::cShopShotTest {
protected:
    void SetUp() override
    {
        if (!SetUpShopShot()) {
            return;
        }
        // The shop's grass shows behind the dialogs.
        background = {0x6a, 0x9a, 0x4c};
        manager->Factory().Register(kStateAssistantMenu, &cDialogShop::Make);
        MakeCharacter(u"Ember");
        EnterLobby();
        RunUntil(kStateAssistantMenu);
        ASSERT_NE(Shop(), nullptr);
        // The new keeper's starting bag emptied: the shown items are the test's.
        EmptyBag(false);
    }

    cDialogShop* Shop() const { return dynamic_cast<cDialogShop*>(manager->CurrentState()); }

    // A list row's place on the screen: rows lie in the list's own window.
    static TestKit::RowSpot Spot(cScrollDS& list, std::uint32_t itemId)
    {
        for (const StandCell& cell : list.Cells()) {
            if (cell.slot.item_id == itemId && cell.control != nullptr) {
                return TestKit::Spot(list.List(), *cell.control);
            }
        }
        ADD_FAILURE() << "no row for item " << itemId;
        return {};
    }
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

INSTANTIATE_TEST_SUITE_P(Languages, ShopDialogScreenshotTest, ::testing::Values(2, 3), TestKit::LanguageName{});

} // namespace
} // namespace Lumra::ShopDialogTest
