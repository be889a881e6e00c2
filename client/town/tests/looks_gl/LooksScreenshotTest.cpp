// The dye rooms, the hairstyle room and the property room with the assistant
// on them, drawn by the GL renderer off-screen in English and Japanese and
// written to PNG beside the game directory for looking at.

#include "client/core/MessagePrompt.h"
#include "client/core/QuickDialog.h"
#include "client/core/tests/GlScreenshotFixture.h"
#include "client/core/tests/LobbyFixture.h"
#include "client/town/tests/ShootingPresenter.h"
#include "client/social/CharacterPortraits.h"
#include "client/town/AssistantMenu.h"
#include "client/town/ChangingHairstyle.h"
#include "client/town/DyeingTheRoom.h"
#include "client/town/PropertyRoom.h"
#include "graphics/PngFile.h"
#include "graphics/RenderTarget.h"
#include "graphics/gl/GlObjects.h"
#include "graphics/gl/GlRenderer.h"
#include "graphics/gl/HiddenGlWindow.h"
#include "graphics/gltestkit/HiddenGlSurface.h"
#include "platform/HeadlessWindow.h"
#include "platform/RecordingMessageBox.h"
#include "sound/NullSoundDevice.h"
#include "sound/SoundFactory.h"
#include "ui/Button.h"
#include "ui/LoadingBox.h"
#include "ui/MessageBox.h"
#include "ui/ScreenBox.h"
#include "ui/UIManager.h"

#include <cstdlib>
#include <functional>

namespace Lumra::LooksTest {
namespace {

using LobbyTest::Text;

class LooksScreenshotTest : public TestKit::cMenuBarShotTest {
protected:
    LooksScreenshotTest() { screens = {RegisterDyeRooms, RegisterHairstyleRoom, RegisterPropertyRoom}; }

    template <typename Room> Room* Enter(std::int32_t id)
    {
        MakeCharacter(u"Ember");
        EnterLobby();
        RunUntil(kStateAssistantMenu);
        for (int i = 0; i < 5 && boxes.shown.empty(); ++i) {
            Frame();
        }
        EXPECT_TRUE(manager->RequestStateNow(id));
        Frame();
        return dynamic_cast<Room*>(manager->CurrentState());
    }
    void Settle(cScrollSelector& carousel, std::int32_t j)
    {
        const cButton& item = *carousel.Items()[std::size_t(j)];
        const std::int32_t x = item.GetX() + std::int32_t(item.GetWidth()) / 2;
        const std::int32_t y = item.GetY() + std::int32_t(item.GetHeight()) / 2;
        Frame({WindowEvent::Move(x, y), WindowEvent::Down(0, x, y)});
        Frame({WindowEvent::Up(0, x, y)});
        for (int i = 0; i < 80; ++i) {
            Frame();
        }
    }
};

TEST_P(LooksScreenshotTest, CostumeDyeRoomWithAColourOnTheTunic)
{
    auto* room = Enter<cCostumeDyeRoom>(kStateCostumeDyeRoom);
    ASSERT_NE(room, nullptr);
    InvenSlot tunic;
    for (const InvenSlot& slot : player.GetPlayerInfo().inventory) {
        if (slot.item_id == 14) {
            tunic = slot;
        }
    }
    ASSERT_TRUE(room->ChooseItem(tunic));
    Settle(room->Carousel(), 2);
    EXPECT_TRUE(room->IsPreviewApplied());
    Shoot("looks_costume_dye_room");
}

TEST_P(LooksScreenshotTest, HairDyeRoomZoomedIn)
{
    auto* room = Enter<cHairDyeRoom>(kStateHairDyeRoom);
    ASSERT_NE(room, nullptr);
    Settle(room->Carousel(), 1);
    ASSERT_TRUE(room->SetZoom(1.3f, false));
    Shoot("looks_hair_dye_room");
}

TEST_P(LooksScreenshotTest, HairstyleRoomPreviewingAStyle)
{
    auto* room = Enter<cChangingHairstyle>(kStateHairstyle);
    ASSERT_NE(room, nullptr);
    Settle(room->Carousel(), 2);
    Shoot("looks_hairstyle_room");
}

TEST_P(LooksScreenshotTest, PropertyRoomWithHerWardrobe)
{
    auto* room = Enter<cPropertyRoom>(kStatePropertyRoom);
    ASSERT_NE(room, nullptr);
    ASSERT_FALSE(room->CarouselMap().empty());
    Shoot("looks_property_room");
}

INSTANTIATE_TEST_SUITE_P(Languages, LooksScreenshotTest, ::testing::Values(2, 3),
                         [](const auto& info) { return info.param == 3 ? "Japanese" : "English"; });

} // namespace
} // namespace Lumra::LooksTest
