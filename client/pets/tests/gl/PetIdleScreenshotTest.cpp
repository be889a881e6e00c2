// The three species of a keeper's herd moving on their own, drawn by the GL
// renderer off-screen: each caught halfway through a reaction (a hop, a flap
// of the wings, a roar) beside one idling, written to PNG for looking at.

#include "client/testkit/TestHost.h"
#include "client/core/Player.h"
#include "client/pets/Pet.h"
#include "client/pets/PetIdleAnimation.h"
#include "framework/GameClock.h"
#include "framework/SingleTone.h"
#include "framework/testkit/TempDir.h"
#include "gamedata/GameManager.h"
#include "graphics/PngFile.h"
#include "graphics/gl/GlRenderer.h"
#include "graphics/gl/HiddenGlWindow.h"
#include "graphics/gltestkit/HiddenGlSurface.h"
#include "platform/RecordingMessageBox.h"
#include "ui/ImageBox.h"
#include "ui/ScreenBox.h"
#include "ui/UIManager.h"
#include "ui/UIShader.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace Lumra {
namespace {

constexpr std::uint32_t kWidth = 1280;
constexpr std::uint32_t kHeight = 480;

// Time stands still unless the test adds to now, so the poses depend on the number of frames
// stepped and not on how fast the machine runs.
struct ShotClock : cClockSource {
    std::uint32_t now = 100000;
    std::uint32_t Now() override { return now; }
};

// The game's objects expect an application; this one never runs.
class cShotApp : public TestKit::cTestHost {};

TEST(PetIdleScreenshot, DragonsMidReaction)
{
    cShotApp app;
    std::string error;
    // The surface is shared and not owned here. A null result skips the test instead of failing
    // it, with the reason taken from error.
    cHiddenGLWindow* surface = TestKit::SharedHiddenGlSurface(kWidth, kHeight, &error);
    if (surface == nullptr) {
        GTEST_SKIP() << "no GL 3.3 core context from SDL's offscreen driver: " << error;
    }
    // The ResourceFiles paths below are relative, so the working directory has to be the game's
    // for as long as anything loads.
    TestKit::cScopedCwd cwd(WYRM_GAME_DIR);
    ShotClock clock;
    SetClockSource(&clock);
    LogicalScreenSize() = {kWidth, kHeight};
    cRecordingMessageBox messages;
    auto gl = std::make_unique<cGLRenderer>(surface, &messages);
    ASSERT_TRUE(gl->Initialize(kWidth, kHeight));
    // The manager is a singleton that outlives this test, while the renderer is a local; it has to
    // let go of the renderer before gl is reset.
    cUIManager& ui = *cSingleTone<cUIManager>::GetInstance();
    ui.SetRenderer(gl.get(), 0);
    PetScriptText().clear();
    {
        // This block ends before the renderer goes, so the background, player and pets built on it
        // are destroyed while it still exists.
        cImageBox background;
        ASSERT_TRUE(background.Create(gl.get(), 1, 1));
        ASSERT_TRUE(background.AddImageFile(u"ResourceFiles/BG/bg00002.lsf"));
        ASSERT_TRUE(background.SetSize(kWidth, kHeight));
        background.SetDepth(-100);

        cPlayer player(cSingleTone<cGameManager>::GetInstance());
        ASSERT_TRUE(player.ResetDragonList(4));
        // Hearthling hopping, Brookfin flapping, Mossback roaring, a Hearthling idling.
        const std::uint16_t types[] = {1, 2, 3, 1};
        // Paired by index with types: entry i is the motion that dragon i plays.
        const std::size_t handles[] = {PetIdleMotion::kHandleReactionA, PetIdleMotion::kHandleReactionB,
                                       PetIdleMotion::kHandleExtraReaction, PetIdleMotion::kHandleIdle};
        std::vector<std::unique_ptr<cPet>> pets;
        for (std::size_t i = 0; i < 4; ++i) {
            DragonInfo& dragon = *player.GetDragons()[i];
            // Set before Init, which is handed this id together with the player that holds the
            // dragon.
            dragon.id = std::uint32_t(100 + i);
            dragon.type = types[i];
            dragon.is_hatching = 1;
            dragon.status.level = 9;
            auto pet = std::make_unique<cPet>();
            pet->SetPlayer(&player);
            ASSERT_TRUE(pet->Init(gl.get(), dragon.id, true, nullptr, 0));
            ASSERT_TRUE(pet->CreateModel(0));
            // Roots stand 320 apart at x = -480, -160, 160 and 480, measured from the middle of
            // the picture; the colour check below relies on the same spacing.
            pet->Skin().SetBonePosition(-480.0f + 320.0f * float(i), 150.0f, u"root");
            PetIdleMotion* motion = AttachIdleMotion(player, *pet);
            ASSERT_NE(motion, nullptr);
            ASSERT_EQ(motion->kind, 2);
            ASSERT_TRUE(motion->Play(handles[i]));
            pets.push_back(std::move(pet));
        }
        // Into each reaction's high point.
        for (int frame = 0; frame < 16; ++frame) {
            // Sixteen steps of 33 move the clock on by 528 in all, and every pet is updated at
            // each step.
            clock.now += 33;
            for (auto& pet : pets) {
                ASSERT_TRUE(pet->Update());
            }
        }
        // The cast is unchecked and relies on the first motion being that of the first pet
        // attached, the one told to hop.
        const auto* hopper = static_cast<const cPetAnimationPlayer*>(player.PetMotions()[0]->model.get());
        EXPECT_EQ(hopper->CurrentSet(), kPetSetHop);
        EXPECT_FALSE(hopper->IsEnded()) << "still mid-hop";

        gl->SetClearColor(40, 40, 48, 0xff);
        ASSERT_TRUE(gl->BeginFrame());
        background.Render();
        for (auto& pet : pets) {
            ASSERT_TRUE(pet->Render());
        }
        ASSERT_TRUE(ui.Render());
        std::vector<std::uint32_t> pixels;
        // Read back before EndFrame, while the finished picture is still the current target.
        ASSERT_TRUE(TestKit::ReadCurrentTarget(*gl, kWidth, kHeight, pixels));
        gl->EndFrame();
        ArgbImage shot;
        shot.width = kWidth;
        shot.height = kHeight;
        shot.pixels = pixels;
        EXPECT_TRUE(WritePngFile(std::string(WYRM_GAME_DIR "/../pet_idle_reactions.png"), shot));
        // Each dragon's column holds more than the background's few colours.
        for (std::size_t i = 0; i < 4; ++i) {
            std::set<std::uint32_t> colours;
            // The pet's root in pixels: 640 - 480 + 320 * i gives 160, 480, 800 and 1120. Sampling
            // 100 to either side covers 60 to 258 for the first dragon and 1020 to 1218 for the
            // last, so columns neither overlap nor leave the 1280 wide picture.
            const std::size_t centre = std::size_t(kWidth / 2 - 480 + 320 * i);
            for (std::size_t y = 200; y < kHeight; y += 3) {
                for (std::size_t x = centre - 100; x < centre + 100; x += 3) {
                    colours.insert(pixels[y * kWidth + x]);
                }
            }
            EXPECT_GT(colours.size(), 20u) << "dragon " << i;
        }
        // Motions go before the pets they were attached to; left to scope exit, the pets, declared
        // after the player, would be destroyed first.
        player.PetMotions().clear();
        pets.clear();
        background.Release();
    }
    ui.Release();
    ui.SetRenderer(nullptr, 4);
    GetUIShaderManager()->Release();
    gl.reset();
    // The screen size and clock source are global, so both are put back for later tests; the clock
    // pointer would otherwise dangle once this function returns.
    LogicalScreenSize() = {};
    SetClockSource(nullptr);
}

} // namespace
} // namespace Lumra
